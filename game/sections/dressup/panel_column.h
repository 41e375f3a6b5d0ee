#pragma once

// The column of the dress-up item panel: four rows, each with a shown slot on the panel and a
// waiting slot off the right edge; a page is four items.

#include "common/thumbnail_column.h"

#include <array>

namespace salon::dressup {

inline constexpr std::array<double, 4> panel_rows = {671.716309, 526.048096, 396.157043, 277.504425};
inline constexpr thumbnail_column panel_column{.shown_x = 727.476562, .waiting_x = 900, .row_y = panel_rows};

}  // namespace salon::dressup
