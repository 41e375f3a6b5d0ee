// The makeover's face layers and what the tools put on or take off the face.
#include <cmath>
#include <numbers>

#include "drawings.hpp"
#include "face.hpp"

namespace assetgen::draw {
namespace {

// Switches the context from image pixels to the face's own coordinates, so positions from face::
// can be used as they are. The layers (body, dirt, blackheads, nose_strip, stretch_marks,
// green_mask, cucumber_slices) call it before drawing; the loose sprites stay in pixels.
void in_face_space(cairo_t* cr, const asset_row& row) {
    use_design_space(cr, row.entry->width, row.entry->height, row.entry->at);
}

// Clips to the part of the face below the head towel.
void clip_to_open_face(cairo_t* cr) {
    // Each cairo_clip intersects with the clip already set, so the result is the head outline and
    // the region under the towel edge together. Callers must already be in face space.
    face::head_path(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 150, 0);
    for (int i = 0; i <= 16; ++i) {
        // Seventeen points, 32.5 units apart, trace the edge from 150 to 670; i = 8 gives 410. In
        // face space y grows upwards, so closing through y = 0 encloses the part below the towel,
        // and the + 4 lets the clip run slightly past the edge.
        const double x = 150 + 520.0 * i / 16;
        cairo_line_to(cr, x, face::towel_edge_y(x) + 4);
    }
    cairo_line_to(cr, 670, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
}

// A box test with strict limits, not an ellipse. A point 60 across and 40 up from an eye is near
// with margin 10 (limits 65 and 45) but not with margin 0 (55 and 35).
bool near_eye(double x, double y, double margin) {
    for (design_point e : {face::eye_left, face::eye_right}) {
        if (std::abs(x - e.x) < 55 + margin && std::abs(y - e.y) < 35 + margin) {
            return true;
        }
    }
    return false;
}

}  // namespace

void body(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    face::shoulders(cr);
    face::head(cr);
    face::side_locks(cr);
}

// Uses half the width as the centre on both axes, so the image has to be square. The layers go
// from the wide halo to the small pale head, each covering the middle of the one before.
void pimple(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double c = w / 2;
    circle(cr, c, c, c - 1);
    fill_radial(cr, c, c, c - 1, hex(0xe0404a, 0.95), hex(0xff8a8a, 0.0));
    circle(cr, c, c + 1, c * 0.55);
    fill_radial(cr, c - 2, c - 1, c * 0.55, hex(0xf06060), hex(0xc83040));
    circle(cr, c - 1, c - 1, c * 0.22);
    fill(cr, hex(0xfff2c0));
    // These offsets and radii are fixed pixels, while the circles above scale with the width; a
    // much larger image would need them adjusted.
    shine(cr, c - 4, c - 5, 2.5, 1.8, 0.9);
}

void stray_hair(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    // rooted at the bottom, leaning to the left (outwards on the left brow; the right brow's
    // hairs are shown mirrored)
    cairo_move_to(cr, w * 0.62, h - 2);
    // The control points scale with the image, but both ends stay 2 px from the edge, which leaves
    // room for half of the 2.6 px stroke.
    cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.45, h * 0.3, w * 0.2, 2);
    stroke(cr, hex(0x3a2416), 2.6);
}

void dirt(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    clip_to_open_face(cr);
    // The fixed seed repeats the same pattern on each run. All three loops share this generator,
    // so adding or removing one draw changes everything after it.
    rng r(11);
    const rgba browns[] = {hex(0x7a5230), hex(0x5e4630), hex(0x8a6a40), hex(0x6a5a4a)};
    for (int i = 0; i < 70; ++i) {
        const double x = r.uniform(215, 610);
        const double y = r.uniform(230, 720);
        const double rad = r.uniform(18, 46);
        // Blotches centred near an eye are kept faint instead of dropped, since a radius of up to
        // 46 would spread over it. That branch draws no random number, so moving the eyes also
        // changes the later blotches.
        const double a = near_eye(x, y, 10) ? 0.18 : r.uniform(0.35, 0.6);
        glow(cr, x, y, rad, alpha(browns[r.below(4)], a));
    }
    for (int i = 0; i < 160; ++i) {
        const double x = r.uniform(215, 610);
        const double y = r.uniform(230, 720);
        // Specks are stronger than blotches, so they are left out here altogether, and fewer than
        // 160 may appear.
        if (near_eye(x, y, 0)) {
            continue;
        }
        circle(cr, x, y, r.uniform(1.5, 4.5));
        // Picked in its own statement because C++ does not fix the order in which arguments are
        // evaluated; two draws inside one call could give different pictures on different
        // compilers.
        const rgba brown = browns[r.below(4)];
        fill(cr, alpha(brown, r.uniform(0.5, 0.85)));
    }
    // a few mud streaks
    for (int i = 0; i < 6; ++i) {
        const double x = r.uniform(260, 560);
        const double y = r.uniform(280, 450);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 20, y + 10, x + 35, y - 5, x + 55, y + 8);
        stroke(cr, alpha(browns[1], 0.45), 9);
    }
}

void blackheads(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    rng r(5);
    for (int i = 0; i < 34; ++i) {
        const double a = r.uniform(0, 2 * std::numbers::pi);
        // The square root spreads the dots evenly over the area; without it they would crowd at
        // the middle. A draw of 0.25 gives d = 0.5, up to 24 units sideways or 15 vertically from
        // the nose.
        const double d = std::sqrt(r.uniform(0, 1));
        const double x = face::nose.x + std::cos(a) * d * 48;
        const double y = face::nose.y + std::sin(a) * d * 30;
        circle(cr, x, y, r.uniform(1.6, 3.2));
        fill(cr, alpha(hex(0x2a2020), r.uniform(0.75, 1.0)));
    }
}

void nose_strip(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    const double x = 406;
    const double y = 455;
    const rgba strip = hex(0xfff4e6);
    // Six curves run round the strip and end where they began. It is 28 units high at the middle
    // and 56 at the ends, which bulge to about 82.5 from the centre.
    cairo_move_to(cr, x - 78, y + 28);
    cairo_curve_to(cr, x - 40, y + 34, x - 30, y + 14, x, y + 14);
    cairo_curve_to(cr, x + 30, y + 14, x + 40, y + 34, x + 78, y + 28);
    cairo_curve_to(cr, x + 84, y + 10, x + 84, y - 10, x + 78, y - 28);
    cairo_curve_to(cr, x + 40, y - 34, x + 30, y - 14, x, y - 14);
    cairo_curve_to(cr, x - 30, y - 14, x - 40, y - 34, x - 78, y - 28);
    cairo_curve_to(cr, x - 84, y - 10, x - 84, y + 10, x - 78, y + 28);
    cairo_close_path(cr);
    fill_and_line(cr, strip, hex(0xd8b89a), 3);
    for (int i = -6; i <= 6; ++i) {
        for (int j = -1; j <= 1; ++j) {
            const double px = x + i * 11;
            const double py = y + j * 12;
            // Drops ten of the 39 dots, leaving 29. At the narrow middle the outer rows would
            // reach 13.8 units from the centre line, right onto the outline at 14.
            if (std::abs(i) < 3 && std::abs(j) == 1) {
                continue;
            }
            circle(cr, px, py, 1.8);
            fill(cr, hex(0xe8cfb4));
        }
    }
}

void water_drop(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const double rad = w / 2 - 2;
    // Places the round part so that it ends 2 px above the bottom: a 20 x 30 image gives rad 8 and
    // cy 20, so the drop ends at 28.
    const double cy = h - rad - 2;
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w / 2 + rad * 0.3, cy - rad * 0.9, w / 2 + rad, cy - rad * 0.5, w / 2 + rad, cy);
    // With y down, the angles 0 to pi pass through the bottom. The arc starts exactly where the
    // curve before it ends, so no joining line appears.
    cairo_arc(cr, w / 2, cy, rad, 0, std::numbers::pi);
    cairo_curve_to(cr, w / 2 - rad, cy - rad * 0.5, w / 2 - rad * 0.3, cy - rad * 0.9, w / 2, 2);
    cairo_close_path(cr);
    fill_linear(cr, 0, 0, hex(0xc8ecff, 0.75), 0, h, hex(0x5ab4f0, 0.85), true);
    stroke(cr, hex(0x3a8ad0, 0.9), 1.5);
    shine(cr, w / 2 - rad * 0.35, cy - rad * 0.1, rad * 0.22, rad * 0.4, 0.9);
}

void stretch_marks(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    clip_to_open_face(cr);
    const rgba red = hex(0xe8504a);
    const design_point patches[] = {{300, 430}, {520, 430}, {410, 280}, {410, 648}, {355, 330}, {470, 320}};
    // Matched to patches by index, and the loop counts patches only, so a new patch needs a size
    // here too.
    const double sizes[] = {58, 58, 42, 46, 30, 30};
    rng r(3);
    for (std::size_t i = 0; i < std::size(patches); ++i) {
        const design_point p = patches[i];
        glow(cr, p.x, p.y, sizes[i], alpha(red, 0.55));
        for (int k = 0; k < 5; ++k) {
            const double x = p.x + r.uniform(-sizes[i] * 0.5, sizes[i] * 0.5);
            const double y = p.y + r.uniform(-sizes[i] * 0.4, sizes[i] * 0.4);
            const double len = r.uniform(10, 20);
            // len is the horizontal extent, not the true length: 15 gives a mark 15 across and 10
            // high. They all slant the same way.
            cairo_move_to(cr, x - len / 2, y - len / 3);
            cairo_line_to(cr, x + len / 2, y + len / 3);
            stroke(cr, alpha(hex(0xc02828), 0.75), 2.2);
        }
    }
}

void green_mask(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    {
        // Confines the clip to this block, so the holes and their rims below are drawn without it.
        saved s(cr);
        clip_to_open_face(cr);
        set_colour(cr, hex(0x7ccf6a));
        // Paint has no shape of its own and fills the whole clip, so the clip alone gives the mask
        // its outline.
        cairo_paint(cr);
        rng r(9);
        for (int i = 0; i < 220; ++i) {
            const double x = r.uniform(205, 615);
            const double y = r.uniform(225, 720);
            circle(cr, x, y, r.uniform(2, 7));
            fill(cr, r.below(2) ? hex(0x5fb04f, 0.6) : hex(0xa8e890, 0.6));
        }
        glow(cr, 340, 600, 120, alpha(white, 0.25));
    }
    // holes for the eyes and the mouth
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (design_point e : {face::eye_left, face::eye_right}) {
        ellipse(cr, e.x + (e.x < face::centre_x ? -3 : 3), e.y + 2, 66, 42);
        cairo_fill(cr);
    }
    ellipse(cr, face::mouth.x, face::mouth.y, 66, 34);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (design_point e : {face::eye_left, face::eye_right}) {
        // Must repeat the ellipse of the erasing loop exactly, including the shift of 3 away from
        // the face's centre line, or the rim would leave its hole.
        ellipse(cr, e.x + (e.x < face::centre_x ? -3 : 3), e.y + 2, 66, 42);
        stroke(cr, hex(0x5aa84a), 5);
    }
    ellipse(cr, face::mouth.x, face::mouth.y, 66, 34);
    stroke(cr, hex(0x5aa84a), 5);
}

void foam_bubble(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    struct ball {
        double x, y, r;
    };
    // Centres and radii are fractions of the width, on both axes. All the balls lie between 0.09
    // and 0.92, so none is cut off in a square image; at 100 px the first sits at (36, 60) with
    // radius 26.
    const ball balls[] = {
        {0.36, 0.6, 0.26}, {0.64, 0.62, 0.24}, {0.5, 0.36, 0.27}, {0.25, 0.34, 0.16}, {0.77, 0.36, 0.15}};
    for (const ball& b : balls) {
        const double x = b.x * w;
        const double y = b.y * w;
        const double rad = b.r * w;
        circle(cr, x, y, rad);
        fill_radial(cr, x, y, rad, hex(0xffffff, 0.45), hex(0xd8f0ff, 0.85), true);
        stroke(cr, hex(0x9ad0f0, 0.9), 1.5);
        shine(cr, x - rad * 0.35, y - rad * 0.4, rad * 0.28, rad * 0.18, 0.95);
        circle(cr, x + rad * 0.4, y + rad * 0.35, rad * 0.08);
        fill(cr, hex(0xffc0e0, 0.8));
    }
}

void cucumber_slices(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    for (design_point e : {face::eye_left, face::eye_right}) {
        const double x = e.x;
        const double y = e.y;
        circle(cr, x, y, 60);
        fill_and_line(cr, hex(0x3d8a2e), hex(0x2a6020), 3);
        circle(cr, x, y, 53);
        fill(cr, hex(0xbfe88a));
        circle(cr, x, y, 46);
        fill_radial(cr, x, y, 46, hex(0xeaffc8), hex(0xcdf09a));
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * std::numbers::pi * i / 9;
            // Restores the transform after each seed; otherwise the moves and turns would add up.
            // Rotating by the same angle points each seed's long axis away from the centre.
            saved s(cr);
            cairo_translate(cr, x + std::cos(a) * 24, y + std::sin(a) * 24);
            cairo_rotate(cr, a);
            ellipse(cr, 0, 0, 6, 3);
            fill(cr, hex(0xf4ffe0));
        }
        glow(cr, x - 18, y + 18, 16, alpha(white, 0.6));
    }
}

void hand(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const rgba skin = face::skin;
    const rgba line = face::skin_line;
    // Fingers and thumb come before the palm, which hides their lower ends: they reach down to 0.6
    // or 0.7 of the width, and the palm starts at 0.45. A step of 0.14 against a finger width of
    // 0.13 leaves a thin gap.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.3 + i * 0.14);
        const double top = w * (i == 0 || i == 3 ? 0.2 : 0.1);
        rounded_rect(cr, x - w * 0.065, top, w * 0.13, w * 0.5, w * 0.065);
        fill_and_line(cr, skin, line, 2.5);
    }
    {
        saved s(cr);
        cairo_translate(cr, w * 0.2, w * 0.62);
        // With y down, a negative angle leans the top of the thumb to the left, away from the
        // palm.
        cairo_rotate(cr, -0.7);
        rounded_rect(cr, -w * 0.07, -w * 0.22, w * 0.14, w * 0.34, w * 0.07);
        fill_and_line(cr, skin, line, 2.5);
    }
    rounded_rect(cr, w * 0.22, w * 0.45, w * 0.56, w * 0.46, w * 0.2);
    fill_and_line(cr, skin, line, 2.5);
    cairo_move_to(cr, w * 0.4, w * 0.66);
    cairo_curve_to(cr, w * 0.5, w * 0.72, w * 0.6, w * 0.7, w * 0.66, w * 0.62);
    stroke(cr, alpha(line, 0.6), 2);
}

}  // namespace assetgen::draw
