#pragma once

// A renderer of the draw list on OpenGL ES 2.0 (a phone's GL surface, WebGL 1 in the browser). It
// uses the GLES2 subset that WebGL keeps: its own shaders (GLSL ES 1.00), vertex and index buffers
// (no client-side arrays, no vertex array objects). It makes no context: the host creates one and
// makes it current on the thread that calls the renderer.

#include <engine/warnings.h>
#include <engine/render/draw_list.h>
#include <engine/render/gpu_copy_rules.h>
#include <engine/render/renderer.h>
#include <engine/render/texture.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class texture_cache;
}  // namespace engine

namespace engine::gles2 {

// What the last frame drawn took.
struct frame_stats {
    std::size_t quads = 0;       // quads drawn: the draw calls it would take one by one
    std::size_t draw_calls = 0;  // draw calls issued: runs of quads sharing a texture and a blend
    std::size_t uploads = 0;     // textures uploaded for it
};

// Reads back the `width` x `height` pixels at the bottom left of the bound framebuffer as RGBA, rows
// top to bottom, every pixel opaque (the screen is, whatever alpha the blending left); false, with
// `error` set, when it cannot.
bool read_pixels(int width, int height, engine::image& out, std::string& error);

// Draws the director's running scene into the framebuffer bound when it draws (the host's surface,
// unless the host bound another), of the size given: the whole output cleared to the list's colour,
// then the quads in order, clipped to the show-all viewport, consecutive quads that share a texture
// and a blend in one draw call.
//
// Every call but `context_lost` makes GL calls and needs the context current on the calling
// thread; the constructor makes none: the shaders and buffers are made at the first draw.
//
// GPU copies of textures are kept by texture and generation, and released at the start of a frame
// when the texture's pixels are gone or loaded again, when no frame drew them for `idle_frames`
// frames, and all of them when the list comes from another texture cache (engine/gpu_copy_rules.h,
// the rules the desktop's renderer follows too). A copy uploaded ahead (upload_ahead) is the one
// the first draw of its texture finds; until that draw it is kept while its texture holds those
// pixels, however long its screen takes to come.
class gles2_renderer : public engine::renderer {
public:
    // Frames a texture may go undrawn before its GPU copy is released (ten seconds at 60 Hz).
    static constexpr std::uint64_t default_idle_frames = gpu_copy_rules::default_idle_frames;
    // Bytes of pixels a host's upload_ahead call may send up after a frame (4 MiB).
    static constexpr std::size_t default_ahead_bytes = gpu_copy_rules::default_ahead_bytes;
    // Adds to every frame's list before it is drawn (a host's backdrop around the picture).
    using list_hook = std::function<void(draw_list&)>;

    // A renderer for a surface of `width` x `height` pixels; `warn` receives faults such as a
    // shader that does not compile or an image too large for the GPU, each said once.
    gles2_renderer(int width, int height, engine::warning_sink warn = {});
    // Deletes its GL objects, in the context current then (see `context_lost`).
    ~gles2_renderer() override;

    gles2_renderer(const gles2_renderer&) = delete;
    gles2_renderer& operator=(const gles2_renderer&) = delete;

    // The surface now has `width` x `height` pixels (a turned phone, a resized canvas).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Builds the draw list of `dir` at the surface size, lets the backdrop hook add to it, and
    // draws it.
    void draw(const director& dir) override;
    // Draws `list` (its textures must be alive) into an output of its size: the backdrop over the
    // whole output, then the quads clipped to the viewport.
    void draw(const draw_list& list);

    // `hook` adds to every frame's list from now on (none: the list as the engine made it, black
    // bands around the picture, as on a phone).
    void set_backdrop(list_hook hook) { backdrop_ = std::move(hook); }

    // Uploads copies of textures of `cache` that hold pixels but have none yet, the newest first
    // (the last loaded or decoded ahead: the next screen's), for their first draw to find them: the
    // host calls it after each drawn frame, in the context the frame was drawn in. Stops before the
    // texture that would take the bytes sent past `byte_limit` (a texture larger than the limit goes
    // up alone). Textures that were drawn and released as idle are not sent up again until drawn.
    // Does nothing before the first draw has made the renderer ready. Returns the bytes uploaded.
    std::size_t upload_ahead(const texture_cache& cache, std::size_t byte_limit = default_ahead_bytes);

    // Deletes every GL object in the current context; they are made again at the next draw.
    void reset() override;
    // The context these objects lived in is gone (a phone's lost EGL context, WebGL's context
    // loss): forgets every GL object without deleting any, since their names may already belong
    // to the new context. The next draw makes them all again in the context current then.
    void context_lost();

    // True once the shaders and buffers are made and work; false before the first draw and after
    // they failed (said once through `warn`: nothing draws then).
    bool ready() const;

    const frame_stats& last_frame() const { return stats_; }
    // Frames drawn since the renderer was made (those it was ready for).
    std::uint64_t frames() const;
    // GPU copies of textures held now, and their pixels' bytes (4 a pixel).
    std::size_t texture_count() const;
    std::size_t texture_bytes() const;
    // True when a GPU copy of `t`'s current pixels is held.
    bool holds(const texture& t) const;
    // Bytes uploaded ahead since the renderer was made.
    std::uint64_t ahead_bytes() const { return ahead_bytes_; }

    void set_idle_frames(std::uint64_t frames) { idle_frames_ = frames; }

private:
    struct gl_state;

    void warn(std::string_view text) const;

    std::unique_ptr<gl_state> gl_;
    engine::warning_sink warn_;
    list_hook backdrop_;
    draw_list list_;  // reused from frame to frame
    frame_stats stats_;
    int width_;
    int height_;
    std::uint64_t idle_frames_ = default_idle_frames;
    std::uint64_t ahead_bytes_ = 0;
};

}  // namespace engine::gles2
