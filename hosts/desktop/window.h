#pragma once

// The SDL pieces of the desktop window: the library for the length of the run, the window's size
// and its renderer, fullscreen.

#include "desktop/desktop.h"

#include <SDL.h>

#include <string>

namespace salon::desktop {

// SDL for the length of the run; `ok` false, with `error` saying why, when there is no display to
// open a window on.
struct sdl_library {
    bool ok = false;
    std::string error;

    sdl_library();
    ~sdl_library() { SDL_Quit(); }
    sdl_library(const sdl_library&) = delete;
    sdl_library& operator=(const sdl_library&) = delete;
};

struct window_deleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct renderer_deleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The window's size: the one asked for, or the design fitted into the display keeping its shape.
void window_size(const desktop_options& options, int& w, int& h);

// The render driver SDL_RENDER_DRIVER names, else OpenGL, else any; vsync where it is offered.
SDL_Renderer* make_renderer(SDL_Window* window);

// Fullscreen on the desktop's resolution on and off; false, with `error`, when SDL refuses.
bool toggle_fullscreen(SDL_Window* window, std::string& error);

}  // namespace salon::desktop
