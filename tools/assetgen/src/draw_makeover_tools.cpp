// The makeover's tools (the sprites that follow the finger) and their panel buttons.
// Pixel space, y down. Tools whose working end is off their centre draw it where the makeover
// screen expects it (see the manifest).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawings.hpp"
#include "face.hpp"
#include "words.hpp"

namespace assetgen::draw {
namespace {

// Draws the makeover's tool sprites and the matching panel buttons, sized from the row's entry.
// The shape helpers take a centre, end points or an origin and scale, and several serve both a
// tool and its button, so changing one of those changes both pictures. Tools are drawn straight in
// sprite pixels. Buttons call tile first, which leaves the context scaled to a 150 x 120 layout,
// and the coordinates after it rely on that. Later shapes cover earlier ones, so the drawing order
// is part of the picture.
constexpr double pi = std::numbers::pi;
// Metal parts are mostly drawn in two passes: a wide stroke in the dark tone, then a narrower one
// in the light tone along the same path, which leaves a dark rim on both sides.
const rgba chrome = hex(0xc8d0dc);
const rgba chrome_dark = hex(0x7a8494);

double width_of(const asset_row& row) { return row.entry->width; }
double height_of(const asset_row& row) { return row.entry->height; }

// ---- shapes shared by the tools and their buttons (centre and size in pixels)

void sponge_shape(cairo_t* cr, double cx, double cy, double w, double h) {
    rounded_rect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.35);
    fill_linear(cr, 0, cy - h / 2, hex(0xffe15a), 0, cy + h / 2, hex(0xf4b42a), true);
    stroke(cr, hex(0xc08a1a), 2.5);
    // The fixed seed gives the same pores on every run. Adding, removing or reordering the random
    // calls below moves the pores that follow.
    rng r(21);
    for (int i = 0; i < 16; ++i) {
        const double x = cx + r.uniform(-w * 0.4, w * 0.4);
        const double y = cy + r.uniform(-h * 0.35, h * 0.35);
        // Drawn in its own statement, so that it surely comes before the ry drawn inside the
        // ellipse call. A pore reaches at most 0.4 + 0.06 = 0.46 of the width from the centre,
        // short of the edge at 0.5.
        const double rx = r.uniform(w * 0.025, w * 0.06);
        ellipse(cr, x, y, rx, r.uniform(h * 0.03, h * 0.07));
        fill(cr, hex(0xd89a20, 0.8));
    }
    shine(cr, cx - w * 0.25, cy - h * 0.28, w * 0.16, h * 0.08, 0.6);
}

// The fold and the stripes are placed relative to w and h, so one helper serves the big sprites
// and the small button. Only the line widths and the stripes' 3-unit inset stay fixed.
void folded_towel(cairo_t* cr, double cx, double cy, double w, double h, rgba colour) {
    rounded_rect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.3);
    fill_and_line(cr, colour, darker(colour, 0.25), 2.5);
    // the fold at the left
    ellipse(cr, cx - w / 2 + h * 0.3, cy, h * 0.28, h * 0.48);
    fill_and_line(cr, darker(colour, 0.08), darker(colour, 0.25), 2);
    for (int i = 0; i < 2; ++i) {
        // The stripes sit at 0.1 and 0.28 of the width right of the centre, away from the fold,
        // and stop 3 units short of the edges to leave the outline clear.
        const double x = cx + w * (0.1 + 0.18 * i);
        cairo_move_to(cr, x, cy - h / 2 + 3);
        cairo_line_to(cr, x, cy + h / 2 - 3);
        stroke(cr, lighter(colour, 0.6), 5);
    }
}

// Everything scales with r except the outline. The holes are 6 in the inner ring, 12 in the outer
// and one in the centre, 19 in all. The outer ones end at 0.55 + 0.06 = 0.61 of r, inside the pale
// face at 0.72.
void shower_head(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fill_radial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, lighter(chrome, 0.5), chrome_dark, true);
    stroke(cr, darker(chrome_dark, 0.3), 2.5);
    circle(cr, cx, cy, r * 0.72);
    fill(cr, hex(0xe8eef6));
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring == 0 ? 6 : 12;
        const double d = r * (ring == 0 ? 0.28 : 0.55);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * i / n;
            circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.06);
            fill(cr, hex(0x5a6a80));
        }
    }
    circle(cr, cx, cy, r * 0.06);
    fill(cr, hex(0x5a6a80));
}

void water_drops_around(cairo_t* cr, double cx, double cy, double spread) {
    for (int i = 0; i < 5; ++i) {
        // With y down, negative angles lie above the centre. The five drops run from -0.85 pi to
        // -0.13 pi, from the left over the top to the right, with none below.
        const double a = -pi * 0.85 + i * pi * 0.18;
        const double x = cx + std::cos(a) * spread;
        const double y = cy + std::sin(a) * spread;
        ellipse(cr, x, y, spread * 0.08, spread * 0.13);
        fill(cr, hex(0x4ab0f0, 0.85));
    }
}

// x0, y0 is the top left origin of the layout and s its scale. The nozzle's mouth lies at (14, 82)
// times s from there. steamer works back from those two numbers to place the mouth, so they have
// to change together.
void steamer_shape(cairo_t* cr, double x0, double y0, double s) {
    // base and pot on the right, nozzle reaching to the left
    rounded_rect(cr, x0 + 60 * s, y0 + 130 * s, 100 * s, 30 * s, 10 * s);
    fill_and_line(cr, hex(0x4fb8c8), hex(0x2a7a88), 2.5);
    ellipse(cr, x0 + 110 * s, y0 + 95 * s, 55 * s, 45 * s);
    fill_radial(cr, x0 + 95 * s, y0 + 80 * s, 70 * s, white, hex(0xcfeef4), true);
    stroke(cr, hex(0x2a7a88), 3);
    // the neck and the nozzle
    cairo_move_to(cr, x0 + 80 * s, y0 + 62 * s);
    cairo_curve_to(cr, x0 + 60 * s, y0 + 40 * s, x0 + 35 * s, y0 + 60 * s, x0 + 18 * s, y0 + 78 * s);
    stroke(cr, hex(0x2a7a88), 22 * s);
    cairo_move_to(cr, x0 + 80 * s, y0 + 62 * s);
    cairo_curve_to(cr, x0 + 60 * s, y0 + 40 * s, x0 + 35 * s, y0 + 60 * s, x0 + 18 * s, y0 + 78 * s);
    stroke(cr, hex(0x8fdce8), 14 * s);
    ellipse(cr, x0 + 14 * s, y0 + 82 * s, 9 * s, 12 * s);
    fill_and_line(cr, hex(0x2a7a88), hex(0x1a5a68), 2);
    // dial and light
    circle(cr, x0 + 125 * s, y0 + 100 * s, 12 * s);
    fill_and_line(cr, hex(0xff8fb8), hex(0xc0507a), 2);
    circle(cr, x0 + 95 * s, y0 + 110 * s, 5 * s);
    fill(cr, hex(0x5fd070));
}

void steam_puffs(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i < 3; ++i) {
        // Each puff is further left, higher and larger than the last. At s = 0.8 the step is 9.6
        // left and 11.2 up, and the radius goes 11.2, 15.2, 19.2.
        glow(cr, x - i * 12 * s, y - i * 14 * s, (14 + i * 5) * s, alpha(white, 0.9));
    }
}

// Draws two mirrored arms that start 3 units either side of the back point and end half of gap
// either side of the tip point. dx keeps its sign, so the back may lie on either side of the tip.
void tweezers_shape(cairo_t* cr, double tip_x, double tip_y, double back_x, double back_y, double gap) {
    const double dx = back_x - tip_x;
    for (int side : {-1, 1}) {
        cairo_move_to(cr, back_x, back_y + side * 3);
        cairo_curve_to(cr, back_x - dx * 0.3, back_y + side * (gap + 12), tip_x + dx * 0.3,
                       tip_y + side * (gap * 0.6 + 4), tip_x, tip_y + side * gap * 0.5);
        stroke(cr, chrome_dark, 13);
        cairo_move_to(cr, back_x, back_y + side * 3);
        cairo_curve_to(cr, back_x - dx * 0.3, back_y + side * (gap + 12), tip_x + dx * 0.3,
                       tip_y + side * (gap * 0.6 + 4), tip_x, tip_y + side * gap * 0.5);
        stroke(cr, chrome, 8);
        // pink grips
        cairo_move_to(cr, back_x - dx * 0.22, back_y + side * (gap + 10));
        cairo_line_to(cr, back_x - dx * 0.55, back_y + side * (gap + 8));
        stroke(cr, hex(0xff7fb0), 12);
    }
    // Drawn after both arms to cover the place where they meet.
    circle(cr, back_x, back_y, 6);
    fill(cr, chrome_dark);
}

// The shaft runs from the loop to the far end, and the other parts are set along that line, so the
// tool can lie at any angle.
void pimple_tool_shape(cairo_t* cr, double loop_x, double loop_y, double end_x, double end_y) {
    cairo_move_to(cr, loop_x, loop_y);
    cairo_line_to(cr, end_x, end_y);
    stroke(cr, chrome_dark, 9);
    cairo_move_to(cr, loop_x, loop_y);
    cairo_line_to(cr, end_x, end_y);
    stroke(cr, chrome, 5);
    // the grip in the middle
    const double mx = loop_x + (end_x - loop_x) * 0.6;
    const double my = loop_y + (end_y - loop_y) * 0.6;
    const double gx = (end_x - loop_x) * 0.18;
    const double gy = (end_y - loop_y) * 0.18;
    cairo_move_to(cr, mx - gx, my - gy);
    cairo_line_to(cr, mx + gx, my + gy);
    stroke(cr, hex(0x8a4fd8), 16);
    // the loop
    circle(cr, loop_x, loop_y, 10);
    stroke(cr, chrome_dark, 5);
    circle(cr, end_x, end_y, 6);
    stroke(cr, chrome_dark, 4);
}

// A brush from its handle end to its bristle tip.
void brush_shape(cairo_t* cr, double tip_x, double tip_y, double end_x, double end_y, double width, rgba handle,
                 rgba bristles, rgba paint) {
    const double len = std::hypot(end_x - tip_x, end_y - tip_y);
    const double a = std::atan2(end_y - tip_y, end_x - tip_x);
    // The saved state keeps the turn and shift inside this helper, so that a caller such as
    // lotion_brush can go on drawing in its own coordinates.
    saved s(cr);
    cairo_translate(cr, tip_x, tip_y);
    // From here the tip is the origin and x runs along the brush towards the handle's end. Lengths
    // below are fractions of len, and y is measured across the brush in fractions of width.
    cairo_rotate(cr, a);
    // handle
    rounded_rect(cr, len * 0.38, -width * 0.22, len * 0.62, width * 0.44, width * 0.22);
    fill_and_line(cr, handle, darker(handle, 0.35), 2);
    // ferrule
    rounded_rect(cr, len * 0.28, -width * 0.3, len * 0.12, width * 0.6, 3);
    fill_linear(cr, 0, -width * 0.3, lighter(chrome, 0.4), 0, width * 0.3, chrome_dark, true);
    stroke(cr, chrome_dark, 1.5);
    // bristles
    cairo_move_to(cr, len * 0.29, -width * 0.3);
    cairo_curve_to(cr, len * 0.1, -width * 0.5, 0, -width * 0.2, 0, 0);
    cairo_curve_to(cr, 0, width * 0.2, len * 0.1, width * 0.5, len * 0.29, width * 0.3);
    cairo_close_path(cr);
    fill_and_line(cr, bristles, darker(bristles, 0.3), 2);
    // A fully transparent paint leaves the bristles bare. Otherwise the paint covers the tip up to
    // 0.16 of len, a little over half of the bristles.
    if (paint.a > 0) {
        cairo_move_to(cr, len * 0.16, -width * 0.4);
        cairo_curve_to(cr, len * 0.06, -width * 0.36, 0, -width * 0.2, 0, 0);
        cairo_curve_to(cr, 0, width * 0.2, len * 0.06, width * 0.36, len * 0.16, width * 0.4);
        cairo_close_path(cr);
        fill(cr, paint);
    }
}

// Panel buttons: a soft rounded tile with the object on it. The objects are laid out on a
// 150 x 120 tile, fitted into the button's real size.
void tile(cairo_t* cr, const asset_row& row, rgba tint) {
    const double w = width_of(row);
    const double h = height_of(row);
    rounded_rect(cr, 4, 4, w - 8, h - 8, 22);
    fill_linear(cr, 0, 4, lighter(tint, 0.75), 0, h - 4, lighter(tint, 0.35), true);
    set_colour(cr, white);
    cairo_set_line_width(cr, 5);
    // The white border needs the path kept, because the thin dark line is stroked along the same
    // outline on top of it.
    cairo_stroke_preserve(cr);
    stroke(cr, darker(tint, 0.2), 1.5);
    // The smaller ratio keeps the layout's proportions and the shifts centre it. A 300 x 200
    // button gives min(2, 1.67) = 1.67, so the layout is 250 wide with 25 free on each side.
    const double k = std::min(w / 150, h / 120);
    cairo_translate(cr, (w - 150 * k) / 2, (h - 120 * k) / 2);
    cairo_scale(cr, k, k);
}

void plate(cairo_t* cr, double cx, double cy, double rx, double ry, rgba colour) {
    ellipse(cr, cx, cy, rx, ry);
    fill_and_line(cr, colour, darker(colour, 0.3), 2.5);
    // The well is shifted up by a tenth of ry, so the rim is wider in front than behind: with ry =
    // 30 it is 14.4 below and 8.4 above, which tilts the plate towards the viewer.
    ellipse(cr, cx, cy - ry * 0.1, rx * 0.72, ry * 0.62);
    fill(cr, lighter(colour, 0.35));
}

void cucumber_slice(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fill_and_line(cr, hex(0x3d8a2e), hex(0x2a6020), 2);
    circle(cr, cx, cy, r * 0.85);
    fill(cr, hex(0xd8f4a8));
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * pi * i / 7;
        circle(cr, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.09);
        fill(cr, hex(0xf4ffe0));
    }
}

// lid colours the band across the body, while the ellipse on top is filled with cream, so the jar
// stands open. The top rises 0.14 of h above the box given by cy and h. w has to be more than 12
// for the band to have any width.
void jar(cairo_t* cr, double cx, double cy, double w, double h, rgba cream, rgba lid) {
    rounded_rect(cr, cx - w / 2, cy - h / 2, w, h, 12);
    fill_linear(cr, cx - w / 2, 0, hex(0xffffff), cx + w / 2, 0, hex(0xdfe8f4), true);
    stroke(cr, hex(0x8a9ab0), 2.5);
    rounded_rect(cr, cx - w / 2 + 6, cy - h * 0.1, w - 12, h * 0.36, 6);
    fill(cr, lid);
    ellipse(cr, cx, cy - h / 2, w / 2, h * 0.14);
    fill_and_line(cr, cream, darker(cream, 0.2), 2);
    // 0.08 of h below the centre is the middle of the band, which runs from -0.1 to 0.26.
    circle(cr, cx, cy + h * 0.08, 6);
    fill(cr, white);
}

}  // namespace

// ---------------------------------------------------------------- tools

void sponge(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    // The 8 pixels taken off leave 4 on each side, room for the outline inside the sprite.
    sponge_shape(cr, w / 2, h / 2, w - 8, h - 8);
}

void towel(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    // The lower towel goes first. It starts at 0.345 of the height and the upper one ends at 0.53,
    // so the upper towel overlaps it and seems to rest on it.
    folded_towel(cr, w / 2, h * 0.62, w - 10, h * 0.55, hex(0x7fc8f8));
    folded_towel(cr, w / 2 + 4, h * 0.32, w - 22, h * 0.42, hex(0xffa8c8));
}

void hand_shower(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    const double head_y = h * 0.2;  // the point the screen holds it by
    // handle, then the head on top of it
    cairo_move_to(cr, w / 2, head_y + 30);
    cairo_curve_to(cr, w / 2 + 4, h * 0.5, w / 2 + 8, h * 0.75, w / 2 + 6, h - 26);
    stroke(cr, chrome_dark, 26);
    cairo_move_to(cr, w / 2, head_y + 30);
    cairo_curve_to(cr, w / 2 + 4, h * 0.5, w / 2 + 8, h * 0.75, w / 2 + 6, h - 26);
    stroke(cr, chrome, 18);
    cairo_move_to(cr, w / 2 - 4, head_y + 60);
    cairo_line_to(cr, w / 2 - 2, h - 40);
    stroke(cr, alpha(white, 0.7), 4);
    // the hose leaving the bottom
    cairo_move_to(cr, w / 2 + 6, h - 26);
    cairo_curve_to(cr, w / 2 + 10, h, w - 10, h - 6, w - 4, h - 30);
    stroke(cr, hex(0x9aa4b4), 8);
    // Drawn last so that it covers the handle's top end, 30 pixels below the head's centre. That
    // needs a radius over 30, which means a sprite wider than about 79.
    shower_head(cr, w / 2, head_y, w * 0.38);
}

void steamer(cairo_t* cr, const asset_row& row) {
    // the nozzle ends 70 units left of the centre, at the centre's height
    const double w = width_of(row);
    const double h = height_of(row);
    const double s = 0.95;
    // Solves for the origin that puts the nozzle's mouth at the wanted point: 14 * 0.95 = 13.3, so
    // x0 is w / 2 - 83.3 and the mouth lands at w / 2 - 70. Likewise 82 * s brings it to h / 2.
    const double x0 = w / 2 - 70 - 14 * s;
    const double y0 = h / 2 - 82 * s;
    steamer_shape(cr, x0, y0, s);
}

void tweezers(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    // param 0 gives the open tweezers, other values the closed ones. With arms 13 wide, a gap of
    // 16 leaves about 3 pixels clear between the tips, while 2 makes them overlap. The tip point
    // is the same for both, so the working end stays put when they close.
    const double gap = row.entry->param == 0 ? 16 : 2;
    tweezers_shape(cr, w / 2 - 85, h / 2 + 10, w - 12, h / 2 - 4, gap);
}

void pimple_tool(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    pimple_tool_shape(cr, w / 2 - 60, h / 2 - 60, w - 12, h - 12);
}

void mask_brush(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    // The paint comes from mask_cream, as do the bowl button and the face's green_mask layer, so
    // the three stay matched if that colour changes. It is darkened here to show against the pale
    // bristles.
    brush_shape(cr, 14, 16, w - 12, h - 10, 46, hex(0xf4a8c8), hex(0xf8efe0), darker(mask_cream, 0.18));
}

void lotion_brush(cairo_t* cr, const asset_row& row) {
    const double w = width_of(row);
    const double h = height_of(row);
    const double tip_x = w / 2 - 30;
    const double tip_y = h / 2 - 70;
    brush_shape(cr, tip_x, tip_y, w - 10, h - 8, 40, hex(0x8fd0ff), hex(0xfff4fa), hex(0xffd8ec));
    // The sparkles are placed from the tip, so they move along if the tip is moved.
    star(cr, tip_x + 8, tip_y + 16, 9, 3.5, 4);
    fill(cr, hex(0xffe66a));
    star(cr, tip_x + 30, tip_y + 4, 6, 2.5, 4);
    fill(cr, hex(0xffb0e0));
}

// ---------------------------------------------------------------- buttons

void soap_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0x9ad8ff));
    plate(cr, 75, 82, 58, 20, hex(0x7fc0f0));
    rounded_rect(cr, 30, 52, 64, 34, 14);
    fill_linear(cr, 0, 52, hex(0xffc8e0), 0, 86, hex(0xff8fbf), true);
    stroke(cr, hex(0xc0507a), 2.5);
    // The text box shares the bar's centre, (62, 69), and is 8 units smaller each way, which
    // leaves a margin of 4 all round.
    words::draw(cr, row, words::centred(62, 69, 56, 26), {13, hex(0xffffff), hex(0xd05a8a), 1.5});
    for (int i = 0; i < 4; ++i) {
        // The bubbles alternate between y = 44 and 36 and shrink from radius 7 to 4 as they go
        // right.
        circle(cr, 40 + i * 14, 44 - (i % 2) * 8, 7 - i);
        fill_and_line(cr, hex(0xffffff, 0.7), hex(0x9ad0f0), 1.5);
    }
    // param 1 selects the button with the sponge, which is drawn last and overlaps the right end
    // of the soap.
    if (row.entry->param == 1) {
        sponge_shape(cr, 108, 60, 46, 40);
    }
}

void towel_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xffb8d0));
    folded_towel(cr, 75, 82, 104, 34, hex(0x7fc8f8));
    folded_towel(cr, 78, 52, 92, 30, hex(0xffa8c8));
}

void shower_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0x9ad8ff));
    cairo_move_to(cr, 96, 100);
    cairo_curve_to(cr, 100, 80, 98, 70, 90, 58);
    stroke(cr, chrome_dark, 12);
    cairo_move_to(cr, 96, 100);
    cairo_curve_to(cr, 100, 80, 98, 70, 90, 58);
    stroke(cr, chrome, 7);
    // The handle ends at (90, 58), about 20 from the head's centre, so the head's radius of 24
    // hides that end.
    shower_head(cr, 76, 44, 24);
    water_drops_around(cr, 76, 44, 36);
}

void steam_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xa8f0e0));
    steamer_shape(cr, 26, 22, 0.58);
    steam_puffs(cr, 28, 42, 0.8);
}

void bandage_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xffd8a8));
    rounded_rect(cr, 28, 40, 94, 58, 8);
    fill_and_line(cr, hex(0x7fd0f0), hex(0x3a8ab0), 2.5);
    words::draw(cr, row, words::centred(75, 80, 80, 22), {14, white, hex(0x3a8ab0), 1.5});
    // a strip on the lid
    saved s(cr);
    cairo_translate(cr, 75, 36);
    // The outline below is in nose_strip's manner, with the same x values round a centre at 0 but
    // less height. Half scale fits it on the box and also halves the line, from 4 to 2 units.
    cairo_scale(cr, 0.5, 0.5);
    cairo_move_to(cr, -78, 18);
    cairo_curve_to(cr, -40, 24, -30, 8, 0, 8);
    cairo_curve_to(cr, 30, 8, 40, 24, 78, 18);
    cairo_curve_to(cr, 84, 6, 84, -6, 78, -18);
    cairo_curve_to(cr, 40, -24, 30, -8, 0, -8);
    cairo_curve_to(cr, -30, -8, -40, -24, -78, -18);
    cairo_curve_to(cr, -84, -6, -84, 6, -78, 18);
    cairo_close_path(cr);
    fill_and_line(cr, hex(0xfff4e6), hex(0xd8b89a), 4);
}

void tweezers_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xe0c8ff));
    tweezers_shape(cr, 26, 66, 128, 56, 12);
}

void pimple_tool_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xe0c8ff));
    pimple_tool_shape(cr, 36, 30, 118, 96);
}

void mask_bowl_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xd8d0ff));
    // bowl of mint mask
    cairo_move_to(cr, 22, 58);
    cairo_curve_to(cr, 26, 100, 124, 100, 128, 58);
    cairo_close_path(cr);
    fill_and_line(cr, hex(0xffffff), hex(0x8a9ab0), 2.5);
    // The cream's ellipse spans 75 - 53 = 22 to 75 + 53 = 128, the two ends of the bowl's rim, so
    // a change to one needs the other.
    ellipse(cr, 75, 58, 53, 13);
    fill_and_line(cr, darker(mask_cream, 0.12), darker(mask_cream, 0.45), 2);
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, 58 + i * 16, 56 - (i % 2) * 3, 8, 3);
        fill(cr, lighter(mask_cream, 0.5));
    }
    // With param 1 a brush is added. Its tip at (70, 52) lies within the cream's ellipse, so it
    // looks dipped in.
    if (row.entry->param == 1) {
        brush_shape(cr, 70, 52, 132, 16, 26, hex(0xf4a8c8), hex(0xf8efe0), darker(mask_cream, 0.18));
    }
}

void cucumber_plate(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xc8f0b0));
    plate(cr, 75, 72, 60, 30, hex(0xffffff));
    cucumber_slice(cr, 52, 66, 20);
    cucumber_slice(cr, 96, 64, 20);
    // This slice overlaps both others, which do not touch each other, so drawing it last puts it
    // in front.
    cucumber_slice(cr, 74, 80, 20);
}

void lotion_jar_button(cairo_t* cr, const asset_row& row) {
    tile(cr, row, hex(0xffd0e8));
    jar(cr, 68, 74, 72, 56, hex(0xfff0f6), hex(0xff8fbf));
    if (row.entry->param == 1) {
        // The tip at (78, 40) falls inside the cream's ellipse, centred at (68, 46), so moving or
        // resizing the jar means moving the brush too.
        brush_shape(cr, 78, 40, 132, 14, 22, hex(0x8fd0ff), hex(0xfff4fa), hex(0xffd8ec));
    }
    star(cr, 112, 88, 9, 3.5, 4);
    fill(cr, hex(0xffd84a));
    star(cr, 28, 38, 7, 3, 4);
    fill(cr, hex(0xffd84a));
}

}  // namespace assetgen::draw
