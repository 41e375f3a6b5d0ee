#pragma once

// The monkey: a seeded random player of every screen. It touches what is on the screen with one to
// three fingers, drags, taps during slides and locks, presses back, pauses, resumes and changes the
// surface, and after every frame and every input checks the invariants of invariants.h. On a broken
// rule it keeps the seed and the shortest driver script it can find that breaks the same rule.

#include "hand_rules.h"
#include "invariants.h"
#include "usable_rule.h"

#include "driver/driver.h"
#include "driver/script.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace salon::monkey {

using driver::command;

// A command as a script line that parse_script reads back as the same command.
std::string script_line(const command& c);

// What every run of the game under the monkey's eyes needs.
struct run_options {
    std::filesystem::path assets;
    std::span<const state_row> rows = state_table();
    // Keep the trace's events in memory too (for tests that read them; long runs keep none).
    bool keep_events = false;
    // A further check after every step, beside the invariants (tests plant faults with it).
    std::function<std::optional<violation>(const driver::headless_driver&)> extra;
};

// One game under watch: commands are played one frame and one input at a time, each followed by the
// checks.
class session {
public:
    explicit session(const run_options& opts);
    ~session();

    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // Plays `c`; the first broken rule, if any.
    std::optional<violation> play(const command& c);

    driver::headless_driver& game() { return *driver_; }
    bool ended() const { return driver_->ended(); }
    bool paused() const { return paused_; }
    // The class of the running screen's layer ("" when there is none).
    std::string screen() const;

private:
    std::optional<violation> check();

    const run_options& opts_;
    trace_tap tap_;
    std::ostream trace_stream_;
    std::unique_ptr<driver::headless_driver> driver_;
    watcher watch_;
    hand_watch hand_;
    usable_watch usable_;
    bool paused_ = false;
    std::size_t traced_ = 0;  // bytes of trace the last check read
};

// Plays `commands` in a fresh game with every check; the first broken rule and the index of the
// command during which it broke.
struct replay_result {
    std::optional<violation> fault;
    std::size_t at = 0;
};
replay_result replay(const std::vector<command>& commands, const run_options& opts);

// The shortest list found that still breaks the rule `check`: delta debugging over the commands,
// then runs of frames joined and cut down. At most `budget` replays.
std::vector<command> shortest_replay(std::vector<command> commands, const std::string& check, const run_options& opts,
                                     int budget = 400);

// The same for any failure `fails` tells (such as a game that dies in a child process).
std::vector<command> shortest_failing(std::vector<command> commands,
                                      const std::function<bool(const std::vector<command>&)>& fails, int budget);

struct monkey_options : run_options {
    std::string screen;          // the class of the screen to play
    std::uint64_t seed = 1;      // with the screen, decides every choice
    long events = 20000;         // commands to deliver while that screen runs
    long episode_events = 2500;  // a fresh game after this many
    bool shrink = true;          // cut a failing run down to its shortest replay
    int shrink_budget = 400;
};

struct monkey_report {
    long events = 0;      // commands delivered while the screen ran
    long all_events = 0;  // with those that led back to it
    long long frames = 0;
    int episodes = 0;
    std::optional<violation> fault;
    // The lowest and highest value seen of each state member of the screen, after each command.
    std::map<std::string, std::pair<int, int>, std::less<>> seen;
    std::vector<command> original;  // the failing game's commands, up to the failure
    std::vector<command> replay;    // the shortest that breaks the same rule
};

monkey_report run_monkey(const monkey_options& opts);

// The values seen, as "panel_page 1..5, soap_armed 0..1, ...".
std::string seen_ranges(const monkey_report& report);

// A replay script: a header naming the screen, seed and rule, then one command a line.
std::string replay_script(const monkey_report& report, const monkey_options& opts);

}  // namespace salon::monkey
