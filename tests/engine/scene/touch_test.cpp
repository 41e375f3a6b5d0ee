/*
 * Checks how the director fits a design area into a frame and converts points between the two, and
 * how it passes touches and the back key on to menus and layers. The dispatch tests mostly build a
 * menu_screen, whose layer and buttons write into one shared log, so comparing that log shows both
 * who answered and in what order. menu_screen::touch() takes design points and turns them into
 * view pixels through the director's current view, so a test that changes the frame size has to do
 * it before touching.
 */
#include "support.h"

#include <engine/menu.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::point;
using engine::rect;
using engine::touch_input;
using engine::touch_phase;
using engine_test::harness;

// NaN needs its own rows in the tables below: it compares false with everything, so a test such as
// width <= 0 would let it through.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct view_case {
    const char* what;
    engine::size frame;
    float scale;
    rect picture;  // where the design area sits in the frame, pixels from the top left
};

// The scale is the smaller of the two frame-to-design ratios, and the space left over is split
// evenly. For the tall phone they are 1080 / 768 = 1.40625 and 1920 / 1024 = 1.875. The picture is
// then 1024 * 1.40625 = 1440 high, which leaves 480 pixels, a band of 240 above and below.
constexpr view_case view_cases[] = {
    {"the design size", {768, 1024}, 1.0F, {{0, 0}, {768, 1024}}},
    {"a tall phone", {1080, 1920}, 1.40625F, {{0, 240}, {1080, 1440}}},
    {"a wide frame", {2048, 1024}, 1.0F, {{640, 0}, {768, 1024}}},
    {"twice the design size", {1536, 2048}, 2.0F, {{0, 0}, {1536, 2048}}},
};

TEST(director_view, show_all_fits_the_design_area_into_the_frame) {
    for (const view_case& c : view_cases) {
        SCOPED_TRACE(c.what);
        harness h;
        auto& d = h.dir();
        d.set_design_resolution({768, 1024}, engine::resolution_policy::show_all);
        ASSERT_TRUE(d.set_frame_size(c.frame.width, c.frame.height));
        EXPECT_EQ(d.win_size(), (engine::size{768, 1024}));
        EXPECT_FLOAT_EQ(d.view_scale(), c.scale);
        const rect vp = d.viewport();
        EXPECT_FLOAT_EQ(vp.origin.x, c.picture.origin.x);
        EXPECT_FLOAT_EQ(vp.origin.y, c.picture.origin.y);
        EXPECT_FLOAT_EQ(vp.extent.width, c.picture.extent.width);
        EXPECT_FLOAT_EQ(vp.extent.height, c.picture.extent.height);

        // The picture's corners and centre, view (y down) to design (y up).
        const float left = c.picture.min_x();
        const float top = c.picture.min_y();
        const float right = c.picture.max_x();
        const float bottom = c.picture.max_y();
        const struct {
            point view;
            point design;
        } pairs[] = {
            {{left, top}, {0, 1024}},
            {{right, bottom}, {768, 0}},
            {{left, bottom}, {0, 0}},
            {{(left + right) / 2, (top + bottom) / 2}, {384, 512}},
            {{left + 100 * c.scale, top + 24 * c.scale}, {100, 1000}},
        };
        // Each pair is checked in both directions, so the two conversions must be inverses of each
        // other. The last pair lies off the symmetric points: 100 units right of the top left
        // corner and 24 below it, hence design y 1024 - 24 = 1000.
        for (const auto& p : pairs) {
            const point gl = d.convert_to_gl(p.view);
            EXPECT_NEAR(gl.x, p.design.x, 1e-3);
            EXPECT_NEAR(gl.y, p.design.y, 1e-3);
            const point ui = d.convert_to_ui(p.design);
            EXPECT_NEAR(ui.x, p.view.x, 1e-3);
            EXPECT_NEAR(ui.y, p.view.y, 1e-3);
        }
    }
}

TEST(director_view, points_in_the_bands_fall_outside_the_design_area) {
    harness h;
    auto& d = h.dir();
    d.set_design_resolution({768, 1024}, engine::resolution_policy::show_all);
    d.set_frame_size(1080, 1920);
    // Points outside the picture are converted like others, not clamped to its edge. The picture
    // starts at pixel 240, so pixel 100 is 140 above it, and 140 / 1.40625 puts the result about
    // 100 units over 1024.
    const point above = d.convert_to_gl({540, 100});  // in the top band
    EXPECT_GT(above.y, 1024.0F);
    const point below = d.convert_to_gl({540, 1800});
    EXPECT_LT(below.y, 0.0F);
    d.set_frame_size(2048, 1024);
    // In this frame the picture spans x 640 to 1408 at scale 1, so 300 becomes -340 and 1800
    // becomes 1160.
    EXPECT_LT(d.convert_to_gl({300, 512}).x, 0.0F);
    EXPECT_GT(d.convert_to_gl({1800, 512}).x, 768.0F);
}

TEST(director_set_frame_size, refuses_sizes_that_are_not_positive_and_finite) {
    struct row {
        const char* what;
        float width;
        float height;
    };
    static constexpr row rows[] = {
        {"zero width", 0, 1024},  {"zero height", 768, 0},  {"negative", -768, 1024},
        {"NaN width", nan, 1024}, {"NaN height", 768, nan}, {"infinite", inf, 1024},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        harness h;
        // A good size goes in first, so the checks below can tell that a refused call kept the old
        // frame and scale instead of storing part of the new size. The refusal returns false and
        // logs one warning.
        ASSERT_TRUE(h.dir().set_frame_size(1080, 1920));
        EXPECT_FALSE(h.dir().set_frame_size(r.width, r.height));
        EXPECT_EQ(h.dir().frame_size(), (engine::size{1080, 1920}));
        EXPECT_FLOAT_EQ(h.dir().view_scale(), 1.40625F);
        EXPECT_EQ(h.warnings().size(), 1U);
    }
}

// A director is given its design by the program around it and has no size of its own: its frame
// starts at the design's size, one pixel a unit, and a design that is no size is refused.
TEST(director_design, the_frame_starts_at_the_given_design_and_no_design_is_refused) {
    // The host and audio write to the trace and the director's config points at both, so they are
    // declared first and outlive the directors made below.
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, "no-assets"};
    const auto make = [&](engine::size design) {
        return engine::director{engine::director_config{&audio, &host, "no-assets", {}, design}};
    };

    const engine::director d = make({400, 300});
    EXPECT_EQ(d.frame_size(), (engine::size{400, 300}));
    EXPECT_EQ(d.win_size(), (engine::size{400, 300}));
    EXPECT_FLOAT_EQ(d.view_scale(), 1.0F);
    // The view's y runs down and the design's runs up, so a point on the top row of pixels lands
    // at the full design height.
    EXPECT_EQ(d.convert_to_gl({10, 0}), (point{10, 300}));

    // One bad dimension is enough to be refused. The constructor has no earlier size to fall back
    // on, so it throws where set_frame_size() would return false.
    for (const engine::size bad : {engine::size{}, engine::size{0, 1024}, engine::size{768, -1},
                                   engine::size{nan, 1024}, engine::size{768, inf}}) {
        SCOPED_TRACE(std::to_string(bad.width) + "x" + std::to_string(bad.height));
        EXPECT_THROW(make(bad), std::invalid_argument);
    }
}

// A screen that logs what reaches it.
class touch_layer : public engine::layer {
public:
    touch_layer(engine::director& d, std::vector<std::string>& log, std::string tag)
        : layer(d), log_(log), tag_(std::move(tag)) {}

    void on_touches_began(const engine::touch_set& t) override { record("began", t); }
    void on_touches_moved(const engine::touch_set& t) override { record("moved", t); }
    void on_touches_ended(const engine::touch_set& t) override { record("ended", t); }
    void on_touches_cancelled(const engine::touch_set& t) override { record("cancelled", t); }
    void on_back_key() override { log_.push_back(tag_ + " back"); }

    // The set from the latest handler call, whatever its phase, for tests that need ids and
    // positions and not just the count in the log.
    engine::touch_set last;

private:
    // Writes entries such as "layer began x2": the tag, the phase and the number of touches in the
    // set.
    void record(const char* phase, const engine::touch_set& t) {
        last = t;
        log_.push_back(tag_ + " " + phase + " x" + std::to_string(t.size()));
    }

    // A reference, so that several layers and the menu items can write into the same list and
    // their entries stand in the order of the calls.
    std::vector<std::string>& log_;
    std::string tag_;
};

// A screen with one menu of two 100 x 100 buttons: "left" at design (200, 300), "right" at (500, 300).
struct menu_screen {
    explicit menu_screen(harness& h) {
        h.assets.image("button.png", 100, 100);
        auto& d = h.dir();
        d.set_design_resolution({768, 1024}, engine::resolution_policy::show_all);
        screen = h.add(std::make_unique<touch_layer>(d, log, "layer"));
        screen->init();
        // Layers start with touches off, so without this call the handlers would stay silent.
        screen->set_touch_enabled(true);
        auto m = engine::menu::create(d);
        // Item positions are relative to the menu: (150, 250) + (50, 50) puts "left" at (200,
        // 300). An item reaches 50 units to each side of its position, so "left" covers x 150 to
        // 250 and y 250 to 350.
        m->set_position({150, 250});
        left = add_item(d, *m, "left", {50, 50});
        right = add_item(d, *m, "right", {350, 50});
        // The screen takes ownership of the menu and the raw pointer is kept for the tests to
        // change it later. The z order of 1 leaves room for another menu above or below.
        buttons = screen->add_child(std::move(m), 1);
    }

    engine::menu_item* add_item(engine::director& d, engine::menu& m, const char* tag, point at) {
        // The call-back keeps this and the tag pointer. The menu_screen must therefore not be
        // moved or copied while its items can be touched, and the tag has to be a string that
        // outlives the item, as the literals here do.
        auto item = engine::menu_item::create(d, "button.png", "button.png", [this, tag](engine::menu_item&) {
            log.push_back(std::string(tag) + " item");
        });
        item->set_position(at);
        return m.add_child(std::move(item));
    }

    // Touches at design points, through the director's view.
    void touch(harness& h, touch_phase phase, std::vector<point> design_points) {
        std::vector<touch_input> in;
        int id = 1;
        for (const point p : design_points) {
            const point v = h.dir().convert_to_ui(p);
            in.push_back({id++, v.x, v.y});
        }
        h.dir().dispatch_touches(phase, in);
    }

    std::vector<std::string> log;
    touch_layer* screen = nullptr;
    engine::menu* buttons = nullptr;
    engine::menu_item* left = nullptr;
    engine::menu_item* right = nullptr;
};

TEST(touch_dispatch, an_enabled_item_calls_back_as_the_touch_begins_and_the_layer_still_sees_it) {
    for (const view_case& c : view_cases) {
        SCOPED_TRACE(c.what);
        harness h;
        menu_screen s(h);
        h.dir().set_frame_size(c.frame.width, c.frame.height);
        // The point is 40 right of and 30 above the centre of "left", well inside its 50. The
        // later phases lie on "right" and still log no item: the button answers when the touch
        // begins, not when it is lifted.
        s.touch(h, touch_phase::began, {{240, 330}});
        s.touch(h, touch_phase::moved, {{500, 300}});
        s.touch(h, touch_phase::ended, {{500, 300}});
        s.touch(h, touch_phase::cancelled, {{500, 300}});
        EXPECT_EQ(s.log, (std::vector<std::string>{"left item", "layer began x1", "layer moved x1", "layer ended x1",
                                                   "layer cancelled x1"}));
        EXPECT_TRUE(h.warnings().empty());
    }
}

TEST(touch_dispatch, reaches_the_layer_in_view_pixels) {
    harness h;
    menu_screen s(h);
    h.dir().set_frame_size(1080, 1920);
    const touch_input in[] = {{7, 540.0F, 960.0F}, {9, 10.0F, 20.0F}};
    h.dir().dispatch_touches(touch_phase::moved, in);
    ASSERT_EQ(s.screen->last.size(), 2U);
    EXPECT_EQ(s.screen->last[0].id, 7);
    // (540, 960) is the centre of the frame. Had the director converted the point to design units,
    // the layer would have seen (384, 512).
    EXPECT_EQ(s.screen->last[0].location_in_view(), (point{540, 960}));
    EXPECT_EQ(s.screen->last[1].id, 9);
}

TEST(touch_dispatch, misses_and_switched_off_buttons_do_not_call_back) {
    struct row {
        const char* what;
        void (*setup)(menu_screen&);
        point where;
        std::vector<std::string> log;
    };
    // (150, 250) is the bottom left corner of "left", so edges count as hits, while 349 falls in
    // the gap between 250 and 450. Switching off the layer's touches silences the layer but not
    // the menu inside it. The scaled "right" covers 400 to 600 by 200 to 400, and (590, 390) would
    // miss it at its normal size.
    const row rows[] = {
        {"on the button's edge", [](menu_screen&) {}, {150, 250}, {"left item", "layer began x1"}},
        {"beside the buttons", [](menu_screen&) {}, {349, 300}, {"layer began x1"}},
        {"a disabled item", [](menu_screen& s) { s.left->set_enabled(false); }, {200, 300}, {"layer began x1"}},
        {"a hidden item", [](menu_screen& s) { s.left->set_visible(false); }, {200, 300}, {"layer began x1"}},
        {"a disabled menu", [](menu_screen& s) { s.buttons->set_enabled(false); }, {500, 300}, {"layer began x1"}},
        {"a hidden menu", [](menu_screen& s) { s.buttons->set_visible(false); }, {500, 300}, {"layer began x1"}},
        {"another item still works",
         [](menu_screen& s) { s.left->set_enabled(false); },
         {500, 300},
         {"right item", "layer began x1"}},
        {"the layer's touches off",
         [](menu_screen& s) { s.screen->set_touch_enabled(false); },
         {500, 300},
         {"right item"}},
        {"a moved menu",
         [](menu_screen& s) {
             // Moving the menu by 300 carries its items along, so "left" is now centred on (200,
             // 600).
             s.buttons->set_position({150, 550});
         },
         {200, 600},
         {"left item", "layer began x1"}},
        {"a scaled item",
         [](menu_screen& s) { s.right->set_scale(2.0F); },
         {590, 390},
         {"right item", "layer began x1"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Built anew for each row, because the setups disable, hide or move things and nothing
        // sets them back.
        harness h;
        menu_screen s(h);
        r.setup(s);
        s.touch(h, touch_phase::began, {r.where});
        EXPECT_EQ(s.log, r.log);
    }
}

TEST(touch_dispatch, no_menu_consumes_the_touch_but_within_a_menu_only_the_top_item_answers) {
    harness h;
    menu_screen s(h);
    // A second menu over the first, with an item right on top of "left".
    auto over = engine::menu::create(h.dir());
    over->set_position({150, 250});
    s.add_item(h.dir(), *over, "over", {50, 50});
    // With z order 2 this menu lies above the first, which has 1, and its item is the first to be
    // called.
    s.screen->add_child(std::move(over), 2);
    // And within the first menu, one item drawn over "right".
    engine::menu_item* cover = s.add_item(h.dir(), *s.buttons, "cover", {360, 60});
    s.touch(h, touch_phase::began, {{200, 300}});
    s.touch(h, touch_phase::began, {{500, 300}});
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"over item", "left item", "layer began x1", "cover item", "layer began x1"}));
    s.log.clear();
    cover->set_enabled(false);  // a disabled item on top lets the one below answer
    s.touch(h, touch_phase::began, {{500, 300}});
    EXPECT_EQ(s.log, (std::vector<std::string>{"right item", "layer began x1"}));
}

TEST(touch_dispatch, only_began_reaches_the_menus) {
    harness h;
    menu_screen s(h);
    // With the layer silent, a line in the log could only come from a button, and the touches
    // below land right on the centre of "left".
    s.screen->set_touch_enabled(false);
    for (const touch_phase phase : {touch_phase::moved, touch_phase::ended, touch_phase::cancelled}) {
        s.touch(h, phase, {{200, 300}});
    }
    EXPECT_TRUE(s.log.empty());
}

TEST(touch_dispatch, handlers_run_only_while_the_layers_touches_are_on) {
    harness h;
    menu_screen s(h);
    auto* second = h.add(std::make_unique<touch_layer>(h.dir(), s.log, "second"));
    // The point is clear of the buttons, and the second layer has not been switched on yet, so the
    // first one answers alone.
    s.touch(h, touch_phase::began, {{10, 10}});
    second->set_touch_enabled(true);
    s.touch(h, touch_phase::moved, {{10, 10}});
    s.screen->set_touch_enabled(false);
    s.touch(h, touch_phase::ended, {{10, 10}});
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"layer began x1", "layer moved x1", "second moved x1", "second ended x1"}));
}

TEST(touch_dispatch, drops_non_finite_touches_with_a_warning_each_and_delivers_the_rest) {
    harness h;
    menu_screen s(h);
    // This test builds its input by hand, without menu_screen::touch(), so it has to convert the
    // button's centre to view pixels itself.
    const point on_right = h.dir().convert_to_ui({500, 300});
    const touch_input in[] = {
        {1, nan, 10.0F}, {2, on_right.x, on_right.y}, {3, 5.0F, inf}, {4, -inf, nan}, {5, 1.0F, 2.0F}};
    h.dir().dispatch_touches(touch_phase::began, in);
    // Touches 1, 3 and 4 are dropped. Number 4 has two bad coordinates but still gives one
    // warning, which makes three. The survivors, 2 and 5, keep their ids and their order.
    EXPECT_EQ(h.warnings().size(), 3U);
    ASSERT_EQ(s.screen->last.size(), 2U);
    EXPECT_EQ(s.screen->last[0].id, 2);
    EXPECT_EQ(s.screen->last[1].id, 5);
    EXPECT_EQ(s.log, (std::vector<std::string>{"right item", "layer began x2"}));

    // A set of nothing but bad touches delivers nothing.
    const touch_input bad[] = {{1, nan, nan}};
    h.dir().dispatch_touches(touch_phase::ended, bad);
    EXPECT_EQ(h.warnings().size(), 4U);
    // The count is still the two entries from before: the layer is not called with an empty set,
    // which would have logged "ended x0".
    EXPECT_EQ(s.log.size(), 2U);
}

TEST(back_key, reaches_only_layers_with_the_keypad_enabled) {
    harness h;
    std::vector<std::string> log;
    auto* a = h.add(std::make_unique<touch_layer>(h.dir(), log, "a"));
    h.add(std::make_unique<touch_layer>(h.dir(), log, "b"));
    auto* c = h.add(std::make_unique<touch_layer>(h.dir(), log, "c"));
    a->set_keypad_enabled(true);
    c->set_keypad_enabled(true);
    // Touches and keypad are separate switches: this one adds nothing to the log, and c receives
    // the key with its touches off. Layer b has neither switched on and never appears.
    a->set_touch_enabled(true);
    h.dir().dispatch_back_key();
    c->set_keypad_enabled(false);
    h.dir().dispatch_back_key();
    EXPECT_EQ(log, (std::vector<std::string>{"a back", "c back", "a back"}));
}

}  // namespace
