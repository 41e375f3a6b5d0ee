/*
 * Keeps a map from fingers to small touch ids.
 */
#include "desktop/finger_ids.h"

#include <algorithm>

namespace salon::desktop {

int finger_ids::id_of(std::int64_t finger) {
    auto [it, added] = ids_.try_emplace(finger, 0);
    if (added) {
        int id = 1;
        // The new entry still holds 0 and cannot match; with 1 and 3 held, the search stops at 2.
        while (std::any_of(ids_.begin(), ids_.end(), [id](const auto& f) { return f.second == id; })) {
            ++id;
        }
        it->second = id;
    }
    return it->second;
}

}  // namespace salon::desktop
