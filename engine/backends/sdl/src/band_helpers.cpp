/*
 * Shares the indices of one call between the caller and a pool of parked threads. run() publishes
 * the task under the mutex and wakes the pool, then both sides take indices from `next_` until it
 * reaches `count_`. The mutex guards this state and is released around each task.
 */
#include "band_helpers.h"

#include <system_error>

namespace engine::sdl::detail {

band_helpers::band_helpers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this, i] { serve(i + 1); });
        } catch (const std::system_error&) {
            break;  // fewer helpers: the bands are the same, only coded by fewer threads
        }
    }
}

band_helpers::~band_helpers() {
    {
        // Set under the mutex, so a helper between testing its condition and sleeping cannot miss
        // the wake-up.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void band_helpers::run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& task) {
    {
        const std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        ++call_;
    }
    if (!threads_.empty() && count > 1) {
        wake_.notify_all();
    }
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const std::size_t i = next_++;
        lock.unlock();
        task(i, 0);
        lock.lock();
    }
    task_ = nullptr;  // no helper joins the call from now on
    // Helpers still inside use the caller's `task`, so it must outlive them; waiting releases the
    // mutex they need to leave.
    finished_.wait(lock, [this] { return inside_ == 0; });
}

void band_helpers::serve(std::size_t worker) {
    unsigned long long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (task_ != nullptr && call_ != seen && next_ < count_); });
        if (stopping_) {
            return;
        }
        seen = call_;
        const std::function<void(std::size_t, std::size_t)>& task = *task_;
        // Counted under the same lock as the check above, so run() cannot see zero in between.
        ++inside_;
        while (next_ < count_) {
            const std::size_t i = next_++;
            lock.unlock();
            task(i, worker);
            lock.lock();
        }
        --inside_;
        finished_.notify_all();
    }
}

}  // namespace engine::sdl::detail
