// Frame step, touch dispatch and screen building run headless.

#include "app/GameApplication.h"
#include "common/design_space.h"
#include "screens/lodingscreen.h"

#include <engine/actions.h>
#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A director with a recording host and audio; assets come from nowhere (empty sprites).
struct bench_engine {
    // Declaration order matters here: the host is built from the trace, the audio from both, the
    // director from the audio and host, and the app from the director. Destruction runs the other
    // way, so the director goes before what it points to.
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, "no-assets"};
    engine::director dir{engine::director_config{&audio, &host, "no-assets",
                                                 [](const auto&, engine::image& out) {
                                                     // The path is ignored, so each image loaded is the
                                                     // same 64 x 64 block of 16,384 bytes, all 255, and
                                                     // no disk read or PNG decode enters the timings.
                                                     out.width = 64;
                                                     out.height = 64;
                                                     out.rgba.assign(64 * 64 * 4, 255);
                                                     return engine::asset_status{};
                                                 },
                                                 salon::design_size}};
    GameApplication app{dir};
};

// A layer that hit-tests every sprite on each touch, as the screens do.
class hit_test_layer : public engine::layer {
public:
    using engine::layer::layer;
    void on_touches_began(const engine::touch_set& touches) override {
        const engine::point p = dir().convert_to_gl(touches.front().location_in_view());
        for (const engine::sprite* s : sprites) {
            // There is no early exit on a hit, so the cost is the same wherever the touch lands.
            hits += s->bounding_box().contains_point(p) ? 1 : 0;
        }
    }
    // Borrowed pointers: the sprites belong to the layer as its children, so a sprite removed from
    // it must leave this list too.
    std::vector<engine::sprite*> sprites;
    long hits = 0;
};

void frame_step_1000_sequences(benchmark::State& state) {
    bench_engine e;
    auto scene = engine::scene::create(e.dir);
    auto layer = std::make_unique<engine::layer>(e.dir);
    for (int i = 0; i < 1000; ++i) {
        auto s = engine::sprite::create(e.dir, "tile.png");
        // A grid of 40 columns and 25 rows; sprite 999 starts at (741, 960).
        s->set_position({static_cast<float>(i % 40) * 19.0F, static_cast<float>(i / 40) * 40.0F});
        // One round lasts 0.5 + 0.25 + 0.5 + 0.1 + 0.5 = 1.85 s, about 111 frames, so a long run
        // averages over every kind of action here.
        s->run_action(engine::repeat_forever(engine::sequence(
            engine::move_to(0.5, {384, 512}), engine::scale_to(0.25, 1.2F), engine::rotate_by(0.5, 90.0F),
            engine::delay_time(0.1), engine::move_to(0.5, {static_cast<float>(i), 100}))));
        layer->add_child(std::move(s));
    }
    scene->add_child(std::move(layer));
    e.dir.run_with_scene(std::move(scene));
    for (auto _ : state) {
        e.dir.main_loop(1.0 / 60.0);
    }
    // Counts one item per sprite per frame, so the reported rate is sequences stepped a second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(frame_step_1000_sequences)->Unit(benchmark::kMicrosecond);

void touch_dispatch_200_sprites(benchmark::State& state) {
    bench_engine e;
    auto scene = engine::scene::create(e.dir);
    auto layer = std::make_unique<hit_test_layer>(e.dir);
    layer->set_touch_enabled(true);
    for (int i = 0; i < 200; ++i) {
        auto s = engine::sprite::create(e.dir, "tile.png");
        s->set_position({static_cast<float>(i % 20) * 38.0F, static_cast<float>(i / 20) * 100.0F});
        // Angles run from 0 to 6 degrees, so most bounding boxes come from a rotated sprite.
        s->set_rotation(static_cast<float>(i % 7));
        layer->sprites.push_back(layer->add_child(std::move(s)));
    }
    // The scene takes the layer; the raw pointer is kept to read the hits after the loop, while
    // the director still holds the scene.
    hit_test_layer* raw = scene->add_child(std::move(layer));
    e.dir.run_with_scene(std::move(scene));
    const engine::touch_input touch[] = {{0, 384.0F, 512.0F}};
    for (auto _ : state) {
        e.dir.dispatch_touches(engine::touch_phase::began, touch);
    }
    benchmark::DoNotOptimize(raw->hits);
}
BENCHMARK(touch_dispatch_200_sprites)->Unit(benchmark::kMicrosecond);

void build_loading_screen(benchmark::State& state) {
    bench_engine e;
    for (auto _ : state) {
        // The scene dies at the end of each pass, so its teardown is timed along with its
        // building.
        auto scene = lodingscreen::scene(e.dir);
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(build_loading_screen)->Unit(benchmark::kMicrosecond);

}  // namespace
