#pragma once

#include "common/screen.h"

// The makeup stage: six cosmetics are chosen and applied to the girl's face.
class makeup_section : public salon::screen<makeup_section> {
public:
    using screen::screen;

    bool init() override;
    std::string_view class_name() const override { return "makeup_section"; }

    void on_touches_began(const engine::touch_set& touches) override;
    // Back to the section hub.
    void on_back_key() override;

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
};
