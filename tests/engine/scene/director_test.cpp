/*
 * Checks when the director carries out what it is asked to do: changing scenes, ending, pausing
 * and stepping a frame. Requests made from touch handlers, actions or timers are held back, so the
 * code that asked can finish on objects that still exist, and a later frame applies them. The
 * tests watch this through destruction flags set by a screen's destructor, events recorded by the
 * harness, and the counts of live actions and timers. Raw pointers to screens and nodes are read
 * only up to the frame that destroys their scene.
 */
#include "support.h"

#include <engine/actions.h>

#include <functional>
#include <limits>
#include <span>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine_test::harness;
using engine_test::probe;

// A screen whose scene reports its own destruction and which can be told to do things from its
// handlers.
class screen : public engine::layer {
public:
    screen(engine::director& d, std::string name, bool* destroyed)
        : layer(d), name_(std::move(name)), destroyed_(destroyed) {
        set_touch_enabled(true);
    }
    ~screen() override {
        if (destroyed_ != nullptr) {
            *destroyed_ = true;
        }
    }
    // The view points into name_, so it holds only until the name changes, as it does at the end
    // of on_touches_began.
    std::string_view class_name() const override { return name_; }

    void on_touches_began(const engine::touch_set& /*touches*/) override {
        if (on_touch) {
            on_touch(*this);
        }
        // Both writes come after the handler has run. If the replaced scene were destroyed inside
        // the handler, they would land in freed memory.
        touched_after = true;  // a member of this screen, after its scene was replaced
        name_ += "!";
    }

    std::function<void(screen&)> on_touch;
    bool touched_after = false;

private:
    std::string name_;
    bool* destroyed_;
};

// Wraps one screen in a scene and hands the scene to the caller. The pointer stored in out does
// not own the screen and dies with the scene. Both pointer arguments may be null.
std::unique_ptr<engine::scene> scene_with(engine::director& d, std::string name, bool* destroyed = nullptr,
                                          screen** out = nullptr) {
    auto s = engine::scene::create(d);
    auto* l = s->add_child(std::make_unique<screen>(d, std::move(name), destroyed));
    if (out != nullptr) {
        *out = l;
    }
    return s;
}

std::vector<std::string> scene_events(const harness& h) {
    std::vector<std::string> out;
    for (const auto& e : h.events().of("scene")) {
        out.push_back(e.text("name"));
    }
    return out;
}

// The second scene is built while the first is still alive, so the two cannot share an address and
// comparing pointers is enough to tell them apart, even after the first is gone.
TEST(director_replace_scene, takes_effect_at_the_next_frame) {
    harness h;
    auto& d = h.dir();
    d.run_with_scene(scene_with(d, "first"));
    engine::scene* first = d.running_scene();
    h.frames(1);
    d.replace_scene(scene_with(d, "second"));
    EXPECT_EQ(d.running_scene(), first);
    h.frames(1);
    EXPECT_NE(d.running_scene(), first);
    EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first", "second"}));
}

TEST(director_replace_scene, the_old_scene_lives_until_the_handler_has_returned) {
    harness h;
    auto& d = h.dir();
    bool old_gone = false;
    screen* old_screen = nullptr;
    d.run_with_scene(scene_with(d, "first", &old_gone, &old_screen));
    h.frames(1);
    old_screen->on_touch = [](screen& self) { self.dir().replace_scene(scene_with(self.dir(), "second")); };
    const engine::touch_input in[] = {{1, 10, 10}};
    d.dispatch_touches(engine::touch_phase::began, in);
    // The flag is checked before old_screen is read, as the pointer is good only while the scene
    // lives. The next frame ends that.
    EXPECT_FALSE(old_gone);
    EXPECT_TRUE(old_screen->touched_after);
    h.frames(1);
    EXPECT_TRUE(old_gone);
    EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first", "second"}));
}

// The delay of 0.05 s puts the call-back in frame 3. The rest of that frame still belongs to the
// old scene: the node moves itself to (1, 2), and its timer fires a third time after the actions.
// The swap comes in frame 4 and takes the old scene's remaining actions and timers along, which
// leaves both counts at 0.
TEST(director_replace_scene, from_a_call_back_the_old_scene_lives_through_the_frame_step) {
    harness h;
    auto& d = h.dir();
    bool old_gone = false;
    screen* old_screen = nullptr;
    d.run_with_scene(scene_with(d, "first", &old_gone, &old_screen));
    auto* n = old_screen->add_child(std::make_unique<probe>(d));
    n->run_action(engine::sequence(engine::delay_time(0.05), engine::call_func([n] {
                                       n->dir().replace_scene(scene_with(n->dir(), "second"));
                                       n->set_position({1, 2});  // the caller itself, after the request
                                   }),
                                   engine::move_to(1.0, {100, 100})));
    n->on_tick = [](probe& self) { self.set_rotation(self.rotation() + 1); };  // fires after the actions
    n->schedule(&probe::tick, 0.0F);
    h.frames(3);
    EXPECT_FALSE(old_gone);
    EXPECT_EQ(n->ticks.size(), 3U);
    EXPECT_NEAR(n->position().x, 1.0, 1e-4);
    EXPECT_NEAR(n->position().y, 2.0, 1e-4);
    h.frames(1);
    EXPECT_TRUE(old_gone);
    EXPECT_EQ(h.dir().actions().count(), 0);
    EXPECT_EQ(h.dir().timers().count(), 0);
}

// The first replacement is complete, with an action and a timer already set up, when the second
// one displaces it. It must be neither shown nor run, yet it may not be destroyed on the spot,
// because the code that asked could still hold a pointer into it.
TEST(director_replace_scene, of_two_requests_in_one_step_the_last_wins) {
    harness h;
    auto& d = h.dir();
    d.run_with_scene(scene_with(d, "first"));
    h.frames(1);

    bool loser_gone = false;
    screen* loser = nullptr;
    auto losing = scene_with(d, "loser", &loser_gone, &loser);
    int loser_ran = 0;
    loser->run_action(engine::call_func([&] { ++loser_ran; }));
    auto* loser_timer = loser->add_child(std::make_unique<probe>(d));
    loser_timer->on_tick = [&](probe&) { ++loser_ran; };
    loser_timer->schedule(&probe::tick, 0.0F);
    d.replace_scene(std::move(losing));
    EXPECT_TRUE(d.scene_change_pending());

    screen* winner = nullptr;
    d.replace_scene(scene_with(d, "winner", nullptr, &winner));
    EXPECT_FALSE(loser_gone) << "a handler may still hold it";
    h.frames(5);
    EXPECT_FALSE(d.scene_change_pending());
    EXPECT_TRUE(loser_gone);
    EXPECT_EQ(loser_ran, 0);
    // The loser's timer was scheduled before its scene was dropped, so it has to disappear along
    // with it.
    EXPECT_EQ(d.timers().count(), 0);
    ASSERT_NE(d.running_scene(), nullptr);
    EXPECT_EQ(d.running_scene()->children().front().get(), winner);
    EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first", "winner"}));
}

// Scenes asked for with request_scene are built when the event or step that asked has returned,
// and only the last one: the screen that would never be shown never runs its initialisation.
TEST(director_request_scene, only_the_last_request_of_a_step_is_built) {
    struct step_row {
        const char* what;
        // The last argument is a callable that makes both requests. Each row calls it from inside
        // a different kind of handler and returns once that handler's step is over.
        std::function<void(harness&, screen&, std::function<void()>)> ask_twice;  // in one step
    };
    const step_row steps[] = {
        {"a touch",
         [](harness& h, screen& s, std::function<void()> ask) {
             s.on_touch = [ask](screen&) { ask(); };
             const engine::touch_input t{0, 10.0F, 10.0F};
             h.dir().dispatch_touches(engine::touch_phase::began, std::span(&t, 1));
         }},
        {"a timer",
         [](harness& h, screen& s, std::function<void()> ask) {
             auto* timer = s.add_child(std::make_unique<probe>(h.dir()));
             timer->on_tick = [ask](probe& p) {
                 ask();
                 // The test runs two more frames, and without this the timer would ask again in
                 // each of them and build further scenes.
                 p.unschedule(&probe::tick);
             };
             timer->schedule(&probe::tick, 0.0F);
             h.frames(1);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        harness h;
        auto& d = h.dir();
        screen* first = nullptr;
        d.run_with_scene(scene_with(d, "first", nullptr, &first));
        h.frames(1);
        std::vector<std::string> built;
        // Returns a builder that notes its name when it is run, not when it is requested, so built
        // shows when construction really happens. The name is copied in because the builder is
        // used after this call has returned.
        const auto build = [&](std::string name) {
            return [&built, &d, name] {
                built.push_back(name);
                return scene_with(d, name);
            };
        };
        step.ask_twice(h, *first, [&] {
            d.request_scene(build("unshown"));
            EXPECT_TRUE(built.empty()) << "built while the handler still runs";
            EXPECT_TRUE(d.scene_change_pending());
            d.request_scene(build("shown"));
        });
        // Checked before another frame runs: the build happens as the step returns, while the
        // scene change itself is only looked for after the frames that follow.
        EXPECT_EQ(built, (std::vector<std::string>{"shown"}));
        h.frames(2);
        EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first", "shown"}));
    }
}

// The call to end only leaves a request. Up to the next frame the scene exists and no event has
// gone out; that frame then destroys the scene with its timers and sends one end event. Frames,
// touches and the back key after that must not fail or send a second one.
TEST(director_end, shuts_down_at_the_next_frame_and_asks_the_host_to_terminate) {
    harness h;
    auto& d = h.dir();
    bool gone = false;
    d.run_with_scene(scene_with(d, "first", &gone));
    auto* n = d.running_scene()->add_child(std::make_unique<probe>(d));
    n->schedule(&probe::tick, 0.0F);
    h.frames(2);
    d.end();
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(h.events().of("end").empty());
    EXPECT_FALSE(gone);
    h.frames(1);
    EXPECT_TRUE(d.ended());
    EXPECT_TRUE(gone);
    EXPECT_EQ(d.running_scene(), nullptr);
    EXPECT_EQ(h.events().of("end").size(), 1U);
    EXPECT_EQ(d.timers().count(), 0);
    // Nothing runs or arrives afterwards.
    h.frames(5);
    const engine::touch_input in[] = {{1, 10, 10}};
    d.dispatch_touches(engine::touch_phase::began, in);
    d.dispatch_back_key();
    EXPECT_EQ(h.events().of("end").size(), 1U);
}

// The delay of 0.1 s runs out in frame 6. The timer, which comes after the actions, still gets its
// sixth tick in that frame, and the director ends in frame 7.
TEST(director_end, requested_from_a_call_back_takes_effect_at_the_next_frame) {
    harness h;
    auto& d = h.dir();
    auto* n = h.add(std::make_unique<probe>(d));
    n->run_action(engine::sequence(engine::delay_time(0.1), engine::call_func([&d] { d.end(); })));
    n->schedule(&probe::tick, 0.0F);
    h.frames(6);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(n->ticks.size(), 6U) << "the frame that asked still finishes";
    h.frames(1);
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(h.events().of("end").size(), 1U);
}

// The move covers 1 unit per frame. It stands at 10 after ten frames, stays there through 100
// stopped ones and reaches 20 after ten more, so the pause is not made up for. Frames that run
// while stopped are not counted either.
TEST(director_animation, while_stopped_nothing_advances) {
    harness h;
    auto& d = h.dir();
    auto* n = h.add(std::make_unique<probe>(d));
    n->run_action(engine::move_to(1.0, {60, 0}));
    n->schedule(&probe::tick, 0.0F);
    h.frames(10);
    d.stop_animation();
    // Stopping twice must report only once, which is why seen holds a single false.
    d.stop_animation();
    EXPECT_FALSE(d.animating());
    h.frames(100);
    EXPECT_EQ(d.frame_count(), 10U);
    EXPECT_NEAR(n->position().x, 10.0, 1e-4);
    EXPECT_EQ(n->ticks.size(), 10U);
    d.start_animation();
    h.frames(10);
    EXPECT_NEAR(n->position().x, 20.0, 1e-4);
    EXPECT_EQ(n->ticks.size(), 20U);

    std::vector<std::string> seen;
    for (const auto& e : h.events().of("animation")) {
        seen.push_back(e.field("running"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"false", "true"}));
}

// Swapping scenes is part of the frame step, so ten frames while stopped leave the request waiting
// instead of dropping it.
TEST(director_animation, a_scene_change_waits_for_the_first_frame_after_resuming) {
    harness h;
    auto& d = h.dir();
    d.run_with_scene(scene_with(d, "first"));
    h.frames(1);
    d.stop_animation();
    d.replace_scene(scene_with(d, "second"));
    h.frames(10);
    EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first"}));
    d.start_animation();
    h.frames(1);
    EXPECT_EQ(scene_events(h), (std::vector<std::string>{"first", "second"}));
}

// Whatever dt a host passes, a frame advances at most max_frame_dt, and a frame's work stays bounded:
// a 1 ms timer fires at most 250 times in it, not a billion.
TEST(director_frame_step, advances_at_most_the_longest_frame_and_nothing_for_a_bad_dt) {
    struct row {
        double dt;
        // The move covers 100 units in 1 s, so x is 100 times the time the frame really advanced.
        // A dt of 0.3 is cut to 0.25 and gives 25.
        float x;  // where a 1 s move from 0 to 100 is after one frame
    };
    // Infinity is not cut to the longest frame as 1e300 is. It counts as a bad dt, like NaN and
    // negative values, and advances nothing.
    static constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr row rows[] = {
        {1.0 / 60.0, 100.0F / 60.0F},
        {0.25, 25},
        {0.3, 25},
        {1e8, 25},
        {1e300, 25},
        {inf, 0},
        {-inf, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-1.0, 0},
        {-1e300, 0},
        {0.0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "dt " << r.dt);
        harness h;
        auto* n = h.add(std::make_unique<probe>(h.dir()));
        n->run_action(engine::move_to(1.0, {100, 0}));
        n->schedule(&probe::tick, 0.001F);
        h.dir().main_loop(r.dt);
        // A frame with a bad dt still counts as a frame, although no time passes in it.
        EXPECT_EQ(h.dir().frame_count(), 1U);
        EXPECT_NEAR(n->position().x, r.x, 1e-3);
        // A full frame holds 0.25 / 0.001 = 250 intervals, and the limit leaves room for one more.
        EXPECT_LE(n->ticks.size(), 251U);
    }
    // The rows that expect 25 depend on this value and have to change with it.
    EXPECT_EQ(engine::director::max_frame_dt, 0.25);
}

}  // namespace
