#include <engine/action_manager.h>
#include <engine/actions.h>
#include <engine/node.h>

#include <algorithm>

namespace engine {

action* action_manager::run(node& target, std::unique_ptr<action> a) {
    if (!a) {
        return nullptr;
    }
    action* raw = a.get();
    raw->start(target);
    entries_.push_back({&target, std::move(a), frame_});
    ++target.running_actions_;
    return raw;
}

void action_manager::retire(entry& e) {
    if (!e.dead) {
        e.dead = true;
        --e.target->running_actions_;
    }
}

void action_manager::stop_all(node& target) {
    for (auto& e : entries_) {
        if (e.target == &target && !e.dead) {
            e.act->stop();  // an action stopped from its own call-back must not go on with the rest
            retire(e);
        }
    }
    compact();
}

void action_manager::begin_frame() { ++frame_; }

void action_manager::update(double dt) {
    updating_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].born == frame_) {
            continue;
        }
        // The action stays where it is on the heap even if a call-back grows the vector.
        action* a = entries_[i].act.get();
        a->step(dt);
        if (a->done()) {
            retire(entries_[i]);
        }
    }
    updating_ = false;
    compact();
}

void action_manager::compact() {
    if (updating_) {
        return;
    }
    std::erase_if(entries_, [](const entry& e) { return e.dead; });
}

int action_manager::count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const entry& e) { return !e.dead; }));
}

}  // namespace engine
