#pragma once

#include "common/screen.h"

#include <engine/menu.h>

namespace salon {

// A screen with an item panel that a down arrow and an up arrow page through, and whose input is
// locked around the panel's slides: `allbutton_desabled` turns the layer's touch delivery off and
// disables both arrows, so the touch-began handler does not run at all; `unlock_after` schedules
// `allbutton_enabled` once, a fixed delay later. Menus of their own (the promo item, a category
// bar's arrows) are not part of the lock and stay live throughout.
class panel_screen_layer : public screen_layer {
public:
    using screen_layer::screen_layer;

    // Lock on: no touches to the layer, both panel arrows disabled.
    void allbutton_desabled();
    // Lock off: touches to the layer, both panel arrows enabled. Also the target of the one-shot
    // unlock, whose elapsed time it ignores.
    void allbutton_enabled(float dt = 0.0F);

    // True while the lock is on.
    bool input_locked() const;

    engine::menu_item* down_arrow_item = nullptr;
    engine::menu_item* up_arrow_item = nullptr;
    engine::menu* down_arrow_menu = nullptr;
    engine::menu* up_arrow_menu = nullptr;

protected:
    // The down arrow "k_down_button.png" and the up arrow "k_up_button.png", each the item of a
    // one-item menu placed at its design point and added at draw order `z`; the items are scaled
    // (sx, sy) and call `on_down` and `on_up`.
    void add_panel_arrows(engine::point down_at, engine::point up_at, int z, engine::menu_item::callback on_down,
                          engine::menu_item::callback on_up);

    // Schedules allbutton_enabled once, `delay` seconds from the next frame on. While one unlock is
    // pending a second request is ignored (the engine keeps one timer per node and method).
    void unlock_after(double delay) { schedule_once(&panel_screen_layer::allbutton_enabled, delay); }
};

}  // namespace salon
