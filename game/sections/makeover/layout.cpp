// The makeover screen as it is built: the girl's face layers, the panel's first page, every tool
// parked off-screen, the screen's buttons and the promo item, in draw order.

#include "common/section_layout.h"
#include "sections/makeover/face_points.h"
#include "sections/makeover/makeover_section.h"
#include "sections/makeover/panel.h"
#include "sections/makeover/tools.h"

#include <engine/actions.h>
#include <engine/director.h>

namespace mk = salon::makeover;
using salon::makeover::tool;
using salon::makeover::tool_id;

// Called by init() once the base layer has started, and its result becomes init()'s own. The touch
// and paging handlers use the sprite and menu pointers without null checks, so everything must be
// built here before any input arrives.
bool makeover_section::init_helper2() {
    set_keypad_enabled(true);
    // 1 means the eyes are bare. The touch handler lifts the cucumbers only at 2, so a tap on the
    // face does nothing to them yet.
    eyes_covered = 1;
    set_touch_enabled(true);
    read_window_size();

    // Sprites of equal z draw in the order they are added, so the panel lies over the face and the
    // tools lie over both. Swapping these calls changes what covers what.
    build_face();
    build_panel();
    build_tools();
    next_section_button = add_sprite("next_section_button", "coman_next_Button.png", 708, 854);
    back_button = add_sprite("back_button", "coman_Back_Button.png", 60, 854);

    game_trailer_create(salon::section_trailer_start, salon::section_trailer_end);
    return true;
}

void makeover_section::build_face() {
    background_sprite = add_sprite("background_sprite", "makeover_BG.png", salon::design_centre);
    more_button = add_more_button(salon::section_more_place.x, salon::section_more_place.y);
    character_sprite = add_face_layer("character_sprite", "Character_Body.png");
    head_towel_sprite = add_face_layer("head_towel_sprite", "head_towel.png");
    lips_layer = add_face_layer("lips_layer", "Character_Lips.png");
    eye_layer = add_face_layer("eye_layer", "Eye.png");
    eyeball_layer = add_face_layer("eyeball_layer", "Eye_ball.png");
    // Hiding a sprite does not move it, so this layer is parked far to the right as well as made
    // invisible. That keeps its box away from the face while the eyes are open.
    closed_eyes_layer =
        add_sprite("closed_eyes_layer", "Eye_Close.png", mk::closed_eyes_parking.x, mk::closed_eyes_parking.y);
    closed_eyes_layer->set_visible(false);
    eyebrow_layer = add_face_layer("eyebrow_layer", "Character_Eye_Bro.png");

    add_sprites(pimples, "pimples", "Pimpal.png", salon::makeover::pimple_points);
    add_sprites(hairs, "hairs", "Hair.png", salon::makeover::hair_points);
    // One image serves both brows: indices 15 to 29 are flipped, 0 to 14 stay as drawn.
    for (std::size_t k = salon::makeover::first_mirrored_hair; k < hairs.size(); ++k) {
        hairs[k]->set_flip_x(true);
    }
    dirt_mask = add_sprite("dirt_mask", "Dirty_Mask123.png", mk::dirt_point.x, mk::dirt_point.y);
    blackheads_layer = add_sprite("blackheads_layer", "Blackhead.png", mk::blackheads_point.x, mk::blackheads_point.y);
    // It already sits at its final place on the face, only hidden. That is why the touch handler
    // checks bandage_applied before it tests this sprite's box.
    applied_bandage =
        add_sprite("applied_bandage", "Blackhead_Bandage_Use.png", mk::bandage_point.x, mk::bandage_point.y);
    applied_bandage->set_visible(false);
    add_sprites(water_drops, "water_drops", "Water_Drop.png", salon::makeover::drop_points);
    for (engine::sprite* drop : water_drops) {
        drop->set_visible(false);
    }
    stretch_layer = add_sprite("stretch_layer", "Sretch_Mask.png", mk::stretch_point.x, mk::stretch_point.y);
    green_mask = add_sprite("green_mask", "Green_Mask.png", mk::green_mask_point.x, mk::green_mask_point.y);
    // Invisible through opacity, not visibility. Leaving the mask's page clears it the same way,
    // by setting the opacity back to 0.
    green_mask->set_opacity(0);
    add_sprites(bubbles, "bubbles", "bubble.png", salon::makeover::bubble_points);
    for (engine::sprite* bubble : bubbles) {
        // This must follow add_sprites, which gives each sprite the normal screen scale. At scale
        // 0 the bubbles are in place but have no size, the state to which leave_page shrinks them
        // again.
        bubble->set_scale(0.0F, 0.0F);
    }
}

void makeover_section::build_panel() {
    tool_panel_sprite = add_sprite("tool_panel_sprite", "makeover_Panel.png", salon::bottom_strip_place);
    // Must match the buttons placed below, since turn_page works out both the old and the new page
    // from it. Left at 0, the first press of Next would look up a page 0.
    panel_page = 1;
    // The item and its holder are kept apart because paging uses both: it disables the item to
    // lock the arrow and moves the holder to show or park it.
    const auto next = add_menu_button("panel_next_item", "panel_next_menu", "Next_Button.png", mk::next_arrow_place, 1,
                                      [this](engine::menu_item& sender) { next_method(sender); });
    panel_next_item = next.item;
    panel_next_menu = next.holder;
    const auto back = add_menu_button("panel_back_item", "panel_back_menu", "Back_Button.png", mk::back_arrow_start, 1,
                                      [this](engine::menu_item& sender) { prev_method(sender); });
    panel_back_item = back.item;
    panel_back_menu = back.holder;
    // Each tool needs an entry in this list: turn_page and snap_buttons go through the whole tool
    // table and use every menu pointer unchecked.
    for (const tool_id id : salon::makeover::button_order) {
        add_tool_button(id);
    }
}

void makeover_section::build_tools() {
    const auto [px, py] = mk::tool_parking;
    sponge_tool = add_tool_sprite(tool_id::soap, px, py);
    shower_particles = add_particles("shower_particles", "shower_particle.plist", salon::parked_point, -25);
    shower_tool = add_tool_sprite(tool_id::shower, px, py, 1);
    // The sprite's position now refers to a point four fifths of the way along its height instead
    // of its middle. The green shower below has the same anchor.
    shower_tool->set_anchor({0.5F, 0.8F});
    shower_probe = add_sprite("shower_probe", "Hand.png", px, py);
    shower_probe->set_visible(false);
    towel_tool = add_tool_sprite(tool_id::towel, px, py, 1);
    bandage_tool = add_tool_sprite(tool_id::bandage, px, py);
    steam_tool = add_tool_sprite(tool_id::steam, px, py);
    steam_particles = add_particles("steam_particles", "steam.plist", salon::parked_point, -55);
    hair_remover_tool = add_tool_sprite(tool_id::hair_remover, px, py);
    // Starts now and never stops, so the two frames keep alternating even while the tool is
    // parked.
    hair_remover_tool->run_action(
        engine::repeat_forever(engine::animate({"Hair_Remover_Use_01.png", "Hair_Remover_Use_02.png"}, 0.3)));
    hair_remover_probe = add_sprite("hair_remover_probe", "Pimpal.png", px, py);
    hair_remover_probe->set_visible(false);
    pimple_remover_tool = add_tool_sprite(tool_id::pimple_remover, px, py);
    pimple_remover_probe = add_sprite("pimple_remover_probe", "Pimpal.png", px, py);
    pimple_remover_probe->set_visible(false);
    mask_brush = add_tool_sprite(tool_id::face_mask, px, py);
    lotion_sparkles = add_particles("lotion_sparkles", "multicolor_shine_star.plist", mk::sparkles_parking, 0);
    lotion_brush = add_tool_sprite(tool_id::lotion, px, py, 1);
    eye_cucumbers = add_sprite("eye_cucumbers", "Cucumber_Eye.png", mk::cucumbers_point.x, mk::cucumbers_point.y);
    eye_cucumbers->set_visible(false);
    cucumber_tool = add_tool_sprite(tool_id::cucumber, mk::plate_parking.x, mk::plate_parking.y, 1);
    green_shower_tool = add_tool_sprite(tool_id::green_shower, px, py);
    green_shower_tool->set_anchor({0.5F, 0.8F});
}

// These layers share one centre, so moving face_point shifts them together. The dirt, mask, hairs
// and other partial layers have their own points and would not follow.
engine::sprite* makeover_section::add_face_layer(std::string name, const char* image) {
    return add_sprite(std::move(name), image, salon::makeover::face_point.x, salon::makeover::face_point.y);
}

// The whole array is created first, then placed.
template <std::size_t N>
void makeover_section::add_sprites(std::array<engine::sprite*, N>& out, std::string_view name, const char* image,
                                   const std::array<engine::point, N>& at) {
    // N is deduced from both arrays, so a sprite array and a point table of different lengths do
    // not compile. Names carry the index, as in "hairs[15]".
    for (std::size_t k = 0; k < N; ++k) {
        auto s = engine::sprite::create(dir(), image);
        s->set_name(std::string(name) + "[" + std::to_string(k) + "]");
        s->set_scale(sx, sy);
        // The sprite is handed over to the layer, and the array keeps only the plain pointer that
        // comes back.
        out[k] = add_child(std::move(s), 0);
    }
    for (std::size_t k = 0; k < N; ++k) {
        out[k]->set_position(design_point(at[k].x, at[k].y));
    }
}

// A button of page 1 at its slot, any other right of the screen at its slot's height.
void makeover_section::add_tool_button(tool_id id) {
    const auto& row = tool(id);
    // A button of a later page waits where turn_page would start its slide when paging forward: at
    // right_of_panel, with its slot's height.
    const float x = row.page == salon::makeover::first_page ? row.slot.x : salon::makeover::right_of_panel;
    const auto button =
        add_menu_button(std::string(row.item.name), std::string(row.menu.name), row.button_image, {x, row.slot.y}, 0,
                        [this, cb = row.callback](engine::menu_item& sender) { (this->*cb)(sender); });
    // The table row names the members to fill through member pointers, and the paging code later
    // reaches the button through the same ones.
    this->*row.item.ptr = button.item;
    this->*row.menu.ptr = button.holder;
}

// Unlike add_tool_button, this stores nothing in the screen: the caller must keep the returned
// pointer in the right member.
engine::sprite* makeover_section::add_tool_sprite(tool_id id, double x, double y, int z) {
    const auto& row = tool(id);
    return add_sprite(std::string(row.tool.name), row.tool_image, x, y, z);
}

engine::particle_system* makeover_section::add_particles(std::string name, const char* file, engine::point at,
                                                         float rotation) {
    auto p = engine::particle_system::create(dir(), file);
    // The screen keeps and moves these systems for as long as it lives: they emit all that time,
    // whatever duration their description gives, and so never finish and remove themselves.
    p->set_duration(-1.0F);
    p->set_name(std::move(name));
    // The position is used as given, without the design_point conversion that sprites get, so
    // callers must pass window coordinates.
    p->set_position(at);
    p->set_rotation(rotation);
    p->set_scale(sx, sy);
    return add_child(std::move(p), 0);
}
