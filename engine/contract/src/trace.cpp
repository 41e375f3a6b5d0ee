/*
 * Turns calls made to the host and audio interfaces into a stream of JSON events. The recorders
 * encode their arguments as JSON and pass them to `record`, which stamps them with the trace's
 * current time and offers the event to an output stream, a listener and a stored list, each of
 * them optional. Sounds are not played here, but their files are still looked at, so an unusable
 * one gives a warning.
 */
#include <engine/contract/json.h>
#include <engine/contract/trace.h>

#include <engine/images/asset_file.h>
#include <engine/asset_folder.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine::contract {

// Values are held as encoded JSON, so a string comes back with its quotes and escapes; `text`
// undoes those. The first match wins if a name occurs twice, and an absent name gives an empty
// string.
std::string trace_event::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::string trace_event::text(std::string_view name) const { return json_unescape(field(name)); }

std::string trace_event::to_json() const {
    std::string line = "{\"t\": " + json_number(t) + ", \"ev\": " + json_string(ev);
    for (const auto& [key, value] : fields) {
        // The key is escaped here but the value goes in as it stands, so whoever fills `fields`
        // must supply valid JSON: `true` for a boolean, a quoted string for text.
        line += ", " + json_string(key) + ": " + value;
    }
    line += "}";
    return line;
}

// Builds the same line as `to_json` plus a newline, so a format change has to be made in both.
// Clearing `line_` rather than making a new string lets its storage be reused from event to event.
void trace::write(const trace_event& e) {
    line_.clear();
    line_ += "{\"t\": ";
    append_json_number(line_, e.t);
    line_ += ", \"ev\": ";
    append_json_string(line_, e.ev);
    for (const auto& [key, value] : e.fields) {
        line_ += ", ";
        append_json_string(line_, key);
        line_ += ": ";
        line_ += value;
    }
    line_ += "}\n";
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // failure. It can still be 0 after a failed write, hence the general wording below.
    errno = 0;
    out_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
    out_->flush();
    if (!*out_) {
        const int why = errno;
        failure_ = why != 0 ? std::strerror(why) : "the write failed";
        // The first failure ends writing for good: `record` skips a null stream, while the
        // listener and the stored list go on receiving events.
        out_ = nullptr;
    }
}

void trace::record(std::string ev, std::vector<std::pair<std::string, std::string>> fields) {
    trace_event e{now_, std::move(ev), std::move(fields)};
    if (out_ != nullptr) {
        write(e);
    }
    if (listener_) {
        listener_(e);
    }
    if (keep_) {
        // Moving the event away must come last, since the stream and the listener both read it.
        events_.push_back(std::move(e));
    }
}

const std::vector<trace_event>& trace::events() const {
    if (!keep_) {
        throw std::logic_error("this trace keeps no events; read its stream or listen to it");
    }
    return events_;
}

std::vector<trace_event> trace::of(std::string_view ev) const {
    std::vector<trace_event> out;
    for (const auto& e : events()) {
        if (e.ev == ev) {
            out.push_back(e);
        }
    }
    return out;
}

void recording_host::open_url(std::string_view text) { trace_.record("open_url", {{"text", json_string(text)}}); }
void recording_host::log(std::string_view text) { trace_.record("log", {{"text", json_string(text)}}); }
void recording_host::terminate() {
    terminated_ = true;
    // Comes before the `end` event, so the repeat counts precede it in the trace.
    report_repeats();
    trace_.record("end");
}

void recording_host::warning(std::string_view text) {
    if (!count_repeats_) {
        trace_.record("warning", {{"text", json_string(text)}});
        return;
    }
    // The first occurrence is recorded at once; later ones are only counted, until
    // `report_repeats` records the text with its count.
    if (warnings_.note(text) == 1) {
        trace_.record("warning", {{"text", json_string(text)}});
    }
}

void recording_host::report_repeats() {
    warnings_.report([this](std::string_view text, unsigned long long count) {
        trace_.record("warning", {{"text", json_string(text)}, {"count", std::to_string(count)}});
    });
}

void recording_host::scene_changed(std::string_view layer_class) {
    trace_.record("scene", {{"name", json_string(layer_class)}});
}
void recording_host::animation_changed(bool running) {
    trace_.record("animation", {{"running", running ? "true" : "false"}});
}
void recording_host::textures_reloaded(int count) {
    trace_.record("textures_reloaded", {{"count", std::to_string(count)}});
}
void recording_host::notification_posted(std::string_view name) {
    trace_.record("notify", {{"name", json_string(name)}});
}

void recording_audio::check(std::string_view file) {
    if (checked_.contains(file)) {
        return;
    }
    // Checked as images are: never blocking on a pipe, and saying why a sound cannot be played.
    const asset_status status = is_bare_name(file) ? check_asset_file(asset_dir_.file(file))
                                                   : asset_status{asset_fault::unreadable, "a name with a path in it"};
    if (status.fault == asset_fault::missing && arrivals_ != nullptr && arrivals_->on_the_way(file)) {
        return;  // not in yet: nothing to say, and looked at again next time
    }
    // Reached only once the file's state is settled, so a bad sound warns once however often it is
    // played.
    checked_.emplace(file);
    if (!status) {
        warnings_.warning(describe("sound", file, status));
    }
}

void recording_audio::play_background_music(std::string_view file, bool loop) {
    trace_.record("music", {{"file", json_string(file)}, {"loop", loop ? "true" : "false"}});
    check(file);
}
void recording_audio::pause_background_music() { trace_.record("music_pause"); }
void recording_audio::resume_background_music() { trace_.record("music_resume"); }
void recording_audio::stop_background_music() { trace_.record("music_stop"); }
void recording_audio::set_background_music_volume(float volume) {
    trace_.record("music_volume", {{"value", json_number(volume)}});
}
void recording_audio::set_effects_volume(float volume) {
    trace_.record("effects_volume", {{"value", json_number(volume)}});
}
unsigned recording_audio::play_effect(std::string_view file, bool loop) {
    // Recorded before the check, so an effect whose file is missing still leaves its event and
    // takes an id.
    trace_.record("effect", {{"file", json_string(file)}, {"loop", loop ? "true" : "false"}});
    check(file);
    return next_id_++;
}
void recording_audio::pause_all_effects() { trace_.record("effects_pause"); }
void recording_audio::resume_all_effects() { trace_.record("effects_resume"); }
void recording_audio::stop_all_effects() { trace_.record("effects_stop"); }

}  // namespace engine::contract
