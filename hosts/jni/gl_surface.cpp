#include "gl_surface.h"

#include "app/native_library.h"
#include "frame/host_frame.h"

#include <EGL/egl.h>

#include <string_view>

namespace salon::jni {

namespace {

// What the surface says once, whichever call finds it first.
constexpr std::string_view no_context = "no context";
constexpr std::string_view new_context = "a new context";

}  // namespace

void gl_surface::created(int width, int height) {
    EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) {
        if (renderer_) {
            // Whatever it held is out of reach from here; it is made anew once a context is back.
            renderer_->context_lost();
        }
        context_ = nullptr;
        if (said_.note(no_context) == 1) {
            warn_("nativeInit: no GL context is current on this thread; the game runs without drawing");
        }
        return;
    }
    if (!renderer_) {
        renderer_ = std::make_unique<engine::gles2::gles2_renderer>(width, height, warn_);
    } else if (current != context_) {
        renderer_->context_lost();
    }
    context_ = current;
    renderer_->resize(width, height);
}

void gl_surface::frame(salon::native_library& game, double dt) {
    EGLContext current = eglGetCurrentContext();
    if (renderer_ && current != context_) {
        // The renderer's GL objects belong to a context that is not current: they cannot be drawn
        // with here, and deleting them would delete whatever has their names in this one.
        renderer_->context_lost();
        context_ = current;
        if (current == EGL_NO_CONTEXT) {
            if (said_.note(no_context) == 1) {
                warn_("nativeRender: no GL context is current on this thread; the game runs without drawing");
            }
        } else if (said_.note(new_context) == 1) {
            warn_(
                "nativeRender: a GL context other than the surface's is current and nativeInit was not called for "
                "it; the library made its GL objects again in it");
        }
    }
    engine::renderer* r = context_ != nullptr ? renderer_.get() : nullptr;
    const int w = renderer_ ? renderer_->width() : 0;
    const int h = renderer_ ? renderer_->height() : 0;
    frame::run_frame(
        game, dt, true, r, list_, w, h, [](engine::draw_list& /*list*/) {}, [] {});
}

}  // namespace salon::jni
