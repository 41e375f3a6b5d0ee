#pragma once

// The dress-up item panel: its column of four rows, each with a shown slot on the panel and a
// waiting slot off the right edge (a page is four items), and the places of its two arrows.

#include "common/thumbnail_column.h"

#include <engine/geometry.h>

#include <array>

namespace salon::dressup {

inline constexpr std::array<double, 4> panel_rows = {671.716309, 526.048096, 396.157043, 277.504425};
inline constexpr thumbnail_column panel_column{.shown_x = 727.476562, .waiting_x = 900, .row_y = panel_rows};
// The centre of the panel's art behind the column.
inline constexpr engine::point panel_point{699, 479};

// Arrow places (design). The arrows are moved by placing their menus at once; any x past 768 is
// off-screen. When the screen is built they stand at their start places.
inline constexpr engine::point down_arrow_start{730, 165};
inline constexpr engine::point up_arrow_start{7300, 795};
inline constexpr engine::point down_arrow_shown{723, 165};
inline constexpr engine::point down_arrow_hidden_open{7230, 165};  // the flowers are opened
inline constexpr engine::point down_arrow_hidden_last{7300, 165};  // the last page is reached
inline constexpr engine::point up_arrow_shown{730, 795};
inline constexpr engine::point up_arrow_hidden{7230, 795};

}  // namespace salon::dressup
