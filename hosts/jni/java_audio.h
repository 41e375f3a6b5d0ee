#pragma once

#include "java_bridge.h"

#include <engine/asset_folder.h>
#include <engine/audio.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace salon::jni {

// The library has no sound device of its own: each call is handed to the Java host as one line,
// "<what>" or "<what> <argument>", e.g. "music loop All Fall Down.mp3", "effect once wow.mp3",
// "effects_pause", "music_volume 1". A sound is named by its place in the asset folder: the
// language's own file when it has one ("effect once de/wow.mp3").
class java_audio final : public engine::audio {
public:
    explicit java_audio(const java_bridge& java) : java_(java) {}

    // The asset folder and language the sounds are looked up in.
    void set_assets(engine::asset_place assets) { assets_ = std::move(assets); }

    void play_background_music(std::string_view file, bool loop) override { play("music", file, loop); }
    void pause_background_music() override { say("music_pause"); }
    void resume_background_music() override { say("music_resume"); }
    void stop_background_music() override { say("music_stop"); }
    void set_background_music_volume(float volume) override { say("music_volume " + number(volume)); }
    void set_effects_volume(float volume) override { say("effects_volume " + number(volume)); }
    unsigned play_effect(std::string_view file, bool loop) override {
        play("effect", file, loop);
        return ++last_effect_;
    }
    void pause_all_effects() override { say("effects_pause"); }
    void resume_all_effects() override { say("effects_resume"); }
    void stop_all_effects() override { say("effects_stop"); }

private:
    void say(std::string_view line) const { java_.call(java_.audio, line); }
    void play(std::string_view what, std::string_view file, bool loop) const {
        say(std::string(what) + (loop ? " loop " : " once ") + in_pack(file));
    }
    // "wow.mp3", or "de/wow.mp3" when the language has its own.
    std::string in_pack(std::string_view file) const {
        std::string name(file);
        if (!engine::is_bare_name(file) || assets_.file(file) == assets_.dir / name) {
            return name;
        }
        return assets_.language + "/" + name;
    }
    static std::string number(float value) {
        std::array<char, 32> text{};
        const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() ? std::string(text.data(), end) : std::string("?");
    }

    const java_bridge& java_;
    engine::asset_place assets_;
    unsigned last_effect_ = 0;
};

}  // namespace salon::jni
