#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Runs `task(i)` for every i in [0, count), on the calling thread and on whichever of the process's
// few helper threads are free (none where the platform has no threads), and returns when all are
// done. The calling thread always works too, so a call never waits for a busy helper to start.
// Tasks run in any order and at once: each must touch only what its own i names.
void run_on_helpers(std::size_t count, const std::function<void(std::size_t)>& task);

// Starts the helper threads now unless they run already (else the first run_on_helpers starts them,
// which costs that call a few tenths of a millisecond), each calling `prepare` once before its first
// task: the scratch its tasks keep from call to call. Later calls do nothing.
void start_helper_threads(void (*prepare)());

}  // namespace engine
