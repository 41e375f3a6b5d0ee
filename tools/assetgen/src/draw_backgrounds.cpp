// The five full-screen backgrounds (the design space, a pixel a unit, y down).
#include <cmath>
#include <numbers>

#include "drawings.hpp"

namespace assetgen::draw {
namespace {

constexpr double pi = std::numbers::pi;

void gradient_sky(cairo_t* cr, double w, double h, rgba top, rgba bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill_linear(cr, 0, 0, top, 0, h, bottom);
}

// The point (x, y) is the centre of the left puff, so the cloud runs from x - 30 * s to x + 102 *
// s. The three puffs and the rectangle that levels the underside form one path with a single fill.
// Filled one by one, the slightly clear white would show brighter where they overlap.
void cloud(cairo_t* cr, double x, double y, double s) {
    circle(cr, x, y, 30 * s);
    circle(cr, x + 34 * s, y - 14 * s, 38 * s);
    circle(cr, x + 72 * s, y, 30 * s);
    cairo_rectangle(cr, x, y - 4 * s, 72 * s, 30 * s);
    fill(cr, alpha(white, 0.95));
}

// x0 is the outer edge at the side of the screen and x1 the inner edge at the top, so the right
// curtain is called with x1 smaller than x0. `left` must agree with that order, since it alone
// sets the sign of the offsets that pull the cloth in to 60 from the outer edge at 0.62 of the
// height.
void curtain(cairo_t* cr, double x0, double x1, double h, bool left) {
    const rgba red = hex(0xd0305a);
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x1, 0);
    if (left) {
        cairo_curve_to(cr, x1 - 20, h * 0.3, x0 + 40, h * 0.5, x0 + 60, h * 0.62);
        cairo_curve_to(cr, x0 + 30, h * 0.8, x0 + 10, h * 0.9, x0, h);
    } else {
        cairo_curve_to(cr, x1 + 20, h * 0.3, x0 - 40, h * 0.5, x0 - 60, h * 0.62);
        cairo_curve_to(cr, x0 - 30, h * 0.8, x0 - 10, h * 0.9, x0, h);
    }
    cairo_close_path(cr);
    // The last argument keeps the path after the fill, so the stroke below can outline the same
    // shape.
    fill_linear(cr, x0, 0, lighter(red, 0.2), x1, 0, darker(red, 0.2), true);
    stroke(cr, darker(red, 0.4), 3);
    // Three folds start at the quarter points of the top, 35, 70 and 105 for a curtain from 0 to
    // 140, and all run together at 50 from the outer edge, just above the gathered waist.
    for (int i = 1; i < 4; ++i) {
        const double x = x0 + (x1 - x0) * i / 4.0;
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x, h * 0.3, x0 + (left ? 40 : -40), h * 0.5, x0 + (left ? 50 : -50), h * 0.6);
        stroke(cr, darker(red, 0.25), 3);
    }
}

// The wire is a cubic curve and the bulbs are placed by evaluating the same curve, so its control
// points and the formulas below must change together. The loop leaves out both ends: a count of 12
// gives 11 bulbs.
void lights(cairo_t* cr, double w, double y, int count) {
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y + 60, w * 0.7, y + 60, w, y);
    stroke(cr, hex(0x5a3a6a), 3);
    const rgba cs[] = {hex(0xffe066), hex(0xff7ab0), hex(0x7fd8ff), hex(0xa0ff8a)};
    for (int i = 1; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double u = 1 - t;
        const double x = 3 * u * u * t * w * 0.3 + 3 * u * t * t * w * 0.7 + t * t * t * w;
        // Both inner control points lie 60 below the ends, so the two middle terms of the curve
        // add up to 3 * u * t * 60. Halfway along, at t = 0.5, the wire hangs 45 below y.
        const double yy = y + 3 * u * t * 60;
        glow(cr, x, yy + 12, 22, alpha(cs[i % 4], 0.6));
        ellipse(cr, x, yy + 12, 7, 10);
        fill(cr, cs[i % 4]);
    }
}

// (x, y) is the middle of the pot's foot, and the leaves grow from its rim 70 * s higher. The fan
// is symmetrical, so `flip` leaves the same seven angles and colours and just reverses which leaf
// overlaps which.
void plant(cairo_t* cr, double x, double y, double s, bool flip) {
    const double f = flip ? -1 : 1;
    rounded_rect(cr, x - 40 * s, y - 70 * s, 80 * s, 70 * s, 10 * s);
    fill_and_line(cr, hex(0xf0f0f0), hex(0xb0b8c8), 2);
    for (int i = 0; i < 7; ++i) {
        // With y down, -pi / 2 points straight up. Leaf 3 is upright and the outer ones lean 0.96
        // radians, about 55 degrees, to either side.
        const double a = -pi / 2 + (i - 3) * 0.32 * f;
        // Restores the transform after each leaf; otherwise every turn would add to the one
        // before.
        saved k(cr);
        cairo_translate(cr, x, y - 70 * s);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 40 * s, 24 * s, 120 * s, 20 * s, 170 * s, 0);
        cairo_curve_to(cr, 120 * s, -20 * s, 40 * s, -24 * s, 0, 0);
        fill_and_line(cr, i % 2 ? hex(0x4fb04f) : hex(0x6cc86a), hex(0x2a7a2a), 2);
    }
}

// (x, y) is the middle of the candle's foot, so callers pass the height of the surface it stands
// on. The glow goes down before the flame, to lie behind it.
void candle(cairo_t* cr, double x, double y, double s) {
    rounded_rect(cr, x - 14 * s, y - 40 * s, 28 * s, 40 * s, 5 * s);
    fill_and_line(cr, hex(0xfff4e0), hex(0xd8c8a8), 1.5);
    glow(cr, x, y - 54 * s, 26 * s, hex(0xffd060, 0.6));
    ellipse(cr, x, y - 52 * s, 6 * s, 11 * s);
    fill(cr, hex(0xffb020));
}

// A shop window's goods on its shelf: the spa's bottles, towels and a plant, or the makeup
// shop's lipsticks, a compact and a polish bottle.
void window_goods(cairo_t* cr, double x, double y, double w, double h, bool spa) {
    // Everything that stands on the shelf is measured upwards from this line by subtracting its
    // height, 72 below the top of a window 100 high.
    const double shelf = y + h * 0.72;
    cairo_rectangle(cr, x + 4, shelf, w - 8, 5);
    fill(cr, hex(0xc8a882));
    if (spa) {
        const rgba bottles[] = {hex(0x7fd8d0), hex(0xff9ec4), hex(0xb8e07a)};
        for (int k = 0; k < 3; ++k) {
            const double bx = x + 10 + k * 17;
            const double bh = 26 + (k % 2) * 8;
            rounded_rect(cr, bx, shelf - bh, 13, bh, 4);
            fill_and_line(cr, bottles[k], darker(bottles[k], 0.3), 1.5);
            rounded_rect(cr, bx + 3, shelf - bh - 6, 7, 7, 2);
            fill(cr, hex(0xffffff));
        }
        for (int k = 0; k < 2; ++k) {
            // The second towel lies one thickness, 12, above the first.
            rounded_rect(cr, x + w - 34, shelf - 12 - k * 12, 28, 12, 6);
            fill_and_line(cr, k == 0 ? hex(0xffffff) : hex(0xffd0e4), hex(0xd0a0b8), 1.5);
        }
        rounded_rect(cr, x + w * 0.5 - 6, y + 8, 12, 14, 3);
        fill(cr, hex(0xd88a5a));
        for (int k = -1; k <= 1; ++k) {
            ellipse(cr, x + w * 0.5 + k * 8, y + 4 + std::abs(k) * 3, 5, 9);
            fill(cr, hex(0x5fb04f));
        }
    } else {
        const rgba lips[] = {hex(0xe8334a), hex(0xff5fa0), hex(0xb0306a)};
        for (int k = 0; k < 3; ++k) {
            const double bx = x + 10 + k * 14;
            rounded_rect(cr, bx, shelf - 18, 10, 18, 2);
            fill_and_line(cr, hex(0xf4c430), hex(0xa07010), 1.2);
            // The stick is 1 narrower than its gold tube on each side, and its top slopes from 30
            // to 34 above the shelf to give the slanted tip.
            cairo_move_to(cr, bx + 1, shelf - 18);
            cairo_line_to(cr, bx + 1, shelf - 30);
            cairo_line_to(cr, bx + 9, shelf - 34);
            cairo_line_to(cr, bx + 9, shelf - 18);
            cairo_close_path(cr);
            fill(cr, lips[k]);
        }
        circle(cr, x + w - 24, shelf - 20, 18);
        fill_and_line(cr, hex(0xff9ec4), hex(0xd0508a), 2);
        circle(cr, x + w - 24, shelf - 20, 11);
        // The gradient's ends, 31 and 9 above the shelf, are the top and bottom of the mirror:
        // centre 20, radius 11.
        fill_linear(cr, 0, shelf - 31, hex(0xffffff), 0, shelf - 9, hex(0xc8e8ff));
        rounded_rect(cr, x + w * 0.5 - 8, y + 10, 16, 20, 5);
        fill_and_line(cr, hex(0xb070e8), darker(hex(0xb070e8), 0.3), 1.5);
        rounded_rect(cr, x + w * 0.5 - 4, y + 2, 8, 9, 2);
        fill(cr, hex(0x3a2a3a));
    }
}

// A little shop of the street: a striped awning with a scalloped edge, a window of goods over a
// box of flowers, and a glazed door with a heart, reaching down to the pavement.
void shop_front(cairo_t* cr, double x, double y, double w, double h, rgba front, bool spa) {
    rounded_rect(cr, x, y, w, h, 10);
    fill_and_line(cr, front, darker(front, 0.3), 3);
    const double band = 40;
    // Six stripes of 34 make 204, the width bg_level passes. The awning does not follow `w`, so a
    // shop of another width needs other numbers here and in the scallops.
    for (int k = 0; k < 6; ++k) {
        cairo_rectangle(cr, x + k * 34, y, 34, band);
        fill(cr, k % 2 ? white : darker(front, 0.2));
    }
    for (int k = 0; k < 6; ++k) {
        // From 0 to pi the arc passes through the larger y, so the half circle hangs below the
        // band. It takes the colour of the stripe above it.
        cairo_arc(cr, x + k * 34 + 17, y + band, 17, 0, pi);
        fill(cr, k % 2 ? white : darker(front, 0.2));
    }
    // The two shops are mirrored, which puts both doors on the side towards the middle of the
    // street. In a width of 204 the spa's window spans 14 to 104 and its door 124 to 188; the
    // other door spans 14 to 78 and the window 100 to 190.
    const double window_x = spa ? x + 14 : x + w - 104;
    const double door_x = spa ? x + 124 : x + 14;
    const double top = y + 78;
    rounded_rect(cr, window_x, top, 90, 100, 8);
    fill_linear(cr, 0, top, hex(0xe8f8ff), 0, top + 100, hex(0xc8e4f8), true);
    stroke(cr, hex(0xffffff), 6);
    window_goods(cr, window_x, top, 90, 100, spa);
    // The earlier stroke used up the window's path and the goods drew their own, so the outline is
    // built again. Its dark line goes over the goods and the white frame.
    rounded_rect(cr, window_x, top, 90, 100, 8);
    stroke(cr, darker(front, 0.35), 2);
    // the flower box under the window
    rounded_rect(cr, window_x - 4, top + 104, 98, 18, 4);
    fill_and_line(cr, hex(0xc08a5a), hex(0x7a5030), 2);
    for (int k = 0; k < 5; ++k) {
        flower_petals(cr, window_x + 8 + k * 20, top + 100, 7, 5);
        fill(cr, k % 2 ? hex(0xffe066) : hex(0xff6fa8));
        circle(cr, window_x + 8 + k * 20, top + 100, 2.5);
        fill(cr, white);
    }
    // the door, glazed, with a heart on its pane
    const double door_top = y + 120;
    // Chosen so that door_top + door_h is y + h - 2, the door's bottom edge; the handle's height
    // is taken from it.
    const double door_h = h - 122;
    cairo_move_to(cr, door_x, y + h - 2);
    cairo_line_to(cr, door_x, door_top + 32);
    // With y down, pi to 2 * pi goes over the top, from the left post to the right one. The radius
    // is half the door's width of 64.
    cairo_arc(cr, door_x + 32, door_top + 32, 32, pi, 2 * pi);
    cairo_line_to(cr, door_x + 64, y + h - 2);
    cairo_close_path(cr);
    fill_and_line(cr, hex(0xb07a4a), hex(0x6a4020), 3);
    ellipse(cr, door_x + 32, door_top + 48, 20, 28);
    fill_and_line(cr, hex(0xd8f0ff), hex(0x6a4020), 2);
    heart(cr, door_x + 32, door_top + 44, 16);
    fill(cr, spa ? hex(0xff6fa8) : hex(0xb070e8));
    // The handle sits on the edge nearer the window, which is the left one for the spa and the
    // right one for the makeup shop.
    circle(cr, door_x + (spa ? 10 : 54), door_top + door_h * 0.55, 4);
    fill(cr, hex(0xf4c430));
    rounded_rect(cr, door_x - 6, y + h - 10, 76, 8, 3);
    fill(cr, darker(front, 0.25));
}

}  // namespace

void bg_loading(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    gradient_sky(cr, w, h, hex(0xffd6ea), hex(0xff9cc8));
    rng r(1);
    for (int i = 0; i < 40; ++i) {
        // Each random value gets its own statement, and no call holds two draws, because C++
        // leaves the order in which arguments are evaluated open. The stars below go on with the
        // same generator, so a change to the hearts moves them too.
        const double x = r.uniform(0, w);
        const double y = r.uniform(0, h);
        heart(cr, x, y, r.uniform(20, 60));
        fill(cr, alpha(white, r.uniform(0.15, 0.35)));
    }
    for (int i = 0; i < 50; ++i) {
        const double x = r.uniform(0, w);
        const double y = r.uniform(0, h);
        star(cr, x, y, r.uniform(4, 10), 1.5, 4);
        fill(cr, alpha(white, 0.7));
    }
}

void bg_title(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    gradient_sky(cr, w, h, hex(0x6a3aa0), hex(0xe878c0));
    // floor with a spotlight
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    fill_linear(cr, 0, h * 0.78, hex(0xb04a8a), 0, h, hex(0x7a2a6a));
    ellipse(cr, w * 0.35, h * 0.86, 260, 60);
    fill_radial(cr, w * 0.35, h * 0.86, 260, hex(0xffffff, 0.45), hex(0xffffff, 0));
    // The beam widens from 0.2 to 0.5 of the width, but its middle stays at 0.35, the centre of
    // the pool of light on the floor.
    cairo_move_to(cr, w * 0.25, 0);
    cairo_line_to(cr, w * 0.45, 0);
    cairo_line_to(cr, w * 0.6, h * 0.86);
    cairo_line_to(cr, w * 0.1, h * 0.86);
    cairo_close_path(cr);
    fill_linear(cr, 0, 0, hex(0xffffff, 0.25), 0, h * 0.86, hex(0xffffff, 0.05));
    curtain(cr, 0, 140, h * 0.85, true);
    // The outer edge comes first here as well, so x1 lies to the left of x0.
    curtain(cr, w, w - 140, h * 0.85, false);
    // Painted after the curtains to cover their straight top edges. The lights come last, since
    // their wire starts at 60, on this band, and sags below it.
    cairo_rectangle(cr, 0, 0, w, 70);
    fill_linear(cr, 0, 0, hex(0xd0305a), 0, 70, hex(0x901a40));
    lights(cr, w, 60, 12);
}

void bg_level(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    gradient_sky(cr, w, h, hex(0x7fd0ff), hex(0xd8f4ff));
    glow(cr, 660, 120, 120, hex(0xfff0a0, 0.9));
    circle(cr, 660, 120, 50);
    fill(cr, hex(0xffe066));
    cloud(cr, 60, 200, 1.0);
    cloud(cr, 420, 110, 0.8);
    cloud(cr, 300, 330, 0.6);
    // a shop on each side of the street and, between them, the wooden arch the dress-up sign hangs
    // from (the sign would hide a shop there): the spa's on the left, the makeup shop on the right
    const rgba fronts[] = {hex(0xffc8e0), hex(0xe0d0ff)};
    for (int i = 0; i < 2; ++i) {
        // 214 is the shop's width of 204 plus the same margin of 10 that the left shop has.
        const double x = i == 0 ? 10 : w - 214;
        shop_front(cr, x, h * 0.5, 204, h * 0.34, fronts[i], i == 0);
    }
    // the dress-up sign hangs by its top edge from (376, 473) in design units: 551 px down
    const rgba wood = hex(0xc08a5a);
    const rgba wood_line = hex(0x7a5030);
    // The posts stand 136 to either side of 376, the sign's line, and start at 540, inside the
    // beam, which is drawn over their tops. These x values are fixed, not shares of `w`, so they
    // must move with the sign.
    for (double x : {240.0, 512.0}) {
        rounded_rect(cr, x - 9, 540, 18, h * 0.84 - 540, 6);
        fill_and_line(cr, wood, wood_line, 3);
    }
    rounded_rect(cr, 204, 530, 344, 24, 10);
    fill_and_line(cr, wood, wood_line, 3);
    for (double x : {214.0, 538.0}) {
        flower_petals(cr, x, 542, 16, 5);
        fill_and_line(cr, hex(0xff8fbf), hex(0xd0508a), 2);
        circle(cr, x, 542, 6);
        fill(cr, hex(0xffe066));
    }
    // pavement and grass
    cairo_rectangle(cr, 0, h * 0.84, w, h * 0.16);
    fill_linear(cr, 0, h * 0.84, hex(0x9ad86a), 0, h, hex(0x5fb04f));
    cairo_rectangle(cr, 0, h * 0.84, w, 18);
    fill(cr, hex(0xe0d8d0));
    rng r(2);
    for (int i = 0; i < 30; ++i) {
        const double x = r.uniform(0, w);
        // Keeps the flowers below the pavement strip and their centres 10 clear of the bottom
        // edge.
        const double y = r.uniform(h * 0.88, h - 10);
        flower_petals(cr, x, y, 10, 5);
        fill(cr, i % 2 ? hex(0xff8fbf) : white);
        circle(cr, x, y, 3);
        fill(cr, hex(0xffe066));
    }
}

void bg_spa(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    gradient_sky(cr, w, h, hex(0xd8f6f4), hex(0xa8e4e0));
    // wall tiles
    for (double y = 0; y < h * 0.82; y += 64) {
        for (double x = 0; x < w; x += 64) {
            rounded_rect(cr, x + 3, y + 3, 58, 58, 8);
            fill(cr, alpha(white, 0.28));
        }
    }
    // a round window with a view of the sky
    circle(cr, w / 2, 150, 110);
    fill_linear(cr, 0, 40, hex(0x9ad8ff), 0, 260, hex(0xe8f8ff), true);
    stroke(cr, hex(0xf0f0f0), 14);
    // No clip is needed: at this size the cloud stays within about 82 of the window's centre, and
    // the ring's inner edge is at 103.
    cloud(cr, w / 2 - 60, 170, 0.6);
    // shelf with candles and stones
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    fill_linear(cr, 0, h * 0.82, hex(0xd8c0a0), 0, h, hex(0xb89a78));
    candle(cr, 640, h * 0.82, 1.0);
    candle(cr, 690, h * 0.82, 0.8);
    candle(cr, 110, h * 0.82, 0.9);
    for (int i = 0; i < 3; ++i) {
        // Each stone is 14 higher, 18 further right and smaller than the last. The heights of
        // neighbours overlap, so the pile shows no gaps.
        ellipse(cr, 40 + i * 18, h * 0.82 - 10 - i * 14, 26 - i * 5, 11 - i * 2);
        fill_and_line(cr, hex(0x8a8a9a), hex(0x5a5a6a), 2);
    }
    plant(cr, 80, h * 0.82 - 60, 1.0, false);
    plant(cr, w - 70, h * 0.82 - 60, 1.0, true);
    rng r(3);
    for (int i = 0; i < 16; ++i) {
        const double x = r.uniform(0, w);
        const double y = r.uniform(0, h * 0.8);
        circle(cr, x, y, r.uniform(8, 22));
        fill_and_line(cr, alpha(white, 0.25), alpha(white, 0.6), 2);
    }
}

void bg_boutique(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    // striped wallpaper
    for (double x = 0; x < w; x += 48) {
        cairo_rectangle(cr, x, 0, 24, h);
        fill(cr, hex(0xffd8ea));
        cairo_rectangle(cr, x + 24, 0, 24, h);
        fill(cr, hex(0xffe8f2));
    }
    // a short wardrobe rail with two dresses beside the girl, clear of her and of the buttons
    // over the top of the screen
    cairo_move_to(cr, 128, 150);
    cairo_line_to(cr, 300, 150);
    stroke(cr, hex(0xb0b8c8), 8);
    for (double x : {128.0, 300.0}) {
        circle(cr, x, 150, 7);
        fill(cr, hex(0x8a9ab0));
    }
    const rgba cs[] = {hex(0x8fd0ff), hex(0xffe066)};
    for (int i = 0; i < 2; ++i) {
        // The dresses hang at 172 and 254. With hems 36 to each side they span 136 to 208 and 218
        // to 290, which leaves 10 between them and keeps both within the rail's ends.
        const double x = 172 + i * 82;
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x, 168);
        stroke(cr, hex(0x8a9ab0), 3);
        cairo_move_to(cr, x - 16, 172);
        cairo_line_to(cr, x + 16, 172);
        cairo_line_to(cr, x + 36, 290);
        cairo_line_to(cr, x - 36, 290);
        cairo_close_path(cr);
        fill_and_line(cr, alpha(cs[i], 0.85), alpha(darker(cs[i], 0.3), 0.85), 2);
    }
    // parquet floor and a round rug
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
    fill_linear(cr, 0, h * 0.8, hex(0xe0b080), 0, h, hex(0xb08050));
    for (double x = 0; x < w; x += 64) {
        cairo_move_to(cr, x, h * 0.8);
        cairo_line_to(cr, x - 40, h);
        stroke(cr, hex(0xa07040, 0.5), 2);
    }
    // 390 is also clothes::centre_x, the line the doll stands on, so the rug must move if she
    // does.
    ellipse(cr, 390, h * 0.9, 230, 50);
    fill_and_line(cr, hex(0xff8fbf), hex(0xd0508a), 4);
    ellipse(cr, 390, h * 0.9, 180, 36);
    stroke(cr, alpha(white, 0.8), 4);
    rng r(6);
    for (int i = 0; i < 30; ++i) {
        const double x = r.uniform(0, w);
        // Stops at 0.75 of the height to keep the sparkles on the wall, above the floor that
        // starts at 0.8.
        const double y = r.uniform(0, h * 0.75);
        star(cr, x, y, r.uniform(4, 9), 1.5, 4);
        fill(cr, alpha(white, 0.7));
    }
}

}  // namespace assetgen::draw
