/*
 * Plays a scene of 50 moving nodes for 600 frames, twice over, and demands that both runs give the
 * same hash. The nodes get different mixes of actions and timers from their index, and after each
 * frame the state of the whole tree is folded into one running hash. A difference in any hashed
 * value of any frame therefore carries through to the result, even if the scene would end up
 * looking the same.
 */
#include "support.h"

#include <engine/actions.h>

#include <bit>
#include <cstdint>
#include <cstdio>

namespace {

using engine::point;
using engine_test::harness;

// A node whose timers nudge it, so timers and actions both shape the scene.
class dancer : public engine::node {
public:
    dancer(engine::director& d, int index) : node(d), index_(index) {}

    void twitch(float /*dt*/) {
        // The sum is formed as int and wrapped before the cast. With index 3, an opacity of 250
        // becomes 290 % 256 = 34.
        set_opacity(static_cast<std::uint8_t>((opacity() + 37 + index_) % 256));
        set_rotation(rotation() + 1.5F);
    }

    void hop(float /*dt*/) {
        // Without this the looping rotation from choreograph would go on beside the hop. Both
        // targets are worked out here, before any move, so the second one returns to the height
        // the hop began at.
        stop_all_actions();
        run_action(engine::sequence(engine::ease_back_out(engine::move_to(0.6, {position().x, position().y + 80})),
                                    engine::move_to(0.4, {position().x, position().y})));
        schedule(&dancer::twitch, 0.25F);
    }

private:
    int index_;
};

void choreograph(dancer& n, int i) {
    const auto fi = static_cast<float>(i);
    const double di = i;
    n.set_position({fi * 15.0F, 1000.0F - fi * 17.0F});
    n.set_rotation(fi * 7.0F);
    switch (i % 5) {
        case 0:
            n.run_action(engine::repeat_forever(engine::sequence(
                engine::move_to(0.3 + di * 0.01, {fi * 3.0F, fi * 11.0F}),
                engine::ease_back_out(engine::move_to(0.4, {700.0F - fi, 200.0F + fi})), engine::delay_time(0.05))));
            break;
        case 1:
            // The endless repeat has to come last, since no step after it would be reached.
            n.run_action(engine::sequence(engine::scale_to(0.7, 1.5F), engine::rotate_by(1.1, 270.0F),
                                          engine::call_func([&n] { n.set_opacity(128); }),
                                          engine::repeat_forever(engine::sequence(engine::scale_to(0.2, 0.5F, 1.2F),
                                                                                  engine::scale_to(0.3, 1.0F)))));
            break;
        case 2:
            n.run_action(engine::repeat_forever(engine::rotate_by(0.9, -45.0F)));
            n.run_action(engine::move_to(5.0, {384.0F, 512.0F}));
            break;
        case 3:
            n.run_action(engine::ease_back_out(engine::scale_to(1.3, 2.0F, 0.5F)));
            n.schedule(&dancer::twitch, 0.1F);
            break;
        default:
            // The delay of 0.02 s per index ends before the hop is due at 1.5 s plus 0.1 s per
            // index, so the swing is running when hop stops it.
            n.run_action(engine::sequence(engine::delay_time(di * 0.02), engine::call_func([&n] {
                                              n.run_action(engine::repeat_forever(engine::sequence(
                                                  engine::rotate_to(0.25, 30.0F), engine::rotate_to(0.25, -30.0F))));
                                          })));
            n.schedule_once(&dancer::hop, 1.5F + 0.1F * fi);
            break;
    }
}

// Takes the bytes lowest first, so 0x3F800000 goes in as 00, 00, 80, 3F whatever the machine's
// byte order. Multiplying after each byte makes the result depend on the order of the values.
void mix(std::uint64_t& h, std::uint32_t bits) {
    for (int b = 0; b < 4; ++b) {
        h ^= (bits >> (8 * b)) & 0xFFU;
        h *= 1099511628211ULL;
    }
}

// Floats go in as their bits, so a change in the last digit counts. A node comes before its
// children, which makes child order part of the hash.
void hash_tree(const engine::node& n, std::uint64_t& h) {
    mix(h, std::bit_cast<std::uint32_t>(n.position().x));
    mix(h, std::bit_cast<std::uint32_t>(n.position().y));
    mix(h, std::bit_cast<std::uint32_t>(n.scale_x()));
    mix(h, std::bit_cast<std::uint32_t>(n.scale_y()));
    mix(h, std::bit_cast<std::uint32_t>(n.rotation()));
    mix(h, n.opacity());
    for (const auto& c : n.children()) {
        hash_tree(*c, h);
    }
}

// 50 nodes, every tenth one nested under the one before; 600 frames; every frame folded into the hash.
std::uint64_t run_scene() {
    harness h;
    engine::node* previous = nullptr;
    for (int i = 0; i < 50; ++i) {
        auto n = std::make_unique<dancer>(h.dir(), i);
        // Nodes 9, 19, 29, 39 and 49 hang under the node before them. The raw pointer stays usable
        // because the tree now owns the node.
        dancer* raw = (i % 10 == 9 && previous != nullptr) ? previous->add_child(std::move(n)) : h.add(std::move(n));
        choreograph(*raw, i);
        previous = raw;
    }
    std::uint64_t hash = 14695981039346656037ULL;
    for (int frame = 0; frame < 600; ++frame) {
        h.frames(1);
        hash_tree(h.scene(), hash);
    }
    // Two scenes that had gone idle would agree too easily, so actions and timers must still be
    // live at the end.
    EXPECT_GT(h.dir().actions().count(), 0);
    EXPECT_GT(h.dir().timers().count(), 0);
    return hash;
}

TEST(determinism, the_same_scene_on_the_same_clock_lands_on_the_same_bits) {
    const std::uint64_t first = run_scene();
    const std::uint64_t second = run_scene();
    // The value is only printed and recorded; the test compares the two runs, not a fixed number.
    std::printf("scene hash after 600 frames: %016llx\n", static_cast<unsigned long long>(first));
    RecordProperty("scene_hash", std::to_string(first));
    EXPECT_EQ(first, second);
}

}  // namespace
