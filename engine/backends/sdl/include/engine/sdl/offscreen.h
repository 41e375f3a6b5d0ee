#pragma once

#include <engine/render/draw_list.h>
#include <engine/sdl/png.h>

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine::sdl {

class sdl_renderer;

// Draws frames into an off-screen picture and saves them as PNG, with no display: SDL's offscreen
// video driver and its OpenGL renderer (the software one when OpenGL is missing), or the render
// driver the SDL_RENDER_DRIVER hint names. The picture is made at the size given and follows the
// output size of the lists it draws, so a surface made again at another size is photographed at
// that size.
class offscreen_renderer {
public:
    // A renderer of `width` x `height` pixels, or null with `error` set when none can be made.
    static std::unique_ptr<offscreen_renderer> create(int width, int height, std::string& error);

    ~offscreen_renderer();

    offscreen_renderer(const offscreen_renderer&) = delete;
    offscreen_renderer& operator=(const offscreen_renderer&) = delete;

    // Draws `list` into the picture, made again first at the list's output size when that changed.
    void draw(draw_list& list);

    // Writes the last picture drawn as a PNG; false, with `error` set, when it cannot.
    bool save_png(const std::filesystem::path& file, std::string& error);

    // The SDL render driver that draws ("opengl", "software", ...), and its SDL_Renderer.
    std::string driver_name() const;
    SDL_Renderer* sdl() const { return renderer_; }
    // The scene-graph renderer that draws into the picture (and holds the GPU copies of textures).
    const sdl_renderer& drawer() const;
    sdl_renderer& drawer();

private:
    offscreen_renderer() = default;
    bool make_picture(int width, int height, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    std::unique_ptr<sdl_renderer> drawer_;
    png_encoder encoder_;
    int width_ = 0;
    int height_ = 0;
    bool video_ = false;
};

}  // namespace engine::sdl
