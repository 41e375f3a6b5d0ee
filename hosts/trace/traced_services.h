#pragma once

// A host's own services and audio, and beside them, when a trace was asked for, the headless
// driver's recorders (engine/contract): every call the game makes goes to both, so the window, the
// page and the phone's library write the very trace the driver writes for the same play. What a
// host itself reports (its renderer's and its sound device's faults) stays out of the trace.

#include <engine/audio.h>
#include <engine/host.h>

#include <string_view>

namespace salon {

// Calls `f` on `first`, then on `second` when there is one; gives `first`'s result.
template <typename object, typename result, typename... params, typename... args>
result to_both(object& first, object* second, result (object::*f)(params...), args... a) {
    if (second != nullptr) {
        (second->*f)(a...);
    }
    return (first.*f)(a...);
}

class traced_host final : public engine::host {
public:
    // `traced` is null when no trace is kept.
    traced_host(engine::host& shown, engine::host* traced) : shown_(shown), traced_(traced) {}

    // From now on every call goes to `traced` too (null: to none).
    void trace_to(engine::host* traced) { traced_ = traced; }

    void open_url(std::string_view text) override { to_both(shown_, traced_, &host::open_url, text); }
    void log(std::string_view text) override { to_both(shown_, traced_, &host::log, text); }
    void terminate() override { to_both(shown_, traced_, &host::terminate); }
    void warning(std::string_view text) override { to_both(shown_, traced_, &host::warning, text); }
    void scene_changed(std::string_view name) override { to_both(shown_, traced_, &host::scene_changed, name); }
    void animation_changed(bool running) override { to_both(shown_, traced_, &host::animation_changed, running); }
    void textures_reloaded(int count) override { to_both(shown_, traced_, &host::textures_reloaded, count); }
    void notification_posted(std::string_view name) override {
        to_both(shown_, traced_, &host::notification_posted, name);
    }

private:
    engine::host& shown_;
    engine::host* traced_;
};

class traced_audio final : public engine::audio {
public:
    // `traced` is null when no trace is kept.
    traced_audio(engine::audio& heard, engine::audio* traced) : heard_(heard), traced_(traced) {}

    // From now on every call goes to `traced` too (null: to none).
    void trace_to(engine::audio* traced) { traced_ = traced; }

    void play_background_music(std::string_view file, bool loop) override {
        to_both(heard_, traced_, &audio::play_background_music, file, loop);
    }
    void pause_background_music() override { to_both(heard_, traced_, &audio::pause_background_music); }
    void resume_background_music() override { to_both(heard_, traced_, &audio::resume_background_music); }
    void stop_background_music() override { to_both(heard_, traced_, &audio::stop_background_music); }
    void set_background_music_volume(float v) override {
        to_both(heard_, traced_, &audio::set_background_music_volume, v);
    }
    void set_effects_volume(float v) override { to_both(heard_, traced_, &audio::set_effects_volume, v); }
    unsigned play_effect(std::string_view file, bool loop) override {
        return to_both(heard_, traced_, &audio::play_effect, file, loop);
    }
    void pause_all_effects() override { to_both(heard_, traced_, &audio::pause_all_effects); }
    void resume_all_effects() override { to_both(heard_, traced_, &audio::resume_all_effects); }
    void stop_all_effects() override { to_both(heard_, traced_, &audio::stop_all_effects); }

private:
    engine::audio& heard_;
    engine::audio* traced_;
};

}  // namespace salon
