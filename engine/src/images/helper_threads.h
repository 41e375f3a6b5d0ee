#pragma once

#include "decode_scratch.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that help one PNG decoder with the bands of a large image, each with its own
// decode scratch. They start with the object and are joined when it goes.
class helper_threads {
public:
    // A task of a call to run(): band `i`, in the scratch of the thread that runs it.
    using task = std::function<void(std::size_t i, decode_scratch& scratch)>;

    // Starts `count` threads (none where the platform has no threads).
    explicit helper_threads(unsigned count);
    // Stops the threads, once every run() has returned, and joins them.
    ~helper_threads();
    helper_threads(const helper_threads&) = delete;
    helper_threads& operator=(const helper_threads&) = delete;

    // The threads started.
    unsigned count() const { return static_cast<unsigned>(threads_.size()); }

    // Runs `work(i, ...)` for every i in [0, count), on the calling thread (in `caller`) and on
    // whichever helpers are free, and returns when all are done. The calling thread always works
    // too, so a call never waits for a busy helper to start. Tasks run in any order and at once:
    // each must touch only what its own i names. Several threads may call it at once.
    void run(std::size_t count, const task& work, decode_scratch& caller);

private:
    struct job;
    void serve(decode_scratch& scratch);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<job*> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: they start once the rest is made
};

}  // namespace engine
