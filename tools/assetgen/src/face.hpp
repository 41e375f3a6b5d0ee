// The girl's face, drawn in the makeover's design space (y up), where the full-size layers are
// centred on the character's point (406, 435). The makeup and dress-up screens show the same
// face elsewhere and smaller; their art maps into this space with the transforms below.
#pragma once

#include <cairo.h>

#include "paint.hpp"
#include "sections/makeover/face_points.h"
#include "sections/makeup/face_places.h"

namespace assetgen::face {

// The makeover's point that every full-size face layer is centred on, as the screen has it.
inline constexpr design_point character{salon::makeover::face_point.x, salon::makeover::face_point.y};
inline constexpr design_point eye_left{320, 532};
inline constexpr design_point eye_right{498, 532};
inline constexpr design_point nose{409, 452};
inline constexpr design_point mouth{409, 363};
inline constexpr design_point cheek_left{300, 440};
inline constexpr design_point cheek_right{520, 440};
inline constexpr double centre_x = 409;
inline constexpr double chin_y = 235;

// The girl, the same on every screen: a soft oval face with full cheeks and a small round chin
// (head_path), big round blue eyes with highlights, a small button nose, light peach skin and
// long wavy chestnut hair (her own hair style, number 1 of the dress-up's). The front screens, the
// spa, the makeup and the dress-up draw her from these.
inline constexpr rgba skin = hex(0xffe1cf);
inline constexpr rgba skin_shade = hex(0xf6c2a8);
inline constexpr rgba skin_line = hex(0xd9957e);
inline constexpr rgba iris_colour = hex(0x3f8fd8);
inline constexpr rgba natural_brow = hex(0x7a4a2a);
inline constexpr rgba natural_hair = hex(0x8a5230);
inline constexpr int own_hair_style = 1;

// How far right of the makeover the makeup screen shows the girl (negative: to the left).
inline constexpr double makeup_shift_x = salon::makeup::character_point.x - salon::makeover::face_point.x;

// Makes the current space the face space, for art drawn on the makeup screen's image at `at`
// (a makeup-screen point) of size w x h.
void use_makeup_layer_space(cairo_t* cr, int w, int h, design_point at);
// From the face space into the dress-up screen's space: the face layers are shown there smaller,
// the full-size ones as the dress-up screen's eye layer.
void face_to_dressup(cairo_t* cr);
// Where a point of the face space shows on the dress-up screen.
design_point in_dressup(design_point p);

// ---- the head (face space)
void head_path(cairo_t* cr);        // the face outline, for clipping
void head(cairo_t* cr);             // ears, face, nose, cheeks
void cheeks_and_nose(cairo_t* cr);  // the rosy cheeks and the button nose, drawn on a face
void shoulders(cairo_t* cr);        // neck and shoulders wrapped in a bath towel
void side_locks(cairo_t* cr);       // hair peeking out under the head towel
void head_towel(cairo_t* cr);
double towel_edge_y(double x);  // lower edge of the head towel at x

// ---- eyes (face space); `side` is -1 for the eye on the screen's left, +1 for the right one
void eye_path(cairo_t* cr, int side);
void upper_lid_path(cairo_t* cr, int side);         // inner corner to outer corner
design_point upper_lid_at(int side, double t);      // t 0 inner corner .. 1 outer corner
design_point upper_lid_normal(int side, double t);  // unit, pointing up/out of the eye
design_point lower_lid_at(int side, double t);      // t 0 inner corner .. 1 outer corner
void eyes(cairo_t* cr);                             // whites, irises, pupils, lid line
void irises(cairo_t* cr);
void closed_eyes(cairo_t* cr);
void lid_lines(cairo_t* cr);  // thin lid lines and a few short lashes

// ---- the makeup families, item 1..10 (face space)
void lips(cairo_t* cr, int item);   // 1: natural pink
void brows(cairo_t* cr, int item);  // 10: natural brown
void eyeliner(cairo_t* cr, int item);
void lashes(cairo_t* cr, int item);
void eye_shadow(cairo_t* cr, int item);
void blush(cairo_t* cr, int item);

// The main colour of an item, for the tools and thumbnails that show it.
rgba lip_colour(int item);
rgba lash_colour(int item);
rgba shadow_colour(int item);
rgba shadow_second_colour(int item);
rgba liner_colour(int item);

}  // namespace assetgen::face
