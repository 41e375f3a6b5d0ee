/*
 * Runs the hub from which the player picks a section. Its init requests an advertisement, resets
 * the shared selections, builds the buttons and then has the sections' images decoded ahead. A
 * touch is converted to design coordinates and tested against the buttons' boxes; a hit in the
 * table of ways clicks and asks for that row's screen, while the back key asks for the title
 * without a click.
 */
#include "screens/level_screen.h"

#include "common/host_commands.h"
#include "common/screen_images.h"
#include "common/shared_selections.h"
#include "common/sounds.h"

#include <engine/audio.h>
#include <engine/director.h>

namespace {

// The buttons that lead to another screen with a click, in the order a touch tests them.
struct way {
    // A pointer to member, so one constant table serves whichever instance handles the touch.
    engine::sprite* level_screen::*button = nullptr;
    salon::screen_id to;
};

constexpr way ways[] = {
    {.button = &level_screen::spa_button, .to = salon::screen_id::makeover},
    {.button = &level_screen::makeup_button, .to = salon::screen_id::makeup},
    {.button = &level_screen::dressup_button, .to = salon::screen_id::dressup},
    {.button = &level_screen::back_button, .to = salon::screen_id::title},
};

}  // namespace

bool level_screen::init() {
    if (!engine::layer::init()) {
        return false;
    }
    salon::request_advertisement(dir());
    set_keypad_enabled(true);
    salon::reset_shared_selections(salon::selections_of(dir()));
    set_touch_enabled(true);
    // Must precede the first sprite: sx and sy are still 0 here, which would put everything at the
    // origin with no size.
    read_window_size();

    background_sprite = add_sprite("background_sprite", "level_BG.png", salon::design_centre);
    more_button = add_more_button(543, 80);
    spa_button = add_sign("spa_button", "Spa.png", 192, 898);
    makeup_button = add_sign("makeup_button", "MakeUp.png", 576, 898);
    dressup_button = add_sign("dressup_button", "DeressUp.png", 376, 473);
    back_button = add_sprite("back_button", "Back_Button.png", 50, 50);

    game_trailer_create({666, 80});
    // A child looks the hub over before choosing a section: the engine decodes the sections'
    // images meanwhile, the makeover's first (its first visit has the most to decode).
    salon::decode_ahead(dir(), {salon::screen_id::makeover, salon::screen_id::makeup, salon::screen_id::dressup});
    return true;
}

engine::sprite* level_screen::add_sign(std::string name, const char* image, double x, double y) {
    engine::sprite* sign = add_sprite(std::move(name), image, x, y);
    // Anchored at the top centre, the sign hangs from (x, y) and swings about that point: 5
    // degrees each way and back to 0 in 1.5 s.
    sign->set_anchor({0.5F, 1.0F});
    sign->run_action(engine::repeat_forever(
        engine::sequence(engine::rotate_to(0.5, -5.0F), engine::rotate_to(0.5, 5.0F), engine::rotate_to(0.5, 0.0F))));
    return sign;
}

void level_screen::on_touches_began(const engine::touch_set& touches) {
    store_touch_point(touches);
    if (more_button->bounding_box().contains_point(touch_point)) {
        salon::send_more_games(dir());
    }
    // The loop does not stop at a hit: where two boxes overlap, both click and the later row's
    // screen is the one built.
    for (const way& w : ways) {
        if ((this->*w.button)->bounding_box().contains_point(touch_point)) {
            dir().sound().play_effect(salon::sound::button_click, false);
            show(w.to);
        }
    }
}

void level_screen::on_back_key() { show(salon::screen_id::title); }
