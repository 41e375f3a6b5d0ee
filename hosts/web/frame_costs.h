#pragma once

// What the page's one thread spent on the game, frame by frame: the figures (bench/web/figures.py)
// read it to tell whether a frame was missed and what each screen's first visit cost, its build
// and its first drawn frame together.

#include <string>
#include <vector>

namespace salon::web {

class frame_costs {
public:
    // Time an input handler took, in milliseconds; `built`: a new screen is waiting to be shown
    // after it (it was built there).
    void input(double ms, bool built);
    // Time an animation frame took (the game's frames, the drawing, the uploads and the decoding
    // ahead); `built` as above; `shown`: its frames showed a new screen, named `screen`.
    void frame(double ms, bool built, bool shown, const std::string& screen);

    // Milliseconds the input handlers took since the last frame.
    double input_ms() const { return input_ms_; }

    // Every frame's milliseconds (its input handlers' time before it included) and every first
    // visit's, as JSON: {"frames":[...],"visits":[{"screen":"...","ms":...},...]}.
    std::string json() const;

private:
    struct visit {
        std::string screen;
        double ms = 0;
    };
    std::vector<float> frames_;
    std::vector<visit> visits_;
    double input_ms_ = 0;               // since the last frame
    double visit_ms_ = -1;              // of the screen built and not shown yet; below 0 when none is
    std::vector<std::string> visited_;  // screens shown so far: only the first visit of each counts
};

}  // namespace salon::web
