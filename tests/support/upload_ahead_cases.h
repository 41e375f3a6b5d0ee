// The byte-limit cases of uploading ahead, shared by the SDL and GLES2 renderers' tests: both
// renderers choose what goes up by the same rules, so they answer the same table.
#pragma once

#include <cstddef>
#include <vector>

namespace salon::test {

// A limit no test reaches, bytes.
inline constexpr std::size_t unlimited_ahead = std::size_t{1} << 30U;

struct upload_ahead_case {
    const char* name;
    std::size_t limit;              // the call's byte limit
    std::vector<std::size_t> sent;  // bytes sent by each call, until nothing is left
};

// Four small textures of `small` bytes each loaded after one `large` one: each call sends up the
// newest first and stops before the one that would go past its limit; one larger than the limit
// goes up alone, and a limit of 0 sends nothing.
inline std::vector<upload_ahead_case> upload_ahead_cases(std::size_t small, std::size_t large) {
    return {
        {"two small ones a call, then the large one alone", 2 * small, {2 * small, 2 * small, large, 0}},
        {"a limit between two and three small ones", 2 * small + small / 2, {2 * small, 2 * small, large, 0}},
        {"a limit of three", 3 * small, {3 * small, small, large, 0}},
        {"no limit to speak of", unlimited_ahead, {4 * small + large, 0}},
        {"nothing", 0, {0, 0}},
    };
}

}  // namespace salon::test
