// A fresh headless engine on the generated asset pack, for the benchmarks of one screen.
#pragma once

#include "app/GameApplication.h"
#include "app/native_library.h"
#include "common/design_space.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/touch.h>

#include <array>

namespace salon::bench {

struct pack_engine {
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, SALON_ASSET_DIR};
    engine::director dir{
        engine::director_config{&audio, &host, SALON_ASSET_DIR, {}, salon::design_size, salon::game_image_settings()}};
    GameApplication app{dir};  // the game's own state, such as its shared selections

    pack_engine() { dir.attach_view(); }

    // One touch of `phase` at design point (x, y). The frame has the design's size (a director
    // starts so), so view pixels are design units with y down.
    void touch(engine::touch_phase phase, float x, float y) {
        const std::array<engine::touch_input, 1> t{{{0, x, design_height - y}}};
        dir.dispatch_touches(phase, t);
    }
};

}  // namespace salon::bench
