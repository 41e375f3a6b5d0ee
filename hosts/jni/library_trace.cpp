/*
 * Attaches trace recorders to the game's host and audio services and writes what they record to a
 * file. start opens the file before it attaches anything, so a failed open leaves the services
 * untouched; after that next_frame moves the trace's clock on.
 */
#include "library_trace.h"

#include "refusals.h"

#include "app/frame_clock.h"

#include <cerrno>
#include <cstring>
#include <ios>

namespace salon::jni {

library_trace::~library_trace() {
    // The services are held by reference and are not owned here, so they must let go of the
    // recorders before the members are destroyed.
    host_.trace_to(nullptr);
    sound_.trace_to(nullptr);
}

bool library_trace::start(const std::string& file, const engine::asset_place& assets, std::string& why) {
    if (started()) {
        why = "a trace is written already, to \"" + cut_text(file_, 120) + "\"";
        return false;
    }
    // Cleared so that an old error is not blamed on this open; if it is still 0 afterwards, a
    // general reason is given.
    errno = 0;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        const int e = errno;
        why = "cannot create the trace file \"" + cut_text(file, 120) +
              "\": " + (e != 0 ? std::strerror(e) : "the open failed");
        return false;
    }
    file_ = file;
    trace_.set_output(&out_);
    trace_.set_time(0.0);
    // Counted as the driver counts them: a warning that repeats word for word is written once, and
    // how often it happened comes just before the `end`.
    recorder_ =
        std::make_unique<engine::contract::recording_host>(trace_, engine::contract::recording_host::repeats::counted);
    listener_ = std::make_unique<engine::contract::recording_audio>(trace_, *recorder_, assets);
    host_.trace_to(recorder_.get());
    sound_.trace_to(listener_.get());
    return true;
}

void library_trace::next_frame() {
    if (started()) {
        ++frames_;
        // Time is worked out from the count, not summed, so rounding errors do not build up: at 60
        // frames a second, frame 90 is stamped 1.5.
        trace_.set_time(static_cast<double>(frames_) / salon::frames_per_second);
    }
}

std::optional<std::string> library_trace::new_failure() {
    if (!trace_.failed() || said_failure_) {
        return std::nullopt;
    }
    said_failure_ = true;
    return "cannot write the trace \"" + cut_text(file_, 120) + "\": " + trace_.failure() + "; the trace stops there";
}

}  // namespace salon::jni
