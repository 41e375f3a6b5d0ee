/*
 * Runs engine actions on nodes of a simulated scene and checks positions, scales, rotations,
 * textures and call-back frames against values worked out by hand. A test builds a harness, gives
 * a node its start state, hands actions to run_action and then advances the clock. Time moves
 * either through frames, which runs whole frames of 1/60 s, or through main_loop with a chosen
 * step for uneven clocks. Start values have to be set before the first step, because actions
 * interpolate from the state they find when they start. Later tests cover order within a frame,
 * starting actions from call-backs, and stopping actions or destroying the node while one of its
 * actions is still executing.
 */
#include "support.h"

#include <engine/actions.h>
#include <engine/sprite.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::point;
using engine_test::harness;
using engine_test::probe;

// A named way to build an action plus the check for its end state. It holds a factory rather than
// an action because run_action takes ownership, and each case needs a new action for each of the
// four clocks.
struct to_case {
    const char* what;
    std::function<std::unique_ptr<engine::action>()> make;
    std::function<void(const engine::node&)> check_end;
};

// Neither coordinate has an exact binary form, so an end computed as start plus distance could
// round to a neighbouring value. The exact comparisons below then fail unless the action lands on
// the target itself.
const point target_point{123.4F, -56.7F};

const to_case to_cases[] = {
    {"move_to", [] { return engine::move_to(0.5, target_point); },
     [](const engine::node& n) { EXPECT_EQ(n.position(), target_point); }},
    {"scale_to uniform", [] { return engine::scale_to(0.5, 1.7F); },
     [](const engine::node& n) {
         EXPECT_EQ(n.scale_x(), 1.7F);
         EXPECT_EQ(n.scale_y(), 1.7F);
     }},
    {"scale_to x and y", [] { return engine::scale_to(0.5, 0.3F, 2.9F); },
     [](const engine::node& n) {
         EXPECT_EQ(n.scale_x(), 0.3F);
         EXPECT_EQ(n.scale_y(), 2.9F);
     }},
    {"rotate_to", [] { return engine::rotate_to(0.5, -33.3F); },
     [](const engine::node& n) { EXPECT_EQ(n.rotation(), -33.3F); }},
    {"rotate_by", [] { return engine::rotate_by(0.5, 47.1F); },
     [](const engine::node& n) { EXPECT_EQ(n.rotation(), 10.2F + 47.1F); }},
    {"ease_back_out of move_to", [] { return engine::ease_back_out(engine::move_to(0.5, target_point)); },
     [](const engine::node& n) { EXPECT_EQ(n.position(), target_point); }},
    {"the last step of a sequence",
     [] { return engine::sequence(engine::delay_time(0.2), engine::rotate_to(0.3, 0.7F)); },
     [](const engine::node& n) { EXPECT_EQ(n.rotation(), 0.7F); }},
};

// The four clocks add up to 0.5, 0.56, 0.5 and 0.75 s. The two that reach only 0.5 s must finish
// the action although summing their steps may leave a rounding error, and the other two must not
// push it past its target.
TEST(actions_to, end_exactly_on_their_target_on_any_clock) {
    // 30 frames of 1/60 s, steps that do not divide the duration, and frames as long as the director
    // allows, the last one running far past the end.
    const std::vector<double> clocks[] = {std::vector<double>(30, engine_test::frame_dt),
                                          {0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07},
                                          {0.24, 0.249, 0.011},
                                          {0.25, 0.25, 0.25}};
    for (const to_case& c : to_cases) {
        for (const auto& clock : clocks) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << clock.size() << " steps");
            // A new harness for each pair of case and clock keeps time and state from one run out
            // of the next.
            harness h;
            auto* n = h.add(std::make_unique<engine::node>(h.dir()));
            n->set_position({-3.0F, 9.0F});
            n->set_scale(0.9F);
            n->set_rotation(10.2F);
            n->run_action(c.make());
            for (double dt : clock) {
                h.dir().main_loop(dt);
            }
            c.check_end(*n);
            // Reaching the target is not enough: the action must also have been dropped by the end
            // of the clock, with no extra frame to retire it.
            EXPECT_EQ(n->number_of_running_actions(), 0);
        }
    }
}

// Each action lasts 1 s and runs for 30 frames, so it stands at 0.5. The node starts at (0, 20),
// scale (0.5, 2), rotation 350. The move to (100, 0) is then at (50, 10), and a uniform scale to 1
// gives 0.75 and 1.5 because each axis runs from its own start. Rotation from 350 to 10 passes
// 180, where the short way round would pass 360. Turning by -100 gives 300.
TEST(actions_to, are_half_way_at_half_time) {
    struct row {
        const char* what;
        std::function<std::unique_ptr<engine::action>()> make;
        std::function<void(const engine::node&)> check;
    };
    const row rows[] = {
        {"move_to",
         [] {
             return engine::move_to(1.0, {100, 0});
         },
         [](const engine::node& n) {
             EXPECT_NEAR(n.position().x, 50.0, 1e-4);
             EXPECT_NEAR(n.position().y, 10.0, 1e-4);
         }},
        {"uniform scale_to from an uneven scale", [] { return engine::scale_to(1.0, 1.0F); },
         [](const engine::node& n) {
             EXPECT_NEAR(n.scale_x(), 0.75, 1e-6);
             EXPECT_NEAR(n.scale_y(), 1.5, 1e-6);
         }},
        {"scale_to x and y", [] { return engine::scale_to(1.0, 1.5F, 0.0F); },
         [](const engine::node& n) {
             EXPECT_NEAR(n.scale_x(), 1.0, 1e-6);
             EXPECT_NEAR(n.scale_y(), 1.0, 1e-6);
         }},
        {"rotate_to goes straight, not the short way round", [] { return engine::rotate_to(1.0, 10.0F); },
         [](const engine::node& n) { EXPECT_NEAR(n.rotation(), 180.0, 1e-3); }},
        {"rotate_by", [] { return engine::rotate_by(1.0, -100.0F); },
         [](const engine::node& n) { EXPECT_NEAR(n.rotation(), 300.0, 1e-3); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        harness h;
        auto* n = h.add(std::make_unique<engine::node>(h.dir()));
        n->set_position({0, 20});
        n->set_scale(0.5F, 2.0F);
        n->set_rotation(350.0F);
        n->run_action(r.make());
        h.frames(30);
        r.check(*n);
    }
}

// The start state is read when an action or a sequence step begins, not when it is built. The move
// is built at (0, 0) but runs from (50, 10), so half a second later it is at (75, 5); a start read
// at build time would give (50, 0).
TEST(actions_to, interpolate_from_where_the_node_is_when_they_start) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    auto seq = engine::sequence(engine::delay_time(1.0), engine::scale_to(1.0, 2.0F));
    n->set_position({0, 0});
    auto move = engine::move_to(1.0, {100, 0});
    n->set_position({50, 10});  // after building, before running
    n->run_action(std::move(move));
    n->run_action(std::move(seq));
    h.frames(30);
    EXPECT_NEAR(n->position().x, 75.0, 1e-4);
    EXPECT_NEAR(n->position().y, 5.0, 1e-4);
    n->set_scale(4.0F);  // changed while the sequence is still in its delay
    // These 60 frames bring the clock to 1.5 s: half a second to finish the delay and half a
    // second of the scale step.
    h.frames(60);
    // The scale step starts from 4 when it is reached, half way to 2 after another half second.
    EXPECT_NEAR(n->scale_x(), 3.0, 1e-4);
    EXPECT_NEAR(n->scale_y(), 3.0, 1e-4);
}

// Delays of 1.0 s and then 0.5 s three times fall due after 60, 90, 120 and 150 frames. Since 1/60
// has no exact binary form, a plain sum of steps could come out just below a delay and fire one
// frame late, which the exact comparison would show.
TEST(actions_sequence, stays_on_the_exact_frame_at_one_sixtieth) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    std::vector<std::uint64_t> fired;
    // Each call builds a separate action, as a sequence step cannot be shared. The call-back
    // records the frame count while the frame is running, and that count already includes the
    // current frame.
    auto mark = [&] { return engine::call_func([&] { fired.push_back(h.dir().frame_count()); }); };
    n->run_action(engine::sequence(engine::delay_time(1.0), mark(), engine::delay_time(0.5), mark(),
                                   engine::delay_time(0.5), mark(), engine::delay_time(0.5), mark()));
    h.frames(200);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{60, 90, 120, 150}));
}

TEST(actions_sequence, hands_unused_time_to_the_next_step_on_an_uneven_clock) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    int calls = 0;
    // The steps end at 0.2, 0.4, 0.4 and 0.5 s; the call-back takes no time.
    n->run_action(engine::sequence(engine::move_to(0.2, {100, 0}), engine::move_to(0.2, {100, 100}),
                                   engine::call_func([&] { ++calls; }), engine::rotate_by(0.1, 90)));
    struct row {
        double dt;
        point position;
        float rotation;
        int calls;
    };
    static constexpr row rows[] = {
        {0.06, {30, 0}, 0, 0},      // t 0.06
        {0.24, {100, 50}, 0, 0},    // t 0.3: into the second move
        {0.05, {100, 75}, 0, 0},    // t 0.35
        {0.1, {100, 100}, 45, 1},   // t 0.45: past the call-back, half way round
        {0.25, {100, 100}, 90, 1},  // long after
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "after a step of " << r.dt);
        h.dir().main_loop(r.dt);
        EXPECT_NEAR(n->position().x, r.position.x, 1e-4);
        EXPECT_NEAR(n->position().y, r.position.y, 1e-4);
        EXPECT_NEAR(n->rotation(), r.rotation, 1e-4);
        EXPECT_EQ(calls, r.calls);
    }
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

// The body lasts 0.1 s, which is 6 frames, so 6000 frames give 1000 firings at frames 6, 12 and so
// on up to 6000. An error of a tiny fraction of a frame per run would add up over that many runs
// and shift a later firing.
TEST(actions_repeat_forever, restarts_on_the_exact_frame_without_drift) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    std::vector<std::uint64_t> fired;
    n->run_action(engine::repeat_forever(
        engine::sequence(engine::delay_time(0.1), engine::call_func([&] { fired.push_back(h.dir().frame_count()); }))));
    h.frames(6000);
    // The size is asserted first so that a missing firing is reported as such. The assertion in
    // the loop stops at the first wrong frame instead of reporting each one after it.
    ASSERT_EQ(fired.size(), 1000U);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        ASSERT_EQ(fired[i], 6 * (i + 1)) << "firing " << i;
    }
    EXPECT_EQ(n->number_of_running_actions(), 1);
}

// One step of 0.25 s holds two and a half runs of 0.1 s, so the rotation is 2.5 * 90 = 225. Each
// run adds to where the last one ended. The next 0.025 s is a quarter of a run and adds 22.5.
TEST(actions_repeat_forever, carries_over_time_into_the_next_run) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    n->run_action(engine::repeat_forever(engine::rotate_by(0.1, 90)));
    h.dir().main_loop(0.25);
    EXPECT_NEAR(n->rotation(), 225.0, 1e-3);
    h.dir().main_loop(0.025);
    EXPECT_NEAR(n->rotation(), 247.5, 1e-3);
}

// The position is sampled after each frame because the overshoot shows only on the way. The final
// position is compared exactly, so the curve must not leave a rounding error at its end.
TEST(actions_ease_back_out, overshoots_then_ends_exactly_on_target) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    n->run_action(engine::ease_back_out(engine::move_to(1.0, {100, 0})));
    float furthest = 0.0F;
    float previous = 0.0F;
    bool came_back = false;
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        const float x = n->position().x;
        furthest = std::max(furthest, x);
        // A drop from one frame to the next proves that the node turned back after passing its
        // target rather than jumping there in one go.
        if (x < previous) {
            came_back = true;
        }
        previous = x;
    }
    EXPECT_GT(furthest, 105.0F) << "the back-out curve overshoots by about a tenth";
    EXPECT_LT(furthest, 115.0F);
    EXPECT_TRUE(came_back);
    EXPECT_EQ(n->position(), (point{100, 0}));
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

// Three images of 0.1 s each take 18 frames. Frames 1 to 5 show the first, 6 to 11 the second and
// 12 to 17 the third; the index is capped at 2 because the last image stays up after the animation
// has ended, here until frame 24.
TEST(actions_animate, shows_each_frame_from_its_own_time_on) {
    harness h;
    h.assets.image("walk_1.png", 10, 10);
    h.assets.image("walk_2.png", 20, 20);
    h.assets.image("walk_3.png", 30, 30);
    auto* s = h.add(engine::sprite::create(h.dir(), "walk_1.png"));
    s->run_action(engine::animate({"walk_1.png", "walk_2.png", "walk_3.png"}, 0.1));
    for (int frame = 1; frame <= 24; ++frame) {
        h.frames(1);
        // Frame k of the animation is due at k * 0.1 s, that is on every 6th frame of the clock.
        const int index = std::min(2, frame / 6);
        const std::string expected = "walk_" + std::to_string(index + 1) + ".png";
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        ASSERT_NE(s->get_texture(), nullptr);
        EXPECT_EQ(s->get_texture()->name, expected);
    }
    EXPECT_EQ(s->number_of_running_actions(), 0);
    EXPECT_TRUE(h.warnings().empty());
}

// Each image lasts 0.05 s and the clock stands at 0.02, 0.14, 0.146, 0.166 and 0.416 s after the
// steps. The second step goes straight from a to c, as b was due only between 0.05 and 0.10 s, and
// the last one runs past the end at 0.2 s.
TEST(actions_animate, on_an_uneven_clock_shows_the_frame_the_time_says) {
    harness h;
    for (const char* name : {"blink_a.png", "blink_b.png", "blink_c.png", "blink_d.png"}) {
        h.assets.image(name, 8, 8);
    }
    auto* s = h.add(engine::sprite::create(h.dir(), "blink_a.png"));
    s->run_action(engine::animate({"blink_a.png", "blink_b.png", "blink_c.png", "blink_d.png"}, 0.05));
    struct row {
        double dt;
        const char* shown;
    };
    static constexpr row rows[] = {{0.02, "blink_a.png"},
                                   {0.12, "blink_c.png"},
                                   {0.006, "blink_c.png"},
                                   {0.02, "blink_d.png"},
                                   {0.25, "blink_d.png"}};
    for (const row& r : rows) {
        h.dir().main_loop(r.dt);
        EXPECT_EQ(s->get_texture()->name, r.shown) << "after a step of " << r.dt;
    }
}

// Both moves write the position in each frame, and the one started later writes last. It reads its
// start of (0, 0) before the first move has stepped, so half way it is at (0, 50). The 50 that the
// first move put in x is overwritten.
TEST(actions_on_one_node, run_side_by_side_in_the_order_they_started) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    std::vector<std::string> order;
    n->run_action(engine::move_to(1.0, {100, 0}));
    n->run_action(engine::rotate_to(1.0, 90));
    n->run_action(engine::call_func([&] { order.push_back("first"); }));
    n->run_action(engine::move_to(1.0, {0, 100}));  // started later: has the last word on the position
    n->run_action(engine::call_func([&] { order.push_back("second"); }));
    // All five still count, because run_action does not run a call-back on the spot. It waits for
    // the next frame.
    EXPECT_EQ(n->number_of_running_actions(), 5);
    h.frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_NEAR(n->position().x, 0.0, 1e-4);
    EXPECT_NEAR(n->position().y, 50.0, 1e-4);
    EXPECT_NEAR(n->rotation(), 45.0, 1e-4);
    EXPECT_EQ(n->number_of_running_actions(), 3);
    h.frames(30);
    EXPECT_EQ(n->number_of_running_actions(), 0);
}

// Within a frame, actions run before timers, so the log has outer before timer. Whatever either of
// them starts waits for frame 2 and then runs in the order it was started. The move has had one
// step by the end, 60 * 1/60 = 1; a step in the frame that started it would have made it 2.
TEST(actions_started_during_a_frame, begin_with_the_next_frame) {
    harness h;
    auto* n = h.add(std::make_unique<probe>(h.dir()));
    std::vector<std::string> log;
    auto stamp = [&](const char* what) {
        log.push_back(std::string(what) + "@" + std::to_string(h.dir().frame_count()));
    };
    n->run_action(engine::call_func([&] {
        stamp("outer");
        n->run_action(engine::call_func([&] { stamp("from a call-back"); }));
        n->run_action(engine::move_to(1.0, {60, 0}));
    }));
    n->on_tick = [&](probe& self) {
        stamp("timer");
        self.run_action(engine::call_func([&] { stamp("from a timer"); }));
        // An interval of 0 fires in each frame, so without this the timer would stamp the log
        // again in frame 2.
        self.unschedule(&probe::tick);
    };
    n->schedule(&probe::tick, 0.0F);
    h.frames(1);
    EXPECT_EQ(n->position(), (point{0, 0})) << "the move has not stepped in the frame it was started";
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "timer@1", "from a call-back@2", "from a timer@2"}));
    EXPECT_NEAR(n->position().x, 1.0, 1e-4);
}

// Builders of actions that stop every action of their node from a call-back inside them.
struct stop_case {
    // The node is passed in for the call-back to stop, and after counts the call-backs that would
    // run only if the action carried on past the stop.
    const char* what;
    std::function<std::unique_ptr<engine::action>(engine::node&, int& after)> make;
};

const stop_case stop_cases[] = {
    {"a plain call-back", [](engine::node& n, int&) { return engine::call_func([&n] { n.stop_all_actions(); }); }},
    {"mid-sequence",
     [](engine::node& n, int& after) {
         // The move of zero length would put the node at (999, 999) in the same frame if the
         // sequence went on after the stop, so even one further step shows up in the position.
         return engine::sequence(engine::delay_time(0.05), engine::call_func([&n] { n.stop_all_actions(); }),
                                 engine::call_func([&after] { ++after; }), engine::move_to(0.0, {999, 999}));
     }},
    {"inside a repeat",
     [](engine::node& n, int& after) {
         return engine::repeat_forever(engine::sequence(engine::call_func([&n] { n.stop_all_actions(); }),
                                                        engine::call_func([&after] { ++after; })));
     }},
    {"a sequence nested in a sequence",
     [](engine::node& n, int& after) {
         // One counter follows the stop in the inner sequence and one in the outer, so the stop
         // has to end both levels.
         return engine::sequence(engine::sequence(engine::call_func([&n] { n.stop_all_actions(); }),
                                                  engine::call_func([&after] { ++after; })),
                                 engine::call_func([&after] { ++after; }));
     }},
};

// The stopping action sits between a move started earlier and a rotation started later, so the
// stop hits the list of running actions in the middle of a pass over it. The latest stop comes at
// 0.05 s, in frame 3, when the move has reached at most 3. Running on for all 10 frames would take
// it to 10. The single action left in the director belongs to the other node.
TEST(actions_stop_all_from_a_call_back, is_safe_and_stops_the_rest_of_the_action) {
    for (const stop_case& c : stop_cases) {
        SCOPED_TRACE(c.what);
        harness h;
        auto* n = h.add(std::make_unique<engine::node>(h.dir()));
        auto* other = h.add(std::make_unique<engine::node>(h.dir()));
        int after = 0;
        n->run_action(engine::move_to(1.0, {60, 0}));
        n->run_action(c.make(*n, after));
        n->run_action(engine::rotate_by(1.0, 60));
        other->run_action(engine::rotate_by(1.0, 60));
        h.frames(10);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(n->number_of_running_actions(), 0);
        EXPECT_LT(n->position().x, 4.0F);
        EXPECT_NE(n->position(), (point{999, 999}));
        EXPECT_NEAR(other->rotation(), 10.0, 1e-4) << "other nodes go on";
        EXPECT_EQ(h.dir().actions().count(), 1);
    }
}

// The call-back destroys the node while that node's own sequence is executing, and a second action
// of the node is still due in the same frame. Neither may touch the node again, and both must be
// gone from the director. The flag is declared before the owner so that it outlives the node that
// writes to it.
TEST(actions_stop_all_from_a_call_back, a_node_destroyed_by_its_own_call_back_is_not_touched_again) {
    harness h;
    bool destroyed = false;
    auto owned = std::make_unique<probe>(h.dir(), &destroyed);  // outside the scene, owned here
    int after = 0;
    owned->run_action(engine::sequence(engine::call_func([&owned] { owned.reset(); }),
                                       engine::call_func([&after] { ++after; }), engine::move_to(1.0, {5, 5})));
    owned->run_action(engine::repeat_forever(engine::sequence(engine::delay_time(0.0), engine::rotate_by(0.5, 10))));
    h.frames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h.dir().actions().count(), 0);
}

// The row frames add up, so the checks fall on frames 1, 6, 30 and 630. The call-back has ended by
// the first, the 0.1 s delay by the second and the 0.5 s scale by the third. The repeat stays
// until it is stopped.
TEST(actions_number_running, counts_until_each_one_ends) {
    harness h;
    auto* n = h.add(std::make_unique<engine::node>(h.dir()));
    n->run_action(engine::call_func([] {}));
    n->run_action(engine::delay_time(0.1));
    n->run_action(engine::scale_to(0.5, 2.0F));
    n->run_action(engine::repeat_forever(engine::rotate_by(1.0, 10)));
    EXPECT_EQ(n->number_of_running_actions(), 4);
    struct row {
        int frames;
        int running;
    };
    static constexpr row rows[] = {{1, 3}, {5, 2}, {24, 1}, {600, 1}};
    for (const row& r : rows) {
        h.frames(r.frames);
        EXPECT_EQ(n->number_of_running_actions(), r.running) << "frame " << h.dir().frame_count();
    }
    n->stop_all_actions();
    EXPECT_EQ(n->number_of_running_actions(), 0);
    EXPECT_EQ(h.dir().actions().count(), 0);
}

}  // namespace
