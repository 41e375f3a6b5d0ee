/*
 * Pins down the frames on which a node's scheduled methods are called. A probe node records the
 * frame number in ticks or tocks, and its on_tick and on_tock hooks let a test schedule, cancel or
 * destroy in the middle of a frame. The harness advances the director frame by frame, and the
 * recorded lists are compared exactly, so a timer that is one frame late fails. The director's
 * timer count then shows whether anything was left behind.
 */
#include "support.h"

#include <engine/actions.h>

#include <cstdint>
#include <vector>

namespace {

using engine_test::harness;
using engine_test::probe;

// Lists the multiples of period up to and including until: every(6, 12) is {6, 12}. The period
// must be at least 1, because with 0 the loop would never end.
std::vector<std::uint64_t> every(std::uint64_t period, std::uint64_t until) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t f = period; f <= until; f += period) {
        out.push_back(f);
    }
    return out;
}

TEST(timers_interval, fire_on_the_same_frames_however_long_they_run) {
    struct row {
        const char* what;
        double interval;
        std::uint64_t period;  // in frames of 1/60 s
    };
    // Game code writes its intervals as float literals as often as double ones.
    static constexpr row rows[] = {
        {"0.1 s", 0.1, 6},
        {"0.1 s as a float", 0.1F, 6},
        {"0.5 s", 0.5, 30},
        {"one frame", 1.0 / 60.0, 1},
        {"one frame as a float", 1.0F / 60.0F, 1},
        {"zero: every frame", 0.0, 1},
        {"0.25 s", 0.25, 15},
        {"1.2 s as a float", 1.2F, 72},
        {"0.05 s as a float", 0.05F, 3},
    };
    // 6000 frames are 100 s, long enough for small errors to add up. 0.1F lies slightly above 0.1,
    // so a strict comparison of elapsed time with the interval could fire a frame late.
    constexpr std::uint64_t frames = 6000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        harness h;
        auto* n = h.add(std::make_unique<probe>(h.dir()));
        n->schedule(&probe::tick, r.interval);
        h.frames(static_cast<int>(frames));
        EXPECT_EQ(n->ticks, every(r.period, frames));
    }
}

TEST(timers_once, fires_once_after_its_delay) {
    struct row {
        float delay;
        std::uint64_t frame;
    };
    // A delay of 0 does not fire inside schedule_once() itself but on the next frame, here frame
    // 1.
    static constexpr row rows[] = {{0.5F, 30}, {0.1F, 6}, {0.0F, 1}, {2.0F, 120}};
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "delay " << r.delay);
        harness h;
        auto* n = h.add(std::make_unique<probe>(h.dir()));
        n->schedule_once(&probe::tick, r.delay);
        h.frames(300);
        EXPECT_EQ(n->ticks, (std::vector<std::uint64_t>{r.frame}));
        // A once timer takes itself off the list after firing, without an unschedule().
        EXPECT_EQ(h.dir().timers().count(), 0);
    }
}

TEST(timers_schedule, a_pending_timer_for_the_same_method_keeps_its_timing) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    n->schedule(&probe::tick, 0.5F);
    h.frames(10);
    n->schedule(&probe::tick, 0.1F);       // ignored
    n->schedule_once(&probe::tick, 0.0F);  // ignored too
    n->schedule(&probe::tock, 0.1F);       // another method: its own timer
    // This run ends at frame 90. The tick timer still counts from frame 0 and fires at 30, while
    // tock was scheduled after frame 10 and so starts at 10 + 6 = 16.
    h.frames(80);
    EXPECT_EQ(n->ticks, (std::vector<std::uint64_t>{30, 60, 90}));
    EXPECT_EQ(n->tocks, (std::vector<std::uint64_t>{16, 22, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88}));
    EXPECT_EQ(h.dir().timers().count(), 2);
}

TEST(timers_schedule, the_same_method_on_another_node_is_another_timer) {
    harness h;
    auto* a = h.add(std::make_unique<probe>(h.dir()));
    auto* b = h.add(std::make_unique<probe>(h.dir()));
    a->schedule(&probe::tick, 0.1F);
    b->schedule(&probe::tick, 0.25F);
    h.frames(30);
    EXPECT_EQ(a->ticks, every(6, 30));
    EXPECT_EQ(b->ticks, every(15, 30));
}

TEST(timers_schedule, a_once_timer_that_fired_may_be_scheduled_again) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    n->on_tick = [](probe& self) {
        // The probe records the tick before it runs the hook, so the sizes seen here are 1, 2 and
        // 3, and the third firing schedules nothing more. The fired timer must no longer count as
        // pending at this point, or the new call would be ignored.
        if (self.ticks.size() < 3) {
            self.schedule_once(&probe::tick, 0.1F);  // from its own call-back: counts from the next frame
        }
    };
    n->schedule_once(&probe::tick, 0.1F);
    h.frames(60);
    EXPECT_EQ(n->ticks, (std::vector<std::uint64_t>{6, 12, 18}));
}

TEST(timers_unschedule, cancels_the_timer) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    n->schedule(&probe::tick, 0.1F);
    n->schedule(&probe::tock, 0.1F);
    h.frames(13);
    n->unschedule(&probe::tick);
    // Runs up to frame 43: tock goes on to frame 42, while tick stays at the 6 and 12 it had
    // before it was cancelled.
    h.frames(30);
    EXPECT_EQ(n->ticks, every(6, 12));
    EXPECT_EQ(n->tocks, every(6, 43));
    n->unschedule_all();
    h.frames(30);
    EXPECT_EQ(n->tocks, every(6, 43));
    EXPECT_EQ(h.dir().timers().count(), 0);
}

TEST(timers_unschedule, from_inside_its_own_call_back) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    auto* other = h.add(std::make_unique<probe>(h.dir()));
    n->on_tick = [](probe& self) { self.unschedule(&probe::tick); };
    n->schedule(&probe::tick, 0.0F);
    other->schedule(&probe::tick, 0.0F);  // scheduled after it: still fires in the same frame
    // A long frame would fire a 0.1 s timer several times; it stops at the first.
    n->on_tock = [](probe& self) { self.unschedule_all(); };
    n->schedule(&probe::tock, 0.1F);
    h.frames(3);
    // This is frame 4, given its length directly. The 0.1 s timer has not fired before it, as
    // three frames make only 0.05 s. The zero-interval timer on the other node still fires just
    // once in it, however long the frame is.
    h.dir().main_loop(engine::director::max_frame_dt);
    EXPECT_EQ(n->ticks, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(n->tocks, (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(other->ticks, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(timers_scheduled_during_a_frame, start_counting_with_the_next_frame) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    auto* from_action = h.add(std::make_unique<probe>(h.dir()));
    // From a timer at frame 6: 6 more frames from frame 7 on.
    n->on_tick = [](probe& self) {
        self.schedule_once(&probe::tock, 0.1F);
        self.unschedule(&probe::tick);
    };
    n->schedule(&probe::tick, 0.1F);
    // From an action's call-back at frame 1: an every-frame timer first fires at frame 2.
    from_action->run_action(engine::call_func([from_action] { from_action->schedule(&probe::tick, 0.0F); }));
    h.frames(20);
    EXPECT_EQ(n->ticks, (std::vector<std::uint64_t>{6}));
    EXPECT_EQ(n->tocks, (std::vector<std::uint64_t>{12}));
    ASSERT_FALSE(from_action->ticks.empty());
    EXPECT_EQ(from_action->ticks.front(), 2U);
    // Frames 2 to 20 without a gap make 19.
    EXPECT_EQ(from_action->ticks.size(), 19U);
}

TEST(timers_destroying_the_node, removes_its_timers) {
    harness h;
    bool destroyed = false;
    auto* n = h.add(std::make_unique<probe>(h.dir(), &destroyed));
    n->schedule(&probe::tick, 0.0F);
    n->schedule_once(&probe::tock, 1.0F);
    h.frames(2);
    n->remove_from_parent();
    // Runs well past frame 60, where the pending tock would have been due, so a timer that
    // outlived its node would show up here.
    h.frames(100);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(h.dir().timers().count(), 0);
}

TEST(timers_destroying_the_node, inside_another_timer_of_the_same_frame_skips_its_timers) {
    harness h;
    auto* killer = h.add(std::make_unique<probe>(h.dir()));
    bool destroyed = false;
    auto victim = std::make_unique<probe>(h.dir(), &destroyed);  // owned here, outside the scene
    int victim_fired = 0;
    // Counted in a local variable because the victim's own ticks are gone once it is destroyed.
    victim->on_tick = [&victim_fired](probe&) { ++victim_fired; };
    // The killer fires again at frame 12, when the pointer is already empty and reset() does
    // nothing.
    killer->on_tick = [&victim](probe&) { victim.reset(); };
    killer->schedule(&probe::tick, 0.1F);
    victim->schedule(&probe::tick, 0.1F);  // due in the same frame, after the killer
    h.frames(12);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(victim_fired, 0);
    EXPECT_EQ(killer->ticks, every(6, 12));
    // What remains is the killer's own repeating timer.
    EXPECT_EQ(h.dir().timers().count(), 1);
}

}  // namespace
