// The button kit: one shape, one set of colours and one lettering for every button and sign of
// the game (pixel space, y down). A button is a soft candy shape standing on a darker lip, with
// a white rim and a shine, and its word in white rounded letters outlined in the button's ink.
#pragma once

#include <cairo.h>

#include <string_view>

#include "paint.hpp"
#include "words.hpp"

namespace assetgen::kit {

// The kit's colours; a row's `param` picks one (0 green .. 4 pink, wrapping).
enum class colour : int { green, violet, orange, blue, pink };

struct colours {
    rgba top, bottom, lip, ink;
};

const colours& of(colour c);
colour from_param(int param);

// The room a button leaves free around it inside its image, so it never meets a screen edge or
// a neighbour even when the screen places the image against one.
inline constexpr double inset = 0.07;

// A pill filling the box (x, y, w, h), the lip included.
void pill(cairo_t* cr, double x, double y, double w, double h, colour c);
// A board with rounded corners filling the box, for signs.
void board(cairo_t* cr, double x, double y, double w, double h, colour c);
// A round button of radius r, the lip included.
void disc(cairo_t* cr, double cx, double cy, double r, colour c);
// The kit's lettering of `english` in `language`, at most `size`, fitted to `where`.
void word(cairo_t* cr, std::string_view language, std::string_view english, words::box where, double size, colour c);
// A white arrow with the ink's outline.
void arrow(cairo_t* cr, double cx, double cy, double size, arrow_direction d, colour c);

// The More button, the same on every screen whatever its image's size: a violet pill with MORE
// and a golden star badge.
void more(cairo_t* cr, std::string_view language, double w, double h);

}  // namespace assetgen::kit
