/*
 * Makes JSON text from strings and floating-point numbers; both number overloads go through one
 * template and so share its special cases.
 */
#include <engine/headless/json.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::headless {

std::string json_string(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char ch : text) {
        // Unsigned because a plain char may be negative: the bytes of UTF-8 text from 0x80 up
        // would then pass for control characters and be escaped instead of copied.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
    return out;
}

namespace {
template <class T>
std::string shortest(T value) {
    if (!std::isfinite(value)) {
        return "null";  // JSON has no infinity; nothing the game keeps should be one
    }
    if (value == 0) {
        return "0";  // also for -0
    }
    char buf[64];
    // Formats in the value's own type: 0.1F gives 0.1, where the same value widened to double
    // would give 0.10000000149011612.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return {buf, result.ptr};
}
}  // namespace

std::string json_number(float value) { return shortest(value); }
std::string json_number(double value) { return shortest(value); }

}  // namespace engine::headless
