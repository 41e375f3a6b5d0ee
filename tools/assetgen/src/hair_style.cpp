// The ten hair styles, drawn in face space round a head whose top is at y 795 and cheeks at
// x 409 +- 205, and shown on the dress-up doll through head_space, which scales them with her
// head. The face itself stays free: fringes stop above the brows and side hair runs
// outside the cheeks.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "clothes.hpp"
#include "face.hpp"

namespace assetgen::clothes {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double c = face::centre_x;

// Half the width of the face at height y (face space).
double face_half(double y) {
    if (y < 332) {
        return 60 + std::max(0.0, y - face::chin_y) / (332 - face::chin_y) * 124;
    }
    if (y < 470) {
        return 184 + (y - 332) / 138 * 21;
    }
    if (y < 690) {
        return 205 - (y - 470) / 220 * 25;
    }
    const double t = std::min(1.0, (y - 690) / 105);
    return 180 * std::sqrt(std::max(0.0, 1 - t * t));
}

enum class fringe_kind { side_part, straight_bangs, scallop_bangs, swept_back };

// The cap over the head, from temple to temple, with its lower edge along the forehead. Every
// cap stands out round the head (volume at the sides, where the image has room) and shows a
// parting, with locks combed away from it.
void crown_path(cairo_t* cr, fringe_kind fringe, double volume) {
    const double side = 262 + volume;  // how far out the hair stands at the temples
    const double top = 890 + volume * 0.6;
    // a round dome over the crown, fullest beside the temples
    cairo_move_to(cr, c - 215, 560);
    cairo_curve_to(cr, c - side, 740, c - 178, top - 4, c, top);
    cairo_curve_to(cr, c + 178, top - 4, c + side, 740, c + 215, 560);
    switch (fringe) {
        case fringe_kind::side_part:
            cairo_curve_to(cr, c + 190, 660, c + 120, 720, c + 60, 730);
            cairo_curve_to(cr, c - 20, 740, c - 120, 700, c - 170, 640);
            break;
        case fringe_kind::straight_bangs:
            // soft bangs cut in locks, each with a rounded tip, not one straight edge
            cairo_line_to(cr, c + 185, 668);
            for (int i = 0; i < 7; ++i) {
                const double x0 = c + 185 - i * 52.9;
                const double dip = i % 2 == 0 ? 640 : 648;
                cairo_curve_to(cr, x0 - 8, dip - 4, x0 - 40, dip - 6, x0 - 52.9, 664);
            }
            break;
        case fringe_kind::scallop_bangs:
            cairo_line_to(cr, c + 185, 660);
            for (int i = 0; i < 6; ++i) {
                const double x0 = c + 185 - i * 61.7;
                cairo_curve_to(cr, x0 - 15, 632, x0 - 45, 632, x0 - 61.7, 662);
            }
            break;
        case fringe_kind::swept_back:
            cairo_curve_to(cr, c + 170, 700, c + 100, 740, c, 745);
            cairo_curve_to(cr, c - 100, 740, c - 170, 700, c - 190, 640);
            break;
    }
    cairo_line_to(cr, c - 215, 560);
    cairo_close_path(cr);
}

void crown(cairo_t* cr, rgba colour, fringe_kind fringe, double volume) {
    const rgba line = darker(colour, 0.35);
    crown_path(cr, fringe, volume);
    fill_radial(cr, c - 60, 820, 340, lighter(colour, 0.3), colour, true);
    stroke(cr, line, 5);
    saved inside(cr);
    crown_path(cr, fringe, volume);
    cairo_clip(cr);
    // the parting: off to one side for a side part, in the middle otherwise; only a soft shade
    // where the locks part, fading before the crown's edge, so it never reads as a crack
    const double part_x = fringe == fringe_kind::side_part ? c + 70 : c;
    const double part_low = fringe == fringe_kind::side_part ? 760 : 810;
    const double top = 890 + volume * 0.6;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    {
        saved soft(cr);
        cairo_move_to(cr, part_x, top - 30);
        cairo_curve_to(cr, part_x + 3, top - 60, part_x + 6, part_low + 40, part_x + 2, part_low);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, top - 30, 0, part_low);
        cairo_pattern_add_color_stop_rgba(fade, 0, colour.r, colour.g, colour.b, 0);
        const rgba shade = darker(colour, 0.25);
        cairo_pattern_add_color_stop_rgba(fade, 0.5, shade.r, shade.g, shade.b, 0.5);
        cairo_pattern_add_color_stop_rgba(fade, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, fade);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_pattern_destroy(fade);
    }
    // locks combed away from the parting, down over the sides and the fringe
    // (each runs out from the parting along the dome, then down over it)
    for (int i = 0; i < 11; ++i) {
        const double t = i / 10.0;
        const double end_x = c - 235 + 470 * t;
        const double end_y = 590 + 120 * std::sin(t * pi);
        const double from = end_x < part_x ? -1 : 1;
        const double out = std::abs(end_x - part_x);
        cairo_move_to(cr, part_x + from * 6, top - 14);
        cairo_curve_to(cr, part_x + from * (10 + out * 0.55), top - 8, end_x + from * (12 + out * 0.12),
                       (top + end_y) / 2 + 50, end_x, end_y);
        stroke(cr, alpha(line, 0.3 + 0.15 * (i % 2)), 3.5);
    }
    // the shine: a soft band on each side of the parting, as light catches round hair
    cairo_new_path(cr);
    cairo_arc(cr, c, 650, 205 + volume * 0.3, pi * 0.58, pi * 0.8);
    stroke(cr, alpha(lighter(colour, 0.6), 0.55), 16);
    cairo_new_path(cr);
    cairo_arc(cr, c, 650, 205 + volume * 0.3, pi * 0.28, pi * 0.36);
    stroke(cr, alpha(lighter(colour, 0.6), 0.45), 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Hair falling beside the face down to `bottom`, `width` wide, outside the cheeks.
void sides(cairo_t* cr, rgba colour, double bottom, double width, bool wavy) {
    const rgba line = darker(colour, 0.35);
    for (int side : {-1, 1}) {
        const double s = side;
        const auto outline = [&] {
            cairo_move_to(cr, c + s * 150, 760);
            // the outer edge, down
            constexpr int n = 16;
            for (int i = 0; i <= n; ++i) {
                const double y = 760 - (760 - bottom) * i / n;
                const double wave = wavy ? std::sin(i * 1.3) * 14 : 0;
                const double bulge = std::sin(std::min(1.0, (760 - y) / 260) * pi / 2) * width;
                cairo_line_to(cr, c + s * (face_half(std::max(y, 300.0)) + 20 + bulge + wave), y);
            }
            // the tips
            cairo_curve_to(cr, c + s * (face_half(300) + width * 0.6), bottom - 30, c + s * (face_half(300) - 10),
                           bottom - 20, c + s * (face_half(300) - 30), bottom + 10);
            // the inner edge, up along the face
            for (int i = n; i >= 0; --i) {
                const double y = 730 - (730 - std::max(bottom + 20, 300.0)) * i / n;
                cairo_line_to(cr, c + s * (face_half(y) + 4), y);
            }
            cairo_close_path(cr);
        };
        outline();
        fill_linear(cr, 0, 760, colour, 0, bottom, darker(colour, 0.12), true);
        stroke(cr, line, 5);
        // a few strands, kept inside the hair
        saved inside(cr);
        outline();
        cairo_clip(cr);
        for (int k = 0; k < 3; ++k) {
            const double x = c + s * (face_half(500) + 30 + k * width * 0.25);
            cairo_move_to(cr, x, 700);
            cairo_curve_to(cr, x + s * 20, 560, x - s * 10, 420, x + s * 10, bottom + 40);
            stroke(cr, alpha(line, 0.45), 4);
        }
    }
}

void curls_outline(cairo_t* cr, rgba colour, double bottom, double width) {
    const rgba line = darker(colour, 0.35);
    for (int side : {-1, 1}) {
        for (int i = 0; i < 9; ++i) {
            const double y = 740 - (740 - bottom) * i / 8.0;
            const double x = c + side * (face_half(std::max(y, 300.0)) + width * 0.5);
            for (int k = 0; k < 2; ++k) {
                const double cx = x + side * k * width * 0.45;
                circle(cr, cx, y + k * 20, width * 0.42);
                fill_and_line(cr, i % 2 ? colour : lighter(colour, 0.1), line, 4);
                cairo_arc(cr, cx, y + k * 20, width * 0.2, 0.3, 4.2);
                stroke(cr, alpha(line, 0.6), 3);
            }
        }
    }
}

void bun(cairo_t* cr, double x, double y, double r, rgba colour) {
    const rgba line = darker(colour, 0.35);
    circle(cr, x, y, r);
    fill_radial(cr, x - r * 0.3, y + r * 0.3, r * 1.3, lighter(colour, 0.25), colour, true);
    stroke(cr, line, 5);
    cairo_arc(cr, x, y, r * 0.6, 0.5, 3.8);
    stroke(cr, alpha(line, 0.6), 4);
    cairo_arc(cr, x, y, r * 0.3, 2.0, 5.5);
    stroke(cr, alpha(line, 0.6), 4);
}

void ribbon(cairo_t* cr, double x, double y, double size, rgba colour) {
    ellipse(cr, x - size * 0.6, y, size * 0.6, size * 0.38);
    fill_and_line(cr, colour, darker(colour, 0.4), 3);
    ellipse(cr, x + size * 0.6, y, size * 0.6, size * 0.38);
    fill_and_line(cr, colour, darker(colour, 0.4), 3);
    circle(cr, x, y, size * 0.22);
    fill_and_line(cr, darker(colour, 0.15), darker(colour, 0.4), 3);
}

void braid(cairo_t* cr, double x, double top, double bottom, rgba colour, double width) {
    const rgba line = darker(colour, 0.35);
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const double y = top - (top - bottom) * i / n;
        const double sway = (i % 2 ? 1 : -1) * width * 0.12;
        ellipse(cr, x + sway, y, width * (0.5 - i * 0.025), (top - bottom) / n * 0.7);
        fill_and_line(cr, i % 2 ? colour : lighter(colour, 0.12), line, 4);
    }
}

void tail(cairo_t* cr, double x0, double y0, double x1, double y1, double width, rgba colour) {
    const rgba line = darker(colour, 0.35);
    const double dx = x1 - x0;
    cairo_move_to(cr, x0 - width * 0.4, y0);
    cairo_curve_to(cr, x0 - width, y0 - (y0 - y1) * 0.3, x1 - width * 0.2 - dx * 0.2, y1 + 80, x1, y1);
    cairo_curve_to(cr, x1 + width * 0.4 - dx * 0.1, y1 + 80, x0 + width, y0 - (y0 - y1) * 0.3, x0 + width * 0.4, y0);
    cairo_close_path(cr);
    fill_linear(cr, 0, y0, lighter(colour, 0.15), 0, y1, colour, true);
    stroke(cr, line, 5);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, x0 + k * width * 0.2, y0 - 20);
        cairo_curve_to(cr, x0 + k * width * 0.4, y0 - (y0 - y1) * 0.4, x1 + k * 10, y1 + 120, x1 + k * 6, y1 + 40);
        stroke(cr, alpha(line, 0.45), 4);
    }
}

}  // namespace

void hair_style(cairo_t* cr, int item) {
    saved s(cr);
    head_space(cr);
    switch (std::clamp(item, 1, 10)) {
        case face::own_hair_style: {  // her own: chestnut, long and wavy, side part
            const rgba h = face::natural_hair;
            sides(cr, h, 60, 95, true);
            crown(cr, h, fringe_kind::side_part, 10);
            break;
        }
        case 2: {  // golden ponytail with bangs
            const rgba h = hex(0xf0c060);
            tail(cr, c + 150, 840, c + 330, 250, 110, h);
            crown(cr, h, fringe_kind::scallop_bangs, 0);
            ribbon(cr, c + 175, 845, 60, hex(0xff5fa0));
            break;
        }
        case 3: {  // black, long and straight, straight bangs
            const rgba h = hex(0x2a2228);
            sides(cr, h, -40, 80, false);
            crown(cr, h, fringe_kind::straight_bangs, 12);
            break;
        }
        case 4: {  // ginger curls to the shoulders
            const rgba h = hex(0xd0602a);
            curls_outline(cr, h, 160, 110);
            crown(cr, h, fringe_kind::side_part, 40);
            for (int i = 0; i < 7; ++i) {
                circle(cr, c - 190 + i * 63, 860 - std::abs(i - 3) * 22, 46);
                fill_and_line(cr, h, darker(h, 0.35), 4);
            }
            break;
        }
        case 5: {  // pink twin buns
            const rgba h = hex(0xff8fc0);
            bun(cr, c - 215, 840, 75, h);
            bun(cr, c + 215, 840, 75, h);
            crown(cr, h, fringe_kind::scallop_bangs, 0);
            break;
        }
        case 6: {  // dark brown bob
            const rgba h = hex(0x5a3420);
            sides(cr, h, 250, 60, false);
            crown(cr, h, fringe_kind::straight_bangs, 20);
            break;
        }
        case 7: {  // platinum side braid
            const rgba h = hex(0xefe2bc);
            braid(cr, c + 250, 600, 40, h, 120);
            crown(cr, h, fringe_kind::swept_back, 5);
            circle(cr, c + 250, 20, 24);
            fill(cr, hex(0x8fd0ff));
            break;
        }
        case 8: {  // purple top bun
            const rgba h = hex(0x9a5fd8);
            bun(cr, c, 848, 70, h);
            crown(cr, h, fringe_kind::swept_back, 0);
            for (int i = 0; i < 5; ++i) {
                star(cr, c - 50 + i * 25, 810 + (i % 2) * 8, 12, 5, 5);
                fill(cr, hex(0xfff080));
            }
            break;
        }
        case 9: {  // brown pigtails with ribbons
            const rgba h = hex(0x6a4028);
            tail(cr, c - 220, 700, c - 310, 230, 100, h);
            tail(cr, c + 220, 700, c + 310, 230, 100, h);
            crown(cr, h, fringe_kind::side_part, 0);
            ribbon(cr, c - 225, 690, 55, hex(0x3b8fe0));
            ribbon(cr, c + 225, 690, 55, hex(0x3b8fe0));
            break;
        }
        default: {  // honey curls with a headband
            const rgba h = hex(0xd8a050);
            curls_outline(cr, h, 40, 100);
            crown(cr, h, fringe_kind::swept_back, 20);
            cairo_move_to(cr, c - 200, 700);
            cairo_curve_to(cr, c - 160, 820, c + 160, 820, c + 200, 700);
            stroke(cr, hex(0xe8334a), 24);
            ribbon(cr, c + 140, 790, 50, hex(0xe8334a));
            break;
        }
    }
}

}  // namespace assetgen::clothes
