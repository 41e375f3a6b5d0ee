#pragma once

#include <engine/geometry.h>

namespace engine_test {

// The design size the engine's tests lay their scenes out in. The game's shape, written here
// because the engine knows no game: a director is given its design by the program around it.
inline constexpr engine::size test_design{768.0F, 1024.0F};

}  // namespace engine_test
