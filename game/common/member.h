#pragma once

#include <string_view>

namespace salon {

// A member of screen class `Screen` that a row of one of its tables points at, and the name the
// dump gives it. An empty one (no pointer) is false.
template <class Screen, class T>
struct member {
    std::string_view name;
    T Screen::*ptr = nullptr;

    explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace salon
