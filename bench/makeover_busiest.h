// The makeover screen at its busiest moment, shared by the benchmarks of its logic and of drawing it.
#pragma once

#include "pack_engine.h"
#include "sections/makeover/makeover_section.h"

#include <engine/scene.h>

namespace salon::bench {

inline makeover_section& makeover_screen(pack_engine& e) {
    return static_cast<makeover_section&>(*e.dir.running_scene()->children().front());
}

// A fresh makeover screen brought to its busiest moment: three rewards and the bandage's sparkle
// going off, the three effects that always emit, and the tweezers swept along both brows so that
// every hair sparkles.
inline void prepare_busiest(pack_engine& e) {
    constexpr double frame = 1.0 / 60.0;
    e.dir.run_with_scene(makeover_section::scene(e.dir));
    e.dir.main_loop(frame);
    makeover_section& s = makeover_screen(e);
    for (int i = 0; i < 3; ++i) s.give_reward();
    s.bandage_applied = 1;
    e.touch(engine::touch_phase::began, 406, 455);
    e.touch(engine::touch_phase::ended, 406, 455);
    s.hairremover_method(*s.hair_remover_item);
    e.touch(engine::touch_phase::began, 232, 90);
    for (float x = 285; x <= 460; x += 22) {  // the probe stands 85 left of the finger
        e.dir.main_loop(frame);
        e.touch(engine::touch_phase::moved, x + 85, 600);
    }
    for (float x = 450; x <= 560; x += 16) {
        e.dir.main_loop(frame);
        e.touch(engine::touch_phase::moved, x + 85, 598);
    }
}

}  // namespace salon::bench
