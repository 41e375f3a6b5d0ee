// The six makeup families as they look on the face, ten items each, in face space.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "face.hpp"

namespace assetgen::face {
namespace {

constexpr double pi = std::numbers::pi;

// Items count from 1 and the tables from 0, so item 1 reads entry 0 and item 10 entry 9. Clamping
// before the subtraction keeps other numbers inside the tables: 0 gives the first style and 11 the
// last. A style table must hold ten entries for this to be enough.
std::size_t index_of(int item) { return static_cast<std::size_t>(std::clamp(item, 1, 10) - 1); }

// ---------------------------------------------------------------- lips
struct lip_style {
    rgba colour;
    // Lengths in face space, where y grows upwards, measured from the mouth's centre. half_w
    // reaches to each corner, upper and lower give the height of each lip, bow is the depth of the
    // dip in the upper edge and smile lifts the corners. The first style has its corners at 50 to
    // each side and 14 up, its two peaks at 16 and the dip between them at 11.
    double half_w, upper, lower, bow, smile;
    bool gloss;
};

constexpr std::array<lip_style, 10> lip_styles{{
    {hex(0xe98a93), 50, 16, 18, 5, 14, false},  // natural pink, smiling
    {hex(0xd41f3c), 54, 21, 25, 7, 6, true},    // classic red, full
    {hex(0xff6f5e), 48, 23, 19, 13, 6, false},  // coral heart, deep bow
    {hex(0xe2177f), 60, 15, 19, 4, 11, false},  // fuchsia wide smile
    {hex(0x8c1f4f), 38, 19, 23, 6, 4, true},    // berry pout
    {hex(0xe49b7b), 52, 11, 14, 3, 8, false},   // peach nude, thin
    {hex(0x8b3db5), 52, 19, 22, 8, 6, true},    // purple
    {hex(0xff8a1f), 44, 21, 27, 5, 6, false},   // orange, round
    {hex(0xff8ccc), 56, 21, 25, 6, 9, true},    // candy pink gloss
    {hex(0x6a1230), 50, 18, 21, 11, 6, false},  // dark wine, sharp bow
}};

// Starts a new path at the left corner and ends at the right one, where mouth_line_to_left takes
// over. Around each join the control points share the height of the join, at the peaks 0.3 of the
// half width out and at the dip, so the four curves meet level and without a kink.
void upper_edge(cairo_t* cr, const lip_style& l, double x, double y) {
    const double w = l.half_w;
    cairo_move_to(cr, x - w, y + l.smile);
    cairo_curve_to(cr, x - w * 0.8, y + l.upper * 0.55, x - w * 0.55, y + l.upper, x - w * 0.3, y + l.upper);
    cairo_curve_to(cr, x - w * 0.15, y + l.upper, x - w * 0.05, y + l.upper - l.bow, x, y + l.upper - l.bow);
    cairo_curve_to(cr, x + w * 0.05, y + l.upper - l.bow, x + w * 0.15, y + l.upper, x + w * 0.3, y + l.upper);
    cairo_curve_to(cr, x + w * 0.55, y + l.upper, x + w * 0.8, y + l.upper * 0.55, x + w, y + l.smile);
}

// Carries on from the current point, which must already be the right corner. The control points
// lie below the mouth's centre, and further down for a bigger smile. With a smile of 14 they sit
// at y - 7.2 and the corners at y + 14, so the middle of the curve passes at about y - 1.9.
void mouth_line_to_left(cairo_t* cr, const lip_style& l, double x, double y) {
    const double w = l.half_w;
    cairo_curve_to(cr, x + w * 0.5, y - 3 - l.smile * 0.3, x - w * 0.5, y - 3 - l.smile * 0.3, x - w, y + l.smile);
}

// Also needs the path to stand at the right corner. The two curves meet at the lowest point,
// straight under the mouth's centre, with level control points on both sides so that the bottom of
// the lip stays round.
void lower_edge_to_left(cairo_t* cr, const lip_style& l, double x, double y) {
    const double w = l.half_w;
    cairo_curve_to(cr, x + w * 0.8, y - l.lower * 0.9, x + w * 0.4, y - l.lower, x, y - l.lower);
    cairo_curve_to(cr, x - w * 0.4, y - l.lower, x - w * 0.8, y - l.lower * 0.9, x - w, y + l.smile);
}

// ---------------------------------------------------------------- brows
enum class brow_kind { curved, angled, low_arch, feathered };

// inner_w and outer_w are the thickness at the head and at the tail before brow_width shapes the
// ends. arch is the greatest lift above the straight line from head to tail, and kind chooses how
// that lift is spread, with feathered also changing how the brow is painted.
struct brow_style {
    rgba colour;
    double inner_w, outer_w, arch;
    brow_kind kind;
};

// Every brow is a gentle arch, fullest at its head by the nose and tapering to a fine tail.
constexpr std::array<brow_style, 10> brow_styles{{
    {hex(0x4a2c1a), 11, 4, 12, brow_kind::low_arch},   // soft low arch, dark brown
    {hex(0x1c1414), 9, 3, 20, brow_kind::angled},      // black, high arch
    {hex(0xd8a94f), 7, 3, 15, brow_kind::curved},      // blonde, fine
    {hex(0xa8442a), 10, 4, 14, brow_kind::feathered},  // auburn, feathered
    {hex(0x8b5a36), 12, 5, 16, brow_kind::curved},     // soft brown, full and round
    {hex(0x241a1a), 6, 2.5, 17, brow_kind::angled},    // black, fine arch
    {hex(0xc04fd8), 10, 4, 16, brow_kind::curved},     // purple, playful
    {hex(0xb08060), 9, 4, 13, brow_kind::feathered},   // light brown, feathered
    {hex(0x3a2014), 11, 4, 19, brow_kind::angled},     // chocolate, bold arch
    {natural_brow, 9, 3.5, 15, brow_kind::curved},     // natural
}};

// Gives the middle line of the brow, with t running from 0 at the nose to 1 at the tail. side is
// -1 or 1 and mirrors the x offsets about centre_x, so both brows come from the same numbers. The
// result is a straight line between the two ends plus the lift of the chosen kind.
design_point brow_at(int side, const brow_style& b, double t) {
    const double s = side;
    // the head a little lower than the tail's start, the tail dropping gently past the arch
    const design_point inner{centre_x + s * 38, 586};
    const design_point outer{centre_x + s * 146, 590};
    double lift = 0;
    switch (b.kind) {
        case brow_kind::angled:
            // A quarter sine climbs to the full arch at t = 0.62, then a straight fall leaves a
            // tenth of it at the tail. Both halves give exactly b.arch at 0.62, so the brow has a
            // corner there but no jump. With an arch of 20 the tail still sits 2 units above the
            // base line.
            lift = b.arch * (t < 0.62 ? std::sin(pi / 2 * t / 0.62) : 1 - 0.9 * (t - 0.62) / 0.38);
            break;
        case brow_kind::low_arch: lift = b.arch * std::sin(pi * t); break;
        case brow_kind::curved:
        // Raising t to 0.8 moves the top of the sine towards the nose, from t = 0.5 to about 0.42,
        // and leaves the lift at both ends at zero.
        case brow_kind::feathered: lift = b.arch * std::sin(pi * std::pow(t, 0.8)); break;
    }
    return {inner.x + (outer.x - inner.x) * t, inner.y + (outer.y - inner.y) * t + lift};
}

// Full at the head, with a rounded start, thinning to a point at the tail.
double brow_width(const brow_style& b, double t) {
    // The head opens from 0.55 of the thickness to all of it within the first 0.08 of the length,
    // which rounds the start. In the last fifth the thickness shrinks to 0.15 of its value. For
    // widths 11 and 4 this gives about 6 at the nose, 7.5 halfway and 0.6 at the tip.
    const double head = t < 0.08 ? 0.55 + 0.45 * std::sin(pi / 2 * t / 0.08) : 1.0;
    const double w = b.inner_w * (1 - t) + b.outer_w * t;
    return (t > 0.8 ? w * (1 - (t - 0.8) / 0.2 * 0.85) : w) * head;
}

// Builds the outline and leaves it as the current path for the caller to paint. It runs along the
// top edge from head to tail and back along the bottom edge, since going the same way twice would
// make the sides cross. The thickness is split evenly above and below the middle line and measured
// straight up and down, not across the slope.
void brow_shape(cairo_t* cr, int side, const brow_style& b) {
    constexpr int n = 28;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const design_point p = brow_at(side, b, t);
        cairo_line_to(cr, p.x, p.y + brow_width(b, t) / 2);
    }
    for (int i = n; i >= 0; --i) {
        const double t = static_cast<double>(i) / n;
        const design_point p = brow_at(side, b, t);
        cairo_line_to(cr, p.x, p.y - brow_width(b, t) / 2);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- eyeliner
struct liner_style {
    rgba colour;
    // width is the thickness of the band at the outer corner. wing and wing_up say how far the tip
    // of the wing lies outwards from that corner and above it.
    double width, wing, wing_up;
    bool lower, double_wing, dots;
};

constexpr std::array<liner_style, 10> liner_styles{{
    {hex(0x1a1414), 4, 4, 2, false, false, false},    // thin black line
    {hex(0x111111), 7, 24, 14, false, false, false},  // black classic wing
    {hex(0x6b3b22), 6, 10, 5, false, false, false},   // soft brown
    {hex(0x1d2f6f), 10, 14, 8, false, false, false},  // thick navy
    {hex(0x7b2fbf), 7, 32, 20, false, false, false},  // purple cat eye
    {hex(0x138a4a), 6, 16, 8, true, false, false},    // emerald, lower line too
    {hex(0x0f9fa8), 6, 22, 12, false, true, false},   // teal double wing
    {hex(0xd4a017), 6, 18, 10, false, false, true},   // gold with dots
    {hex(0x9fb4d8), 6, 14, 8, true, false, true},     // silver, lower line too
    {hex(0xf0288c), 8, 36, 24, true, false, false},   // hot pink graphic wing
}};

// Builds a closed band along the upper lid and leaves it as the current path. The points are
// pushed out along the lid's normal, on the way back by 1.5 units to the other side, so the band
// overlaps the lid line and no skin shows between them.
void liner_band(cairo_t* cr, int side, double width, double lift) {
    constexpr int n = 24;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const design_point p = upper_lid_at(side, t);
        const design_point q = upper_lid_normal(side, t);
        // The band starts at 0.35 of its width at the inner corner and reaches the full width at
        // the outer one: a width of 10 runs from 3.5 to 10. lift is added evenly along the whole
        // lid.
        const double w = width * (0.35 + 0.65 * t) + lift;
        cairo_line_to(cr, p.x + q.x * w, p.y + q.y * w);
    }
    for (int i = n; i >= 0; --i) {
        const double t = static_cast<double>(i) / n;
        const design_point p = upper_lid_at(side, t);
        const design_point q = upper_lid_normal(side, t);
        cairo_line_to(cr, p.x - q.x * 1.5, p.y - q.y * 1.5);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- lashes
enum class lash_kind { plain, clusters, tipped, lower_too, bold };

// len_in and len_out are the lengths towards the inner and the outer corner, and lashes blends
// between them. curl is how far a lash leans outwards, as a sideways amount added to the lid's
// normal, and not an angle.
struct lash_style {
    rgba colour;
    int count;
    double len_in, len_out, curl, width;
    lash_kind kind;
};

constexpr std::array<lash_style, 10> lash_styles{{
    {hex(0x1a1414), 8, 10, 18, 0.35, 3, lash_kind::plain},       // natural
    {hex(0x111111), 12, 22, 26, 0.45, 3.5, lash_kind::plain},    // long doll lashes
    {hex(0x111111), 9, 6, 32, 0.6, 3.5, lash_kind::plain},       // cat: long at the corner
    {hex(0x6b3b22), 10, 12, 16, 0.3, 3, lash_kind::plain},       // soft brown
    {hex(0x2d5bd8), 10, 14, 24, 0.45, 3.5, lash_kind::plain},    // blue
    {hex(0x7b2fbf), 14, 12, 22, 0.4, 2.5, lash_kind::clusters},  // purple feathered
    {hex(0x111111), 7, 16, 26, 0.3, 4, lash_kind::clusters},     // spiky clusters
    {hex(0x111111), 9, 14, 22, 0.45, 3, lash_kind::tipped},      // gold-tipped
    {hex(0x1a1414), 9, 12, 20, 0.4, 3, lash_kind::lower_too},    // upper and lower
    {hex(0x0a0a0a), 16, 18, 28, 0.5, 4.5, lash_kind::bold},      // dramatic volume
}};

void one_lash(cairo_t* cr, design_point p, design_point n, int side, double len, double curl, double width,
              rgba colour) {
    // The normal is tipped outwards by curl and scaled back to length 1, so the tip lies exactly
    // len from the root whatever the lean. With the normal (0, 1), side 1 and a curl of 0.75 the
    // direction becomes (0.6, 0.8), and a lash of 20 ends 12 outwards and 16 up.
    const double ox = n.x + side * curl;
    const double oy = n.y;
    const double norm = std::hypot(ox, oy);
    const design_point d{ox / norm, oy / norm};
    // The first control point lies on the untipped normal, so a lash leaves the lid along the
    // normal and bends outwards only further up.
    const design_point mid{p.x + n.x * len * 0.55, p.y + n.y * len * 0.55};
    cairo_move_to(cr, p.x, p.y);
    cairo_curve_to(cr, mid.x, mid.y, mid.x + d.x * len * 0.2, mid.y + d.y * len * 0.2, p.x + d.x * len,
                   p.y + d.y * len);
    stroke(cr, colour, width);
}

// ---------------------------------------------------------------- eye shadow
enum class shadow_kind { wash, two_tone, winged, smoky, glitter, rainbow };

// In the plain gradients colour lies near the eye and second fades out towards the brow, while
// two_tone and rainbow place the pair differently. height raises both the upper edge of the
// painted area and the end of the gradient.
struct shadow_style {
    rgba colour, second;
    double height;
    shadow_kind kind;
};

constexpr std::array<shadow_style, 10> shadow_styles{{
    {hex(0xff8fbf), hex(0xffc9df), 26, shadow_kind::wash},      // pink
    {hex(0x9b4fd8), hex(0xe0b0ff), 32, shadow_kind::two_tone},  // purple
    {hex(0x2f8fff), hex(0x9fdcff), 30, shadow_kind::winged},    // blue wing
    {hex(0x3fbf5f), hex(0xc8f0a0), 28, shadow_kind::two_tone},  // green
    {hex(0xe0a81e), hex(0xfff0a0), 26, shadow_kind::glitter},   // gold glitter
    {hex(0xa0622a), hex(0xe8b878), 34, shadow_kind::smoky},     // smoky bronze
    {hex(0x1fc8c0), hex(0xa0fff0), 30, shadow_kind::winged},    // turquoise wing
    {hex(0xff9a5a), hex(0xffd0a0), 26, shadow_kind::wash},      // peach
    {hex(0xff5fae), hex(0x5fb0ff), 32, shadow_kind::rainbow},   // rainbow
    {hex(0xa8b8d0), hex(0xf0f6ff), 28, shadow_kind::glitter},   // silver glitter
}};

// Leaves the shadow's outline as the current path. It follows the upper lid from the inner to the
// outer corner 6 units below the lid line, so no gap opens at the eye, runs out to a point and
// returns over the lid to just past the inner corner.
void lid_area(cairo_t* cr, int side, double height, double wing) {
    const design_point e = side < 0 ? eye_left : eye_right;
    const design_point in = upper_lid_at(side, 0);
    const design_point out = upper_lid_at(side, 1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, in.x, in.y - 6);
    for (int i = 1; i <= 20; ++i) {
        const design_point p = upper_lid_at(side, i / 20.0);
        cairo_line_to(cr, p.x, p.y - 6);
    }
    // The outer point moves out and up together. Without a wing it lies 8 outwards and 6 above the
    // corner, with a wing of 18 it lies 26 outwards and 18.6 above.
    cairo_line_to(cr, out.x + side * (8 + wing), out.y + 6 + wing * 0.7);
    // up over the lid to below the brow, so the colour shows as a band above the open eye
    const double crest = e.y + 56 + height * 1.2;
    // crest is the height of the two control points and not of the edge itself, which stays below
    // it. A height of 26 puts them 87.2 above the eye's centre.
    cairo_curve_to(cr, e.x + side * 40, crest, e.x - side * 30, crest, in.x - side * 4, in.y + 10);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- blush
enum class blush_kind { round, oval, sweep, freckles, hearts, big, stars, dots, shimmer, heart };

struct blush_style {
    rgba colour;
    blush_kind kind;
};

constexpr std::array<blush_style, 10> blush_styles{{
    {hex(0xff7aa0), blush_kind::round},
    {hex(0xffa07a), blush_kind::oval},
    {hex(0xff6f61), blush_kind::sweep},
    {hex(0xf06a80), blush_kind::freckles},
    {hex(0xd0306a), blush_kind::hearts},
    {hex(0xff8aa8), blush_kind::big},
    {hex(0xff9a2a), blush_kind::stars},
    {hex(0xe8334a), blush_kind::dots},
    {hex(0xffb07a), blush_kind::shimmer},
    {hex(0xff5fa0), blush_kind::heart},
}};

}  // namespace

void lips(cairo_t* cr, int item) {
    const lip_style& l = lip_styles[index_of(item)];
    const double x = mouth.x;
    const double y = mouth.y;
    // upper lip
    upper_edge(cr, l, x, y);
    // The mouth line is traced three times with the same corners and control points: here from
    // right to left, then twice from left to right. The lips meet without a gap only while the
    // three agree, so a change to mouth_line_to_left has to be made in the two curves below as
    // well.
    mouth_line_to_left(cr, l, x, y);
    cairo_close_path(cr);
    fill_and_line(cr, darker(l.colour, 0.08), darker(l.colour, 0.35), 2.5);
    // lower lip
    cairo_move_to(cr, x - l.half_w, y + l.smile);
    cairo_curve_to(cr, x - l.half_w * 0.5, y - 3 - l.smile * 0.3, x + l.half_w * 0.5, y - 3 - l.smile * 0.3,
                   x + l.half_w, y + l.smile);
    lower_edge_to_left(cr, l, x, y);
    cairo_close_path(cr);
    // The outline stroke that follows uses the same path again, so this fill has to leave the path
    // in place.
    fill_linear(cr, 0, y, l.colour, 0, y - l.lower, lighter(l.colour, 0.2), true);
    stroke(cr, darker(l.colour, 0.35), 2.5);
    // the line between the lips
    cairo_move_to(cr, x - l.half_w, y + l.smile);
    cairo_curve_to(cr, x - l.half_w * 0.5, y - 3 - l.smile * 0.3, x + l.half_w * 0.5, y - 3 - l.smile * 0.3,
                   x + l.half_w, y + l.smile);
    // Drawn after both lips, so that this darker line covers the outlines that meet along the
    // mouth.
    stroke(cr, darker(l.colour, 0.5), 3);
    // Every style gets this highlight on the lower lip, weaker without gloss. Glossy styles add
    // one on the upper lip and a small second one on the lower. Sizes and offsets are shares of
    // the lip's own measures, so they fit thin and full lips alike.
    shine(cr, x + l.half_w * 0.25, y - l.lower * 0.5, l.half_w * 0.22, l.lower * 0.18, l.gloss ? 0.85 : 0.4);
    if (l.gloss) {
        shine(cr, x - l.half_w * 0.35, y + l.upper * 0.55, l.half_w * 0.12, l.upper * 0.12, 0.7);
        shine(cr, x - l.half_w * 0.2, y - l.lower * 0.55, l.half_w * 0.08, l.lower * 0.1, 0.8);
    }
}

void brows(cairo_t* cr, int item) {
    const brow_style& b = brow_styles[index_of(item)];
    for (int side : {-1, 1}) {
        if (b.kind == brow_kind::feathered) {
            brow_shape(cr, side, b);
            // The faint body keeps skin from showing fully between the hairs, which are stroked
            // over it in the full colour.
            fill(cr, alpha(b.colour, 0.45));
            for (int i = 0; i < 22; ++i) {
                // Dividing by 21 spreads the 22 hairs from t = 0 to t = 1 with one at each end.
                // Each hair starts on the bottom edge nearer the nose, leans towards the tail and
                // ends 2 units above the top edge, which gives the ragged outline.
                const double t = i / 21.0;
                const design_point p = brow_at(side, b, t);
                const double w = brow_width(b, t);
                cairo_move_to(cr, p.x - side * 3, p.y - w / 2);
                cairo_line_to(cr, p.x + side * 5, p.y + w / 2 + 2);
                stroke(cr, b.colour, 2.5);
            }
        } else {
            brow_shape(cr, side, b);
            // The path is kept for the stroke after it, which uses the same colour and so thickens
            // the brow by 1 unit all round and softens its corners.
            fill_keep(cr, b.colour);
            stroke(cr, b.colour, 2);
            // a few hair strokes for texture
            for (int i = 0; i < 10; ++i) {
                // The ten strokes run from t = 0.05 to 0.86 and stop short of the thin tail. They
                // reach 0.3 of the thickness below the middle line and 0.35 above, where the edge
                // is at 0.5, so they stay inside the brow.
                const double t = 0.05 + i * 0.09;
                const design_point p = brow_at(side, b, t);
                const double w = brow_width(b, t);
                cairo_move_to(cr, p.x - side * 2, p.y - w * 0.3);
                cairo_line_to(cr, p.x + side * 4, p.y + w * 0.35);
                stroke(cr, lighter(b.colour, 0.25), 1.5);
            }
        }
    }
}

void eyeliner(cairo_t* cr, int item) {
    const liner_style& l = liner_styles[index_of(item)];
    for (int side : {-1, 1}) {
        const design_point out = upper_lid_at(side, 1);
        const design_point before = upper_lid_at(side, 0.8);
        liner_band(cr, side, l.width, 0);
        fill(cr, l.colour);
        // the wing
        cairo_move_to(cr, before.x, before.y + l.width * 0.9);
        cairo_line_to(cr, out.x + side * l.wing, out.y + l.wing_up);
        cairo_line_to(cr, out.x - side * 2, out.y - 3);
        cairo_close_path(cr);
        fill(cr, l.colour);
        if (l.double_wing) {
            // The second wing hangs below the corner and points almost level outwards. It has 0.8
            // of the first one's reach, so a wing of 22 gives 17.6 here.
            cairo_move_to(cr, out.x, out.y - 6);
            cairo_line_to(cr, out.x + side * l.wing * 0.8, out.y - 8);
            cairo_line_to(cr, out.x - side * 6, out.y - 12);
            cairo_close_path(cr);
            fill(cr, l.colour);
        }
        if (l.lower) {
            cairo_move_to(cr, lower_lid_at(side, 0.35).x, lower_lid_at(side, 0.35).y);
            for (int i = 1; i <= 12; ++i) {
                const design_point p = lower_lid_at(side, 0.35 + 0.65 * i / 12.0);
                cairo_line_to(cr, p.x, p.y - 1);
            }
            stroke(cr, l.colour, l.width * 0.45);
        }
        if (l.dots) {
            for (int i = 0; i < 5; ++i) {
                // Five dots from t = 0.2 to 0.88. They sit 6 units beyond the band's full width,
                // so they clear it even where it is thickest.
                const design_point p = upper_lid_at(side, 0.2 + i * 0.17);
                const design_point n = upper_lid_normal(side, 0.2 + i * 0.17);
                circle(cr, p.x + n.x * (l.width + 6), p.y + n.y * (l.width + 6), 2.2);
                fill(cr, lighter(l.colour, 0.4));
            }
        }
    }
}

void lashes(cairo_t* cr, int item) {
    const lash_style& l = lash_styles[index_of(item)];
    for (int side : {-1, 1}) {
        for (int i = 0; i < l.count; ++i) {
            // Spreads the roots from t = 0.12 to 0.98 and keeps the innermost corner bare. The max
            // avoids a division by zero for a style with one lash, which would then stand at 0.12.
            const double t = 0.12 + 0.86 * i / std::max(1, l.count - 1);
            const design_point p = upper_lid_at(side, t);
            const design_point n = upper_lid_normal(side, t);
            // Lengths follow the position on the lid, so the cat style with 6 and 32 runs from
            // about 9 at the innermost lash to about 31.5 at the outermost. The lean grows
            // outwards in the same way, by 0.4 over the whole lid.
            const double len = l.len_in + (l.len_out - l.len_in) * t;
            const design_point base{p.x + n.x * 1.5, p.y + n.y * 1.5};
            one_lash(cr, base, n, side, len, l.curl + 0.4 * t, l.width, l.colour);
            if (l.kind == lash_kind::clusters) {
                // A cluster is three lashes from one root: the main one, a shorter one leaning
                // 0.25 less and a still shorter one leaning 0.3 more.
                one_lash(cr, base, n, side, len * 0.8, l.curl + 0.4 * t - 0.25, l.width * 0.8, l.colour);
                one_lash(cr, base, n, side, len * 0.7, l.curl + 0.4 * t + 0.3, l.width * 0.8, l.colour);
            }
            if (l.kind == lash_kind::bold) {
                one_lash(cr, base, n, side, len * 0.85, l.curl + 0.4 * t + 0.15, l.width * 0.7, l.colour);
            }
            if (l.kind == lash_kind::tipped) {
                // Repeats the tip calculation of one_lash with the same curl and length, to put
                // the dot exactly on the lash's end. The two must change together or the dots
                // drift off the tips.
                const double ox = n.x + side * (l.curl + 0.4 * t);
                const double norm = std::hypot(ox, n.y);
                circle(cr, base.x + ox / norm * len, base.y + n.y / norm * len, 3);
                fill(cr, hex(0xf4c430));
            }
        }
        if (l.kind == lash_kind::lower_too) {
            for (int i = 0; i < 6; ++i) {
                // Six short lashes from t = 0.35 to 0.95, pointing down and a little outwards.
                // Their drop grows from 8.4 to 10.8 units towards the corner.
                const double t = 0.35 + 0.6 * i / 5.0;
                const design_point p = lower_lid_at(side, t);
                cairo_move_to(cr, p.x, p.y);
                cairo_line_to(cr, p.x + side * 3, p.y - 7 - 4 * t);
                stroke(cr, l.colour, 2);
            }
        }
    }
}

void eye_shadow(cairo_t* cr, int item) {
    const shadow_style& s = shadow_styles[index_of(item)];
    for (int side : {-1, 1}) {
        const design_point e = side < 0 ? eye_left : eye_right;
        const double wing = (s.kind == shadow_kind::winged) ? 18 : 0;
        const double top = e.y + 60 + s.height;
        // The outline is laid down once before the switch, and each case has to paint it. A new
        // kind that left it unpainted would leave the path to be joined to the next shape drawn.
        lid_area(cr, side, s.height, wing);
        switch (s.kind) {
            case shadow_kind::wash:
            case shadow_kind::winged:
            case shadow_kind::glitter:
                fill_linear(cr, 0, e.y + 20, alpha(s.colour, 0.95), 0, top, alpha(s.second, 0.55));
                break;
            case shadow_kind::two_tone: {
                fill_linear(cr, 0, e.y + 20, alpha(s.second, 0.9), 0, top, alpha(s.second, 0.5));
                saved keep(cr);
                // The first fill has used up the path, so the outline is built again to serve as a
                // clip. It keeps the strong colour, which spreads from the outer corner, within
                // the lid. A cairo clip holds until the state is restored, so saved is scoped to
                // this case; otherwise the second eye would be cut by the first one's clip.
                lid_area(cr, side, s.height, 0);
                cairo_clip(cr);
                const design_point o = upper_lid_at(side, 1);
                glow(cr, o.x, o.y + 10, 55, alpha(s.colour, 0.95));
                break;
            }
            case shadow_kind::smoky:
                fill_linear(cr, 0, e.y + 15, alpha(s.colour, 1.0), 0, top, alpha(s.second, 0.45));
                break;
            case shadow_kind::rainbow: {
                cairo_pattern_t* p = cairo_pattern_create_linear(e.x - 55, 0, e.x + 55, 0);
                // The gradient runs from left to right on both eyes, so the end colours are
                // swapped on the left one. That puts colour next to the nose and second at the
                // outer corner on both sides, with the same middle stop between them.
                const rgba a = side < 0 ? s.second : s.colour;
                const rgba b = side < 0 ? s.colour : s.second;
                cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.9);
                cairo_pattern_add_color_stop_rgba(p, 0.5, 1.0, 0.85, 0.3, 0.9);
                cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 0.9);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                // cairo_set_source took its own reference to the pattern, so this gives up only
                // the one held here.
                cairo_pattern_destroy(p);
                break;
            }
        }
        if (s.kind == shadow_kind::glitter) {
            // The seed depends only on item and side, so a style gets the same specks on every run
            // while its two eyes differ: item 5 uses 54 and 56. Adding or reordering draws from r
            // below would change the pattern.
            rng r(static_cast<std::uint64_t>(item * 10 + side + 5));
            for (int i = 0; i < 40; ++i) {
                const double t = r.uniform(0.05, 0.95);
                const design_point p = upper_lid_at(side, t);
                // Specks start 2 units above the lid and reach up to 0.9 of the shadow's height,
                // 23.4 for a height of 26, which keeps them on the coloured band.
                const double y = p.y + r.uniform(2, s.height * 0.9);
                const double x = p.x + r.uniform(-4, 4);
                circle(cr, x, y, r.uniform(1.2, 2.6));
                fill(cr, alpha(white, 0.9));
            }
        }
    }
}

void blush(cairo_t* cr, int item) {
    const blush_style& b = blush_styles[index_of(item)];
    for (int side : {-1, 1}) {
        const design_point k = side < 0 ? cheek_left : cheek_right;
        switch (b.kind) {
            case blush_kind::round: glow(cr, k.x, k.y, 50, alpha(b.colour, 0.75)); break;
            case blush_kind::oval: {
                saved s(cr);
                cairo_translate(cr, k.x, k.y);
                // The stretch turns the round glow of radius 45 into an oval reaching 67.5 to each
                // side and 36 up and down. saved limits the changed coordinates to this case, so
                // the other cheek is placed from the normal origin.
                cairo_scale(cr, 1.5, 0.8);
                glow(cr, 0, 0, 45, alpha(b.colour, 0.75));
                break;
            }
            case blush_kind::sweep: {
                saved s(cr);
                cairo_translate(cr, k.x + side * 10, k.y + 10);
                // Cairo applies the last transform to the shape first, so the glow is stretched,
                // then tilted, then moved to the cheek. Scaling before rotating in the code would
                // skew it. The tilt takes the sign of side, which makes the cheeks mirror each
                // other.
                cairo_rotate(cr, side * 0.5);
                cairo_scale(cr, 1.7, 0.6);
                glow(cr, 0, 0, 45, alpha(b.colour, 0.8));
                break;
            }
            case blush_kind::freckles: {
                glow(cr, k.x, k.y, 46, alpha(b.colour, 0.6));
                // The fixed seeds, 39 and 41, repeat the same freckles on every run and keep the
                // two cheeks from matching. The freckles have a colour of their own; only the glow
                // under them follows the style.
                rng r(static_cast<std::uint64_t>(40 + side));
                for (int i = 0; i < 9; ++i) {
                    const double x = k.x + r.uniform(-30, 30);
                    const double y = k.y + r.uniform(-5, 28);
                    circle(cr, x, y, r.uniform(2, 3.5));
                    fill(cr, alpha(hex(0xa0522d), 0.7));
                }
                break;
            }
            case blush_kind::hearts:
                glow(cr, k.x, k.y, 44, alpha(b.colour, 0.45));
                heart(cr, k.x - 14, k.y + 6, -26);
                fill(cr, alpha(b.colour, 0.9));
                heart(cr, k.x + 16, k.y - 10, -18);
                fill(cr, alpha(b.colour, 0.9));
                break;
            case blush_kind::big: glow(cr, k.x, k.y + 5, 70, alpha(b.colour, 0.7)); break;
            case blush_kind::stars:
                glow(cr, k.x, k.y, 44, alpha(b.colour, 0.5));
                star(cr, k.x - 12, k.y + 8, 15, 6.5, 5);
                fill(cr, alpha(b.colour, 0.95));
                star(cr, k.x + 16, k.y - 10, 10, 4.5, 5);
                fill(cr, alpha(b.colour, 0.95));
                break;
            case blush_kind::dots:
                glow(cr, k.x - 14, k.y, 24, alpha(b.colour, 0.85));
                glow(cr, k.x + 16, k.y - 4, 24, alpha(b.colour, 0.85));
                break;
            case blush_kind::shimmer:
                glow(cr, k.x, k.y, 50, alpha(b.colour, 0.75));
                ellipse(cr, k.x + side * 10, k.y + 30, 26, 7);
                // The white fades to nothing at 26 units, the half width of the ellipse, so the
                // streak has soft ends although it is only 7 units high to each side.
                fill_radial(cr, k.x + side * 10, k.y + 30, 26, alpha(white, 0.9), alpha(white, 0));
                break;
            case blush_kind::heart:
                heart(cr, k.x, k.y, -80);
                fill_radial(cr, k.x, k.y, 50, alpha(b.colour, 0.8), alpha(b.colour, 0.15));
                break;
        }
    }
}

// These look up the same tables as the painters above, so whatever is coloured with them matches
// the face. They clamp the number in the same way, and 11 gives the colour of item 10.
rgba lip_colour(int item) { return lip_styles[index_of(item)].colour; }
rgba lash_colour(int item) { return lash_styles[index_of(item)].colour; }
rgba shadow_colour(int item) { return shadow_styles[index_of(item)].colour; }
rgba shadow_second_colour(int item) { return shadow_styles[index_of(item)].second; }
rgba liner_colour(int item) { return liner_styles[index_of(item)].colour; }

}  // namespace assetgen::face
