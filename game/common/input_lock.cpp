/*
 * Keeps the panel lock in the layer's own touch flag and switches both arrows along with it, so
 * the three change together.
 */
#include "common/input_lock.h"

#include <utility>

namespace salon {

// Needs add_panel_arrows to have run first: both arrow pointers start null and are used directly.
void panel_screen_layer::allbutton_desabled() {
    set_touch_enabled(false);
    down_arrow_item->set_enabled(false);
    up_arrow_item->set_enabled(false);
}

void panel_screen_layer::allbutton_enabled(float /*dt*/) {
    set_touch_enabled(true);
    down_arrow_item->set_enabled(true);
    up_arrow_item->set_enabled(true);
}

// Derived from the touch flag, so touches turned off by another route also count as locked.
bool panel_screen_layer::input_locked() const { return !touch_enabled(); }

void panel_screen_layer::add_panel_arrows(engine::point down_at, engine::point up_at, int z,
                                          engine::menu_item::callback on_down, engine::menu_item::callback on_up) {
    const auto down =
        add_menu_button("down_arrow_item", "down_arrow_menu", "k_down_button.png", down_at, z, std::move(on_down));
    down_arrow_item = down.item;
    down_arrow_menu = down.holder;
    const auto up = add_menu_button("up_arrow_item", "up_arrow_menu", "k_up_button.png", up_at, z, std::move(on_up));
    up_arrow_item = up.item;
    up_arrow_menu = up.holder;
}

}  // namespace salon
