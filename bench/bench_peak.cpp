// The game's real peak (makeover_peak.h: the tweezers' sweep the web figures reach, about 2,300
// quads) drawn by the engine's SDL renderer, against a plain batched SDL loop that draws the same
// pixels: its textures uploaded once, its vertices made once, one SDL_RenderGeometry call a run of
// quads sharing a texture and a blend. Both draw into a 768 x 1024 target on the same SDL_Renderer
// (Mesa's llvmpipe, or the driver SDL_RENDER_DRIVER names) and wait for the pixels each frame; the
// interleaved run gives the ratio printed at the end with its spread.

#include "makeover_peak.h"
#include "pack_engine.h"
#include "ratio_reporter.h"

#include <engine/render/draw_list.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/png.h>
#include <engine/sdl/renderer.h>
#include <engine/render/texture.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int width = 768;
constexpr int height = 1024;

void wait_for_pixels(SDL_Renderer* r) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// The real peak with the engine's renderer ready to draw it (every texture up).
struct peak_frame {
    salon::bench::pack_engine e;
    std::unique_ptr<engine::sdl::offscreen_renderer> offscreen;
    engine::draw_list list;

    bool make(benchmark::State& state) {
        std::string error;
        offscreen = engine::sdl::offscreen_renderer::create(width, height, error);
        if (!offscreen) {
            state.SkipWithError(("no offscreen renderer: " + error).c_str());
            return false;
        }
        state.SetLabel(offscreen->driver_name());
        salon::bench::prepare_peak(e);
        draw();
        return true;
    }

    // One frame as a host draws it: the list built, then drawn.
    void draw() {
        engine::build_draw_list(e.dir, width, height, list);
        offscreen->drawer().draw(list);
    }
};

// The same quads drawn by hand, batched.
class plain_loop {
public:
    plain_loop(SDL_Renderer* sdl, const engine::draw_list& list)
        : sdl_(sdl),
          target_(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height)),
          clip_{list.viewport.x, list.viewport.y, list.viewport.width, list.viewport.height} {
        for (std::size_t i = 0; i < list.quads.size();) {
            const engine::draw_quad& first = list.quads[i];
            run r{texture_of(*first.image),
                  first.blend == engine::blend_mode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND,
                  static_cast<int>(vertices_.size()), 0};
            for (; i < list.quads.size() && list.quads[i].image == first.image && list.quads[i].blend == first.blend;
                 ++i) {
                add(list.quads[i]);
                r.count += 4;
            }
            runs_.push_back(r);
        }
        for (int q = 0; q < static_cast<int>(vertices_.size()) / 4; ++q) {
            for (const int k : {3, 2, 0, 0, 2, 1}) {  // as the engine splits a quad: bottom right to top left
                indices_.push_back(q * 4 + k);
            }
        }
    }
    ~plain_loop() {
        for (auto& [t, tex] : textures_) {
            SDL_DestroyTexture(tex);
        }
        SDL_DestroyTexture(target_);
    }
    plain_loop(const plain_loop&) = delete;
    plain_loop& operator=(const plain_loop&) = delete;

    void draw() {
        SDL_SetRenderTarget(sdl_, target_);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_RenderSetClipRect(sdl_, &clip_);
        for (const run& r : runs_) {
            SDL_SetTextureBlendMode(r.tex, r.blend);
            // The indices count from the first vertex of all: SDL reads only the vertices they name.
            SDL_RenderGeometry(sdl_, r.tex, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data() + r.first / 4 * 6, r.count / 4 * 6);
        }
        SDL_RenderSetClipRect(sdl_, nullptr);
    }

    std::size_t runs() const { return runs_.size(); }
    SDL_Texture* target() const { return target_; }

private:
    struct run {
        SDL_Texture* tex;
        SDL_BlendMode blend;
        int first;  // vertex
        int count;  // vertices
    };

    SDL_Texture* texture_of(const engine::texture& t) {
        SDL_Texture*& tex = textures_[&t];
        if (tex == nullptr) {
            tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.pixels.width,
                                    t.pixels.height);
            SDL_UpdateTexture(tex, nullptr, t.pixels.rgba.data(), t.pixels.width * 4);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        return tex;
    }

    void add(const engine::draw_quad& q) {
        const auto tw = static_cast<float>(q.image->pixels.width);
        const auto th = static_cast<float>(q.image->pixels.height);
        const float u0 = q.src_x / tw;
        const float u1 = (q.src_x + q.src_w) / tw;
        const float v0 = q.src_y / th;
        const float v1 = (q.src_y + q.src_h) / th;
        const SDL_Color c{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int k = 0; k < 4; ++k) {
            vertices_.push_back({{q.corners[k].x, q.corners[k].y}, c, {uv[k][0], uv[k][1]}});
        }
    }

    SDL_Renderer* sdl_;
    SDL_Texture* target_;
    SDL_Rect clip_;
    std::map<const engine::texture*, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<run> runs_;
};

// Pixels of the two loops' frames that differ: 0 when the plain loop draws what the engine does.
double differing_pixels(peak_frame& f, plain_loop& plain) {
    SDL_Renderer* sdl = f.offscreen->sdl();
    SDL_Texture* engine_target = SDL_GetRenderTarget(sdl);
    f.draw();
    engine::image drawn;
    std::string error;
    engine::sdl::read_pixels(sdl, drawn, error);
    plain.draw();
    engine::image plain_drawn;
    engine::sdl::read_pixels(sdl, plain_drawn, error);
    SDL_SetRenderTarget(sdl, engine_target);
    if (const char* dir = std::getenv("SALON_PEAK_PNG_DIR")) {
        engine::sdl::write_png(std::string(dir) + "/engine.png", drawn, error);
        engine::sdl::write_png(std::string(dir) + "/plain.png", plain_drawn, error);
    }
    double n = 0;
    for (std::size_t i = 0; i + 3 < drawn.rgba.size() && i + 3 < plain_drawn.rgba.size(); i += 4) {
        n += drawn.rgba[i] != plain_drawn.rgba[i] || drawn.rgba[i + 1] != plain_drawn.rgba[i + 1] ||
                     drawn.rgba[i + 2] != plain_drawn.rgba[i + 2]
                 ? 1
                 : 0;
    }
    return n;
}

void count_draws(benchmark::State& state, const engine::draw_list& list) {
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["draw_calls"] = static_cast<double>(engine::draw_runs(list.quads));
}

void sdl_peak_frame(benchmark::State& state) {
    peak_frame f;
    if (!f.make(state)) {
        return;
    }
    for (auto _ : state) {
        f.draw();
        wait_for_pixels(f.offscreen->sdl());
    }
    count_draws(state, f.list);
}
BENCHMARK(sdl_peak_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void plain_sdl_peak_frame(benchmark::State& state) {
    peak_frame f;
    if (!f.make(state)) {
        return;
    }
    plain_loop plain(f.offscreen->sdl(), f.list);
    for (auto _ : state) {
        plain.draw();
        wait_for_pixels(f.offscreen->sdl());
    }
    state.counters["draw_calls"] = static_cast<double>(plain.runs());
    state.counters["differing_pixels"] = differing_pixels(f, plain);
}
BENCHMARK(plain_sdl_peak_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two side by side, in turns, each timed on its own (ratio_reporter.h).
void sdl_vs_plain_peak_interleaved(benchmark::State& state) {
    peak_frame f;
    if (!f.make(state)) {
        return;
    }
    plain_loop plain(f.offscreen->sdl(), f.list);
    SDL_Renderer* sdl = f.offscreen->sdl();
    SDL_Texture* engine_target = SDL_GetRenderTarget(sdl);
    salon::bench::interleave(
        state,
        [&] {
            SDL_SetRenderTarget(sdl, engine_target);
            f.draw();
            wait_for_pixels(sdl);
        },
        [&] {
            plain.draw();
            wait_for_pixels(sdl);
        });
    SDL_SetRenderTarget(sdl, engine_target);
    count_draws(state, f.list);
}
BENCHMARK(sdl_vs_plain_peak_interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10);

}  // namespace

int main(int argc, char** argv) {
    return salon::bench::run_with_ratio(argc, argv, "sdl_vs_plain_peak_interleaved",
                                        "sdl_renderer / plain batched SDL loop, at the real peak");
}
