/*
 * Plays music and effects through SDL_mixer, decoding a sound when it is first asked for and
 * keeping it until the object goes. The constructor starts SDL's audio and then opens the device;
 * when either fails, open stays false and the play, pause, resume and stop calls do nothing.
 * Volumes and the mute flag live in the state, and apply_volumes turns them into mixer volumes
 * after each change.
 */
#include <engine/sdl/audio.h>

#include <engine/asset_folder.h>
#include <engine/repeats.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace engine::sdl {

namespace {

constexpr int first_channels = 16;
constexpr int most_channels = 64;

// The negated test also sends NaN to silence. Above zero the scale runs to MIX_MAX_VOLUME, 128:
// 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
int mixer_volume(float volume, bool muted) {
    if (muted || !(volume > 0.0F)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::min(volume, 1.0F) * MIX_MAX_VOLUME));
}

}  // namespace

struct sdl_audio::state {
    state(engine::warning_sink w, engine::asset_place dir) : warnings(std::move(w)), asset_dir(std::move(dir)) {}

    engine::warning_sink warnings;
    engine::asset_place asset_dir;
    // Kept apart from open because the subsystem can start and the device still fail; the
    // destructor then has only the subsystem to shut down.
    bool audio_subsystem = false;
    bool open = false;
    bool muted = false;
    float music_volume = 1.0F;
    float effects_volume = 1.0F;
    int channels = 0;
    unsigned next_id = 1;
    // Decoded sounds by name; null marks a name that could not be had.
    std::map<std::string, Mix_Chunk*, std::less<>> effects;
    std::map<std::string, Mix_Music*, std::less<>> music;

    void apply_volumes() const {
        if (!open) {
            return;
        }
        Mix_VolumeMusic(mixer_volume(music_volume, muted));
        // Reaches only the channels allocated so far, so this must run again after more are
        // opened.
        Mix_Volume(-1, mixer_volume(effects_volume, muted));
    }

    // Names that failed once as music or effect: each warns only that once.
    repeat_tally warned;

    void warn_once(const std::string& name, const std::string& text) {
        if (warned.note(name) == 1) {
            warnings(text);
        }
    }

    // The decoded sound for `file`, decoding it on first use; null when it cannot be had.
    template <class T>
    T* find_or_load(std::map<std::string, T*, std::less<>>& cache, std::string_view file, T* (*load)(const char*)) {
        // A null found here is an earlier failure and is returned as it is: the file is not tried
        // again.
        if (const auto it = cache.find(file); it != cache.end()) {
            return it->second;
        }
        T* sound = nullptr;
        const std::string name(file);
        if (!engine::is_bare_name(file)) {
            warn_once(name, "refused sound name \"" + name + "\": not a bare asset name");
        } else {
            const std::filesystem::path path = asset_dir.file(name);
            // With an error code the check gives false on a file system error instead of throwing.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                warn_once(name, "missing sound " + name);
            } else if (sound = load(path.string().c_str()); sound == nullptr) {
                warn_once(name, "unreadable sound " + name + ": " + Mix_GetError());
            }
        }
        cache.emplace(name, sound);
        return sound;
    }
};

namespace {
// A plain function that find_or_load can take by pointer; Mix_LoadWAV may be a macro, which has no
// address.
Mix_Chunk* load_chunk(const char* path) { return Mix_LoadWAV(path); }
Mix_Music* load_music(const char* path) { return Mix_LoadMUS(path); }
}  // namespace

sdl_audio::sdl_audio(engine::warning_sink warnings, engine::asset_place asset_dir)
    : s_(std::make_unique<state>(std::move(warnings), std::move(asset_dir))) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s_->warnings(std::string("no audio device, the game stays silent: ") + SDL_GetError());
        return;
    }
    s_->audio_subsystem = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        s_->warnings(std::string("no audio device, the game stays silent: ") + Mix_GetError());
        return;
    }
    s_->open = true;
    s_->channels = Mix_AllocateChannels(first_channels);
    s_->apply_volumes();
}

sdl_audio::~sdl_audio() {
    // The order matters: playback stops before the sounds it reads are freed, they are freed while
    // the mixer is still open, and the subsystem goes last.
    if (s_->open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : s_->effects) {
            if (chunk != nullptr) {
                Mix_FreeChunk(chunk);
            }
        }
        for (auto& [name, music] : s_->music) {
            if (music != nullptr) {
                Mix_FreeMusic(music);
            }
        }
        Mix_CloseAudio();
    }
    if (s_->audio_subsystem) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool sdl_audio::has_device() const { return s_->open; }

void sdl_audio::set_muted(bool muted) {
    // Only the flag changes, so volumes set before or during the mute are heard once it ends.
    s_->muted = muted;
    s_->apply_volumes();
}

bool sdl_audio::muted() const { return s_->muted; }

void sdl_audio::play_background_music(std::string_view file, bool loop) {
    if (!s_->open) {
        return;
    }
    if (Mix_Music* music = s_->find_or_load(s_->music, file, load_music)) {
        // -1 repeats without end, 0 plays once.
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
            s_->warnings("cannot play music " + std::string(file) + ": " + Mix_GetError());
        }
        s_->apply_volumes();
    }
}

void sdl_audio::pause_background_music() {
    if (s_->open) {
        Mix_PauseMusic();
    }
}

void sdl_audio::resume_background_music() {
    if (s_->open) {
        Mix_ResumeMusic();
    }
}

void sdl_audio::stop_background_music() {
    if (s_->open) {
        Mix_HaltMusic();
    }
}

void sdl_audio::set_background_music_volume(float volume) {
    s_->music_volume = std::clamp(volume, 0.0F, 1.0F);
    s_->apply_volumes();
}

void sdl_audio::set_effects_volume(float volume) {
    s_->effects_volume = std::clamp(volume, 0.0F, 1.0F);
    s_->apply_volumes();
}

unsigned sdl_audio::play_effect(std::string_view file, bool loop) {
    if (!s_->open) {
        return 0;
    }
    Mix_Chunk* chunk = s_->find_or_load(s_->effects, file, load_chunk);
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Channels double from 16 to 32 to 64; with all 64 busy a further sound is dropped.
    if (channel < 0 && s_->channels < most_channels) {
        // Every channel is busy: open more rather than drop the sound.
        s_->channels = Mix_AllocateChannels(std::min(most_channels, s_->channels * 2));
        // New channels start at the mixer's full volume, not the game's, so this must come before
        // the sound is played.
        s_->apply_volumes();
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    // 0 means nothing plays. The ids count the sounds started, from 1, and are not channel
    // numbers.
    return channel < 0 ? 0 : s_->next_id++;
}

void sdl_audio::pause_all_effects() {
    if (s_->open) {
        // -1 stands for every effect channel; music is not among them and plays on.
        Mix_Pause(-1);
    }
}

void sdl_audio::resume_all_effects() {
    if (s_->open) {
        Mix_Resume(-1);
    }
}

void sdl_audio::stop_all_effects() {
    if (s_->open) {
        Mix_HaltChannel(-1);
    }
}

}  // namespace engine::sdl
