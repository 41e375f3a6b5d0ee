#pragma once

// The frame every host runs, one shape for the window, the page and the phone's library: the
// game's step, then, when the step advanced the running scene and the host shows this frame, the
// draw list built at the surface's pixels, the host's backdrop added, the list drawn, the frame
// shown, and in the spare time after it the uploads ahead of the next screens' first frames.

#include "app/native_library.h"

#include <engine/render/draw_list.h>
#include <engine/render/renderer.h>

#include <cstddef>

namespace salon::frame {

// What a host's frame did.
struct frame_result {
    bool advanced = false;  // the game's step advanced the running scene
    bool drawn = false;     // its list was drawn and shown
    std::size_t ahead = 0;  // bytes uploaded ahead after it
};

// Steps `game` by `dt`; when it advanced and `draw` (the last frame of a catch-up, a renderer
// there), draws it with `r` into a `width` x `height` output: the list (kept in `list`),
// `backdrop(list)`, the draw, `present()`, the uploads ahead. A frame not drawn uploads nothing.
template <class Backdrop, class Present>
frame_result run_frame(native_library& game, double dt, bool draw, engine::renderer* r, engine::draw_list& list,
                       int width, int height, Backdrop&& backdrop, Present&& present) {
    frame_result out;
    out.advanced = game.frame(dt);
    if (!out.advanced || !draw || r == nullptr) {
        return out;
    }
    engine::build_draw_list(game.director(), width, height, list);
    backdrop(list);
    r->draw(list);
    present();
    out.drawn = true;
    out.ahead = r->upload_ahead(game.director().textures());
    return out;
}

}  // namespace salon::frame
