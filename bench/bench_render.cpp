// Drawing a busy screen off screen: the engine's renderer walking the scene graph, against a plain
// SDL loop that copies the same textures to the same places with SDL_RenderCopyExF. Both draw into
// a 768 x 1024 target on the same SDL_Renderer (Mesa's llvmpipe, or the driver SDL_RENDER_DRIVER
// names) and wait for the pixels each frame. Each runs alone, and the two run interleaved frame by
// frame, which gives the ratio printed at the end with its spread.

#include "ratio_reporter.h"

#include <engine/images/asset_file.h>
#include <engine/director.h>
#include <engine/render/draw_list.h>
#include <engine/contract/trace.h>
#include <engine/scene.h>
#include <engine/sdl/offscreen.h>
#include <engine/sdl/renderer.h>
#include <engine/sprite.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int width = 768;
constexpr int height = 1024;
constexpr int sprite_count = 60;

// Images made from their names, "art_W_H_N.png": a soft-edged disc on a clear ground with a tint
// by N, like the generated buttons and items (the background is opaque).
engine::asset_status make_image(const std::filesystem::path& file, engine::image& out) {
    int w = 0;
    int h = 0;
    int n = 0;
    if (std::sscanf(file.filename().string().c_str(), "art_%d_%d_%d.png", &w, &h, &n) != 3 || w <= 0 || h <= 0) {
        return {engine::asset_fault::missing, "not one of the benchmark's images"};
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4U);
    const bool opaque = n == 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2.0 - 1.0;
            const double dy = (y + 0.5) / h * 2.0 - 1.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4U];
            p[0] = static_cast<std::uint8_t>(120 + (n * 37 + x) % 136);
            p[1] = static_cast<std::uint8_t>(80 + (n * 53 + y) % 176);
            p[2] = static_cast<std::uint8_t>(200 - (n * 29) % 120);
            p[3] = opaque ? 255 : static_cast<std::uint8_t>(std::clamp((1.0 - r) * 8.0, 0.0, 1.0) * 255.0);
        }
    }
    return {};
}

// One sprite of the busy screen, as both loops place it.
struct placed {
    std::string image;
    float x, y, scale, rotation;
    std::uint8_t opacity;
    bool flip;
};

// The background, then sixty sprites of twelve images from 48 to 320 pixels, a third of them turned,
// a quarter see-through, a few mirrored; the same every run.
std::vector<placed> busy_screen() {
    std::vector<placed> out;
    out.push_back({"art_768_1024_0.png", 384, 512, 1.0F, 0.0F, 255, false});
    std::uint32_t seed = 2024;
    auto next = [&seed](int range) {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<int>((seed >> 8U) % static_cast<std::uint32_t>(range));
    };
    const int sizes[][2] = {{48, 48},   {64, 96},   {96, 96},   {128, 64},  {160, 160}, {200, 120},
                            {220, 260}, {256, 256}, {300, 180}, {320, 320}, {80, 200},  {140, 140}};
    for (int i = 0; i < sprite_count; ++i) {
        const int k = i % 12;
        placed p;
        p.image = "art_" + std::to_string(sizes[k][0]) + "_" + std::to_string(sizes[k][1]) + "_" +
                  std::to_string(k + 1) + ".png";
        p.x = static_cast<float>(next(width));
        p.y = static_cast<float>(next(height));
        p.scale = 0.6F + static_cast<float>(next(80)) / 100.0F;
        p.rotation = i % 3 == 0 ? static_cast<float>(next(360)) : 0.0F;
        p.opacity = i % 4 == 0 ? static_cast<std::uint8_t>(100 + next(130)) : std::uint8_t{255};
        p.flip = i % 7 == 0;
        out.push_back(p);
    }
    return out;
}

struct bench_director {
    engine::draw_list list;  // the frame's, reused
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, "generated"};
    engine::director dir{engine::director_config{
        &audio, &host, "generated", make_image, {static_cast<float>(width), static_cast<float>(height)}}};

    bench_director() {
        dir.set_frame_size(static_cast<float>(width), static_cast<float>(height));
        auto scene = engine::scene::create(dir);
        auto layer = std::make_unique<engine::layer>(dir);
        layer->init();
        for (const placed& p : busy_screen()) {
            auto s = engine::sprite::create(dir, p.image);
            s->set_position({p.x, p.y});
            s->set_scale(p.scale);
            s->set_rotation(p.rotation);
            s->set_opacity(p.opacity);
            s->set_flip_x(p.flip);
            layer->add_child(std::move(s));
        }
        scene->add_child(std::move(layer));
        dir.run_with_scene(std::move(scene));
    }

    // One frame as a host draws it: the list built, then drawn.
    void draw(engine::sdl::offscreen_renderer& r) {
        engine::build_draw_list(dir, width, height, list);
        r.draw(list);
    }
};

// Waits until the frame's pixels exist: SDL flushes its batch and GL finishes drawing.
void wait_for_pixels(SDL_Renderer* r) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// The offscreen renderer both loops draw with (the render driver SDL_RENDER_DRIVER names, else
// OpenGL), or null after skipping the benchmark.
std::unique_ptr<engine::sdl::offscreen_renderer> offscreen_or_skip(benchmark::State& state) {
    std::string error;
    auto r = engine::sdl::offscreen_renderer::create(width, height, error);
    if (!r) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return nullptr;
    }
    state.SetLabel(r->driver_name());
    return r;
}

// The busy screen drawn by hand: the same textures copied to the same places with
// SDL_RenderCopyExF, into a target of its own on the offscreen renderer's SDL_Renderer.
class plain_loop {
public:
    plain_loop(SDL_Renderer* sdl, bench_director& b)
        : sdl_(sdl), target_(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height)) {
        for (const placed& p : busy_screen()) {
            const engine::texture* t = b.dir.textures().find(p.image);
            SDL_Texture*& tex = textures_[p.image];
            if (tex == nullptr) {
                tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
                SDL_UpdateTexture(tex, nullptr, t->pixels.rgba.data(), t->width() * 4);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            }
            const float w = static_cast<float>(t->width()) * p.scale;
            const float h = static_cast<float>(t->height()) * p.scale;
            copies_.push_back({tex,
                               {p.x - w / 2, static_cast<float>(height) - p.y - h / 2, w, h},
                               p.rotation,
                               p.opacity,
                               p.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
        }
    }
    ~plain_loop() {
        for (auto& [name, tex] : textures_) {
            SDL_DestroyTexture(tex);
        }
        SDL_DestroyTexture(target_);
    }
    plain_loop(const plain_loop&) = delete;
    plain_loop& operator=(const plain_loop&) = delete;

    void draw() {
        SDL_SetRenderTarget(sdl_, target_);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (const copy& c : copies_) {
            SDL_SetTextureAlphaMod(c.tex, c.alpha);
            SDL_RenderCopyExF(sdl_, c.tex, nullptr, &c.dst, c.angle, nullptr, c.flip);
        }
    }

private:
    struct copy {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        std::uint8_t alpha;
        SDL_RendererFlip flip;
    };
    SDL_Renderer* sdl_;
    SDL_Texture* target_;
    std::map<std::string, SDL_Texture*> textures_;
    std::vector<copy> copies_;
};

void engine_renderer(benchmark::State& state) {
    bench_director b;
    auto r = offscreen_or_skip(state);
    if (!r) {
        return;
    }
    for (auto _ : state) {
        b.draw(*r);
        wait_for_pixels(r->sdl());
    }
    state.SetItemsProcessed(state.iterations() * (sprite_count + 1));
    // The copies SDL is asked for, and the runs of one texture and blend it can batch into one draw.
    const engine::draw_list& list = b.list;
    state.counters["quads"] = static_cast<double>(list.quads.size() + list.backdrop.size());
    state.counters["draw_calls"] =
        static_cast<double>(engine::draw_runs(list.quads) + engine::draw_runs(list.backdrop));
}
BENCHMARK(engine_renderer)->Unit(benchmark::kMillisecond)->UseRealTime();

void plain_sdl_loop(benchmark::State& state) {
    bench_director b;
    // The same kind of renderer, so both loops run on the same SDL_Renderer and GL context.
    auto r = offscreen_or_skip(state);
    if (!r) {
        return;
    }
    plain_loop plain(r->sdl(), b);
    for (auto _ : state) {
        plain.draw();
        wait_for_pixels(r->sdl());
    }
    state.SetItemsProcessed(state.iterations() * (sprite_count + 1));
}
BENCHMARK(plain_sdl_loop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two side by side: every iteration draws one frame each way, in turns (the engine first on
// even iterations, the plain loop first on odd ones), each timed on its own, so that whatever the
// machine is doing meanwhile falls on both alike. Its time is the pair's; the counters give each
// loop's mean frame and the ratio of the two for the repetition. Ten repetitions give the spread.
void engine_vs_plain_interleaved(benchmark::State& state) {
    bench_director b;
    auto r = offscreen_or_skip(state);
    if (!r) {
        return;
    }
    plain_loop plain(r->sdl(), b);
    salon::bench::interleave(
        state,
        [&] {
            b.draw(*r);
            wait_for_pixels(r->sdl());
        },
        [&] {
            plain.draw();
            wait_for_pixels(r->sdl());
        });
}
BENCHMARK(engine_vs_plain_interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10);

}  // namespace

int main(int argc, char** argv) {
    return salon::bench::run_with_ratio(argc, argv, "engine_vs_plain_interleaved", "engine_renderer / plain_sdl_loop");
}
