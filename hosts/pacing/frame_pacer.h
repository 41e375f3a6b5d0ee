#pragma once

// The hosts' clock: the game runs on the headless driver's, one frame of 1/60 s for every 1/60 s
// of real time. The real time owed is paid in whole frames, so what the player did replays frame
// for frame. The window's loop and the page's animation frames both keep time with it.

namespace salon::pacing {

class frame_pacer {
public:
    // Adds `elapsed` seconds of real time (below 0 counts as 0, a pass longer than `longest_pass`
    // as that long) and returns how many frames are due now.
    int due(double elapsed);

    // Seconds left until the next frame is due, `spent` seconds after the last `due`.
    double ahead(double spent) const;

    // A pass longer than this counts as this long, so a stall or a stalled tab does not leap the
    // game forward (it catches up at most six frames).
    static constexpr double longest_pass = 0.1;

private:
    double owed_ = 0.0;
};

}  // namespace salon::pacing
