#pragma once

#include "common/screen.h"

// The dress-up stage: clothes and accessories are chosen and shown on the girl.
class dressup_section : public salon::screen<dressup_section> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return "dressup_section"; }

    void on_touches_began(const engine::touch_set& touches) override;
    // Back to the section hub.
    void on_back_key() override;

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
};
