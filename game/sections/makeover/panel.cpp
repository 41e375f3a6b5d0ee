// Paging through the tool panel: the arrows slide the buttons of two pages over 0.3 s while the
// arrows are locked, then a snap puts every button in its place.

#include "sections/makeover/panel.h"

#include "common/sounds.h"
#include "sections/makeover/makeover_section.h"
#include "sections/makeover/tools.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>

#include <algorithm>

namespace mk = salon::makeover;

namespace {}  // namespace

void makeover_section::allbutton_desabled() {
    for (const mk::tool_id id : mk::switch_order) {
        (this->*mk::tool(id).item.ptr)->set_enabled(false);
    }
    panel_next_item->set_enabled(false);
    panel_back_item->set_enabled(false);
}

void makeover_section::allbutton_enabled() {
    for (const mk::tool_id id : mk::switch_order) {
        (this->*mk::tool(id).item.ptr)->set_enabled(true);
    }
    panel_next_item->set_enabled(true);
    panel_back_item->set_enabled(true);
}

void makeover_section::turn_page(int step) {
    const int from = panel_page;
    const int to = from + step;
    if (to < mk::first_page || to > mk::last_page) {
        return;  // the arrow that would lead there is off-screen; nothing to page to
    }
    dir().sound().play_effect(salon::sound::button_click, false);
    panel_page = to;
    panel_next_item->set_enabled(false);
    panel_back_item->set_enabled(false);

    leave_page(mk::page(from).on_leave);
    const mk::page_row& old_page = mk::page(from);
    const mk::page_row& new_page = mk::page(to);
    if (new_page.back_shown != old_page.back_shown) {
        panel_back_menu->set_position(new_page.back_shown ? design_point(mk::back_arrow_place) : salon::parked_point);
    }
    if (new_page.next_shown != old_page.next_shown) {
        panel_next_menu->set_position(new_page.next_shown ? design_point(mk::next_arrow_place) : salon::parked_point);
    }
    // Forward, the new page comes in from the right and the old one leaves to the left; back, the
    // other way round.
    const float enter_x = step > 0 ? mk::right_of_panel : mk::left_of_panel;
    const float leave_x = step > 0 ? mk::left_of_panel : mk::right_of_panel;
    for (const auto& row : mk::tools) {
        engine::menu* m = this->*row.menu.ptr;
        if (row.page == to) {
            m->set_position(design_point(enter_x, row.slot.y));
            m->run_action(engine::move_to(mk::slide_seconds, design_point(row.slot)));
        } else if (row.page == from) {
            m->run_action(engine::move_to(mk::slide_seconds, design_point(leave_x, row.slot.y)));
        }
    }
    if (step < 0 && new_page.after_back == mk::snap::from_left) {
        schedule_once(&makeover_section::prev_scroll_method, mk::slide_seconds);
    } else {
        schedule_once(&makeover_section::next_scroll_method, mk::slide_seconds);
    }
}

void makeover_section::leave_page(mk::leave_step what) {
    switch (what) {
        case mk::leave_step::none: break;
        case mk::leave_step::shrink_bubbles:
            for (engine::sprite* bubble : bubbles) {
                bubble->run_action(engine::scale_to(mk::slide_seconds, average_scale(0.0)));
            }
            for (engine::sprite* drop : water_drops) {
                drop->set_visible(false);
            }
            break;
        case mk::leave_step::clear_mask: green_mask->set_opacity(0); break;
        case mk::leave_step::lift_cucumbers:
            eyes_covered = 1;
            eye_cucumbers->set_visible(false);
            break;
    }
}

void makeover_section::next_method(engine::menu_item& /*sender*/) { turn_page(+1); }

void makeover_section::prev_method(engine::menu_item& /*sender*/) { turn_page(-1); }

// A tool button may be pressed while it slides in; its tool is then in use when the snap comes. The
// snap leaves that tool's parked button where it is and the arrows locked, so that no page can be
// turned while a tool is out: put back, the tool unlocks everything and its button returns to a slot
// of the page shown.
bool makeover_section::tool_in_use() const {
    return std::any_of(mk::tools.begin(), mk::tools.end(),
                       [this](const mk::tool_row& row) { return this->*row.armed.ptr == 1; });
}

void makeover_section::unlock_arrows() {
    if (!tool_in_use()) {
        panel_next_item->set_enabled(true);
        panel_back_item->set_enabled(true);
    }
}

void makeover_section::snap_buttons(float others_x) {
    for (const auto& row : mk::tools) {
        if (this->*row.armed.ptr == 1 && row.take.button == mk::taken_button::parked) {
            continue;
        }
        const float x = row.page == panel_page ? row.slot.x : others_x;
        (this->*row.menu.ptr)->set_position(design_point(x, row.slot.y));
    }
}

void makeover_section::next_scroll_method(float /*dt*/) {
    unlock_arrows();
    if (panel_page >= 2 && panel_page <= mk::last_page) {
        snap_buttons(mk::left_of_panel);
    }
}

void makeover_section::prev_scroll_method(float /*dt*/) {
    unlock_arrows();
    if (panel_page >= mk::first_page && panel_page <= mk::last_page - 1) {
        snap_buttons(mk::right_of_panel);
    }
}
