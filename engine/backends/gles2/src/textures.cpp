#include "textures.h"

#include <string>

namespace engine::gles2::detail {

void texture_store::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

void texture_store::destroy(std::uint32_t slot) {
    if (slot < names_.size() && names_[slot] != 0) {
        glDeleteTextures(1, &names_[slot]);
        names_[slot] = 0;
    }
}

bool texture_store::upload(std::uint32_t slot, const texture& t) {
    // The stored pixels go up: a trimmed image's box, not its whole picture.
    const int w = t.pixels.width;
    const int h = t.pixels.height;
    destroy(slot);
    if (slot >= names_.size()) {
        names_.resize(slot + 1, 0);
    }
    if (max_size_ == 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_);
    }
    if (w > max_size_ || h > max_size_) {
        warn("cannot upload image " + t.name + ": " + std::to_string(w) + "x" + std::to_string(h) +
             " is more than the GPU's largest texture, " + std::to_string(max_size_) + " a side");
        return false;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Not a power of two in general: GLES2 allows that with clamped edges and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#ifdef __EMSCRIPTEN__
    // In a browser an error query waits until the GPU process has done everything sent before it
    // (a whole frame's drawing under software WebGL): no upload asks. WebGL reports a texture it
    // has no memory for by losing the context, and the page makes every copy again once it is back.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.rgba.data());
#else
    // Earlier faults are not this upload's (a lost context keeps saying one: look a few times).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.rgba.data());
    if (const GLenum fault = glGetError(); fault != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        warn("cannot upload image " + t.name + ": GL error " + std::to_string(fault));
        return false;
    }
#endif
    names_[slot] = name;
    return true;
}

}  // namespace engine::gles2::detail
