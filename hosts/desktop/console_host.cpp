/*
 * Each message becomes one "label: text" line through a single private writer, on the output or
 * the error stream. The first failed write to the output stream is kept as text for the owner to
 * poll; failures on the error stream are not recorded.
 */
#include "desktop/console_host.h"

#include <cerrno>
#include <cstring>

namespace salon::desktop {

console_host::console_host(std::ostream& out, std::ostream& err, bool report_scenes)
    : out_(out), err_(err), report_scenes_(report_scenes) {}

void console_host::line(std::ostream& to, std::string_view label, std::string_view text) {
    // Flushed at once: a watcher of the output sees each line as it happens.
    errno = 0;
    to << label << ": " << text << std::endl;
    // Only the first reason is kept: a failed stream stays failed, so later lines would find errno
    // still 0.
    if (!to && &to == &out_ && output_failure_.empty()) {
        output_failure_ = errno != 0 ? std::strerror(errno) : "the write failed";
    }
}

void console_host::open_url(std::string_view text) { line(out_, "open_url", text); }

void console_host::log(std::string_view text) { line(out_, "log", text); }

void console_host::warning(std::string_view text) {
    if (const std::optional<std::string> said = repeats_.note(text)) {
        line(err_, "warning", *said);
    }
}

void console_host::scene_changed(std::string_view layer_class) {
    screen_ = layer_class;
    if (report_scenes_) {
        line(out_, "scene", layer_class);
    }
}

}  // namespace salon::desktop
