#pragma once

#include "common/design_space.h"

#include <engine/geometry.h>
#include <engine/node.h>
#include <engine/sprite.h>

#include <span>
#include <string_view>

namespace salon {

// The column of an item panel: a page of thumbnails stands in one column of rows at the right edge,
// the others wait right of the screen in their rows. Item n (counted from 1) uses row
// ((n - 1) mod rows) + 1 and belongs to page ((n - 1) div rows) + 1. Coordinates are design units,
// kept in double precision until a slot is placed.
struct thumbnail_column {
    double shown_x = 0.0;
    double waiting_x = 0.0;
    std::span<const double> row_y;  // rows 1, 2, ... from the top

    int rows() const { return static_cast<int>(row_y.size()); }
    int row_of(int item) const { return ((item - 1) % rows()) + 1; }
    int page_of(int item) const { return ((item - 1) / rows()) + 1; }
    // The first and the last item of `page` in a panel of `count` items (last < first: none).
    int first_of_page(int page) const { return ((page - 1) * rows()) + 1; }
    int last_of_page(int page, int count) const;

    // (x, y of the item's row), scaled by the design factors in double precision and then narrowed.
    engine::point shown_slot(int item, design_factors f) const { return f.design_point(shown_x, y_of(item)); }
    engine::point waiting_slot(int item, design_factors f) const { return f.design_point(waiting_x, y_of(item)); }

private:
    double y_of(int item) const { return row_y[static_cast<std::size_t>(row_of(item) - 1)]; }
};

// Which slot of its row a thumbnail goes to.
enum class slot { shown, waiting };

// A family's thumbnails; element k holds item k + 1.
using thumbnail_span = std::span<engine::sprite* const>;

// Creates one thumbnail per element of `out`, from `format` with the item number, scaled
// (sx, sy) x `scale`, named "name[k]", added to `parent` at draw order 0 in item order. They stand
// at (0, 0) until they are placed.
void add_thumbnails(engine::node& parent, design_factors f, std::string_view name, const char* format,
                    std::span<engine::sprite*> out, double scale = 1.0);

// Puts items first to last (counted from 1) at once in their `where` slots of `column`.
void place_thumbnails(thumbnail_span thumbs, int first, int last, const thumbnail_column& column, slot where,
                      design_factors f);

// Starts on items first to last a linear move-to of `duration` seconds to their `where` slots.
void slide_thumbnails(thumbnail_span thumbs, int first, int last, const thumbnail_column& column, slot where,
                      double duration, design_factors f);

}  // namespace salon
