// The makeup screen's rows: face layers of the six families, their panel thumbnails, the
// applicator tools and the category buttons' card.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "common/design_space.h"
#include "drawings.hpp"
#include "face.hpp"
#include "words.hpp"
#include "sections/makeup/panel_places.h"

namespace assetgen::draw {
namespace {

constexpr double pi = std::numbers::pi;

// The round card of a thumbnail, in image pixels; its white rim reaches `rim_reach` beyond `r`.
struct card_circle {
    double cx;
    double cy;
    double r;
};
constexpr double rim_reach = 2.5;

// The card the thumbnails of most families use: the whole image, 3 px in.
card_circle centred_card(const asset_row& row) {
    const double w = row.entry->width;
    return {w / 2, w / 2, w / 2 - 3};
}

// The brow thumbnails open in a column further right than the other families' and in rows closer
// together: there the card keeps the margin the others keep from the screen's right edge and the
// gap they keep between rows, so it is smaller and stands left of the image's centre. On the pages
// that use the common column it stands a little further in.
card_circle brow_card(const asset_row& row) {
    namespace mu = salon::makeup;
    const card_circle usual = centred_card(row);
    const double half = row.entry->width / 2.0;
    const double edge_margin = salon::design_width - mu::common_shown_x - (usual.r + rim_reach);
    const auto closest = [](std::span<const double> rows) {
        double d = rows[0] - rows[1];
        for (std::size_t i = 2; i < rows.size(); ++i) {
            d = std::min(d, rows[i - 1] - rows[i]);
        }
        return d;
    };
    const double row_gap = closest(mu::common_rows) - 2 * (usual.r + rim_reach);
    const double reach = std::min(usual.r + rim_reach, (closest(mu::eyebrow_rows) - row_gap) / 2);
    const double right = salon::design_width - mu::eyebrow_shown_x - edge_margin;  // from the centre
    const double cx = std::min(half, half + right - reach);
    return {cx, usual.cy, reach - rim_reach};
}

// A card on skin; the box of face space given shows in it.
void face_card(cairo_t* cr, card_circle c, double x0, double y0, double x1, double y1) {
    circle(cr, c.cx, c.cy, c.r);
    fill_keep(cr, face::skin);
    set_colour(cr, white);
    cairo_set_line_width(cr, 2 * rim_reach);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const double inset = c.r - 1;
    fit_design_box(cr, x0, y0, x1, y1, c.cx - inset, c.cy - inset, 2 * inset, 2 * inset);
}

void card_rim(cairo_t* cr, card_circle c, rgba colour) {
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    circle(cr, c.cx, c.cy, c.r);
    set_colour(cr, white);
    cairo_set_line_width(cr, 2 * rim_reach);
    cairo_stroke_preserve(cr);
    stroke(cr, colour, 1.5);
}

// The right eye of the face, for the eye thumbnails.
constexpr double eye_box[4] = {428, 482, 578, 622};

// A tall tool whose working end is at its top; shaft from y0 to the bottom.
void shaft(cairo_t* cr, double cx, double y0, double y1, double width, rgba colour) {
    rounded_rect(cr, cx - width / 2, y0, width, y1 - y0, width / 2);
    fill_linear(cr, cx - width / 2, 0, lighter(colour, 0.35), cx + width / 2, 0, darker(colour, 0.2), true);
    stroke(cr, darker(colour, 0.4), 2);
}

}  // namespace

// ---------------------------------------------------------------- face layers

void eyeliner(cairo_t* cr, const asset_row& row) {
    face::use_makeup_layer_space(cr, row.entry->width, row.entry->height, row.entry->at);
    // the screen shows this layer stretched to 1.1 in height about its centre: draw it squeezed
    const double cy = row.entry->at.y;
    cairo_translate(cr, 0, cy);
    cairo_scale(cr, 1, 1 / salon::makeup::eyeliner_scale_y);
    cairo_translate(cr, 0, -cy);
    face::eyeliner(cr, row.number);
}

// ---------------------------------------------------------------- thumbnails

void eyeliner_thumb(cairo_t* cr, const asset_row& row) {
    // the eye wearing the liner drawn bold, a thick line along the lid with a big wing, so each
    // choice shows as a clear band of its colour
    const card_circle card = centred_card(row);
    const rgba liner = face::liner_colour(row.number);
    face_card(cr, card, eye_box[0], eye_box[1], eye_box[2], eye_box[3]);
    face::eyes(cr);
    const design_point out = face::upper_lid_at(1, 1);
    const design_point before = face::upper_lid_at(1, 0.7);
    const auto wing = [&] {
        cairo_move_to(cr, before.x, before.y + 6);
        cairo_line_to(cr, out.x + 36, out.y + 30);
        cairo_line_to(cr, out.x - 2, out.y - 6);
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    face::upper_lid_path(cr, 1);
    stroke(cr, darker(liner, 0.35), 19);
    wing();
    fill_and_line(cr, liner, darker(liner, 0.35), 2.5);
    face::upper_lid_path(cr, 1);
    stroke(cr, liner, 14);
    card_rim(cr, card, liner);
}

void eyelashes_thumb(cairo_t* cr, const asset_row& row) {
    face_card(cr, centred_card(row), eye_box[0], eye_box[1], eye_box[2], eye_box[3]);
    face::eyes(cr);
    face::lid_lines(cr);
    face::lashes(cr, row.number);
    card_rim(cr, centred_card(row), face::lash_colour(row.number));
}

void eye_shadow_thumb(cairo_t* cr, const asset_row& row) {
    // a big pan of the shadow, its two colours side by side, in a silver rim
    const card_circle card = centred_card(row);
    const rgba one = face::shadow_colour(row.number);
    const rgba two = face::shadow_second_colour(row.number);
    circle(cr, card.cx, card.cy, card.r);
    fill(cr, hex(0xfdf6fa));
    const double r = card.r * 0.78;
    circle(cr, card.cx, card.cy, r);
    fill_and_line(cr, hex(0xe4e8ee), hex(0x9aa4b4), 2);
    {
        saved s(cr);
        circle(cr, card.cx, card.cy, r - 5);
        cairo_clip(cr);
        cairo_rectangle(cr, card.cx - r, card.cy - r, r, 2 * r);
        fill(cr, one);
        cairo_rectangle(cr, card.cx, card.cy - r, r, 2 * r);
        fill(cr, two);
        glow(cr, card.cx - r * 0.35, card.cy - r * 0.35, r * 0.6, alpha(white, 0.45));
        rng g(static_cast<std::uint64_t>(row.number));
        for (int i = 0; i < 14; ++i) {
            circle(cr, g.uniform(card.cx - r, card.cx + r), g.uniform(card.cy - r, card.cy + r), 1.2);
            fill(cr, alpha(white, 0.6));
        }
    }
    circle(cr, card.cx, card.cy, r - 5);
    stroke(cr, alpha(darker(one, 0.3), 0.6), 1.5);
    card_rim(cr, card, one);
}

void lipstick_thumb(cairo_t* cr, const asset_row& row) {
    face_card(cr, centred_card(row), 335, 318, 483, 408);
    face::lips(cr, row.number);
    card_rim(cr, centred_card(row), face::lip_colour(row.number));
}

void blush_thumb(cairo_t* cr, const asset_row& row) {
    face_card(cr, centred_card(row), 220, 360, 400, 580);
    face::eyes(cr);
    face::blush(cr, row.number);
    card_rim(cr, centred_card(row), hex(0xff7aa0));
}

void brows_thumb(cairo_t* cr, const asset_row& row) {
    const card_circle card = brow_card(row);
    face_card(cr, card, 410, 477, 590, 647);  // wide enough for the longest brow to stay clear of the rim
    face::eyes(cr);
    face::brows(cr, row.number);
    card_rim(cr, card, face::natural_brow);
}

// ---------------------------------------------------------------- applicators

void lipstick_tool(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const int n = row.number;
    const rgba bullet = face::lip_colour(n);
    const rgba cases[] = {hex(0xd4a64a), hex(0x222222), hex(0xff8fbf), hex(0xc0c8d4)};
    const rgba case_colour = cases[static_cast<std::size_t>(n % 4)];
    const double cx = w / 2;
    const double top = 9;  // the tip: about 116 units above the centre
    // bullet, with a tip shape that changes with the item
    const double bw = 34;
    cairo_move_to(cr, cx - bw / 2, 78);
    switch (n % 3) {
        case 0:  // slanted
            cairo_line_to(cr, cx - bw / 2, top + 22);
            cairo_curve_to(cr, cx - bw / 2, top + 8, cx + bw / 4, top - 2, cx + bw / 2, top + 4);
            break;
        case 1:  // rounded
            cairo_line_to(cr, cx - bw / 2, top + 18);
            cairo_curve_to(cr, cx - bw / 2, top - 6, cx + bw / 2, top - 6, cx + bw / 2, top + 18);
            break;
        default:  // pointed
            cairo_line_to(cr, cx - bw / 2, top + 26);
            cairo_curve_to(cr, cx - bw / 4, top + 6, cx - 4, top, cx, top);
            cairo_curve_to(cr, cx + 4, top, cx + bw / 4, top + 6, cx + bw / 2, top + 26);
            break;
    }
    cairo_line_to(cr, cx + bw / 2, 78);
    cairo_close_path(cr);
    fill_linear(cr, cx - bw / 2, 0, lighter(bullet, 0.3), cx + bw / 2, 0, darker(bullet, 0.2), true);
    stroke(cr, darker(bullet, 0.45), 2);
    shine(cr, cx - 8, 50, 3.5, 18, 0.5);
    // inner sleeve and case
    rounded_rect(cr, cx - 21, 76, 42, 36, 4);
    fill_linear(cr, cx - 21, 0, hex(0xfff0b0), cx + 21, 0, hex(0xc09030), true);
    stroke(cr, hex(0x8a6a20), 2);
    rounded_rect(cr, cx - 27, 110, 54, h - 118, 10);
    fill_linear(cr, cx - 27, 0, lighter(case_colour, 0.35), cx + 27, 0, darker(case_colour, 0.25), true);
    stroke(cr, darker(case_colour, 0.45), 2);
    rounded_rect(cr, cx - 27, 150, 54, 10, 3);
    fill(cr, bullet);
    heart(cr, cx, 200, 22);
    fill(cr, alpha(bullet, 0.9));
}

void mascara_tool(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const int n = row.number;
    const rgba colour = face::lash_colour(n);
    const double cx = w / 2;
    // the brush at the top: a spiral of bristles, about 124 units above the centre
    rounded_rect(cr, cx - 3, 20, 6, 80, 3);
    fill(cr, hex(0x9aa4b4));
    const double spread = 12 + (n % 3) * 4;  // fat, round or slim brushes
    for (int i = 0; i < 11; ++i) {
        const double y = 12 + i * 5.0;
        const double half = spread - std::abs(i - 5.0) * spread * 0.09 * (1 + n % 2);
        cairo_move_to(cr, cx - half, y + 2);
        cairo_line_to(cr, cx + half, y - 2);
        stroke(cr, colour, 3);
    }
    // the handle, in the item's colour, with a window that shows the lashes
    const rgba handle = palette(n);
    rounded_rect(cr, cx - 24, 100, 48, h - 106, 14);
    fill_linear(cr, cx - 24, 0, lighter(handle, 0.45), cx + 24, 0, handle, true);
    stroke(cr, darker(handle, 0.4), 2);
    rounded_rect(cr, cx - 20, 120, 40, 56, 10);
    fill_keep(cr, face::skin);
    stroke(cr, white, 3);
    {
        saved s(cr);
        rounded_rect(cr, cx - 20, 120, 40, 56, 10);
        cairo_clip(cr);
        fit_design_box(cr, 440, 525, 590, 625, cx - 20, 120, 40, 56);
        face::lid_lines(cr);
        face::lashes(cr, n);
    }
    words::draw(cr, row, words::centred(cx, 205, 44, 18), {13, white, darker(handle, 0.4), 1.5});
}

void shadow_tool(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const int n = row.number;
    const double cx = w / 2;
    shaft(cr, cx, 60, h - 8, 18, hex(0x6a4fb8));
    rounded_rect(cr, cx - 14, h - 80, 28, 72, 12);
    fill(cr, face::shadow_colour(n));
    // the sponge tip, about 124 units above the centre
    ellipse(cr, cx, 36, 20, 30);
    fill_linear(cr, 0, 6, face::shadow_colour(n), 0, 66, face::shadow_second_colour(n), true);
    stroke(cr, darker(face::shadow_colour(n), 0.4), 2);
    shine(cr, cx - 7, 28, 4, 9, 0.6);
}

void blush_tool(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double c = w / 2;
    // handle down to the lower right, the round head at the centre
    cairo_move_to(cr, c + 30, c + 30);
    cairo_line_to(cr, w - 14, w - 14);
    stroke(cr, hex(0x5a2e2a), 18);
    cairo_move_to(cr, c + 30, c + 30);
    cairo_line_to(cr, w - 14, w - 14);
    stroke(cr, hex(0xc07a50), 12);
    {
        saved s(cr);
        cairo_translate(cr, c + 30, c + 30);
        cairo_rotate(cr, pi / 4);
        rounded_rect(cr, -10, -14, 26, 28, 4);
        fill_linear(cr, 0, -14, lighter(hex(0xc8d0dc), 0.4), 0, 14, hex(0x7a8494), true);
        stroke(cr, hex(0x5a6474), 1.5);
    }
    circle(cr, c, c, 40);
    fill_radial(cr, c - 10, c - 10, 50, hex(0xfff0f4), hex(0xf0a0b8), true);
    stroke(cr, hex(0xc07088), 2);
    rng r(31);
    for (int i = 0; i < 26; ++i) {
        const double a = r.uniform(0, 2 * pi);
        const double d = r.uniform(10, 36);
        cairo_move_to(cr, c + std::cos(a) * d * 0.6, c + std::sin(a) * d * 0.6);
        cairo_line_to(cr, c + std::cos(a) * d, c + std::sin(a) * d);
        stroke(cr, hex(0xe890a8, 0.7), 1.5);
    }
    glow(cr, c - 8, c - 12, 18, hex(0xff7aa0, 0.7));
}

void brow_pencil(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const double cx = w / 2;
    const double bw = 26;
    // lead tip about 124 units above the centre, the wooden cone, the body
    cairo_move_to(cr, cx, 8);
    cairo_line_to(cr, cx + 5, 22);
    cairo_line_to(cr, cx - 5, 22);
    cairo_close_path(cr);
    fill(cr, hex(0x3a2014));
    cairo_move_to(cr, cx - 5, 22);
    cairo_line_to(cr, cx + 5, 22);
    cairo_line_to(cr, cx + bw / 2, 58);
    cairo_line_to(cr, cx - bw / 2, 58);
    cairo_close_path(cr);
    fill_and_line(cr, hex(0xf0c890), hex(0xa07040), 1.5);
    rounded_rect(cr, cx - bw / 2, 58, bw, h - 100, 3);
    fill_linear(cr, cx - bw / 2, 0, hex(0xa86a40), cx + bw / 2, 0, hex(0x5a3420), true);
    stroke(cr, hex(0x3a2014), 1.5);
    rounded_rect(cr, cx - bw / 2 - 1, h - 48, bw + 2, 12, 2);
    fill(cr, hex(0xe0b040));
    // a brow brush on the far end
    rounded_rect(cr, cx - 3, h - 38, 6, 14, 2);
    fill(cr, hex(0x9aa4b4));
    for (int i = 0; i < 5; ++i) {
        const double y = h - 24 + i * 4.0;
        cairo_move_to(cr, cx - 10, y);
        cairo_line_to(cr, cx + 10, y);
        stroke(cr, hex(0x3a2014), 2);
    }
}

// ---------------------------------------------------------------- category buttons

void category_button(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    rounded_rect(cr, 4, 4, w - 8, h - 8, 20);
    fill_linear(cr, 0, 4, hex(0xfff4fa), 0, h - 4, hex(0xffc8e0), true);
    set_colour(cr, white);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    stroke(cr, hex(0xe070a0), 2);
    const double size = h * 0.62;
    category_picture(cr, static_cast<category_icon>(row.entry->param), w / 2 - size / 2, 8, size);
    words::draw(cr, row, words::centred(w / 2, h - 20, w - 16, 24), {15, white, hex(0xd0487e), 2.5});
}

}  // namespace assetgen::draw
