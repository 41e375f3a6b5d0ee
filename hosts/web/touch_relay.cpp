#include "web/touch_relay.h"

#include <utility>

namespace salon::web {

touch_relay::touch_relay(delivery to_game) : to_game_(std::move(to_game)) {}

void touch_relay::deliver(engine::touch_phase phase, std::span<const engine::touch_input> set) {
    if (set.empty()) {
        return;
    }
    {
        // Counted down however the game's handler leaves.
        struct nesting {
            int& depth;
            explicit nesting(int& d) : depth(++d) {}
            ~nesting() { --depth; }
            nesting(const nesting&) = delete;
            nesting& operator=(const nesting&) = delete;
        } inside(depth_);
        to_game_(phase, set);
    }
    if (depth_ == 0 && !cancel_after_.empty()) {
        // The event is done with: the touches taken back while it ran are cancelled now, so the
        // game hears the began it was handling before the cancel, never the other way round.
        const std::vector<engine::touch_input> held = std::exchange(cancel_after_, {});
        deliver(engine::touch_phase::cancelled, held);
    }
}

void touch_relay::cancel(std::span<const engine::touch_input> held) {
    if (depth_ > 0) {
        cancel_after_.insert(cancel_after_.end(), held.begin(), held.end());
        return;
    }
    deliver(engine::touch_phase::cancelled, held);
}

}  // namespace salon::web
