#pragma once

// The five pages of the makeover's tool panel. Which tools stand on a page comes from the tool
// table (tools.h); a page row says which arrows show on it, what leaving it does to the face, and
// which snap follows when it is reached by the Back arrow.

#include <engine/geometry.h>

#include <array>
#include <cstddef>

namespace salon::makeover {

// What leaving a page does, in whichever direction.
enum class leave_step {
    none,
    shrink_bubbles,  // page 1: the bubbles shrink to 0 in 0.3 s and the drops are hidden
    clear_mask,      // page 4: the green mask turns transparent
    lift_cucumbers,  // page 5: the slices leave the eyes
};

// The one-shot that snaps the buttons into place after a slide.
enum class snap { from_right, from_left };  // next_scroll_method, prev_scroll_method

struct page_row {
    int page;
    bool next_shown;  // the Next arrow stands at next_arrow_place, else off-screen
    bool back_shown;  // the Back arrow stands at back_arrow_place, else off-screen
    leave_step on_leave;
    snap after_back;  // the snap scheduled when Back leads to this page
};

inline constexpr std::array<page_row, 5> pages{{
    {.page = 1,
     .next_shown = true,
     .back_shown = false,
     .on_leave = leave_step::shrink_bubbles,
     .after_back = snap::from_left},
    {.page = 2, .next_shown = true, .back_shown = true, .on_leave = leave_step::none, .after_back = snap::from_right},
    {.page = 3, .next_shown = true, .back_shown = true, .on_leave = leave_step::none, .after_back = snap::from_right},
    {.page = 4,
     .next_shown = true,
     .back_shown = true,
     .on_leave = leave_step::clear_mask,
     .after_back = snap::from_right},
    {.page = 5,
     .next_shown = false,
     .back_shown = true,
     .on_leave = leave_step::lift_cucumbers,
     .after_back = snap::from_right},
}};

inline constexpr int first_page = 1;
inline constexpr int last_page = static_cast<int>(pages.size());

constexpr const page_row& page(int number) { return pages[static_cast<std::size_t>(number - 1)]; }

// Where the arrows show (design units); the Back arrow waits right of the screen when the screen is
// built, and an arrow that leaves later stands at the window parking point.
inline constexpr engine::point next_arrow_place{710, 191};
inline constexpr engine::point back_arrow_place{50, 191};
inline constexpr engine::point back_arrow_start{5000, 191};

// Slides and snaps (design units).
inline constexpr float left_of_panel = -200;
inline constexpr float right_of_panel = 1100;
inline constexpr double slide_seconds = 0.3;

}  // namespace salon::makeover
