#include <engine/scheduler.h>

#include <algorithm>

namespace engine {

namespace {
// Sums of 1/60 s steps, and intervals given as floats, land a hair off the interval: within a
// microsecond a timer is due on this frame.
constexpr double epsilon = 1e-6;
// A frame that took very long fires a timer at most this often, so it cannot spin.
constexpr int max_fires_per_update = 64;
}  // namespace

bool scheduler::schedule(node* target, const method_key& key, timer_callback fn, double interval, bool once) {
    if (is_scheduled(target, key)) {
        return false;
    }
    timers_.push_back({target, key, std::move(fn), std::max(0.0, interval), 0.0, once, frame_});
    return true;
}

void scheduler::unschedule(node* target, const method_key& key) {
    for (auto& t : timers_) {
        if (!t.dead && t.target == target && t.key == key) {
            t.dead = true;
        }
    }
    compact();
}

void scheduler::unschedule_all(node* target) {
    for (auto& t : timers_) {
        if (t.target == target) {
            t.dead = true;
        }
    }
    compact();
}

bool scheduler::is_scheduled(const node* target, const method_key& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void scheduler::begin_frame() { ++frame_; }

void scheduler::update(double dt) {
    updating_ = true;
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (timers_[i].dead || timers_[i].born == frame_) {
            continue;
        }
        timers_[i].elapsed += dt;
        for (int fired = 0; fired < max_fires_per_update; ++fired) {
            timer& t = timers_[i];  // the vector may grow while a timer runs: look it up again
            if (t.dead || t.elapsed + epsilon < t.interval) {
                break;
            }
            const double left = t.elapsed - t.interval;
            t.elapsed = t.interval > 0.0 && left > epsilon ? left : 0.0;
            if (t.once) {
                t.dead = true;
            }
            const float interval = static_cast<float>(t.interval);
            const timer_callback fn = t.fn;  // a copy: the timer may be cancelled inside
            fn(interval);
            if (timers_[i].interval <= 0.0) {
                break;  // every-frame timers fire once a frame
            }
        }
    }
    updating_ = false;
    compact();
}

void scheduler::compact() {
    if (updating_) {
        return;
    }
    std::erase_if(timers_, [](const timer& t) { return t.dead; });
}

int scheduler::count() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const timer& t) { return !t.dead; }));
}

}  // namespace engine
