// Necklaces, earrings, hair nets and flowers (dress-up design space, y up; the earrings are drawn
// in face space, where the ears are big enough to hang them precisely, at the doll's ear lobes).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "clothes.hpp"
#include "face.hpp"

namespace assetgen::clothes {
namespace {

// Draws the doll's necklaces, earrings, hair nets and hair flowers with cairo on the caller's
// context. The four functions at the end take an item number, pick a design by a switch or a style
// table, and build it from the small shape helpers above them. Necklaces hang on one shared curve,
// chain_at, which gives both the line of a chain and the places of beads and blossoms on it.
// Shapes are painted back to front, so the order of calls decides what covers what. Transforms and
// clips are held by scoped `saved` objects, which keep them from reaching later drawing.
constexpr double pi = std::numbers::pi;
constexpr double neck_x = 393;

// Turns an item number counted from 1 into an array index and pulls strays to the nearest end:
// with a count of 9, item 0 gives index 0 and item 12 gives index 8. The count must be at least 1.
std::size_t index_of(int item, int count) { return static_cast<std::size_t>(std::clamp(item, 1, count) - 1); }

// The U of a necklace round the neck, t 0..1 from its left end to its right end.
design_point chain_at(double half_w, double bottom, double t) {
    const design_point p0{neck_x - half_w, 700};
    // The control point lies as far under `bottom` as the ends lie above it, which makes `bottom`
    // the true lowest point of the curve: for 664 it is at 628, and t 0.5 gives 0.25 * 700 + 0.5 *
    // 628 + 0.25 * 700 = 664.
    const design_point p1{neck_x, 2 * bottom - 700};
    const design_point p2{neck_x + half_w, 700};
    const double u = 1 - t;
    // The control point is midway in x, so equal steps of t are equal steps sideways, not along
    // the curve: points lie further apart on the steep sides than at the bottom.
    return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

// Draws the curve twice in 24 straight pieces, first dark and 1.2 wider, then in its colour, which
// leaves a dark rim of 0.6 on both sides. An even number of pieces puts a corner at t 0.5, so the
// line reaches `bottom`.
void chain(cairo_t* cr, double half_w, double bottom, rgba colour, double width) {
    for (int i = 0; i <= 24; ++i) {
        const design_point p = chain_at(half_w, bottom, i / 24.0);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    stroke(cr, darker(colour, 0.35), width + 1.2);
    // The path is built again because the first stroke used it up.
    for (int i = 0; i <= 24; ++i) {
        const design_point p = chain_at(half_w, bottom, i / 24.0);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    stroke(cr, colour, width);
}

// Each bead sits in the middle of its share of t, so none is on an end: with 15 beads the first is
// at t 0.033 and the eighth at 0.5, the lowest point. `colours` must not be empty, since its size
// is the divisor that cycles through them.
void beads(cairo_t* cr, double half_w, double bottom, int count, double r, std::initializer_list<rgba> colours) {
    const std::vector<rgba> cs(colours);
    for (int i = 0; i < count; ++i) {
        const design_point p = chain_at(half_w, bottom, (i + 0.5) / count);
        circle(cr, p.x, p.y, r);
        const rgba c = cs[static_cast<std::size_t>(i) % cs.size()];
        fill_radial(cr, p.x - r * 0.3, p.y + r * 0.3, r * 1.4, lighter(c, 0.6), c, true);
        stroke(cr, darker(c, 0.35), 0.8);
    }
}

// A kite-shaped stone reaching r up, 1.2 r down and 0.8 r to each side of (x, y). To hang one,
// place its top at the chain: r 8 at y 658 tops out at 666, just under a chain whose bottom is
// 667.
void gem(cairo_t* cr, double x, double y, double r, rgba c) {
    cairo_move_to(cr, x, y + r);
    cairo_line_to(cr, x + r * 0.8, y + r * 0.2);
    cairo_line_to(cr, x, y - r * 1.2);
    cairo_line_to(cr, x - r * 0.8, y + r * 0.2);
    cairo_close_path(cr);
    fill_and_line(cr, c, darker(c, 0.4), 1);
    shine(cr, x - r * 0.25, y + r * 0.2, r * 0.2, r * 0.3, 0.8);
}

// ---------------------------------------------------------------- earrings (face space)
void ear_pair(cairo_t* cr, int item, int side) {
    // the doll's ear lobe (the makeover face's, at 214 from the axis and 442 high, in head_space),
    // peeping out of her hair, so the earring hangs from her ear whatever hair she wears
    const double x = face::centre_x + side * 214 * head_scale;
    const double y = eye_line_y + (442 - eye_line_y) * head_scale;
    // The lobe sits 4 towards the face and 14 up from the hanging point (x, y), so its lower edge
    // is at y - 6 and the earring, painted after it, starts on the lobe.
    ellipse(cr, x - side * 4, y + 14, 15, 20);
    fill_and_line(cr, face::skin, face::skin_line, 3);
    const rgba gold = hex(0xf4c430);
    const rgba silver = hex(0xd0d8e4);
    switch (item) {
        case 1:  // gold hoops
            // A centre 38 down with radius 38 puts the top of the ring on the hanging point. The
            // dark ring shows as a rim of 2.5 on both edges of the gold one.
            circle(cr, x, y - 38, 38);
            stroke(cr, darker(gold, 0.3), 14);
            circle(cr, x, y - 38, 38);
            stroke(cr, gold, 9);
            break;
        case 2:  // pearl studs
            circle(cr, x, y - 4, 20);
            fill_radial(cr, x - 6, y + 2, 26, white, hex(0xe8dcd0), true);
            stroke(cr, hex(0xb8a898), 2);
            break;
        case 3:  // pink heart drops
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 50);
            stroke(cr, gold, 5);
            heart(cr, x, y - 88, -64);
            fill_and_line(cr, hex(0xff5fa0), hex(0xb0306a), 3);
            shine(cr, x - 12, y - 78, 6, 8, 0.8);
            break;
        case 4:  // blue chandelier
            cairo_move_to(cr, x - 28, y - 40);
            cairo_curve_to(cr, x - 16, y - 70, x + 16, y - 70, x + 28, y - 40);
            stroke(cr, silver, 6);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 60);
            stroke(cr, silver, 5);
            for (int i = -1; i <= 1; ++i) {
                gem(cr, x + i * 28, y - 80 - (i == 0 ? 30 : 0), 18, hex(0x3b8fe0));
            }
            break;
        case 5:  // dangling silver stars
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 70);
            stroke(cr, silver, 5);
            star(cr, x, y - 100, 38, 16, 5);
            fill_and_line(cr, silver, hex(0x7a8494), 3);
            break;
        case 6:  // cherries
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x - 8, y - 30, x - 24, y - 50, x - 21, y - 80);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y - 30, x + 24, y - 50, x + 21, y - 80);
            stroke(cr, hex(0x3a8a2e), 6);
            // The stems end at y - 80, 2 below the top of each cherry, so the fruit painted over
            // them hides the join.
            for (int s : {-1, 1}) {
                circle(cr, x + s * 21, y - 100, 22);
                fill_radial(cr, x + s * 21 - 7, y - 92, 28, hex(0xff6070), hex(0xc8102e), true);
                stroke(cr, hex(0x800018), 2);
            }
            break;
        case 7:  // teal feather
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 30);
            stroke(cr, gold, 5);
            ellipse(cr, x, y - 110, 26, 80);
            fill_linear(cr, 0, y - 30, hex(0x1fc8c0), 0, y - 190, hex(0x2a5fb8), true);
            stroke(cr, hex(0x1a4a7a), 2);
            cairo_move_to(cr, x, y - 30);
            cairo_line_to(cr, x, y - 190);
            stroke(cr, white, 3);
            break;
        case 8: {  // crescent moon
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 40);
            stroke(cr, gold, 5);
            // Lasts to the end of this case, so the clip and the fill rule are gone before the
            // other ear is drawn.
            saved keep(cr);
            cairo_rectangle(cr, x - 60, y - 150, 120, 120);
            // With the even-odd rule the clip is the rectangle minus this circle. The circle
            // sticks out 4 past the rectangle, where the rule lets paint through, but the moon's
            // disc reaches only about 48 from x and does not get there. The shift by side * 22
            // opens both crescents away from the face, as mirror images.
            circle(cr, x + side * 22, y - 80, 42);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            circle(cr, x, y - 90, 48);
            fill_and_line(cr, gold, darker(gold, 0.35), 3);
            break;
        }
        case 9:  // purple teardrops
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 44);
            stroke(cr, silver, 5);
            cairo_move_to(cr, x, y - 44);
            cairo_curve_to(cr, x + 40, y - 100, x + 30, y - 150, x, y - 150);
            cairo_curve_to(cr, x - 30, y - 150, x - 40, y - 100, x, y - 44);
            cairo_close_path(cr);
            fill_and_line(cr, hex(0x9a4fd8), hex(0x5a2a8a), 3);
            shine(cr, x - 10, y - 110, 7, 14, 0.7);
            break;
        default: {  // rainbow beads on a chain
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 170);
            stroke(cr, gold, 4);
            const rgba cs[] = {hex(0xe8334a), hex(0xff9a2a), hex(0xf4c430),
                               hex(0x3fbf5f), hex(0x3b8fe0), hex(0x8a4fd8)};
            for (int i = 0; i < 6; ++i) {
                // Beads of radius 14 set 28 apart just touch, and the last is centred at y - 168,
                // 2 above the end of the chain.
                circle(cr, x, y - 28 - i * 28, 14);
                fill_and_line(cr, cs[i], darker(cs[i], 0.4), 1.5);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- hair nets
struct net_style {
    rgba colour;
    bool diamond;
    bool pearls;
    bool bow;
    double length;  // how far below the head the bag hangs
};

constexpr std::array<net_style, 9> net_styles{{
    {hex(0xff7fb0), true, true, true, 0},
    {hex(0xf4c430), false, true, false, 10},
    {hex(0x2a2a3a), true, false, true, 20},
    {hex(0xf4f0f8), true, true, false, 5},
    {hex(0x3b8fe0), false, false, true, 15},
    {hex(0xb88fe8), true, true, true, 24},
    {hex(0x5fd0a0), false, true, false, 0},
    {hex(0xe8334a), true, false, true, 10},
    {hex(0xc0c8d8), false, true, true, 20},
}};

// The net worn at the back of the head, as a snood: it hugs the crown and the back of the hair,
// a little wider than her head, and gathers low behind it (`length` further down).
void net_bag(cairo_t* cr, double length) {
    // Leaves the outline as the current path for the caller to fill and clip. Only the bottom and
    // the control points beside it move with `length`: 0 ends the bag at y 676, 24 at 652.
    const double x = 395;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, 889);
    cairo_curve_to(cr, x + 56, 889, x + 88, 858, x + 90, 800);
    cairo_curve_to(cr, x + 92, 740, x + 74, 690 - length, x, 676 - length);
    cairo_curve_to(cr, x - 74, 690 - length, x - 92, 740, x - 90, 800);
    cairo_curve_to(cr, x - 88, 858, x - 56, 889, x, 889);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- flowers
void rose(cairo_t* cr, double x, double y, double r, rgba c) {
    circle(cr, x, y, r);
    fill_and_line(cr, c, darker(c, 0.35), 1.2);
    for (int i = 0; i < 3; ++i) {
        // The arcs shrink to 0.75, 0.53 and 0.31 of r, and each spans 1.3 pi from a start turned
        // 0.3 pi further than the last, which gives the look of folded petals. For r 17 the radii
        // are 12.75, 9.01 and 5.27.
        const double rr = r * (0.75 - i * 0.22);
        cairo_arc(cr, x + (i % 2 ? 1.5 : -1.5), y, rr, pi * (0.1 + i * 0.3), pi * (1.4 + i * 0.3));
        stroke(cr, darker(c, 0.3), 1.4);
    }
}

void daisy(cairo_t* cr, double x, double y, double r) {
    flower_petals(cr, x, y, r, 10);
    fill_and_line(cr, white, hex(0xc8c8d8), 0.8);
    circle(cr, x, y, r * 0.3);
    fill(cr, hex(0xf4c430));
}

void sunflower(cairo_t* cr, double x, double y, double r) {
    flower_petals(cr, x, y, r, 14);
    fill_and_line(cr, hex(0xffd82a), hex(0xc89a10), 0.8);
    circle(cr, x, y, r * 0.4);
    fill(cr, hex(0x6a3a1a));
    // The fixed seed gives each sunflower the same scatter, scaled to its size.
    rng rr(8);
    for (int i = 0; i < 10; ++i) {
        // Offsets within 0.28 r on both axes stay at most 0.396 r from the centre, inside the 0.4
        // r disc. Drawing dx and dy in separate statements fixes their order, which C++ leaves
        // open for function arguments.
        const double dx = rr.uniform(-r * 0.28, r * 0.28);
        const double dy = rr.uniform(-r * 0.28, r * 0.28);
        circle(cr, x + dx, y + dy, 1);
        fill(cr, hex(0x3a2010));
    }
}

void lily(cairo_t* cr, double x, double y, double r, rgba c) {
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * pi * i / 6 + 0.3;
        // Ends with each turn of the loop, so the rotations do not add up and each petal starts
        // from the flower's own centre.
        saved s(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, r * 0.4, r * 0.35, r * 0.8, r * 0.2, r, 0);
        cairo_curve_to(cr, r * 0.8, -r * 0.2, r * 0.4, -r * 0.35, 0, 0);
        fill_and_line(cr, c, darker(c, 0.35), 1);
    }
    circle(cr, x, y, r * 0.15);
    fill(cr, hex(0xfff080));
}

// The leaf is drawn along the x axis from its stalk end and the rotation aims it. With y up a
// negative angle points down: length 28 at -0.6 from (500, 742) puts the tip near (523, 726).
void leaf(cairo_t* cr, double x, double y, double len, double angle) {
    saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, len * 0.3, len * 0.7, len * 0.25, len, 0);
    cairo_curve_to(cr, len * 0.7, -len * 0.25, len * 0.3, -len * 0.3, 0, 0);
    fill_and_line(cr, hex(0x4fb04f), hex(0x2a7a2a), 1);
}

}  // namespace

// Items 1 to 9 have a case; any other number, 10 included, gets the last design. Pendants are
// placed by hand against the chain's `bottom`, so the two have to be changed together.
void necklace(cairo_t* cr, int item) {
    const rgba gold = hex(0xf4c430);
    const rgba silver = hex(0xd0d8e4);
    switch (item) {
        case 1:  // pearls
            beads(cr, 26, 664, 15, 3.2, {hex(0xfffaf0)});
            break;
        case 2:  // gold chain, heart pendant
            chain(cr, 24, 668, gold, 1.6);
            heart(cr, neck_x, 661, -15);
            fill_and_line(cr, hex(0xff4f7a), darker(gold, 0.2), 1.5);
            break;
        case 3:  // rainbow beads, big
            beads(cr, 34, 655, 13, 4.5,
                  {hex(0xe8334a), hex(0xff9a2a), hex(0xf4c430), hex(0x3fbf5f), hex(0x3b8fe0), hex(0x8a4fd8)});
            break;
        case 4:  // velvet choker with a gem
            rounded_rect(cr, neck_x - 14, 684, 28, 8, 3);
            fill(cr, hex(0x2a1a2a));
            gem(cr, neck_x, 683, 5, hex(0xe8334a));
            break;
        case 5:  // silver chain, blue drop
            chain(cr, 22, 667, silver, 1.4);
            gem(cr, neck_x, 658, 8, hex(0x3b8fe0));
            break;
        case 6:  // gold chain, star
            chain(cr, 24, 666, gold, 1.6);
            star(cr, neck_x, 658, 10, 4.2, 5);
            fill_and_line(cr, gold, darker(gold, 0.4), 1);
            break;
        case 7: {  // pink flower chain
            chain(cr, 26, 662, hex(0x3fbf5f), 1.4);
            for (int i = 0; i < 7; ++i) {
                // Uses the same 26 and 662 as the chain, or the blossoms would leave it. The
                // fourth of seven falls on t 0.5, the lowest point, and gets the stronger pink.
                const design_point p = chain_at(26, 662, (i + 0.5) / 7);
                flower_petals(cr, p.x, p.y, 5, 5, i * 0.5);
                fill(cr, i == 3 ? hex(0xff4f8f) : hex(0xff9ec4));
                circle(cr, p.x, p.y, 1.4);
                fill(cr, hex(0xfff080));
            }
            break;
        }
        case 8:  // two strands: pearls and gold
            chain(cr, 22, 672, gold, 1.4);
            beads(cr, 30, 656, 15, 2.8, {hex(0xfffaf0)});
            break;
        case 9:  // ribbon with a cameo
            chain(cr, 20, 670, hex(0xff7fb0), 3);
            ellipse(cr, neck_x, 662, 8, 10);
            fill_and_line(cr, hex(0xfff0e0), gold, 2);
            ellipse(cr, neck_x, 662, 4, 6);
            fill(cr, hex(0xd89aa8));
            break;
        default:  // turquoise and shells
            beads(cr, 30, 656, 11, 4, {hex(0x25b8c9), hex(0xfff0e0)});
            break;
    }
}

void earrings(cairo_t* cr, int item) {
    saved s(cr);
    // ear_pair works in face coordinates, so this transform has to be in place before both calls.
    face::face_to_dressup(cr);
    // Unlike in `necklace`, a number below 1 becomes the first design and not the last.
    const int n = std::clamp(item, 1, 10);
    ear_pair(cr, n, -1);
    ear_pair(cr, n, 1);
}

void hair_net(cairo_t* cr, int item) {
    const net_style& n = net_styles[index_of(item, 9)];
    net_bag(cr, n.length);
    fill_keep(cr, alpha(n.colour, 0.45));
    {
        saved s(cr);
        cairo_clip_preserve(cr);
        // Drops the outline that the clip preserved; otherwise the stroke after the loop would
        // draw it along with the mesh.
        cairo_new_path(cr);
        const double step = 7;
        // The range is far wider than the net because the diamond lines lean 200 to either side of
        // 395 + k between y 600 and 900. Near the crown, at y 889, a line has moved about 185
        // sideways, so k near -275 is needed to reach the net's left side at 305. The clip cuts
        // off the rest.
        for (double k = -300; k < 300; k += step) {
            if (n.diamond) {
                cairo_move_to(cr, 395 + k - 200, 600);
                cairo_line_to(cr, 395 + k + 200, 900);
                cairo_move_to(cr, 395 + k + 200, 600);
                cairo_line_to(cr, 395 + k - 200, 900);
            } else {
                cairo_move_to(cr, 395 + k, 600);
                cairo_line_to(cr, 395 + k, 900);
                cairo_move_to(cr, 280, 750 + k);
                cairo_line_to(cr, 510, 750 + k);
            }
        }
        stroke(cr, darker(n.colour, 0.3), 0.9);
    }
    // a scalloped lace edge, with pearls along it, where the net shows round her hair
    for (int i = 0; i < 20; ++i) {
        // The dots run from 0.08 pi to 0.92 pi, over the crown and down to about y 821 on both
        // sides. Dividing by 19, one less than their number, puts the last dot on the end of that
        // range.
        const double a = pi * (0.08 + 0.84 * i / 19.0);
        const double x = 395 + std::cos(a) * 91;
        const double y = 800 + std::sin(a) * 85;
        circle(cr, x, y, 4);
        fill_and_line(cr, lighter(n.colour, 0.3), darker(n.colour, 0.35), 0.8);
        if (n.pearls && i % 2 == 0) {
            circle(cr, x, y, 1.8);
            fill(cr, hex(0xfffaf0));
        }
    }
    if (n.bow) {
        // At x 478 the lace runs at about y 835, so the bow sits on it and, painted last, covers
        // the dots there.
        const double bx = 478;
        const double by = 832;
        ellipse(cr, bx - 12, by + 4, 13, 8);
        fill_and_line(cr, n.colour, darker(n.colour, 0.4), 1.5);
        ellipse(cr, bx + 12, by - 4, 13, 8);
        fill_and_line(cr, n.colour, darker(n.colour, 0.4), 1.5);
        circle(cr, bx, by, 5);
        fill(cr, darker(n.colour, 0.2));
    }
}

void flower(cairo_t* cr, int item) {
    // a little spray tucked into her hair at the side of the head, over the hair's edge
    leaf(cr, 500, 742, 28, -0.6);
    leaf(cr, 494, 724, 24, -1.3);
    leaf(cr, 476, 726, 22, -2.0);
    // In each spray the largest blossom comes first and the smaller ones overlap it where they
    // meet. The clamp leaves only item 4 for the default case.
    switch (std::clamp(item, 1, 4)) {
        case 1:
            rose(cr, 486, 752, 17, hex(0xff4f7a));
            rose(cr, 512, 734, 13, hex(0xff8fb0));
            rose(cr, 478, 722, 11, hex(0xff8fb0));
            break;
        case 2:
            daisy(cr, 488, 746, 22);
            daisy(cr, 516, 724, 15);
            daisy(cr, 478, 714, 12);
            break;
        case 3:
            sunflower(cr, 492, 740, 27);
            sunflower(cr, 526, 716, 11);
            break;
        default:
            lily(cr, 488, 742, 24, hex(0xb070e8));
            lily(cr, 518, 718, 16, hex(0x8fb0ff));
            lily(cr, 476, 712, 13, hex(0xd0a0ff));
            break;
    }
}

}  // namespace assetgen::clothes
