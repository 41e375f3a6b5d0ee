#pragma once

#include <engine/asset_folder.h>
#include <engine/audio.h>
#include <engine/warnings.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::sdl {

// Music and sound effects through SDL_mixer, by bare asset name, each sound decoded once. Without an
// audio device it stays silent after one warning; a missing or broken sound plays nothing and warns
// once.
class sdl_audio : public engine::audio {
public:
    // Opens the audio device; `warnings` hears of every fault.
    sdl_audio(engine::warning_sink warnings, engine::asset_place asset_dir);
    ~sdl_audio() override;

    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    // True when an audio device is open and sound can be heard.
    bool has_device() const;

    // Silences music and effects, keeping the volumes the game set; false brings them back.
    void set_muted(bool muted);
    bool muted() const;

    void play_background_music(std::string_view file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music() override;
    void set_background_music_volume(float volume) override;
    void set_effects_volume(float volume) override;
    unsigned play_effect(std::string_view file, bool loop) override;
    void pause_all_effects() override;
    void resume_all_effects() override;
    void stop_all_effects() override;

private:
    struct state;
    std::unique_ptr<state> s_;
};

}  // namespace engine::sdl
