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
    place_panel_arrows(1);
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
void makeup_section::next_method(engine::menu_item& /*sender*/) { turn_panel_page(+1); }

void makeup_section::prev_method(engine::menu_item& /*sender*/) { turn_panel_page(-1); }

void makeup_section::turn_panel_page(int step) {
    const family* f = open_family(*this);
    const int from = step > 0 ? 1 : 2;
    if (panel_page != from || f == nullptr) {
        return;
    }
    const int to = from + step;
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    panel_page = to;
    place_panel_arrows(to);
    // The page left slides out, the page reached slides into the common column (back on page 1,
    // the eyebrow items too).
    const auto slide_page = [this, f](int page, salon::slot where) {
        salon::slide_thumbnails(this->*f->thumbs.ptr, ((page - 1) * items_per_page) + 1, page * items_per_page,
                                common_column, where, panel_slide_time, factors());
    };
    slide_page(from, salon::slot::waiting);
    slide_page(to, salon::slot::shown);
    unlock_after(unlock_delay);
}

void makeup_section::place_panel_arrows(int page) {
    const auto k = static_cast<std::size_t>(page - 1);
    down_arrow_menu->set_position(design_point(down_arrow_places[k]));
    up_arrow_menu->set_position(design_point(up_arrow_places[k]));
}

// Like the panel arrows, a bar arrow acts only from the page it leads away from.
void makeup_section::down_next_method(engine::menu_item& /*sender*/) { turn_bar_page(+1); }

void makeup_section::down_prev_method(engine::menu_item& /*sender*/) { turn_bar_page(-1); }

void makeup_section::turn_bar_page(int step) {
    const int from = step > 0 ? 1 : 2;
    if (bar_page != from) {
        return;
    }
    bar_page = from + step;
    place_category_bar(bar_page);
}

void makeup_section::place_category_bar(int page) {
    const auto at = [this, page](const std::array<engine::point, 2>& places) {
        return design_point(places[static_cast<std::size_t>(page - 1)]);
    };
    bar_next_menu->set_position(at(bar_next_places));
    bar_back_menu->set_position(at(bar_back_places));
    for (const auto& f : families) {
        (this->*f.button.ptr)->set_position(at(f.bar_places));
    }
}
