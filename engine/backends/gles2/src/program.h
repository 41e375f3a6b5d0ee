#pragma once

// The one shader program every quad is drawn with: a textured, tinted quad placed in output pixels.

#include "gl.h"

#include <string>

namespace engine::gles2::detail {

// Where the program takes its inputs.
struct quad_program {
    GLuint program = 0;
    GLint position = -1;  // attribute vec2: output pixels, origin top left, y down
    GLint uv = -1;        // attribute vec2: texture coordinates
    GLint tint = -1;      // attribute vec4: the tint, normalised from bytes
    GLint to_clip = -1;   // uniform vec2: 2 / width, -2 / height
    GLint image = -1;     // uniform sampler2D, on unit 0
};

// Compiles and links the program; false, with `error` set and nothing left behind, when the driver
// refuses it.
bool make_quad_program(quad_program& out, std::string& error);

}  // namespace engine::gles2::detail
