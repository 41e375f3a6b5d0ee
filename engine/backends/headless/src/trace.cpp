/*
 * Keeps a timed log of what the game asks of its host and its audio. The recording_host and
 * recording_audio calls turn their arguments into JSON text and pass them to trace::record, which
 * stamps the event with the time last set, stores it, writes it when there is a stream and then
 * tells the listener. The field and text methods read a stored event back.
 */
#include <engine/headless/json.h>
#include <engine/headless/trace.h>

#include <engine/texture_cache.h>

#include <fstream>

namespace engine::headless {

std::string trace_event::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::string trace_event::text(std::string_view name) const {
    const std::string raw = field(name);
    if (raw.size() < 2 || raw.front() != '"') {
        return {};
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        // The escaped character must lie before the closing quote. In the six characters "a\nb",
        // quotes included, i = 2 finds the backslash and i = 3 the n, which gives a, a line feed
        // and b.
        if (raw[i] == '\\' && i + 2 < raw.size()) {
            ++i;
            switch (raw[i]) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                default: out.push_back(raw[i]);
            }
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

std::string trace_event::to_json() const {
    std::string line = "{\"t\": " + json_number(t) + ", \"ev\": " + json_string(ev);
    for (const auto& [key, value] : fields) {
        // Values go in as they are, so callers quote strings with json_string and pass numbers and
        // booleans bare.
        line += ", " + json_string(key) + ": " + value;
    }
    line += "}";
    return line;
}

void trace::record(std::string ev, std::vector<std::pair<std::string, std::string>> fields) {
    events_.push_back({now_, std::move(ev), std::move(fields)});
    if (out_ != nullptr) {
        *out_ << events_.back().to_json() << '\n';
    }
    if (listener_) {
        // Runs last, when the event is already stored and written. The reference points into
        // events_, which a further record call may move, so a listener must not keep it.
        listener_(events_.back());
    }
}

std::vector<trace_event> trace::of(std::string_view ev) const {
    std::vector<trace_event> out;
    for (const auto& e : events_) {
        if (e.ev == ev) {
            out.push_back(e);
        }
    }
    return out;
}

void recording_host::open_url(std::string_view text) { trace_.record("open_url", {{"text", json_string(text)}}); }
void recording_host::log(std::string_view text) { trace_.record("log", {{"text", json_string(text)}}); }
void recording_host::terminate() {
    // Set before recording, so a listener called for the end event already sees terminated() as
    // true.
    terminated_ = true;
    trace_.record("end");
}
void recording_host::warning(std::string_view text) { trace_.record("warning", {{"text", json_string(text)}}); }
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
    // Remembered whether present or not, and for music and effects alike, so a name is looked up
    // and warned of at most once.
    checked_.emplace(file);
    // The name test comes first so that a name it refuses is never opened as a path.
    const bool present = texture_cache::is_bare_name(file) && std::ifstream(asset_dir_ / std::string(file)).good();
    if (!present) {
        warnings_.warning("missing sound " + std::string(file));
    }
}

void recording_audio::play_background_music(std::string_view file, bool loop) {
    trace_.record("music", {{"file", json_string(file)}, {"loop", loop ? "true" : "false"}});
    // Comes after the record call, so the event is in the trace before any warning about its file.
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
    trace_.record("effect", {{"file", json_string(file)}, {"loop", loop ? "true" : "false"}});
    check(file);
    // Numbers start at 1 and are given out for missing sounds too.
    return next_id_++;
}
void recording_audio::pause_all_effects() { trace_.record("effects_pause"); }
void recording_audio::resume_all_effects() { trace_.record("effects_resume"); }
void recording_audio::stop_all_effects() { trace_.record("effects_stop"); }

}  // namespace engine::headless
