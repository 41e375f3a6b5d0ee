/*
 * Checks how the engine's texture cache turns a file name into a texture: one decode per name, an
 * empty texture and a single warning when that fails, and a byte budget that lets go of pixels no
 * recent scene uses. The tests write small images into the harness's asset folder, ask for them
 * through sprites or the cache itself, then compare pixels, decode counts and the exact warnings.
 * A texture object keeps its address when its pixels are dropped or decoded again, so the tests
 * hold raw pointers across reloads and evictions. The budget tests depend on order, because
 * building a scene asks for its images before the director is handed that scene.
 */
#include "support.h"

#include <engine/sprite.h>
#include <engine/texture_cache.h>

#include <engine/scene.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine_test::harness;

// The PNG decoder, counting its calls by file name.
struct counting_decoder {
    // Keyed by the file name without its folder, so two files of the same name in different
    // folders would share one count.
    std::map<std::string, int> calls;

    // The returned function holds a pointer to this object, so the counter has to outlive the
    // harness that uses it. The tests declare it first, and locals are destroyed in reverse order.
    // A call is counted before the decode, so failed decodes count too.
    engine::image_decoder get() {
        return [this](const std::filesystem::path& file, engine::image& out) {
            ++calls[file.filename().string()];
            return engine::decode_png_file(file, out);
        };
    }
    int total() const {
        int n = 0;
        for (const auto& [name, count] : calls) {
            n += count;
        }
        return n;
    }
};

// A direct request and a sprite's request share one texture per name: star.png is asked for three
// times and decoded once. find() only looks up, so it gives null for moon.png until a sprite has
// asked for it.
TEST(texture_cache, decodes_each_image_once_by_bare_name) {
    counting_decoder decoder;
    harness h(decoder.get());
    h.assets.image("star.png", 64, 32);
    h.assets.image("moon.png", 8, 8);
    auto& cache = h.dir().textures();
    engine::texture* star = cache.add_image("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->width(), 64);
    EXPECT_EQ(star->height(), 32);
    EXPECT_EQ(star->name, "star.png");
    EXPECT_EQ(star->pixels.rgba.size(), 64U * 32U * 4U);
    EXPECT_EQ(cache.add_image("star.png"), star);
    EXPECT_EQ(cache.find("star.png"), star);
    EXPECT_EQ(cache.find("moon.png"), nullptr) << "not loaded before";
    auto s1 = engine::sprite::create(h.dir(), "star.png");
    auto s2 = engine::sprite::create(h.dir(), "moon.png");
    EXPECT_EQ(s1->get_texture(), star);
    EXPECT_EQ(s1->content_size(), (engine::size{64, 32}));
    EXPECT_EQ(s2->content_size(), (engine::size{8, 8}));
    // Comparing the whole map also catches a decode of a name that should not be there.
    EXPECT_EQ(decoder.calls, (std::map<std::string, int>{{"moon.png", 1}, {"star.png", 1}}));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(h.warnings().empty());
}

TEST(texture_cache, names_are_case_sensitive) {
    harness h;
    h.assets.image("star.png", 4, 4);
    auto& cache = h.dir().textures();
    engine::texture* lower = cache.add_image("star.png");
    // No file has this spelling, so the cache has to give a second, empty texture instead of the
    // pixels of star.png. The folder is not empty, so the one warning is about the image alone.
    engine::texture* upper = cache.add_image("Star.png");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower->width(), 4);
    EXPECT_TRUE(upper->pixels.empty());
    EXPECT_EQ(h.warnings().size(), 1U);
}

TEST(texture_cache, reload_all_decodes_every_image_again_from_its_source) {
    counting_decoder decoder;
    harness h(decoder.get());
    h.assets.image("a.png", 4, 4);
    h.assets.image("b.png", 6, 6);
    auto& cache = h.dir().textures();
    engine::texture* a = cache.add_image("a.png");
    engine::texture* b = cache.add_image("b.png");
    // The file does not exist yet. The failed attempt still reaches the decoder, which is why
    // late.png has a count of 2 after the reload below.
    engine::texture* missing = cache.add_image("late.png");
    // Saved by value before the reload: the textures are changed in place, so reading through the
    // pointers afterwards gives only the new numbers.
    const auto gen_a = a->generation;
    const auto gen_b = b->generation;
    h.assets.image("b.png", 12, 10);   // changed on disk meanwhile
    h.assets.image("late.png", 2, 2);  // and one that has turned up
    EXPECT_EQ(cache.reload_all(), 3);
    EXPECT_EQ(decoder.calls, (std::map<std::string, int>{{"a.png", 2}, {"b.png", 2}, {"late.png", 2}}));
    EXPECT_EQ(cache.add_image("a.png"), a) << "the same texture objects, reloaded in place";
    EXPECT_NE(a->generation, gen_a);
    EXPECT_NE(b->generation, gen_b);
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->height(), 10);
    EXPECT_EQ(missing->width(), 2);

    // The director's reload decodes the three images once more, taking the total from 6 to 9. One
    // event is expected although two reloads have run, so the direct reload_all() above must not
    // record one.
    h.dir().reload_graphics();
    EXPECT_EQ(decoder.total(), 9);
    const auto reloaded = h.events().of("textures_reloaded");
    ASSERT_EQ(reloaded.size(), 1U);
    EXPECT_EQ(reloaded[0].field("count"), "3");
}

TEST(texture_cache, refuses_names_with_a_path_in_them) {
    static constexpr const char* refused[] = {
        "../secret.png", "sub/star.png", "sub\\star.png", "..", ".", "a/../star.png", "/star.png", ""};
    counting_decoder decoder;
    harness h(decoder.get());
    h.assets.image("star.png", 4, 4);
    // The file in the subfolder really exists, so an empty texture for sub/star.png comes from the
    // refusal of the name and not from a missing file.
    std::filesystem::create_directories(h.assets.path() / "sub");
    h.assets.image("sub/star.png", 4, 4);
    auto& cache = h.dir().textures();
    for (const char* name : refused) {
        SCOPED_TRACE(::testing::Message() << '"' << name << '"');
        EXPECT_FALSE(engine::is_bare_name(name));
        // Counted afresh for each name, since the harness goes on collecting: three requests for
        // one refused name must add exactly one warning.
        const auto warnings_before = h.warnings().size();
        for (int i = 0; i < 3; ++i) {
            engine::texture* t = cache.add_image(name);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->pixels.empty());
        }
        EXPECT_EQ(h.warnings().size(), warnings_before + 1);
    }
    EXPECT_EQ(decoder.total(), 0);
    // A reload retries images that failed before, as late.png shows in the reload test, but a
    // refused name must not reach the decoder that way either.
    cache.reload_all();
    EXPECT_EQ(decoder.total(), 0) << "refused names stay refused";
}

// Each row is a different way for a file to be unusable. The sprite still gets a texture that is
// not null, with no pixels and a size of zero, so callers need no null check.
TEST(texture_cache, an_image_that_cannot_be_used_is_empty_with_one_warning_per_name_saying_why) {
    harness h;
    h.assets.image("fine.png", 5, 5);
    std::string whole;
    {
        std::ifstream in(h.assets.path() / "fine.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    h.assets.file("broken.png", "this is not a PNG");
    h.assets.file("zero.png", "");
    h.assets.file("half.png", whole.substr(0, whole.size() / 2));
    // The length is that of the PNG signature, with nothing after it. The file therefore passes as
    // a PNG but ends before its header, and is reported as truncated, unlike broken.png.
    h.assets.file("signature.png", std::string("\x89PNG\r\n\x1a\n", 8));
    std::string flipped = whole;
    // A PNG ends with a 12-byte IEND chunk, and the chunk before that ends with a 4-byte checksum.
    // The 20th byte from the end is thus covered by that checksum, and flipping one bit breaks the
    // match while the file keeps its length.
    flipped[flipped.size() - 20] = static_cast<char>(flipped[flipped.size() - 20] ^ 0x10);
    h.assets.file("flipped.png", flipped);
    std::filesystem::create_directories(h.assets.path() / "folder.png");
    ASSERT_EQ(::mkfifo((h.assets.path() / "pipe.png").c_str(), 0600), 0);  // must not wait for a writer
    struct row {
        const char* name;
        const char* warning;
    };
    static constexpr row rows[] = {
        {"nowhere.png", "missing image nowhere.png"},
        {"broken.png", "image broken.png is not a PNG"},
        {"zero.png", "image zero.png is empty"},
        {"half.png", "image half.png is truncated"},
        {"signature.png", "image signature.png is truncated"},
        {"flipped.png", "image flipped.png is corrupt"},
        {"folder.png", "image folder.png is unreadable (a folder)"},
        {"pipe.png", "image pipe.png is unreadable (not a regular file)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto before = h.warnings().size();
        // Four rounds of a sprite and a direct request make eight requests for the name, which
        // together may add only one warning.
        for (int i = 0; i < 4; ++i) {
            auto s = engine::sprite::create(h.dir(), r.name);
            ASSERT_NE(s->get_texture(), nullptr);
            EXPECT_TRUE(s->get_texture()->pixels.empty());
            EXPECT_EQ(s->content_size(), (engine::size{0, 0}));
            EXPECT_EQ(s->bounding_box().extent, (engine::size{0, 0}));
            h.dir().textures().add_image(r.name);
        }
        const auto after = h.warnings();
        ASSERT_EQ(after.size(), before + 1);
        // rfind with position 0 tests for a prefix, so the warning may carry further detail after
        // the expected text.
        EXPECT_EQ(after.back().rfind(r.warning, 0), 0U) << after.back();
    }
    EXPECT_FALSE(h.dir().textures().add_image("fine.png")->pixels.empty());
    // One warning per row and none for fine.png, which still loads after all the failures.
    EXPECT_EQ(h.warnings().size(), std::size(rows));
}

TEST(texture_cache, a_missing_or_empty_asset_folder_is_said_once) {
    struct row {
        const char* what;
        bool make_folder;
        const char* warning;
    };
    static constexpr row rows[] = {{"missing", false, " is missing"}, {"empty", true, " is empty"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        harness h;
        const auto folder = h.assets.path() / "pack";
        if (r.make_folder) {
            std::filesystem::create_directories(folder);
        }
        // A cache of its own, on a subfolder that the harness does not create. Its warnings go
        // through the harness's director so that h.warnings() collects them.
        engine::texture_cache cache(folder, [&](std::string_view line) { h.dir().warn(line); });
        cache.add_image("a.png");
        cache.add_image("b.png");
        std::string text;
        // A failed text read reports its fault through the returned status and adds no warning, so
        // the three expected below are the folder's and one for each image.
        EXPECT_EQ(cache.folder().read_text("c.plist", text).fault, engine::asset_fault::missing);
        const auto warnings = h.warnings();
        ASSERT_EQ(warnings.size(), 3U);
        EXPECT_EQ(warnings[0], "asset folder " + folder.string() + r.warning);
        EXPECT_EQ(warnings[1], "missing image a.png");
        EXPECT_EQ(warnings[2], "missing image b.png");
    }
    // With one image present the folder is neither missing nor empty, so a failed request brings
    // only its own warning.
    harness full;
    full.assets.image("a.png", 2, 2);
    full.dir().textures().add_image("a.png");
    full.dir().textures().add_image("b.png");
    EXPECT_EQ(full.warnings(), (std::vector<std::string>{"missing image b.png"}));
}

TEST(texture_cache, the_folder_is_looked_at_when_a_read_first_fails_and_said_before_that_failure) {
    enum class first { refused_image, missing_image, missing_text, refused_text };
    struct row {
        const char* what;
        first call;
        const char* failure;  // the warning of the call itself, after the folder's; none for text
    };
    static constexpr row rows[] = {
        {"refused image", first::refused_image, "refused image name ../a.png"},
        {"missing image", first::missing_image, "missing image a.png"},
        {"missing text", first::missing_text, nullptr},
        {"refused text", first::refused_text, nullptr},
    };
    for (const bool make_folder : {false, true}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (make_folder ? " in an empty folder" : " in a missing folder"));
            harness h;
            const auto folder = h.assets.path() / "pack";
            if (make_folder) {
                std::filesystem::create_directories(folder);
            }
            // A new cache for each combination, because the folder is reported once per cache and
            // the call under test has to be the first to fail.
            engine::texture_cache cache(folder, [&](std::string_view line) { h.dir().warn(line); });
            std::string text;
            switch (r.call) {
                case first::refused_image: cache.add_image("../a.png"); break;
                case first::missing_image: cache.add_image("a.png"); break;
                case first::missing_text: cache.folder().read_text("c.plist", text); break;
                case first::refused_text: cache.folder().read_text("../c.plist", text); break;
            }
            std::vector<std::string> expected{"asset folder " + folder.string() +
                                              (make_folder ? " is empty" : " is missing")};
            if (r.failure != nullptr) {
                expected.emplace_back(r.failure);
            }
            // Compares the whole list, so the folder's line has to come first and nothing else may
            // be added. For the text rows it is the only line.
            EXPECT_EQ(h.warnings(), expected);
        }
    }
    // Reads that succeed leave the folder unlooked at: emptied later, it is said at the first failure.
    harness h;
    h.assets.image("a.png", 2, 2);
    h.assets.file("c.plist", "text");
    std::string text;
    EXPECT_TRUE(h.dir().textures().folder().read_text("c.plist", text));
    EXPECT_FALSE(h.dir().textures().add_image("a.png")->pixels.empty());
    EXPECT_TRUE(h.warnings().empty());
    std::filesystem::remove(h.assets.path() / "a.png");
    std::filesystem::remove(h.assets.path() / "c.plist");
    // A new name is needed to cause a read, as a.png is still held with its pixels. The second
    // failure, d.png, shows that the folder is not reported again.
    h.dir().textures().add_image("b.png");
    h.dir().textures().add_image("d.png");
    EXPECT_EQ(h.warnings(), (std::vector<std::string>{"asset folder " + h.assets.path().string() + " is empty",
                                                      "missing image b.png", "missing image d.png"}));
}

// --- the byte budget -------------------------------------------------------------------------

constexpr std::size_t kib = 1024;

// A scene whose sprites show `images`.
std::unique_ptr<engine::scene> scene_of(engine::director& dir, std::initializer_list<const char*> images) {
    // Creating a sprite asks the cache for its image, so the decoding, and any eviction to make
    // room, happens here while the previous scene is still running.
    auto s = engine::scene::create(dir);
    for (const char* name : images) {
        s->add_child(engine::sprite::create(dir, name));
    }
    return s;
}

TEST(texture_cache_budget, lets_go_of_the_least_recently_used_images_of_scenes_gone) {
    counting_decoder decoder;
    harness h(decoder.get());
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
        h.assets.image(name, 32, 32);  // 4 KiB each
    }
    auto& cache = h.dir().textures();
    // Room for three images: 32 x 32 pixels at 4 bytes each is 4096 bytes. The scene of a and b
    // takes 8 KiB, and c then fills the budget exactly.
    cache.set_budget(12 * kib);
    h.dir().run_with_scene(scene_of(h.dir(), {"a.png", "b.png"}));
    engine::texture* a = cache.find("a.png");
    engine::texture* b = cache.find("b.png");
    h.dir().replace_scene(scene_of(h.dir(), {"c.png"}));
    h.frames(1);
    cache.add_image("b.png");  // asked for again: b is now more recent than a
    EXPECT_EQ(cache.bytes(), 12 * kib);

    // Two scenes on, a and b belong to no scene; d needs room and a, the older, goes.
    h.dir().replace_scene(scene_of(h.dir(), {"c.png"}));
    h.frames(1);
    const auto a_generation = a->generation;
    // Building this scene would bring the cache to 16 KiB, so 4 KiB must go. The checks come
    // before the next frame because a is let go while the scene is built, not when it starts.
    h.dir().replace_scene(scene_of(h.dir(), {"d.png"}));
    EXPECT_EQ(cache.find("a.png"), a) << "the same object";
    EXPECT_TRUE(a->pixels.empty());
    EXPECT_NE(a->generation, a_generation) << "renderers see it changed";
    EXPECT_FALSE(b->pixels.empty());
    EXPECT_EQ(cache.bytes(), 12 * kib);
    h.frames(1);

    // Asked for by name, a is decoded again in place; b, the least recent now, goes for it.
    EXPECT_EQ(cache.add_image("a.png"), a);
    EXPECT_EQ(a->width(), 32);
    EXPECT_TRUE(b->pixels.empty());
    EXPECT_EQ(decoder.calls["a.png"], 2);
    EXPECT_LE(cache.bytes(), cache.budget());
    EXPECT_TRUE(h.warnings().empty());
}

TEST(texture_cache_budget, leaves_out_an_image_that_does_not_fit_beside_those_in_use) {
    harness h;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        h.assets.image(name, 32, 32);
    }
    h.assets.image("big.png", 64, 64);  // 16 KiB: more than the whole budget
    auto& cache = h.dir().textures();
    // The two images shown take 8 KiB. Adding c would make 12 KiB, over the limit, and neither a
    // nor b may be dropped for it.
    cache.set_budget(10 * kib);
    h.dir().run_with_scene(scene_of(h.dir(), {"a.png", "b.png"}));
    auto* c = h.add(engine::sprite::create(h.dir(), "c.png"));
    EXPECT_TRUE(c->get_texture()->pixels.empty()) << "a and b are shown: nothing may go";
    // Asked for twice, by a sprite and directly, to show that the second request adds no warning.
    h.add(engine::sprite::create(h.dir(), "big.png"));
    cache.add_image("big.png");
    EXPECT_EQ(cache.bytes(), 8 * kib);
    EXPECT_FALSE(cache.find("a.png")->pixels.empty());
    const auto warnings = h.warnings();
    ASSERT_EQ(warnings.size(), 2U) << "one for each name, however often asked for";
    EXPECT_EQ(warnings[0], "image c.png is left out (4096 bytes do not fit the texture budget of 10240 bytes)");
    EXPECT_NE(warnings[1].find("big.png is left out"), std::string::npos);

    // With room again, an image left out is decoded when next asked for.
    cache.set_budget(64 * kib);
    EXPECT_EQ(cache.add_image("c.png")->width(), 32);
    EXPECT_EQ(h.warnings().size(), 2U);
}

TEST(sprite_set_texture, keeps_the_texture_rect_and_set_texture_whole_shows_all) {
    harness h;
    h.assets.image("sheet.png", 64, 32);
    h.assets.image("other.png", 128, 128);
    auto s = engine::sprite::create(h.dir(), "sheet.png");
    EXPECT_EQ(s->texture_rect(), (engine::rect{{0, 0}, {64, 32}}));
    const engine::rect part{{8, 4}, {16, 8}};
    s->set_texture_rect(part);
    EXPECT_EQ(s->content_size(), (engine::size{16, 8}));
    engine::texture* other = h.dir().textures().add_image("other.png");
    // The new texture is 128 x 128, yet the sprite keeps showing the 16 x 8 part at (8, 4), so its
    // size stays the same too. Only set_texture_whole() resets the rect to the full texture.
    s->set_texture(other);
    EXPECT_EQ(s->get_texture(), other);
    EXPECT_EQ(s->texture_rect(), part);
    EXPECT_EQ(s->content_size(), (engine::size{16, 8}));
    s->set_texture_whole(other);
    EXPECT_EQ(s->texture_rect(), (engine::rect{{0, 0}, {128, 128}}));
    EXPECT_EQ(s->content_size(), (engine::size{128, 128}));
}

}  // namespace
