#pragma once

// What the player did in the window, written as a script of the headless driver: touches, the back
// key, the lifecycle and surface changes, each after the frames that ran before it. The window
// steps the game on the driver's fixed 1/60 s clock, so playing the script headless on a surface of
// the launch size (the first line says which) gives the same trace, frame for frame:
//
//   # salon --record: replay with  salon --headless --frame 384x512 --script FILE
//   frames 757
//   touch began 657 405
//   frames 1
//   touch ended 657 405
//   frames 80
//   surface 512 512
//   ...
//
// Each touch event holds one touch, as the window delivers them; the driver numbers its touches
// from 0, so a finger's own id is not kept. Touch points are written in design units, and the
// window hands the game each touch as the driver will: the design point as written, converted to
// the surface's pixels (a few millionths of a pixel from where the mouse was), so the game gets
// the very same point in the window and in the replay.

#include <engine/geometry.h>
#include <engine/touch.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace engine {
class director;
}  // namespace engine

namespace salon::desktop {

// A touch at view pixel `view` of `dir`'s surface as a script holds it, `design` ("657 405.5":
// the shortest decimal text of each coordinate), and as the driver delivers that line, `view`.
struct replayable_point {
    std::string design;
    engine::point view;
};
replayable_point replayable(const engine::director& dir, engine::point view);

class recorder {
public:
    // Starts `file` afresh; false, with `error` naming the file and the reason, when it cannot be
    // written. A recorder never opened records nothing.
    bool open(const std::filesystem::path& file, std::string& error);
    bool active() const { return out_.is_open(); }
    // The game is launched on a surface of `width` x `height` pixels: the first line.
    void begin(int width, int height);

    // One frame ran.
    void frame() { ++frames_; }
    // A touch event at `design`, the text of a replayable point.
    void touch(engine::touch_phase phase, std::string_view design);
    void back() { line("back"); }
    void pause() { line("pause"); }
    void resume() { line("resume"); }
    void surface(int width, int height);
    // A comment line, for what the game does not hear (a photo, muting).
    void note(std::string_view text);

    // Writes the frames since the last line and closes the file; false, with `error` set, when a
    // write failed at any point.
    bool finish(std::string& error);
    // True once a write failed (a full disk, a pipe whose reader left).
    bool failed() const { return failed_; }

private:
    void flush_frames();
    void line(std::string_view text);
    // Notes the first failed write with the system's reason.
    void check();

    std::filesystem::path file_;
    std::ofstream out_;
    std::int64_t frames_ = 0;  // run since the last line written
    bool failed_ = false;
    std::string reason_;
};

}  // namespace salon::desktop
