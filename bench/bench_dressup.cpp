// The dress-up screen run headless with the generated pack: building it with its
// textures already decoded and with every texture decoded from the pack, and one frame of logic
// while the finale's shower of stars falls.

#include "pack_engine.h"
#include "sections/dressup/dressup_section.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/particles.h>
#include <engine/scene.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using salon::bench::pack_engine;

void build_dressup_warm(benchmark::State& state) {
    pack_engine e;
    benchmark::DoNotOptimize(dressup_section::scene(e.dir).get());  // decodes every texture once
    for (auto _ : state) {
        auto scene = dressup_section::scene(e.dir);
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(build_dressup_warm)->Unit(benchmark::kMicrosecond);

void build_dressup_cold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<pack_engine>();
        state.ResumeTiming();
        auto scene = dressup_section::scene(e->dir);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(build_dressup_cold)->Unit(benchmark::kMillisecond);

// The finale's first 4 s, while its stars are emitted and fall, again and again.
void finale_frame(benchmark::State& state) {
    pack_engine e;
    constexpr int frames_per_finale = 240;
    int frame = frames_per_finale;
    const engine::particle_system* shower = nullptr;
    std::size_t particles_at_2s = 0;
    for (auto _ : state) {
        if (frame == frames_per_finale) {
            state.PauseTiming();
            auto scene = dressup_section::scene(e.dir);
            auto* screen = static_cast<dressup_section*>(scene->children().front().get());
            e.dir.replace_scene(std::move(scene));
            e.dir.main_loop(1.0 / 60.0);
            screen->show_finale();
            for (const auto& child : screen->children()) {
                if (child->kind() == engine::node_kind::particles) {
                    shower = static_cast<const engine::particle_system*>(child.get());
                }
            }
            frame = 0;
            state.ResumeTiming();
        }
        e.dir.main_loop(1.0 / 60.0);
        if (++frame == 120) {
            particles_at_2s = shower->particles().size();
        }
    }
    state.counters["stars_at_2s"] = static_cast<double>(particles_at_2s);
}
BENCHMARK(finale_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
