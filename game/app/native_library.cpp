#include "app/native_library.h"

#include "app/GameApplication.h"

#include <engine/host.h>

#include <string>

namespace salon {

native_library::native_library(engine::audio& sound, engine::host& services, std::filesystem::path asset_dir)
    : director_(std::make_unique<engine::director>(
          engine::director_config{&sound, &services, std::move(asset_dir), engine::decode_png_file})) {}

native_library::~native_library() = default;

std::int32_t native_library::on_load(void* vm) {
    vm_ = vm;
    return jni_version_1_4;
}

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
    // The host lost its graphics context and built a new one: only graphics resources come back.
    director_->reload_graphics();
    director_->notifications().post("event_come_to_foreground");
}

void native_library::on_pause() { director_->enter_background(); }

void native_library::on_resume() { director_->enter_foreground(); }

void native_library::touches(engine::touch_phase phase, std::span<const engine::touch_input> touches) {
    director_->dispatch_touches(phase, touches);
}

void native_library::back_key() { director_->dispatch_back_key(); }

void native_library::frame(double dt) { director_->main_loop(dt); }

}  // namespace salon
