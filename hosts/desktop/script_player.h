#pragma once

// A script of the headless driver (docs/headless.md) played in the window, at the window's pace:
// each frame the window runs, the player hands over the input the script has due before it, as the
// driver would deliver it at that frame. So the window and `salon --headless` play the same game
// frame for frame; the window does it in real time, drawing, which is what a benchmark of the
// window's frames needs.

#include "driver/script.h"

#include <engine/geometry.h>
#include <engine/touch.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace salon::desktop {

// One thing the script does between two frames.
struct script_input {
    enum class kind { touch, back, pause, resume, screenshot };

    kind what = kind::touch;
    engine::touch_phase phase = engine::touch_phase::began;  // touch
    engine::point design;                                    // touch: the design point
    int id = 0;                                              // touch
    std::string file;                                        // screenshot: the PNG to write
};

class script_player {
public:
    // Reads the whole of `file`; false, with `error` as "FILE:LINE: reason", at a bad line or one
    // the window does not play (`surface`, `dump`, a touch event of several touches).
    bool load(const std::filesystem::path& file, std::string& error);
    // Plays `commands`, checked as load checks them; false, with `error` naming the line, when not.
    bool set(std::vector<driver::command> commands, std::string& error);

    // Puts into `out` the input due before the next frame, in order. False when the script runs no
    // more frames: what `out` holds then is its last input, after which the window closes.
    bool before_frame(std::vector<script_input>& out);

private:
    // A command's next step: input, or frames to run; nothing when the script is over.
    struct item {
        std::optional<script_input> input;
        long long frames = 0;
    };
    std::optional<item> next_item();

    std::vector<driver::command> commands_;
    std::size_t next_ = 0;   // the command being played
    long long step_ = 0;     // how far into it
    long long pending_ = 0;  // frames to run before the next item
};

}  // namespace salon::desktop
