/*
 * Lines go into a buffered stream, and the first failure is remembered instead of stopping the
 * caller. Opening writes the heading, each frame adds a line, and finishing closes the file and
 * reports whatever went wrong on the way.
 */
#include "desktop/frame_log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace salon::desktop {

bool frame_log::open(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the frame log " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    out_ << "# salon --frame-log: frame screen work_ms present_ms ahead_ms ahead_bytes image_bytes\n";
    // A heading that fails here still returns true; the failure shows in failed() and finish().
    check();
    return true;
}

void frame_log::check() {
    if (!failed_ && !out_) {
        failed_ = true;
        reason_ = errno != 0 ? std::strerror(errno) : "the write failed";
    }
}

void frame_log::write(const frame_cost& cost) {
    if (!active()) {
        return;
    }
    std::array<char, 96> times{};
    std::snprintf(times.data(), times.size(), " %.3f %.3f %.3f ", cost.work_seconds * 1e3, cost.present_seconds * 1e3,
                  cost.ahead_seconds * 1e3);
    // Not flushed line by line: the log must cost the frames it measures next to nothing.
    errno = 0;
    // An empty screen becomes "-", so the line keeps its seven space-separated fields.
    out_ << cost.frame << ' ' << (cost.screen.empty() ? std::string_view("-") : cost.screen) << times.data()
         << cost.ahead_bytes << ' ' << cost.image_bytes << '\n';
    check();
}

bool frame_log::finish(std::string& error) {
    if (!active()) {
        return true;
    }
    errno = 0;
    // Closing flushes what is still buffered, so a full disk may only show here, before the check.
    out_.close();
    check();
    if (failed_) {
        error = "cannot write the frame log " + file_.string() + ": " + reason_;
        return false;
    }
    return true;
}

}  // namespace salon::desktop
