#pragma once

// The soft round dot: white, opaque at the heart and fading smoothly to nothing at the rim. The
// engine draws it for particles that name no image; the desktop's bands are patterned with it.

#include <engine/render/texture.h>

namespace engine {

// Side in pixels of the dot the engine keeps.
inline constexpr int soft_dot_side = 64;

// The dot as an image of `side` x `side` pixels.
image make_soft_dot(int side);

}  // namespace engine
