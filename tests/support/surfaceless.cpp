/*
 * Builds an off-screen GLES2 context in steps: find the surfaceless display, bind the API, choose
 * a config, make the pbuffer, then the context. A step that fails writes its reason into the
 * caller's string and ends the attempt. The finished object owns the surface and context but not
 * the display. Binding it to a thread is a separate step, done directly or through a scope that
 * puts the earlier binding back.
 */
#include <support/surfaceless.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace salon::testing {

namespace {

// Must run straight after the failing call, because eglGetError reports only the latest EGL call
// and resets the code once read. A code of 0x3003 from eglInitialize reads "eglInitialize failed
// (EGL error 0x3003)".
std::string egl_fault(const char* what) {
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "%x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error 0x" + hex.data() + ")";
}

EGLDisplay surfaceless_display(std::string& error) {
    // Asked without a display, this lists the client extensions; an EGL that cannot answer such a
    // query returns null, hence the check before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless; Debian: libegl-mesa0)";
        return EGL_NO_DISPLAY;
    }
    // An extension function need not be exported by the library, so its address is fetched at run
    // time.
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_display == nullptr) {
        error = "EGL lacks eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = egl_fault("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    // Initialising a display that is already initialised succeeds and changes nothing, so repeated
    // calls to create are fine.
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        error = egl_fault("eglInitialize");
        return EGL_NO_DISPLAY;
    }
    return display;
}

}  // namespace

std::unique_ptr<surfaceless_context> surfaceless_context::create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a pbuffer needs a size above zero";
        return nullptr;
    }
    EGLDisplay display = surfaceless_display(error);
    if (display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    // The bound API is per-thread state, and eglCreateContext below makes a context for whichever
    // API is bound.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = egl_fault("eglBindAPI(EGL_OPENGL_ES_API)");
        return nullptr;
    }
    const EGLint config_wanted[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // Finding no match still counts as success for eglChooseConfig, so the number found is tested
    // as well.
    if (eglChooseConfig(display, config_wanted, &config, 1, &found) != EGL_TRUE || found < 1) {
        error = "no EGL config with an RGBA8 pbuffer for GLES2";
        return nullptr;
    }
    const EGLint surface_size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surface_size);
    if (surface == EGL_NO_SURFACE) {
        error = egl_fault("eglCreatePbufferSurface");
        return nullptr;
    }
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    if (context == EGL_NO_CONTEXT) {
        error = egl_fault("eglCreateContext(GLES 2)");
        // No object owns the surface yet, so it is released by hand, after egl_fault has read the
        // error that this call would overwrite.
        eglDestroySurface(display, surface);
        return nullptr;
    }
    // Ownership passes here: from now on the destructor frees both handles. The constructor is
    // private, so std::make_unique could not call it.
    std::unique_ptr<surfaceless_context> c(new surfaceless_context);
    c->display_ = display;
    c->config_ = config;
    c->surface_ = surface;
    c->context_ = context;
    c->width_ = width;
    c->height_ = height;
    return c;
}

surfaceless_context::~surfaceless_context() {
    // EGL puts off destroying a context that is still current, so it is unbound first; another
    // context current on this thread is left bound.
    if (current()) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // The display stays initialised: another context of the process (SDL's, say) may share it.
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
}

bool surfaceless_context::make_current(std::string& error) {
    if (eglMakeCurrent(display_, surface_, surface_, context_) != EGL_TRUE) {
        error = egl_fault("eglMakeCurrent");
        return false;
    }
    return true;
}

bool surfaceless_context::current() const { return eglGetCurrentContext() == context_; }

// The current display, surfaces and context are saved before make_current replaces them, so scopes
// can nest if they end in reverse order.
surfaceless_context::scope::scope(surfaceless_context& c)
    : display_(eglGetCurrentDisplay()),
      draw_(eglGetCurrentSurface(EGL_DRAW)),
      read_(eglGetCurrentSurface(EGL_READ)),
      context_(eglGetCurrentContext()),
      ok_(c.make_current(error_)) {}

surfaceless_context::scope::~scope() {
    if (context_ != EGL_NO_CONTEXT) {
        eglMakeCurrent(display_, draw_, read_, context_);
    } else if (EGLDisplay now = eglGetCurrentDisplay(); now != EGL_NO_DISPLAY) {
        // With no earlier context there is nothing to rebind, and the saved display is no use for
        // unbinding, so the display current now is used.
        eglMakeCurrent(now, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

}  // namespace salon::testing
