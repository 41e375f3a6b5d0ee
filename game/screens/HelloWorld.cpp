/*
 * Builds the title scene, animates its parts into place and answers touches on them. The opening
 * runs on two tracks started in init: actions on the individual sprites, and a one-second timer
 * that then plays the voice and starts the idle pulses. Play does not change the scene directly
 * but through a second timer, so its bounce can be seen first. The sprite pointers set in init are
 * used by both the timer and the touch handler.
 */
#include "screens/HelloWorld.h"

#include "common/host_commands.h"
#include "common/sounds.h"

#include <engine/audio.h>
#include <engine/director.h>

bool HelloWorld::init() {
    if (!engine::layer::init()) {
        return false;
    }
    set_keypad_enabled(true);
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "main_BG.png", salon::design_centre);

    auto sparkles = engine::particle_system::create(dir(), "golden_dot.plist");
    sparkles->set_name("sparkle_particles");
    sparkles->set_position(design_point(salon::design_centre));
    sparkles->set_scale(sx, sy);
    sparkle_particles = add_child(std::move(sparkles));

    // Starts below the bottom edge, at y -308, and rises to 317 in 0.3 seconds.
    character_sprite = add_sprite("character_sprite", "main_Character.png", 197, -308);
    character_sprite->run_action(engine::move_to(0.3, design_point(197, 317)));

    title_sprite = add_sprite("title_sprite", "Tittle_01.png", 400, 778);
    // Grows from nothing, overshoots to 1.1, settles, makes one full turn and bumps once more: 0.2
    // + 0.2 + 0.5 + 0.2 + 0.2 = 1.3 seconds in all.
    title_sprite->set_scale(0.0F, 0.0F);
    title_sprite->run_action(engine::sequence(engine::scale_to(0.2, average_scale(1.1)),
                                              engine::scale_to(0.2, average_scale()), engine::rotate_by(0.5, -360.0F),
                                              engine::scale_to(0.2, average_scale(1.1)),
                                              engine::scale_to(0.2, average_scale())));

    play_button = add_sprite("play_button", "Play.png", 429, -297);
    // The entrance takes 0.5 + 0.2 + 0.2 = 0.9 seconds, so it ends before the idle pulse starts at
    // 1.0. A longer entrance needs a later timer, or two actions would drive the button's scale
    // together.
    play_button->run_action(engine::sequence(engine::ease_back_out(engine::move_to(0.5, design_point(590, 397))),
                                             engine::scale_to(0.2, average_scale(1.1)),
                                             engine::scale_to(0.2, average_scale())));

    more_button = add_sprite("more_button", "more_button.png", 429, -297);
    more_button->run_action(engine::move_to(0.5, design_point(590, 204)));

    game_trailer_create({666, 80});
    // The delay must outlast the entrances of the character (0.3 seconds) and the Play button (0.9
    // seconds), which both start to pulse in animation_apply.
    schedule_once(&HelloWorld::animation_apply, 1.0);
    return true;
}

void HelloWorld::animation_apply(float /*dt*/) {
    dir().sound().play_effect(salon::sound::welcome, false);
    character_sprite->run_action(pulse(1.02, 1.0));
    play_button->run_action(pulse(1.3, 1.0));
}

void HelloWorld::levelsceen_move(float /*dt*/) { show(salon::screen_id::hub); }

void HelloWorld::on_touches_began(const engine::touch_set& touches) {
    // Stores the point that the three tests below read, so it has to come first.
    store_touch_point(touches);
    if (play_button->bounding_box().contains_point(touch_point)) {
        dir().sound().play_effect(salon::sound::button_click, false);
        play_button->run_action(tap_bounce());
        // Leaves half a second for the bounce before the hub replaces this scene.
        schedule_once(&HelloWorld::levelsceen_move, 0.5);
    }
    if (title_sprite->bounding_box().contains_point(touch_point)) {
        title_sprite->run_action(tap_bounce());
    }
    if (more_button->bounding_box().contains_point(touch_point)) {
        salon::send_more_games(dir());
    }
}

void HelloWorld::on_back_key() { dir().end(); }
