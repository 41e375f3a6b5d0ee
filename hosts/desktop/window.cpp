#include "desktop/window.h"

#include "common/design_space.h"

#include <engine/sdl/render_driver.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace salon::desktop {

namespace {

// The part of the display's free area the window may take, leaving room for its title bar.
constexpr double display_share = 0.92;

}  // namespace

sdl_library::sdl_library() {
    // Touch screens send finger events, which are handled as such; no mouse copies of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const bool chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    if (!chosen && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        // Nothing to open a window on; asking SDL would only make its probes print their own errors.
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return;
    }
    // With no display SDL falls back on drivers that show nothing; only a request may pick them.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!chosen && driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("only the ") + driver + " video driver is available";
        return;
    }
    ok = true;
}

void window_size(const desktop_options& options, int& w, int& h) {
    if (options.window_width > 0 && options.window_height > 0) {
        w = options.window_width;
        h = options.window_height;
        return;
    }
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        scale = std::min({1.0, display_share * usable.w / design_width, display_share * usable.h / design_height});
    }
    w = static_cast<int>(std::lround(design_width * scale));
    h = static_cast<int>(std::lround(design_height * scale));
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            engine::sdl::create_renderer(window, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)) {
        return r;
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool toggle_fullscreen(SDL_Window* window, std::string& error) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace salon::desktop
