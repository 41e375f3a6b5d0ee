#pragma once

// The trace a host asks for with SalonNative.nativeTrace: the headless driver's trace
// (docs/headless.md), written by the same recorders the window and the page use, to a file the
// host names. Every call the game makes to its host services and audio goes to them beside the
// Java host's (trace/traced_services.h); the clock is the driver's, the frames the library ran
// (nativeRender calls that reached the game) / 60. A host that never asks has none of it.

#include "trace/traced_services.h"

#include <engine/asset_folder.h>
#include <engine/contract/trace.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace salon::jni {

class library_trace {
public:
    // `host` and `sound` are the services the game was given; the trace joins them once started.
    library_trace(traced_host& host, traced_audio& sound) : host_(host), sound_(sound) {}
    ~library_trace();
    library_trace(const library_trace&) = delete;
    library_trace& operator=(const library_trace&) = delete;

    // Creates (or empties) `file` and traces into it from now on, at t = 0, looking sounds up in
    // `assets`. False, with `why` saying so, when the file cannot be created or a trace was started.
    bool start(const std::string& file, const engine::asset_place& assets, std::string& why);
    bool started() const { return recorder_ != nullptr; }

    // A frame is about to run: what it makes happen carries the time at its end.
    void next_frame();

    // Why the trace stopped, the first time it is asked after a write failed; nothing otherwise.
    std::optional<std::string> new_failure();

private:
    traced_host& host_;
    traced_audio& sound_;
    std::string file_;
    std::ofstream out_;
    engine::contract::trace trace_{engine::contract::trace::keeping::nothing};
    std::unique_ptr<engine::contract::recording_host> recorder_;
    std::unique_ptr<engine::contract::recording_audio> listener_;
    std::int64_t frames_ = 0;
    bool said_failure_ = false;
};

}  // namespace salon::jni
