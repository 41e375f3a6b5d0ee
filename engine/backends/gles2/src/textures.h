#pragma once

// The GPU copies of engine textures: one GL texture per texture and generation, made when a frame
// first draws it or ahead of that draw, and released by the rules every renderer follows
// (engine/gpu_copy_rules.h): when its pixels go, when no frame has drawn it for a while, or when
// the textures come from another cache.

#include "gl.h"

#include <engine/render/gpu_copy_rules.h>
#include <engine/warnings.h>
#include <engine/render/texture.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::gles2::detail {

class texture_store {
public:
    explicit texture_store(engine::warning_sink warn) : warn_(std::move(warn)) {}

    // At the start of frame `frame`, whose textures belong to the cache of `cache_serial`: all
    // copies go when that is another cache than the last frame's (without looking at the textures,
    // which may be gone); otherwise the copies of textures that let go of their pixels or loaded
    // them again, and those drawn last more than `idle_frames` frames ago.
    void begin_frame(std::uint64_t cache_serial, std::uint64_t frame, std::uint64_t idle_frames);

    // After frame `frame`: releases what `cache` let go of or loaded again since, then uploads the
    // copies its textures' first draws will find, within `byte_limit` (gpu_copy_rules::upload_ahead).
    // Returns the bytes uploaded.
    std::size_t upload_ahead(const texture_cache& cache, std::uint64_t frame, std::uint64_t idle_frames,
                             std::size_t byte_limit);

    // The GL texture holding `t`'s current pixels, uploaded now when needed (`uploaded` tells);
    // 0 when it cannot be, said once for that generation.
    GLuint get(const texture& t, std::uint64_t frame, bool& uploaded);

    // Deletes every copy (the context is current and alive).
    void release_all();
    // Forgets every copy without deleting it (the context is gone).
    void forget_all() {
        entries_.clear();
        rules_.forget();
        max_size_ = 0;
    }

    std::size_t count() const;
    std::size_t bytes() const;
    bool holds(const texture& t) const;

private:
    struct entry {
        GLuint name = 0;
        gpu_copy_use use;  // its generation, last draw, and whether a frame drew it
        int width = 0;
        int height = 0;
        bool failed = false;  // this generation could not be uploaded
    };

    // Makes `e` a copy of `t`'s pixels at frame `frame`; 0 after a warning when it cannot.
    GLuint make_copy(entry& e, const texture& t, std::uint64_t frame);
    // Releases the copies the rules let go of at frame `frame`.
    void release_stale(std::uint64_t frame, std::uint64_t idle_frames);
    void warn(std::string_view text) const;

    engine::warning_sink warn_;
    gpu_copy_rules rules_;
    std::unordered_map<const texture*, entry> entries_;
    std::uint64_t cache_serial_ = 0;
    GLint max_size_ = 0;  // the GPU's largest texture side, asked once a context
};

}  // namespace engine::gles2::detail
