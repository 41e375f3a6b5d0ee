// The dress-up rows (the doll, worn layers, thumbnails), the pictures of the girl on the front
// screens, and the category buttons' pictures.
#include "clothes.hpp"
#include "drawings.hpp"
#include "face.hpp"

namespace assetgen::draw {
namespace {

// A rounded card, narrower than its image: the panel's column stands so far right that a card the
// image's width would touch the screen's edge. The box of dress-up space is fitted inside it.
void card(cairo_t* cr, const asset_row& row, const clothes::box& b, rgba tint) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    const double side = w * 0.09;
    rounded_rect(cr, side, 3, w - 2 * side, h - 6, 14);
    fill_linear(cr, 0, 0, lighter(tint, 0.8), 0, h, lighter(tint, 0.45), true);
    set_colour(cr, white);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    stroke(cr, tint, 1.5);
    rounded_rect(cr, side + 2, 5, w - 2 * side - 4, h - 10, 12);
    cairo_clip(cr);
    fit_design_box(cr, b.x0, b.y0, b.x1, b.y1, side + 5, 8, w - 2 * side - 10, h - 16);
}

void head_with_face(cairo_t* cr) {
    clothes::doll_head(cr);
    saved s(cr);
    face::face_to_dressup(cr);
    face::eyes(cr);
    face::lid_lines(cr);
    face::brows(cr, 10);
    face::lips(cr, 1);
}

// The girls of the front screens are the doll drawn with a bigger head, the way children's
// picture books draw them: `head` runs scaled by `k` round the chin, over her head.
template <typename Head>
void with_big_head(cairo_t* cr, double k, Head head) {
    saved s(cr);
    const design_point chin = face::in_dressup({face::centre_x, face::chin_y});
    cairo_translate(cr, chin.x, chin.y);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -chin.x, -chin.y);
    clothes::doll_head(cr);
    head();
}

}  // namespace

void dress_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, clothes::dress_box, hex(0xff8fbf));
    clothes::dress(cr, row.number);
}

void hair_style_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, clothes::head_box, hex(0xb88fe8));
    head_with_face(cr);
    clothes::hair_style(cr, row.number);
}

void necklace_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, {345, 625, 441, 715}, hex(0xf4c430));
    clothes::doll(cr);
    clothes::necklace(cr, row.number);
}

void earrings_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, clothes::one_ear_box, hex(0x3b8fe0));
    clothes::doll_head(cr);
    clothes::earrings(cr, row.number);
}

void hair_net_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, clothes::hair_net_box, hex(0xff7fb0));
    clothes::hair_net(cr, row.number);
}

void flower_thumb(cairo_t* cr, const asset_row& row) {
    card(cr, row, clothes::flower_box, hex(0x3fbf5f));
    clothes::flower(cr, row.number);
}

// The title girl has a child's proportions, about four heads tall: the doll's legs shortened
// below the hips, and a bigger head.
constexpr double title_hip_y = 490;
constexpr double title_legs = 0.78;

void title_character(cairo_t* cr, const asset_row& row) {
    const clothes::box b = clothes::doll_box;
    const double feet = title_hip_y - (title_hip_y - b.y0) * title_legs;
    // at the doll's own scale, standing where she stood
    fit_design_box(cr, b.x0 - 10, feet - 40, b.x1 + 10, feet - 40 + (b.y1 + 60 - b.y0), 0, 0, row.entry->width,
                   row.entry->height);
    const auto body = [cr] {
        clothes::doll(cr);
        clothes::dress(cr, 2);
        clothes::necklace(cr, 1);
    };
    // drawn once, then shown as she is above the hips and shortened below them; the parts
    // overlap by a few units and show the same pixels there, so no seam shows
    cairo_push_group(cr);
    body();
    cairo_pattern_t* drawn = cairo_pop_group(cr);
    {
        saved s(cr);
        cairo_rectangle(cr, 0, title_hip_y - 2, 1000, 1000);
        cairo_clip(cr);
        cairo_set_source(cr, drawn);
        cairo_paint(cr);
    }
    {
        saved s(cr);
        cairo_translate(cr, 0, title_hip_y);
        cairo_scale(cr, 1, title_legs);
        cairo_translate(cr, 0, -title_hip_y);
        cairo_rectangle(cr, 0, 0, 1000, title_hip_y + 2);
        cairo_clip(cr);
        cairo_set_source(cr, drawn);
        cairo_paint(cr);
        cairo_reset_clip(cr);
        // the shoes stand below the image's edge before the legs are shortened: drawn here
        clothes::shoes(cr, 7);
    }
    cairo_pattern_destroy(drawn);
    with_big_head(cr, 1.3, [cr] {
        clothes::face_features(cr, 1, 3, 1, 1, 1, 10);
        clothes::hair_style(cr, face::own_hair_style);
        clothes::earrings(cr, 2);
    });
}

void portrait_picture(cairo_t* cr, const asset_row& row) {
    const double w = row.entry->width;
    const double h = row.entry->height;
    // the frame stands in the lower part of the image, clear of the title ribbon that the loading
    // screen hangs over the image's top right corner
    const double top = 150;
    rounded_rect(cr, 6, top, w - 12, h - top - 6, 40);
    fill_linear(cr, 0, top, hex(0xffe27a), w, h, hex(0xe0a020), true);
    stroke(cr, hex(0xa07010), 4);
    rounded_rect(cr, 30, top + 24, w - 60, h - top - 54, 28);
    fill_linear(cr, 0, top + 24, hex(0xf4e4ff), 0, h - 30, hex(0xffc8e4), true);
    stroke(cr, hex(0xffffff), 4);
    rng r(4);
    for (int i = 0; i < 20; ++i) {
        const double x = r.uniform(50, w - 50);
        const double y = r.uniform(top + 44, h - 50);
        star(cr, x, y, r.uniform(5, 10), 2.5, 4);
        fill(cr, alpha(white, 0.8));
    }
    saved s(cr);
    rounded_rect(cr, 30, top + 24, w - 60, h - top - 54, 28);
    cairo_clip(cr);
    fit_design_box(cr, 250, 560, 540, 960, 30, top + 24, w - 60, h - top - 54);
    clothes::doll(cr);
    clothes::dress(cr, 1);
    clothes::necklace(cr, 2);
    with_big_head(cr, 1.3, [cr] {
        clothes::face_features(cr, 9, 3, 1, 1, 1, 10);
        clothes::hair_style(cr, face::own_hair_style);
        clothes::earrings(cr, 3);
    });
}

void category_picture(cairo_t* cr, category_icon icon, double x, double y, double size) {
    saved s(cr);
    cairo_rectangle(cr, x, y, size, size);
    cairo_clip(cr);
    auto fit = [&](double x0, double y0, double x1, double y1) {
        fit_design_box(cr, x0, y0, x1, y1, x, y, size, size);
    };
    switch (icon) {
        case category_icon::eyeliner:
            fit(430, 470, 590, 630);
            face::eyes(cr);
            face::eyeliner(cr, 2);
            break;
        case category_icon::eyelashes:
            fit(430, 470, 590, 630);
            face::eyes(cr);
            face::lid_lines(cr);
            face::lashes(cr, 2);
            break;
        case category_icon::eye_shadow:
            fit(430, 470, 590, 630);
            face::eye_shadow(cr, 2);
            face::eyes(cr);
            break;
        case category_icon::lipstick:
            fit(340, 300, 480, 430);
            face::lips(cr, 2);
            break;
        case category_icon::blush:
            fit(230, 370, 370, 510);
            circle(cr, 300, 440, 66);
            fill_and_line(cr, face::skin, face::skin_line, 3);
            face::blush(cr, 1);
            break;
        case category_icon::brows:
            fit(436, 545, 564, 640);
            face::brows(cr, 5);
            break;
        case category_icon::dress:
            fit(clothes::dress_box.x0, clothes::dress_box.y0, clothes::dress_box.x1, clothes::dress_box.y1);
            clothes::dress(cr, 1);
            break;
        case category_icon::hair_style:
            fit(clothes::head_box.x0, clothes::head_box.y0, clothes::head_box.x1, clothes::head_box.y1);
            head_with_face(cr);
            clothes::hair_style(cr, 2);
            break;
        case category_icon::necklace:
            fit(345, 630, 441, 710);
            clothes::necklace(cr, 2);
            break;
        case category_icon::earrings:
            fit(clothes::one_ear_box.x0, clothes::one_ear_box.y0 + 15, clothes::one_ear_box.x1,
                clothes::one_ear_box.y1 - 15);
            clothes::earrings(cr, 3);
            break;
        case category_icon::shoes:
            fit(clothes::shoes_box.x0, clothes::shoes_box.y0 - 10, clothes::shoes_box.x1, clothes::shoes_box.y1 + 10);
            clothes::shoes(cr, 2);
            break;
        case category_icon::hair_net:
            fit(clothes::hair_net_box.x0, clothes::hair_net_box.y0, clothes::hair_net_box.x1, clothes::hair_net_box.y1);
            clothes::hair_net(cr, 1);
            break;
        case category_icon::flower:
            fit(clothes::flower_box.x0, clothes::flower_box.y0, clothes::flower_box.x1, clothes::flower_box.y1);
            clothes::flower(cr, 1);
            break;
    }
}

}  // namespace assetgen::draw
