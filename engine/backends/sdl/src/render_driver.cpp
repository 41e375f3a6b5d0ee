#include <engine/sdl/render_driver.h>

#include <SDL.h>

#include <cstring>

namespace engine::sdl {

std::string requested_render_driver() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint != nullptr ? std::string(hint) : std::string();
}

int render_driver_index(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

void enable_render_batching() {
    // SDL leaves its batching off when the driver is chosen by index, unless this hint says so; a
    // value from the environment is the user's and stays.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
}

SDL_Renderer* create_renderer(SDL_Window* window, std::uint32_t flags) {
    enable_render_batching();
    if (!requested_render_driver().empty()) {
        // Index -1 is where SDL reads the hint.
        return SDL_CreateRenderer(window, -1, flags);
    }
    const std::uint32_t accelerated = flags | SDL_RENDERER_ACCELERATED;
    const int gl = render_driver_index("opengl");
    if (gl >= 0) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, gl, accelerated)) {
            return r;
        }
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) {
        return r;
    }
    return SDL_CreateRenderer(window, render_driver_index("software"),
                              (flags & ~static_cast<std::uint32_t>(SDL_RENDERER_ACCELERATED)) | SDL_RENDERER_SOFTWARE);
}

std::string render_driver_name(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (r == nullptr || SDL_GetRendererInfo(r, &info) != 0 || info.name == nullptr) {
        return {};
    }
    return info.name;
}

}  // namespace engine::sdl
