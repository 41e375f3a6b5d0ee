#include <engine/images/asset_file.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Closes the descriptor when the read is done, whichever way it ends.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string_view reason_words(asset_fault f) {
    switch (f) {
        case asset_fault::none: return "fine";
        case asset_fault::missing: return "missing";
        case asset_fault::unreadable: return "unreadable";
        case asset_fault::empty: return "empty";
        case asset_fault::not_png: return "not a PNG";
        case asset_fault::too_large: return "too large";
        case asset_fault::truncated: return "truncated";
        case asset_fault::corrupt: return "corrupt";
        case asset_fault::on_the_way: return "on its way";
    }
    return "unusable";
}

// Opens `file` for reading without blocking and tells what it is; `fd` holds it open on success.
asset_status open_asset_file(const std::filesystem::path& file, std::optional<file_descriptor>& fd, struct stat& info) {
    // Non-blocking, so that opening a pipe someone left under an asset's name does not wait for a writer.
    fd.emplace(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));  // NOLINT(*-vararg)
    if (fd->get() < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            return {asset_fault::missing, {}};
        }
        return {asset_fault::unreadable, std::strerror(err)};
    }
    if (::fstat(fd->get(), &info) != 0) {
        return {asset_fault::unreadable, std::strerror(errno)};
    }
    if (S_ISDIR(info.st_mode)) {
        return {asset_fault::unreadable, "a folder"};
    }
    if (!S_ISREG(info.st_mode)) {
        return {asset_fault::unreadable, "not a regular file"};
    }
    if (info.st_size == 0) {
        return {asset_fault::empty, "0 bytes"};
    }
    return {};
}

}  // namespace

std::string describe(std::string_view kind, std::string_view name, const asset_status& status) {
    std::string line;
    if (status.fault == asset_fault::missing) {
        line.append("missing ").append(kind).append(" ").append(name);
    } else {
        line.append(kind).append(" ").append(name).append(" is ").append(reason_words(status.fault));
    }
    if (!status.detail.empty()) {
        line.append(" (").append(status.detail).append(")");
    }
    return line;
}

asset_status check_asset_file(const std::filesystem::path& file) {
    std::optional<file_descriptor> fd;
    struct stat info {};
    return open_asset_file(file, fd, info);
}

asset_status read_asset_file(const std::filesystem::path& file, std::size_t max_bytes, std::vector<std::uint8_t>& out) {
    out.clear();
    std::optional<file_descriptor> opened;
    struct stat info {};
    if (asset_status status = open_asset_file(file, opened, info); !status) {
        return status;
    }
    const file_descriptor& fd = *opened;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > max_bytes) {
        return {asset_fault::too_large, std::to_string(size) + " bytes, the most is " + std::to_string(max_bytes)};
    }
    out.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            out.clear();
            return {asset_fault::unreadable, std::strerror(err)};
        }
        if (n == 0) {
            break;  // shrank meanwhile: what is there is what the decoder sees
        }
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return {};
}

}  // namespace engine
