// Building the dress-up screen: every node it will ever move is made here, once.

#include "sections/dressup/categories.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/panel_column.h"

#include <engine/format.h>

#include <string>

namespace {

using namespace salon::dressup;

void scale_by(engine::sprite* s, double factor, float sx, float sy) {
    s->set_scale(static_cast<float>(factor * sx), static_cast<float>(factor * sy));
}

std::string element_name(std::string_view array, int category_id) {
    return std::string(array) + "[" + std::to_string(category_id) + "]";
}

}  // namespace

bool dressup_section::init() {
    if (!engine::layer::init()) {
        return false;
    }
    return init_helper();
}

bool dressup_section::init_helper() {
    set_keypad_enabled(true);
    dress_open = 1;
    panel_page = 1;
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "dressup_bg.png", 384, 512);
    more_button = add_more_button(580, 876);
    finish_button = add_sprite("finish_button", "coman_next_Button.png", 708, 880);
    scale_by(finish_button, 0.9, sx, sy);
    back_button = add_sprite("back_button", "coman_Back_Button.png", 67, 880);
    scale_by(back_button, 0.9, sx, sy);

    add_worn_layer(categories[hair_net]);  // behind the body
    character_sprite = add_sprite("character_sprite", "dressup_character.png", 364, 486);
    add_face_layers();
    for (const category_id k : worn_build_order) {
        add_worn_layer(categories[k]);
    }

    down_arrow_menu =
        add_arrow("down_arrow", "k_down_button.png", &dressup_section::next_method, down_arrow_item, 730, 165);
    up_arrow_menu = add_arrow("up_arrow", "k_up_button.png", &dressup_section::prev_method, up_arrow_item, 7300, 795);
    panel_sprite = add_sprite("panel_sprite", "comman_Panel.png", 699, 479);
    for (const category_id k : button_build_order) {
        add_category_button(categories[k]);
    }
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
    this->*k.worn = add_sprite(std::string(k.worn_name), image.c_str(), k.worn_x, k.worn_y, k.worn_z);
}

void dressup_section::add_category_button(const category& k) {
    engine::sprite* b = add_sprite(std::string(k.button_name), k.button_image, button_x, k.button_y, 2);
    scale_by(b, 0.9, sx, sy);
    this->*k.button = b;
}

engine::menu* dressup_section::add_arrow(const char* member, const char* image, void (dressup_section::*action)(),
                                         engine::menu_item*& item, double x, double y) {
    auto button =
        engine::menu_item::create(dir(), image, image, [this, action](engine::menu_item&) { (this->*action)(); });
    button->set_name(std::string(member) + "_item");
    button->set_scale(sx, sy);
    auto m = engine::menu::create(dir());
    m->set_name(std::string(member) + "_menu");
    item = m->add_child(std::move(button));
    m->set_position(design_point(x, y));
    return add_child(std::move(m), 2);
}

void dressup_section::add_thumbnails(const category& k) {
    const auto thumbs = k.thumbs.of(*this);
    for (int n = 1; n <= k.thumbs.count; ++n) {
        const std::string image = engine::format(k.thumb_format, n);
        auto t = engine::sprite::create(dir(), image);
        t->set_name(element_name(k.thumbs_name, n - 1));
        scale_by(t.get(), k.thumb_scale, sx, sy);
        thumbs[static_cast<std::size_t>(n - 1)] = add_child(std::move(t));
    }
    // The panel open on entry (the dress) shows its first page; everything else waits off the right
    // edge.
    for (int n = 1; n <= k.thumbs.count; ++n) {
        const bool shown = k.open_flag != nullptr && this->*k.open_flag == 1 && thumbnail_column::page_of(n) == 1;
        const double x = shown ? panel_column.shown_x : panel_column.waiting_x;
        thumbs[static_cast<std::size_t>(n - 1)]->set_position(design_point(x, panel_column.y_of(n)));
    }
}

std::vector<std::pair<std::string_view, int>> dressup_section::state() const {
    return {{"panel_page", panel_page},       {"dress_open", dress_open},     {"hair_open", hair_open},
            {"necklace_open", necklace_open}, {"earring_open", earring_open}, {"shoes_open", shoes_open},
            {"hair_net_open", hair_net_open}};
}
