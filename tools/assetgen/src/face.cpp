/*
 * Builds the girl's head, shoulders, towel and eyes in design units, with y growing upwards and
 * most shapes mirrored about centre_x. The path functions only add an outline, and the caller
 * chooses to fill, stroke or clip it. Eye geometry comes from shape_of, which feeds the outlines,
 * the lid points and the lashes, so a change there moves them together. The caller sets up the
 * design space first and then paints from back to front: shoulders, head, eyes, towel.
 */
#include "face.hpp"

#include "sections/dressup/places.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen::face {
namespace {

constexpr double c = centre_x;

// Evaluates the same cubic that cairo_curve_to draws, so a point found here lies on the painted
// line. At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125; t is not clamped.
design_point bezier(design_point p0, design_point p1, design_point p2, design_point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u;
    const double b = 3 * u * u * t;
    const double d = 3 * u * t * t;
    const double e = t * t * t;
    return {a * p0.x + b * p1.x + d * p2.x + e * p3.x, a * p0.y + b * p1.y + d * p2.y + e * p3.y};
}

// Two cubics that meet at the corners. The upper one goes from inner to outer by up1 and up2, the
// lower one comes back by low1 and low2, so low1 is the control point near the outer corner.
struct eye_shape {
    design_point inner, up1, up2, outer, low1, low2;
};

// side must be exactly -1 or 1, because it also multiplies the offsets. For the left eye the inner
// corner becomes e.x + 54 and the outer e.x - 60, which mirrors the right eye.
eye_shape shape_of(int side) {
    const design_point e = side < 0 ? eye_left : eye_right;
    const double s = side;
    // big, round and bright: a child's eyes
    return {{e.x - s * 54, e.y - 2}, {e.x - s * 48, e.y + 56}, {e.x + s * 44, e.y + 60},
            {e.x + s * 60, e.y + 8}, {e.x + s * 52, e.y - 45}, {e.x - s * 42, e.y - 47}};
}

}  // namespace

// The point arrives in makeup-screen coordinates. Taking the shift off x brings it back to face
// space, so a face drawing can be used there with its own numbers unchanged.
void use_makeup_layer_space(cairo_t* cr, int w, int h, design_point at) {
    use_design_space(cr, w, h, {at.x - makeup_shift_x, at.y});
}

namespace {
// the dress-up screen shows the full-size face layers (the eyes) smaller, round their point
constexpr design_point dressup_face{salon::dressup::eye_face.at.x, salon::dressup::eye_face.at.y};
constexpr double dressup_scale = salon::dressup::eye_face.scale;
}  // namespace

// The translation comes before the scale because cairo applies the last one added to a point
// first. The character point therefore lands exactly on dressup_face. The change adds to the
// current matrix, so the caller has to save and restore it.
void face_to_dressup(cairo_t* cr) {
    cairo_translate(cr, dressup_face.x - dressup_scale * character.x, dressup_face.y - dressup_scale * character.y);
    cairo_scale(cr, dressup_scale, dressup_scale);
}

// The same mapping as face_to_dressup for a single point, so the two must stay in step. At a scale
// of 0.5, a point 40 right of character.x would land 20 right of dressup_face.x.
design_point in_dressup(design_point p) {
    return {dressup_face.x + dressup_scale * (p.x - character.x), dressup_face.y + dressup_scale * (p.y - character.y)};
}

void head_path(cairo_t* cr) {
    cairo_new_sub_path(cr);
    // a soft oval: full round cheeks at the eyes and nose, narrowing gently to a small round chin
    cairo_move_to(cr, c, chin_y);
    // The outline climbs the right side from chin to crown and comes down the left. A change to a
    // control point needs the same change in its mirror, or the face turns lopsided.
    cairo_curve_to(cr, c + 62, chin_y, c + 118, 258, c + 152, 310);
    cairo_curve_to(cr, c + 186, 362, c + 204, 418, c + 206, 480);
    cairo_curve_to(cr, c + 208, 560, c + 200, 640, c + 180, 690);
    cairo_curve_to(cr, c + 150, 770, c + 80, 795, c, 795);
    cairo_curve_to(cr, c - 80, 795, c - 150, 770, c - 180, 690);
    cairo_curve_to(cr, c - 200, 640, c - 208, 560, c - 206, 480);
    cairo_curve_to(cr, c - 204, 418, c - 186, 362, c - 152, 310);
    cairo_curve_to(cr, c - 118, 258, c - 62, chin_y, c, chin_y);
    cairo_close_path(cr);
}

void head(cairo_t* cr) {
    // ears, behind the face
    for (int side : {-1, 1}) {
        // The ears are centred on the edge of the head, where the outline is at c ± 206 for y =
        // 480, so the face painted afterwards hides their inner halves.
        const double x = c + side * 206;
        ellipse(cr, x, 480, 26, 44);
        fill_and_line(cr, skin, skin_line, 3);
        ellipse(cr, x + side * 4, 478, 12, 26);
        fill(cr, skin_shade);
    }
    head_path(cr);
    // The fill keeps the path so that the outline can be stroked on it.
    fill_radial(cr, c - 30, 520, 330, lighter(skin, 0.35), skin, true);
    stroke(cr, skin_line, 3.5);
    cheeks_and_nose(cr);
}

void cheeks_and_nose(cairo_t* cr) {
    // full cheeks catch the light; their colour is the blush family's, so the bare face has none
    glow(cr, cheek_left.x + 6, cheek_left.y + 4, 70, alpha(white, 0.22));
    glow(cr, cheek_right.x - 6, cheek_right.y + 4, 70, alpha(white, 0.22));
    // a small button nose: a soft shadow on one side, the round tip's lower curve and a light on it
    ellipse(cr, nose.x - 10, nose.y + 8, 16, 26);
    fill_radial(cr, nose.x - 10, nose.y + 8, 26, alpha(skin_shade, 0.75), alpha(skin_shade, 0));
    cairo_move_to(cr, nose.x - 17, nose.y - 2);
    // The control points are lower than the ends, so the curve bows downwards and reaches nose.y -
    // 10.25 in the middle.
    cairo_curve_to(cr, nose.x - 10, nose.y - 13, nose.x + 10, nose.y - 13, nose.x + 17, nose.y - 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, alpha(skin_line, 0.9), 4);
    // The line cap stays set in the context after a stroke. Putting back cairo's default keeps
    // round ends out of the lines drawn later.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    shine(cr, nose.x + 4, nose.y + 6, 7, 5, 0.7);
}

// Goes before the head: the neck reaches up to y = 300, into the jaw, and relies on the face to
// cover its top.
void shoulders(cairo_t* cr) {
    // neck
    cairo_move_to(cr, c - 62, 300);
    cairo_line_to(cr, c - 66, 130);
    cairo_line_to(cr, c + 66, 130);
    cairo_line_to(cr, c + 62, 300);
    cairo_close_path(cr);
    fill_and_line(cr, skin, skin_line, 3);
    // shadow under the chin
    ellipse(cr, c, 250, 70, 26);
    fill(cr, alpha(skin_shade, 0.8));
    // shoulders
    cairo_move_to(cr, c - 66, 190);
    cairo_curve_to(cr, c - 130, 150, c - 280, 150, c - 320, 60);
    cairo_line_to(cr, c - 340, 0);
    cairo_line_to(cr, c + 340, 0);
    cairo_line_to(cr, c + 320, 60);
    cairo_curve_to(cr, c + 280, 150, c + 130, 150, c + 66, 190);
    cairo_close_path(cr);
    fill_and_line(cr, skin, skin_line, 3);
    // bath towel wrapped round the chest, with terry stripes
    const rgba towel_pink = hex(0xff9ec4);
    cairo_move_to(cr, c - 330, 0);
    cairo_curve_to(cr, c - 320, 60, c - 300, 95, c - 280, 100);
    cairo_curve_to(cr, c - 100, 120, c + 100, 120, c + 280, 100);
    cairo_curve_to(cr, c + 300, 95, c + 320, 60, c + 330, 0);
    cairo_close_path(cr);
    fill_and_line(cr, towel_pink, darker(towel_pink, 0.25), 3);
    for (int i = 0; i < 3; ++i) {
        // The stripes end at y = 80, 54 and 28 and rise 13.5 in the middle, following the bend of
        // the towel's upper edge.
        const double y = 80 - i * 26;
        cairo_move_to(cr, c - 300, y);
        cairo_curve_to(cr, c - 100, y + 18, c + 100, y + 18, c + 300, y);
        stroke(cr, lighter(towel_pink, 0.5), 6);
    }
}

void side_locks(cairo_t* cr) {
    for (int side : {-1, 1}) {
        const double s = side;
        cairo_move_to(cr, c + s * 150, 700);
        // The first curve is the outer edge of the lock down to its tip at y = 540 and the second
        // returns along the inner edge, which makes a crescent beside the face.
        cairo_curve_to(cr, c + s * 205, 690, c + s * 215, 620, c + s * 208, 540);
        cairo_curve_to(cr, c + s * 200, 590, c + s * 185, 640, c + s * 150, 660);
        cairo_close_path(cr);
        fill_and_line(cr, natural_hair, darker(natural_hair, 0.3), 2.5);
    }
}

// A parabola that gives the towel's lower edge: 705 at the centre, 686.25 halfway out and 630 at c
// ± 235. The turban's outline, the rolled band and the dots all use it, so they stay aligned.
double towel_edge_y(double x) {
    const double d = (x - c) / 235;
    return 705 - 75 * d * d;
}

void head_towel(cairo_t* cr) {
    const rgba pink = hex(0xffb3cf);
    const rgba fold = darker(pink, 0.18);
    // the turban: from the temples over the crown, lower edge across the forehead
    cairo_move_to(cr, c - 235, towel_edge_y(c - 235));
    cairo_curve_to(cr, c - 260, 720, c - 220, 830, c - 120, 858);
    cairo_curve_to(cr, c - 40, 874, c + 40, 874, c + 120, 858);
    cairo_curve_to(cr, c + 220, 830, c + 260, 720, c + 235, towel_edge_y(c + 235));
    // The side curve ended at c + 235, so the lower edge is walked from right to left in eight
    // pieces. Counting upwards would make the outline cross itself.
    for (int i = 8; i >= 0; --i) {
        const double x = c - 235 + 470.0 * i / 8;
        cairo_line_to(cr, x, towel_edge_y(x));
    }
    cairo_close_path(cr);
    fill_radial(cr, c - 60, 800, 300, lighter(pink, 0.35), pink, true);
    stroke(cr, darker(pink, 0.35), 4);
    // wrapped folds running up from each side to the crown
    for (int i = 0; i < 3; ++i) {
        // The folds start 34 apart at the sides and draw together at the crown: on the left they
        // end at 840, 836.6 and 833.2.
        const double o = i * 34;
        cairo_move_to(cr, c - 220 + o * 0.3, 690 + o);
        cairo_curve_to(cr, c - 150, 760 + o, c - 40, 790 + o * 0.6, c + 60, 840 - o * 0.1);
        stroke(cr, fold, 5);
        cairo_move_to(cr, c + 220 - o * 0.3, 690 + o);
        cairo_curve_to(cr, c + 160, 740 + o, c + 90, 770 + o * 0.5, c + 30, 800 + o * 0.4);
        stroke(cr, fold, 5);
    }
    // a rolled band along the forehead
    cairo_move_to(cr, c - 228, towel_edge_y(c - 228) + 14);
    // The band runs 14 above the edge and is 12 wide, so it covers 8 to 20 above it and leaves the
    // turban's outline visible.
    for (int i = 1; i <= 8; ++i) {
        const double x = c - 228 + 456.0 * i / 8;
        cairo_line_to(cr, x, towel_edge_y(x) + 14);
    }
    stroke(cr, lighter(pink, 0.5), 12);
    // terry-cloth dots
    rng r(7);
    for (int i = 0; i < 140; ++i) {
        const double x = r.uniform(c - 215, c + 215);
        // x is drawn first because the lowest y depends on it. Starting 26 above the edge keeps
        // the dots clear of the rolled band.
        const double y = r.uniform(towel_edge_y(x) + 26, 850);
        // Drops dots outside the rounded crown. The allowed half-width shrinks from 200 at y = 720
        // to 109 at y = 850, so fewer than 140 dots may appear.
        if (std::abs(x - c) > 200 - (y - 720) * 0.7) {
            continue;
        }
        circle(cr, x, y, 2.2);
        fill(cr, alpha(white, 0.45));
    }
    // the twist on top
    ellipse(cr, c + 40, 850, 70, 26);
    fill_and_line(cr, lighter(pink, 0.15), darker(pink, 0.35), 4);
    cairo_move_to(cr, c - 10, 842);
    cairo_curve_to(cr, c + 20, 860, c + 60, 860, c + 95, 846);
    stroke(cr, fold, 4);
}

void eye_path(cairo_t* cr, int side) {
    const eye_shape e = shape_of(side);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, e.inner.x, e.inner.y);
    cairo_curve_to(cr, e.up1.x, e.up1.y, e.up2.x, e.up2.y, e.outer.x, e.outer.y);
    cairo_curve_to(cr, e.low1.x, e.low1.y, e.low2.x, e.low2.y, e.inner.x, e.inner.y);
    cairo_close_path(cr);
}

// Repeats the upper half of eye_path as an open line, so that a lid stroke lies on the edge of the
// eye without going round it. It does not clear an existing path.
void upper_lid_path(cairo_t* cr, int side) {
    const eye_shape e = shape_of(side);
    cairo_move_to(cr, e.inner.x, e.inner.y);
    cairo_curve_to(cr, e.up1.x, e.up1.y, e.up2.x, e.up2.y, e.outer.x, e.outer.y);
}

design_point upper_lid_at(int side, double t) {
    const eye_shape e = shape_of(side);
    return bezier(e.inner, e.up1, e.up2, e.outer, t);
}

// The lower control points are passed in reverse, so t runs from the inner to the outer corner
// here as it does in upper_lid_at.
design_point lower_lid_at(int side, double t) {
    const eye_shape e = shape_of(side);
    return bezier(e.inner, e.low2, e.low1, e.outer, t);
}

// Takes the lid's direction from two points close to t, held within 0 to 1 at the corners, and
// turns it by a right angle. The left lid runs from right to left, which would give a downward
// normal, so the sign is flipped to point up on both sides.
design_point upper_lid_normal(int side, double t) {
    const design_point a = upper_lid_at(side, std::max(0.0, t - 0.01));
    const design_point b = upper_lid_at(side, std::min(1.0, t + 0.01));
    double nx = -(b.y - a.y);
    double ny = b.x - a.x;
    if (ny < 0) {
        nx = -nx;
        ny = -ny;
    }
    const double len = std::hypot(nx, ny);
    return {nx / len, ny / len};
}

void irises(cairo_t* cr) {
    for (int side : {-1, 1}) {
        const design_point e = side < 0 ? eye_left : eye_right;
        // The clip has to end with each turn of the loop. Cairo intersects clips, so the left
        // eye's would otherwise leave nothing of the right iris.
        saved s(cr);
        eye_path(cr, side);
        cairo_clip(cr);
        const double x = e.x + side * 3;
        const double y = e.y + 2;
        // The iris reaches down to e.y - 39 while the lower lid is near e.y - 34 in the middle, so
        // the clip trims its bottom and the eye looks set behind the lid.
        circle(cr, x, y, 41);
        fill_radial(cr, x, y - 12, 46, lighter(iris_colour, 0.5), darker(iris_colour, 0.3), true);
        stroke(cr, darker(iris_colour, 0.55), 3);
        circle(cr, x, y, 19);
        fill(cr, hex(0x1b1530));
        // a big highlight, a small one and a soft light in the lower iris
        circle(cr, x - side * 13, y + 15, 12);
        fill(cr, white);
        circle(cr, x + side * 14, y - 13, 5);
        fill(cr, alpha(white, 0.9));
        ellipse(cr, x + side * 4, y - 24, 16, 6);
        fill(cr, alpha(lighter(iris_colour, 0.7), 0.5));
    }
}

void eyes(cairo_t* cr) {
    for (int side : {-1, 1}) {
        const design_point e = side < 0 ? eye_left : eye_right;
        eye_path(cr, side);
        // The white is greyer towards the top, which reads as a shadow from the upper lid.
        fill_linear(cr, 0, e.y + 36, hex(0xdfe6f2), 0, e.y, white, true);
        stroke(cr, alpha(skin_line, 0.9), 2);
    }
    irises(cr);
    // The lid lines need their own loop after irises, so that they lie over the top of both
    // irises.
    for (int side : {-1, 1}) {
        upper_lid_path(cr, side);
        stroke(cr, hex(0x3a2222), 5);
    }
}

void closed_eyes(cairo_t* cr) {
    for (int side : {-1, 1}) {
        const design_point e = side < 0 ? eye_left : eye_right;
        eye_path(cr, side);
        // Skin covers the opening first, so this needs the head already painted and can also go
        // over open eyes.
        fill(cr, skin);
        // the upper lid, fallen: a curve bowing downwards, with lashes
        const eye_shape s = shape_of(side);
        cairo_move_to(cr, s.inner.x, s.inner.y);
        cairo_curve_to(cr, e.x - side * 30, e.y - 22, e.x + side * 30, e.y - 22, s.outer.x, s.outer.y);
        stroke(cr, hex(0x3a2222), 5);
        for (int i = 0; i < 5; ++i) {
            // Lashes stand at t = 0.3 to 0.94, leaving the inner corner bare. Their height comes
            // from a shallow sine below the eye's centre and not from the lid curve itself.
            const double t = 0.3 + i * 0.16;
            const double x = s.inner.x + (s.outer.x - s.inner.x) * t;
            const double y = e.y - 14 - 6 * std::sin(t * std::numbers::pi);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + side * 6, y - 12);
            stroke(cr, hex(0x3a2222), 3);
        }
        // a soft crease above
        cairo_move_to(cr, s.inner.x + side * 8, s.inner.y + 18);
        cairo_curve_to(cr, e.x - side * 20, e.y + 30, e.x + side * 25, e.y + 30, s.outer.x - side * 4, s.outer.y + 14);
        stroke(cr, alpha(skin_line, 0.7), 2.5);
    }
}

void lid_lines(cairo_t* cr) {
    const rgba dark = hex(0x2a1a1a);
    for (int side : {-1, 1}) {
        upper_lid_path(cr, side);
        stroke(cr, dark, 3);
        for (int i = 0; i < 4; ++i) {
            // The four lashes sit on the outer part of the lid, at t = 0.62, 0.73, 0.84 and 0.95,
            // and grow from 9 to 15 towards the corner.
            const double t = 0.62 + i * 0.11;
            const design_point p = upper_lid_at(side, t);
            const design_point n = upper_lid_normal(side, t);
            const double len = 9 + i * 2;
            cairo_move_to(cr, p.x, p.y);
            // Adding half a unit of side to the normal leans the lash outwards and makes it
            // slightly longer or shorter than len.
            cairo_line_to(cr, p.x + (n.x + side * 0.5) * len, p.y + n.y * len);
            stroke(cr, dark, 2.5);
        }
    }
}

}  // namespace assetgen::face
