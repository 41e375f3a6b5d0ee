// The item panels and the category bar: opening a family's panel, paging the panel with its slides
// under the input lock, and flipping the category bar at once.

#include "sections/makeup/makeup_families.h"

#include "common/sounds.h"

#include <engine/audio.h>
#include <engine/director.h>

using namespace salon::makeup;

namespace {

// The family whose panel is open, or null.
const family* open_family(const makeup_section& screen) {
    for (const auto& f : families) {
        if (screen.*f.open.ptr == 1) {
            return &f;
        }
    }
    return nullptr;
}

}  // namespace

void makeup_section::open_category(const family& f) {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    for (const auto& other : families) {
        this->*other.open.ptr = &other == &f ? 1 : 0;
    }
    panel_page = 1;
    for (const auto& other : families) {
        if (other.has_tool()) {
            this->*other.tool_state.ptr = 0;
        }
    }
    // Parked in window units; a stroke under way goes on from wherever its next step starts.
    for (const family_id id : parking_order) {
        (this->*family_of(id).tool.ptr)->set_position(salon::parked_point);
    }
    down_arrow_menu->set_position(design_point(down_arrow_places[0].x, down_arrow_places[0].y));
    up_arrow_menu->set_position(design_point(up_arrow_places[0].x, up_arrow_places[0].y));
    next_object_move();
    salon::slide_thumbnails(this->*f.thumbs.ptr, 1, items_per_page, *f.opened_column, salon::slot::shown,
                            panel_slide_time, factors());
    unlock_after(unlock_delay);
}

void makeup_section::next_object_move() {
    for (const auto& f : families) {
        salon::place_thumbnails(this->*f.thumbs.ptr, 1, items_per_family, common_column, salon::slot::waiting,
                                factors());
    }
}

// Each panel arrow is on the screen only on the page it leads away from; a press from any other
// page (a touch far outside the screen) is ignored, so it can neither page past the panel nor lock
// the input without the unlock.
void makeup_section::next_method(engine::menu_item& /*sender*/) {
    const family* f = open_family(*this);
    if (panel_page != 1 || f == nullptr) {
        return;
    }
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    panel_page += 1;
    down_arrow_menu->set_position(design_point(down_arrow_places[1].x, down_arrow_places[1].y));
    up_arrow_menu->set_position(design_point(up_arrow_places[1].x, up_arrow_places[1].y));
    auto& thumbs = this->*f->thumbs.ptr;
    salon::slide_thumbnails(thumbs, 1, items_per_page, common_column, salon::slot::waiting, panel_slide_time,
                            factors());
    salon::slide_thumbnails(thumbs, items_per_page + 1, items_per_family, common_column, salon::slot::shown,
                            panel_slide_time, factors());
    unlock_after(unlock_delay);
}

void makeup_section::prev_method(engine::menu_item& /*sender*/) {
    const family* f = open_family(*this);
    if (panel_page != 2 || f == nullptr) {
        return;
    }
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    panel_page -= 1;
    down_arrow_menu->set_position(design_point(down_arrow_places[0].x, down_arrow_places[0].y));
    up_arrow_menu->set_position(design_point(up_arrow_places[0].x, up_arrow_places[0].y));
    auto& thumbs = this->*f->thumbs.ptr;
    salon::slide_thumbnails(thumbs, items_per_page + 1, items_per_family, common_column, salon::slot::waiting,
                            panel_slide_time, factors());
    // Back into the common column, the eyebrow items too.
    salon::slide_thumbnails(thumbs, 1, items_per_page, common_column, salon::slot::shown, panel_slide_time, factors());
    unlock_after(unlock_delay);
}

// Like the panel arrows, a bar arrow acts only from the page it leads away from.
void makeup_section::down_next_method(engine::menu_item& /*sender*/) {
    if (bar_page != 1) {
        return;
    }
    bar_page += 1;
    place_category_bar(2);
}

void makeup_section::down_prev_method(engine::menu_item& /*sender*/) {
    if (bar_page != 2) {
        return;
    }
    bar_page -= 1;
    place_category_bar(1);
}

void makeup_section::place_category_bar(int page) {
    const auto at = [this, page](const std::array<engine::point, 2>& places) {
        const engine::point p = places[static_cast<std::size_t>(page - 1)];
        return design_point(p.x, p.y);
    };
    bar_next_menu->set_position(at(bar_next_places));
    bar_back_menu->set_position(at(bar_back_places));
    for (const auto& f : families) {
        (this->*f.button.ptr)->set_position(at(f.bar_places));
    }
}
