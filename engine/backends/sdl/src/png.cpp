#include <engine/sdl/png.h>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>
#include <climits>
#include <new>
#include <system_error>
#include <thread>

#include "band_helpers.h"
#include "png_band.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace engine::sdl {

namespace {

constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void put32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24U);
    at[1] = static_cast<unsigned char>(v >> 16U);
    at[2] = static_cast<unsigned char>(v >> 8U);
    at[3] = static_cast<unsigned char>(v);
}

// The signature and the header chunk.
std::vector<unsigned char> png_head(const engine::image& pixels) {
    std::vector<unsigned char> head(sizeof signature + 25);
    std::memcpy(head.data(), signature, sizeof signature);
    unsigned char* chunk = head.data() + sizeof signature;
    put32(chunk, 13);
    std::memcpy(chunk + 4, "IHDR", 4);
    put32(chunk + 8, static_cast<std::uint32_t>(pixels.width));
    put32(chunk + 12, static_cast<std::uint32_t>(pixels.height));
    chunk[16] = 8;  // bits a channel
    chunk[17] = 6;  // RGBA
    chunk[18] = 0;  // deflate
    chunk[19] = 0;  // adaptive filtering
    chunk[20] = 0;  // no interlacing
    put32(chunk + 21, static_cast<std::uint32_t>(libdeflate_crc32(0, chunk + 4, 17)));
    return head;
}

std::vector<unsigned char> png_end() {
    std::vector<unsigned char> end = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
    put32(end.data() + 8, static_cast<std::uint32_t>(libdeflate_crc32(0, end.data() + 4, 4)));
    return end;
}

// Codes every band of `pixels`, on the calling thread and whichever of `helpers` are free (none
// when null). False when memory ran out.
bool code_bands(const engine::image& pixels, std::vector<detail::coded_band>& bands, detail::band_helpers* helpers) {
    const auto height = static_cast<std::size_t>(pixels.height);
    const std::size_t rows = detail::rows_a_band(pixels.width);
    bands.resize((height + rows - 1) / rows);
    std::atomic<bool> failed{false};
    // A band's room to code in, one a worker, kept from band to band.
    std::vector<std::vector<unsigned char>> scratch(helpers != nullptr ? helpers->size() + 1 : 1);
    const std::function<void(std::size_t, std::size_t)> code = [&](std::size_t b, std::size_t worker) {
        if (failed) {
            return;
        }
        try {
            detail::code_band(pixels, b * rows, std::min(height, (b + 1) * rows), scratch[worker], bands[b]);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    if (helpers != nullptr) {
        helpers->run(bands.size(), code);
    } else {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            code(b, 0);
        }
    }
    return !failed;
}

// The file of `pixels` from its coded bands.
file_pieces assemble(const engine::image& pixels, std::vector<detail::coded_band>& bands) {
    std::uint32_t adler = bands.front().adler;
    for (std::size_t b = 1; b < bands.size(); ++b) {
        adler = detail::adler32_combine(adler, bands[b].adler, bands[b].filtered);
    }
    detail::finish_last_band(bands.back(), adler);
    file_pieces file;
    file.reserve(bands.size() + 2);
    file.push_back(png_head(pixels));
    for (detail::coded_band& b : bands) {
        file.push_back(std::move(b.chunk));
    }
    file.push_back(png_end());
    return file;
}

bool has_pixels(const engine::image& pixels) {
    return !pixels.empty() && pixels.rgba.size() >= static_cast<std::size_t>(pixels.width) * pixels.height * 4U;
}

std::string reason(int error) { return std::strerror(error); }

// Writes every piece, in order, with as few calls as the system takes: one for a file of up to
// IOV_MAX pieces that it takes whole.
bool write_all(int fd, const file_pieces& pieces, std::string& error) {
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const auto& p : pieces) {
        if (!p.empty()) {
            left.push_back({const_cast<unsigned char*>(p.data()), p.size()});  // NOLINT: writev only reads
        }
    }
    std::size_t at = 0;
    while (at < left.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - at, IOV_MAX));
        const ssize_t n = ::writev(fd, left.data() + at, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? reason(errno) : "nothing could be written";
            return false;
        }
        // Past the pieces written whole, into the one written in part.
        auto done = static_cast<std::size_t>(n);
        while (at < left.size() && done >= left[at].iov_len) {
            done -= left[at].iov_len;
            ++at;
        }
        if (done > 0) {
            left[at].iov_base = static_cast<unsigned char*>(left[at].iov_base) + done;
            left[at].iov_len -= done;
        }
    }
    return true;
}

std::size_t total_size(const file_pieces& pieces) {
    std::size_t n = 0;
    for (const auto& p : pieces) {
        n += p.size();
    }
    return n;
}

bool close_checked(int fd, bool ok, std::string& error) {
    if (::close(fd) != 0 && ok) {
        error = reason(errno);
        return false;
    }
    return ok;
}

// The file a path names, its symbolic links followed: a link is written through, never replaced.
std::filesystem::path followed(std::filesystem::path p) {
    constexpr int most_links = 40;
    for (int i = 0; i < most_links; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec)) {
            break;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Writes over what `file` holds, from its start; a regular file is cut to the new length.
bool write_in_place(const std::filesystem::path& file, const file_pieces& pieces, bool regular, std::string& error) {
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    bool ok = write_all(fd, pieces, error);
    if (ok && regular && ::ftruncate(fd, static_cast<off_t>(total_size(pieces))) != 0) {
        error = reason(errno);
        ok = false;
    }
    return close_checked(fd, ok, error);
}

// The permissions a new file gets from open(2): 0666 less the process's umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666U & ~static_cast<unsigned>(mask));
}

}  // namespace

png_encoder::png_encoder(unsigned threads) {
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned n = cores > 0 ? std::min(threads, cores) : threads;
    if (n > 1) {
        helpers_ = std::make_unique<detail::band_helpers>(n - 1);
    }
}

png_encoder::~png_encoder() = default;

file_pieces png_encoder::encode(const engine::image& pixels) {
    std::vector<detail::coded_band> bands;
    if (!has_pixels(pixels) || !code_bands(pixels, bands, helpers_.get())) {
        return {};
    }
    return assemble(pixels, bands);
}

bool png_encoder::write(const std::filesystem::path& file, const engine::image& pixels, std::string& error) {
    if (!has_pixels(pixels)) {
        error = "no pixels to write";
        return false;
    }
    const file_pieces pieces = encode(pixels);
    if (pieces.empty()) {
        error = "not enough memory to encode the picture";
        return false;
    }
    return write_whole_file(file, pieces, error);
}

file_pieces encode_png_pieces(const engine::image& pixels, unsigned threads) {
    return png_encoder(threads).encode(pixels);
}

std::vector<unsigned char> encode_png(const engine::image& pixels) {
    const file_pieces pieces = png_encoder(1).encode(pixels);
    std::vector<unsigned char> out;
    out.reserve(total_size(pieces));
    for (const auto& p : pieces) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

bool write_png(const std::filesystem::path& file, const engine::image& pixels, std::string& error) {
    return png_encoder().write(file, pixels, error);
}

bool write_whole_file(const std::filesystem::path& file, const file_pieces& pieces, std::string& error) {
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe, a terminal (/dev/stdout among them): written to as it is, and left
        // where it is.
        return write_in_place(file, pieces, false, error);
    }
    const std::filesystem::path target = followed(file);
    // A regular file is replaced whole, by a finished one: a write that fails leaves the old one.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "." + name.
    std::string name(1, '.');
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (dir / name).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (exists && (why == EACCES || why == EPERM)) {
            // No room for a new file in its folder, but the file itself may be writable.
            return write_in_place(target, pieces, true, error);
        }
        error = reason(why);
        return false;
    }
    bool ok = write_all(fd, pieces, error);
    if (ok && ::fchmod(fd, exists ? static_cast<mode_t>(st.st_mode & 07777U) : new_file_mode()) != 0) {
        error = reason(errno);
        ok = false;
    }
    ok = close_checked(fd, ok, error);
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());  // the run's own temporary file, nothing else
    }
    return ok;
}

}  // namespace engine::sdl
