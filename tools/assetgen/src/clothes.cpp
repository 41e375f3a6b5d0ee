// The dress-up doll's dresses and shoes (dress-up design space, y up).
#include "clothes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "face.hpp"

namespace assetgen::clothes {
namespace {

// Draws the doll's dresses and shoes with cairo from two style tables, where a design is a row of
// colours and kinds. A dress is painted back to front: puff sleeves, skirt, bodice, details of the
// top, sash. The bodice and, tutu apart, the skirt share a method: a path function traces the
// outline, it is filled, a pattern is stamped through a clip, and the outline is traced again for
// the line. All parts but the skirt are drawn under a lifted_top, which stretches the space
// upwards from the waist. Both shoes come from one routine that mirrors by a sign.
constexpr double pi = std::numbers::pi;
constexpr double cx = centre_x;

// Items count from 1 and the tables from 0. A number off either end takes the nearest row: with
// ten rows, 0 gives index 0 and 11 gives index 9.
std::size_t index_of(int item, int count) { return static_cast<std::size_t>(std::clamp(item, 1, count) - 1); }

// ---------------------------------------------------------------- dresses
enum class top_kind { straps, puff_sleeves, off_shoulder, sweetheart, sailor };
enum class skirt_kind { a_line, ball_gown, mermaid, tiered, tutu, straight };
enum class pattern_kind { none, dots, stripes, stars, flowers, hearts, sparkles };

// hem_y is the height of the hem, so a smaller number makes a longer dress; hem_half is half the
// hem's width.
struct dress_style {
    rgba main, trim;
    double hem_y, hem_half;
    top_kind top;
    skirt_kind skirt;
    pattern_kind pattern;
    bool sash;
};

// The sizes are tied to the kinds: skirt_path and `pattern` hold fixed coordinates that suit these
// rows, so check both when changing a hem or pairing a pattern with another skirt.
constexpr std::array<dress_style, 10> dress_styles{{
    {hex(0xff8fbf), hex(0xffffff), 300, 104, top_kind::straps, skirt_kind::a_line, pattern_kind::hearts, false},
    {hex(0x7fc0ff), hex(0xe8f4ff), 272, 122, top_kind::puff_sleeves, skirt_kind::ball_gown, pattern_kind::sparkles,
     true},
    {hex(0xffd84a), hex(0xffffff), 310, 100, top_kind::straps, skirt_kind::a_line, pattern_kind::dots, true},
    {hex(0x9a5fd8), hex(0xe8c8ff), 262, 100, top_kind::sweetheart, skirt_kind::mermaid, pattern_kind::sparkles, false},
    {hex(0xe8334a), hex(0xffd0d8), 296, 116, top_kind::off_shoulder, skirt_kind::tiered, pattern_kind::none, false},
    {hex(0x5fcf7f), hex(0xfff0a0), 274, 118, top_kind::puff_sleeves, skirt_kind::ball_gown, pattern_kind::flowers,
     true},
    {hex(0x3fd0d0), hex(0xd8ffff), 350, 124, top_kind::straps, skirt_kind::tutu, pattern_kind::stars, false},
    {hex(0xfff4f8), hex(0xf4c430), 272, 124, top_kind::sweetheart, skirt_kind::ball_gown, pattern_kind::stars, true},
    {hex(0xff9a3a), hex(0xffffff), 316, 90, top_kind::off_shoulder, skirt_kind::straight, pattern_kind::stripes, false},
    {hex(0x2a3f7a), hex(0xffffff), 300, 104, top_kind::sailor, skirt_kind::a_line, pattern_kind::dots, false},
}};

// Traces the outline without painting it: down the left side, along the hem, up the right side and
// closed across the waist. The two switches hold the same curves mirrored and in reverse order, so
// a change in one needs its twin in the other.
void skirt_path(cairo_t* cr, const dress_style& d) {
    const double w0 = 50;  // half the waist
    const double hw = d.hem_half;
    const double hy = d.hem_y;
    cairo_move_to(cr, cx - w0, waist_y);
    switch (d.skirt) {
        case skirt_kind::a_line:
        case skirt_kind::tiered:
        case skirt_kind::straight:
            cairo_curve_to(cr, cx - w0 - 10, waist_y - 40, cx - hw + 10, hy + 60, cx - hw, hy);
            break;
        case skirt_kind::ball_gown:
        case skirt_kind::tutu:
            // close over the hips, where her hands rest, then a wide bell
            cairo_curve_to(cr, cx - w0 - 16, waist_y - 50, cx - hw, hy + 190, cx - hw, hy);
            break;
        case skirt_kind::mermaid:
            // The narrow knee at y 280 is fixed and does not follow hem_y. The flare starts there,
            // so the hem has to lie lower, as the table's 262 does.
            cairo_curve_to(cr, cx - w0 - 10, waist_y - 100, cx - 46, 330, cx - 44, 280);
            cairo_curve_to(cr, cx - 46, 230, cx - hw + 30, hy + 40, cx - hw, hy);
            break;
    }
    // the hem
    const int waves = d.skirt == skirt_kind::tutu ? 12 : 6;
    // Each scallop takes an equal share of the hem: a half-width of 104 in 6 waves makes each 34.7
    // wide. The last one ends at cx + hw, where the right side takes over.
    for (int i = 1; i <= waves; ++i) {
        const double x0 = cx - hw + 2 * hw * (i - 1) / waves;
        const double x1 = cx - hw + 2 * hw * i / waves;
        // A curve with both control points at one depth reaches three quarters of it, so the hem
        // sags 10.5 on a tutu and 6 on the others.
        const double dip = d.skirt == skirt_kind::tutu ? 14 : 8;
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, hy - dip, x0 + (x1 - x0) * 0.75, hy - dip, x1, hy);
    }
    switch (d.skirt) {
        case skirt_kind::a_line:
        case skirt_kind::tiered:
        case skirt_kind::straight:
            cairo_curve_to(cr, cx + hw - 10, hy + 60, cx + w0 + 10, waist_y - 40, cx + w0, waist_y);
            break;
        case skirt_kind::ball_gown:
        case skirt_kind::tutu:
            cairo_curve_to(cr, cx + hw, hy + 190, cx + w0 + 16, waist_y - 50, cx + w0, waist_y);
            break;
        case skirt_kind::mermaid:
            cairo_curve_to(cr, cx + hw - 30, hy + 40, cx + 46, 230, cx + 44, 280);
            cairo_curve_to(cr, cx + 46, 330, cx + w0 + 10, waist_y - 100, cx + w0, waist_y);
            break;
    }
    cairo_close_path(cr);
}

// The top over her chest, from the high waist of a child's dress up to just under the shoulders.
void bodice_path(cairo_t* cr, const dress_style& d) {
    const double top = d.top == top_kind::off_shoulder ? 664 : 661;
    // Starts 4 under the waist and 2 wider on each side than the skirt's top, so the bodice,
    // painted later, covers the upper edge of the skirt.
    cairo_move_to(cr, cx - 52, waist_y - 4);
    cairo_curve_to(cr, cx - 56, 612, cx - 58, 636, cx - 57, top);
    if (d.top == top_kind::sweetheart) {
        cairo_curve_to(cr, cx - 44, top + 16, cx - 12, top + 14, cx, top - 2);
        cairo_curve_to(cr, cx + 12, top + 14, cx + 44, top + 16, cx + 57, top);
    } else if (d.top == top_kind::sailor) {
        cairo_line_to(cr, cx - 14, 672);
        cairo_line_to(cr, cx, 650);
        cairo_line_to(cr, cx + 14, 672);
        cairo_line_to(cr, cx + 57, top);
    } else {
        cairo_curve_to(cr, cx - 32, top + 6, cx + 32, top + 6, cx + 57, top);
    }
    cairo_curve_to(cr, cx + 58, 636, cx + 56, 612, cx + 52, waist_y - 4);
    cairo_close_path(cr);
}

// Stamps shapes over a fixed area larger than the garment and relies on the caller's clip to trim
// them. The random kinds take their places from `seed`, so a dress keeps its scatter from one
// drawing to the next.
void pattern(cairo_t* cr, const dress_style& d, int seed) {
    rng r(static_cast<std::uint64_t>(seed));
    const rgba t = d.trim;
    switch (d.pattern) {
        case pattern_kind::none: break;
        case pattern_kind::dots:
            for (double y = 140; y < 690; y += 22) {
                // Rows are 22 apart, so the quotient grows by one per row and its parity
                // alternates: 140 / 22 = 6 gives no shift, 162 / 22 = 7 shifts the row by 11, half
                // the spacing. The row step and this divisor must stay equal.
                for (double x = cx - 160 + (static_cast<int>(y) / 22 % 2) * 11; x < cx + 160; x += 22) {
                    circle(cr, x, y, 4.5);
                    fill(cr, alpha(t, 0.9));
                }
            }
            break;
        case pattern_kind::stripes:
            // Bands 11 high every 26 leave 15 of the dress colour between them. Their width of 340
            // exceeds the widest hem in the table, 248.
            for (double y = 120; y < 690; y += 26) {
                cairo_rectangle(cr, cx - 170, y, 340, 11);
                fill(cr, alpha(t, 0.85));
            }
            break;
        case pattern_kind::stars:
            for (int i = 0; i < 36; ++i) {
                const double x = r.uniform(cx - 150, cx + 150);
                const double y = r.uniform(130, 664);
                star(cr, x, y, r.uniform(5, 9), 2.8, 5);
                fill(cr, alpha(t, 0.95));
            }
            break;
        case pattern_kind::flowers:
            for (int i = 0; i < 26; ++i) {
                const double x = r.uniform(cx - 150, cx + 150);
                const double y = r.uniform(150, 664);
                flower_petals(cr, x, y, 9, 5, r.uniform(0, pi));
                fill(cr, alpha(white, 0.95));
                circle(cr, x, y, 3);
                fill(cr, t);
            }
            break;
        case pattern_kind::hearts:
            for (int i = 0; i < 26; ++i) {
                // A tighter area than the other scatters use, starting at y 300, the hem of the
                // one dress with hearts. A longer dress with hearts would stay bare below that.
                const double x = r.uniform(cx - 120, cx + 120);
                const double y = r.uniform(300, 664);
                heart(cr, x, y, -r.uniform(12, 17));
                fill(cr, alpha(t, 0.9));
            }
            break;
        case pattern_kind::sparkles:
            for (int i = 0; i < 60; ++i) {
                const double x = r.uniform(cx - 160, cx + 160);
                const double y = r.uniform(130, 664);
                star(cr, x, y, r.uniform(3, 6), 1.2, 4);
                fill(cr, alpha(white, 0.95));
            }
            break;
    }
}

// ---------------------------------------------------------------- shoes
enum class shoe_kind { flats, heels, sneakers, boots, sandals, mary_janes, pumps, platforms, rain_boots, bow_heels };

struct shoe_style {
    rgba colour, detail;
    shoe_kind kind;
};

constexpr std::array<shoe_style, 10> shoe_styles{{
    {hex(0xff9ec4), hex(0xffffff), shoe_kind::flats},
    {hex(0xe8334a), hex(0xffd0d8), shoe_kind::heels},
    {hex(0xffffff), hex(0x3b6fe0), shoe_kind::sneakers},
    {hex(0x8a5a36), hex(0xd8a870), shoe_kind::boots},
    {hex(0xf4c430), hex(0xfff0a0), shoe_kind::sandals},
    {hex(0x222222), hex(0xf4c430), shoe_kind::mary_janes},
    {hex(0x3b8fe0), hex(0xd8f0ff), shoe_kind::pumps},
    {hex(0x8a4fd8), hex(0xe8c8ff), shoe_kind::platforms},
    {hex(0xffd82a), hex(0x3a8ad0), shoe_kind::rain_boots},
    {hex(0xd8c8f8), hex(0xff7fb0), shoe_kind::bow_heels},
}};

// Draws a shoe round the foot point `f`, back to front: shaft, heel, sole, upper, details. `side`
// is -1 or 1, and multiplying the x offsets by it mirrors the shoe.
void one_shoe(cairo_t* cr, const shoe_style& s, design_point f, int side) {
    const rgba line = darker(s.colour, 0.45);
    const double outer = side;  // the heel shows on the outer side
    // tall shafts first
    if (s.kind == shoe_kind::boots || s.kind == shoe_kind::rain_boots) {
        rounded_rect(cr, f.x - 11, f.y, 22, 24, 5);
        fill_and_line(cr, s.colour, line, 1.5);
        rounded_rect(cr, f.x - 12, f.y + 18, 24, 6, 2);
        fill(cr, s.detail);
    }
    // sole/heel
    const bool heel = s.kind == shoe_kind::heels || s.kind == shoe_kind::pumps || s.kind == shoe_kind::bow_heels;
    if (heel) {
        // The heel tapers from 6 wide to 3 and ends at f.y - 20, which is 4 below the sole of
        // these kinds, so it stands out under the shoe.
        cairo_move_to(cr, f.x + outer * 10, f.y - 2);
        cairo_line_to(cr, f.x + outer * 16, f.y - 2);
        cairo_line_to(cr, f.x + outer * 15, f.y - 20);
        cairo_line_to(cr, f.x + outer * 12, f.y - 20);
        cairo_close_path(cr);
        fill_and_line(cr, darker(s.colour, 0.2), line, 1.2);
    }
    const double sole = s.kind == shoe_kind::platforms ? 8 : (s.kind == shoe_kind::sneakers ? 4 : 2);
    // Half the thickness moves the centre down and half widens the radius, so the top stays at f.y
    // - 2 and a thicker sole grows only downwards. Its bottom is at f.y - 14 - sole: f.y - 16 for
    // a plain shoe, f.y - 22 for platforms.
    ellipse(cr, f.x - outer * 2, f.y - 8 - sole / 2, 17, 6 + sole / 2);
    fill_and_line(cr, s.kind == shoe_kind::sneakers ? hex(0xf0f0f0) : darker(s.colour, 0.25), line, 1.2);
    // upper
    ellipse(cr, f.x - outer * 2, f.y - 3, 16, 10);
    fill_and_line(cr, s.colour, line, 1.5);
    switch (s.kind) {
        case shoe_kind::flats:
        case shoe_kind::bow_heels: {
            const double bx = f.x - outer * 4;
            const double by = f.y + 3;
            ellipse(cr, bx - 5, by, 5, 3.5);
            fill(cr, s.detail);
            ellipse(cr, bx + 5, by, 5, 3.5);
            fill(cr, s.detail);
            circle(cr, bx, by, 2.2);
            fill(cr, darker(s.detail, 0.2));
            break;
        }
        case shoe_kind::sneakers:
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, f.x - outer * 2 - 5, f.y + 3 - i * 3.5);
                cairo_line_to(cr, f.x - outer * 2 + 5, f.y + 3 - i * 3.5);
                stroke(cr, hex(0x9aa4b4), 1.5);
            }
            cairo_move_to(cr, f.x + outer * 6, f.y - 8);
            cairo_line_to(cr, f.x + outer * 12, f.y + 2);
            stroke(cr, s.detail, 3);
            break;
        case shoe_kind::sandals:
            // A patch of skin colour on the upper makes the shoe look open; the straps have to
            // come after it.
            ellipse(cr, f.x - outer * 2, f.y - 1, 12, 6);
            fill(cr, face::skin);
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, f.x - outer * 2 - 12, f.y - 4 + i * 6);
                cairo_line_to(cr, f.x - outer * 2 + 12, f.y - 4 + i * 6);
                stroke(cr, s.colour, 3);
            }
            break;
        case shoe_kind::mary_janes:
            cairo_move_to(cr, f.x - 12, f.y + 8);
            cairo_line_to(cr, f.x + 12, f.y + 8);
            stroke(cr, s.colour, 3.5);
            rounded_rect(cr, f.x + outer * 5 - 3, f.y + 5, 6, 6, 1);
            fill(cr, s.detail);
            break;
        case shoe_kind::pumps:
        case shoe_kind::platforms:
            for (int i = 0; i < 6; ++i) {
                // The stars run from 10 left to 10 right of the foot point, and each second one
                // sits 4 higher, which makes a zigzag.
                star(cr, f.x - 10 + i * 4, f.y - 2 + (i % 2) * 4, 2.2, 0.9, 4);
                fill(cr, s.detail);
            }
            break;
        case shoe_kind::boots:
        case shoe_kind::rain_boots:
        case shoe_kind::heels: shine(cr, f.x - outer * 6, f.y + 2, 5, 2.2, 0.6); break;
    }
}

// The tops are drawn lifted: stretched upwards from the waist, so a neckline sits close under
// her chin and her neck shows short, as a child's does.
constexpr double top_lift = 1.12;

// Holds the lift for as long as the object lives. A height y goes to waist_y + (y - waist_y) *
// 1.12, so the waist stays put and a point 60 above it lands 67.2 above.
class lifted_top {
public:
    // keep_ is set up before the body runs, so it holds the state from before the lift.
    explicit lifted_top(cairo_t* cr) : keep_(cr) {
        cairo_translate(cr, 0, waist_y);
        cairo_scale(cr, 1, top_lift);
        cairo_translate(cr, 0, -waist_y);
    }

private:
    saved keep_;
};

}  // namespace

void dress(cairo_t* cr, int item) {
    const dress_style& d = dress_styles[index_of(item, 10)];
    const rgba line = darker(d.main, 0.4);
    // puff sleeves behind the bodice edge
    if (d.top == top_kind::puff_sleeves) {
        // Ends with this block, so the skirt is drawn unlifted.
        const lifted_top lift(cr);
        for (int side : {-1, 1}) {
            ellipse(cr, cx + side * 56, 655, 21, 18);
            fill_and_line(cr, lighter(d.main, 0.15), line, 2);
        }
    }
    if (d.skirt == skirt_kind::tutu) {
        // Three see-through layers, longest first: hem 350 with half-width 124, then 368 with 110,
        // then 386 with 96, so the edge of each lower layer stays visible. This branch stamps no
        // pattern; a tutu dress has it on the bodice alone.
        for (int layer = 0; layer < 3; ++layer) {
            dress_style l = d;
            l.hem_y = d.hem_y + layer * 18;
            l.hem_half = d.hem_half - layer * 14;
            skirt_path(cr, l);
            fill_and_line(cr, alpha(lighter(d.main, layer * 0.2), 0.75), alpha(line, 0.6), 1.5);
        }
    } else {
        skirt_path(cr, d);
        fill_linear(cr, cx - d.hem_half, 0, lighter(d.main, 0.25), cx + d.hem_half, 0, darker(d.main, 0.1), true);
        {
            saved s(cr);
            // The clip uses up the path and holds until `s` ends, so the outline is traced anew
            // after this block. Stroked in here, the line would lose its outer half.
            cairo_clip(cr);
            // Skirt and bodice take different seeds, so that their scatters differ: for item 3
            // they are 22 and 23.
            pattern(cr, d, item * 7 + 1);
            if (d.skirt == skirt_kind::tiered) {
                for (int t = 1; t <= 2; ++t) {
                    // Puts the ruffles one third and two thirds of the way from waist to hem.
                    // Their eight scallops span 130 to each side, more than the tiered row's hem
                    // of 116, and the clip trims the ends.
                    const double y = waist_y - (waist_y - d.hem_y) * t / 3.0;
                    for (int i = 0; i < 8; ++i) {
                        const double x0 = cx - 130 + i * 32.5;
                        cairo_move_to(cr, x0, y);
                        cairo_curve_to(cr, x0 + 8, y - 10, x0 + 24, y - 10, x0 + 32.5, y);
                    }
                    stroke(cr, d.trim, 4);
                }
            }
        }
        skirt_path(cr, d);
        stroke(cr, line, 2);
    }
    // Lives to the end of the function, so the sash is lifted too; centred on waist_y, it keeps
    // its place and only grows 12 % taller.
    const lifted_top lift(cr);
    bodice_path(cr, d);
    fill_keep(cr, d.main);
    {
        saved s(cr);
        cairo_clip(cr);
        pattern(cr, d, item * 7 + 2);
    }
    bodice_path(cr, d);
    stroke(cr, line, 2);
    // the top's details
    switch (d.top) {
        case top_kind::straps:
            for (int side : {-1, 1}) {
                cairo_move_to(cr, cx + side * 42, 660);
                cairo_line_to(cr, cx + side * 42, 671);
                stroke(cr, d.main, 5);
            }
            break;
        case top_kind::off_shoulder:
            rounded_rect(cr, cx - 74, 654, 148, 16, 8);
            fill_and_line(cr, d.trim, line, 1.5);
            break;
        case top_kind::sailor:
            // The collar's inner edge repeats the V that bodice_path cuts, from 672 down to 650,
            // so the two must change together. The red tie painted after it covers the point of
            // the V.
            cairo_move_to(cr, cx - 14, 672);
            cairo_line_to(cr, cx - 56, 662);
            cairo_line_to(cr, cx - 46, 632);
            cairo_line_to(cr, cx, 650);
            cairo_line_to(cr, cx + 46, 632);
            cairo_line_to(cr, cx + 56, 662);
            cairo_line_to(cr, cx + 14, 672);
            cairo_close_path(cr);
            fill_and_line(cr, white, line, 1.5);
            cairo_move_to(cr, cx - 10, 652);
            cairo_line_to(cr, cx + 10, 652);
            cairo_line_to(cr, cx, 628);
            cairo_close_path(cr);
            fill(cr, hex(0xe8334a));
            break;
        case top_kind::puff_sleeves:
        case top_kind::sweetheart: break;
    }
    if (d.sash) {
        // Comes last to hide the seam: the band reaches 8 below the waist, past the bodice's lower
        // edge at 4 below.
        rounded_rect(cr, cx - 52, waist_y - 8, 104, 16, 6);
        fill_and_line(cr, d.trim, darker(d.trim, 0.3), 1.5);
        ellipse(cr, cx - 12, waist_y, 12, 8);
        fill_and_line(cr, d.trim, darker(d.trim, 0.3), 1.5);
        ellipse(cr, cx + 12, waist_y, 12, 8);
        fill_and_line(cr, d.trim, darker(d.trim, 0.3), 1.5);
        circle(cr, cx, waist_y, 5);
        fill(cr, darker(d.trim, 0.15));
    }
}

void shoes(cairo_t* cr, int item) {
    const shoe_style& s = shoe_styles[index_of(item, 10)];
    // a child's shoes are big and round: each a little larger round the middle of its sole
    constexpr double size = 1.15;
    for (int side : {-1, 1}) {
        const design_point f = side < 0 ? foot_left : foot_right;
        // Ends with each turn of the loop, or the second shoe would be scaled on top of the first.
        saved at(cr);
        // The point (f.x, f.y - 12) stays fixed under the scaling. The top of the upper, 19 above
        // it, rises by about 2.9, while the bottom of a plain sole, 4 below it, drops by only 0.6.
        cairo_translate(cr, f.x, f.y - 12);
        cairo_scale(cr, size, size);
        cairo_translate(cr, -f.x, -(f.y - 12));
        one_shoe(cr, s, f, side);
    }
}

}  // namespace assetgen::clothes
