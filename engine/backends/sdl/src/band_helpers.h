#pragma once

// Threads that code a PNG's bands beside the caller: started once, kept parked between pictures.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl::detail {

class band_helpers {
public:
    // `count` helper threads (fewer when the system refuses more).
    explicit band_helpers(unsigned count);
    ~band_helpers();
    band_helpers(const band_helpers&) = delete;
    band_helpers& operator=(const band_helpers&) = delete;

    // Runs `task(i, worker)` for every i in [0, count) on the calling thread (worker 0) and on
    // whichever helpers (workers 1 to size()) are
    // free, and returns once every task that started is done: a helper that has not woken up by
    // the time the caller ran out of tasks takes none, so a busy machine never makes the caller
    // wait for a thread that gets no core. One call at a time.
    void run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& task);
    // How many helper threads there are.
    std::size_t size() const { return threads_.size(); }

private:
    void serve(std::size_t worker);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(std::size_t, std::size_t)>* task_ = nullptr;  // the call's, while it hands out tasks
    std::size_t count_ = 0;
    std::size_t next_ = 0;         // the next task to hand out
    unsigned long long call_ = 0;  // counts the calls, so a helper joins each one at most once
    int inside_ = 0;               // helpers working on the call
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::sdl::detail
