#pragma once

#include "common/screen.h"
#include "common/screens.h"

#include <engine/particles.h>

// The title screen: the girl rises, the title spins in, a welcome voice plays a second later, and
// Play leads to the section hub after a short bounce. The back key quits the game.
class HelloWorld : public salon::screen<HelloWorld> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::title).class_name; }

    void on_touches_began(const engine::touch_set& touches) override;
    // Ends the director: the game quits.
    void on_back_key() override;

    // One second after the screen opens: the welcome voice and the idle pulses.
    void animation_apply(float dt);
    // Half a second after Play: on to the section hub.
    void levelsceen_move(float dt);

    engine::sprite* background_sprite = nullptr;
    engine::particle_system* sparkle_particles = nullptr;
    engine::sprite* character_sprite = nullptr;
    engine::sprite* title_sprite = nullptr;
    engine::sprite* play_button = nullptr;
    engine::sprite* more_button = nullptr;
};
