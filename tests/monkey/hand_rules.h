#pragma once

// What the makeover's tool hand must keep to, seen from the fingers the monkey put down: a tool is
// armed only while a touch holds it or during its put-back, it stays with the finger that took it
// while that finger is down, and a jet (water, steam, sparkles) stands parked when none of its
// tools is out.

#include "invariants.h"

#include "driver/script.h"

#include <engine/director.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace salon::monkey {

class hand_watch {
public:
    // After input `c` was delivered.
    void input(const driver::command& c, const engine::director& dir);
    // After a frame ran; `background` when the game did not advance.
    void frame(bool background);
    std::optional<violation> check(const engine::director& dir);
    // Frames the game ran since the last finger lifted, with none down.
    long long idle_frames() const { return idle_frames_; }

    // The longest put-back (the lotion's 0.6 s) and a frame, in frames.
    static constexpr long long put_back_frames = 37;

private:
    void follow_screen(const engine::director& dir);

    std::set<int> down_;                 // touch ids the monkey holds down
    long long idle_frames_ = 0;          // frames advanced since the last finger lifted, with none down
    std::map<std::string, int> owners_;  // armed member -> the touch that took its tool
    state_values last_;                  // the screen's state after the last input
    const void* layer_ = nullptr;
};

}  // namespace salon::monkey
