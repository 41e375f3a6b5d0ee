// Buttons, signs, panels, the title art and the particle images (pixel space, y down).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "clothes.hpp"
#include "drawings.hpp"
#include "face.hpp"

namespace assetgen::draw {
namespace {

constexpr double pi = std::numbers::pi;

double w_of(const asset_row& row) { return row.entry->width; }
double h_of(const asset_row& row) { return row.entry->height; }

struct button_colours {
    rgba top, bottom, outline;
};

constexpr std::array<button_colours, 4> button_palette{{
    {hex(0x7ee86a), hex(0x2fae3f), hex(0x1f7a2a)},  // green
    {hex(0xc89aff), hex(0x7a4fd8), hex(0x4a2a9a)},  // purple
    {hex(0xffc25a), hex(0xff7a1f), hex(0xb04a10)},  // orange
    {hex(0x8fd8ff), hex(0x2f8fe0), hex(0x1a5a9a)},  // blue
}};

const button_colours& colours_of(int param) {
    return button_palette[static_cast<std::size_t>(param) % button_palette.size()];
}

// A glossy shape: the current path filled with a top-to-bottom gradient, a white rim, a dark
// outline and a shine over its upper half.
void glossy(cairo_t* cr, const button_colours& c, double y0, double y1, double rim) {
    fill_linear(cr, 0, y0, c.top, 0, y1, c.bottom, true);
    set_colour(cr, white);
    cairo_set_line_width(cr, rim);
    cairo_stroke_preserve(cr);
    stroke(cr, c.outline, 1.5);
}

void arrow(cairo_t* cr, double cx, double cy, double size, arrow_direction d, rgba colour, rgba outline) {
    saved s(cr);
    cairo_translate(cr, cx, cy);
    switch (d) {
        case arrow_direction::right: break;
        case arrow_direction::left: cairo_rotate(cr, pi); break;
        case arrow_direction::down: cairo_rotate(cr, pi / 2); break;
        case arrow_direction::up: cairo_rotate(cr, -pi / 2); break;
    }
    cairo_move_to(cr, -size * 0.45, -size * 0.18);
    cairo_line_to(cr, size * 0.05, -size * 0.18);
    cairo_line_to(cr, size * 0.05, -size * 0.42);
    cairo_line_to(cr, size * 0.5, 0);
    cairo_line_to(cr, size * 0.05, size * 0.42);
    cairo_line_to(cr, size * 0.05, size * 0.18);
    cairo_line_to(cr, -size * 0.45, size * 0.18);
    cairo_close_path(cr);
    set_colour(cr, outline);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill(cr, colour);
}

void sparkle_at(cairo_t* cr, double x, double y, double r, rgba c) {
    star(cr, x, y, r, r * 0.28, 4);
    fill(cr, c);
}

void spa_picture(cairo_t* cr, double x, double y, double w, double h) {
    saved s(cr);
    fit_design_box(cr, 170, 190, 650, 890, x, y, w, h);
    face::head(cr);
    face::closed_eyes(cr);
    face::lips(cr, 1);
    face::head_towel(cr);
    for (int i = 0; i < 6; ++i) {
        const double bx = 200 + i * 85;
        const double by = 250 + (i % 2) * 60;
        circle(cr, bx, by, 26 + (i % 3) * 6);
        fill_and_line(cr, hex(0xffffff, 0.6), hex(0x8fd0f0), 3);
    }
}

void makeup_picture(cairo_t* cr, double x, double y, double w, double h) {
    saved s(cr);
    fit_design_box(cr, 300, 600, 490, 900, x, y, w, h);
    {
        saved t(cr);
        face::face_to_dressup(cr);
        face::head(cr);
    }
    clothes::face_features(cr, 4, 5, 2, 7, 1, 2);
    clothes::hair_style(cr, 3);
}

void dress_picture(cairo_t* cr, double x, double y, double w, double h) {
    saved s(cr);
    fit_design_box(cr, 270, 120, 510, 720, x, y, w, h);
    // a hanger over the dress
    cairo_move_to(cr, 390, 670);
    cairo_line_to(cr, 390, 700);
    cairo_arc(cr, 400, 700, 10, pi, 2 * pi);
    stroke(cr, hex(0x8a9ab0), 6);
    cairo_move_to(cr, 320, 645);
    cairo_line_to(cr, 390, 672);
    cairo_line_to(cr, 460, 645);
    stroke(cr, hex(0x8a9ab0), 6);
    clothes::dress(cr, 6);
}

}  // namespace

void title_banner(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const rgba pink = hex(0xff5fa0);
    // the ribbon's folded ends, then its band
    for (int side : {-1, 1}) {
        const double x = side < 0 ? 10 : w - 10;
        const double x1 = side < 0 ? 70 : w - 70;
        cairo_move_to(cr, x, h * 0.42);
        cairo_line_to(cr, x1, h * 0.42);
        cairo_line_to(cr, x1, h * 0.86);
        cairo_line_to(cr, x, h * 0.86);
        cairo_line_to(cr, (x + x1) / 2 - side * 8, h * 0.64);
        cairo_close_path(cr);
        fill_and_line(cr, darker(pink, 0.2), darker(pink, 0.5), 2);
    }
    cairo_move_to(cr, 50, h * 0.3);
    cairo_curve_to(cr, w * 0.35, h * 0.18, w * 0.65, h * 0.18, w - 50, h * 0.3);
    cairo_line_to(cr, w - 50, h * 0.76);
    cairo_curve_to(cr, w * 0.65, h * 0.64, w * 0.35, h * 0.64, 50, h * 0.76);
    cairo_close_path(cr);
    fill_linear(cr, 0, h * 0.2, lighter(pink, 0.3), 0, h * 0.76, pink, true);
    set_colour(cr, white);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    stroke(cr, darker(pink, 0.5), 1.5);
    label(cr, row.entry->text, w / 2, h * 0.47, 44, w - 130, white, hex(0xa02a60), 3.5);
    sparkle_at(cr, 60, 24, 14, hex(0xffe066));
    sparkle_at(cr, w - 50, h - 18, 12, hex(0xffe066));
    sparkle_at(cr, w - 80, 22, 8, white);
}

void title_logo(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    // a crown over the words
    cairo_move_to(cr, w / 2 - 60, 62);
    cairo_line_to(cr, w / 2 - 70, 14);
    cairo_line_to(cr, w / 2 - 32, 40);
    cairo_line_to(cr, w / 2, 6);
    cairo_line_to(cr, w / 2 + 32, 40);
    cairo_line_to(cr, w / 2 + 70, 14);
    cairo_line_to(cr, w / 2 + 60, 62);
    cairo_close_path(cr);
    fill_linear(cr, 0, 6, hex(0xfff0a0), 0, 62, hex(0xf0b020), true);
    stroke(cr, hex(0xa07010), 3);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * 34, 50, 6);
        fill(cr, i == 0 ? hex(0xff4f8f) : hex(0x5fb0ff));
    }
    // the words: a fat outline under a pink fill
    const std::string_view text = row.entry->text;
    label(cr, text, w / 2, h * 0.53, 96, w - 30, hex(0xff4f9f), white, 9);
    label(cr, text, w / 2, h * 0.53, 96, w - 30, hex(0xff4f9f), hex(0x7a2a8a), 3);
    label(cr, "SPA  *  MAKEUP  *  DRESS UP", w / 2, h * 0.86, 26, w - 120, white, hex(0x7a2a8a), 3);
    sparkle_at(cr, 40, 60, 20, hex(0xffe066));
    sparkle_at(cr, w - 40, 70, 16, hex(0xffe066));
    sparkle_at(cr, w - 70, h - 30, 12, white);
    sparkle_at(cr, 70, h - 40, 10, white);
}

void pill_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const button_colours& c = colours_of(row.entry->param);
    rounded_rect(cr, 5, 5, w - 10, h - 10, (h - 10) / 2);
    glossy(cr, c, 5, h - 5, 5);
    rounded_rect(cr, 18, 10, w - 36, (h - 10) * 0.4, (h - 10) * 0.2);
    fill(cr, alpha(white, 0.3));
    label(cr, row.entry->text, w / 2, h / 2 + 2, h * 0.46, w - 40, white, c.outline, 3);
}

void round_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const button_colours& c = colours_of(2);
    circle(cr, w / 2, w / 2, w / 2 - 5);
    glossy(cr, c, 5, w - 5, 5);
    ellipse(cr, w / 2, w * 0.3, w * 0.3, w * 0.14);
    fill(cr, alpha(white, 0.3));
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * 16, w * 0.38, 6);
        fill(cr, white);
    }
    label(cr, row.entry->text, w / 2, w * 0.64, 24, w - 26, white, c.outline, 2.5);
}

void arrow_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const auto d = static_cast<arrow_direction>(row.entry->param);
    const button_colours& c = colours_of(3);
    ellipse(cr, w / 2, h / 2, w / 2 - 5, h / 2 - 5);
    glossy(cr, c, 5, h - 5, 4);
    arrow(cr, w / 2, h / 2, std::min(w, h) * 0.62, d, white, c.outline);
}

void corner_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const auto d = static_cast<arrow_direction>(row.entry->param);
    const button_colours& c = colours_of(d == arrow_direction::right ? 0 : 2);
    circle(cr, w / 2, w / 2, w / 2 - 5);
    glossy(cr, c, 5, w - 5, 5);
    arrow(cr, w / 2, w * 0.4, w * 0.5, d, white, c.outline);
    label(cr, row.entry->text, w / 2, w * 0.75, 20, w - 30, white, c.outline, 2.5);
}

void promo_trailer(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    // antenna, screen, play mark, word
    cairo_move_to(cr, w / 2 - 18, 6);
    cairo_line_to(cr, w / 2, 20);
    cairo_line_to(cr, w / 2 + 18, 6);
    stroke(cr, hex(0x4a2a9a), 4);
    rounded_rect(cr, 6, 18, w - 12, h - 24, 16);
    glossy(cr, colours_of(1), 18, h - 6, 4);
    rounded_rect(cr, 16, 28, w - 32, h - 56, 10);
    fill_linear(cr, 0, 28, hex(0x2a2a5a), 0, h - 28, hex(0x5a3a9a));
    cairo_move_to(cr, w / 2 - 12, 38);
    cairo_line_to(cr, w / 2 + 16, 28 + (h - 56) / 2);
    cairo_line_to(cr, w / 2 - 12, h - 38);
    cairo_close_path(cr);
    fill(cr, hex(0xffe066));
    label(cr, "GAMES", w / 2, h - 16, 15, w - 20, white, hex(0x4a2a9a), 2);
}

void hanging_sign(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const double board_top = h * 0.2;
    // ropes from the hook at the top centre
    cairo_move_to(cr, w * 0.18, board_top + 12);
    cairo_line_to(cr, w / 2, 10);
    cairo_line_to(cr, w * 0.82, board_top + 12);
    stroke(cr, hex(0x8a5a36), 6);
    circle(cr, w / 2, 10, 7);
    fill_and_line(cr, hex(0xf4c430), hex(0xa07010), 2);
    // the board
    const std::array<rgba, 3> tints{hex(0x8fe0e8), hex(0xffa8d0), hex(0xc8a8ff)};
    const rgba tint = tints[static_cast<std::size_t>(row.entry->param) % 3];
    rounded_rect(cr, 8, board_top, w - 16, h - board_top - 8, 30);
    fill_linear(cr, 0, board_top, hex(0xfff8e8), 0, h, hex(0xf0d8b0), true);
    stroke(cr, hex(0x8a5a36), 8);
    rounded_rect(cr, 24, board_top + 16, w - 48, h - board_top - 40, 20);
    fill_linear(cr, 0, board_top, lighter(tint, 0.5), 0, h, tint, true);
    stroke(cr, white, 4);
    for (double x : {w * 0.18, w * 0.82}) {
        circle(cr, x, board_top + 12, 6);
        fill(cr, hex(0xa07010));
    }
    // picture and word
    const double px = 40;
    const double py = board_top + 26;
    const double pw = w - 80;
    const double ph = (h - board_top) * 0.62;
    switch (row.entry->param) {
        case 0: spa_picture(cr, px, py, pw, ph); break;
        case 1: makeup_picture(cr, px, py, pw, ph); break;
        default: dress_picture(cr, px, py, pw, ph); break;
    }
    label(cr, row.entry->text, w / 2, h - 46, 46, w - 60, white, darker(tint, 0.55), 4);
}

void tool_panel(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    rounded_rect(cr, 2, 10, w - 4, h + 40, 40);
    fill_linear(cr, 0, 10, hex(0xfff0f6), 0, h, hex(0xffb8d8), true);
    stroke(cr, hex(0xd0508a), 4);
    rounded_rect(cr, 14, 22, w - 28, h + 20, 30);
    stroke(cr, alpha(white, 0.9), 4);
    for (int i = 0; i < 24; ++i) {
        circle(cr, 30 + i * 31.5, h - 14, 4);
        fill(cr, alpha(white, 0.7));
    }
}

void item_panel(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    rounded_rect(cr, 4, 4, w - 8, h - 8, 30);
    fill_linear(cr, 0, 0, hex(0xfff4fa, 0.95), w, 0, hex(0xffd0e6, 0.95), true);
    stroke(cr, hex(0xd0508a), 4);
    rounded_rect(cr, 14, 14, w - 28, h - 28, 22);
    stroke(cr, alpha(white, 0.9), 3);
    for (int i = 0; i < 12; ++i) {
        sparkle_at(cr, 12, 40 + i * 46, 5, hex(0xff8fbf));
    }
}

// ---------------------------------------------------------------- particle images

void particle_dot(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w / 2, w / 2, w / 2, white);
    circle(cr, w / 2, w / 2, w * 0.2);
    fill(cr, white);
}

void particle_star(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w / 2, w / 2, w / 2, alpha(white, 0.5));
    star(cr, w / 2, w / 2 + 2, w * 0.42, w * 0.18, 5);
    fill(cr, white);
}

void particle_sparkle(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w / 2, w / 2, w * 0.35, alpha(white, 0.7));
    star(cr, w / 2, w / 2, w * 0.48, w * 0.07, 4);
    fill(cr, white);
    star(cr, w / 2, w / 2, w * 0.25, w * 0.05, 4, 45);
    fill(cr, white);
}

void particle_drop(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const double r = w / 2 - 1;
    cairo_move_to(cr, w / 2, 1);
    cairo_curve_to(cr, w / 2 + r * 0.4, h * 0.35, w / 2 + r, h - 2 * r, w / 2 + r, h - r - 1);
    cairo_arc(cr, w / 2, h - r - 1, r, 0, pi);
    cairo_curve_to(cr, w / 2 - r, h - 2 * r, w / 2 - r * 0.4, h * 0.35, w / 2, 1);
    cairo_close_path(cr);
    fill_radial(cr, w / 2 - 2, h - r - 3, r * 1.6, white, alpha(white, 0.55));
}

void particle_puff(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w * 0.5, w * 0.55, w * 0.45, alpha(white, 0.8));
    glow(cr, w * 0.35, w * 0.45, w * 0.3, alpha(white, 0.6));
    glow(cr, w * 0.65, w * 0.42, w * 0.28, alpha(white, 0.6));
}

}  // namespace assetgen::draw
