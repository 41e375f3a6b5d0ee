/*
 * Plays seeded random input against the game until a rule breaks or enough commands are spent,
 * then cuts the failing commands down. run_monkey starts one session per game and asks a player
 * for a batch of commands while the wanted screen runs, or way_to for a step towards it otherwise.
 * session::play delivers the commands one by one and runs the checks as it goes. On a fault the
 * commands played so far go to shortest_replay, which tries candidates in fresh sessions through
 * replay. The random generator outlives the single game, so a later game depends on those before
 * it.
 */
#include "monkey.h"

#include "shrink.h"

#include "common/design_space.h"

#include <engine/contract/json.h>
#include <engine/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only in an AddressSanitizer build that has the header. Elsewhere the name stays undefined,
// which #if reads as 0, so the blocks below that use it drop out.
#define SALON_MONKEY_DEATH_CALLBACK 1
#endif

namespace salon::monkey {

namespace {

using verb = command::verb;
using engine::contract::json_number;

std::string phase_name(engine::touch_phase p) {
    switch (p) {
        case engine::touch_phase::began: return "began";
        case engine::touch_phase::moved: return "moved";
        case engine::touch_phase::ended: return "ended";
        case engine::touch_phase::cancelled: return "cancelled";
    }
    return "began";
}

command make(verb what) {
    command c;
    c.what = what;
    return c;
}

command frames(long long n) {
    command c = make(verb::frames);
    c.count = n;
    return c;
}

command at(verb what, engine::point p) {
    command c = make(what);
    c.points = {p};
    return c;
}

// Leaves ids empty, which makes script_line write bare coordinates. fingers_by_id fills them in
// afterwards.
command touch(engine::touch_phase phase, std::vector<engine::point> points) {
    command c = make(verb::touch);
    c.phase = phase;
    c.points = std::move(points);
    return c;
}

command surface(int w, int h) {
    command c = make(verb::surface);
    c.width = w;
    c.height = h;
    return c;
}

// The monkey's moves and how often it makes each (out of the sum of the weights).
enum class move { tap, hold, drag, fingers, stray, frames, back, pause, surface, rush };

struct move_row {
    move what;
    int weight;
};

// The weights add up to 894, so a tap is about one move in three and a surface change 4 in 894.
// pick_move sums the rows itself, so a weight can change here without an edit elsewhere.
constexpr move_row moves[] = {
    {move::tap, 300},    {move::hold, 40}, {move::drag, 120}, {move::fingers, 80}, {move::stray, 30},
    {move::frames, 280}, {move::back, 15}, {move::pause, 15}, {move::surface, 4},  {move::rush, 10},
};

// Surfaces a host may create: portrait and landscape, tiny, and sizes the game refuses.
constexpr std::array<std::array<int, 2>, 11> surfaces = {{{768, 1024},
                                                          {768, 1024},
                                                          {1536, 2048},
                                                          {1080, 1920},
                                                          {1024, 768},
                                                          {320, 480},
                                                          {1, 1},
                                                          {0, 0},
                                                          {-20, 100},
                                                          {4000, 3000},
                                                          {600, 600}}};

// Holds nothing but the generator. Its choices follow from the seed, the order of the draws and
// what the session shows, so adding or removing a draw anywhere changes the moves that follow it
// for an existing seed.
class player {
public:
    explicit player(std::uint64_t seed) : rng_(seed) {}

    // The next moves on the running screen.
    std::vector<command> next(session& s) {
        // Read once per batch, before any of it is played. Later commands of the batch may
        // therefore land on a screen that has changed in the meantime.
        const auto targets = touch_targets(s.game().library().director());
        // Four times in ten the game stays paused and gets an ordinary move, so that input in the
        // background is tried too.
        if (s.paused() && chance(0.6)) {
            return {make(verb::resume)};
        }
        switch (pick_move(s.screen())) {
            case move::tap: return {at(verb::tap, point(targets))};
            case move::hold: {
                const auto p = point(targets);
                return {at(verb::down, p), frames(between(2, 90)), at(verb::up, p)};
            }
            case move::drag: return drag(point(targets), point(targets), between(2, 45));
            case move::fingers: return fingers(targets);
            case move::stray: {
                // The batch holds no partner for this event: an up or move without its down, or a
                // down that is left unlifted.
                const verb v = std::array{verb::move, verb::up, verb::down}[between(0, 2)];
                if (chance(0.5)) {
                    return {at(v, point(targets))};
                }
                return {touch(std::array{engine::touch_phase::moved, engine::touch_phase::ended,
                                         engine::touch_phase::cancelled}[between(0, 2)],
                              points(targets, between(1, 3)))};
            }
            case move::frames: return {frames(frame_count())};
            case move::back: return {make(verb::back)};
            // The batch ends with the game still paused. The resume comes from a later batch,
            // through the test of s.paused() above.
            case move::pause: return {make(verb::pause), frames(between(0, 30))};
            case move::surface: {
                // 768 by 1024 stands in the table twice, so it is drawn 2 times in 11 and the
                // others once.
                const auto& [w, h] = surfaces[between(0, static_cast<int>(surfaces.size()) - 1)];
                return {surface(w, h)};
            }
            case move::rush: {
                // The back key and a touch in the same step: two scene changes, or a tool taken on a
                // screen that is leaving.
                const auto p = point(targets);
                const engine::touch_phase end =
                    chance(0.8) ? engine::touch_phase::ended : engine::touch_phase::cancelled;
                // Key first or touch first, no frame runs between the two. The finger goes up one
                // frame later, perhaps on another screen.
                if (chance(0.5)) {
                    return {make(verb::back), touch(engine::touch_phase::began, {p}), frames(1), touch(end, {p})};
                }
                return {touch(engine::touch_phase::began, {p}), make(verb::back), frames(1), touch(end, {p})};
            }
        }
        return {frames(1)};
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Draws a number below the sum and walks the rows, taking each weight off until it goes
    // negative. With tap 300 and hold 40 in front, a draw of 299 gives tap (299 - 300 = -1), while
    // 300 leaves 0 after tap and gives hold.
    move pick_move(const std::string& screen) {
        int total = 0;
        for (const auto& m : moves) total += weight(m, screen);
        int r = between(0, total - 1);
        for (const auto& m : moves) {
            r -= weight(m, screen);
            if (r < 0) {
                return m.what;
            }
        }
        return move::frames;
    }

    // Back on the title screen ends the game, and in a section starts it afresh after the way back,
    // so it is pressed there more rarely.
    static int weight(const move_row& m, const std::string& screen) {
        // The divisions are whole: 15 becomes 3 on the title screen and 5 in a section. A back
        // weight below the divisor would become 0, and the key would no longer be pressed there.
        if (m.what != move::back)
            return m.weight;
        if (screen == class_of(screen_id::title))
            return m.weight / 5;
        return screen.ends_with("_section") ? m.weight / 3 : m.weight;
    }

    // Six times in ten 1 to 3 frames, so that most input falls close together; three in ten up to
    // 40; else up to 150, long enough for slower things to finish or go idle.
    long long frame_count() {
        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (r < 0.6)
            return between(1, 3);
        if (r < 0.9)
            return between(4, 40);
        return between(41, 150);
    }

    // Mostly inside something on the screen, sometimes anywhere near it, rarely far outside.
    engine::point point(const std::vector<touch_target>& targets) {
        const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
        // With no targets on the screen the draws below 0.78 fall through to the next band, so
        // pick is not reached with an empty list.
        if (!targets.empty() && r < 0.78) {
            const auto& t = pick(targets);
            const auto inside = [&](float lo, float extent) {
                // Keeps the point of a huge or far-off box between -60 and 1084. For a box from
                // -200 to -100, a is -60 and b is -100; max(a, b) lifts the upper end to -60,
                // since the distribution needs its bounds in order.
                const double a = std::max<double>(lo, -60.0);
                const double b = std::min<double>(lo + extent, 1084.0);
                return static_cast<float>(std::round(std::uniform_real_distribution<double>(a, std::max(a, b))(rng_)));
            };
            return {inside(t.box.origin.x, t.box.extent.width), inside(t.box.origin.y, t.box.extent.height)};
        }
        if (r < 0.99) {
            return {static_cast<float>(between(-40, 808)), static_cast<float>(between(-40, 1064))};
        }
        return {static_cast<float>(between(-20000, 20000)), static_cast<float>(between(-20000, 20000))};
    }

    // Buttons more often than the rest: menu items and the sprites the screens hit-test as buttons.
    static int weight(const touch_target& t) {
        // The order of the tests matters: "back_button" also contains "button" and would get 4
        // instead of 1 if the wider test came first, and the monkey would leave the screen more
        // often.
        if (t.kind == engine::node_kind::menu_item)
            return 8;
        if (t.name == "back_button" || t.name == "next_section_button")
            return 1;  // they leave the screen
        if (t.name.find("button") != std::string::npos || t.name.find("thumbs") != std::string::npos ||
            t.name.find("tool") != std::string::npos) {
            return 4;
        }
        return 1;
    }

    // Same walk as pick_move, and `targets` must not be empty, or the range would run from 0 to
    // -1. With weights 8, 4 and 1 the total is 13: draws 0 to 7 take the first, 8 to 11 the
    // second, 12 the third. The reference points into the caller's vector.
    const touch_target& pick(const std::vector<touch_target>& targets) {
        int total = 0;
        for (const auto& t : targets) total += weight(t);
        int r = between(0, total - 1);
        for (const auto& t : targets) {
            r -= weight(t);
            if (r < 0) {
                return t;
            }
        }
        return targets.back();
    }

    std::vector<engine::point> points(const std::vector<touch_target>& targets, int n) {
        std::vector<engine::point> out;
        for (int i = 0; i < n; ++i) out.push_back(point(targets));
        return out;
    }

    // Down at `from`, one move a frame along the line, up at `to`.
    static std::vector<command> drag(engine::point from, engine::point to, int steps) {
        // Built from single commands rather than one drag command, so that session::play checks
        // after each frame and move. From x 0 to 100 in 4 steps the moves are at 25, 50, 75 and
        // 100; the last is at `to`, as f is then 1. `steps` must be at least 1 for a move to
        // happen.
        std::vector<command> out{at(verb::down, from)};
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            out.push_back(frames(1));
            out.push_back(
                at(verb::move, {std::round(from.x + (to.x - from.x) * f), std::round(from.y + (to.y - from.y) * f)}));
        }
        out.push_back(at(verb::up, to));
        return out;
    }

    // Two or three fingers come down together, move a little, and lift (or are cancelled), all or some.
    std::vector<command> fingers(const std::vector<touch_target>& targets) {
        // Half the gestures name their fingers. The other half send the whole list of points in
        // one touch command, and n may also be 1 there.
        if (chance(0.5)) {
            return fingers_by_id(targets);
        }
        const int n = between(1, 3);
        auto pts = points(targets, n);
        std::vector<command> out{touch(engine::touch_phase::began, pts)};
        for (int k = between(0, 4); k > 0; --k) {
            out.push_back(frames(between(0, 2)));
            for (auto& p : pts) {
                p.x += static_cast<float>(between(-30, 30));
                p.y += static_cast<float>(between(-30, 30));
            }
            out.push_back(touch(engine::touch_phase::moved, pts));
        }
        out.push_back(frames(between(0, 3)));
        // Keeps the first one to n fingers for the final touch. The ones cut off get no end in
        // this batch, so later moves can meet a finger that is still down.
        pts.resize(static_cast<std::size_t>(between(1, n)));
        out.push_back(touch(chance(0.85) ? engine::touch_phase::ended : engine::touch_phase::cancelled, pts));
        return out;
    }

    // Fingers with ids of their own, each coming down, moving and lifting (or cancelled) apart, in
    // any order: a second finger on the screen while the first holds a tool.
    std::vector<command> fingers_by_id(const std::vector<touch_target>& targets) {
        const int n = between(2, 3);
        std::vector<int> ids;
        std::vector<engine::point> pts;
        for (int i = 0; i < n; ++i) {
            // Each finger draws from its own block of ten (0 to 9, 10 to 19, 20 to 29), so two
            // fingers of a gesture cannot share an id.
            ids.push_back(between(0, 9) + 10 * i);
            pts.push_back(point(targets));
        }
        // Reads pts when it is called, not when it is made, so an event carries the finger's
        // latest position after the moves below.
        const auto one = [&](engine::touch_phase phase, int i) {
            command c = touch(phase, {pts[static_cast<std::size_t>(i)]});
            c.ids = {ids[static_cast<std::size_t>(i)]};
            return c;
        };
        std::vector<command> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(one(engine::touch_phase::began, i));
            out.push_back(frames(between(0, 2)));
        }
        for (int k = between(1, 6); k > 0; --k) {
            // One finger at a time, drawn anew for each step: some may move several times and
            // others not at all.
            const int i = between(0, n - 1);
            auto& p = pts[static_cast<std::size_t>(i)];
            p.x += static_cast<float>(between(-40, 40));
            p.y += static_cast<float>(between(-40, 40));
            out.push_back(one(engine::touch_phase::moved, i));
            out.push_back(frames(between(0, 2)));
        }
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
        // Lifts the fingers in an order unrelated to the one they came down in. The first may go
        // while the second still holds.
        std::shuffle(order.begin(), order.end(), rng_);
        for (const int i : order) {
            out.push_back(one(chance(0.85) ? engine::touch_phase::ended : engine::touch_phase::cancelled, i));
            out.push_back(frames(between(0, 3)));
        }
        return out;
    }

    std::mt19937_64 rng_;
};

// The centre of the member `name`'s box when it is on the screen.
std::optional<engine::point> centre_of(session& s, std::string_view name) {
    // Goes on past a member of the same name whose centre lies outside the design rectangle, since
    // a tap there would miss it. A box from 100 that is 51 wide has its centre at 125.5, rounded
    // to 126.
    for (const auto& t : touch_targets(s.game().library().director())) {
        if (t.name == name) {
            const engine::point c{std::round(t.box.origin.x + t.box.extent.width / 2),
                                  std::round(t.box.origin.y + t.box.extent.height / 2)};
            if (design_rect.contains_point(c)) {
                return c;
            }
        }
    }
    return std::nullopt;
}

// The way back to `target` from where the game is: the documented buttons and the back key.
// Empty when the target cannot be reached from here (the loading screen once it has gone).
std::vector<command> way_to(session& s, const std::string& target) {
    // Takes one step and not the whole way: run_monkey plays it, looks at the screen again and
    // calls back until the target runs. A paused game is resumed first.
    if (s.paused()) {
        return {make(verb::resume)};
    }
    const std::string here = s.screen();
    // When the button is not there or is off the screen, waits 30 frames instead, so that a screen
    // still sliding in can settle before the next try. `then` is the wait after a tap that was
    // made.
    const auto tap_member = [&](std::string_view name, long long then) -> std::vector<command> {
        if (auto c = centre_of(s, name)) {
            return {at(verb::tap, *c), frames(then)};
        }
        return {frames(30)};
    };
    if (target == class_of(screen_id::loading)) {
        return {};
    }
    if (here == class_of(screen_id::loading)) {
        return tap_member("play_button", 2);
    }
    if (here == class_of(screen_id::title)) {
        return tap_member("play_button", 40);
    }
    if (here == class_of(screen_id::hub)) {
        if (target == class_of(screen_id::title))
            return tap_member("back_button", 2);
        if (target == class_of(screen_id::makeover))
            return tap_member("spa_button", 2);
        if (target == class_of(screen_id::makeup))
            return tap_member("makeup_button", 2);
        // The hub's default: any target without a button of its own above is sought through the
        // dress-up button.
        return tap_member("dressup_button", 2);
    }
    // Reached from the screens not named above, and also when no screen runs and `here` is empty.
    return {make(verb::back), frames(2)};
}

#if SALON_MONKEY_DEATH_CALLBACK
// What the sanitizers' death callback writes when a run dies: the commands of the game that died.
struct dying_run {
    // Borrowed from run_monkey, which sets both pointers for each game and clears them before its
    // command list is destroyed.
    const std::vector<command>* commands = nullptr;
    const monkey_options* opts = nullptr;
};
dying_run dying;

// Does nothing between games, when no list is set. The file goes to the working directory, and its
// last command is the one being played, as run_monkey records a command before playing it.
void on_death() {
    if (dying.commands == nullptr) {
        return;
    }
    const std::string file = "monkey-crash-" + dying.opts->screen + "-" + std::to_string(dying.opts->seed) + ".txt";
    std::ofstream out(file);
    out << "# monkey: " << dying.opts->screen << " seed " << dying.opts->seed << ", the game died here\n";
    for (const auto& c : *dying.commands) out << script_line(c) << '\n';
    std::cerr << "monkey: " << dying.opts->screen << " seed " << dying.opts->seed << " died; its commands are in "
              << file << " (shrink with salon_monkey --shrink " << file << ")\n";
}
#endif

}  // namespace

// Writes the verb and then its arguments, as in "surface 768 1024" or "frames 30". A field that
// the verb does not use is left out.
std::string script_line(const command& c) {
    const auto pts = [&] {
        std::string out;
        for (const auto& p : c.points) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + std::string.
            out += ' ';
            out += json_number(p.x);
            out += ' ';
            out += json_number(p.y);
        }
        return out;
    };
    switch (c.what) {
        case verb::wait: return "wait " + json_number(c.seconds);
        case verb::frames: return "frames " + std::to_string(c.count);
        case verb::down: return "down" + pts();
        case verb::move: return "move" + pts();
        case verb::up: return "up" + pts();
        case verb::tap: return "tap" + pts();
        case verb::drag: return "drag" + pts() + " " + json_number(c.seconds);
        case verb::touch: {
            // Without ids the coordinates follow as plain pairs; with ids each finger is written
            // as id:x,y, so that fingers lifting apart stay distinct in the script.
            if (c.ids.empty()) {
                return "touch " + phase_name(c.phase) + pts();
            }
            std::string out = "touch " + phase_name(c.phase);
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                out += ' ';
                // A finger beyond the end of ids takes its index as its id.
                out += std::to_string(i < c.ids.size() ? c.ids[i] : static_cast<int>(i));
                out += ':';
                out += json_number(c.points[i].x);
                out += ',';
                out += json_number(c.points[i].y);
            }
            return out;
        }
        case verb::back: return "back";
        case verb::pause: return "pause";
        case verb::resume: return "resume";
        case verb::surface: return "surface " + std::to_string(c.width) + " " + std::to_string(c.height);
        case verb::dump: return "dump " + c.file;
        case verb::screenshot: return "screenshot " + c.file;
    }
    return "";
}

// Relies on the order of the members: the stream is built on tap_, and the driver is given a
// pointer to the stream, so both must exist before it and outlive it. `opts` is kept by reference
// and must outlive the session.
session::session(const run_options& opts) : opts_(opts), trace_stream_(&tap_), watch_(opts.rows) {
    driver::options d;
    d.asset_dir = opts.assets;
    d.trace_out = &trace_stream_;
    d.keep_events = opts.keep_events;
    driver_ = std::make_unique<driver::headless_driver>(d);
}

session::~session() = default;

std::string session::screen() const {
    const engine::layer* l = running_layer(driver_->library().director());
    return l == nullptr ? std::string() : std::string(l->class_name());
}

std::optional<violation> session::check() {
    // Pushes buffered trace into tap_ before it is taken, or the rules would judge this step by
    // incomplete text.
    trace_stream_.flush();
    const std::string text = tap_.take();
    // Remembered for play, which takes a non-zero count after a background frame as a broken rule.
    traced_ = text.size();
    if (auto v = watch_.check(driver_->library().director(), text, driver_->time())) {
        return v;
    }
    // The first broken rule ends the check, so the later watchers do not see that step. usable_
    // comes after hand_ because it is given hand_'s idle frames.
    if (auto v = hand_.check(driver_->library().director())) {
        return v;
    }
    if (auto v = usable_.check(driver_->library().director(), hand_.idle_frames())) {
        return v;
    }
    if (opts_.extra) {
        return opts_.extra(*driver_);
    }
    return std::nullopt;
}

// Commands after the end of the game are ignored and count as no fault. Frames, waits and taps are
// split up to be checked along the way; the rest go to the driver whole, with one check after
// them.
std::optional<violation> session::play(const command& c) {
    if (ended()) {
        return std::nullopt;
    }
    const auto run = [&](long long n) -> std::optional<violation> {
        for (long long i = 0; i < n && !ended(); ++i) {
            const bool background = paused_ && !ended();
            // The digest is taken only in the background, where the frame must leave the scene as
            // it was. In the foreground changes are expected, and 0 stands in unread.
            const std::uint64_t before = background ? scene_digest(driver_->library().director()) : 0;
            driver_->run_frames(1);
            // Both watchers are told of the frame before check runs, since check asks them about
            // it.
            hand_.frame(background);
            usable_.frame(background);
            if (auto v = check()) {
                return v;
            }
            // Must follow check, which sets traced_ for this frame. Either a changed scene or a
            // single byte of trace breaks the rule.
            if (background && !ended() && (scene_digest(driver_->library().director()) != before || traced_ != 0)) {
                return violation{"nothing moves while the game is in the background",
                                 "a frame in the background changed " + screen()};
            }
        }
        return std::nullopt;
    };
    switch (c.what) {
        case verb::frames: return run(c.count);
        // Sixty frames to the second: a wait of 0.5 seconds is 30 frames.
        case verb::wait: return run(std::llround(c.seconds * 60.0));
        // Played as a down, one frame and an up, with checks after each, so that a rule broken
        // while the finger is down is caught there and not after the tap.
        case verb::tap: {
            command down = c;
            down.what = verb::down;
            driver_->play(down);
            hand_.input(down, driver_->library().director());
            if (auto v = check()) {
                return v;
            }
            if (auto v = run(1)) {
                return v;
            }
            command up = c;
            up.what = verb::up;
            driver_->play(up);
            hand_.input(up, driver_->library().director());
            return check();
        }
        // paused_ changes before the command is played, so the frames that follow count as
        // background ones.
        case verb::pause: paused_ = true; break;
        case verb::resume: paused_ = false; break;
        default: break;
    }
    driver_->play(c);
    hand_.input(c, driver_->library().director());
    return check();
}

// Stops at the first fault or when the game ends by itself. An index of 0 can mean the first
// command or no fault at all, so callers must look at `fault` first.
replay_result replay(const std::vector<command>& commands, const run_options& opts) {
    session s(opts);
    if (auto v = s.play(frames(0))) {
        return {v, 0};
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (auto v = s.play(commands[i])) {
            return {v, i};
        }
        if (s.ended()) {
            break;
        }
    }
    return {};
}

std::vector<command> shortest_replay(std::vector<command> commands, const std::string& check, const run_options& opts,
                                     int budget) {
    const std::function<bool(const std::vector<command>&)> fails = [&](const std::vector<command>& candidate) {
        const auto r = replay(candidate, opts);
        // A candidate that breaks some other rule is rejected. Otherwise the search could wander
        // off to a different fault while shrinking.
        return r.fault.has_value() && r.fault->check == check;
    };
    return shortest_failing(std::move(commands), fails, budget);
}

std::vector<command> shortest_failing(std::vector<command> commands,
                                      const std::function<bool(const std::vector<command>&)>& fails, int budget) {
    // A wait is a run of frames; runs next to each other are one.
    for (auto& c : commands) {
        // From here on frames are the only command that just passes time, which is what the steps
        // below test for.
        if (c.what == verb::wait) {
            c = frames(std::llround(c.seconds * 60.0));
        }
    }
    // Adds up neighbouring runs and drops empty ones: frames 3, frames 0, frames 2 become frames
    // 5.
    const auto join_frames = [](const std::vector<command>& in) {
        std::vector<command> out;
        for (const auto& c : in) {
            if (c.what == verb::frames && !out.empty() && out.back().what == verb::frames) {
                out.back().count += c.count;
            } else if (!(c.what == verb::frames && c.count == 0)) {
                out.push_back(c);
            }
        }
        return out;
    };
    commands = join_frames(commands);
    // First the inputs: one that goes leaves the time it took (a tap its frame, a drag its frames),
    // so that what comes later still happens when it did.
    std::vector<std::size_t> inputs;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].what != verb::frames) {
            inputs.push_back(i);
        }
    }
    // Walks `kept` alongside the commands, so its indices must be ascending. For down, frames 5,
    // tap, frames 3, up with the tap left out, the tap turns into one frame and the result is
    // down, frames 9, up.
    const auto keeping = [&](const std::vector<std::size_t>& kept) {
        std::vector<command> out;
        std::size_t k = 0;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const command& c = commands[i];
            if (c.what == verb::frames || (k < kept.size() && kept[k] == i)) {
                k += c.what == verb::frames ? 0 : 1;
                out.push_back(c);
            } else if (c.what == verb::tap) {
                out.push_back(frames(1));
            } else if (c.what == verb::drag) {
                out.push_back(frames(std::llround(c.seconds * 60.0)));
            }
        }
        return join_frames(out);
    };
    const std::function<bool(const std::vector<std::size_t>&)> inputs_fail = [&](const std::vector<std::size_t>& kept) {
        return fails(keeping(kept));
    };
    int left = budget;
    // A budget of 400 gives the inputs 200 trials and the second pass 100, leaving 100 for
    // halving. A share is taken off in full, even if the pass needs less.
    const auto spend = [&](int share) {
        const int n = std::min(left, share);
        left -= n;
        return n;
    };
    // The indices in `inputs` and the lambda `keeping` refer to the list as it stood until this
    // assignment. After it they no longer fit and must not be used.
    commands = keeping(ddmin(inputs, inputs_fail, spend(budget / 2)));
    // Then whatever else can go, runs of frames too.
    commands = join_frames(ddmin(commands, fails, spend(budget / 4)));
    // Fewer frames where fewer still break the rule: halve each run while it does.
    for (auto& c : commands) {
        // Each trial costs one of the remaining budget. A run of 40 that still fails at 20 but not
        // at 10 goes back to 20 and is left there; no run goes below 1.
        while (c.what == verb::frames && c.count > 1 && left-- > 0) {
            const long long was = c.count;
            c.count = was / 2;
            if (!fails(commands)) {
                c.count = was;
                break;
            }
        }
    }
    return commands;
}

monkey_report run_monkey(const monkey_options& opts) {
    monkey_report report;
    // Mixing in the name lets one seed play each screen differently. std::hash may differ between
    // standard libraries, so a seed repeats a run only with the same one; the saved script does
    // not depend on it.
    player monkey(opts.seed * 0x9E3779B97F4A7C15ULL + std::hash<std::string>{}(opts.screen));
    int fruitless = 0;
    while (report.events < opts.events) {
        session s(opts);
        std::vector<command> played;
#if SALON_MONKEY_DEATH_CALLBACK
        dying = {&played, &opts};
        __sanitizer_set_death_callback(on_death);
#endif
        ++report.episodes;
        long on_screen = 0;
        int homing = 0;
        std::optional<violation> fault = s.play(frames(0));
        // The limits are tested between batches, so a count may pass its limit by part of one. A
        // drag of 45 steps alone is 92 commands.
        while (!fault && !s.ended() && on_screen < opts.episode_events && report.events < opts.events) {
            const bool there = s.screen() == opts.screen;
            const auto next = there ? monkey.next(s) : way_to(s, opts.screen);
            // No way leads to the target from here, so this game is given up without a fault and
            // the next one starts.
            if (next.empty()) {
                break;
            }
            for (const auto& c : next) {
                // Recorded before it is played, so that the command that breaks a rule or kills
                // the game is part of the replay.
                played.push_back(c);
                report.frames += c.what == verb::frames ? c.count : (c.what == verb::tap ? 1 : 0);
                fault = s.play(c);
                if (fault || s.ended()) {
                    break;
                }
            }
            // Samples the state once per batch, and only if the screen ran both before and after
            // it, so values of another screen do not mix in. A first sight stores the value as
            // both ends of the range.
            if (there && !s.ended() && s.screen() == opts.screen) {
                if (const engine::layer* l = running_layer(s.game().library().director())) {
                    for (const auto& [name, value] : l->state()) {
                        auto [it, fresh] = report.seen.try_emplace(std::string(name), value, value);
                        it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
                    }
                }
            }
            const long n = static_cast<long>(next.size());
            report.all_events += n;
            if (there) {
                on_screen += n;
                report.events += n;
                homing = 0;
            } else if (++homing > 400) {
                fault = violation{"the monkey finds its way back to " + opts.screen, "stuck on " + s.screen()};
            }
        }
#if SALON_MONKEY_DEATH_CALLBACK
        // Cleared before `played` goes out of scope, so that the death callback is not left with a
        // dangling pointer.
        dying = {};
#endif
        if (fault) {
            report.fault = fault;
            report.original = played;
            report.replay = opts.shrink ? shortest_replay(played, fault->check, opts, opts.shrink_budget) : played;
            return report;
        }
        // A game that never showed the screen adds nothing to report.events, so without this limit
        // the outer loop could go on forever. One game that gets there resets the count.
        fruitless = on_screen == 0 ? fruitless + 1 : 0;
        if (fruitless >= 5) {
            report.fault = violation{"the monkey reaches " + opts.screen, "five games in a row never showed it"};
            report.original = played;
            report.replay = played;
            return report;
        }
    }
    return report;
}

std::string seen_ranges(const monkey_report& report) {
    std::string out;
    for (const auto& [name, range] : report.seen) {
        out +=
            (out.empty() ? "" : ", ") + name + " " + std::to_string(range.first) + ".." + std::to_string(range.second);
    }
    return out;
}

std::string replay_script(const monkey_report& report, const monkey_options& opts) {
    std::ostringstream out;
    // The counts show how far shrinking got; without it both are the same.
    out << "# monkey: " << opts.screen << " seed " << opts.seed << ", " << report.replay.size() << " of "
        << report.original.size() << " commands\n";
    if (report.fault) {
        out << "# breaks: " << report.fault->check << "\n# seen: " << report.fault->detail << "\n";
    }
    for (const auto& c : report.replay) out << script_line(c) << '\n';
    return out.str();
}

}  // namespace salon::monkey
