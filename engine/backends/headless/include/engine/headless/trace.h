#pragma once

#include <engine/audio.h>
#include <engine/host.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::headless {

// One line of the trace: its time, its kind and its other fields as JSON text.
struct trace_event {
    double t = 0.0;
    std::string ev;
    std::vector<std::pair<std::string, std::string>> fields;  // name, JSON value

    // The field's JSON value, or "" when absent.
    std::string field(std::string_view name) const;
    // A string field without its quotes and escapes (for plain texts), or "".
    std::string text(std::string_view name) const;
    std::string to_json() const;
};

// Everything the game does that a host, player or speaker could notice, in order, stamped with the
// driver's clock. Kept in memory for tests and written as JSON lines when given a stream.
class trace {
public:
    void set_output(std::ostream* out) { out_ = out; }
    void set_time(double t) { now_ = t; }
    double time() const { return now_; }

    void record(std::string ev, std::vector<std::pair<std::string, std::string>> fields = {});

    const std::vector<trace_event>& events() const { return events_; }
    // Events of kind `ev` in order.
    std::vector<trace_event> of(std::string_view ev) const;
    // Called after every event (the driver stops at `end`).
    void set_listener(std::function<void(const trace_event&)> fn) { listener_ = std::move(fn); }

private:
    std::vector<trace_event> events_;
    std::ostream* out_ = nullptr;
    double now_ = 0.0;
    std::function<void(const trace_event&)> listener_;
};

// The host side of the headless driver: every call becomes a trace line.
class recording_host final : public host {
public:
    explicit recording_host(trace& t) : trace_(t) {}

    void open_url(std::string_view text) override;
    void log(std::string_view text) override;
    void terminate() override;
    void warning(std::string_view text) override;
    void scene_changed(std::string_view layer_class) override;
    void animation_changed(bool running) override;
    void textures_reloaded(int count) override;
    void notification_posted(std::string_view name) override;

    bool terminated() const { return terminated_; }

private:
    trace& trace_;
    bool terminated_ = false;
};

// Audio that plays nothing and records every call. A sound missing from the asset folder gives one
// warning, as it would stay silent on a device.
class recording_audio final : public audio {
public:
    recording_audio(trace& t, host& warnings, std::filesystem::path asset_dir)
        : trace_(t), warnings_(warnings), asset_dir_(std::move(asset_dir)) {}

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
    void check(std::string_view file);

    trace& trace_;
    host& warnings_;
    std::filesystem::path asset_dir_;
    std::set<std::string, std::less<>> checked_;
    unsigned next_id_ = 1;
};

}  // namespace engine::headless
