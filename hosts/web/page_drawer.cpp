/*
 * Builds the scene's draw list, adds the bands and hands it to the renderer, reusing one list for
 * stepped frames and redraws.
 */
#include "page_drawer.h"

#include <utility>

namespace salon::web {

page_drawer::page_drawer(int width, int height, std::function<void(std::string_view)> warn)
    : gl_(width, height, std::move(warn)) {}

frame::frame_result page_drawer::frame(native_library& game, double dt, bool draw) {
    return frame::run_frame(
        game, dt, draw, &gl_, list_, gl_.width(), gl_.height(),
        [this](engine::draw_list& list) { bands_.add_to(list); }, [] {});
}

// The bands go in after the scene's list is built and before it is drawn.
void page_drawer::draw(const engine::director& dir) {
    engine::build_draw_list(dir, gl_.width(), gl_.height(), list_);
    bands_.add_to(list_);
    gl_.draw(list_);
}

// Draws a local list, so last_list() keeps its content.
void page_drawer::prepare() {
    engine::draw_list blank;
    blank.output_width = gl_.width();
    blank.output_height = gl_.height();
    blank.viewport = {0, 0, gl_.width(), gl_.height()};
    gl_.draw(blank);
}

}  // namespace salon::web
