/*
 * Sets up the director at launch, silences and revives the game as it leaves and returns to the
 * foreground, and finds the game's shared selections through the director. The selections live in
 * the application object, so they outlast a change of screen.
 */
#include "app/GameApplication.h"

#include "app/frame_clock.h"

#include "common/design_space.h"
#include "common/sounds.h"
#include "common/screens.h"

#include <engine/audio.h>
#include <engine/director.h>

#include <stdexcept>

// The view, frame interval and design resolution are set before the loading screen is made, so
// that screen is built with them in place.
bool GameApplication::application_did_finish_launching() {
    engine::director& d = dir();
    d.attach_view();
    d.set_display_stats(false);
    d.set_animation_interval(salon::frame_seconds);
    d.set_design_resolution(salon::design_size, engine::resolution_policy::show_all);
    d.sound().play_background_music(salon::sound::background_music, true);
    d.sound().set_background_music_volume(1.0F);
    d.sound().set_effects_volume(1.0F);
    d.run_with_scene(salon::make_scene(salon::screen_id::loading, d));
    return true;
}

void GameApplication::application_did_enter_background() {
    dir().stop_animation();
    dir().sound().pause_background_music();
    dir().sound().pause_all_effects();
}

void GameApplication::application_will_enter_foreground() {
    dir().start_animation();
    dir().sound().resume_background_music();
    dir().sound().resume_all_effects();
}

namespace {

// The cast also gives null when the director has no application, so both cases end in the throw.
GameApplication& game_of(const engine::director& dir) {
    auto* app = dynamic_cast<GameApplication*>(dir.shared_application());
    if (app == nullptr) {
        throw std::logic_error("the game's shared selections were asked of a director without the game's application");
    }
    return *app;
}

}  // namespace

salon::shared_selection_values& salon::selections_of(engine::director& dir) { return game_of(dir).selections(); }

const salon::shared_selection_values& salon::selections_of(const engine::director& dir) {
    return game_of(dir).selections();
}
