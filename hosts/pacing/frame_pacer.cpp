#include "pacing/frame_pacer.h"

#include "app/frame_clock.h"

#include <algorithm>

namespace salon::pacing {

namespace {

// Real time owed this close to a whole frame counts as one: a vsync or an animation frame a hair
// early must not skip a frame.
constexpr double frame_slack = 0.002;

}  // namespace

int frame_pacer::due(double elapsed) {
    owed_ += std::clamp(elapsed, 0.0, longest_pass);
    int frames = 0;
    while (owed_ >= frame_seconds - frame_slack) {
        owed_ -= frame_seconds;
        ++frames;
    }
    return frames;
}

double frame_pacer::ahead(double spent) const { return frame_seconds - owed_ - spent; }

}  // namespace salon::pacing
