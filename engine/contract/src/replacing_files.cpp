/*
 * Overwrites files in place through descriptors kept open between calls, so writing the same path
 * again needs no new open. replace() takes an entry from find_or_open(), writes the content from
 * the start and cuts off whatever is left of a longer old version. The entries in files_ are
 * limited by max_open, and the least recently used one gives way to a new path.
 */
#include <engine/contract/replacing_files.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::contract {

namespace {

std::string reason(int error) { return std::strerror(error); }

// Writes all of `content`, at `offset` for a regular file or at the stream's end otherwise.
bool write_all(int fd, std::string_view content, bool positioned, std::string& error) {
    std::size_t done = 0;
    while (done < content.size()) {
        // Positioned writes ignore the descriptor's own offset, so a kept descriptor starts at 0
        // again without a seek. After a short write of 4 bytes out of 10, the next round writes 6
        // at offset 4.
        const ssize_t n = positioned
                              ? ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done))
                              : ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) {
            error = n < 0 ? reason(errno) : "nothing could be written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

replacing_files::~replacing_files() {
    for (open_file& f : files_) {
        close(f);
    }
}

void replacing_files::close(open_file& f) {
    if (f.fd >= 0) {
        ::close(f.fd);
        f.fd = -1;
    }
}

replacing_files::open_file* replacing_files::find_or_open(const std::string& path, std::string& error) {
    const auto kept = std::find_if(files_.begin(), files_.end(), [&](const open_file& f) { return f.path == path; });
    if (kept != files_.end()) {
        // Still the same file under that name? Someone may have removed or replaced it.
        struct stat now {};
        if (!kept->regular) {
            return &*kept;
        }
        if (::stat(path.c_str(), &now) == 0 && static_cast<std::uint64_t>(now.st_dev) == kept->device &&
            static_cast<std::uint64_t>(now.st_ino) == kept->inode) {
            // The size may have changed since the last call, and replace() decides on truncating
            // by it.
            kept->size = static_cast<std::uint64_t>(now.st_size);
            return &*kept;
        }
        close(*kept);
        files_.erase(kept);
    }
    int fd = -1;
    do {
        // Without O_TRUNC the old bytes stay until overwritten, hence the later ftruncate.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = reason(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = reason(errno);
        ::close(fd);
        return nullptr;
    }
    // Making room only after the open succeeded means a bad path costs no kept entry.
    if (files_.size() >= max_open) {
        const auto oldest = std::min_element(files_.begin(), files_.end(), [](const open_file& a, const open_file& b) {
            return a.last_use < b.last_use;
        });
        close(*oldest);
        files_.erase(oldest);
    }
    files_.push_back({path, fd, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::uint64_t>(st.st_size), S_ISREG(st.st_mode), 0});
    return &files_.back();
}

// On success `error` is left untouched. Empty content writes nothing and truncates a regular file
// to 0 bytes.
bool replacing_files::replace(const std::string& path, std::string_view content, std::string& error) {
    open_file* f = find_or_open(path, error);
    if (f == nullptr) {
        return false;
    }
    f->last_use = ++uses_;
    bool ok = write_all(f->fd, content, f->regular, error);
    // What was there past the new end goes; a file that only grows needs no truncating.
    if (ok && f->regular && f->size > content.size() && ::ftruncate(f->fd, static_cast<off_t>(content.size())) != 0) {
        error = reason(errno);
        ok = false;
    }
    if (!ok) {
        // Start afresh next time: the file may be in any state now.
        const auto at = files_.begin() + (f - files_.data());
        close(*at);
        files_.erase(at);
    }
    return ok;
}

}  // namespace engine::contract
