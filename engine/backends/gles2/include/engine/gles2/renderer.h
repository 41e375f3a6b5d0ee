#pragma once

// A renderer of the draw list on OpenGL ES 2.0 (a phone's GL surface, WebGL 1 in the browser). It
// uses the GLES2 subset that WebGL keeps: its own shaders (GLSL ES 1.00), vertex and index buffers
// (no client-side arrays, no vertex array objects). It makes no context: the host creates one and
// makes it current on the thread that calls the renderer.

#include <engine/render/draw_list.h>
#include <engine/render/renderer.h>
#include <engine/render/texture.h>
#include <engine/warnings.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// Draws the draw list into the framebuffer bound when it draws (the host's surface, unless the host
// bound another): the whole output cleared to the list's colour, then the quads in order, clipped
// to the show-all viewport, consecutive quads that share a texture and a blend in one draw call.
// Which GPU copies exist is the core's decision (engine/renderer.h).
//
// Every call but `context_lost` makes GL calls and needs the context current on the calling
// thread; the constructor makes none: the shaders and buffers are made at the first draw.
class gles2_renderer : public engine::renderer {
public:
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

    // True once the shaders and buffers are made and work; false before the first draw and after
    // they failed (said once through `warn`: nothing draws then).
    bool ready() const;

    const frame_stats& last_frame() const { return stats_; }
    // Frames drawn since the renderer was made (those it was ready for).
    std::uint64_t frames() const;

private:
    struct gl_state;

    bool begin_frame(const draw_list& list) override;
    bool create_texture(std::uint32_t slot, const texture& t) override;
    bool update_texture(std::uint32_t slot, const texture& t) override { return create_texture(slot, t); }
    void destroy_texture(std::uint32_t slot) override;
    void draw_quads(const draw_list& list) override;
    bool can_upload() const override { return ready(); }
    void reset_objects() override;
    void forget_objects() override;
    void forget_textures() override;

    std::unique_ptr<gl_state> gl_;
    engine::warning_sink warn_;
    frame_stats stats_;
    int width_;
    int height_;
};

}  // namespace engine::gles2
