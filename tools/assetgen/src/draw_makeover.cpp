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

// Takes `strength` of what is drawn off an oval (DEST_OUT): all of it inside `inner` of its size,
// fading to nothing at its edge.
void soft_hole(cairo_t* cr, double x, double y, double rx, double ry, double strength, double inner) {
    saved s(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, ry / rx);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, strength);
    cairo_pattern_add_color_stop_rgba(p, inner, 0, 0, 0, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    circle(cr, 0, 0, rx);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void body(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    face::shoulders(cr);
    face::head(cr);
    face::side_locks(cr);
}

void pimple(cairo_t* cr, const asset_row& row) {
    // a soft pink bump with a little pale head: a spot to take away, never a sore
    const double w = row.entry->width;
    const double c = w / 2;
    glow(cr, c, c, c - 1, hex(0xff9aae, 0.6));
    circle(cr, c, c + 1, c * 0.5);
    fill_radial(cr, c - 3, c - 3, c * 0.6, hex(0xffbcc6), hex(0xf0899a));
    circle(cr, c - 1, c - 1, c * 0.2);
    fill(cr, hex(0xfff6e4));
    shine(cr, c - 4, c - 5, 2.5, 1.8, 0.9);
}

void stray_hair(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    // rooted at the bottom, leaning to the left (outwards on the left brow; the right brow's
    // hairs are shown mirrored)
    // a fine hair of her brow's brown, tapering to its tip: a few strays, not a fur
    cairo_move_to(cr, w * 0.62, h - 2);
    cairo_curve_to(cr, w * 0.7, h * 0.65, w * 0.5, h * 0.45, w * 0.3, h * 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, face::natural_brow, 2.2);
    cairo_move_to(cr, w * 0.3, h * 0.3);
    cairo_curve_to(cr, w * 0.25, h * 0.22, w * 0.22, h * 0.16, w * 0.2, h * 0.1);
    stroke(cr, alpha(face::natural_brow, 0.7), 1.4);
}

namespace {

// A round splat of mud: a blob of overlapping drops, a lighter wet top and a gloss, with a few
// flecks flung round it.
void mud_splat(cairo_t* cr, rng& r, double x, double y, double size) {
    const rgba mud = hex(0x9a6a3e);
    for (int i = 0; i < 6; ++i) {
        const double a = r.uniform(0, 2 * std::numbers::pi);
        const double d = r.uniform(0.2, 0.55) * size;
        circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r.uniform(0.35, 0.55) * size);
    }
    circle(cr, x, y, size * 0.6);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fill(cr, alpha(mud, 0.85));
    circle(cr, x - size * 0.12, y + size * 0.1, size * 0.38);
    fill(cr, alpha(lighter(mud, 0.25), 0.9));
    shine(cr, x - size * 0.25, y + size * 0.25, size * 0.12, size * 0.08, 0.7);
    for (int i = 0; i < 4; ++i) {
        const double a = r.uniform(0, 2 * std::numbers::pi);
        const double d = size * r.uniform(0.95, 1.4);
        circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r.uniform(2.5, 5));
        fill(cr, alpha(mud, 0.8));
    }
}

// Two or three fingers' worth of mud wiped across the skin, with round ends.
void mud_smear(cairo_t* cr, double x, double y, double length, double turn, int fingers) {
    saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < fingers; ++i) {
        const double o = (i - (fingers - 1) / 2.0) * 17;
        cairo_move_to(cr, -length / 2, o);
        cairo_curve_to(cr, -length / 6, o + 6, length / 6, o - 6, length / 2 - i * 6, o);
        stroke(cr, hex(0xa8784a, 0.62), 13);
    }
}

}  // namespace

void dirt(cairo_t* cr, const asset_row& row) {
    // funny mess, as after playing in the garden: splats and smears of mud and a light dust
    // over the face, never near the eyes
    in_face_space(cr, row);
    clip_to_open_face(cr);
    rng r(11);
    const design_point dust[] = {{300, 640}, {520, 620}, {280, 360}, {540, 350}, {410, 280}, {410, 660}};
    for (design_point d : dust) {
        glow(cr, d.x, d.y, 80, hex(0xb08a60, 0.28));
    }
    struct splat {
        double x, y, size;
    };
    const splat splats[] = {{330, 660, 34}, {505, 655, 22}, {272, 415, 34}, {430, 268, 26},
                            {335, 322, 13}, {560, 470, 16}, {455, 395, 12}};
    for (const splat& s : splats) {
        mud_splat(cr, r, s.x, s.y, s.size);
    }
    mud_smear(cr, 530, 385, 90, -0.35, 3);
    mud_smear(cr, 410, 650, 70, 0.15, 2);
    for (int i = 0; i < 40; ++i) {
        const double x = r.uniform(230, 590);
        const double y = r.uniform(250, 700);
        if (near_eye(x, y, 12)) {
            continue;
        }
        circle(cr, x, y, r.uniform(2, 4.5));
        fill(cr, alpha(hex(0x8a5e38), r.uniform(0.5, 0.8)));
    }
}

void blackheads(cairo_t* cr, const asset_row& row) {
    in_face_space(cr, row);
    // small dark dots on the sides of the nose and its bridge, leaving its tip and the curve under
    // it clear, so the nose reads as hers
    rng r(5);
    for (int i = 0; i < 60; ++i) {
        const double a = r.uniform(0, 2 * std::numbers::pi);
        const double d = std::sqrt(r.uniform(0, 1));
        const double x = face::nose.x + std::cos(a) * d * 48;
        const double y = face::nose.y + std::sin(a) * d * 30;
        if (std::abs(x - face::nose.x) < 22 && y < face::nose.y + 6) {
            continue;
        }
        circle(cr, x, y, r.uniform(1.5, 2.8));
        fill(cr, alpha(hex(0x3a2c28), r.uniform(0.7, 0.95)));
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
    // a few soft pink spots where the skin is tender, which the mask soothes away
    in_face_space(cr, row);
    clip_to_open_face(cr);
    const design_point patches[] = {{300, 430}, {520, 430}, {410, 280}, {410, 648}, {355, 330}, {470, 320}};
    const double sizes[] = {58, 58, 42, 46, 30, 30};
    rng r(3);
    for (std::size_t i = 0; i < std::size(patches); ++i) {
        const design_point p = patches[i];
        glow(cr, p.x, p.y, sizes[i], hex(0xff9ab0, 0.3));
        for (int k = 0; k < 3; ++k) {
            const double x = p.x + r.uniform(-sizes[i] * 0.45, sizes[i] * 0.45);
            const double y = p.y + r.uniform(-sizes[i] * 0.35, sizes[i] * 0.35);
            glow(cr, x, y, r.uniform(9, 14), hex(0xff8aa2, 0.55));
        }
    }
}

void green_mask(cairo_t* cr, const asset_row& row) {
    // a pale mint cream, dabbed on with a little texture; soft edges round the eyes and the mouth
    // keep her face calm, and the brows show through where the cream is thin
    in_face_space(cr, row);
    const rgba mint = mask_cream;
    {
        saved s(cr);
        clip_to_open_face(cr);
        set_colour(cr, mint);
        cairo_paint(cr);
        rng r(9);
        for (int i = 0; i < 160; ++i) {
            const double x = r.uniform(205, 615);
            const double y = r.uniform(225, 720);
            const double a = r.uniform(0, std::numbers::pi);
            saved dab(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            ellipse(cr, 0, 0, r.uniform(8, 18), r.uniform(3, 6));
            fill(cr, r.below(2) ? hex(0xb4e2c2, 0.5) : hex(0xeafaef, 0.6));
        }
        for (int i = 0; i < 60; ++i) {
            circle(cr, r.uniform(205, 615), r.uniform(225, 720), r.uniform(1.5, 3));
            fill(cr, hex(0x9fd6b0, 0.6));
        }
        glow(cr, 340, 600, 120, alpha(white, 0.35));
        glow(cr, 480, 330, 90, alpha(white, 0.2));
    }
    // the cream thins over the brows and fades out round the eyes and the mouth
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (design_point e : {face::eye_left, face::eye_right}) {
        const double side = e.x < face::centre_x ? -1 : 1;
        soft_hole(cr, e.x + side * 6, e.y + 68, 84, 24, 0.6, 0.2);
        face::eye_path(cr, side < 0 ? -1 : 1);
        fill(cr, black);
        soft_hole(cr, e.x + side * 2, e.y + 2, 82, 62, 1.0, 0.72);
    }
    soft_hole(cr, face::mouth.x, face::mouth.y, 88, 48, 1.0, 0.72);
}

void foam_bubble(cairo_t* cr, const asset_row& row) {
    // a thick dollop of lather: a soft white foam with many bubbles of every size heaped on it
    const double w = row.entry->width;
    glow(cr, w * 0.5, w * 0.52, w * 0.5, alpha(white, 0.85));
    rng r(13);
    struct ball {
        double x, y, r;
    };
    const ball big[] = {{0.34, 0.58, 0.2},  {0.62, 0.6, 0.19}, {0.48, 0.38, 0.21}, {0.24, 0.38, 0.13},
                        {0.76, 0.38, 0.13}, {0.5, 0.74, 0.14}, {0.22, 0.66, 0.11}, {0.8, 0.66, 0.11}};
    for (const ball& b : big) {
        const double x = b.x * w;
        const double y = b.y * w;
        const double rad = b.r * w;
        circle(cr, x, y, rad);
        fill_radial(cr, x, y, rad, hex(0xffffff, 0.7), hex(0xe4f4ff, 0.95), true);
        stroke(cr, hex(0x9ad0f0, 0.9), 1.3);
        shine(cr, x - rad * 0.35, y - rad * 0.4, rad * 0.28, rad * 0.18, 0.95);
    }
    for (int i = 0; i < 14; ++i) {
        const double a = r.uniform(0, 2 * std::numbers::pi);
        const double d = r.uniform(0.1, 0.4) * w;
        const double x = w / 2 + std::cos(a) * d;
        const double y = w / 2 + std::sin(a) * d;
        const double rad = r.uniform(0.03, 0.06) * w;
        circle(cr, x, y, rad);
        fill_and_line(cr, hex(0xffffff, 0.8), hex(0x8ac4ea, 0.9), 1);
        circle(cr, x - rad * 0.3, y - rad * 0.3, rad * 0.3);
        fill(cr, i % 3 == 0 ? hex(0xffc0e0, 0.9) : white);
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
