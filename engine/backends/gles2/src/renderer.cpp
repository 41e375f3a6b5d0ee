#include <engine/gles2/renderer.h>

#include "batches.h"
#include "gl.h"
#include "program.h"
#include "textures.h"

#include <engine/repeats.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace engine::gles2 {

namespace {

// A vertex store grows by half again, so that a frame a little busier than the last does not
// make a new one every time.
std::size_t grown(std::size_t needed) { return needed + needed / 2; }

// Vertex buffers written in turns, one a frame: the one written was last drawn from this many frames
// ago, which the GPU (or the browser's compositor) has as good as surely finished with, so that
// writing it neither waits for the GPU nor makes the driver copy it; and no frame makes a new store
// (which WebGL would also fill with zeros first).
constexpr std::size_t vertex_stores = 3;

// Pointers into the bound vertex buffer for the quads from `first_quad` on. GLES2 has no base
// vertex for indexed draws, and 16-bit indices reach `max_batch_quads` quads: the attributes move
// to a later quad only when a batch lies beyond that reach of the last place they pointed to.
void point_attributes(const detail::quad_program& p, std::uint32_t first_quad) {
    const auto stride = static_cast<GLsizei>(sizeof(detail::vertex));
    const std::size_t base = static_cast<std::size_t>(first_quad) * 4U * sizeof(detail::vertex);
    const auto at = [base](std::size_t offset) {
        return reinterpret_cast<const void*>(base + offset);  // NOLINT(performance-no-int-to-ptr)
    };
    glVertexAttribPointer(static_cast<GLuint>(p.position), 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(detail::vertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(p.uv), 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(detail::vertex, u)));
    glVertexAttribPointer(static_cast<GLuint>(p.tint), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(detail::vertex, tint)));
}

void set_blend(blend_mode mode) {
    switch (mode) {
        case blend_mode::alpha:
            // Straight alpha over what is there; the target's alpha builds up as coverage.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case blend_mode::additive:
            // The colour weighted by its alpha, added; the target's alpha stays.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

float unit(std::uint8_t byte) { return static_cast<float>(byte) / 255.0F; }

}  // namespace

// Every GL object of the renderer, and the frame's scratch storage.
struct gles2_renderer::gl_state {
    explicit gl_state(engine::warning_sink warn) : textures(std::move(warn)) {}

    detail::quad_program program;
    std::array<GLuint, vertex_stores> vertex_buffers{};
    std::array<std::size_t, vertex_stores> vertex_bytes{};  // of each one's store
    std::size_t next_store = 0;                             // the one the next frame writes
    GLuint index_buffer = 0;
    bool made = false;  // the objects above exist in the current context
    // Why making them failed in this context: said once, and nothing draws.
    engine::repeat_tally failures;
    detail::texture_store textures;
    std::vector<detail::vertex> vertices;
    std::vector<detail::batch> batches;
    std::uint64_t frame = 0;  // frames drawn

    // Makes the program and the buffers, once a context; false when they cannot be made.
    bool make(const engine::warning_sink& warn) {
        if (made || failures.size() > 0) {
            return made;
        }
        std::string error;
        if (!detail::make_quad_program(program, error)) {
            if (failures.note(error) == 1 && warn) {
                warn("the GLES2 renderer draws nothing: " + error);
            }
            return false;
        }
        // Two triangles a quad, (0 1 2) and (0 2 3): the same for every frame, made once.
        std::vector<GLushort> indices(static_cast<std::size_t>(detail::max_batch_quads) * 6U);
        for (std::uint32_t q = 0; q < detail::max_batch_quads; ++q) {
            const auto v = static_cast<GLushort>(q * 4U);
            const std::size_t i = static_cast<std::size_t>(q) * 6U;
            indices[i] = v;
            indices[i + 1] = static_cast<GLushort>(v + 1);
            indices[i + 2] = static_cast<GLushort>(v + 2);
            indices[i + 3] = v;
            indices[i + 4] = static_cast<GLushort>(v + 2);
            indices[i + 5] = static_cast<GLushort>(v + 3);
        }
        glGenBuffers(1, &index_buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(static_cast<GLsizei>(vertex_stores), vertex_buffers.data());
        vertex_bytes = {};
        next_store = 0;
        made = true;
        return true;
    }

    void release() {
        if (made) {
            glDeleteProgram(program.program);
            glDeleteBuffers(static_cast<GLsizei>(vertex_stores), vertex_buffers.data());
            glDeleteBuffers(1, &index_buffer);
        }
        forget();
    }

    void forget() {
        program = {};
        vertex_buffers = {};
        vertex_bytes = {};
        next_store = 0;
        index_buffer = 0;
        made = false;
        failures.clear();
    }
};

bool read_pixels(int width, int height, engine::image& out, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no pixels to read in a " + std::to_string(width) + "x" + std::to_string(height) + " output";
        return false;
    }
    out.width = width;
    out.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4U;
    out.rgba.assign(row * static_cast<std::size_t>(height), 0);
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (const GLenum fault = glGetError(); fault != GL_NO_ERROR) {
        error = "cannot read the pixels back: GL error " + std::to_string(fault);
        out = {};
        return false;
    }
    // GL's rows go bottom to top.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = out.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = out.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return true;
}

gles2_renderer::gles2_renderer(int width, int height, engine::warning_sink warn)
    : engine::renderer(warn),
      gl_(std::make_unique<gl_state>(warn)),
      warn_(std::move(warn)),
      width_(width),
      height_(height) {}

gles2_renderer::~gles2_renderer() { reset(); }

void gles2_renderer::resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void gles2_renderer::reset_objects() { gl_->release(); }

void gles2_renderer::forget_objects() { gl_->forget(); }

void gles2_renderer::forget_textures() { gl_->textures.forget_all(); }

bool gles2_renderer::create_texture(std::uint32_t slot, const texture& t) { return gl_->textures.upload(slot, t); }

void gles2_renderer::destroy_texture(std::uint32_t slot) { gl_->textures.destroy(slot); }

bool gles2_renderer::ready() const { return gl_->made; }

std::uint64_t gles2_renderer::frames() const { return gl_->frame; }

bool gles2_renderer::begin_frame(const draw_list& list) {
    stats_ = {};
    gl_state& gl = *gl_;
    const int out_w = list.output_width;
    const int out_h = list.output_height;
    if (out_w <= 0 || out_h <= 0) {
        return false;
    }
    // The state this renderer relies on, set every frame: the host may have changed any of it.
    glViewport(0, 0, out_w, out_h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(unit(list.clear.r), unit(list.clear.g), unit(list.clear.b), unit(list.clear.a));
    glClear(GL_COLOR_BUFFER_BIT);
    if (!gl.make(warn_)) {
        return false;
    }
    ++gl.frame;
    return true;
}

void gles2_renderer::draw_quads(const draw_list& list) {
    gl_state& gl = *gl_;
    const int out_w = list.output_width;
    const int out_h = list.output_height;
    stats_.uploads = frame_uploads();
    gl.vertices.clear();
    gl.batches.clear();
    detail::add_batches(list.backdrop, gl.vertices, gl.batches);
    const std::size_t backdrop_batches = gl.batches.size();
    detail::add_batches(list.quads, gl.vertices, gl.batches);
    stats_.quads = gl.vertices.size() / 4U;
    if (gl.batches.empty()) {
        return;
    }

    const detail::quad_program& p = gl.program;
    glUseProgram(p.program);
    glUniform2f(p.to_clip, 2.0F / static_cast<float>(out_w), -2.0F / static_cast<float>(out_h));
    glUniform1i(p.image, 0);
    glActiveTexture(GL_TEXTURE0);

    const std::size_t bytes = gl.vertices.size() * sizeof(detail::vertex);
    const std::size_t store = gl.next_store;
    gl.next_store = (store + 1) % vertex_stores;
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertex_buffers[store]);
    if (bytes > gl.vertex_bytes[store]) {
        gl.vertex_bytes[store] = grown(bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.vertex_bytes[store]), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), gl.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.index_buffer);
    for (const GLint attribute : {p.position, p.uv, p.tint}) {
        glEnableVertexAttribArray(static_cast<GLuint>(attribute));
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);

    bool blend_set = false;
    blend_mode blend = blend_mode::alpha;
    bool pointed = false;
    std::uint32_t base = 0;  // the quad the attributes point to
    for (std::size_t i = 0; i < gl.batches.size(); ++i) {
        const detail::batch& b = gl.batches[i];
        if (i == backdrop_batches) {
            // The picture: whatever strays outside it stays out of the bands.
            const pixel_rect& vp = list.viewport;
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp.x, out_h - vp.y - vp.height, std::max(vp.width, 0), std::max(vp.height, 0));
        }
        const GLuint name = gl.textures.get(b.slot);
        if (name == 0) {
            continue;
        }
        if (!blend_set || b.blend != blend) {
            set_blend(b.blend);
            blend = b.blend;
            blend_set = true;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        if (!pointed || b.first + b.count > base + detail::max_batch_quads) {
            base = b.first;
            point_attributes(p, base);
            pointed = true;
        }
        const std::size_t first_index = static_cast<std::size_t>(b.first - base) * 6U;
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.count * 6U), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(first_index * sizeof(GLushort)));  // NOLINT(performance-no-int-to-ptr)
        ++stats_.draw_calls;
    }

    for (const GLint attribute : {p.position, p.uv, p.tint}) {
        glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace engine::gles2
