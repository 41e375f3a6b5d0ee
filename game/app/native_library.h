#pragma once

#include <engine/director.h>
#include <engine/touch.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {
class audio;
class host;
}  // namespace engine

class GameApplication;

namespace salon {

// The engine's image settings the game runs with in every host: the engine's threads, and pixel
// memory made ready for a full-screen background (the first screen's first image) at launch.
engine::image_settings game_image_settings();

// The game as a host loads it: one engine instance and the entry points the host calls, all on its
// one rendering thread. A device process holds one; each test builds its own.
class native_library {
public:
    // The engine decodes its images with `images` (its threads and pixel memory, its own).
    native_library(engine::audio& sound, engine::host& services, engine::asset_place asset_dir,
                   const engine::image_settings& images = game_image_settings());
    ~native_library();

    native_library(const native_library&) = delete;
    native_library& operator=(const native_library&) = delete;

    // The host created its rendering surface of `width` x `height` pixels. The first call launches
    // the game; later ones take the new size for the show-all mapping (the design space and the
    // screens stay as they are) and rebuild graphics resources.
    void native_init(std::int32_t width, std::int32_t height);

    // The host went to the background / came back to the foreground. Only a change counts: a pause
    // while in the background, or a resume while in the foreground, does nothing.
    void on_pause();
    void on_resume();
    bool in_background() const { return in_background_; }

    // One touch event in view pixels (origin top left).
    void touches(engine::touch_phase phase, std::span<const engine::touch_input> touches);
    void back_key();

    // One frame of `dt` seconds, called by the host's renderer; true when the host draws it.
    bool frame(double dt);

    // True once the game has ended (the host should terminate).
    bool ended() const { return director_->ended(); }
    bool launched() const { return app_ != nullptr; }

    engine::director& director() { return *director_; }

private:
    std::unique_ptr<engine::director> director_;
    std::unique_ptr<GameApplication> app_;  // declared after the director, so it goes first
    bool in_background_ = false;
};

}  // namespace salon
