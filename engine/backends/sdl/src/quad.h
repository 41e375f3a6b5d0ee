#pragma once

// How a textured rectangle of a node lands on the output: the pieces SDL_RenderCopyEx takes.

#include <engine/geometry.h>

#include <array>

namespace engine::sdl::detail {

// A content rectangle placed on the output (pixels, origin top left, y down).
struct quad_placement {
    // The destination rectangle before rotation, in output pixels.
    float x = 0.0F, y = 0.0F, w = 0.0F, h = 0.0F;
    // Degrees clockwise about the rectangle's centre.
    double angle = 0.0;
    // Mirrored top to bottom before the rotation (a mirror left to right is this plus a half turn).
    bool mirror_y = false;
    // The transform skews the rectangle: only drawing by corners is exact.
    bool sheared = false;
    // Too small to cover anything.
    bool empty = true;
    // The quad's corners on the output: bottom left, bottom right, top left, top right (in content terms).
    std::array<point, 4> corners{};
};

// Places `quad` (content coordinates, y up) through `to_output`, the node's transform from content
// coordinates to output pixels.
quad_placement place_quad(const affine& to_output, const rect& quad);

// The affine taking design units (origin bottom left, y up) to output pixels (origin top left, y down)
// for a picture of `scale` pixels a unit whose top-left corner is at (`left`, `top`) and which is
// `design_height` units high.
affine design_to_output(double scale_x, double scale_y, double left, double top, double design_height);

}  // namespace engine::sdl::detail
