#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class director;
}

namespace engine::headless {

using named_values = std::vector<std::pair<std::string_view, int>>;

// The running scene as JSON lines: one for the screen (time, layer class, its integer state, the
// given globals), then one per node, depth first in draw order. `append_dump` adds them to `out`.
void append_dump(std::string& out, double t, const director& dir, const named_values& globals);
void write_dump(std::ostream& out, double t, const director& dir, const named_values& globals);

}  // namespace engine::headless
