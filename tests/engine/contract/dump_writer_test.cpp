// The dump writer that remembers each node's line gives the text of a plain dump after every change
// a scene goes through: values that move, a node taken away and another made (at the same address,
// often) with other values, a zero that turns into a negative zero, a new image or name, a screen
// whose state, globals or class change.

#include "support.h"

#include <engine/contract/dump.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using engine_test::harness;

// A screen with a state, as the game's screens have.
class counting_screen : public engine::layer {
public:
    using layer::layer;
    std::string_view class_name() const override { return name; }
    std::vector<std::pair<std::string_view, int>> state() const override { return {{"taps", taps}, {"stars", stars}}; }
    std::string_view name = "counting";
    int taps = 0;
    int stars = 3;
};

TEST(dump_writer, writes_what_a_plain_dump_writes_through_every_change) {
    harness h;
    h.assets.image("a.png", 8, 4);
    h.assets.image("b.png", 6, 6);
    counting_screen* screen = h.add(std::make_unique<counting_screen>(h.dir()));
    engine::contract::named_values globals = {{"round", 2}};
    engine::sprite* s = h.add(engine::sprite::create(h.dir(), "a.png"));
    s->set_name("first");
    engine::node* holder = h.add(std::make_unique<engine::node>(h.dir()));
    holder->set_name("holder");
    engine::sprite* child = holder->add_child(engine::sprite::create(h.dir(), "b.png"));
    // A crowd of bursts, as the tweezers make them: many go at once, many come before the others.
    engine::node* crowd = h.add(std::make_unique<engine::node>(h.dir()));
    std::vector<engine::sprite*> people;
    for (int i = 0; i < 40; ++i) {
        people.push_back(crowd->add_child(engine::sprite::create(h.dir(), "a.png")));
        people.back()->set_position({static_cast<float>(i), 0});
    }

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"unchanged", [] {}},
        {"moved",
         [&] {
             s->set_position({10.25F, -3});
         }},
        {"negative zero",
         [&] {
             s->set_position({-0.0F, 0});
         }},
        {"turned, scaled, flipped",
         [&] {
             s->set_rotation(33.3F);
             s->set_scale(0.7F, 1.9F);
             s->set_flip_x(true);
         }},
        {"faded and hidden",
         [&] {
             s->set_opacity(40);
             child->set_visible(false);
         }},
        {"renamed, new image",
         [&] {
             s->set_name("renamed \"quoted\"");
             s->set_texture_whole(h.dir().textures().add_image("b.png"));
         }},
        {"a child gone, another made",
         [&] {
             child->remove_from_parent();
             child = holder->add_child(engine::sprite::create(h.dir(), "a.png"));
             child->set_position({5, 5});
         }},
        {"more gone at once than are looked past",
         [&] {
             for (int i = 0; i < 30; ++i) {
                 people[static_cast<std::size_t>(i)]->remove_from_parent();
             }
             people.erase(people.begin(), people.begin() + 30);
             people.back()->set_scale(0.5F);
         }},
        {"more made before the rest than are looked past",
         [&] {
             for (int i = 0; i < 30; ++i) {
                 crowd->add_child(engine::sprite::create(h.dir(), "b.png"), -1)
                     ->set_position({-1, static_cast<float>(i)});
             }
             people.front()->set_opacity(9);
         }},
        {"the screen's state and the globals",
         [&] {
             screen->taps = 1;
             globals[0].second = 3;
         }},
        {"another name", [&] { screen->name = "other"; }},
        {"moved to another parent depth",
         [&] {
             child->remove_from_parent();
             engine::node* deeper = holder->add_child(std::make_unique<engine::node>(h.dir()));
             child = deeper->add_child(engine::sprite::create(h.dir(), "a.png"));
             child->set_position({5, 5});
         }},
    };
    engine::contract::dump_writer writer;
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        h.frames(1);
        std::string plain;
        engine::contract::append_dump(plain, 1.5, h.dir(), globals);
        std::string remembered;
        writer.append(remembered, 1.5, h.dir(), globals);
        EXPECT_EQ(remembered, plain);
    }
}

}  // namespace
