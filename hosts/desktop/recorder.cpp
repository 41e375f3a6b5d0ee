/*
 * Turns what happens in the window into lines of a replay script. Frames are only counted as they
 * run; the next line written, or finish, puts that count out first, so each input lands after the
 * frames that preceded it. The first failed write is remembered, and finish reports it after
 * closing the file.
 */
#include "desktop/recorder.h"

#include "app/frame_clock.h"

#include <engine/director.h>
#include <engine/geometry.h>

#include <array>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace salon::desktop {

namespace {

// The driver takes at most a day of frames a line.
constexpr std::int64_t longest_frames_line = 24LL * 3600 * salon::frames_per_second;
// Fixed notation keeps exponents out of the script: 405.5 gives "405.5" and 657 gives "657". The
// buffer holds the longest such text of a finite float.
std::string shortest(float v) {
    std::array<char, 64> text{};
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

const char* phase_name(engine::touch_phase phase) {
    switch (phase) {
        case engine::touch_phase::began: return "began";
        case engine::touch_phase::moved: return "moved";
        case engine::touch_phase::ended: return "ended";
        case engine::touch_phase::cancelled: return "cancelled";
    }
    return "cancelled";
}

}  // namespace

replayable_point replayable(const engine::director& dir, engine::point view) {
    const engine::point design = dir.convert_to_gl(view);
    // The shortest fixed text reads back as this very float, in the driver as anywhere.
    return {shortest(design.x) + " " + shortest(design.y), dir.convert_to_ui(design)};
}

bool recorder::open(const std::filesystem::path& file, std::string& error) {
    file_ = file;
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void recorder::begin(int width, int height) {
    line("# salon --record: replay with  salon --headless --frame " + std::to_string(width) + "x" +
         std::to_string(height) + " --script FILE");
}

// Splits a long count over several lines: at 60 frames a second the limit is 5184000, so 6000000
// frames become 5184000 and 816000. The count ends at zero, so calling this again writes nothing.
void recorder::flush_frames() {
    while (frames_ > 0) {
        const std::int64_t n = frames_ < longest_frames_line ? frames_ : longest_frames_line;
        out_ << "frames " << n << "\n";
        frames_ -= n;
    }
}

void recorder::line(std::string_view text) {
    if (!active()) {
        return;
    }
    flush_frames();
    // Cleared so that check does not report an error left by some earlier call.
    errno = 0;
    out_ << text << "\n";
    // Flushed line by line: a run that is killed still leaves what was played.
    out_.flush();
    check();
}

void recorder::check() {
    // Later failures are ignored, so the first reason is not overwritten.
    if (!failed_ && !out_) {
        failed_ = true;
        reason_ = errno != 0 ? std::strerror(errno) : "the write failed";
    }
}

void recorder::touch(engine::touch_phase phase, std::string_view design) {
    line(std::string("touch ") + phase_name(phase) + " " + std::string(design));
}

void recorder::surface(int width, int height) {
    line("surface " + std::to_string(width) + " " + std::to_string(height));
}

void recorder::note(std::string_view text) { line("# " + std::string(text)); }

bool recorder::finish(std::string& error) {
    if (!active()) {
        return true;
    }
    flush_frames();
    errno = 0;
    out_.flush();
    check();
    out_.close();
    // Closing can fail too, so the stream is checked again after it.
    check();
    if (failed_) {
        error = "cannot write the recording " + file_.string() + ": " + reason_;
        return false;
    }
    return true;
}

}  // namespace salon::desktop
