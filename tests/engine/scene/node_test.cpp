/*
 * Checks how nodes place themselves and how they are kept in the tree: boxes in parent
 * coordinates, conversion from scene to node coordinates, the order of children, and removal. The
 * placement tests set properties and read the result without running a frame. The removal tests
 * depend on frames: a node leaves its parent at once but is destroyed when the next frame starts,
 * before actions and timers run. Raw pointers returned when a child is added may therefore be used
 * after removal, up to that next frame.
 */
#include "support.h"

#include <engine/actions.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using engine::point;
using engine::rect;
using engine_test::harness;
using engine_test::probe;

// These two must stay above the table that uses them, since objects at namespace scope in one file
// are initialised in the order they are defined. For the clockwise sign, whose corners lie at x
// -100..100 and y -100..0 from the anchor, the bottom left corner gives min_x = 384 - 99.62 -
// 8.72, about 275.66, and the top left gives max_y = 900 + 8.72.
const double cos5 = std::cos(5.0 * std::numbers::pi / 180.0);
const double sin5 = std::sin(5.0 * std::numbers::pi / 180.0);

struct box_case {
    const char* what;
    engine::size content;
    point anchor;
    point position;
    float scale_x;
    float scale_y;
    float rotation;
    bool visible;
    // Expected edges in the parent's coordinates. They are doubles so that the sine and cosine
    // terms are not rounded before the comparison.
    double min_x, min_y, max_x, max_y;
};

// Rotation is clockwise with y up: a quarter turn takes +x to -y.
const box_case box_cases[] = {
    {"anchor bottom left", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, true, 10, 20, 110, 70},
    {"anchor centre", {100, 50}, {0.5F, 0.5F}, {200, 300}, 1, 1, 0, true, 150, 275, 250, 325},
    {"anchor top right", {100, 50}, {1, 1}, {200, 300}, 1, 1, 0, true, 100, 250, 200, 300},
    {"scaled 2 by 3 about the centre", {100, 50}, {0.5F, 0.5F}, {200, 300}, 2, 3, 0, true, 100, 225, 300, 375},
    {"scaled about the bottom left", {100, 50}, {0, 0}, {10, 20}, 0.5F, 2, 0, true, 10, 20, 60, 120},
    {"flipped in x", {100, 50}, {0.5F, 0.5F}, {200, 300}, -1, 1, 0, true, 150, 275, 250, 325},
    {"flipped with a corner anchor", {100, 50}, {0, 0}, {10, 20}, -1, 1, 0, true, -90, 20, 10, 70},
    {"quarter turn about the centre", {100, 50}, {0.5F, 0.5F}, {200, 300}, 1, 1, 90, true, 175, 250, 225, 350},
    {"quarter turn about the bottom left", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, true, 0, -100, 50, 0},
    {"quarter turn back about the bottom left", {100, 50}, {0, 0}, {0, 0}, 1, 1, -90, true, -50, 0, 0, 100},
    {"half turn", {100, 50}, {0, 0}, {0, 0}, 1, 1, 180, true, -100, -50, 0, 0},
    {"scaled and turned", {100, 50}, {0.5F, 0.5F}, {0, 0}, 2, 1, 90, true, -25, -100, 25, 100},
    // A sign hanging from its top centre swings its bottom left when turned clockwise.
    {"sign swung 5 degrees clockwise",
     {200, 100},
     {0.5F, 1},
     {384, 900},
     1,
     1,
     5,
     true,
     384 - 100 * cos5 - 100 * sin5,
     900 - 100 * cos5 - 100 * sin5,
     384 + 100 * cos5,
     900 + 100 * sin5},
    {"sign swung 5 degrees anticlockwise",
     {200, 100},
     {0.5F, 1},
     {384, 900},
     1,
     1,
     -5,
     true,
     384 - 100 * cos5,
     900 - 100 * cos5 - 100 * sin5,
     384 + 100 * cos5 + 100 * sin5,
     900 + 100 * sin5},
    {"hidden nodes still have a box", {100, 50}, {0.5F, 0.5F}, {200, 300}, 1, 1, 0, false, 150, 275, 250, 325},
    {"no content is a point at the anchor", {0, 0}, {0.5F, 0.5F}, {42, 24}, 3, 3, 30, true, 42, 24, 42, 24},
};

TEST(node_bounding_box, is_the_transformed_content_in_parent_coordinates) {
    harness h;
    for (const box_case& c : box_cases) {
        SCOPED_TRACE(c.what);
        // The node is never added to a scene: its box follows from its own properties alone, with
        // no parent and no frame run.
        auto n = std::make_unique<engine::node>(h.dir());
        n->set_content_size(c.content);
        n->set_anchor(c.anchor);
        n->set_position(c.position);
        n->set_scale(c.scale_x, c.scale_y);
        n->set_rotation(c.rotation);
        n->set_visible(c.visible);
        const rect b = n->bounding_box();
        // Comparing minimum and maximum edges also catches a box left inside out by a negative
        // scale: the node flipped about its corner must give -90..10, not 10..-90.
        EXPECT_NEAR(b.min_x(), c.min_x, 1e-3);
        EXPECT_NEAR(b.min_y(), c.min_y, 1e-3);
        EXPECT_NEAR(b.max_x(), c.max_x, 1e-3);
        EXPECT_NEAR(b.max_y(), c.max_y, 1e-3);
    }
}

TEST(node_bounding_box, ignores_the_parents_transform) {
    harness h;
    auto* parent = h.add(std::make_unique<engine::node>(h.dir()));
    parent->set_position({500, 500});
    parent->set_scale(4);
    parent->set_rotation(45);
    auto* child = parent->add_child(std::make_unique<engine::node>(h.dir()));
    child->set_content_size({10, 10});
    child->set_position({1, 2});
    // Exact equality is possible because the child has no scale or rotation of its own. No anchor
    // is set either, so the expected origin (1, 2) also pins the default anchor to the bottom
    // left.
    EXPECT_EQ(child->bounding_box(), (rect{{1, 2}, {10, 10}}));
}

TEST(node_convert_to_node_space, undoes_every_ancestor) {
    harness h;
    // Children sit in their parent's content coordinates, from its bottom left whatever its anchor.
    auto* outer = h.add(std::make_unique<engine::node>(h.dir()));
    outer->set_content_size({100, 100});
    outer->set_anchor({0.5F, 0.5F});
    outer->set_position({200, 300});
    outer->set_scale(2);
    auto* inner = outer->add_child(std::make_unique<engine::node>(h.dir()));
    inner->set_content_size({40, 20});
    inner->set_anchor({0.5F, 0.5F});
    inner->set_position({10, 10});
    inner->set_rotation(90);
    // The inner node's centre sits at outer (10, 10), that is scene (120, 220).
    const point centre = inner->convert_to_node_space({120, 220});
    EXPECT_NEAR(centre.x, 20, 1e-4);
    EXPECT_NEAR(centre.y, 10, 1e-4);
    // Its content +x runs along scene -y after the clockwise quarter turn, doubled by the parent.
    const point along_x = inner->convert_to_node_space({120, 200});
    EXPECT_NEAR(along_x.x, 30, 1e-4);
    EXPECT_NEAR(along_x.y, 10, 1e-4);
}

TEST(node_children, are_ordered_by_z_then_by_the_order_added) {
    struct add {
        const char* name;
        int z;
    };
    struct scenario {
        const char* what;
        std::vector<add> adds;
        std::vector<std::string> order;
    };
    const scenario scenarios[] = {
        {"equal z keeps insertion order", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        {"a later lower z goes before", {{"a", 2}, {"b", 1}, {"c", 0}}, {"c", "b", "a"}},
        {"mixed",
         {{"a", 0}, {"b", 1}, {"c", 0}, {"d", -1}, {"e", 1}, {"f", 0}, {"g", -1}},
         {"d", "g", "a", "c", "f", "b", "e"}},
    };
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        harness h;
        // Declared after the harness, so it is destroyed first and never outlives the director it
        // was built with.
        engine::node parent(h.dir());
        for (const add& a : s.adds) {
            auto child = std::make_unique<engine::node>(h.dir());
            child->set_name(a.name);
            parent.add_child(std::move(child), a.z);
        }
        std::vector<std::string> got;
        for (const auto& c : parent.children()) {
            got.push_back(c->name());
        }
        EXPECT_EQ(got, s.order);
    }
}

TEST(node_children, keep_their_order_when_a_sibling_is_removed) {
    harness h;
    engine::node parent(h.dir());
    engine::node* middle = nullptr;
    for (const char* name : {"a", "b", "c"}) {
        auto child = std::make_unique<engine::node>(h.dir());
        child->set_name(name);
        // Ownership moves to the parent here; the returned raw pointer is what remains for
        // reaching the child.
        engine::node* raw = parent.add_child(std::move(child), 0);
        if (std::string(name) == "b") {
            middle = raw;
        }
    }
    middle->remove_from_parent();
    auto late = std::make_unique<engine::node>(h.dir());
    late->set_name("d");
    // With b gone there are two children, so a place in the order taken from the current count
    // would give d the same rank as c. The new child must still come after it.
    parent.add_child(std::move(late), 0);
    std::vector<std::string> got;
    for (const auto& c : parent.children()) {
        got.push_back(c->name());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c", "d"}));
    // The removed node can still be read because no frame has started since its removal.
    EXPECT_EQ(middle->parent(), nullptr);
}

TEST(node_remove_from_parent, keeps_the_node_alive_until_the_next_frame_starts) {
    harness h;
    bool destroyed = false;
    auto* n = h.add(std::make_unique<probe>(h.dir(), &destroyed));
    // It removes itself from its own call-back and goes on using itself.
    n->run_action(engine::call_func([n] {
        n->remove_from_parent();
        n->set_position({7, 8});
        n->set_name("still here");
    }));
    h.frames(1);
    EXPECT_TRUE(h.scene().children().empty());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(n->name(), "still here");
    h.frames(1);
    EXPECT_TRUE(destroyed);
}

TEST(node_remove_from_parent, between_frames_the_node_dies_before_its_actions_and_timers_run_again) {
    harness h;
    bool destroyed = false;
    auto* n = h.add(std::make_unique<probe>(h.dir(), &destroyed));
    auto child = std::make_unique<engine::node>(h.dir());
    engine::node* kid = n->add_child(std::move(child));
    int calls = 0;
    // How often a zero-length sequence repeats within a frame is left open: the test asks just for
    // some calls, then for no more after removal.
    n->run_action(
        engine::repeat_forever(engine::sequence(engine::delay_time(0.0), engine::call_func([&] { ++calls; }))));
    kid->run_action(engine::repeat_forever(engine::rotate_by(1.0, 90)));
    n->schedule(&probe::tick, 0.0F);
    h.frames(2);
    const int calls_before = calls;
    ASSERT_GT(calls_before, 0);
    ASSERT_EQ(n->ticks.size(), 2U);

    // Detaching leaves both actions registered, the node's and its child's. The next frame has to
    // drop the node before it steps actions or timers, or the call counter would rise once more.
    n->remove_from_parent();  // from a touch handler, say
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(h.dir().actions().count(), 2);
    h.frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, calls_before);
    EXPECT_EQ(h.dir().actions().count(), 0) << "the child's actions go with it";
    EXPECT_EQ(h.dir().timers().count(), 0);
}

}  // namespace
