// The texture cache's decode-ahead: its workers, the order they go in, the budget they keep to,
// and what becomes of the images they decode as scenes change.

#include "support.h"

#include <engine/scene.h>
#include <engine/sprite.h>
#include <engine/texture_cache.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine_test::harness;

constexpr std::size_t kib = 1024;

// The PNG decoder, recording its calls in order from any thread. While the gate is shut, calls
// from threads other than the one that made it (the workers) wait for it to open.
class recording_decoder {
public:
    engine::image_decoder get() {
        return [this](const std::filesystem::path& file, engine::image& out) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                calls_.push_back(file.filename().string());
                changed_.notify_all();
                if (std::this_thread::get_id() != game_) {
                    changed_.wait(lock, [this] { return open_; });
                }
            }
            return engine::decode_png_file(file, out);
        };
    }
    void shut() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Blocks until `n` calls have started.
    void wait_for_calls(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this, n] { return calls_.size() >= n; });
    }
    std::vector<std::string> calls() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::map<std::string, int> counts() {
        std::map<std::string, int> n;
        for (const std::string& c : calls()) {
            ++n[c];
        }
        return n;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    bool open_ = true;
    std::thread::id game_ = std::this_thread::get_id();
};

// A scene whose sprites show `images`.
std::unique_ptr<engine::scene> scene_of(engine::director& dir, std::initializer_list<const char*> images) {
    auto s = engine::scene::create(dir);
    for (const char* name : images) {
        s->add_child(engine::sprite::create(dir, name));
    }
    return s;
}

// The names of the textures holding pixels, sorted.
std::set<std::string> resident(const engine::texture_cache& cache) {
    std::set<std::string> names;
    cache.for_each_resident([&names](const engine::texture& t) { names.insert(t.name); });
    return names;
}

// A folder of 24 images of different sizes and colours, one of them broken.
void fill_folder(const engine_test::temp_dir& dir) {
    for (int i = 0; i < 24; ++i) {
        const std::string name = "img" + std::to_string(i) + ".png";
        if (i == 7) {
            dir.file(name, "not a PNG at all");
        } else {
            dir.image(name, 16 + i * 9, 40 - i, 0x10203000U + static_cast<std::uint32_t>(i) * 0x01050301U);
        }
    }
}

TEST(texture_preload, gives_the_same_textures_and_warnings_whatever_the_workers_and_decodes_each_file_once) {
    // Asked for in an order of its own, some twice, with the workers racing the game.
    std::vector<std::string> order;
    for (int i = 23; i >= 0; i -= 2) {
        order.push_back("img" + std::to_string(i) + ".png");
    }
    for (int i = 0; i < 24; i += 3) {
        order.push_back("img" + std::to_string(i) + ".png");
    }
    order.emplace_back("absent.png");
    order.emplace_back("../img1.png");
    std::vector<std::string> ahead;
    for (int i = 0; i < 24; ++i) {
        ahead.push_back("img" + std::to_string(i) + ".png");
    }
    ahead.emplace_back("absent.png");
    ahead.emplace_back("../img1.png");

    harness plain;
    fill_folder(plain.assets);
    std::vector<engine::image> expected;
    for (const std::string& name : order) {
        expected.push_back(plain.dir().textures().add_image(name)->pixels);
    }
    ASSERT_EQ(plain.warnings().size(), 3U);

    for (const int workers : {0, 1, 3}) {
        for (int run = 0; run < (workers == 0 ? 1 : 4); ++run) {
            SCOPED_TRACE(::testing::Message() << workers << " workers, run " << run);
            recording_decoder decoder;
            {
                harness h(decoder.get());
                fill_folder(h.assets);
                auto& cache = h.dir().textures();
                cache.set_preload_workers(workers);
                h.scene();
                cache.add_image("img3.png");  // held already: not decoded again
                cache.preload(ahead);
                for (std::size_t i = 0; i < order.size(); ++i) {
                    if (i % 5 == static_cast<std::size_t>(run)) {
                        h.frames(1);  // what the workers finished becomes resident meanwhile
                    }
                    const engine::texture* t = cache.add_image(order[i]);
                    ASSERT_EQ(t->width(), expected[i].width) << order[i];
                    ASSERT_EQ(t->height(), expected[i].height) << order[i];
                    ASSERT_TRUE(t->pixels.rgba == expected[i].rgba) << order[i];
                }
                EXPECT_EQ(h.warnings(), plain.warnings());
                EXPECT_EQ(cache.count(), plain.dir().textures().count()) << "only what was asked for counts";
                EXPECT_EQ(cache.bytes() - cache.ahead_bytes(), plain.dir().textures().bytes());
            }  // the workers are joined here, wherever they were
            for (const auto& [name, count] : decoder.counts()) {
                EXPECT_EQ(count, 1) << name;
            }
            EXPECT_EQ(decoder.counts().count("../img1.png"), 0U) << "refused, never read";
        }
    }
}

TEST(texture_preload, a_later_call_goes_ahead_of_what_is_queued_and_the_game_takes_a_queued_image_itself) {
    recording_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "x.png", "y.png"}) {
        h.assets.image(name, 8, 8);
    }
    auto& cache = h.dir().textures();
    cache.set_preload_workers(1);
    decoder.shut();
    cache.preload({"a.png", "b.png", "c.png", "d.png"});
    decoder.wait_for_calls(1);  // the worker is on a.png
    cache.preload({"x.png", "c.png", "y.png", "x.png"});
    // The game asks for y.png before the worker reaches it: decoded on the game's thread, once.
    EXPECT_EQ(cache.add_image("y.png")->width(), 8);
    // And for a.png, which the worker is on: it waits for that decode rather than doing it again.
    std::thread opener([&decoder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        decoder.open();
    });
    EXPECT_EQ(cache.add_image("a.png")->width(), 8);
    opener.join();
    cache.wait_for_preload();
    EXPECT_EQ(decoder.calls(), (std::vector<std::string>{"a.png", "y.png", "x.png", "c.png", "b.png", "d.png"}));

    // Names decoded ahead before, or held, are not decoded again.
    cache.preload({"a.png", "b.png", "x.png", "y.png"});
    cache.wait_for_preload();
    EXPECT_EQ(decoder.calls().size(), 6U);
    EXPECT_TRUE(h.warnings().empty());
}

TEST(texture_preload, finished_images_are_resident_and_let_go_two_scenes_on_when_no_one_asked) {
    recording_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"shown.png", "next.png", "after.png", "never.png"}) {
        h.assets.image(name, 16, 16);  // 1 KiB each
    }
    auto& cache = h.dir().textures();
    h.dir().run_with_scene(scene_of(h.dir(), {"shown.png"}));
    cache.preload({"next.png", "after.png", "never.png"});
    cache.wait_for_preload();
    h.frames(1);
    EXPECT_EQ(resident(cache), (std::set<std::string>{"after.png", "never.png", "next.png", "shown.png"}))
        << "a renderer may upload them ahead";
    EXPECT_EQ(cache.bytes(), 4 * kib);
    EXPECT_EQ(cache.ahead_bytes(), 3 * kib);
    EXPECT_EQ(cache.preloaded_bytes(), 0U);
    EXPECT_EQ(cache.find("next.png"), nullptr) << "not asked for yet";
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.reload_all(), 1) << "a context loss counts only what was asked for";
    EXPECT_EQ(resident(cache), (std::set<std::string>{"shown.png"})) << "and lets the rest go";

    cache.preload({"next.png"});
    cache.wait_for_preload();
    h.frames(1);
    EXPECT_EQ(decoder.counts()["next.png"], 2) << "let go of, and asked for again: decoded ahead again";
    EXPECT_EQ(cache.ahead_bytes(), kib);

    // Again, now through to the scenes that take them.
    harness h2(decoder.get());
    for (const char* name : {"shown.png", "next.png", "after.png", "never.png"}) {
        h2.assets.image(name, 16, 16);
    }
    auto& c2 = h2.dir().textures();
    h2.dir().run_with_scene(scene_of(h2.dir(), {"shown.png"}));
    c2.preload({"next.png", "after.png", "never.png"});
    c2.wait_for_preload();
    h2.frames(1);
    const engine::texture* uploaded = nullptr;
    c2.for_each_resident([&uploaded](const engine::texture& t) {
        if (t.name == "next.png") {
            uploaded = &t;
        }
    });
    const auto before = decoder.calls().size();
    h2.dir().replace_scene(scene_of(h2.dir(), {"next.png"}));  // built while the first scene runs
    EXPECT_EQ(c2.find("next.png"), uploaded) << "the very texture a renderer uploaded ahead";
    h2.frames(1);
    h2.dir().replace_scene(scene_of(h2.dir(), {"after.png"}));  // built while the scene after it runs
    h2.frames(1);
    EXPECT_EQ(decoder.calls().size(), before) << "both taken as decoded";
    EXPECT_EQ(resident(c2), (std::set<std::string>{"after.png", "next.png", "shown.png"}))
        << "never.png, which neither took, is let go when the scene after them starts";
    EXPECT_EQ(c2.ahead_bytes(), 0U);
    EXPECT_EQ(c2.add_image("never.png")->width(), 16) << "decoded again when asked for";
    EXPECT_TRUE(h2.warnings().empty());
}

// A section's images decoded ahead from the hub are let go of while another section is visited;
// the hub asks for them again on the way back and they are decoded ahead once more, so that the
// section's first visit decodes none itself. What the cache holds is not decoded twice, nor is an
// image under way that was given up on and is asked for again before its decode is done.
TEST(texture_preload, a_later_call_decodes_again_what_was_let_go_but_not_what_is_held_or_under_way) {
    recording_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"hub.png", "makeover.png", "makeup.png", "dressup.png"}) {
        h.assets.image(name, 16, 16);
    }
    auto& cache = h.dir().textures();
    cache.set_preload_workers(1);
    const auto show = [&h](std::initializer_list<const char*> images) {
        h.dir().replace_scene(scene_of(h.dir(), images));  // built while the scene before runs
        h.frames(1);
    };
    h.dir().run_with_scene(scene_of(h.dir(), {"hub.png"}));
    cache.preload({"makeover.png", "makeup.png"});
    cache.wait_for_preload();
    h.frames(1);
    show({"makeover.png"});
    show({"hub.png"});
    ASSERT_EQ(resident(cache), (std::set<std::string>{"hub.png", "makeover.png"})) << "makeup.png let go";

    cache.preload({"makeover.png", "makeup.png", "hub.png"});  // the hub again
    cache.wait_for_preload();
    h.frames(1);
    EXPECT_EQ(decoder.counts(), (std::map<std::string, int>{{"hub.png", 1}, {"makeover.png", 1}, {"makeup.png", 2}}));
    EXPECT_EQ(resident(cache), (std::set<std::string>{"hub.png", "makeover.png", "makeup.png"}));
    std::size_t calls = decoder.calls().size();
    show({"makeup.png"});
    EXPECT_EQ(decoder.calls().size(), calls) << "the section's first visit finds its image decoded";

    decoder.shut();
    cache.preload({"dressup.png"});
    decoder.wait_for_calls(++calls);  // the worker is on it
    show({});
    show({});  // two scenes on, no one took it: given up on
    cache.preload({"dressup.png"});
    decoder.open();
    cache.wait_for_preload();
    h.frames(1);
    EXPECT_EQ(resident(cache).count("dressup.png"), 1U) << "the decode under way was kept";
    cache.add_image("dressup.png");
    EXPECT_EQ(decoder.counts()["dressup.png"], 1);
    EXPECT_TRUE(h.warnings().empty());
}

// Named groups: the images of the groups asked for, in that order, each once; a name that is no
// group has none, and before the cache has its groups nothing is decoded ahead.
TEST(texture_preload, decodes_the_images_of_named_groups_in_order_each_once) {
    recording_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        h.assets.image(name, 8, 8);
    }
    auto& cache = h.dir().textures();
    cache.set_preload_workers(1);
    cache.preload_groups({"hub"});
    cache.wait_for_preload();
    EXPECT_TRUE(decoder.calls().empty());
    EXPECT_FALSE(cache.has_image_groups());

    cache.set_image_groups(
        {{"title", {"b.png", "a.png"}}, {"hub", {"a.png", "c.png", "b.png"}}, {"makeup", {"d.png"}}});
    ASSERT_TRUE(cache.has_image_groups());
    cache.preload_groups({"hub", "nowhere", "title"});
    cache.wait_for_preload();
    EXPECT_EQ(decoder.calls(), (std::vector<std::string>{"a.png", "c.png", "b.png"}));
}

// The room the workers take counts the decodes under way, reserved from each PNG's header before
// decoding it: with room for two images, two decodes start and the rest wait, and textures of
// scenes gone make way for the next image ahead.
TEST(texture_preload, keeps_to_the_budget_counting_decodes_under_way) {
    recording_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"s0.png", "s1.png", "p0.png", "p1.png", "p2.png", "p3.png", "p4.png"}) {
        h.assets.image(name, 32, 32);  // 4 KiB each
    }
    auto& cache = h.dir().textures();
    cache.set_budget(16 * kib);
    cache.set_preload_workers(3);
    const auto within_budget = [&cache] { EXPECT_LE(cache.bytes() + cache.preloaded_bytes(), cache.budget()); };
    h.dir().run_with_scene(scene_of(h.dir(), {"s0.png", "s1.png"}));
    h.dir().replace_scene(scene_of(h.dir(), {}));
    h.frames(1);
    h.dir().replace_scene(scene_of(h.dir(), {}));
    h.frames(1);  // s0 and s1 belong to no scene now

    decoder.shut();
    cache.preload({"p0.png", "p1.png", "p2.png", "p3.png", "p4.png"});
    decoder.wait_for_calls(4);  // s0, s1, then two workers decoding
    EXPECT_EQ(cache.preloaded_bytes(), 8 * kib) << "two decodes under way, counted";
    within_budget();
    decoder.open();
    cache.wait_for_preload();
    // Two workers decode p0 and p1 side by side, so either may start first.
    std::vector<std::string> calls = decoder.calls();
    if (calls.size() == 4) {
        std::sort(calls.begin() + 2, calls.end());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"s0.png", "s1.png", "p0.png", "p1.png"})) << "no room for a third";
    within_budget();

    // Frame by frame, what is done becomes resident and s0, then s1, make way for the next.
    for (int frame = 0; frame < 3; ++frame) {
        h.frames(1);
        within_budget();
        cache.wait_for_preload();
    }
    EXPECT_EQ(resident(cache), (std::set<std::string>{"p0.png", "p1.png", "p2.png", "p3.png"}));
    EXPECT_EQ(cache.bytes(), 16 * kib);

    // The game's own image takes the place of the least urgent one ahead.
    h.dir().replace_scene(scene_of(h.dir(), {"p0.png", "s0.png"}));
    within_budget();
    EXPECT_EQ(resident(cache), (std::set<std::string>{"p0.png", "p1.png", "p2.png", "s0.png"}));
    EXPECT_TRUE(h.warnings().empty());
}

// A decode's new pixels do not come on top of those let go to make room for them.
TEST(texture_preload, room_is_made_from_the_header_before_decoding) {
    engine::texture_cache* cache = nullptr;
    std::map<std::string, std::size_t> held_while_decoding;
    harness h([&](const std::filesystem::path& file, engine::image& out) {
        held_while_decoding[file.filename().string()] = cache->bytes();
        return engine::decode_png_file(file, out);
    });
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        h.assets.image(name, 32, 32);  // 4 KiB each
    }
    cache = &h.dir().textures();
    cache->set_budget(12 * kib);
    h.dir().run_with_scene(scene_of(h.dir(), {"a.png", "b.png", "c.png"}));
    h.dir().replace_scene(scene_of(h.dir(), {}));
    h.frames(1);
    h.dir().replace_scene(scene_of(h.dir(), {"d.png"}));
    EXPECT_EQ(held_while_decoding["d.png"], 8 * kib);
    EXPECT_EQ(cache->bytes(), 12 * kib);
}

TEST(texture_preload, a_cache_that_goes_while_its_workers_decode_joins_them) {
    harness h;
    fill_folder(h.assets);
    for (int i = 0; i < 5; ++i) {
        engine::texture_cache early(h.assets.path(), [](std::string_view) {});
        std::vector<std::string> all;
        for (int n = 0; n < 24; ++n) {
            all.push_back("img" + std::to_string(n) + ".png");
        }
        early.preload(all);
        early.add_image("img2.png");
    }
}

}  // namespace
