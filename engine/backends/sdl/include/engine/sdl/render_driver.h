#pragma once

// Which of SDL's render drivers draws, for the window and the off-screen picture alike: the one
// the user names in SDL's own SDL_RENDER_DRIVER hint (the environment variable or SDL_SetHint),
// else OpenGL, else any accelerated driver, else the software renderer.

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine::sdl {

// The driver the SDL_RENDER_DRIVER hint names, or empty when it is not set.
std::string requested_render_driver();

// A renderer for `window` with `flags` (SDL_RENDERER_* such as TARGETTEXTURE or PRESENTVSYNC),
// picked as above; null, with SDL's error set, when no driver can draw in the window. With the hint
// set SDL goes to the named driver first and on to the others only when that one cannot be made.
SDL_Renderer* create_renderer(SDL_Window* window, std::uint32_t flags);

// Asks SDL to batch its draw calls in renderers made from now on (SDL_HINT_RENDER_BATCHING), unless
// the environment says otherwise; create_renderer does it itself.
void enable_render_batching();

// The name of the driver `r` runs on ("opengl", "software", ...), or empty.
std::string render_driver_name(SDL_Renderer* r);

// The index of the driver called `name` among those SDL was built with, or -1.
int render_driver_index(const char* name);

}  // namespace engine::sdl
