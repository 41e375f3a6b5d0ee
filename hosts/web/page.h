#pragma once

// What the game asks of the page around it: the page's script (js/page.js) shows, opens, logs and
// keeps the trace; the C++ side only passes the words on.

#include <engine/host.h>

#include <string>
#include <string_view>

namespace salon::web {

// The host services of the page: commands go to the page's script (the parental gate, the ad
// request event), log lines and warnings to the browser's console, the end to the closing screen.
class page_host final : public engine::host {
public:
    void open_url(std::string_view text) override;
    void log(std::string_view text) override;
    void terminate() override;
    void warning(std::string_view text) override;
    void textures_reloaded(int count) override;
    void scene_changed(std::string_view layer_class) override;

    bool terminated() const { return terminated_; }
    // The screens shown so far, and the class of the last one.
    int screens_shown() const { return screens_shown_; }
    const std::string& screen() const { return screen_; }

private:
    bool terminated_ = false;
    int screens_shown_ = 0;
    std::string screen_;
};

// Hands one line of the trace to the page (an in-page buffer the tests read, and the console).
void trace_line(std::string_view line);
// Shows a warning in the browser's console.
void warning_line(std::string_view text);

}  // namespace salon::web
