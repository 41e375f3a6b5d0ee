#pragma once

#include <engine/host.h>

#include <functional>
#include <string_view>

namespace engine {

// The one channel for the faults the engine survives (a missing or unreadable asset, a refused
// name, no audio device, bad input from the host): one line of text a call. Every part that can
// meet one takes a sink; the director's hands each line to its host's `warning`, which the headless
// trace records.
using warning_sink = std::function<void(std::string_view)>;

// A sink that hands each line to `h.warning`; `h` must outlive it.
inline warning_sink warnings_to(host& h) {
    return [&h](std::string_view text) { h.warning(text); };
}

}  // namespace engine
