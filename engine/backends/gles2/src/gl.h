#pragma once

// OpenGL ES 2.0, as a phone's libGLESv2 and emscripten's WebGL both declare it.

#include <GLES2/gl2.h>
