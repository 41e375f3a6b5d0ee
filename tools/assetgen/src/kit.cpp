/*
 * Paints candy-style buttons, signs and their lettering with cairo, in a space whose y runs down.
 * The pill, board and disc differ only in the outline function they hand to one shared painter,
 * which calls it with a new box for each layer. Colours come from one constant table, and the
 * violet button with the star is put together from the other pieces.
 */
#include "kit.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <numbers>

namespace assetgen::kit {
namespace {

constexpr double pi = std::numbers::pi;

// The rows follow the order of the colour enum, whose value is the index; the 5 in from_param must
// match this size.
constexpr std::array<colours, 5> palette{{
    {hex(0x8ef27a), hex(0x3cbf4a), hex(0x25913a), hex(0x1d6e2c)},  // green
    {hex(0xd2a8ff), hex(0x8a5ae8), hex(0x6a3cc4), hex(0x4a2890)},  // violet
    {hex(0xffd070), hex(0xff8a2a), hex(0xe0661a), hex(0xa8480e)},  // orange
    {hex(0x9ee0ff), hex(0x3a9cf0), hex(0x2a7ad0), hex(0x1a5898)},  // blue
    {hex(0xffb0d8), hex(0xff5fa8), hex(0xe03f88), hex(0xa82a66)},  // pink
}};

// The candy look around a shape given as a path-making function over a box.
void candy(cairo_t* cr, const std::function<void(double, double, double, double)>& path, double x, double y, double w,
           double h, colour c) {
    const colours& k = of(c);
    // At h 100 the lip is 7: the shadow spans y + 4.2 to y + 100, the lip layer y + 7 to y + 99
    // and the body y to y + 92, so a 7 high strip of lip shows below.
    const double lip = std::max(3.0, h * 0.07);
    // a soft shadow under it, the darker lip, then the body on the lip
    path(x + 1, y + lip * 0.6, w - 2, h - lip * 0.6);
    fill(cr, hex(0x000000, 0.16));
    path(x, y + lip, w, h - lip - 1);
    fill(cr, k.lip);
    path(x, y, w, h - lip - 1);
    fill_linear(cr, 0, y, k.top, 0, y + h - lip, k.bottom, true);
    set_colour(cr, alpha(white, 0.95));
    cairo_set_line_width(cr, std::max(2.5, h * 0.045));
    cairo_stroke(cr);
    // the shine over the upper part
    path(x + w * 0.12, y + h * 0.08, w * 0.76, (h - lip) * 0.36);
    fill(cr, alpha(white, 0.35));
}

}  // namespace

const colours& of(colour c) { return palette[static_cast<std::size_t>(c) % palette.size()]; }

// C++ keeps the dividend's sign, so the added 5 brings negatives back into range: -1 gives 4
// (pink), 7 gives 2 (orange).
colour from_param(int param) { return static_cast<colour>(((param % 5) + 5) % 5); }

void pill(cairo_t* cr, double x, double y, double w, double h, colour c) {
    candy(
        cr, [cr](double px, double py, double pw, double ph) { rounded_rect(cr, px, py, pw, ph, ph / 2); }, x, y, w, h,
        c);
}

void board(cairo_t* cr, double x, double y, double w, double h, colour c) {
    // Taken once from the whole box, so every layer has the same corners; the pill's radius
    // follows each layer's height.
    const double r = std::min(w, h) * 0.14;
    candy(
        cr, [cr, r](double px, double py, double pw, double ph) { rounded_rect(cr, px, py, pw, ph, r); }, x, y, w, h,
        c);
}

void disc(cairo_t* cr, double cx, double cy, double r, colour c) {
    candy(
        cr, [cr](double px, double py, double pw, double ph) { ellipse(cr, px + pw / 2, py + ph / 2, pw / 2, ph / 2); },
        cx - r, cy - r, 2 * r, 2 * r, c);
}

void word(cairo_t* cr, std::string_view language, std::string_view english, words::box where, double size, colour c) {
    words::draw(cr, language, english, where, {size, white, of(c).ink, std::max(2.0, size * 0.09)});
}

void arrow(cairo_t* cr, double cx, double cy, double size, arrow_direction d, colour c) {
    saved s(cr);
    cairo_translate(cr, cx, cy);
    switch (d) {
        case arrow_direction::right: break;
        case arrow_direction::left: cairo_rotate(cr, pi); break;
        case arrow_direction::down: cairo_rotate(cr, pi / 2); break;
        case arrow_direction::up: cairo_rotate(cr, -pi / 2); break;
    }
    cairo_move_to(cr, -size * 0.42, -size * 0.16);
    cairo_line_to(cr, size * 0.02, -size * 0.16);
    cairo_line_to(cr, size * 0.02, -size * 0.4);
    cairo_line_to(cr, size * 0.46, 0);
    cairo_line_to(cr, size * 0.02, size * 0.4);
    cairo_line_to(cr, size * 0.02, size * 0.16);
    cairo_line_to(cr, -size * 0.42, size * 0.16);
    cairo_close_path(cr);
    set_colour(cr, of(c).ink);
    cairo_set_line_width(cr, std::max(3.0, size * 0.09));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The white fill then covers the inner half of this stroke: at size 100 about 4.5 of its 9
    // shows.
    cairo_stroke_preserve(cr);
    fill(cr, white);
}

void more(cairo_t* cr, std::string_view language, double w, double h) {
    // the pill, and over its top right corner a golden star badge, centred together in the image
    const double bw = w * (1 - 2 * inset);
    // The 1.18 keeps height free for the badge, and the cap keeps the pill long in a tall image:
    // 200 x 100 gives bw 172 and bh about 72.9.
    const double bh = std::min(h * (1 - 2 * inset) / 1.18, bw * 0.55);
    const double r = bh * 0.24;
    const double x = (w - bw) / 2;
    const double y = (h - bh + r * 0.8) / 2;
    pill(cr, x, y, bw, bh, colour::violet);
    // The same formula as in candy, so the word is centred on the body without the lip; change
    // both together.
    const double lip = std::max(3.0, bh * 0.07);
    word(cr, language, "MORE", words::centred(w / 2, y + (bh - lip) / 2, bw - bh * 0.6, bh * 0.6), bh * 0.5,
         colour::violet);
    star(cr, x + bw - r * 1.1, y + r * 0.3, r, r * 0.5, 5, 0);
    fill_and_line(cr, hex(0xffd84a), hex(0x9a6a08), std::max(1.5, r * 0.12));
}

}  // namespace assetgen::kit
