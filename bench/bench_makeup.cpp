// The makeup screen run headless with the generated pack: building it with its textures
// already decoded, and one frame of logic while all five tools stroke over the face at once.

#include "pack_engine.h"
#include "sections/makeup/makeup_section.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/scene.h>
#include <engine/touch.h>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using salon::bench::pack_engine;

void build_makeup_warm(benchmark::State& state) {
    pack_engine e;
    benchmark::DoNotOptimize(makeup_section::scene(e.dir).get());  // decodes every texture once
    for (auto _ : state) {
        auto scene = makeup_section::scene(e.dir);
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(build_makeup_warm)->Unit(benchmark::kMicrosecond);

// Every family's waiting item 1 stands at (900, 686.6) and every chosen tool enters at (900, 417):
// one touch at each, off the right edge, chooses item 1 of all five tool families and then sets
// all five tools stroking. The frames of the next two seconds are measured, again and again.
void stroke_frame(benchmark::State& state) {
    pack_engine e;
    constexpr int frames_per_round = 120;
    int frame = frames_per_round;
    makeup_section* screen = nullptr;
    int stroking = 0;
    float lips_x_at_1s = 0.0F;
    for (auto _ : state) {
        if (frame == frames_per_round) {
            state.PauseTiming();
            auto scene = makeup_section::scene(e.dir);
            screen = static_cast<makeup_section*>(scene->children().front().get());
            e.dir.replace_scene(std::move(scene));
            e.dir.main_loop(1.0 / 60.0);
            e.touch(engine::touch_phase::began, 900.0F, 686.628967F);
            e.touch(engine::touch_phase::began, 900.0F, 417.0F);
            stroking = screen->lips_tool_state + screen->eyelash_tool_state + screen->eye_shadow_tool_state +
                       screen->blush_tool_state + screen->eyebrow_tool_state;
            frame = 0;
            state.ResumeTiming();
        }
        e.dir.main_loop(1.0 / 60.0);
        if (++frame == 60) {
            lips_x_at_1s = screen->lips_tool->position().x;  // two steps done: (377, 227)
        }
    }
    state.counters["tools_stroking"] = stroking / 2.0;
    state.counters["lips_x_at_1s"] = lips_x_at_1s;
}
BENCHMARK(stroke_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
