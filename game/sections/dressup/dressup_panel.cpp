// The item panel: opening a category, paging with the arrows, and the input lock that covers every
// slide.

#include "common/sounds.h"
#include "sections/dressup/categories.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/panel_column.h"

#include <engine/audio.h>
#include <engine/director.h>

namespace {

using namespace salon::dressup;

constexpr double open_slide_seconds = 0.8;
constexpr double page_slide_seconds = 1.0;
constexpr double lock_seconds = 1.2;

}  // namespace

void dressup_section::set_open_flags(const category* k) {
    for (const category& c : categories) {
        if (c.open) {
            this->*c.open.ptr = &c == k ? 1 : 0;
        }
    }
}

const category* dressup_section::open_paged_category() const {
    for (const category& c : categories) {
        if (c.open && this->*c.open.ptr == 1) {
            return &c;
        }
    }
    return nullptr;
}

void dressup_section::next_object_change() {
    for (const category_id k : thumb_order) {
        const category& c = categories[k];
        salon::place_thumbnails(c.thumbs.of(*this), 1, c.thumbs.count, panel_column, salon::slot::waiting, factors());
    }
}

void dressup_section::slide(const category& k, int page, bool shown, double seconds) {
    salon::slide_thumbnails(k.thumbs.of(*this), panel_column.first_of_page(page),
                            panel_column.last_of_page(page, k.thumbs.count), panel_column,
                            shown ? salon::slot::shown : salon::slot::waiting, seconds, factors());
}

void dressup_section::open_category(const category& k) {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    const bool paged = k.pages > 1;
    set_open_flags(paged ? &k : nullptr);
    panel_page = paged ? 1 : 0;
    const engine::point down = paged ? down_arrow_shown : down_arrow_hidden_open;
    down_arrow_menu->set_position(design_point(down));
    up_arrow_menu->set_position(design_point(up_arrow_hidden));
    next_object_change();
    slide(k, 1, true, open_slide_seconds);
    unlock_after(lock_seconds);
}

void dressup_section::next_method() { turn_page(+1); }

void dressup_section::prev_method() { turn_page(-1); }

void dressup_section::turn_page(int step) {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    const category* k = open_paged_category();
    if (k != nullptr && (step > 0 ? panel_page < k->pages : panel_page > 1)) {
        const int from = panel_page;
        panel_page += step;
        // The up arrow shows on every page but the first, the down arrow on every page but the last.
        if ((from > 1) != (panel_page > 1)) {
            up_arrow_menu->set_position(design_point(panel_page > 1 ? up_arrow_shown : up_arrow_hidden));
        }
        if ((from < k->pages) != (panel_page < k->pages)) {
            down_arrow_menu->set_position(
                design_point(panel_page < k->pages ? down_arrow_shown : down_arrow_hidden_last));
        }
        slide(*k, from, false, page_slide_seconds);
        slide(*k, panel_page, true, page_slide_seconds);
    }
    // The arrows are off-screen whenever no page lies that way, so this always follows a page
    // change; the lock is lifted in any case.
    unlock_after(lock_seconds);
}
