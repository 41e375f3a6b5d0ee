// The dress-up doll: a little girl with a big round head, a short neck, a child's straight body
// and soft chubby arms and legs (dress-up design space, y up). Her eyes and makeup are the face
// layers the screen lays over her, so her features stay at a quarter of the makeover face's size;
// the head round them is wider than the makeover's (head space), which gives the round face and
// the full cheeks of a child.
#include <cairo.h>

#include <initializer_list>

#include "clothes.hpp"
#include "face.hpp"

namespace assetgen::clothes {
namespace {

constexpr double cx = centre_x;
constexpr double c = face::centre_x;  // the head's axis in face space

// A soft round limb along `pts`: the skin line first, then the skin over it.
void limb(cairo_t* cr, std::initializer_list<design_point> pts, double width) {
    bool first = true;
    for (design_point p : pts) {
        if (first) {
            cairo_move_to(cr, p.x, p.y);
            first = false;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_path_t* path = cairo_copy_path(cr);
    stroke(cr, face::skin_line, width + 3);
    cairo_append_path(cr, path);
    stroke(cr, face::skin, width);
    cairo_path_destroy(path);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A small hand at the end of an arm, turned in: a soft mitten with a thumb in front.
void arm_hand(cairo_t* cr, double x, double y, int side) {
    saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, side * 0.25);
    ellipse(cr, 0, 0, 11, 14);
    fill_and_line(cr, face::skin, face::skin_line, 1.5);
    ellipse(cr, -side * 8, 5, 4.5, 6.5);
    fill_and_line(cr, face::skin, face::skin_line, 1.2);
    cairo_move_to(cr, -4, -6);
    cairo_line_to(cr, -4, -12);
    cairo_move_to(cr, 1, -6);
    cairo_line_to(cr, 1, -13);
    cairo_move_to(cr, 6, -5);
    cairo_line_to(cr, 6, -11);
    stroke(cr, alpha(face::skin_line, 0.55), 1);
}

// A chubby leg from the hip down to the ankle over the foot; `side` -1 is the screen's left one.
void leg_path(cairo_t* cr, int side) {
    const design_point foot = side < 0 ? foot_left : foot_right;
    const double s = side;
    const double x = foot.x;
    cairo_move_to(cr, cx - s * 1, 490);
    // the inner edge down to the ankle, the outer edge back up to the hip
    cairo_curve_to(cr, cx - s * 1, 400, x - s * 17, 340, x - s * 15, 280);
    cairo_curve_to(cr, x - s * 14, 220, x - s * 11, 180, x - s * 11, foot.y + 6);
    cairo_line_to(cr, x + s * 11, foot.y + 6);
    cairo_curve_to(cr, x + s * 11, 180, x + s * 16, 220, x + s * 16, 280);
    cairo_curve_to(cr, x + s * 18, 340, cx + s * 54, 420, cx + s * 52, 490);
    cairo_close_path(cr);
}

// A child's body: round shoulders close under the head, no waist, a little round tummy.
void torso_path(cairo_t* cr) {
    cairo_move_to(cr, cx - 16, 700);
    cairo_curve_to(cr, cx - 36, 692, cx - 54, 688, cx - 58, 664);
    cairo_curve_to(cr, cx - 62, 624, cx - 56, 594, cx - 54, 560);
    cairo_curve_to(cr, cx - 56, 530, cx - 57, 500, cx - 52, 474);
    cairo_line_to(cr, cx + 52, 474);
    cairo_curve_to(cr, cx + 57, 500, cx + 56, 530, cx + 54, 560);
    cairo_curve_to(cr, cx + 56, 594, cx + 62, 624, cx + 58, 664);
    cairo_curve_to(cr, cx + 54, 688, cx + 36, 692, cx + 16, 700);
    cairo_close_path(cr);
}

}  // namespace

void head_space(cairo_t* cr) {
    face::face_to_dressup(cr);
    cairo_translate(cr, c, eye_line_y);
    cairo_scale(cr, head_scale, head_scale);
    cairo_translate(cr, -c, -eye_line_y);
}

void doll_head(cairo_t* cr) {
    {
        saved s(cr);
        head_space(cr);
        // her face, the makeover's, a little larger round the same features
        face::head(cr);
    }
}

void doll(cairo_t* cr) {
    // arms and legs behind the body; soft arms hanging relaxed, a little bent at the elbow, the
    // small hands turned in towards the hips
    for (int side : {-1, 1}) {
        const double s = side;
        limb(cr, {{cx + s * 46, 672}, {cx + s * 62, 632}, {cx + s * 68, 600}}, 24);
        limb(cr, {{cx + s * 68, 600}, {cx + s * 70, 572}, {cx + s * 66, 548}}, 20);
        arm_hand(cr, cx + s * 64, 538, side);
        leg_path(cr, side);
        fill_and_line(cr, face::skin, face::skin_line, 1.5);
        // a soft mark at the knee
        const double knee = (side < 0 ? foot_left : foot_right).x;
        cairo_move_to(cr, knee - 5, 284);
        cairo_curve_to(cr, knee - 2, 280, knee + 2, 280, knee + 5, 284);
        stroke(cr, alpha(face::skin_line, 0.5), 1.5);
    }
    for (design_point f : {foot_left, foot_right}) {
        ellipse(cr, f.x, f.y + 2, 16, 9);
        fill_and_line(cr, face::skin, face::skin_line, 1.5);
    }
    torso_path(cr);
    fill_and_line(cr, face::skin, face::skin_line, 1.5);
    // a short neck with a soft shadow under the chin
    rounded_rect(cr, cx - 14, 684, 30, 44, 10);
    fill_and_line(cr, face::skin, face::skin_line, 1.5);
    ellipse(cr, cx + 1, 718, 16, 6);
    fill(cr, alpha(face::skin_shade, 0.8));
    doll_head(cr);
    // a white slip with little straps, narrower than every dress's top
    cairo_move_to(cr, cx - 46, 640);
    cairo_curve_to(cr, cx - 20, 646, cx + 20, 646, cx + 46, 640);
    cairo_curve_to(cr, cx + 48, 600, cx + 52, 520, cx + 58, 440);
    cairo_curve_to(cr, cx + 20, 432, cx - 20, 432, cx - 58, 440);
    cairo_curve_to(cr, cx - 52, 520, cx - 48, 600, cx - 46, 640);
    cairo_close_path(cr);
    fill_and_line(cr, hex(0xfffafc), hex(0xd8c0cc), 1.5);
    for (double x : {cx - 36, cx + 36}) {
        cairo_move_to(cr, x, 640);
        cairo_line_to(cr, x + (x < cx ? -2 : 2), 684);
        stroke(cr, hex(0xfffafc), 3.5);
    }
}

void face_features(cairo_t* cr, int lips, int liner, int lashes, int shadow, int blush, int brows) {
    saved s(cr);
    face::face_to_dressup(cr);
    face::eye_shadow(cr, shadow);
    face::eyes(cr);
    face::eyeliner(cr, liner);
    face::lashes(cr, lashes);
    face::lid_lines(cr);
    face::brows(cr, brows);
    face::blush(cr, blush);
    face::lips(cr, lips);
}

}  // namespace assetgen::clothes
