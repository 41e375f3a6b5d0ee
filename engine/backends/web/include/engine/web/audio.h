#pragma once

#include <engine/asset_arrivals.h>
#include <engine/asset_folder.h>
#include <engine/audio.h>
#include <engine/repeats.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::web {

// Music and effects through the page's Web Audio context. Sounds are read from the asset folder
// (the page's in-memory file system) and decoded by the browser on first use; one that is asked
// for while it decodes starts when it is ready, unless it was stopped meanwhile. The context stays
// silent until the page's first touch or key unlocks it (the browser's autoplay rule); what was
// asked for before then plays from that moment on.
class web_audio final : public audio {
public:
    // `warn` hears of sounds that are missing from `asset_dir`, once a name.
    web_audio(asset_place asset_dir, std::function<void(std::string_view)> warn);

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

    // The page's mute switch: all sound silent while on, whatever the game asks.
    void set_muted(bool muted);

    // The page's files on their way (its bundles still downloading): music and loops asked for
    // before their file is in start when it comes; a one-shot effect is skipped. Nothing is warned.
    void set_arrivals(const asset_arrivals* a) { arrivals_ = a; }

private:
    // The file's path when it is a bare name present in the asset folder, or on its way; else ""
    // (warned once).
    std::string path_of(std::string_view file);

    asset_place asset_dir_;
    std::function<void(std::string_view)> warn_;
    repeat_tally warned_;  // the files said missing
    const asset_arrivals* arrivals_ = nullptr;
};

}  // namespace engine::web
