#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one memory behind every "say a repeated warning once": how many times each text (or the key
// a place says it by) has come, in the order they first came. The first time is the time to say
// it; what a place says of the repeats is its own. Past `capacity` different keys a new one is not
// remembered: it reads as new each time it comes. One thread.
class repeat_tally {
public:
    explicit repeat_tally(std::size_t capacity = std::numeric_limits<std::size_t>::max()) : capacity_(capacity) {}

    // One more `key`: the times it has come, this one included (1 the first time).
    unsigned long long note(std::string_view key);
    // Whether `key` is remembered.
    bool knows(std::string_view key) const { return counts_.contains(key); }
    // Different keys remembered.
    std::size_t size() const { return counts_.size(); }
    // Forgets every key.
    void clear() { counts_.clear(); }
    // Calls `report(key, count)` for each key that came again since it was last reported (or first
    // said), in the order the keys first came, and marks them reported.
    void report(const std::function<void(std::string_view, unsigned long long)>& report);

private:
    struct seen {
        std::size_t order = 0;            // when it first came
        unsigned long long count = 0;     // times it came
        unsigned long long reported = 1;  // times accounted for
    };
    std::size_t capacity_;
    std::size_t next_order_ = 0;
    std::map<std::string, seen, std::less<>> counts_;
};

// Keeps a host's warnings from flooding it: a text that repeats word for word is said in full the
// first time, then only counted, and said again with its count when the count reaches 10, 100,
// 1000 and so on ("... (100 times so far)"). For hosts that pass warnings on as they come (the
// phone's Java side, the window's console); the headless trace reports its counts at the end. One
// thread.
class repeat_counter {
public:
    // Different texts remembered at once by default; past the capacity the memory starts afresh.
    static constexpr std::size_t capacity = 256;

    explicit repeat_counter(std::size_t remembered = capacity)
        : remembered_(remembered), tally_(remembered > 0 ? remembered : 1) {}

    // The line to say for one more `text`, or nothing when it is only counted.
    std::optional<std::string> note(std::string_view text);

private:
    std::size_t remembered_;
    repeat_tally tally_;
};

}  // namespace engine
