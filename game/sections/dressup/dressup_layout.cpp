// Building the dress-up screen: every node it will ever move is made here, once.

#include "sections/dressup/categories.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/panel_column.h"
#include "sections/dressup/places.h"

#include <engine/format.h>

#include <string>

namespace {

using namespace salon::dressup;

// Sets the scale outright rather than multiplying the current one, so `factor` is relative to the
// design scale: 0.9 gives 0.9 * sx by 0.9 * sy.
void scale_by(engine::sprite* s, double factor, float sx, float sy) {
    s->set_scale(static_cast<float>(factor * sx), static_cast<float>(factor * sy));
}

}  // namespace

bool dressup_section::init_helper() {
    set_keypad_enabled(true);
    // The dress is the category open on entry. Its flag must be set before the thumbnails are
    // built, because add_thumbnails reads it to decide which page to show; panel_page has to agree
    // with it.
    dress_open = 1;
    panel_page = 1;
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "dressup_bg.png", salon::design_centre);
    more_button = add_more_button(580, 876);
    finish_button = add_sprite("finish_button", "coman_next_Button.png", 708, 880);
    scale_by(finish_button, 0.9, sx, sy);
    back_button = add_sprite("back_button", "coman_Back_Button.png", 67, 880);
    scale_by(back_button, 0.9, sx, sy);

    add_worn_layer(categories[hair_net]);  // behind the body
    character_sprite = add_sprite("character_sprite", "dressup_character.png", character_point.x, character_point.y);
    add_face_layers();
    // These layers share draw order 1, so the order of adding decides the overlap: the shoes go in
    // first and the flower last, on top.
    for (const category_id k : worn_build_order) {
        add_worn_layer(categories[k]);
    }

    add_panel_arrows(
        down_arrow_start, up_arrow_start, 2, [this](engine::menu_item& /*sender*/) { next_method(); },
        [this](engine::menu_item& /*sender*/) { prev_method(); });
    panel_sprite = add_sprite("panel_sprite", "comman_Panel.png", panel_point);
    for (const category_id k : button_build_order) {
        add_category_button(categories[k]);
    }
    // Waits far off the right edge, where no touch reaches it, until show_finale moves it to x 67.
    done_button = add_sprite("done_button", "Done_Button.png", 6700, 854, 2);
    scale_by(done_button, 0.9, sx, sy);

    for (const category_id k : thumb_order) {
        add_thumbnails(categories[k]);
    }
    game_trailer_create({1000, 80}, engine::point{676, 80});
    return true;
}

void dressup_section::add_worn_layer(const category& k) {
    const std::string image = engine::format(k.worn_format, k.worn_default);
    // The pointer is kept in the category's own field; choose_item later swaps only the texture of
    // this sprite, so the place and draw order given here last for the whole visit.
    this->*k.worn.ptr = add_sprite(std::string(k.worn.name), image.c_str(), k.worn_point.x, k.worn_point.y, k.worn_z);
}

void dressup_section::add_category_button(const category& k) {
    engine::sprite* b = add_sprite(std::string(k.button.name), k.button_image, button_x, k.button_y, 2);
    scale_by(b, 0.9, sx, sy);
    this->*k.button.ptr = b;
}

void dressup_section::add_thumbnails(const category& k) {
    const auto thumbs = k.thumbs.of(*this);
    salon::add_thumbnails(*this, factors(), k.thumbs.name, k.thumb_format, thumbs, k.thumb_scale);
    // The panel open on entry (the dress) shows its first page; everything else waits off the right
    // edge.
    const bool open = k.open && this->*k.open.ptr == 1;
    // With the dress open, items 1 to 4 of 10 are shown and 5 to 10 wait. For a closed category
    // `shown` is 0, so the first range is empty and the second covers every item.
    const int shown = open ? panel_column.last_of_page(1, k.thumbs.count) : 0;
    salon::place_thumbnails(thumbs, 1, shown, panel_column, salon::slot::shown, factors());
    salon::place_thumbnails(thumbs, shown + 1, k.thumbs.count, panel_column, salon::slot::waiting, factors());
}

std::vector<std::pair<std::string_view, int>> dressup_section::state() const {
    std::vector<std::pair<std::string_view, int>> out{{"panel_page", panel_page}};
    // The test asks whether the category has an open flag, not whether it is open: the flowers are
    // skipped, and the other six are listed even when 0.
    for (const category& k : categories) {
        if (k.open) {
            out.emplace_back(k.open.name, this->*k.open.ptr);
        }
    }
    return out;
}
