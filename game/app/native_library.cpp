#include "app/native_library.h"

#include "app/GameApplication.h"
#include "common/design_space.h"

#include <engine/host.h>

#include <string>
#include <utility>

namespace salon {

engine::image_settings game_image_settings() {
    engine::image_settings images;
    images.prepared_pixel_bytes =
        engine::png_decoding_bytes(static_cast<int>(design_width), static_cast<int>(design_height));
    return images;
}

native_library::native_library(engine::audio& sound, engine::host& services, engine::asset_place asset_dir,
                               const engine::image_settings& images)
    : director_(std::make_unique<engine::director>(
          engine::director_config{&sound, &services, std::move(asset_dir), {}, design_size, images})) {}

native_library::~native_library() = default;

void native_library::native_init(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        director_->warn("refused surface " + std::to_string(width) + "x" + std::to_string(height) +
                        ": a surface needs a size above zero");
        return;
    }
    if (!director_->has_view()) {
        director_->set_frame_size(static_cast<float>(width), static_cast<float>(height));
        app_ = std::make_unique<GameApplication>(*director_);
        app_->run();
        return;
    }
    // The host built its surface again, perhaps of another size (a turned phone, a resized
    // window): the game keeps its design space and its screens as they are; the show-all mapping of
    // touches and drawing follows the new surface, and graphics resources come back.
    director_->set_frame_size(static_cast<float>(width), static_cast<float>(height));
    director_->reload_graphics();
    director_->notifications().post("event_come_to_foreground");
}

// A host may report its lifecycle loosely (an activity's first resume comes with no pause before
// it); the game hears each change once, so the music's pauses and resumes pair.
void native_library::on_pause() {
    if (!std::exchange(in_background_, true)) {
        director_->enter_background();
    }
}

void native_library::on_resume() {
    if (std::exchange(in_background_, false)) {
        director_->enter_foreground();
    }
}

void native_library::touches(engine::touch_phase phase, std::span<const engine::touch_input> touches) {
    director_->dispatch_touches(phase, touches);
}

void native_library::back_key() { director_->dispatch_back_key(); }

bool native_library::frame(double dt) { return director_->main_loop(dt); }

}  // namespace salon
