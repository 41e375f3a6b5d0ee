#include "textures.h"

#include <engine/texture_cache.h>

#include <algorithm>
#include <string>

namespace engine::gles2::detail {

void texture_store::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

void texture_store::begin_frame(std::uint64_t cache_serial, std::uint64_t frame, std::uint64_t idle_frames) {
    if (cache_serial != cache_serial_) {
        // The addresses kept may now name textures of another cache, or nothing.
        release_all();
        cache_serial_ = cache_serial;
        return;
    }
    release_stale(frame, idle_frames);
}

void texture_store::release_stale(std::uint64_t frame, std::uint64_t idle_frames) {
    // Only called while the cache that owns every key is alive (its textures live as long as it),
    // and the host that owns the backdrop's.
    std::erase_if(entries_, [&](const auto& item) {
        const auto& [tex, e] = item;
        if (!rules_.released(*tex, e.use, frame, idle_frames)) {
            return false;
        }
        if (e.name != 0) {
            glDeleteTextures(1, &e.name);
        }
        return true;
    });
}

std::size_t texture_store::upload_ahead(const texture_cache& cache, std::uint64_t frame, std::uint64_t idle_frames,
                                        std::size_t byte_limit) {
    // What the cache let go of since the frame goes before anything comes up.
    begin_frame(cache.serial(), frame, idle_frames);
    return rules_.upload_ahead(
        cache, byte_limit,
        [this](const texture& t) {
            const auto it = entries_.find(&t);
            return it != entries_.end() && it->second.use.generation == t.generation;
        },
        [&](const texture& t) {
            entry& e = entries_[&t];
            e.use.drawn = false;
            return make_copy(e, t, frame) != 0;
        });
}

GLuint texture_store::get(const texture& t, std::uint64_t frame, bool& uploaded) {
    uploaded = false;
    entry& e = entries_[&t];
    e.use.last_drawn = frame;
    e.use.drawn = true;
    if (e.use.generation == t.generation && e.width == t.pixels.width && e.height == t.pixels.height &&
        (e.name != 0 || e.failed)) {
        return e.name;
    }
    const GLuint name = make_copy(e, t, frame);
    uploaded = name != 0;
    return name;
}

GLuint texture_store::make_copy(entry& e, const texture& t, std::uint64_t frame) {
    // The stored pixels go up: a trimmed image's box, not its whole picture.
    const int w = t.pixels.width;
    const int h = t.pixels.height;
    if (e.name != 0) {
        glDeleteTextures(1, &e.name);
    }
    e = {0, {t.generation, frame, e.use.drawn}, w, h, true};
    if (t.pixels.empty()) {
        return 0;
    }
    if (max_size_ == 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_);
    }
    if (w > max_size_ || h > max_size_) {
        warn("cannot upload image " + t.name + ": " + std::to_string(w) + "x" + std::to_string(h) +
             " is more than the GPU's largest texture, " + std::to_string(max_size_) + " a side");
        return 0;
    }
    if (t.pixels.rgba.size() < static_cast<std::size_t>(w) * h * 4U) {
        warn("cannot upload image " + t.name + ": fewer pixels than its size");
        return 0;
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
    // Earlier faults are not this upload's (a lost context keeps saying one: look a few times).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.rgba.data());
    if (const GLenum fault = glGetError(); fault != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        warn("cannot upload image " + t.name + ": GL error " + std::to_string(fault));
        return 0;
    }
    e.name = name;
    e.failed = false;
    return name;
}

void texture_store::release_all() {
    for (auto& [tex, e] : entries_) {
        if (e.name != 0) {
            glDeleteTextures(1, &e.name);
        }
    }
    entries_.clear();
    rules_.forget();
}

std::size_t texture_store::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& item) { return item.second.name != 0; }));
}

std::size_t texture_store::bytes() const {
    std::size_t total = 0;
    for (const auto& [tex, e] : entries_) {
        if (e.name != 0) {
            total += static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4U;
        }
    }
    return total;
}

bool texture_store::holds(const texture& t) const {
    const auto it = entries_.find(&t);
    return it != entries_.end() && it->second.name != 0 && it->second.use.generation == t.generation;
}

}  // namespace engine::gles2::detail
