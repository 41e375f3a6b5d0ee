/*
 * Fills a set of selections from the table's reset values, at construction and on request.
 */
#include "common/shared_selections.h"

namespace salon {

shared_selection_values::shared_selection_values() { reset_shared_selections(*this); }

void reset_shared_selections(shared_selection_values& values) {
    for (const auto& s : shared_selections) {
        values.*s.value = s.reset_value;
    }
}

}  // namespace salon
