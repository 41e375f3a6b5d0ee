#pragma once

// How a quad of the draw list lands on the output as SDL_RenderCopyExF takes it: a rectangle turned
// about its centre, mirrored or not.

#include <engine/render/draw_list.h>

namespace engine::sdl::detail {

// A quad as SDL_RenderCopyExF draws it.
struct copy_placement {
    // The destination rectangle before rotation, in output pixels.
    float x = 0.0F, y = 0.0F, w = 0.0F, h = 0.0F;
    // Degrees clockwise about the rectangle's centre.
    double angle = 0.0;
    // The texels mirrored left to right before the rotation.
    bool mirror_x = false;
    // Not a rectangle (a turned child of a stretched parent): only drawing by corners is exact.
    bool sheared = false;
};

// The copy that draws `q`'s texels over its corners.
copy_placement place_copy(const draw_quad& q);

}  // namespace engine::sdl::detail
