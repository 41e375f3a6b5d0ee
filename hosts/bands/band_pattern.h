#pragma once

// The desktop's look around the picture: where the window is wider or taller than the design, the
// bands beside or above and below it show a soft pattern of white dots on a pastel gradient, pink
// at the top to lilac at the bottom, with a soft shadow where they meet the picture. Drawn as quads
// of the frame's draw list, so every renderer (and every host that wants the look) shares it.

#include <engine/render/draw_list.h>
#include <engine/render/texture.h>

#include <array>
#include <vector>

namespace salon::bands {

class band_pattern {
public:
    band_pattern();

    // Appends the bands of `list`'s output outside its viewport to its backdrop, sized by its
    // scale; nothing when the picture fills the output or there is no picture. The quads' textures
    // are this object's: it must outlive the renderers that draw them.
    void add_to(engine::draw_list& list);

private:
    // Makes the textures of the gradients and shadows again when the output or the picture changed.
    void prepare(const engine::draw_list& list, const std::vector<engine::pixel_rect>& bands, int shadow);

    engine::texture dot_;
    std::array<engine::texture, 4> gradients_;  // one a band, in the order add_to lays them
    engine::texture shadow_across_;             // transparent on the left, dark on the right
    engine::texture shadow_down_;               // transparent at the top, dark at the bottom
    engine::texture shadow_up_;                 // dark at the top, transparent at the bottom
    // What the textures were made for.
    int made_w_ = -1;
    int made_h_ = -1;
    engine::pixel_rect made_viewport_;
    int made_shadow_ = -1;
};

}  // namespace salon::bands
