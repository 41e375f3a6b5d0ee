// The makeover screen, the largest of the game, against the budget of a 60 Hz frame (16.7 ms):
// building it with the texture cache warm, and the logic of one frame at its busiest moment, the
// tweezers dragged over the brows with every burst alive. Runs on the generated asset pack.

#include "makeover_busiest.h"
#include "makeover_peak.h"
#include "pack_engine.h"
#include "sections/makeover/makeover_section.h"

#include <engine/director.h>
#include <engine/render/draw_list.h>
#include <engine/contract/trace.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/scene.h>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using bench_engine = salon::bench::pack_engine;

using salon::bench::prepare_busiest;

constexpr double frame = 1.0 / 60.0;

void build_makeover_screen(benchmark::State& state) {
    bench_engine e;
    auto warm = makeover_section::scene(e.dir);  // loads every texture once
    for (auto _ : state) {
        auto scene = makeover_section::scene(e.dir);
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["nodes"] = static_cast<double>(warm->children().front()->children().size());
}
BENCHMARK(build_makeover_screen)->Unit(benchmark::kMicrosecond);

void busiest_frame_logic(benchmark::State& state) {
    bench_engine e;
    auto warm = makeover_section::scene(e.dir);
    std::size_t bursts = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare_busiest(e);
        state.ResumeTiming();
        e.touch(engine::touch_phase::moved, 360, 600);
        e.dir.main_loop(frame);
        state.PauseTiming();
        bursts = 0;
        particles = 0;
        for (const auto& child : e.dir.running_scene()->children().front()->children()) {
            if (child->kind() == engine::node_kind::particles) {
                particles += static_cast<const engine::particle_system&>(*child).particles().size();
                bursts += child->name().empty() ? 1 : 0;
            }
        }
        state.ResumeTiming();
    }
    state.counters["bursts"] = static_cast<double>(bursts);
    state.counters["particles"] = static_cast<double>(particles);
}
// Each iteration builds its own busy screen first (outside the timing), so a fixed count keeps the
// run short.
BENCHMARK(busiest_frame_logic)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Builds the director's draw list at 768 x 1024 each iteration, into storage kept from frame to
// frame as every host keeps it; reports the list's quads and runs.
void time_draw_list(benchmark::State& state, bench_engine& e) {
    engine::draw_list list;
    for (auto _ : state) {
        engine::build_draw_list(e.dir, 768, 1024, list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    state.counters["draw_calls"] = static_cast<double>(engine::draw_runs(list.quads));
}

// The draw list of that frame: building it, with the quads it holds (each one a draw call without
// batching) and the runs of one texture and blend left after merging (the draw calls of a
// batching renderer).
void busiest_frame_draw_list(benchmark::State& state) {
    bench_engine e;
    auto warm = makeover_section::scene(e.dir);
    prepare_busiest(e);
    e.touch(engine::touch_phase::moved, 360, 600);
    e.dir.main_loop(frame);
    time_draw_list(state, e);
}
BENCHMARK(busiest_frame_draw_list)->Unit(benchmark::kMicrosecond);

// The same at the game's real peak (makeover_peak.h), the frame every host builds before drawing.
void peak_frame_draw_list(benchmark::State& state) {
    bench_engine e;
    salon::bench::prepare_peak(e);
    time_draw_list(state, e);
}
BENCHMARK(peak_frame_draw_list)->Unit(benchmark::kMicrosecond);

}  // namespace
