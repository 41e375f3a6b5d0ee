#pragma once

// The library's drawing: the GLES2 renderer on the host's GL surface. A phone's GL surface view
// makes its context current on its renderer thread and calls nativeInit there when the surface is
// created, again after the context was lost; the renderer draws in whatever context is current on
// that thread when a frame is drawn.

#include <engine/warnings.h>
#include <engine/gles2/renderer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {
class director;
}

namespace salon::jni {

class gl_surface {
public:
    // `warn` says what the host should hear: no context to draw in, a renderer fault.
    explicit gl_surface(engine::warning_sink warn) : warn_(std::move(warn)) {}

    // The host created its surface of `width` x `height` pixels on the calling thread; called
    // before the game hears of it. With a GL context current, `dir` draws through the renderer,
    // made now the first time; when the context is not the one of the last surface, the renderer
    // forgets every GL object it had (they went with the old context) and makes them again in the
    // new one at the next frame. With none current, the library says so once and `dir` runs its
    // frames without drawing.
    void created(engine::director& dir, int width, int height);

    // The game is about to run a frame of `dir` in whatever context is current now. A host that
    // made a new context current without calling nativeInit would have the renderer draw with
    // objects of the old one (black, GL errors): the renderer makes them again in the new context
    // instead, and the host hears of its missing call once. With no context current at all, `dir`
    // runs its frames without drawing until a context is back.
    void frame_starting(engine::director& dir);

    // The game ran a frame of `dir`: when the renderer drew it, the textures the next screens will
    // draw go up now, a few MiB at most (gles2_renderer::upload_ahead), so that their first frames
    // only draw. It runs before the host shows the frame (a GL surface view swaps once the frame
    // call has returned), in the frame's own context.
    void frame_drawn(const engine::director& dir);

    // The renderer, once a surface with a context was created.
    engine::gles2::gles2_renderer* renderer() const { return renderer_.get(); }

private:
    engine::warning_sink warn_;
    std::unique_ptr<engine::gles2::gles2_renderer> renderer_;
    void* context_ = nullptr;   // the EGL context of the last surface, or none
    std::uint64_t frames_ = 0;  // the renderer's frames drawn when the game's last frame ended
    bool said_no_context_ = false;
    bool said_new_context_ = false;
};

}  // namespace salon::jni
