/*
 * Sets up a plain screen of background, more button and promo item, where a touch tests only the
 * more button and the back key returns to the hub.
 */
#include "sections/makeup/makeup_section.h"

#include "common/host_commands.h"

#include <engine/director.h>

bool makeup_section::init() {
    if (!engine::layer::init()) {
        return false;
    }
    set_keypad_enabled(true);
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "makeover_BG.png", 384, 512);
    more_button = add_more_button(58, 600);

    game_trailer_create({-58, 720}, engine::point{58, 720});
    return true;
}

void makeup_section::on_touches_began(const engine::touch_set& touches) {
    // Stored first because the hit test below reads touch_point.
    store_touch_point(touches);
    if (more_button->bounding_box().contains_point(touch_point)) {
        salon::send_more_games(dir());
    }
}

void makeup_section::on_back_key() { show(salon::screen_id::hub); }
