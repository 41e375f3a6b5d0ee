#pragma once

#include "common/screen.h"

// The spa makeover: the girl's face is cleaned and treated with eleven tools.
class makeover_section : public salon::screen<makeover_section> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return "makeover_section"; }

    void on_touches_began(const engine::touch_set& touches) override;
    // Back to the section hub.
    void on_back_key() override;

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
};
