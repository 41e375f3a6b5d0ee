#pragma once

// What the library says about calls it refuses. A host that keeps making a bad call (a renderer
// asking for a frame 60 times a second of a game that never loaded) must not flood its log: each
// refusal is said in full the first time, then only counted, and said again with its count when
// the count reaches 10, 100, 1000 and so on. Texts are cut to a readable length first, so a path of
// megabytes in a message costs a line, not megabytes. Safe to use from any thread.

#include <engine/repeats.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace salon::jni {

// The longest refusal said, in bytes, before it is cut.
inline constexpr std::size_t longest_refusal = 400;

// `text` when it has at most `limit` bytes; otherwise its first bytes up to `limit` (never splitting
// a UTF-8 sequence), then "... (N bytes)".
std::string cut_text(std::string_view text, std::size_t limit);

class refusal_log {
public:
    // The line to say for one more refusal of `text`, or nothing when it is only counted.
    std::optional<std::string> note(std::string_view text);

    // Different refusals remembered at once; past this the memory starts afresh.
    static constexpr std::size_t capacity = 64;

private:
    std::mutex mutex_;
    engine::repeat_counter counts_{capacity};
};

}  // namespace salon::jni
