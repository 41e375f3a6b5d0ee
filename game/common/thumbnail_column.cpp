/*
 * Creates numbered thumbnail sprites and moves ranges of them between the shown and waiting slots
 * of a column, either at once or as a timed slide. Callers fill their array with add_thumbnails
 * first, since the other two functions work on those sprite pointers. Both clip the requested
 * range to the thumbnails that exist and then take each position from the column.
 */
#include "common/thumbnail_column.h"

#include <engine/actions.h>
#include <engine/format.h>

#include <algorithm>
#include <string>

namespace salon {

// With 4 rows and 10 items, page 3 starts at 9 and ends at min(12, 10) = 10. Page 4 would start at
// 13 and also end at 10, which marks it as empty.
int thumbnail_column::last_of_page(int page, int count) const { return std::min(page * rows(), count); }

namespace {

engine::point slot_of(const thumbnail_column& column, int item, slot where, design_factors f) {
    return where == slot::shown ? column.shown_slot(item, f) : column.waiting_slot(item, f);
}

// The thumbnails of items first to last that exist.
thumbnail_span items(thumbnail_span thumbs, int first, int last) {
    // Items count from 1 and the span from 0: for 10 thumbnails, items 9 to 12 become 9 to 10,
    // that is subspan(8, 2). An empty range must leave early, or its negative length would turn
    // into a huge unsigned one.
    const int count = static_cast<int>(thumbs.size());
    first = std::max(first, 1);
    last = std::min(last, count);
    if (last < first) {
        return {};
    }
    return thumbs.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

}  // namespace

void add_thumbnails(engine::node& parent, design_factors f, std::string_view name, const char* format,
                    std::span<engine::sprite*> out, double scale) {
    const auto sx = static_cast<float>(f.sx * scale);
    const auto sy = static_cast<float>(f.sy * scale);
    for (std::size_t k = 0; k < out.size(); ++k) {
        // The image number is k + 1 while the node's name keeps the index k, so item 1 is named
        // "name[0]".
        auto s = engine::sprite::create(parent.dir(), engine::format(format, static_cast<int>(k + 1)));
        s->set_name(std::string(name) + "[" + std::to_string(k) + "]");
        s->set_scale(sx, sy);
        out[k] = parent.add_child(std::move(s), 0);
    }
}

void place_thumbnails(thumbnail_span thumbs, int first, int last, const thumbnail_column& column, slot where,
                      design_factors f) {
    // Clamped the same way as in items(), so that the number stays matched to the sprite when
    // `first` is below 1.
    int item = std::max(first, 1);
    for (engine::sprite* s : items(thumbs, first, last)) {
        s->set_position(slot_of(column, item++, where, f));
    }
}

void slide_thumbnails(thumbnail_span thumbs, int first, int last, const thumbnail_column& column, slot where,
                      double duration, design_factors f) {
    int item = std::max(first, 1);
    for (engine::sprite* s : items(thumbs, first, last)) {
        s->run_action(engine::move_to(duration, slot_of(column, item++, where, f)));
    }
}

}  // namespace salon
