#pragma once

#include <string_view>

namespace engine {

// Background music and sound effects, by bare asset name. Backends: SDL_mixer on the desktop, a
// recorder in the headless driver. A missing sound plays nothing.
class audio {
public:
    virtual ~audio() = default;

    virtual void play_background_music(std::string_view file, bool loop) = 0;
    virtual void pause_background_music() = 0;
    virtual void resume_background_music() = 0;
    virtual void stop_background_music() = 0;

    // Volume from 0 (silent) to 1 (full); default 1.
    virtual void set_background_music_volume(float volume) = 0;
    virtual void set_effects_volume(float volume) = 0;

    // Starts an effect; returns an id for nothing but logging (0 when nothing plays).
    virtual unsigned play_effect(std::string_view file, bool loop) = 0;
    virtual void pause_all_effects() = 0;
    virtual void resume_all_effects() = 0;
    virtual void stop_all_effects() = 0;
};

}  // namespace engine
