#pragma once

// The library's drawing: the GLES2 renderer on the host's GL surface. A phone's GL surface view
// makes its context current on its renderer thread and calls nativeInit there when the surface is
// created, again after the context was lost; the renderer draws in whatever context is current on
// that thread when a frame is drawn.

#include <engine/render/draw_list.h>
#include <engine/gles2/renderer.h>
#include <engine/repeats.h>
#include <engine/warnings.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace salon {
class native_library;
}

namespace salon::jni {

class gl_surface {
public:
    // `warn` says what the host should hear: no context to draw in, a renderer fault.
    explicit gl_surface(engine::warning_sink warn) : warn_(std::move(warn)) {}

    // The host created its surface of `width` x `height` pixels on the calling thread; called
    // before the game hears of it. With a GL context current, frames draw through the renderer,
    // made now the first time; when the context is not the one of the last surface, the renderer
    // forgets every GL object it had (they went with the old context) and makes them again in the
    // new one at the next frame. With none current, the library says so once and the game runs
    // its frames without drawing.
    void created(int width, int height);

    // Steps `game` by `dt` in whatever context is current now and, when the step advanced and a
    // context is there, draws the frame (its list at the surface's size, black bands as on a
    // phone), then the textures the next screens will draw go up, a few MiB at most, so that their
    // first frames only draw (frame/host_frame.h). A host that made a new context current without
    // calling nativeInit would have the renderer draw with objects of the old one (black, GL
    // errors): the renderer makes them again in the new context instead, and the host hears of its
    // missing call once; with no context current at all, the game runs without drawing. It runs
    // before the host shows the frame (a GL surface view swaps once the frame call has returned).
    void frame(salon::native_library& game, double dt);

    // The renderer, once a surface with a context was created.
    engine::gles2::gles2_renderer* renderer() const { return renderer_.get(); }

private:
    engine::warning_sink warn_;
    std::unique_ptr<engine::gles2::gles2_renderer> renderer_;
    engine::draw_list list_;   // reused frame to frame
    void* context_ = nullptr;  // the EGL context of the last surface, or none
    // The faults said: each once, by whichever call finds it first.
    engine::repeat_tally said_;
};

}  // namespace salon::jni
