// Building the makeup screen: the face with its six cosmetic layers, the parked tools, the category
// bar, the panel with its arrows and the sixty thumbnails, then the promo item.

#include "common/section_layout.h"
#include "sections/makeup/face_places.h"
#include "sections/makeup/makeup_families.h"

#include "common/shared_selections.h"

#include <engine/format.h>

#include <string>

using namespace salon::makeup;

// Builds the screen from the rows of the family table: the helpers create a node for a row and
// store it through the row's member pointer, which the touch and paging code reads later. The
// shared selections are reset first, so a family left alone keeps its start value at the hand-off.
// Flags, page numbers and places set here must agree: bar page 1, eyeliner panel open at items 1
// to 5.
bool makeup_section::init_helper3() {
    set_keypad_enabled(true);
    // turn_panel_page finds the open family through these flags; with none at 1 the panel arrows
    // would do nothing until a category is opened.
    eyeliner_open = 1;
    salon::reset_shared_selections(salon::selections_of(dir()));
    set_touch_enabled(true);
    read_window_size();

    background_sprite = add_sprite("background_sprite", "makeover_BG.png", salon::design_centre);
    more_button = add_more_button(salon::section_more_place.x, salon::section_more_place.y);
    character_sprite = add_sprite("character_sprite", "Character_Body.png", character_point.x, character_point.y);
    towel_sprite = add_sprite("towel_sprite", "head_towel.png", character_point.x, character_point.y);
    add_face_layer(family_of(lips));
    add_face_layer(family_of(eye_shadow));
    eye_layer = add_sprite("eye_layer", "Eye.png", character_point.x, character_point.y);
    add_face_layer(family_of(eyeliner));
    add_face_layer(family_of(eyelash));
    eyelash_base_sprite = add_sprite("eyelash_base_sprite", "eye_lash.png", character_point.x, character_point.y);
    add_face_layer(family_of(eyebrow));
    add_face_layer(family_of(blush));
    next_section_button = add_sprite("next_section_button", "coman_next_Button.png", 708, 880);
    back_button = add_sprite("back_button", "coman_Back_Button.png", 60, 880);
    // tool_rows leaves out the eyeliner, whose tool pointer is null; add_tool writes through that
    // pointer without checking it.
    for (const family_id id : tool_rows) {
        add_tool(family_of(id));
    }
    category_bar_sprite = add_sprite("category_bar_sprite", "makeover_Panel.png", salon::bottom_strip_place);

    bar_page = 1;
    const auto next = add_menu_button("bar_next_item", "bar_next_menu", "Next_Button.png", bar_next_places[0], 1,
                                      [this](engine::menu_item& sender) { down_next_method(sender); });
    bar_next_item = next.item;
    bar_next_menu = next.holder;
    const auto back = add_menu_button("bar_back_item", "bar_back_menu", "Back_Button.png", bar_back_places[0], 1,
                                      [this](engine::menu_item& sender) { down_prev_method(sender); });
    bar_back_item = back.item;
    bar_back_menu = back.holder;

    panel_page = 1;
    add_panel_arrows(
        down_arrow_places[0], up_arrow_places[0], 0, [this](engine::menu_item& sender) { next_method(sender); },
        [this](engine::menu_item& sender) { prev_method(sender); });
    panel_sprite = add_sprite("panel_sprite", "comman_Panel.png", panel_x, panel_y);
    for (const auto& f : families) {
        add_category_button(f);
    }

    for (const auto& f : families) {
        auto& thumbs = this->*f.thumbs.ptr;
        salon::add_thumbnails(*this, factors(), f.thumbs.name, f.thumb_format, thumbs);
        // Eyebrow items wait by the common rows too, as in next_object_move; their own column
        // serves only when open_category slides them in.
        salon::place_thumbnails(thumbs, 1, items_per_family, common_column, salon::slot::waiting, factors());
    }
    // Has to come after the loop, which sends all ten items to their waiting slots; items 6 to 10
    // stay there until the down arrow.
    salon::place_thumbnails(eyeliner_thumbs, 1, items_per_page, common_column, salon::slot::shown, factors());

    game_trailer_create(salon::section_trailer_start, salon::section_trailer_end);
    return true;
}

void makeup_section::add_face_layer(const family& f) {
    const std::string image = engine::format(f.face_format(), f.face_start());
    engine::sprite* face = add_sprite(std::string(f.layer.name), image.c_str(), f.layer_place.x, f.layer_place.y);
    // Only the eyeliner departs from sy: at an sy of 0.5 it gets 0.55, the other layers 0.5.
    face->set_scale_y(static_cast<float>(static_cast<double>(sy) * f.layer_scale_y));
    this->*f.layer.ptr = face;
}

void makeup_section::add_tool(const family& f) {
    this->*f.tool.ptr = add_sprite(std::string(f.tool.name), f.tool_image, tool_start.x, tool_start.y);
}

void makeup_section::add_category_button(const family& f) {
    // Index 0 is bar page 1: the eyeliner button stands at x 188, while lips waits far right at
    // 3830 until page 2 puts it at 383.
    const engine::point at = f.bar_places[0];
    this->*f.button.ptr = add_sprite(std::string(f.button.name), f.button_image, at.x, at.y);
}

std::vector<std::pair<std::string_view, int>> makeup_section::state() const {
    std::vector<std::pair<std::string_view, int>> out{{"bar_page", bar_page}, {"panel_page", panel_page}};
    // The outer loop runs over the columns, so entries come grouped by kind, the open flags first,
    // each group in table order.
    for (int_member family::*column : {&family::open, &family::choice, &family::chosen, &family::tool_state}) {
        for (const auto& f : families) {
            const int_member& m = f.*column;
            if (m) {
                out.emplace_back(m.name, this->*m.ptr);
            }
        }
    }
    return out;
}

// Leaves without hand_off, so choices made here are not written to the shared selections.
void makeup_section::on_back_key() { show(salon::screen_id::hub); }
