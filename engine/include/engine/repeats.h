#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keeps a host's warnings from flooding it: a text that repeats word for word is said in full the
// first time, then only counted, and said again with its count when the count reaches 10, 100,
// 1000 and so on ("... (100 times so far)"). For hosts that pass warnings on as they come (the
// phone's Java side, the window's console); the headless trace counts its own way. One thread.
class repeat_counter {
public:
    // Different texts remembered at once by default; past the capacity the memory starts afresh.
    static constexpr std::size_t capacity = 256;

    explicit repeat_counter(std::size_t remembered = capacity) : remembered_(remembered) {}

    // The line to say for one more `text`, or nothing when it is only counted.
    std::optional<std::string> note(std::string_view text);

private:
    std::size_t remembered_;
    std::map<std::string, unsigned long long, std::less<>> counts_;
};

}  // namespace engine
