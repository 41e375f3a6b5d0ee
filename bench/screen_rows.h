// The six screens by the names the benchmarks give them, for programs that pick or loop over them:
// the game's own table of its screens.
#pragma once

#include "common/screen_images.h"

namespace salon::bench {

using screen_row = salon::screen_name;

inline constexpr const auto& screens = salon::screen_names;

}  // namespace salon::bench
