#pragma once

#include "common/screen.h"
#include "common/screens.h"

#include <engine/progress_bar.h>

// The first screen: a portrait fills from the bottom as a timed bar, then Play and More slide in.
// Play leads to the title screen; the back key does nothing here.
class lodingscreen : public salon::screen<lodingscreen> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::loading).class_name; }

    void on_touches_began(const engine::touch_set& touches) override;

    // End of the title card's animation: starts the fill timer.
    void progressbar_fill_start();
    // The fill timer's tick, every 0.1 s.
    void progress_done(float dt);

    engine::sprite* background_sprite = nullptr;
    engine::progress_bar* portrait_bar = nullptr;
    engine::sprite* title_sprite = nullptr;
    engine::sprite* more_button = nullptr;
    engine::sprite* play_button = nullptr;
};
