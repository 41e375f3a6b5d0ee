#pragma once

// The column of the item panel on the right of the dress-up screen: four rows, a shown slot on the
// panel and a waiting slot off the right edge for each; item n of a category sits in page
// ((n - 1) div 4) + 1, row ((n - 1) mod 4) + 1.

#include <array>
#include <cstddef>

namespace salon::dressup {

struct thumbnail_column {
    double shown_x;
    double waiting_x;
    std::array<double, 4> row_y;  // top to bottom

    static constexpr int per_page = 4;

    static constexpr int page_of(int n) { return (n - 1) / per_page + 1; }
    constexpr double y_of(int n) const { return row_y[static_cast<std::size_t>((n - 1) % per_page)]; }
    // First and last item of page p (1-based) of a category of `count` items.
    static constexpr int first_of_page(int p) { return (p - 1) * per_page + 1; }
    static constexpr int last_of_page(int p, int count) { return p * per_page < count ? p * per_page : count; }
};

inline constexpr thumbnail_column panel_column{727.476562, 900, {671.716309, 526.048096, 396.157043, 277.504425}};

}  // namespace salon::dressup
