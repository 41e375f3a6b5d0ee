#pragma once

// "Every screen is usable after any input": once no finger has been down for settle_frames frames
// of the game running, and the screen has been up as long, its layer takes touches (as every
// screen's does from the start), it takes the back key if it did when it appeared, and every menu
// item standing in the picture is enabled, its menu too. No lock, slide, tool or scene change may
// leave a screen deaf for good.

#include "invariants.h"

#include <engine/director.h>

#include <optional>

namespace salon::monkey {

class usable_watch {
public:
    // After a frame ran; `background` when the game did not advance.
    void frame(bool background);
    // `idle_frames`: the frames the game ran since the last finger lifted, with none down.
    std::optional<violation> check(const engine::director& dir, long long idle_frames);

    // The longest lock (the dress-up panel's 1.2 s, the makeup panel's 1 s after its 0.3 s slide)
    // with room to spare, in frames.
    static constexpr long long settle_frames = 120;

private:
    const void* layer_ = nullptr;
    long long on_screen_ = 0;  // frames the game ran since this screen appeared
    bool keypad_at_start_ = false;
};

}  // namespace salon::monkey
