#pragma once

#include <engine/asset_arrivals.h>
#include <engine/asset_folder.h>
#include <engine/audio.h>
#include <engine/host.h>
#include <engine/repeats.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::contract {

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
// driver's clock. Given a stream, each event is written as one JSON line and flushed at once, so a
// run that is killed leaves every line so far; the first write that fails is kept (`failure`) and
// nothing more is written. Keeping the events in memory as well is for tests and short tools: a
// long run (the salon program) keeps nothing.
class trace {
public:
    enum class keeping { events, nothing };

    explicit trace(keeping k = keeping::events) : keep_(k == keeping::events) {}

    void set_output(std::ostream* out) { out_ = out; }
    void set_time(double t) { now_ = t; }
    double time() const { return now_; }

    void record(std::string ev, std::vector<std::pair<std::string, std::string>> fields = {});

    // The events so far, and those of kind `ev` in order. Only a trace that keeps events has them:
    // asking one that keeps nothing throws std::logic_error.
    const std::vector<trace_event>& events() const;
    std::vector<trace_event> of(std::string_view ev) const;
    bool keeps_events() const { return keep_; }

    // Called after every event, kept or not.
    void set_listener(std::function<void(const trace_event&)> fn) { listener_ = std::move(fn); }

    // Why the output could not be written ("" while it could).
    const std::string& failure() const { return failure_; }
    bool failed() const { return !failure_.empty(); }

private:
    void write(const trace_event& e);

    bool keep_;
    std::vector<trace_event> events_;
    std::ostream* out_ = nullptr;
    std::string line_;
    std::string failure_;
    double now_ = 0.0;
    std::function<void(const trace_event&)> listener_;
};

// The host side of the headless driver: every call becomes a trace line. With `repeats::counted`
// (the driver's), a warning that repeats word for word is written once, when it first happens; the
// repeats are counted, and `report_repeats` (the driver calls it when the run stops; it also runs
// before `end`) writes one more line for each such warning with `count`, how often it happened in
// all. With `repeats::each` (engine tests) every warning is a line.
class recording_host final : public host {
public:
    enum class repeats { each, counted };

    explicit recording_host(trace& t, repeats r = repeats::each) : trace_(t), count_repeats_(r == repeats::counted) {}

    void open_url(std::string_view text) override;
    void log(std::string_view text) override;
    void terminate() override;
    void warning(std::string_view text) override;
    void scene_changed(std::string_view layer_class) override;
    void animation_changed(bool running) override;
    void textures_reloaded(int count) override;
    void notification_posted(std::string_view name) override;

    bool terminated() const { return terminated_; }
    void report_repeats();

    // How many different warning texts are remembered for counting; later new ones are written
    // every time, so the memory stays bounded whatever the game says.
    static constexpr std::size_t remembered_warnings = 256;

private:
    trace& trace_;
    bool count_repeats_;
    bool terminated_ = false;
    repeat_tally warnings_{remembered_warnings};
};

// Audio that plays nothing and records every call. A sound that could not be played (missing,
// unreadable, empty) gives one warning a name, saying why, as it would stay silent on a device.
class recording_audio final : public audio {
public:
    recording_audio(trace& t, host& warnings, asset_place asset_dir)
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

    // The host's files on their way: such a sound is not warned of, and is checked again when next
    // played. `a` must outlive this audio's use of it.
    void set_arrivals(const asset_arrivals* a) { arrivals_ = a; }

private:
    void check(std::string_view file);

    trace& trace_;
    host& warnings_;
    asset_place asset_dir_;
    const asset_arrivals* arrivals_ = nullptr;
    std::set<std::string, std::less<>> checked_;
    unsigned next_id_ = 1;
};

}  // namespace engine::contract
