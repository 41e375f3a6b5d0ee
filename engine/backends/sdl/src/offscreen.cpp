#include <engine/sdl/offscreen.h>
#include <engine/sdl/png.h>
#include <engine/sdl/render_driver.h>
#include <engine/sdl/renderer.h>

#include <SDL.h>

#include <engine/director.h>

#include <cmath>
#include <string_view>
#include <utility>

namespace engine::sdl {

namespace {

// Keeps the video subsystem and the OpenGL library loaded for the rest of the process, once one
// picture was made: reloading Mesa's driver for every renderer costs time, and unloading it leaves
// its allocations with no module to name them by.
void keep_video_loaded() {
    static const bool kept = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        SDL_GL_LoadLibrary(nullptr);
        return true;
    }();
    (void)kept;
}

}  // namespace

std::unique_ptr<offscreen_renderer> offscreen_renderer::create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "an off-screen picture needs a size above zero, not " + std::to_string(width) + "x" +
                std::to_string(height);
        return nullptr;
    }
    // No display needed: the offscreen driver, unless the caller asked for another one.
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    std::unique_ptr<offscreen_renderer> r(new offscreen_renderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video driver: ") + SDL_GetError();
        return nullptr;
    }
    r->video_ = true;
    keep_video_loaded();

    // OpenGL unless the user asked for the software renderer (SDL_RENDER_DRIVER); SDL makes the
    // window again itself when the driver it picks needs other window flags.
    const std::string wanted = requested_render_driver();
    const bool gl_window = wanted.empty() ? render_driver_index("opengl") >= 0 : wanted != "software";
    r->window_ = SDL_CreateWindow("salon offscreen", 0, 0, width, height,
                                  SDL_WINDOW_HIDDEN | (gl_window ? static_cast<Uint32>(SDL_WINDOW_OPENGL) : 0U));
    if (r->window_ != nullptr) {
        r->renderer_ = create_renderer(r->window_, SDL_RENDERER_TARGETTEXTURE);
    }
    if (r->renderer_ == nullptr) {
        // No OpenGL here: the software renderer draws the same, only slower and with nearest sampling.
        if (r->window_ != nullptr) {
            SDL_DestroyWindow(r->window_);
        }
        r->window_ = SDL_CreateWindow("salon offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (r->window_ == nullptr) {
            error = std::string("cannot open an off-screen window: ") + SDL_GetError();
            return nullptr;
        }
        r->renderer_ = SDL_CreateRenderer(r->window_, render_driver_index("software"),
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (r->renderer_ == nullptr) {
            error = std::string("no renderer: ") + SDL_GetError();
            return nullptr;
        }
    }
    if (!r->make_picture(width, height, error)) {
        return nullptr;
    }
    SDL_SetRenderDrawColor(r->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(r->renderer_);
    r->drawer_ = std::make_unique<sdl_renderer>(r->renderer_, [](std::string_view text) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%.*s", static_cast<int>(text.size()), text.data());
    });
    return r;
}

offscreen_renderer::~offscreen_renderer() {
    // Textures first, then the renderer, then the window.
    drawer_.reset();
    if (picture_ != nullptr) {
        SDL_DestroyTexture(picture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (video_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool offscreen_renderer::make_picture(int width, int height, std::string& error) {
    if (picture_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(picture_);
    }
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (picture_ == nullptr || SDL_SetRenderTarget(renderer_, picture_) != 0) {
        error = std::string("cannot draw off screen: ") + SDL_GetError();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void offscreen_renderer::draw(draw_list& list) {
    // The picture is the surface the host has now, which it may have made again at another size
    // since the last frame.
    const int w = list.output_width;
    const int h = list.output_height;
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
        std::string error;
        if (!make_picture(w, h, error)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%s", error.c_str());
            return;
        }
    }
    SDL_SetRenderTarget(renderer_, picture_);
    drawer_->draw(list);
}

std::string offscreen_renderer::driver_name() const { return render_driver_name(renderer_); }

const sdl_renderer& offscreen_renderer::drawer() const { return *drawer_; }

sdl_renderer& offscreen_renderer::drawer() { return *drawer_; }

bool offscreen_renderer::save_png(const std::filesystem::path& file, std::string& error) {
    if (SDL_SetRenderTarget(renderer_, picture_) != 0) {
        error = std::string("the picture is gone: ") + SDL_GetError();
        return false;
    }
    engine::image pixels;
    return read_pixels(renderer_, pixels, error) && encoder_.write(file, pixels, error);
}

}  // namespace engine::sdl
