#include "helper_threads.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool have_threads = false;
#else
constexpr bool have_threads = true;
#endif

}  // namespace

// One call's tasks, handed out one index at a time to whoever asks next.
struct helper_threads::job {
    const task* work = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    int helpers_inside = 0;  // helpers working on it; guarded by the mutex

    void work_on(decode_scratch& scratch) {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            (*work)(i, scratch);
        }
    }
};

helper_threads::helper_threads(unsigned count) {
    const unsigned n = have_threads ? count : 0U;
    threads_.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        threads_.emplace_back([this] {
            decode_scratch scratch;  // the thread's own, made before its first task
            serve(scratch);
        });
    }
}

helper_threads::~helper_threads() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void helper_threads::run(std::size_t count, const task& work, decode_scratch& caller) {
    job j;
    j.work = &work;
    j.count = count;
    if (!threads_.empty() && count > 1) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(&j);
        }
        wake_.notify_all();
    }
    j.work_on(caller);
    std::unique_lock lock(mutex_);
    std::erase(jobs_, &j);
    finished_.wait(lock, [&j] { return j.helpers_inside == 0; });
}

void helper_threads::serve(decode_scratch& scratch) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        job& j = *jobs_.front();
        ++j.helpers_inside;
        lock.unlock();
        j.work_on(scratch);
        lock.lock();
        std::erase(jobs_, &j);  // every index is handed out: nobody else need look at it
        --j.helpers_inside;
        finished_.notify_all();
    }
}

}  // namespace engine
