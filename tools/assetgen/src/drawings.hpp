// The drawings the manifest's image rows name (src/manifest.cpp). Each paints one row on a
// transparent surface of the row's pixel size. Art drawn in a screen's space is named through
// `on_screen` or `on_makeup_layer` with the model drawing it runs (face.hpp, clothes.hpp); the
// drawings below draw a whole row themselves.
#pragma once

#include <cairo.h>

#include <type_traits>

#include "assetgen/manifest.hpp"
#include "face.hpp"
#include "paint.hpp"

namespace assetgen::draw {

namespace detail {
// Runs F with the row's item number (or `item` when it is not 0), or without one.
template <auto F, int item>
void run(cairo_t* cr, const asset_row& row) {
    if constexpr (std::is_invocable_v<decltype(F), cairo_t*, int>) {
        F(cr, item != 0 ? item : row.number);
    } else {
        F(cr);
    }
}
}  // namespace detail

// F drawn in the design space of the screen that shows the row, round the row's point.
template <auto F, int item = 0>
void on_screen(cairo_t* cr, const asset_row& row) {
    use_design_space(cr, row.entry->width, row.entry->height, row.entry->at);
    detail::run<F, item>(cr, row);
}

// F drawn in face space, for an image the makeup screen centres on the row's (makeup) point.
template <auto F, int item = 0>
void on_makeup_layer(cairo_t* cr, const asset_row& row) {
    face::use_makeup_layer_space(cr, row.entry->width, row.entry->height, row.entry->at);
    detail::run<F, item>(cr, row);
}

using routine = void(cairo_t*, const asset_row&);

// The face mask's pale mint cream, on the face and in its bowl and brush.
inline constexpr rgba mask_cream = hex(0xcdeed6);

// ---- makeover (draw_makeover.cpp, draw_makeover_tools.cpp)
routine body;
routine pimple, stray_hair, dirt, blackheads, nose_strip, water_drop, stretch_marks, green_mask, foam_bubble,
    cucumber_slices, hand;
routine soap_button, towel_button, shower_button, steam_button, bandage_button, tweezers_button, pimple_tool_button,
    mask_bowl_button, cucumber_plate, lotion_jar_button;
routine sponge, towel, hand_shower, steamer, tweezers, pimple_tool, mask_brush, lotion_brush;

// ---- makeup (draw_makeup.cpp)
routine eyeliner;
routine eyeliner_thumb, eyelashes_thumb, eye_shadow_thumb, lipstick_thumb, blush_thumb, brows_thumb;
routine lipstick_tool, mascara_tool, shadow_tool, blush_tool, brow_pencil;
routine category_button;

// ---- dress-up and the girls of the front screens (draw_dressup.cpp)
routine dress_thumb, hair_style_thumb, necklace_thumb, earrings_thumb, hair_net_thumb, flower_thumb;
routine title_character, portrait_picture;

// ---- screens and buttons (draw_ui.cpp, draw_backgrounds.cpp)
routine bg_loading, bg_title, bg_level, bg_spa, bg_boutique;
routine title_banner, title_logo, pill_button, round_button, arrow_button, corner_button, promo_trailer, hanging_sign,
    tool_panel, item_panel;
routine particle_dot, particle_star, particle_sparkle, particle_glint, particle_drop, particle_puff;

// Icons of the category buttons, drawn into a square of `size` pixels at (x, y) in pixel space.
void category_picture(cairo_t* cr, category_icon icon, double x, double y, double size);

}  // namespace assetgen::draw
