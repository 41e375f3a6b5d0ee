#pragma once

// The GL textures of the GPU copies, one a slot (which copies exist is the core's decision,
// engine/renderer.h).

#include "gl.h"

#include <engine/render/texture.h>
#include <engine/warnings.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::gles2::detail {

class texture_store {
public:
    explicit texture_store(engine::warning_sink warn) : warn_(std::move(warn)) {}

    // Makes the GL texture of `slot` hold `t`'s stored pixels (made when it has none); false after a
    // warning when it cannot, with nothing held there then.
    bool upload(std::uint32_t slot, const texture& t);
    // Deletes the GL texture of `slot`.
    void destroy(std::uint32_t slot);
    // The GL texture of `slot`, 0 when none is held.
    GLuint get(std::uint32_t slot) const { return slot < names_.size() ? names_[slot] : 0; }

    // Forgets every GL texture without deleting it (the context is gone).
    void forget_all() {
        names_.clear();
        max_size_ = 0;
    }

private:
    void warn(std::string_view text) const;

    engine::warning_sink warn_;
    std::vector<GLuint> names_;  // by slot
    GLint max_size_ = 0;         // the GPU's largest texture side, asked once a context
};

}  // namespace engine::gles2::detail
