#pragma once

#include <engine/geometry.h>
#include <engine/touch.h>

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace salon::driver {

// One line of a driver script.
struct command {
    enum class verb { wait, frames, down, move, up, tap, drag, touch, back, pause, resume, surface, dump, screenshot };

    verb what = verb::wait;
    int line = 0;                       // line number in the script, from 1
    double seconds = 0.0;               // wait, drag
    long long count = 0;                // frames
    std::vector<engine::point> points;  // design points: down/move/up/tap one, drag two, touch one or more
    engine::touch_phase phase = engine::touch_phase::began;  // touch
    int width = 0;                                           // surface
    int height = 0;
    std::string file;  // dump, screenshot
};

// A script that could not be read: the line and what is wrong with it.
struct script_error {
    int line = 0;
    std::string reason;
};

struct parsed_script {
    std::vector<command> commands;
    std::optional<script_error> error;
};

// Reads a whole script; stops at the first bad line.
parsed_script parse_script(std::istream& in);

}  // namespace salon::driver
