#pragma once

#include <engine/host.h>
#include <engine/repeats.h>

#include <ostream>
#include <string>
#include <string_view>

namespace salon::desktop {

// The engine's host services on a terminal: commands and log lines on standard output, warnings on
// standard error, one line each; a warning that repeats is said once, then counted.
class console_host final : public engine::host {
public:
    // `report_scenes` adds a "scene: NAME" line for every screen change.
    console_host(std::ostream& out, std::ostream& err, bool report_scenes);

    void open_url(std::string_view text) override;
    void log(std::string_view text) override;
    void terminate() override { terminated_ = true; }
    void warning(std::string_view text) override;
    void scene_changed(std::string_view layer_class) override;

    // A line of the window's own ("photo", "sound") on standard output.
    void say(std::string_view label, std::string_view text) { line(out_, label, text); }

    // True once the director has ended.
    bool terminated() const { return terminated_; }
    // Why a line could not be written to standard output (its reader left, say); "" while all were.
    const std::string& output_failure() const { return output_failure_; }
    // The class of the running screen's layer.
    const std::string& screen() const { return screen_; }

private:
    void line(std::ostream& to, std::string_view label, std::string_view text);

    std::ostream& out_;
    std::ostream& err_;
    bool report_scenes_;
    bool terminated_ = false;
    std::string screen_;
    std::string output_failure_;
    engine::repeat_counter repeats_;
};

}  // namespace salon::desktop
