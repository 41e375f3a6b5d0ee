#pragma once

#include <engine/geometry.h>
#include <engine/renderer.h>
#include <engine/texture.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {
class director;
class node;
class particle_system;
class progress_bar;
struct affine;
struct rect;
}  // namespace engine

namespace engine::sdl {

// Reads back what `target` has drawn into its current render target (the window when none) as RGBA;
// false, with `error` set, when it cannot.
bool read_pixels(SDL_Renderer* target, engine::image& out, std::string& error);

// Draws the director's running scene on an SDL_Renderer: the whole output black, then the show-all
// picture, node by node in draw order. Keeps one SDL_Texture per engine texture and generation, and
// only while the texture holds those pixels: at the start of every frame the copies of textures the
// cache has let go of or loaded again since are released (one drawn again uploads anew), and all of
// them when the director drawn has another texture cache than the last one.
class sdl_renderer : public engine::renderer {
public:
    // Draws on `target`, which stays the caller's and must outlive this renderer. With `present`
    // every drawn frame is shown at once (a window); `warn` receives faults such as a failed upload.
    explicit sdl_renderer(SDL_Renderer* target, bool present = false, std::function<void(std::string_view)> warn = {});
    ~sdl_renderer() override;

    sdl_renderer(const sdl_renderer&) = delete;
    sdl_renderer& operator=(const sdl_renderer&) = delete;

    // Draws the current frame of `dir` into the current render target, filling its whole size.
    void draw(const director& dir) override;

    // Drops every SDL texture; they upload again when next drawn.
    void reset() override;

    // Draws the current frame of `dir` off screen at the output's size and reads it back as RGBA.
    bool capture(const director& dir, engine::image& out, std::string& error);

    // True on SDL's software renderer, which samples nearest and cannot take big textured triangles.
    bool software() const { return software_; }

    // GPU copies of engine textures held now (the particle dot and the photo target not counted).
    std::size_t texture_count() const;
    // Their pixels' bytes (4 a pixel), what they take on the GPU at the least.
    std::size_t texture_bytes() const;
    // True when a GPU copy of `t`'s current pixels is held.
    bool holds(const texture& t) const;

private:
    struct cached_texture {
        SDL_Texture* handle = nullptr;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        bool failed = false;
    };
    struct tint {
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };

    void release_all();
    void drop_textures();
    // Releases the copies of textures whose pixels are not the ones uploaded any more.
    void release_stale();
    void draw_frame(const director& dir);
    // Fills the output outside `picture` (the bands of a window wider or taller than the design)
    // with a soft pattern of dots on a pastel gradient, sized by the picture's `scale`.
    void draw_bands(const SDL_Rect& picture, int out_w, int out_h, double scale);
    void draw_node(const node& n, const affine& parent_to_output);
    void draw_content(const node& n, const affine& to_output, const affine& parent_to_output);
    void draw_progress(const progress_bar& bar, const affine& to_output);
    void draw_particles(const particle_system& system, const affine& parent_to_output);
    // Draws the pixels `src_*` of `tex` over the content rectangle `quad`.
    void draw_quad(SDL_Texture* tex, int tex_w, int tex_h, int src_x, int src_y, int src_w, int src_h, const rect& quad,
                   const affine& to_output, bool flip_x, tint colour, bool additive);
    // Draws the picture texels [x0, x1) x [y0, y1) of `tex` over the content rectangle (0, 0,
    // `content`): only the part the image stores, over its own part of the rectangle.
    void draw_texels(SDL_Texture* handle, const texture& tex, int x0, int y0, int x1, int y1, engine::size content,
                     const affine& to_output, bool flip_x, tint colour, bool additive);
    SDL_Texture* upload(const texture& t);
    SDL_Texture* soft_dot();
    void warn(std::string_view text) const;

    SDL_Renderer* target_;
    bool present_;
    bool software_ = false;
    std::function<void(std::string_view)> warn_;
    std::unordered_map<const texture*, cached_texture> textures_;
    SDL_Texture* dot_ = nullptr;
    SDL_Texture* capture_target_ = nullptr;
    int capture_w_ = 0;
    int capture_h_ = 0;
    std::uint64_t cache_serial_ = 0;  // of the texture cache whose textures `textures_` holds
};

}  // namespace engine::sdl
