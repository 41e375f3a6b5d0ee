#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace engine {

class node;

// Identifies a node's method for its timers: the class and the member-function pointer.
struct method_key {
    const std::type_info* type = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> bytes{};

    template <class T>
    static method_key of(void (T::*method)(float)) {
        static_assert(sizeof(method) <= sizeof(bytes));
        method_key key;
        key.type = &typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }

    friend bool operator==(const method_key& l, const method_key& r) {
        return *l.type == *r.type && l.bytes == r.bytes;
    }
};

using timer_callback = std::function<void(float dt)>;

// Timers of every node, fired in the order they were scheduled. Time is counted per timer and the
// interval subtracted at every firing, so a 0.1 s timer on the 1/60 s clock fires on every 6th
// frame however long it runs.
class scheduler {
public:
    // Adds a timer unless one is pending for the same node and method; returns whether it was added.
    bool schedule(node* target, const method_key& key, timer_callback fn, double interval, bool once);
    void unschedule(node* target, const method_key& key);
    void unschedule_all(node* target);
    bool is_scheduled(const node* target, const method_key& key) const;

    // Marks the timers that exist now as the ones the next `update` may fire; later ones wait for
    // the following frame.
    void begin_frame();

    // Advances the timers by `dt` seconds and fires those that are due.
    void update(double dt);

    int count() const;

private:
    struct timer {
        node* target;
        method_key key;
        timer_callback fn;
        double interval;
        double elapsed = 0.0;
        bool once;
        std::uint64_t born;
        bool dead = false;
    };

    void compact();

    std::vector<timer> timers_;
    std::uint64_t frame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
