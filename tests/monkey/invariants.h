#pragma once

// What must hold after every frame and every input of a monkey run: the running scene is one of
// the game's six screens, every node stands at a finite place, the trace keeps to its contract, the
// shared selections hold image numbers, and each screen's integer state stays within the ranges its
// design gives. The screen rules are one table keyed by state member name, so a section's rules
// are rows; a member the screen does not (yet) report skips its rows.

#include "json_line.h"

#include "common/screens.h"

#include <engine/director.h>
#include <engine/node.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace salon::monkey {

// The classes of the six screens, in the order a player meets them: the game's rows.
inline constexpr std::array<std::string_view, salon::screen_count> screen_classes = [] {
    std::array<std::string_view, salon::screen_count> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = salon::screen_names[i].class_name;
    }
    return out;
}();

// The class of screen `id`, as the dump names the running scene.
constexpr std::string_view class_of(salon::screen_id id) { return salon::row_of(id).class_name; }

enum class rule {
    range,          // every member listed lies in [low, high]
    exactly_one,    // exactly one member listed is 1
    at_most_one,    // at most one member listed is 1
    zero_iff_none,  // the first member is 0 exactly when none of the others is 1
    never_falls,    // no member listed decreases while the screen lives
};

// One rule over members of one screen's state; `members` are names separated by spaces.
struct state_row {
    std::string_view screen;
    rule kind;
    std::string_view members;
    int low = 0;
    int high = 0;
};

// The rules of every screen.
std::span<const state_row> state_table();

// A broken rule: `check` names it the same way every time (a replay is shrunk while the same check
// fails); `detail` gives the values seen.
struct violation {
    std::string check;
    std::string detail;
};

using state_values = std::vector<std::pair<std::string_view, int>>;

// Checks the state of a screen of class `screen` against `rows`. `before` is the state of the same
// screen object at the previous check, or null right after it was built.
std::optional<violation> check_state(std::string_view screen, const state_values& now, const state_values* before,
                                     std::span<const state_row> rows);

// Checks trace lines as the driver writes them: every line one JSON object with `t` and `ev`
// first, `t` never going back nor past the driver's clock, `ev` one of the documented events with
// exactly its documented fields of their kinds, nothing after `end`; no looping effect still plays
// when the scene changes, and no scene change comes after more than one advertisement request (a
// second hub built and dropped).
class trace_checker {
public:
    // Checks the complete lines of `text` seen so far (a partial last line waits for the rest).
    std::optional<violation> feed(std::string_view text, double clock);
    std::size_t lines() const { return lines_; }
    // How many `scene` events were seen: a new screen object, even at a reused address.
    std::size_t scenes() const { return scenes_; }

private:
    std::optional<violation> line(std::string_view text, double clock);

    std::string partial_;
    std::size_t lines_ = 0;
    std::size_t scenes_ = 0;
    double last_t_ = 0.0;
    bool ended_ = false;
    std::string looping_;          // the looping effect started and not stopped since ("": none)
    std::size_t ad_requests_ = 0;  // advertisement requests since the last scene event
};

// A stream buffer that keeps what is written until it is taken: the monkey reads the trace
// through it as the driver writes it.
class trace_tap : public std::streambuf {
public:
    std::string take() { return std::exchange(text_, {}); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    std::string text_;
};

// Everything checked after a frame or an input, holding what it needs from one check to the next.
class watcher {
public:
    explicit watcher(std::span<const state_row> rows) : rows_(rows) {}

    // `trace_text` is what the trace gained since the last check; `clock` the driver's time.
    std::optional<violation> check(const engine::director& dir, std::string_view trace_text, double clock);

private:
    std::span<const state_row> rows_;
    trace_checker trace_;
    state_values previous_;
    const void* previous_layer_ = nullptr;
    std::size_t previous_scenes_ = 0;
};

// The nodes of the running scene that a finger could touch: their boxes in design space.
struct touch_target {
    std::string name;
    engine::rect box;
    engine::node_kind kind = engine::node_kind::node;
};
std::vector<touch_target> touch_targets(const engine::director& dir);

// A digest of everything that moves in the running scene: node places, scales, turns, opacity,
// visibility, running actions, live particles, and the screen's state. Equal digests before and
// after a frame mean the frame advanced nothing.
std::uint64_t scene_digest(const engine::director& dir);

// The running screen's layer, or null.
const engine::layer* running_layer(const engine::director& dir);

}  // namespace salon::monkey
