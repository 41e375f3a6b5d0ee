#pragma once

// The GPU copies of engine textures: one GL texture per texture and generation, made when a frame
// first draws it and released when its pixels go, when no frame has drawn it for a while, or when
// the textures come from another cache.

#include "gl.h"

#include <engine/texture.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::gles2::detail {

class texture_store {
public:
    explicit texture_store(std::function<void(std::string_view)> warn) : warn_(std::move(warn)) {}

    // At the start of frame `frame`, whose textures belong to the cache of `cache_serial`: all
    // copies go when that is another cache than the last frame's (without looking at the textures,
    // which may be gone); otherwise the copies of textures that let go of their pixels or loaded
    // them again, and those drawn last more than `idle_frames` frames ago.
    void begin_frame(std::uint64_t cache_serial, std::uint64_t frame, std::uint64_t idle_frames);

    // The GL texture holding `t`'s current pixels, uploaded now when needed (`uploaded` tells);
    // 0 when it cannot be, said once for that generation.
    GLuint get(const texture& t, std::uint64_t frame, bool& uploaded);

    // Deletes every copy (the context is current and alive).
    void release_all();
    // Forgets every copy without deleting it (the context is gone).
    void forget_all() {
        entries_.clear();
        max_size_ = 0;
    }

    std::size_t count() const;
    std::size_t bytes() const;
    bool holds(const texture& t) const;

private:
    struct entry {
        GLuint name = 0;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        std::uint64_t last_drawn = 0;  // frame number
        bool failed = false;           // this generation could not be uploaded
    };

    void warn(std::string_view text) const;

    std::function<void(std::string_view)> warn_;
    std::unordered_map<const texture*, entry> entries_;
    std::uint64_t cache_serial_ = 0;
    GLint max_size_ = 0;  // the GPU's largest texture side, asked once a context
};

}  // namespace engine::gles2::detail
