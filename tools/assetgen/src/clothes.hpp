// The dress-up doll and everything she wears, drawn in the dress-up screen's design space
// (y up). Her features are the makeover face's at a quarter of their size
// (face::face_to_dressup); her head round them is the same face a little larger (head_space).
#pragma once

#include <cairo.h>

#include "paint.hpp"

namespace assetgen::clothes {

inline constexpr double centre_x = 390;  // the doll stands on this line
inline constexpr double waist_y = 585;   // a child's dress sits high, under the chest
inline constexpr design_point foot_left{366, 130};
inline constexpr design_point foot_right{410, 130};

struct box {
    double x0, y0, x1, y1;
};

// Parts of the screen each kind of item covers (for thumbnails and icons).
inline constexpr box doll_box{262, 90, 520, 900};
inline constexpr box dress_box{280, 120, 500, 680};
inline constexpr box head_box{300, 600, 490, 900};
inline constexpr box necklace_box{350, 635, 440, 710};
inline constexpr box one_ear_box{420, 700, 488, 792};  // the right ear and its earring
inline constexpr box shoes_box{342, 98, 432, 162};
inline constexpr box hair_net_box{290, 630, 500, 890};
inline constexpr box flower_box{446, 684, 552, 780};

// How much larger the doll's head is than the makeover face's at a quarter of its size, about the
// line of her eyes: the same face round the same features, a little bigger, as a child's is.
inline constexpr double head_scale = 1.1;
inline constexpr double eye_line_y = 532;  // face space

// From face space into the doll's head on the dress-up screen: face_to_dressup, scaled by
// head_scale about the middle of the eye line. Her face, ears and hair styles are drawn in it.
void head_space(cairo_t* cr);
void doll_head(cairo_t* cr);  // ears, face, cheeks and nose (doll.cpp)
void doll(cairo_t* cr);       // body and head, no hair, in a white slip (doll.cpp)
void face_features(cairo_t* cr, int lips, int liner, int lashes, int shadow, int blush, int brows);
void dress(cairo_t* cr, int item);
void hair_style(cairo_t* cr, int item);  // hair_style.cpp
void necklace(cairo_t* cr, int item);
void earrings(cairo_t* cr, int item);
void shoes(cairo_t* cr, int item);
void hair_net(cairo_t* cr, int item);
void flower(cairo_t* cr, int item);

}  // namespace assetgen::clothes
