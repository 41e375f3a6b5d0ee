// The drawing routines of the manifest's image rows. Each paints one row on a transparent
// surface of the row's pixel size; render.cpp picks the routine by the row's `art`.
#pragma once

#include <cairo.h>

#include "assetgen/manifest.hpp"
#include "paint.hpp"

namespace assetgen::draw {

using routine = void(cairo_t*, const asset_row&);

// ---- makeover (draw_makeover.cpp, draw_makeover_tools.cpp)
routine body, head_towel, lips_natural, eyes_open, eyeballs, eyes_closed, brows_natural, eyelash_base;
routine pimple, stray_hair, dirt, blackheads, nose_strip, water_drop, stretch_marks, green_mask, foam_bubble,
    cucumber_slices, hand;
routine soap_button, towel_button, shower_button, steam_button, bandage_button, tweezers_button, pimple_tool_button,
    mask_bowl_button, cucumber_plate, lotion_jar_button;
routine sponge, towel, hand_shower, steamer, tweezers, pimple_tool, mask_brush, lotion_brush;

// ---- makeup (draw_makeup.cpp)
routine eyeliner, eyelashes, eye_shadow, lipstick, blush, brows;
routine eyeliner_thumb, eyelashes_thumb, eye_shadow_thumb, lipstick_thumb, blush_thumb, brows_thumb;
routine lipstick_tool, mascara_tool, shadow_tool, blush_tool, brow_pencil;
routine category_button;

// ---- dress-up (draw_dressup.cpp, draw_clothes.cpp)
routine doll, dress, hair_style, necklace, earrings, shoes, hair_net, flower;
routine dress_thumb, hair_style_thumb, necklace_thumb, earrings_thumb, hair_net_thumb, flower_thumb;
routine title_character, portrait_picture;

// ---- screens and buttons (draw_ui.cpp, draw_backgrounds.cpp)
routine bg_loading, bg_title, bg_level, bg_spa, bg_boutique;
routine title_banner, title_logo, pill_button, round_button, arrow_button, corner_button, promo_trailer, hanging_sign,
    tool_panel, item_panel;
routine particle_dot, particle_star, particle_sparkle, particle_drop, particle_puff;

// Icons of the category buttons, drawn into a square of `size` pixels at (x, y) in pixel space.
void category_picture(cairo_t* cr, category_icon icon, double x, double y, double size);

}  // namespace assetgen::draw
