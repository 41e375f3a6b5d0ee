#pragma once

#include <engine/render/draw_list.h>
#include <engine/render/renderer.h>
#include <engine/render/texture.h>
#include <engine/warnings.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Reads back what `target` has drawn into its current render target (the window when none) as RGBA;
// false, with `error` set, when it cannot.
bool read_pixels(SDL_Renderer* target, engine::image& out, std::string& error);

// The desktop's backend: draws frames on an SDL_Renderer, one SDL_Texture a GPU copy (which copies
// exist is the core's decision, engine/renderer.h).
class sdl_renderer : public engine::renderer {
public:
    // Draws on `target`, which stays the caller's and must outlive this renderer; `warn` receives
    // faults such as a failed upload.
    explicit sdl_renderer(SDL_Renderer* target, engine::warning_sink warn = {});
    ~sdl_renderer() override;

    sdl_renderer(const sdl_renderer&) = delete;
    sdl_renderer& operator=(const sdl_renderer&) = delete;

    // Draws `list` off screen at its output size and reads it back as RGBA (a photo).
    bool capture(draw_list& list, engine::image& out, std::string& error);

    // True on SDL's software renderer, which samples nearest and cannot take big textured triangles.
    bool software() const { return software_; }

private:
    bool begin_frame(const draw_list& list) override;
    bool create_texture(std::uint32_t slot, const texture& t) override;
    bool update_texture(std::uint32_t slot, const texture& t) override { return create_texture(slot, t); }
    void destroy_texture(std::uint32_t slot) override;
    void draw_quads(const draw_list& list) override;
    void forget_textures() override { slots_.clear(); }
    void reset_objects() override;

    void draw_all(const std::vector<draw_quad>& quads);
    void draw_one(SDL_Texture* tex, const texture& image, const draw_quad& q);

    SDL_Renderer* target_;
    bool software_ = false;
    std::vector<SDL_Texture*> slots_;  // by slot; null where none is held
    SDL_Texture* capture_target_ = nullptr;
    int capture_w_ = 0;
    int capture_h_ = 0;
};

}  // namespace engine::sdl
