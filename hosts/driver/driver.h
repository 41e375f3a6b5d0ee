#pragma once

#include "driver/script.h"

#include "app/frame_clock.h"
#include "app/native_library.h"
#include "bands/band_pattern.h"
#include "common/design_space.h"

#include <engine/contract/dump.h>
#include <engine/contract/replacing_files.h>
#include <engine/contract/trace.h>
#include <engine/languages.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace salon::driver {

struct options {
    std::filesystem::path asset_dir;  // where the game's images, descriptions and sounds are
    std::string language;             // the language asked for (a code or a locale); empty: English, unasked
    int frame_width = static_cast<int>(design_width);  // host surface at launch, pixels
    int frame_height = static_cast<int>(design_height);
    std::ostream* trace_out = nullptr;     // JSON lines as they happen, each flushed at once
    std::string trace_name = "the trace";  // how messages name `trace_out`
    bool keep_events = false;              // keep the trace in memory too, for `events()` (tests)
};

// Runs the game headless on the fixed 1/60 s clock, as a host would: the library is loaded and the
// surface created at t = 0, then each command is played. Used by the `salon --headless` program
// and by the tests alike.
class headless_driver {
public:
    explicit headless_driver(const options& opts);
    ~headless_driver();

    // Plays the commands in order; stops early when the game ends. Returns the exit status: 0, or 1
    // when a dump, screenshot or the trace could not be written (`error` says why).
    int run(const std::vector<command>& commands);
    // Plays the script as it reads it, line by line. As above, and 2 at a bad line, which the
    // reader's `error` names; what came before it has been played.
    int run(script_reader& script);
    // Plays one command; false when the game has ended or the command failed.
    bool play(const command& c);
    // The end of a run: the counts of repeated warnings go into the trace. Returns the status as
    // `run` does.
    int finish();

    void run_frames(long long n);

    // Design point (origin bottom left) to the surface's pixels (origin top left).
    engine::point to_view(engine::point design) const;

    // The trace; its events are there with `keep_events` only.
    const engine::contract::trace& events() const { return trace_; }
    native_library& library() { return *library_; }
    double time() const { return static_cast<double>(frames_) / frames_per_second; }
    bool ended() const { return host_.terminated(); }
    // Neither ended nor stopped by a trace that cannot be written.
    bool going() const { return !ended() && !trace_.failed(); }
    const std::string& error() const { return error_; }

    // Writes the dump of the running scene.
    void write_dump(std::ostream& out) const;

private:
    // One touch event at design points; touch i has ids[i], or i when no ids are given.
    void send(engine::touch_phase phase, std::span<const engine::point> design_points, std::span<const int> ids = {});
    bool screenshot(const std::filesystem::path& file);
    bool dump(const std::string& file);
    // False, with `error` set, once the trace could not be written.
    bool trace_written();

    engine::language_choice language_;
    engine::contract::trace trace_;
    engine::contract::recording_host host_;
    engine::contract::recording_audio audio_;
    std::unique_ptr<native_library> library_;
    salon::bands::band_pattern bands_;  // around screenshots wider or taller than the design
    // What draws the screenshots, made at the first one (driver.cpp).
    struct camera;
    std::unique_ptr<camera> camera_;
    engine::contract::replacing_files dump_files_;
    std::string dump_text_;                      // reused from dump to dump
    engine::contract::dump_writer dump_writer_;  // remembers the lines of the last dump
    std::string trace_name_;
    std::int64_t frames_ = 0;
    std::string error_;
};

}  // namespace salon::driver
