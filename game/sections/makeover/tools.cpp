// The life of a tool, for every row of the tool table: taken from its button, dragged, released,
// put back.

#include "sections/makeover/tools.h"

#include "sections/makeover/face_points.h"
#include "sections/makeover/panel.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>

namespace mk = salon::makeover;

namespace {

constexpr double pop_seconds = 0.1;
constexpr double pop_factor = 1.1;
constexpr double release_slide_seconds = 0.3;
// Where the closed eyes wait while the girl keeps her eyes open.
constexpr mk::design_xy closed_eyes_parking{40600, 435};

}  // namespace

// The handlers differ only in the id they pass on. The tool table's callback field ties each one
// to its button, and everything after that is read from the row.
void makeover_section::shoap_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::soap); }
void makeover_section::towel_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::towel); }
void makeover_section::shower_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::shower); }
void makeover_section::steem_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::steam); }
void makeover_section::blekets_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::bandage); }
void makeover_section::hairremover_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::hair_remover); }
void makeover_section::pimpleremover_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::pimple_remover); }
void makeover_section::facial_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::face_mask); }
void makeover_section::green_shower_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::green_shower); }
void makeover_section::cucumberButton_Method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::cucumber); }
void makeover_section::lotion_method(engine::menu_item& /*sender*/) { take_tool(mk::tool_id::lotion); }

// Sets up the state that the later steps rely on: the armed flag is what button_change_method
// looks for, and in_hand_ points at the row in use. The row lives in a constant table, so the
// pointer stays valid after this call returns.
void makeover_section::take_tool(mk::tool_id id) {
    const mk::tool_row& row = mk::tool(id);
    if (row.take.clears_mask) {
        green_mask->set_opacity(0);
    }
    // A row may fill none, one or both sound slots; an empty slot has a null file and is skipped.
    for (const mk::sound& s : row.take.sounds) {
        if (s.file != nullptr) {
            dir().sound().play_effect(s.file, s.loop);
            // The flag is accumulated, not assigned: the shower rows play the loop first and the
            // plain pick-up sound second, and an assignment would let the second sound erase the
            // first one's mark.
            loop_playing_ = loop_playing_ || s.loop;
        }
    }
    this->*row.armed.ptr = 1;
    in_hand_ = &row;
    hand_touch_.reset();
    if (row.take.closes_eyes) {
        close_eyes(true);
    }
    engine::sprite* t = this->*row.tool.ptr;
    t->set_position(design_point(row.rest.x, row.rest.y));
    // The pop stretches the width, restores it, then does the same with the height: four steps of
    // 0.1 s, 0.4 s in all. With sx at 0.5 the width goes to 0.55 and back. It has to end at
    // exactly sx, sy, the normal scale of the sprite.
    if (row.take.pops) {
        const auto wide = static_cast<float>(pop_factor * sx);
        const auto tall = static_cast<float>(pop_factor * sy);
        t->run_action(engine::sequence(engine::scale_to(pop_seconds, wide, sy), engine::scale_to(pop_seconds, sx, sy),
                                       engine::scale_to(pop_seconds, sx, tall), engine::scale_to(pop_seconds, sx, sy)));
    }
    allbutton_desabled();
    switch (row.take.button) {
        case mk::taken_button::parked: {
            // A button taken as it slides in stops there, or the slide would bring it back.
            engine::menu* m = this->*row.menu.ptr;
            m->stop_all_actions();
            m->set_position(mk::far_park);
            break;
        }
        case mk::taken_button::new_image: {
            engine::texture* image = dir().textures().add_image(row.take.taken_image);
            (this->*row.item.ptr)->set_images(image, image);
            break;
        }
        case mk::taken_button::kept: break;
    }
}

// touch_point is already in window units, so only the offset is scaled. With the touch at x 300,
// an offset of -85 and sx at 0.5, the result is 300 - 42.5 = 257.5.
engine::point makeover_section::offset_point(engine::point d) const {
    return {static_cast<float>(touch_point.x + static_cast<double>(d.x) * sx),
            static_cast<float>(touch_point.y + static_cast<double>(d.y) * sy)};
}

// Puts the tool, its jet and its probe at the new touch before the effect runs, so the effect
// finds them where the finger is now, not where it was one move earlier.
void makeover_section::move_tool(const mk::tool_row& row) {
    (this->*row.tool.ptr)->set_position(touch_point);
    if (row.move.jet) {
        (this->*row.move.jet.ptr)->set_position(offset_point(row.move.jet_offset));
    }
    if (row.move.probe) {
        (this->*row.move.probe.ptr)->set_position(offset_point(row.move.probe_offset));
    }
    if (row.move.effect != nullptr) {
        (this->*row.move.effect)();
    }
}

// The order of the steps matters here, since several of them read positions that later ones
// change. The armed flag stays at 1 until the scheduled button_change_method puts the tool back.
void makeover_section::release_tool(const mk::tool_row& row) {
    const mk::release_row& r = row.release;
    // Has to come before the release sound, because stop_effects silences every effect and would
    // cut that sound off as well.
    if (r.stops_effects) {
        stop_effects();
    }
    if (r.sound != nullptr) {
        dir().sound().play_effect(r.sound, false);
    }
    // Runs before the eyes open and the probe is parked: wet_face compares the boxes of those two
    // sprites, and once either has gone to its parking place they no longer meet over the face.
    switch (r.extra) {
        case mk::release_extra::none: break;
        case mk::release_extra::wet_face: wet_face(); break;
        case mk::release_extra::apply_bandage: apply_bandage(); break;
    }
    if (r.opens_eyes) {
        close_eyes(false);
    }
    if (row.move.probe) {
        (this->*row.move.probe.ptr)->set_position(r.probe_park);
    }
    if (row.move.jet) {
        (this->*row.move.jet.ptr)->set_position(r.jet_park);
    }
    (this->*row.tool.ptr)->run_action(engine::move_to(release_slide_seconds, design_point(r.target.x, r.target.y)));
    // The delay is at least the 0.3 s of the slide in every row, so the sprite can reach its
    // target before put_back moves it to its parking point.
    schedule_once(&makeover_section::button_change_method, r.put_back_delay);
    if (reward_earned(row)) {
        give_reward();
    }
}

void makeover_section::stop_effects() {
    dir().sound().stop_all_effects();
    loop_playing_ = false;
}

// The timer brings no tool with it, so the armed flags tell which rows are to be put back. Rows
// whose flag is not 1 are left alone.
void makeover_section::button_change_method(float /*dt*/) {
    for (const mk::tool_id id : mk::put_back_order) {
        const mk::tool_row& row = mk::tool(id);
        if (this->*row.armed.ptr == 1) {
            put_back(row);
        }
    }
}

// Undoes what take_tool did to the button, using the same taken_button case, and parks the sprite.
// tool_park is a window position, so it is not passed through design_point.
void makeover_section::put_back(const mk::tool_row& row) {
    this->*row.armed.ptr = 0;
    allbutton_enabled();
    (this->*row.tool.ptr)->set_position(row.tool_park);
    switch (row.take.button) {
        // The shower belongs to page 1 with its slot at x 640. If page 1 is showing, it returns to
        // 640; if page 2 is showing, it waits at -200. A page 2 button put back while page 1 is
        // showing waits at 1100.
        case mk::taken_button::parked: {
            // A button taken as its page slid away goes back to its own page's side, not onto the page shown.
            const float x = row.page == panel_page  ? row.slot.x
                            : row.page < panel_page ? mk::left_of_panel
                                                    : mk::right_of_panel;
            (this->*row.menu.ptr)->set_position(design_point(x, row.slot.y));
            break;
        }
        case mk::taken_button::new_image: {
            engine::texture* image = dir().textures().add_image(row.button_image);
            (this->*row.item.ptr)->set_images(image, image);
            break;
        }
        case mk::taken_button::kept: break;
    }
}

// Moves the layer as well as hiding it, because wet_face tests the layer's box and does not look
// at its visibility.
void makeover_section::close_eyes(bool closed) {
    const mk::design_xy at = closed ? mk::face_point : closed_eyes_parking;
    closed_eyes_layer->set_position(design_point(at.x, at.y));
    closed_eyes_layer->set_visible(closed);
}

void makeover_section::wet_face() {
    if (shower_probe->bounding_box().intersects_rect(closed_eyes_layer->bounding_box())) {
        for (engine::sprite* drop : water_drops) {
            drop->set_visible(true);
        }
    }
}

// applied_bandage serves as its own target: its box is tested before it is shown. If the tool is
// let go elsewhere, nothing changes on the face and the tool simply slides back.
void makeover_section::apply_bandage() {
    if (applied_bandage->bounding_box().intersects_rect(bandage_tool->bounding_box())) {
        bandage_applied = 1;
        applied_bandage->set_visible(true);
    }
}
