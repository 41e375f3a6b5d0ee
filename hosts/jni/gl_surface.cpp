#include "gl_surface.h"

#include <engine/director.h>

#include <EGL/egl.h>

namespace salon::jni {

void gl_surface::created(engine::director& dir, int width, int height) {
    EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) {
        dir.set_renderer(nullptr);
        if (renderer_) {
            // Whatever it held is out of reach from here; it is made anew once a context is back.
            renderer_->context_lost();
        }
        context_ = nullptr;
        if (!said_no_context_) {
            said_no_context_ = true;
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
    dir.set_renderer(renderer_.get());
}

void gl_surface::frame_starting(engine::director& dir) {
    EGLContext current = eglGetCurrentContext();
    if (!renderer_ || current == context_) {
        return;
    }
    // The renderer's GL objects belong to a context that is not current: they cannot be drawn with
    // here, and deleting them would delete whatever has their names in this one.
    renderer_->context_lost();
    context_ = current;
    if (current == EGL_NO_CONTEXT) {
        dir.set_renderer(nullptr);
        if (!said_no_context_) {
            said_no_context_ = true;
            warn_("nativeRender: no GL context is current on this thread; the game runs without drawing");
        }
        return;
    }
    dir.set_renderer(renderer_.get());
    if (!said_new_context_) {
        said_new_context_ = true;
        warn_(
            "nativeRender: a GL context other than the surface's is current and nativeInit was not called for "
            "it; the library made its GL objects again in it");
    }
}

void gl_surface::frame_drawn(const engine::director& dir) {
    if (!renderer_ || dir.get_renderer() != renderer_.get() || renderer_->frames() == frames_) {
        return;
    }
    frames_ = renderer_->frames();
    renderer_->upload_ahead(dir.textures());
}

}  // namespace salon::jni
