#pragma once

// What the canvas shows each frame: the running scene's draw list with the desktop's bands around
// the picture, drawn by the GLES2 renderer into the page's WebGL context.

#include "app/native_library.h"
#include "bands/band_pattern.h"
#include "frame/host_frame.h"

#include <engine/render/draw_list.h>
#include <engine/gles2/renderer.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {
class director;
class texture_cache;
}  // namespace engine

namespace salon::web {

class page_drawer final {
public:
    // A canvas of `width` x `height` pixels; `warn` hears the renderer's faults.
    page_drawer(int width, int height, std::function<void(std::string_view)> warn);

    // Steps `game` by `dt` and, when it advanced and `draw`, draws its frame: its list at the
    // canvas's size, the bands, the draw, the uploads ahead (frame/host_frame.h; the browser shows
    // the canvas once the frame callback returns).
    frame::frame_result frame(native_library& game, double dt, bool draw);
    // Draws the running scene of `dir` again as it stands, without a step (the canvas redrawn).
    void draw(const engine::director& dir);
    // Clears the canvas, which makes the shaders and buffers (the renderer makes them at its first
    // draw): done before the game starts, while the pack still downloads.
    void prepare();

    // The uploads ahead keep to the milliseconds `time_left` says the frame has left (see
    // engine::renderer::limit_ahead_by).
    void limit_ahead_by(std::function<double()> time_left) { gl_.limit_ahead_by(std::move(time_left)); }
    // The canvas now has `width` x `height` pixels.
    void resize(int width, int height) { gl_.resize(width, height); }
    // The WebGL context is gone: forget its objects (see gles2_renderer::context_lost).
    void context_lost() { gl_.context_lost(); }

    const engine::gles2::gles2_renderer& gl() const { return gl_; }
    // The list of the last frame drawn.
    const engine::draw_list& last_list() const { return list_; }

private:
    salon::bands::band_pattern bands_;
    engine::gles2::gles2_renderer gl_;
    engine::draw_list list_;  // reused from frame to frame
};

}  // namespace salon::web
