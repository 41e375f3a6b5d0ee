#pragma once

// Where the makeup screen shows the girl and her six cosmetic layers, in design units. The screen
// places its sprites here and the asset painter draws each layer for its place.

#include <engine/geometry.h>

namespace salon::makeup {

// The point the body, the head towel, the eyes and the fixed lashes are centred on.
inline constexpr engine::point character_point{360, 435};

// The centre of each cosmetic layer.
inline constexpr engine::point eyeliner_place{362, 541};
inline constexpr engine::point eyelash_place{363, 552};
inline constexpr engine::point eye_shadow_place{360, 548};
inline constexpr engine::point lips_place{363, 363};
inline constexpr engine::point blush_place{365, 446};
inline constexpr engine::point eyebrow_place{364, 587};

// The eyeliner layer is shown stretched to this height, times the design scale; the others at 1.
inline constexpr double eyeliner_scale_y = 1.1;

}  // namespace salon::makeup
