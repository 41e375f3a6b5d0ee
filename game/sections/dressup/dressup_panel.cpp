// The item panel: opening a category, paging with the arrows, and the input lock that covers every
// slide.

#include "common/sounds.h"
#include "sections/dressup/categories.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/panel_column.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>

namespace {

using namespace salon::dressup;

constexpr double open_slide_seconds = 0.8;
constexpr double page_slide_seconds = 1.0;
constexpr double lock_seconds = 1.2;

// Arrow places (design). The arrows are moved by placing their menus at once; any x past 768 is
// off-screen.
constexpr engine::point down_arrow_shown{723, 165};
constexpr engine::point down_arrow_hidden_open{7230, 165};  // the flowers are opened
constexpr engine::point down_arrow_hidden_last{7300, 165};  // the last page is reached
constexpr engine::point up_arrow_shown{730, 795};
constexpr engine::point up_arrow_hidden{7230, 795};

}  // namespace

void dressup_section::allbutton_desabled() {
    set_touch_enabled(false);
    down_arrow_item->set_enabled(false);
    up_arrow_item->set_enabled(false);
}

void dressup_section::allbutton_enabled(float /*dt*/) {
    set_touch_enabled(true);
    down_arrow_item->set_enabled(true);
    up_arrow_item->set_enabled(true);
}

void dressup_section::set_open_flags(const category* k) {
    for (const category& c : categories) {
        if (c.open_flag != nullptr) {
            this->*c.open_flag = &c == k ? 1 : 0;
        }
    }
}

const category* dressup_section::open_paged_category() const {
    for (const category& c : categories) {
        if (c.open_flag != nullptr && this->*c.open_flag == 1) {
            return &c;
        }
    }
    return nullptr;
}

void dressup_section::next_object_change() {
    for (const category_id k : thumb_order) {
        const category& c = categories[k];
        const auto thumbs = c.thumbs.of(*this);
        for (int n = 1; n <= c.thumbs.count; ++n) {
            thumbs[static_cast<std::size_t>(n - 1)]->set_position(
                design_point(panel_column.waiting_x, panel_column.y_of(n)));
        }
    }
}

void dressup_section::slide(const category& k, int page, bool shown, double seconds) {
    const auto thumbs = k.thumbs.of(*this);
    const double x = shown ? panel_column.shown_x : panel_column.waiting_x;
    const int last = thumbnail_column::last_of_page(page, k.thumbs.count);
    for (int n = thumbnail_column::first_of_page(page); n <= last; ++n) {
        thumbs[static_cast<std::size_t>(n - 1)]->run_action(
            engine::move_to(seconds, design_point(x, panel_column.y_of(n))));
    }
}

void dressup_section::open_category(const category& k) {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    const bool paged = k.pages > 1;
    set_open_flags(paged ? &k : nullptr);
    panel_page = paged ? 1 : 0;
    const engine::point down = paged ? down_arrow_shown : down_arrow_hidden_open;
    down_arrow_menu->set_position(design_point(down.x, down.y));
    up_arrow_menu->set_position(design_point(up_arrow_hidden.x, up_arrow_hidden.y));
    next_object_change();
    slide(k, 1, true, open_slide_seconds);
    schedule_once(&dressup_section::allbutton_enabled, lock_seconds);
}

void dressup_section::next_method() {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    if (const category* k = open_paged_category(); k != nullptr && panel_page < k->pages) {
        ++panel_page;
        if (panel_page == 2) {
            up_arrow_menu->set_position(design_point(up_arrow_shown.x, up_arrow_shown.y));
        }
        if (panel_page == k->pages) {
            down_arrow_menu->set_position(design_point(down_arrow_hidden_last.x, down_arrow_hidden_last.y));
        }
        slide(*k, panel_page - 1, false, page_slide_seconds);
        slide(*k, panel_page, true, page_slide_seconds);
    }
    // The arrows are off-screen whenever no page lies ahead, so this always follows a page change;
    // the lock is lifted in any case.
    schedule_once(&dressup_section::allbutton_enabled, lock_seconds);
}

void dressup_section::prev_method() {
    allbutton_desabled();
    dir().sound().play_effect(salon::sound::button_click, false);
    if (const category* k = open_paged_category(); k != nullptr && panel_page > 1) {
        --panel_page;
        if (panel_page == 1) {
            up_arrow_menu->set_position(design_point(up_arrow_hidden.x, up_arrow_hidden.y));
        }
        if (panel_page == k->pages - 1) {
            down_arrow_menu->set_position(design_point(down_arrow_shown.x, down_arrow_shown.y));
        }
        slide(*k, panel_page + 1, false, page_slide_seconds);
        slide(*k, panel_page, true, page_slide_seconds);
    }
    schedule_once(&dressup_section::allbutton_enabled, lock_seconds);
}
