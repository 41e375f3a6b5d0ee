// Touches on the makeup screen: opening a panel, choosing an item, applying it with its tool, the
// finishers that change the face, and the hand-off of the choices to the dress-up section.

#include "sections/makeup/makeup_families.h"

#include "common/host_commands.h"
#include "common/sounds.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/format.h>

#include <memory>
#include <vector>

using namespace salon::makeup;

namespace {

constexpr const char* change_sound = "Change_Sound.mp3";

}  // namespace

// Every step is tried with the same touch point, in this order; none ends the handler, and each sees
// what the earlier ones changed.
void makeup_section::on_touches_began(const engine::touch_set& touches) {
    store_touch_point(touches);
    const auto hit = [this](const engine::node* n) { return n->bounding_box().contains_point(touch_point); };

    if (hit(more_button)) {
        salon::send_more_games(dir());
    }
    for (const auto& f : families) {
        if (hit(this->*f.button.ptr)) {
            open_category(f);
        }
    }
    // The eye-liner's thumbnails are always tested; a tool family's only while nothing of it waits.
    for (const family_id id : choosing_order) {
        const family& f = family_of(id);
        if (f.has_tool() && this->*f.tool_state.ptr != 0) {
            continue;
        }
        for (int item = 1; item <= items_per_family; ++item) {
            if (hit((this->*f.thumbs.ptr)[static_cast<std::size_t>(item - 1)])) {
                choose(f, item);
            }
        }
    }
    for (const family_id id : applying_order) {
        const family& f = family_of(id);
        if (this->*f.tool_state.ptr == 1 && hit(this->*f.tool.ptr)) {
            apply(f);
        }
    }
    if (hit(back_button)) {
        dir().sound().play_effect(salon::sound::button_click, false);
        show(salon::screen_id::makeover);
    }
    if (hit(next_section_button)) {
        hand_off();
    }
}

void makeup_section::choose(const family& f, int item) {
    this->*f.choice.ptr = item;
    this->*f.chosen.ptr = 1;
    if (!f.has_tool()) {
        dir().sound().play_effect(change_sound, false);
        change_image(*(this->*f.layer.ptr), engine::format(f.face_format(), item));
        return;
    }
    this->*f.tool_state.ptr = 1;
    dir().sound().play_effect(change_sound, false);
    engine::sprite& tool = *(this->*f.tool.ptr);
    if (f.tool_format != nullptr) {
        change_image(tool, engine::format(f.tool_format, item));
    }
    tool.set_position(design_point(tool_entry));
    tool.run_action(engine::move_to(tool_slide_time, design_point(tool_rest)));
}

void makeup_section::apply(const family& f) {
    this->*f.tool_state.ptr = 2;
    std::vector<std::unique_ptr<engine::action>> steps;
    steps.reserve(f.path.waypoints.size());
    for (const engine::point p : f.path.waypoints) {
        steps.push_back(engine::move_to(f.path.step_time, design_point(p)));
    }
    (this->*f.tool.ptr)->run_action(engine::sequence(std::move(steps)));
    schedule_once(f.path.finisher, f.path.delay);
}

void makeup_section::finish_stroke(const family& f) {
    this->*f.tool_state.ptr = 0;
    change_image(*(this->*f.layer.ptr), engine::format(f.face_format(), this->*f.choice.ptr));
}

void makeup_section::progresstimer_method(float /*dt*/) { finish_stroke(family_of(lips)); }
void makeup_section::eyelash_clearTexture(float /*dt*/) { finish_stroke(family_of(eyelash)); }
void makeup_section::eyeshadow_clearTexture(float /*dt*/) { finish_stroke(family_of(eye_shadow)); }
void makeup_section::eyebrow_clearTexture(float /*dt*/) { finish_stroke(family_of(eyebrow)); }
void makeup_section::blush_clearTexture(float /*dt*/) { finish_stroke(family_of(blush)); }

// Only the families chosen here are written; the others keep the start values set on entry. A
// choice counts once it is made, applied or not.
void makeup_section::hand_off() {
    salon::shared_selection_values& chosen = salon::selections_of(dir());
    for (const family_id id : handoff_order) {
        const family& f = family_of(id);
        if (this->*f.chosen.ptr != 1) {
            continue;
        }
        chosen.*f.selection->value = this->*f.choice.ptr;
        if (f.handoff_log != nullptr) {
            dir().log(f.handoff_log, chosen.*f.selection->value);
        }
    }
    dir().sound().play_effect(salon::sound::button_click, false);
    show(salon::screen_id::dressup);
}

void makeup_section::change_image(engine::sprite& s, const std::string& image) {
    s.set_texture(dir().textures().add_image(image));
}
