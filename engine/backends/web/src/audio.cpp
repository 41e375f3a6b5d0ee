/*
 * Checks the game's sound requests and hands them to the page's JavaScript, which does the
 * playing. File names go through path_of, whose empty result means the play functions are not
 * called; volumes are clamped, and the other calls pass straight on. No playing state is kept on
 * this side.
 */
#include <engine/web/audio.h>

#include <engine/asset_folder.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

// The page's side, in js/audio.js.
extern "C" {
// `path` points into the caller's local string, so it is valid only during the call.
void salon_audio_music_play(const char* path, int loop);
void salon_audio_music_pause();
void salon_audio_music_resume();
void salon_audio_music_stop();
void salon_audio_music_volume(float volume);
unsigned salon_audio_effect_play(const char* path, int loop);
void salon_audio_effects_pause();
void salon_audio_effects_resume();
void salon_audio_effects_stop();
void salon_audio_effects_volume(float volume);
void salon_audio_mute(int muted);
}

namespace engine::web {

namespace {

float clamped(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : 1.0F; }

}  // namespace

web_audio::web_audio(asset_place asset_dir, std::function<void(std::string_view)> warn)
    : asset_dir_(std::move(asset_dir)), warn_(std::move(warn)) {}

std::string web_audio::path_of(std::string_view file) {
    std::error_code ec;
    if (is_bare_name(file)) {
        std::filesystem::path path = asset_dir_.file(file);
        // The error code keeps a failed file check from throwing; it then counts as absent, and
        // the arrivals are asked.
        if (std::filesystem::is_regular_file(path, ec) || (arrivals_ != nullptr && arrivals_->on_the_way(file))) {
            return path.string();  // one on its way is waited for by the page's side (js/audio.js)
        }
    }
    // Names that are not bare end here too, without touching the file system.
    if (warned_.note(file) == 1) {
        warn_("missing sound " + std::string(file));
    }
    return {};
}

void web_audio::play_background_music(std::string_view file, bool loop) {
    const std::string path = path_of(file);
    if (path.empty()) {
        // A track that cannot be found silences the one playing instead of letting it run on.
        salon_audio_music_stop();
        return;
    }
    salon_audio_music_play(path.c_str(), loop ? 1 : 0);
}

void web_audio::pause_background_music() { salon_audio_music_pause(); }
void web_audio::resume_background_music() { salon_audio_music_resume(); }
void web_audio::stop_background_music() { salon_audio_music_stop(); }
void web_audio::set_background_music_volume(float volume) { salon_audio_music_volume(clamped(volume)); }
void web_audio::set_effects_volume(float volume) { salon_audio_effects_volume(clamped(volume)); }

unsigned web_audio::play_effect(std::string_view file, bool loop) {
    const std::string path = path_of(file);
    // 0 tells the caller that no effect was started.
    return path.empty() ? 0U : salon_audio_effect_play(path.c_str(), loop ? 1 : 0);
}

void web_audio::pause_all_effects() { salon_audio_effects_pause(); }
void web_audio::resume_all_effects() { salon_audio_effects_resume(); }
void web_audio::stop_all_effects() { salon_audio_effects_stop(); }
void web_audio::set_muted(bool muted) { salon_audio_mute(muted ? 1 : 0); }

}  // namespace engine::web
