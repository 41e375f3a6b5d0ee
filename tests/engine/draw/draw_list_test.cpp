// The draw list of small scenes: where each quad lands, which texels it shows, its tint, and the
// order quads come in, checked without any graphics library.

#include "support.h"

#include <engine/render/draw_list.h>
#include <engine/menu.h>
#include <engine/particles.h>
#include <engine/progress_bar.h>
#include <engine/sprite.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::draw_list;
using engine::draw_quad;
using engine::point;
using engine_test::harness;

using corners = std::array<point, 4>;  // top left, top right, bottom right, bottom left texel corners

void expect_corners(const draw_quad& q, const corners& expected) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.corners[i].x, expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(q.corners[i].y, expected[i].y, 1e-3) << "corner " << i;
    }
}

draw_list list_of(const engine::director& dir, int w = 768, int h = 1024) {
    draw_list list;
    build_draw_list(dir, w, h, list);
    return list;
}

// A sprite of a 100 x 50 image placed and turned in a frame of the design size (output y is
// 1024 - design y) or another: the corners of its quad, its texels, its tint.
TEST(draw_list, a_sprite_lands_where_its_transform_puts_it) {
    struct case_ {
        const char* name;
        std::function<void(engine::sprite&)> set_up;
        engine::size frame;
        int out_w, out_h;
        corners expected;
    };
    const std::vector<case_> cases = {
        {"centred on its position",
         [](engine::sprite& s) {
             s.set_position({200, 300});
         },
         {768, 1024},
         768,
         1024,
         {{{150, 699}, {250, 699}, {250, 749}, {150, 749}}}},
        {"anchored at its bottom left",
         [](engine::sprite& s) {
             s.set_position({200, 300});
             s.set_anchor({0, 0});
         },
         {768, 1024},
         768,
         1024,
         {{{200, 674}, {300, 674}, {300, 724}, {200, 724}}}},
        {"doubled and turned a quarter clockwise",
         [](engine::sprite& s) {
             s.set_position({400, 500});
             s.set_scale(2);
             s.set_rotation(90);
         },
         {768, 1024},
         768,
         1024,
         {{{450, 424}, {450, 624}, {350, 624}, {350, 424}}}},
        {"stretched across only",
         [](engine::sprite& s) {
             s.set_position({400, 500});
             s.set_scale(3, 1);
         },
         {768, 1024},
         768,
         1024,
         {{{250, 499}, {550, 499}, {550, 549}, {250, 549}}}},
        {"flipped: the texel corners mirrored",
         [](engine::sprite& s) {
             s.set_position({200, 300});
             s.set_flip_x(true);
         },
         {768, 1024},
         768,
         1024,
         {{{250, 699}, {150, 699}, {150, 749}, {250, 749}}}},
        {"on an output twice the frame (High-DPI)",
         [](engine::sprite& s) {
             s.set_position({200, 300});
         },
         {768, 1024},
         1536,
         2048,
         {{{300, 1398}, {500, 1398}, {500, 1498}, {300, 1498}}}},
        {"in a tall frame: 1.40625 pixels a unit, 240 pixels down",
         [](engine::sprite& s) {
             s.set_position({0, 1024});
             s.set_anchor({0, 1});
         },
         {1080, 1920},
         1080,
         1920,
         {{{0, 240}, {140.625F, 240}, {140.625F, 240 + 70.3125F}, {0, 240 + 70.3125F}}}},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        harness h;
        h.assets.image("card.png", 100, 50);
        ASSERT_TRUE(h.dir().set_frame_size(c.frame.width, c.frame.height));
        auto* s = h.add(engine::sprite::create(h.dir(), "card.png"));
        c.set_up(*s);
        const draw_list list = list_of(h.dir(), c.out_w, c.out_h);
        ASSERT_EQ(list.quads.size(), 1U);
        const draw_quad& q = list.quads[0];
        EXPECT_EQ(q.image, s->get_texture());
        EXPECT_EQ((std::array{q.src_x, q.src_y, q.src_w, q.src_h}), (std::array{0.0F, 0.0F, 100.0F, 50.0F}));
        EXPECT_EQ(q.tint, (engine::colour8{255, 255, 255, 255}));
        EXPECT_EQ(q.blend, engine::blend_mode::alpha);
        expect_corners(q, c.expected);
        EXPECT_EQ(list.textures, &h.dir().textures());
    }
}

TEST(draw_list, the_viewport_and_scale_follow_the_show_all_picture) {
    harness h;
    h.assets.image("card.png", 10, 10);
    h.add(engine::sprite::create(h.dir(), "card.png"));
    ASSERT_TRUE(h.dir().set_frame_size(1080, 1920));
    draw_list list = list_of(h.dir(), 1080, 1920);
    EXPECT_EQ(list.viewport, (engine::pixel_rect{0, 240, 1080, 1440}));
    EXPECT_DOUBLE_EQ(list.scale, 1.40625);
    list = list_of(h.dir(), 2160, 3840);  // a denser output of the same frame
    EXPECT_EQ(list.viewport, (engine::pixel_rect{0, 480, 2160, 2880}));
    EXPECT_DOUBLE_EQ(list.scale, 2.8125);
    EXPECT_TRUE(list.backdrop.empty());
}

// A bar of a 200 x 20 image at a quarter, growing from the left: only the left quarter of the
// texels over the left quarter of the bar; flipped, the right quarter of the texels, mirrored.
TEST(draw_list, a_progress_bar_at_a_quarter_shows_only_its_grown_part) {
    for (const bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flipped" : "plain");
        harness h;
        h.assets.image("meter.png", 200, 20);
        auto shown = engine::sprite::create(h.dir(), "meter.png");
        shown->set_flip_x(flip);
        auto* bar = h.add(engine::progress_bar::create(h.dir(), std::move(shown)));
        bar->set_midpoint({0, 0});
        bar->set_bar_change_rate({1, 0});
        bar->set_percentage(25);
        bar->set_position({384, 512});
        const draw_list list = list_of(h.dir());
        ASSERT_EQ(list.quads.size(), 1U);
        const draw_quad& q = list.quads[0];
        EXPECT_EQ((std::array{q.src_x, q.src_y, q.src_w, q.src_h}),
                  (std::array{flip ? 150.0F : 0.0F, 0.0F, 50.0F, 20.0F}));
        expect_corners(q, flip ? corners{{{334, 502}, {284, 502}, {284, 522}, {334, 522}}}
                               : corners{{{284, 502}, {334, 502}, {334, 522}, {284, 522}}});
        bar->set_percentage(0);
        EXPECT_TRUE(list_of(h.dir()).quads.empty());
    }
}

// A burst under a moved parent: one quad a live particle, a square of its size turned by its
// spin, centred on it in the parent's coordinates, tinted with its colour and the system's
// opacity, on the engine's soft dot when the description names no image, blended as described.
TEST(draw_list, a_particle_burst_gives_one_tinted_square_a_particle) {
    harness h;
    engine::particle_description d;
    d.max_particles = 6;
    d.emission_rate = 1000;
    d.life = 10;
    d.speed = 40;
    d.angle_variance = 180;
    d.start_size = d.end_size = 20;
    d.start_spin = d.end_spin = 45;
    d.start_color = d.end_color = {1.0F, 0.5F, 0.0F, 1.0F};
    d.blend_additive = true;
    auto* parent = h.add(std::make_unique<engine::node>(h.dir()));
    parent->set_position({100, 0});
    auto* burst = parent->add_child(std::make_unique<engine::particle_system>(h.dir(), "", d));
    burst->set_position({300, 400});
    burst->set_opacity(128);
    h.frames(3);
    ASSERT_EQ(burst->particles().size(), 6U);
    const draw_list list = list_of(h.dir());
    ASSERT_EQ(list.quads.size(), 6U);
    for (const draw_quad& q : list.quads) {
        EXPECT_EQ(q.image, &h.dir().particle_dot());
        EXPECT_EQ(q.blend, engine::blend_mode::additive);
        EXPECT_EQ(q.tint, (engine::colour8{255, 128, 0, 128}));
        EXPECT_EQ(q.src_w, static_cast<float>(h.dir().particle_dot().width()));
        // A square of side 20 turned 45 degrees: the corners lie 10 * sqrt(2) from its centre.
        const point centre{(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
        EXPECT_NEAR(std::hypot(q.corners[0].x - centre.x, q.corners[0].y - centre.y), 10 * std::sqrt(2.0), 1e-3);
        // Turned clockwise, the top-left corner comes up to the top.
        EXPECT_NEAR(q.corners[0].x, centre.x, 1e-3);
        EXPECT_LT(q.corners[0].y, centre.y);
        const bool matched = std::any_of(burst->particles().begin(), burst->particles().end(), [&](const auto& p) {
            return std::abs(p.position.x + 100 - centre.x) < 1e-3 && std::abs(1024 - p.position.y - centre.y) < 1e-3;
        });
        EXPECT_TRUE(matched) << "a quad centred on no particle: " << centre.x << ", " << centre.y;
    }
}

// One still particle of side 20 at `centre`, with no variance: what emit_one gives for `d` at
// the system's position.
engine::particle_description still_particle(float spin = 0.0F) {
    engine::particle_description d;
    d.max_particles = 1;
    d.emission_rate = 1000;
    d.life = 100;
    d.start_size = d.end_size = 20;
    d.start_spin = d.end_spin = spin;
    d.start_color = d.end_color = {1, 1, 1, 1};
    return d;
}

// A particle is drawn exactly when some of its square reaches into the picture, touching its edge
// included, whatever its turn or the bands beside the picture; seen at a hundred-thousandth of its
// size it is too thin to draw.
TEST(draw_list, a_particle_is_drawn_while_its_square_reaches_into_the_picture) {
    struct case_ {
        const char* name;
        point centre;  // design units
        float spin;
        float frame_width;  // 1000: bands of 116 pixels beside the picture
        float parent_scale;
        bool drawn;
    };
    const std::vector<case_> cases = {
        {"inside", {300, 400}, 0, 768, 1, true},
        {"over the left edge", {-9, 400}, 0, 768, 1, true},
        {"touching the left edge", {-10, 400}, 0, 768, 1, true},
        {"just past the left edge", {-10.5F, 400}, 0, 768, 1, false},
        {"turned, a corner over the left edge", {-13, 400}, 45, 768, 1, true},
        {"turned, every corner past the left edge", {-14.5F, 400}, 45, 768, 1, false},
        {"touching the right edge", {778, 400}, 0, 768, 1, true},
        {"just past the right edge", {778.5F, 400}, 0, 768, 1, false},
        {"touching the bottom edge", {300, -10}, 0, 768, 1, true},
        {"just past the top edge", {300, 1034.5F}, 0, 768, 1, false},
        {"far off", {-1e6F, 400}, 0, 768, 1, false},
        {"beside the picture, reaching into it", {-9, 400}, 0, 1000, 1, true},
        {"beside the picture only", {-10.5F, 400}, 0, 1000, 1, false},
        {"small but seen", {300, 400}, 0, 768, 1e-3F, true},
        {"too small to see", {300, 400}, 0, 768, 1e-5F, false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        harness h;
        ASSERT_TRUE(h.dir().set_frame_size(c.frame_width, 1024));
        auto* parent = h.add(std::make_unique<engine::node>(h.dir()));
        parent->set_scale(c.parent_scale);
        auto* burst = parent->add_child(std::make_unique<engine::particle_system>(h.dir(), "", still_particle(c.spin)));
        burst->set_position(c.centre);
        h.frames(1);
        ASSERT_EQ(burst->particles().size(), 1U);
        EXPECT_EQ(list_of(h.dir(), static_cast<int>(c.frame_width), 1024).quads.size(), c.drawn ? 1U : 0U);
    }
}

// Particles of many turns in one burst: each quad is its own particle's square, turned by that
// particle's spin, whatever the particle before it was turned by.
TEST(draw_list, each_particle_is_turned_by_its_own_spin) {
    harness h;
    engine::particle_description d = still_particle();
    d.max_particles = 12;
    d.speed = 60;
    d.angle_variance = 180;
    d.start_spin_variance = 180;
    d.end_spin = 90;
    d.end_spin_variance = 180;
    d.life = 2;
    auto* burst = h.add(std::make_unique<engine::particle_system>(h.dir(), "", d));
    burst->set_position({384, 512});
    h.frames(30);
    ASSERT_EQ(burst->particles().size(), 12U);
    const draw_list list = list_of(h.dir());
    ASSERT_EQ(list.quads.size(), 12U);
    for (const engine::particle& p : burst->particles()) {
        const double t = std::clamp(p.progress(), 0.0F, 1.0F);
        const double spin = (p.spin_start + (p.spin_end - p.spin_start) * t) * std::numbers::pi / 180.0;
        // The top-left corner, 10 left and 10 up of the centre, turned clockwise; output y runs down.
        const double x = p.position.x + (-10 * std::cos(spin) + 10 * std::sin(spin));
        const double y = 1024 - (p.position.y + (10 * std::sin(spin) + 10 * std::cos(spin)));
        const bool found = std::any_of(list.quads.begin(), list.quads.end(), [&](const draw_quad& q) {
            return std::abs(q.corners[0].x - x) < 1e-3 && std::abs(q.corners[0].y - y) < 1e-3;
        });
        EXPECT_TRUE(found) << "no quad turned by " << spin << " at " << p.position.x << ", " << p.position.y;
    }
}

// A particle's colour, 0 to 1 a channel, as the bytes of its tint: rounded half away from zero, as
// std::lround rounds, and a channel that is not a number as 0.
TEST(draw_list, a_particle_colour_rounds_half_away_from_zero) {
    for (const float unit : {0.0F, 1.0F, 0.5F, 1.5F / 255, 2.5F / 255, 0.1F, 0.999F, 1e-9F, std::nanf("")}) {
        SCOPED_TRACE(::testing::Message() << unit);
        harness h;
        engine::particle_description d = still_particle();
        d.start_color = d.end_color = {unit, 1, 1, 1};
        auto* burst = h.add(std::make_unique<engine::particle_system>(h.dir(), "", d));
        burst->set_position({300, 400});
        h.frames(1);
        const draw_list list = list_of(h.dir());
        ASSERT_EQ(list.quads.size(), 1U);
        const auto expected = std::isnan(unit) ? 0 : std::lround(std::clamp(unit, 0.0F, 1.0F) * 255.0F);
        EXPECT_EQ(list.quads[0].tint.r, expected);
    }
}

// Sprites of different images stacked on one spot, so no quad may move past another: the list
// keeps z, then the order added, children below zero behind their parent, and leaves out hidden
// nodes with all they hold, nodes seen through nothing, and nodes parked far outside the picture.
TEST(draw_list, quads_come_in_draw_order_without_what_is_not_seen) {
    harness h;
    std::vector<std::string> names;
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) {
        names.push_back(std::string(n) + ".png");
        h.assets.image(names.back(), 40, 40);
    }
    const auto add = [&](engine::node& to, const std::string& image, int z) {
        auto* s = to.add_child(engine::sprite::create(h.dir(), image), z);
        s->set_position(&to == &h.scene() ? point{300, 300} : point{20, 20});
        return s;
    };
    engine::node& root = h.scene();
    add(root, "a.png", 0);
    add(root, "b.png", 2);
    auto* parent = add(root, "c.png", 1);
    add(*parent, "d.png", -1);
    add(*parent, "e.png", 0);
    add(root, "f.png", -3);
    add(root, "g.png", 0);
    auto* hidden = add(root, "h.png", 0);
    hidden->set_visible(false);
    add(*hidden, "a.png", 0);
    add(root, "i.png", 0)->set_opacity(0);
    add(root, "a.png", 0)->set_position({20000, 20000});
    std::vector<std::string> order;
    for (const draw_quad& q : list_of(h.dir()).quads) {
        order.push_back(q.image->name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"f.png", "a.png", "g.png", "d.png", "c.png", "e.png", "b.png"}));
}

// Opacity multiplies down the tree: a sprite's alpha is its own seen through every parent's.
TEST(draw_list, opacity_is_seen_through_every_parent) {
    struct row {
        std::uint8_t layer, group, own;
        int alpha;  // -1: no quad
    };
    static constexpr row rows[] = {
        {255, 255, 255, 255}, {255, 255, 100, 100}, {255, 128, 255, 128},
        {128, 128, 255, 64},  {255, 0, 255, -1},    {128, 255, 1, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << int(r.layer) << " / " << int(r.group) << " / " << int(r.own));
        harness h;
        h.assets.image("card.png", 40, 40);
        auto* layer = h.add(std::make_unique<engine::node>(h.dir()));
        layer->set_opacity(r.layer);
        auto* group = layer->add_child(std::make_unique<engine::node>(h.dir()));
        group->set_opacity(r.group);
        auto* s = group->add_child(engine::sprite::create(h.dir(), "card.png"));
        s->set_position({100, 100});
        s->set_opacity(r.own);
        const draw_list list = list_of(h.dir());
        if (r.alpha < 0) {
            EXPECT_TRUE(list.quads.empty());
        } else {
            ASSERT_EQ(list.quads.size(), 1U);
            EXPECT_EQ(list.quads[0].tint.a, r.alpha);
        }
    }
}

TEST(draw_list, a_menu_item_shows_its_normal_image) {
    harness h;
    h.assets.image("up.png", 60, 30);
    h.assets.image("down.png", 60, 30);
    auto* m = h.add(engine::menu::create(h.dir()));
    m->set_position({100, 100});
    m->set_opacity(128);
    auto* item = m->add_child(engine::menu_item::create(h.dir(), "up.png", "down.png", [](engine::menu_item&) {}));
    const draw_list list = list_of(h.dir());
    ASSERT_EQ(list.quads.size(), 1U);
    EXPECT_EQ(list.quads[0].image, item->normal_texture());
    EXPECT_EQ(list.quads[0].tint.a, 128);
    expect_corners(list.quads[0], {{{70, 909}, {130, 909}, {130, 939}, {70, 939}}});
}

TEST(draw_list, no_scene_or_no_output_gives_no_quads) {
    harness h;
    draw_list list;
    list.quads.resize(3);
    build_draw_list(h.dir(), 768, 1024, list);
    EXPECT_TRUE(list.quads.empty()) << "no running scene";
    EXPECT_EQ(list.viewport, engine::pixel_rect{});
    h.assets.image("card.png", 40, 40);
    h.add(engine::sprite::create(h.dir(), "card.png"))->set_position({100, 100});
    build_draw_list(h.dir(), 0, 1024, list);
    EXPECT_TRUE(list.quads.empty()) << "an empty output";
    h.add(engine::sprite::create(h.dir(), "missing.png"))->set_position({100, 100});
    build_draw_list(h.dir(), 768, 1024, list);
    EXPECT_EQ(list.quads.size(), 1U) << "a missing image draws nothing";
}

// A host builds every frame into one list: built again over a busier frame's quads, it holds
// exactly what a fresh list does, quads moved by the batching included.
TEST(draw_list, a_list_built_again_holds_what_a_fresh_one_does) {
    harness h;
    h.assets.image("a.png", 20, 20);
    h.assets.image("b.png", 20, 20);
    const auto sprite_at = [&h](const char* image, float x) {
        auto* s = h.add(engine::sprite::create(h.dir(), image));
        s->set_position({x, 300});
        return s;
    };
    sprite_at("a.png", 100);
    sprite_at("b.png", 200);
    sprite_at("a.png", 300);  // moves next to the first
    engine::particle_description d = still_particle();
    d.max_particles = 30;
    d.speed = 80;
    d.angle_variance = 180;
    std::vector<engine::sprite*> extra;
    for (int i = 0; i < 40; ++i) {
        extra.push_back(sprite_at(i % 2 == 0 ? "b.png" : "a.png", 20.0F * static_cast<float>(i)));
    }
    h.add(std::make_unique<engine::particle_system>(h.dir(), "", d))->set_position({400, 600});
    h.frames(2);
    draw_list reused;
    build_draw_list(h.dir(), 768, 1024, reused);
    const std::size_t busier = reused.quads.size();
    for (engine::sprite* s : extra) {
        s->remove_from_parent();
    }
    h.frames(2);
    build_draw_list(h.dir(), 768, 1024, reused);
    const draw_list fresh = list_of(h.dir());
    ASSERT_LT(fresh.quads.size(), busier);
    ASSERT_EQ(reused.quads.size(), fresh.quads.size());
    for (std::size_t i = 0; i < fresh.quads.size(); ++i) {
        SCOPED_TRACE(i);
        const draw_quad& r = reused.quads[i];
        const draw_quad& f = fresh.quads[i];
        EXPECT_EQ(r.image, f.image);
        EXPECT_EQ((std::array{r.src_x, r.src_y, r.src_w, r.src_h}), (std::array{f.src_x, f.src_y, f.src_w, f.src_h}));
        EXPECT_EQ(r.corners, f.corners);
        EXPECT_EQ(r.tint, f.tint);
        EXPECT_EQ(r.blend, f.blend);
    }
    EXPECT_EQ(engine::draw_runs(fresh.quads), 3U);  // a, b, the particles
}

// The batching pass: quads of one texture and blend come together only past quads they do not
// overlap, so the picture stays the same.
TEST(draw_list, merging_groups_quads_only_past_those_they_do_not_cover) {
    const engine::texture a;
    const engine::texture b;
    const engine::texture d;
    const auto quad = [](const engine::texture& t, float x, float y,
                         engine::blend_mode blend = engine::blend_mode::alpha) {
        draw_quad q;
        q.image = &t;
        q.corners = {{{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}};
        q.blend = blend;
        return q;
    };
    struct case_ {
        const char* name;
        std::vector<draw_quad> in;
        std::vector<std::size_t> order;  // indices of `in` after the pass
        std::size_t runs;
    };
    const std::vector<case_> cases = {
        {"apart: the second a joins the first", {quad(a, 0, 0), quad(b, 100, 0), quad(a, 200, 0)}, {0, 2, 1}, 2},
        {"b under the second a: nothing moves", {quad(a, 0, 0), quad(b, 200, 5), quad(a, 200, 0)}, {0, 1, 2}, 3},
        {"b under the first a only: the second still moves",
         {quad(a, 0, 0), quad(b, 5, 5), quad(a, 200, 0)},
         {0, 2, 1},
         2},
        {"touching within a pixel counts as covering",
         {quad(a, 0, 0), quad(b, 210.5F, 0), quad(a, 200, 0)},
         {0, 1, 2},
         3},
        {"another blend is another run",
         {quad(a, 0, 0), quad(b, 100, 0), quad(a, 200, 0, engine::blend_mode::additive)},
         {0, 1, 2},
         3},
        {"in order already", {quad(a, 0, 0), quad(a, 0, 0), quad(b, 0, 0), quad(b, 0, 0)}, {0, 1, 2, 3}, 2},
        {"three textures taking turns apart: each quad joins the first of its own",
         {quad(a, 0, 0), quad(b, 100, 0), quad(d, 200, 0), quad(a, 300, 0), quad(b, 400, 0), quad(d, 500, 0),
          quad(a, 600, 0)},
         {0, 3, 6, 1, 4, 2, 5},
         3},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<draw_quad> quads = c.in;
        merge_draws(quads);
        ASSERT_EQ(quads.size(), c.order.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].image, c.in[c.order[i]].image) << i;
            EXPECT_EQ(quads[i].corners[0], c.in[c.order[i]].corners[0]) << i;
        }
        EXPECT_EQ(engine::draw_runs(quads), c.runs);
    }
}

// Many quads of a few textures strewn about: every quad is still drawn once, and any two whose
// boxes meet are drawn in their old order, so every pixel sees the same quads in the same order.
TEST(draw_list, merging_keeps_the_order_of_every_two_quads_that_meet) {
    const std::array<engine::texture, 4> textures{};
    std::vector<draw_quad> in;
    std::uint32_t seed = 7;
    const auto next = [&seed](int range) {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<float>((seed >> 8U) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 400; ++i) {
        draw_quad q;
        q.image = &textures[static_cast<std::size_t>(next(4))];
        const float x = next(700);
        const float y = next(1000);
        const float w = 5 + next(60);
        const float h = 5 + next(60);
        q.corners = {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
        q.src_x = static_cast<float>(i);  // who is who
        in.push_back(q);
    }
    std::vector<draw_quad> out = in;
    merge_draws(out);
    ASSERT_EQ(out.size(), in.size());
    std::vector<std::size_t> position(in.size(), in.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        position[static_cast<std::size_t>(out[i].src_x)] = i;
    }
    ASSERT_EQ(std::count(position.begin(), position.end(), in.size()), 0) << "a quad lost or doubled";
    const auto meet = [](const draw_quad& a, const draw_quad& b) {
        return a.corners[0].x <= b.corners[2].x && b.corners[0].x <= a.corners[2].x &&
               a.corners[0].y <= b.corners[2].y && b.corners[0].y <= a.corners[2].y;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        for (std::size_t j = i + 1; j < in.size(); ++j) {
            if (meet(in[i], in[j])) {
                EXPECT_LT(position[i], position[j]) << "quads " << i << " and " << j;
            }
        }
    }
    EXPECT_LT(engine::draw_runs(out), engine::draw_runs(in));
}

}  // namespace
