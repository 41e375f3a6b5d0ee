/*
 * Formats printf-style text with numbers written as in the "C" locale, measuring the length first
 * and writing second.
 */
#include <engine/format.h>

#include "c_locale.h"

#include <cstdio>

namespace engine {

locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

std::string vformat(const char* fmt, va_list args) {
    const c_numbers numbers;  // "%f" writes a '.' under every locale
    va_list copy;
    // Measuring uses up the list it reads, so it gets a copy and args stays fresh for the second
    // pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // An empty result and a formatting error (a negative n) both give an empty string.
    if (n > 0) {
        // One byte more for the null that vsnprintf writes, cut off again below.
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
