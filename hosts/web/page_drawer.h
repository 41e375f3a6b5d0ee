#pragma once

// What the canvas shows each frame: the running scene's draw list with the desktop's bands around
// the picture, drawn by the GLES2 renderer into the page's WebGL context.

#include "bands/band_pattern.h"

#include <engine/render/draw_list.h>
#include <engine/gles2/renderer.h>
#include <engine/render/renderer.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace salon::web {

class page_drawer final : public engine::renderer {
public:
    // A canvas of `width` x `height` pixels; `warn` hears the renderer's faults.
    page_drawer(int width, int height, std::function<void(std::string_view)> warn);

    void draw(const engine::director& dir) override;
    void reset() override { gl_.reset(); }

    // The canvas now has `width` x `height` pixels.
    void resize(int width, int height) { gl_.resize(width, height); }
    // The WebGL context is gone: forget its objects (see gles2_renderer::context_lost).
    void context_lost() { gl_.context_lost(); }
    // After a drawn frame: see gles2_renderer::upload_ahead.
    std::size_t upload_ahead(const engine::texture_cache& cache) { return gl_.upload_ahead(cache); }

    const engine::gles2::gles2_renderer& gl() const { return gl_; }
    // The list of the last frame drawn.
    const engine::draw_list& last_list() const { return list_; }

private:
    salon::bands::band_pattern bands_;  // before the renderer: its textures outlive their GPU copies
    engine::gles2::gles2_renderer gl_;
    engine::draw_list list_;  // reused from frame to frame
};

}  // namespace salon::web
