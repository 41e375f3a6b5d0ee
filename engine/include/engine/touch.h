#pragma once

#include <engine/geometry.h>

#include <vector>

namespace engine {

enum class touch_phase { began, moved, ended, cancelled };

// One finger of a touch event, with its location in view pixels (origin top left, y down).
struct touch {
    int id = 0;
    point view_location;

    point location_in_view() const { return view_location; }
};

using touch_set = std::vector<touch>;

}  // namespace engine
