// The makeover screen's handlers: its own buttons and the taps on the face when a touch begins,
// the armed tool on every move, its release when the finger lifts.

#include "sections/makeover/makeover_section.h"

#include "common/host_commands.h"
#include "common/sounds.h"
#include "sections/makeover/tools.h"

#include <engine/audio.h>
#include <engine/director.h>

namespace mk = salon::makeover;

bool makeover_section::init() {
    if (!engine::layer::init()) {
        return false;
    }
    return init_helper2();
}

std::vector<std::pair<std::string_view, int>> makeover_section::state() const {
    std::vector<std::pair<std::string_view, int>> out{{"panel_page", panel_page}};
    for (const auto& row : mk::tools) {
        out.emplace_back(row.armed.name, this->*row.armed.ptr);
    }
    out.emplace_back("eyes_covered", eyes_covered);
    out.emplace_back("bubbles_rinsed", bubbles_rinsed);
    out.emplace_back("bandage_applied", bandage_applied);
    return out;
}

void makeover_section::on_touches_began(const engine::touch_set& touches) {
    store_touch_point(touches);
    // A tool button answers the first touch of the set as it begins: that touch now holds the tool.
    if (in_hand_ != nullptr && !hand_touch_ && !touches.empty()) {
        hand_touch_ = touches.front().id;
    }
    if (more_button->bounding_box().contains_point(touch_point)) {
        salon::send_more_games(dir());
    }
    if (back_button->bounding_box().contains_point(touch_point)) {
        leave_to(salon::screen_id::hub, true);
    }
    if (next_section_button->bounding_box().contains_point(touch_point)) {
        leave_to(salon::screen_id::makeup, true);
    }
    if (bandage_applied == 1 && applied_bandage->bounding_box().contains_point(touch_point)) {
        const engine::point gone{2000000, 200000};
        applied_bandage->set_position(gone);
        blackheads_layer->set_position(gone);
        auto sparkle = engine::particle_system::create(dir(), "multicolor_shine_star.plist");
        sparkle->set_position(design_point(417, 429));
        sparkle->set_scale(sx, sy);
        sparkle->set_duration(0.5F);
        add_child(std::move(sparkle), 0);
    }
    if (eyes_covered == 2 && eye_cucumbers->bounding_box().contains_point(touch_point)) {
        eyes_covered = 1;
        eye_cucumbers->set_visible(false);
        give_reward();
    }
}

const engine::touch* makeover_section::holding_touch(const engine::touch_set& touches) const {
    if (touches.empty()) {
        return nullptr;
    }
    if (!hand_touch_) {
        return &touches.front();
    }
    for (const engine::touch& t : touches) {
        if (t.id == *hand_touch_) {
            return &t;
        }
    }
    return nullptr;
}

void makeover_section::on_touches_moved(const engine::touch_set& touches) {
    const engine::touch* holder = in_hand_ != nullptr ? holding_touch(touches) : nullptr;
    if (holder == nullptr) {
        screen_layer::on_touches_moved(touches);
        return;  // no tool in the hand, or another finger moved
    }
    touch_point = dir().convert_to_gl(holder->location_in_view());
    const mk::tool_row& row = *in_hand_;
    if (this->*row.armed.ptr == 1) {
        move_tool(row);
    }
    if (this->*row.armed.ptr != 1) {
        in_hand_ = nullptr;  // the cucumber slices were laid on the eyes: the tool's use has ended
    }
}

void makeover_section::touch_released(const engine::touch_set& touches) {
    if (in_hand_ == nullptr || holding_touch(touches) == nullptr) {
        return;
    }
    const mk::tool_row& row = *in_hand_;
    in_hand_ = nullptr;
    hand_touch_.reset();
    if (this->*row.armed.ptr == 1) {
        release_tool(row);
    }
}

void makeover_section::on_exit() {
    if (loop_playing_) {
        stop_effects();
    }
}

void makeover_section::on_back_key() { leave_to(salon::screen_id::hub, false); }

void makeover_section::leave_to(salon::screen_id id, bool click) {
    // The shower's running water loops until its release; it must not play on over another screen.
    if (shower_armed == 1 || green_shower_armed == 1) {
        stop_effects();
    }
    if (click) {
        dir().sound().play_effect(salon::sound::button_click, false);
    }
    show(id);
}
