#pragma once

// The page's touches on their way to the game, one event at a time. The page may have to take
// the held touches back while the game is still handling one (the parental gate opens from the
// game's own touch-began handler): that cancel then follows the event rather than cutting into it.

#include <engine/director.h>
#include <engine/touch.h>

#include <functional>
#include <span>
#include <vector>

namespace salon::web {

class touch_relay {
public:
    using delivery = std::function<void(engine::touch_phase, std::span<const engine::touch_input>)>;

    // Events go to `to_game` (the game's touch dispatch).
    explicit touch_relay(delivery to_game);

    // Delivers one event (nothing when `set` is empty); a cancel asked for meanwhile follows it.
    void deliver(engine::touch_phase phase, std::span<const engine::touch_input> set);
    // Cancels the touches `held`: at once, or right after the event being delivered.
    void cancel(std::span<const engine::touch_input> held);
    // True while an event is with the game.
    bool delivering() const { return depth_ > 0; }

private:
    delivery to_game_;
    int depth_ = 0;
    std::vector<engine::touch_input> cancel_after_;
};

}  // namespace salon::web
