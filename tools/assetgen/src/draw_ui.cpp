// Buttons, signs, panels, the title art and the particle images (pixel space, y down).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "assetgen/languages.hpp"
#include "clothes.hpp"
#include "drawings.hpp"
#include "face.hpp"
#include "kit.hpp"
#include "words.hpp"

namespace assetgen::draw {
namespace {

// Paints a manifest row's image into the cairo context it is given, taking size, text and variant
// from row.entry and handing nothing back. Work goes from back to front, so the order of calls
// decides what covers what, and a path kept after a fill is reused for its outline. Most shapes
// are laid out in pixels with y down. The three picture helpers switch to design space inside a
// saved scope and return to pixels for the drawing that follows. Shared button looks come from
// kit, so the buttons here mainly work out positions and sizes.
constexpr double pi = std::numbers::pi;

double w_of(const asset_row& row) { return row.entry->width; }
double h_of(const asset_row& row) { return row.entry->height; }

void sparkle_at(cairo_t* cr, double x, double y, double r, rgba c) {
    star(cr, x, y, r, r * 0.28, 4);
    fill(cr, c);
}

// The saved scope matters to hanging_sign, which goes on in pixel space after this returns. The
// face is built from the skin outwards: the closed lids paint over the bare head, and the towel
// then covers the forehead.
void spa_picture(cairo_t* cr, double x, double y, double w, double h) {
    saved s(cr);
    fit_design_box(cr, 170, 190, 650, 890, x, y, w, h);
    face::head(cr);
    face::closed_eyes(cr);
    face::lips(cr, 1);
    face::head_towel(cr);
    for (int i = 0; i < 6; ++i) {
        // Six bubbles zigzag over the lower part of the picture, in y-up design units. For i = 3
        // the centre is (455, 310) and the radius 26; for i = 4 it is (540, 250) and 32.
        const double bx = 200 + i * 85;
        const double by = 250 + (i % 2) * 60;
        circle(cr, bx, by, 26 + (i % 3) * 6);
        fill_and_line(cr, hex(0xffffff, 0.6), hex(0x8fd0f0), 3);
    }
}

void makeup_picture(cairo_t* cr, double x, double y, double w, double h) {
    saved s(cr);
    // the girl in her own chestnut hair, made up: lilac lids and a fuchsia smile
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    fit_design_box(cr, 318, 688, 472, 908, x, y, w, h);
    clothes::doll_head(cr);
    clothes::face_features(cr, 4, 3, 1, 8, 1, 5);
    clothes::hair_style(cr, face::own_hair_style);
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
    // The dress is painted after the hanger, so it hides the hanger wherever the two overlap.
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
    words::draw(cr, row, words::centred(w / 2, h * 0.47, w - 130, h * 0.36), {44, white, hex(0xa02a60), 3.5});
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
    const words::box name_box = words::centred(w / 2, h * 0.53, w - 30, 116);
    words::draw(cr, row, name_box, {96, hex(0xff4f9f), white, 9});
    words::draw(cr, row, name_box, {96, hex(0xff4f9f), hex(0x7a2a8a), 3});
    const auto in = [&row](std::string_view english) { return std::string(translated(row.language, english)); };
    words::draw_text(cr, row.language, in("SPA") + "  \u2022  " + in("MAKEUP") + "  \u2022  " + in("DRESS UP"),
                     words::centred(w / 2, h * 0.86, w - 120, 34), {26, white, hex(0x7a2a8a), 3});
    sparkle_at(cr, 40, 60, 20, hex(0xffe066));
    sparkle_at(cr, w - 40, 70, 16, hex(0xffe066));
    sparkle_at(cr, w - 70, h - 30, 12, white);
    sparkle_at(cr, 70, h - 40, 10, white);
}

void pill_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const kit::colour c = kit::from_param(row.entry->param);
    const double x = w * kit::inset;
    const double y = h * kit::inset;
    const double bw = w - 2 * x;
    const double bh = h - 2 * y;
    kit::pill(cr, x, y, bw, bh, c);
    kit::word(cr, row.language, row.entry->text, words::centred(w / 2, y + bh * 0.46, bw - bh * 0.5, bh * 0.62),
              bh * 0.5, c);
}

void round_button(cairo_t* cr, const asset_row& row) { kit::more(cr, row.language, w_of(row), h_of(row)); }

void arrow_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    // The param is cast without a range check, so the row must hold a valid arrow_direction value.
    const auto d = static_cast<arrow_direction>(row.entry->param);
    // The shorter side sets the radius, so the disc fits in a row that is not square.
    const double r = std::min(w, h) * (0.5 - kit::inset);
    kit::disc(cr, w / 2, h / 2, r, kit::colour::blue);
    kit::arrow(cr, w / 2, h / 2 - r * 0.08, r * 1.2, d, kit::colour::blue);
}

void corner_button(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const auto d = static_cast<arrow_direction>(row.entry->param);
    const kit::colour c = d == arrow_direction::right ? kit::colour::green : kit::colour::orange;
    const double r = w * (0.5 - kit::inset);
    kit::disc(cr, w / 2, w / 2, r, c);
    kit::arrow(cr, w / 2, w * 0.4, r * 0.95, d, c);
    kit::word(cr, row.language, row.entry->text, words::centred(w / 2, w * 0.7, r * 1.4, r * 0.5), r * 0.36, c);
}

void promo_trailer(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    // antenna, screen, play mark, word
    cairo_move_to(cr, w / 2 - 18, 6);
    cairo_line_to(cr, w / 2, 20);
    cairo_line_to(cr, w / 2 + 18, 6);
    stroke(cr, hex(0x4a2a9a), 4);
    kit::pill(cr, 6, 18, w - 12, h - 24, kit::colour::violet);
    rounded_rect(cr, 16, 28, w - 32, h - 56, 10);
    fill_linear(cr, 0, 28, hex(0x2a2a5a), 0, h - 28, hex(0x5a3a9a));
    cairo_move_to(cr, w / 2 - 12, 38);
    cairo_line_to(cr, w / 2 + 16, 28 + (h - 56) / 2);
    cairo_line_to(cr, w / 2 - 12, h - 38);
    cairo_close_path(cr);
    fill(cr, hex(0xffe066));
    kit::word(cr, row.language, row.entry->text, words::centred(w / 2, h - 17, w - 24, 18), 15, kit::colour::violet);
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
    // the board in the kit's colour of the section, a light window for the picture, the word
    constexpr std::array<kit::colour, 3> colours{kit::colour::blue, kit::colour::pink, kit::colour::violet};
    const kit::colour c = colours[static_cast<std::size_t>(row.entry->param) % colours.size()];
    kit::board(cr, 8, board_top, w - 16, h - board_top - 8, c);
    rounded_rect(cr, 26, board_top + 16, w - 52, (h - board_top) * 0.62, 22);
    fill_linear(cr, 0, board_top, hex(0xfffaf4), 0, board_top + (h - board_top) * 0.62, hex(0xfff0e0), true);
    stroke(cr, alpha(kit::of(c).lip, 0.6), 3);
    for (double x : {w * 0.18, w * 0.82}) {
        circle(cr, x, board_top + 12, 6);
        fill(cr, hex(0xa07010));
    }
    const double px = 40;
    const double py = board_top + 24;
    const double pw = w - 80;
    const double ph = (h - board_top) * 0.62 - 16;
    switch (row.entry->param) {
        case 0: spa_picture(cr, px, py, pw, ph); break;
        case 1: makeup_picture(cr, px, py, pw, ph); break;
        default: dress_picture(cr, px, py, pw, ph); break;
    }
    const double word_top = board_top + 16 + (h - board_top) * 0.62;
    kit::word(cr, row.language, row.entry->text,
              words::centred(w / 2, (word_top + h - 14) / 2, w - 60, h - 18 - word_top), 44, c);
}

void tool_panel(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    // The shape runs 50 pixels past the bottom of the image, so its lower corners and edge fall
    // outside and the panel looks open below. The inner line does the same.
    rounded_rect(cr, 2, 10, w - 4, h + 40, 40);
    fill_linear(cr, 0, 10, hex(0xfff0f6), 0, h, hex(0xffb8d8), true);
    stroke(cr, hex(0xd0508a), 4);
    rounded_rect(cr, 14, 22, w - 28, h + 20, 30);
    stroke(cr, alpha(white, 0.9), 4);
    for (int i = 0; i < 24; ++i) {
        // The dots have a fixed pitch and do not follow w: the last one is at 30 + 23 * 31.5 =
        // 754.5.
        circle(cr, 30 + i * 31.5, h - 14, 4);
        fill(cr, alpha(white, 0.7));
    }
}

// The item column's panel: a drawer standing against the screen's right edge, rounded on its
// left and open to the right, so no border runs off the screen. The makeup screen shows it 8 units
// further right than the dress-up: its left edge stands clear of the makeup tiles there, and what
// lies left of the dress-up tiles is a band of sparkles.
void item_panel(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double h = h_of(row);
    const double left = 26;
    rounded_rect(cr, left, 4, w + 40 - left, h - 8, 30);
    fill_linear(cr, left, 0, hex(0xffd0e6, 0.97), w, 0, hex(0xfff4fa, 0.97), true);
    stroke(cr, hex(0xd0508a), 4);
    rounded_rect(cr, left + 9, 13, w + 40 - left, h - 26, 22);
    stroke(cr, alpha(white, 0.9), 3);
    for (int i = 0; i < 12; ++i) {
        sparkle_at(cr, left + 14, 40 + i * 46, 5, hex(0xff8fbf));
    }
}

// ---------------------------------------------------------------- particle images

void particle_dot(cairo_t* cr, const asset_row& row) {
    // Width serves for both axes, so the image is expected to be square. The solid core keeps a
    // bright centre inside the halo, which fades towards the edge.
    const double w = w_of(row);
    glow(cr, w / 2, w / 2, w / 2, white);
    circle(cr, w / 2, w / 2, w * 0.2);
    fill(cr, white);
}

// White, so the effect's colour tints it; its grey rim comes out as a deeper shade of that colour
// and keeps the star's shape readable on a pale wall, the soft halo makes it twinkle.
// The star and sparkle particles are tinted by their effects: white where the colour goes, a
// dark rim and a soft dark halo that become a deep shade of it, so a star reads on the pale walls,
// on skin and on the green mask alike.
void particle_star(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w / 2, w / 2 + 1, w / 2, alpha(hex(0x303030), 0.45));
    star(cr, w / 2, w / 2 + 1.5, w * 0.4, w * 0.19, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, hex(0x3a3a3a));
    cairo_set_line_width(cr, 4.5);
    // The rim is stroked before the fill, which then hides its inner half and leaves about 2.25
    // pixels of dark outside the white. Round joins keep the points from growing long mitred
    // spikes.
    cairo_stroke_preserve(cr);
    fill(cr, white);
}

void particle_sparkle(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w / 2, w / 2, w * 0.3, alpha(hex(0x404040), 0.4));
    star(cr, w / 2, w / 2, w * 0.43, w * 0.09, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, hex(0x404040));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    fill(cr, white);
    // A smaller star, turned to sit between the four long points, adds short diagonal rays without
    // a dark rim.
    star(cr, w / 2, w / 2, w * 0.24, w * 0.06, 4, 45);
    fill(cr, white);
}

// A soft twinkle with no rim: a white core and rays in a warm golden glow, so a white tint shows
// white with a gold halo and a gold tint a deeper gold; it never darkens what it lies on.
void particle_glint(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    const double c = w / 2;
    glow(cr, c, c, c, hex(0xffc640, 0.75));
    star(cr, c, c, w * 0.47, w * 0.08, 4);
    fill_radial(cr, c, c, w * 0.47, white, hex(0xffd870, 0.8));
    star(cr, c, c, w * 0.26, w * 0.05, 4, 45);
    fill(cr, alpha(white, 0.85));
    glow(cr, c, c, w * 0.16, white);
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
    // grey where the tint goes deep (the rim), white where it stays light, and a shine
    fill_radial(cr, w / 2 - 2, h - r - 3, r * 1.6, white, alpha(hex(0xb8b8b8), 0.9), true);
    stroke(cr, hex(0xa8a8a8), 2);
    ellipse(cr, w / 2 - r * 0.35, h - r * 1.1, r * 0.22, r * 0.35);
    fill(cr, white);
}

// A billow of steam: a soft core with round lobes, denser than a single glow.
void particle_puff(cairo_t* cr, const asset_row& row) {
    const double w = w_of(row);
    glow(cr, w * 0.5, w * 0.55, w * 0.48, alpha(white, 0.95));
    glow(cr, w * 0.33, w * 0.45, w * 0.3, alpha(white, 0.85));
    glow(cr, w * 0.67, w * 0.42, w * 0.3, alpha(white, 0.85));
    glow(cr, w * 0.5, w * 0.3, w * 0.26, alpha(white, 0.8));
    glow(cr, w * 0.5, w * 0.55, w * 0.22, white);
}

}  // namespace assetgen::draw
