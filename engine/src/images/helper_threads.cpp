#include "helper_threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool have_threads = false;
#else
constexpr bool have_threads = true;
#endif

// The most helper threads: a decode shares the machine with the game's own thread, a renderer's
// and the decode-ahead's.
constexpr unsigned most_helpers = 3;

// One call's tasks, handed out one index at a time to whoever asks next.
struct helper_job {
    const std::function<void(std::size_t)>* task = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    int helpers_inside = 0;  // helpers working on it; guarded by the pool's mutex
};

void work_on(helper_job& job) {
    for (std::size_t i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        (*job.task)(i);
    }
}

// Helper threads started with the first call, stopped when the process ends.
class helper_pool {
public:
    explicit helper_pool(void (*prepare)()) {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned n = have_threads ? std::min(most_helpers, cores > 1 ? cores - 1 : 0U) : 0U;
        for (unsigned i = 0; i < n; ++i) {
            threads_.emplace_back([this, prepare] {
                if (prepare != nullptr) {
                    prepare();
                }
                serve();
            });
        }
    }
    ~helper_pool() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
    }
    helper_pool(const helper_pool&) = delete;
    helper_pool& operator=(const helper_pool&) = delete;

    void run(helper_job& job) {
        if (!threads_.empty() && job.count > 1) {
            {
                const std::lock_guard lock(mutex_);
                jobs_.push_back(&job);
            }
            wake_.notify_all();
        }
        work_on(job);
        std::unique_lock lock(mutex_);
        std::erase(jobs_, &job);
        finished_.wait(lock, [&job] { return job.helpers_inside == 0; });
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            helper_job& job = *jobs_.front();
            ++job.helpers_inside;
            lock.unlock();
            work_on(job);
            lock.lock();
            std::erase(jobs_, &job);  // every index is handed out: nobody else need look at it
            --job.helpers_inside;
            finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<helper_job*> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The process's helpers, started by the first call (with the first call's `prepare`).
helper_pool& helpers(void (*prepare)()) {
    static helper_pool pool(prepare);
    return pool;
}

}  // namespace

void start_helper_threads(void (*prepare)()) { helpers(prepare); }

void run_on_helpers(std::size_t count, const std::function<void(std::size_t)>& task) {
    helper_pool& pool = helpers(nullptr);
    helper_job job;
    job.task = &task;
    job.count = count;
    pool.run(job);
}

}  // namespace engine
