/*
 * Plays a list of parsed driver commands as input and frame counts, one frame of the caller's loop
 * at a time. A script enters through load, which parses it, or directly through set, which checks
 * the whole list and rewinds to its start. From then on before_frame pulls items from next_item,
 * collecting input until an item asks for frames to run. Between calls the position is kept as the
 * current command, the step within it and the frames still owed, so a command spanning many frames
 * resumes where it stopped.
 */
#include "desktop/script_player.h"

#include "app/frame_clock.h"

#include <cmath>
#include <fstream>

namespace salon::desktop {

namespace {

script_input touch_at(engine::touch_phase phase, engine::point design, int id = 0) {
    script_input in;
    in.phase = phase;
    in.design = design;
    in.id = id;
    return in;
}

script_input plain(script_input::kind what) {
    script_input in;
    in.what = what;
    return in;
}

// Rounds to the nearest whole frame, so a time under half a frame becomes 0 frames.
long long frames_of(double seconds) { return std::llround(seconds * salon::frames_per_second); }

}  // namespace

bool script_player::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script " + file.string();
        return false;
    }
    driver::parsed_script parsed = driver::parse_script(in);
    if (parsed.error) {
        error = file.string() + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->reason;
        return false;
    }
    // The error from set already starts with the line number, so putting the file name before it
    // gives the same FILE:LINE: form as a parse error.
    if (!set(std::move(parsed.commands), error)) {
        error = file.string() + ":" + error;
        return false;
    }
    return true;
}

bool script_player::set(std::vector<driver::command> commands, std::string& error) {
    using verb = driver::command::verb;
    // The whole list is checked before any member changes: a refused script leaves the previous
    // one and its position intact.
    for (const driver::command& c : commands) {
        // Requiring exactly one point is what lets next_item read points[0] of a touch.
        const bool several = c.what == verb::touch && c.points.size() != 1;
        if (c.what == verb::surface || c.what == verb::dump || several) {
            error = std::to_string(c.line) + ": the window does not play " +
                    (several                ? std::string("a touch event of several touches")
                     : c.what == verb::dump ? std::string("dump")
                                            : std::string("surface")) +
                    "; salon --headless does";
            return false;
        }
    }
    commands_ = std::move(commands);
    next_ = 0;
    step_ = 0;
    pending_ = 0;
    return true;
}

std::optional<script_player::item> script_player::next_item() {
    using verb = driver::command::verb;
    using phase = engine::touch_phase;
    while (next_ < commands_.size()) {
        const driver::command& c = commands_[next_];
        // Takes the current step and moves on; the reset below starts the next command at 0.
        const long long step = step_++;
        std::optional<item> out;
        bool last = true;  // this step ends the command
        switch (c.what) {
            case verb::wait: out = item{std::nullopt, frames_of(c.seconds)}; break;
            case verb::frames: out = item{std::nullopt, c.count}; break;
            case verb::down: out = item{touch_at(phase::began, c.points[0]), 0}; break;
            case verb::move: out = item{touch_at(phase::moved, c.points[0]), 0}; break;
            case verb::up: out = item{touch_at(phase::ended, c.points[0]), 0}; break;
            case verb::touch: out = item{touch_at(c.phase, c.points[0], c.ids.empty() ? 0 : c.ids[0]), 0}; break;
            case verb::tap:
                // down, one frame, up
                out = step == 1 ? item{std::nullopt, 1}
                                : item{touch_at(step == 0 ? phase::began : phase::ended, c.points[0]), 0};
                last = step == 2;
                break;
            case verb::drag: {
                // down at the first point; then a frame and a move, n times, the last move at the
                // second point; then up there.
                const long long n = frames_of(c.seconds);
                const engine::point from = c.points[0];
                const engine::point to = c.points[1];
                // With n = 3, step 0 is the down, steps 1, 3 and 5 are frames, steps 2, 4 and 6
                // are moves to 1/3, 2/3 and the end, and step 7 is the up. With n = 0, step 1 is
                // already the up, so the division by n is never reached.
                if (step == 0) {
                    out = item{touch_at(phase::began, from), 0};
                } else if (step == 2 * n + 1) {
                    out = item{touch_at(phase::ended, to), 0};
                } else if (step % 2 == 1) {
                    out = item{std::nullopt, 1};
                } else {
                    const long long i = step / 2;
                    const double f = static_cast<double>(i) / static_cast<double>(n);
                    // The last move takes the end point itself, so rounding cannot leave it
                    // slightly off.
                    const engine::point p = i == n ? to
                                                   : engine::point{static_cast<float>(from.x + (to.x - from.x) * f),
                                                                   static_cast<float>(from.y + (to.y - from.y) * f)};
                    out = item{touch_at(phase::moved, p), 0};
                }
                last = step == 2 * n + 1;
                break;
            }
            case verb::back: out = item{plain(script_input::kind::back), 0}; break;
            case verb::pause: out = item{plain(script_input::kind::pause), 0}; break;
            case verb::resume: out = item{plain(script_input::kind::resume), 0}; break;
            case verb::screenshot: {
                script_input shot = plain(script_input::kind::screenshot);
                shot.file = c.file;
                out = item{std::move(shot), 0};
                break;
            }
            case verb::surface:
            case verb::dump: break;  // refused by set()
        }
        if (last) {
            ++next_;
            step_ = 0;
        }
        // A command that yields nothing leads on to the next one; an empty result means the list
        // is used up.
        if (out) {
            return out;
        }
    }
    return std::nullopt;
}

bool script_player::before_frame(std::vector<script_input>& out) {
    out.clear();
    // An item of 0 frames leaves the loop running, so input on both sides of it lands before the
    // same frame. For down, 3 frames, up: the first call gives the down and leaves 2 frames owed,
    // the next two give no input, and the fourth gives the up and returns false.
    while (pending_ == 0) {
        std::optional<item> i = next_item();
        if (!i) {
            return false;
        }
        if (i->input) {
            out.push_back(std::move(*i->input));
        } else {
            pending_ = i->frames;
        }
    }
    --pending_;
    return true;
}

}  // namespace salon::desktop
