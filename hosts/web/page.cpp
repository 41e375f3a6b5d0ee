/*
 * Forwards the game's host calls to the page's script and keeps what the session polls: whether
 * the game ended and which screen came last.
 */
#include "page.h"

#include <string>

// The page's side, in js/page.js.
extern "C" {
void salon_page_command(const char* text, int length);
void salon_page_log(const char* text, int length, int level);
void salon_page_ended();
void salon_page_trace(const char* text, int length);
}

namespace salon::web {

namespace {

enum log_level { info = 0, warn = 1 };

// A view need not end in a null, so its length goes with the pointer.
int length_of(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void page_host::open_url(std::string_view text) { salon_page_command(text.data(), length_of(text)); }

void page_host::log(std::string_view text) { salon_page_log(text.data(), length_of(text), info); }

// The flag goes up before the call, so repeated calls report the end once.
void page_host::terminate() {
    if (!terminated_) {
        terminated_ = true;
        salon_page_ended();
    }
}

void page_host::warning(std::string_view text) { warning_line(text); }

// Showing the same class again still counts: the session compares counts, not names, to notice a
// new screen.
void page_host::scene_changed(std::string_view layer_class) {
    ++screens_shown_;
    screen_ = layer_class;
}

void page_host::textures_reloaded(int count) {
    const std::string text = "textures reloaded: " + std::to_string(count);
    salon_page_log(text.data(), length_of(text), info);
}

void trace_line(std::string_view line) { salon_page_trace(line.data(), length_of(line)); }

void warning_line(std::string_view text) { salon_page_log(text.data(), length_of(text), warn); }

}  // namespace salon::web
