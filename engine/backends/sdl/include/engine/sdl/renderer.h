#pragma once

#include <engine/render/draw_list.h>
#include <engine/render/gpu_copy_rules.h>
#include <engine/render/renderer.h>
#include <engine/render/texture.h>
#include <engine/warnings.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class director;
class texture_cache;
}  // namespace engine

namespace engine::sdl {

// Reads back what `target` has drawn into its current render target (the window when none) as RGBA;
// false, with `error` set, when it cannot.
bool read_pixels(SDL_Renderer* target, engine::image& out, std::string& error);

// Draws frames on an SDL_Renderer: the director's draw list (see engine/draw_list.h), and around it
// the backdrop a host adds. Keeps one SDL_Texture per engine texture and generation, and only while
// the texture holds those pixels and is drawn: at the start of every frame the copies of textures
// the cache has let go of or loaded again since are released (one drawn again uploads anew), and
// those no frame has drawn for `idle_frames()`; all of them when the list comes from another
// texture cache than the last one. A copy uploaded ahead (upload_ahead) is the one the first draw
// of its texture finds; until that draw it is kept while its texture holds those pixels, however
// long its screen takes to come. These are the rules every renderer follows (engine/gpu_copy_rules.h).
//
// A window's renderer may give the decoded bytes of a cache's textures back to the cache once it
// holds copies of them (give_back_pixels_to): the copy is then the only one, so the pixels held stay
// within the cache's budget. Such a copy is kept until the cache lets go of its texture, however
// long no frame draws it (it is what the cache counts); one that is gone all the same (dropped by
// reset) is made again from the file, which the cache decodes anew for it.
class sdl_renderer : public engine::renderer {
public:
    // Frames after which a copy no frame drew is released.
    static constexpr std::uint64_t default_idle_frames = gpu_copy_rules::default_idle_frames;
    // Bytes of pixels a host's upload_ahead call may send up after a frame: a few milliseconds of
    // uploading, spare time in a 60 Hz frame.
    static constexpr std::size_t default_ahead_bytes = gpu_copy_rules::default_ahead_bytes;
    // Adds to every frame's list before it is drawn (the host's backdrop).
    using list_hook = std::function<void(draw_list&)>;

    // Draws on `target`, which stays the caller's and must outlive this renderer. With `present`
    // every drawn frame is shown at once (a window); `warn` receives faults such as a failed upload.
    explicit sdl_renderer(SDL_Renderer* target, bool present = false, engine::warning_sink warn = {});
    ~sdl_renderer() override;

    sdl_renderer(const sdl_renderer&) = delete;
    sdl_renderer& operator=(const sdl_renderer&) = delete;

    // Draws the current frame of `dir` into the current render target, filling its whole size.
    void draw(const director& dir) override;
    // Draws `list` into the current render target (the list of a director that is still alive).
    void draw(const draw_list& list);

    // Drops every SDL texture; they upload again when next drawn.
    void reset() override;

    // Uploads copies of textures of `cache` that hold pixels but have none yet, the newest first
    // (the last loaded or decoded ahead: the next screen's), for their first draw to find them:
    // the host calls it in the spare time after showing a frame. Stops before the texture that
    // would take the bytes sent past `byte_limit` (a texture larger than the limit goes up alone).
    // Textures that were drawn and released as idle are not sent up again until drawn. Returns
    // the bytes uploaded.
    std::size_t upload_ahead(const texture_cache& cache, std::size_t byte_limit = default_ahead_bytes);

    // From now on the decoded bytes of `cache`'s textures go back to it as soon as this renderer
    // holds a copy of them (texture_cache::give_back_pixels), and come back from it when a copy has
    // to be made again; null: nothing goes back (the default). Only the lists of that cache (by its
    // serial) are affected, and the cache is only touched while one of them is drawn or uploaded.
    void give_back_pixels_to(texture_cache* cache);

    // Draws the current frame of `dir` off screen at the output's size and reads it back as RGBA.
    bool capture(const director& dir, engine::image& out, std::string& error);

    // `hook` adds to every frame's list from now on (none: the list as the engine made it).
    void set_backdrop(list_hook hook) { backdrop_ = std::move(hook); }
    void set_idle_frames(std::uint64_t frames) { idle_frames_ = frames; }
    std::uint64_t idle_frames() const { return idle_frames_; }

    // True on SDL's software renderer, which samples nearest and cannot take big textured triangles.
    bool software() const { return software_; }

    // GPU copies of engine textures held now (the photo target not counted).
    std::size_t texture_count() const;
    // Their pixels' bytes (4 a pixel), what they take on the GPU at the least.
    std::size_t texture_bytes() const;
    // GPU copies made since the renderer was (each upload of a texture's pixels, ahead or for a draw).
    std::uint64_t uploads() const { return uploads_; }
    // True when a GPU copy of `t`'s current pixels is held.
    bool holds(const texture& t) const;
    // The list of the last frame drawn from a director.
    const draw_list& last_list() const { return list_; }

private:
    struct cached_texture {
        SDL_Texture* handle = nullptr;
        gpu_copy_use use;  // its generation, and the frame (`frame_`) that last drew it
        int width = 0;
        int height = 0;
        bool failed = false;
    };

    void release_all();
    void drop_textures();
    // Releases the copies of textures whose pixels are not the ones uploaded any more, and those
    // no frame drew lately.
    void release_stale();
    void draw_quads(const std::vector<draw_quad>& quads);
    void draw_one(SDL_Texture* tex, const texture& image, const draw_quad& q);
    // The copy of `t` for a draw, uploaded when it has none.
    SDL_Texture* upload(const texture& t);
    // Makes `entry` a copy of `t`'s pixels; null after a warning when it cannot.
    SDL_Texture* make_copy(cached_texture& entry, const texture& t);
    // True when the textures drawn now are those of the cache pixels go back to.
    bool giving_back() const { return keeper_ != nullptr && cache_serial_ == keeper_serial_; }
    // Before a frame or an upload ahead: drops every copy when `serial` is another cache's than the
    // last one's, else releases the stale and idle ones.
    void begin_frame(std::uint64_t serial);
    void warn(std::string_view text) const;

    SDL_Renderer* target_;
    bool present_;
    bool software_ = false;
    engine::warning_sink warn_;
    list_hook backdrop_;
    draw_list list_;
    std::unordered_map<const texture*, cached_texture> textures_;
    gpu_copy_rules rules_;  // when copies go, and which go up ahead
    SDL_Texture* capture_target_ = nullptr;
    int capture_w_ = 0;
    int capture_h_ = 0;
    std::uint64_t cache_serial_ = 0;   // of the texture cache whose textures `textures_` holds
    texture_cache* keeper_ = nullptr;  // the cache decoded bytes go back to (give_back_pixels_to)
    std::uint64_t keeper_serial_ = 0;  // its serial
    std::uint64_t frame_ = 0;          // frames drawn
    std::uint64_t uploads_ = 0;
    std::uint64_t idle_frames_ = default_idle_frames;
};

}  // namespace engine::sdl
