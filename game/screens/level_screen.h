#pragma once

#include "common/screen.h"
#include "common/screens.h"

// The section hub: three swinging signs lead to the spa makeover, the makeup and the dress-up
// sections. Each visit asks the host for an advertisement and resets the shared selections.
class level_screen : public salon::screen<level_screen> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::hub).class_name; }

    void on_touches_began(const engine::touch_set& touches) override;
    // Back to the title screen, without a sound.
    void on_back_key() override;

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
    engine::sprite* spa_button = nullptr;
    engine::sprite* makeup_button = nullptr;
    engine::sprite* dressup_button = nullptr;
    engine::sprite* back_button = nullptr;

private:
    // A sign hanging from its top centre, swinging forever.
    engine::sprite* add_sign(std::string name, const char* image, double x, double y);
};
