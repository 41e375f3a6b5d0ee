// The game's real peak: the busiest frame a player reaches, the same way the web build's figures
// reach it (bench/web/figures.py): launched on the loading screen, Play, Play, the spa sign, the
// sponge over the face, a reward on the nose, two pages on to the tweezers, and the tweezers swept
// along both brows again and again. The sweep's busiest frame is where it stops.
#pragma once

#include "pack_engine.h"

#include "common/screens.h"

#include <engine/render/draw_list.h>

#include <cstddef>
#include <functional>

namespace salon::bench {

// Plays the game on `e` (a fresh engine of a 768 x 1024 frame) to the sweep's frame `sweep_frames`
// (1 is its first), every frame waiting for the decode-ahead as the headless driver does, and
// calling `after_frame` (when given) after each.
inline void play_to_sweep(pack_engine& e, int sweep_frames, const std::function<void()>& after_frame = {}) {
    constexpr double frame = 1.0 / 60.0;
    engine::texture_cache& cache = e.dir.textures();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            cache.wait_for_preload();
            e.dir.main_loop(frame);
            if (after_frame) {
                after_frame();
            }
        }
    };
    const auto tap = [&](float x, float y) {
        e.touch(engine::touch_phase::began, x, y);
        frames(1);
        e.touch(engine::touch_phase::ended, x, y);
    };
    e.dir.run_with_scene(make_scene(screen_id::loading, e.dir));
    frames(756);  // 12.6 s: the bar fills and Play comes
    tap(657, 404);
    frames(90);
    tap(592, 396);
    frames(60);
    tap(192, 772);  // the spa sign
    frames(120);
    e.touch(engine::touch_phase::began, 120, 140);  // the sponge: bubbles, over one second
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        const float f = static_cast<float>(i) / 60.0F;
        e.touch(engine::touch_phase::moved, 120 + (416 - 120) * f, 140 + (488 - 140) * f);
    }
    e.touch(engine::touch_phase::ended, 416, 488);
    frames(30);
    tap(406, 455);  // the nose: a reward burst
    frames(30);
    for (int i = 0; i < 2; ++i) {  // on to the tweezers' page
        tap(710, 191);
        frames(30);
    }
    e.touch(engine::touch_phase::began, 232, 90);
    for (int i = 0; i < sweep_frames; ++i) {
        e.touch(engine::touch_phase::moved, 370.0F + static_cast<float>(i % 30) * 9.0F, 600);
        frames(1);
    }
}

// Frames of the sweep that figures.py plays.
inline constexpr int sweep_length = 60;

// The sweep's frame with the most quads (1 is its first), found by playing it once on a fresh engine.
inline int busiest_sweep_frame() {
    pack_engine e;
    e.dir.set_frame_size(768, 1024);
    play_to_sweep(e, 0);
    constexpr double frame = 1.0 / 60.0;
    engine::draw_list list;
    std::size_t most = 0;
    int at = 1;
    for (int i = 0; i < sweep_length; ++i) {
        e.touch(engine::touch_phase::moved, 370.0F + static_cast<float>(i % 30) * 9.0F, 600);
        e.dir.textures().wait_for_preload();
        e.dir.main_loop(frame);
        engine::build_draw_list(e.dir, 768, 1024, list);
        if (list.quads.size() > most) {
            most = list.quads.size();
            at = i + 1;
        }
    }
    return at;
}

// Brings a fresh engine to the real peak.
inline void prepare_peak(pack_engine& e) {
    static const int at = busiest_sweep_frame();
    e.dir.set_frame_size(768, 1024);
    play_to_sweep(e, at);
}

}  // namespace salon::bench
