#pragma once

// A GLES2 context with no display at all, for tests and benchmarks: Mesa's surfaceless EGL platform
// (llvmpipe when there is no GPU) and a pbuffer to draw into. A host makes its own context; this is
// what stands in for a phone's surface where there is none.

#include <memory>
#include <string>

namespace salon::testing {

class surfaceless_context {
public:
    // A context with a `width` x `height` pbuffer, not current yet; null, with `error` set, when
    // the machine offers none.
    static std::unique_ptr<surfaceless_context> create(int width, int height, std::string& error);

    // Destroys the context and its pbuffer; the calling thread is left with no current context
    // when it was this one.
    ~surfaceless_context();

    surfaceless_context(const surfaceless_context&) = delete;
    surfaceless_context& operator=(const surfaceless_context&) = delete;

    // Makes the context current on the calling thread, drawing into the pbuffer; false, with
    // `error` set, when it cannot.
    bool make_current(std::string& error);
    // True when it is the calling thread's current context.
    bool current() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // While it lives, this context is current; then whatever was current before is again (the
    // context of another library drawing on the same thread, such as SDL's).
    class scope {
    public:
        explicit scope(surfaceless_context& c);
        ~scope();
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;
        // False when the context could not be made current (`error` says why).
        explicit operator bool() const { return ok_; }
        const std::string& error() const { return error_; }

    private:
        void* display_;
        void* draw_;
        void* read_;
        void* context_;
        bool ok_;
        std::string error_;
    };

private:
    surfaceless_context() = default;

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace salon::testing
