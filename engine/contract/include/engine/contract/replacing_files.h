#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::contract {

// Writes whole contents to files named by path, each write replacing what the file held before, as
// opening it afresh would. The last few files stay open between writes, so writing the same file
// on every frame costs a stat and one write (and a truncate when the content got shorter) instead of
// an open, a truncate, a write and a close.
// A file that was removed or replaced in between is opened again by its path. Paths that are no
// regular file (a pipe, a terminal, /dev/stdout) get each content appended, as a stream would.
class replacing_files {
public:
    replacing_files() = default;
    replacing_files(const replacing_files&) = delete;
    replacing_files& operator=(const replacing_files&) = delete;
    ~replacing_files();

    // Replaces the content of `path` by `content`. False when it cannot, with `error` saying why
    // (the system's reason, such as "No space left on device").
    bool replace(const std::string& path, std::string_view content, std::string& error);

    // How many files are kept open at most; the one used longest ago is closed first.
    static constexpr std::size_t max_open = 8;

private:
    struct open_file {
        std::string path;
        int fd = -1;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;  // as the last look at the file found it
        bool regular = false;
        std::uint64_t last_use = 0;
    };

    open_file* find_or_open(const std::string& path, std::string& error);
    void close(open_file& f);

    std::vector<open_file> files_;
    std::uint64_t uses_ = 0;
};

}  // namespace engine::contract
