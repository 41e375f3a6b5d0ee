// The busiest frame of the game (its real peak, makeover_peak.h: the tweezers' sweep the web
// figures reach, about 2,300 quads) drawn by the GLES2 renderer, against a plain GLES2 loop that
// draws the same quads with the same textures: its vertices made once into a static buffer, its
// textures uploaded once, one draw call a run of quads sharing a texture and a blend, the blend set
// when it changes. So the difference is what the renderer adds a frame: building the draw list from
// the scene (as every host does before drawing), streaming the vertices, setting its state. Both
// draw into a 768 x 1024 pbuffer of a surfaceless Mesa context (llvmpipe) and wait for the pixels
// each frame; the plain loop's frame is the renderer's, pixel for pixel (`differing_pixels`). The
// interleaved run gives the ratio with its spread; the counters give the draw calls a frame
// before batching (one a quad) and after.
//
// And the makeover's first drawn frame on the way a player goes to it, every frame drawn as the
// phone's library draws them, with and without the uploads ahead after each drawn frame.

#include "makeover_peak.h"
#include "pack_engine.h"
#include "ratio_reporter.h"

#include "common/screens.h"

#include <engine/render/draw_list.h>
#include <engine/gles2/renderer.h>
#include <support/surfaceless.h>

// The renderer's own pieces, so that the plain loop draws exactly its quads with its shaders.
#include "batches.h"
#include "program.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int width = 768;
constexpr int height = 1024;

using engine::gles2::detail::batch;
using engine::gles2::detail::vertex;

// Waits until the frame's pixels exist.
void wait_for_pixels() {
    std::uint32_t pixel = 0;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    benchmark::DoNotOptimize(pixel);
}

// The busiest frame on a current context, with the renderer ready to draw it.
struct busiest_frame {
    salon::bench::pack_engine e;
    std::unique_ptr<salon::testing::surfaceless_context> context;
    std::unique_ptr<engine::gles2::gles2_renderer> renderer;

    bool make(benchmark::State& state) {
        std::string error;
        context = salon::testing::surfaceless_context::create(width, height, error);
        if (!context || !context->make_current(error)) {
            state.SkipWithError(("no GLES2 context: " + error).c_str());
            return false;
        }
        salon::bench::prepare_peak(e);
        renderer = std::make_unique<engine::gles2::gles2_renderer>(width, height);
        draw();  // uploads every texture once
        return true;
    }

    // One frame as a host draws it: the list built, then drawn.
    void draw() {
        engine::build_draw_list(e.dir, width, height, list);
        renderer->draw(list);
    }

    engine::draw_list list;
};

// The same quads drawn by hand.
class plain_loop {
public:
    explicit plain_loop(const engine::director& dir) {
        engine::build_draw_list(dir, width, height, list_);
        std::vector<vertex> vertices;
        engine::gles2::detail::add_batches(list_.quads, vertices, batches_);
        std::string error;
        engine::gles2::detail::make_quad_program(program_, error);
        for (const batch& b : batches_) {
            GLuint& name = textures_[b.image];
            if (name != 0) {
                continue;
            }
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, b.image->pixels.width, b.image->pixels.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, b.image->pixels.rgba.data());
        }
        glGenBuffers(1, &vertices_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        std::vector<GLushort> indices;
        for (std::size_t q = 0; q < vertices.size() / 4U; ++q) {
            const auto v = static_cast<GLushort>(q * 4U);
            for (const int k : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(static_cast<GLushort>(v + k));
            }
        }
        glGenBuffers(1, &indices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
    }
    ~plain_loop() {
        for (auto& [t, name] : textures_) {
            glDeleteTextures(1, &name);
        }
        glDeleteBuffers(1, &vertices_);
        glDeleteBuffers(1, &indices_);
        glDeleteProgram(program_.program);
    }
    plain_loop(const plain_loop&) = delete;
    plain_loop& operator=(const plain_loop&) = delete;

    void draw() {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        const engine::colour8& c = list_.clear;
        glClearColor(static_cast<float>(c.r) / 255.0F, static_cast<float>(c.g) / 255.0F,
                     static_cast<float>(c.b) / 255.0F, static_cast<float>(c.a) / 255.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        const engine::pixel_rect& vp = list_.viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, height - vp.y - vp.height, vp.width, vp.height);
        glUseProgram(program_.program);
        glUniform2f(program_.to_clip, 2.0F / width, -2.0F / height);
        glUniform1i(program_.image, 0);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        for (const GLint a : {program_.position, program_.uv, program_.tint}) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
        }
        const auto stride = static_cast<GLsizei>(sizeof(vertex));
        glVertexAttribPointer(static_cast<GLuint>(program_.position), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(static_cast<GLuint>(program_.uv), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(vertex, u)));  // NOLINT(performance-no-int-to-ptr)
        glVertexAttribPointer(
            static_cast<GLuint>(program_.tint), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
            reinterpret_cast<const void*>(offsetof(vertex, tint)));  // NOLINT(performance-no-int-to-ptr)
        glEnable(GL_BLEND);
        for (std::size_t i = 0; i < batches_.size(); ++i) {
            const batch& b = batches_[i];
            if (i == 0 || b.blend != batches_[i - 1].blend) {
                if (b.blend == engine::blend_mode::additive) {
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                } else {
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
            }
            glBindTexture(GL_TEXTURE_2D, textures_[b.image]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6U), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(b.first) * 6U *  // NOLINT
                                                         sizeof(GLushort)));
        }
    }

    std::size_t quads() const { return list_.quads.size(); }

private:
    engine::draw_list list_;
    std::vector<batch> batches_;
    engine::gles2::detail::quad_program program_;
    std::map<const engine::texture*, GLuint> textures_;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

// Pixels of the two frames that differ: 0 when the plain loop draws what the renderer does.
double differing_pixels(busiest_frame& f, plain_loop& plain) {
    engine::image drawn;
    engine::image plain_drawn;
    std::string error;
    f.draw();
    const bool read = engine::gles2::read_pixels(width, height, drawn, error);
    plain.draw();
    if (!read || !engine::gles2::read_pixels(width, height, plain_drawn, error)) {
        return static_cast<double>(width) * height;
    }
    double n = 0;
    for (std::size_t i = 0; i + 3 < drawn.rgba.size(); i += 4) {
        n += std::equal(&drawn.rgba[i], &drawn.rgba[i] + 3, &plain_drawn.rgba[i]) ? 0 : 1;
    }
    return n;
}

void count_draws(benchmark::State& state, const engine::gles2::gles2_renderer& r) {
    state.counters["quads"] = static_cast<double>(r.last_frame().quads);
    state.counters["draw_calls_unbatched"] = static_cast<double>(r.last_frame().quads);
    state.counters["draw_calls"] = static_cast<double>(r.last_frame().draw_calls);
}

void gles2_busiest_frame(benchmark::State& state) {
    busiest_frame f;
    if (!f.make(state)) {
        return;
    }
    for (auto _ : state) {
        f.draw();
        wait_for_pixels();
    }
    count_draws(state, *f.renderer);
}
BENCHMARK(gles2_busiest_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void plain_gles2_busiest_frame(benchmark::State& state) {
    busiest_frame f;
    if (!f.make(state)) {
        return;
    }
    plain_loop plain(f.e.dir);
    const double differing = differing_pixels(f, plain);
    for (auto _ : state) {
        plain.draw();
        wait_for_pixels();
    }
    state.counters["quads"] = static_cast<double>(plain.quads());
    state.counters["differing_pixels"] = differing;
}
BENCHMARK(plain_gles2_busiest_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two side by side: every iteration draws one frame each way, in turns (the renderer first on
// even iterations, the plain loop first on odd ones), each timed on its own, so that whatever the
// machine is doing meanwhile falls on both alike.
void gles2_vs_plain_interleaved(benchmark::State& state) {
    busiest_frame f;
    if (!f.make(state)) {
        return;
    }
    plain_loop plain(f.e.dir);
    salon::bench::interleave(
        state,
        [&] {
            f.draw();
            wait_for_pixels();
        },
        [&] {
            plain.draw();
            wait_for_pixels();
        });
    count_draws(state, *f.renderer);
}
BENCHMARK(gles2_vs_plain_interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10);

// What an upload-ahead call costs after a frame when it finds nothing to send, as after most frames:
// the busiest makeover frame drawn, everything the cache holds (its decode-ahead finished) up.
void gles2_upload_ahead_nothing_due(benchmark::State& state) {
    busiest_frame f;
    if (!f.make(state)) {
        return;
    }
    engine::texture_cache& cache = f.e.dir.textures();
    cache.wait_for_preload();
    f.e.dir.main_loop(1.0 / 60.0);  // takes what the workers decoded
    while (f.renderer->upload_ahead(cache, std::size_t{1} << 30U) > 0) {
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.renderer->upload_ahead(cache));
    }
    state.counters["textures"] = static_cast<double>(f.renderer->texture_count());
}
BENCHMARK(gles2_upload_ahead_nothing_due)->Unit(benchmark::kMicrosecond);

// How long a player stays on each screen on the way to the makeover: the loading screen's bar
// decodes ahead some seconds in, the hub as it is built.
struct stay_row {
    salon::screen_id id;
    double seconds;
};
constexpr stay_row to_makeover[] = {
    {salon::screen_id::loading, 4.0}, {salon::screen_id::title, 1.5}, {salon::screen_id::hub, 1.0}};

constexpr double frame_seconds = 1.0 / 60.0;
constexpr double mib = 1024.0 * 1024.0;

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The makeover's first drawn frame (the scene change, the frame's logic, its draw and its
// uploads, its pixels waited for), on the wall clock, after the loading screen, the title and the
// hub were played for a player's seconds, every frame drawn on the GLES2 renderer. The cache's
// workers are waited for before every frame, as the headless driver does, so the decode-ahead is
// where a player's would be. Arguments: `ahead` 1 uploads ahead after every drawn frame, as the
// phone's library and the page do (0: as before they did); `workers` 0 decodes nothing ahead, as in
// the browser. Counters: the first frame's uploads, the bytes uploaded ahead on the way, the
// longest upload-ahead call, which a frame before the makeover's takes on top of its own, and the
// slowest of the frames right after the first.
void gles2_makeover_first_frame(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    const bool workers = state.range(1) != 0;
    std::string error;
    auto context = salon::testing::surfaceless_context::create(width, height, error);
    if (!context || !context->make_current(error)) {
        state.SkipWithError(("no GLES2 context: " + error).c_str());
        return;
    }
    std::size_t first_uploads = 0;
    double ahead_mib = 0;
    double longest_ahead_ms = 0;
    double next_ms = 0;
    for (auto _ : state) {
        auto e = std::make_unique<salon::bench::pack_engine>();
        auto renderer = std::make_unique<engine::gles2::gles2_renderer>(width, height);
        engine::texture_cache& cache = e->dir.textures();
        if (!workers) {
            cache.set_preload_workers(0);
        }
        e->dir.set_frame_size(static_cast<float>(width), static_cast<float>(height));
        engine::draw_list list;
        // A frame as the phone's library runs it: the step, then its list drawn when it advanced.
        const auto step = [&] {
            if (e->dir.main_loop(frame_seconds)) {
                engine::build_draw_list(e->dir, width, height, list);
                renderer->draw(list);
            }
        };
        double longest = 0;
        const auto frame = [&] {
            cache.wait_for_preload();
            step();
            wait_for_pixels();  // the frame shown
            if (ahead) {
                const auto start = std::chrono::steady_clock::now();
                renderer->upload_ahead(cache);
                glFinish();
                longest = std::max(longest, since(start));
            }
        };
        for (const stay_row& stay : to_makeover) {
            e->dir.replace_scene(salon::make_scene(stay.id, e->dir));
            for (double t = 0; t < stay.seconds; t += frame_seconds) {
                frame();
            }
        }
        cache.wait_for_preload();
        e->dir.replace_scene(salon::make_scene(salon::screen_id::makeover, e->dir));
        const auto start = std::chrono::steady_clock::now();
        step();
        wait_for_pixels();
        state.SetIterationTime(since(start));
        first_uploads = renderer->last_frame().uploads;
        const auto next = std::chrono::steady_clock::now();
        step();
        wait_for_pixels();
        next_ms = std::max(next_ms, since(next) * 1000.0);
        ahead_mib = static_cast<double>(renderer->ahead_bytes()) / mib;
        longest_ahead_ms = std::max(longest_ahead_ms, longest * 1000.0);
        renderer.reset();
        e.reset();
    }
    state.counters["first_frame_uploads"] = static_cast<double>(first_uploads);
    state.counters["ahead_MiB"] = ahead_mib;
    state.counters["longest_ahead_ms"] = longest_ahead_ms;
    state.counters["next_frame_ms"] = next_ms;
}
BENCHMARK(gles2_makeover_first_frame)
    ->ArgNames({"ahead", "workers"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return salon::bench::run_with_ratio(argc, argv, "gles2_vs_plain_interleaved", "gles2_renderer / plain_gles2_loop");
}
