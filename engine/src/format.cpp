/*
 * Formats printf-style arguments into a string by measuring first, then writing; an empty result
 * or a formatting error gives an empty string.
 */
#include <engine/format.h>

#include <cstdio>

namespace engine {

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so the second pass needs its own.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(n));
    }
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

}  // namespace engine
