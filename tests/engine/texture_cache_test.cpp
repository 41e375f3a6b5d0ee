/*
 * Checks how the texture cache loads, shares, reloads and refuses images, and how a sprite's
 * visible part follows its texture. Each test fills the harness's asset folder, asks for images by
 * name through the cache or a sprite, and then looks at the textures and the recorded warnings.
 * Where it matters how often a file was read, a decoder that counts its calls is put in place of
 * the cache's own.
 */
#include "support.h"

#include <engine/sprite.h>
#include <engine/texture_cache.h>

#include <map>
#include <string>

namespace {

using engine_test::harness;

// The PNG decoder, counting its calls by file name.
struct counting_decoder {
    std::map<std::string, int> calls;

    // The returned function points back at this object, so the counter has to outlive the harness
    // that uses it; the tests declare it first for that reason. A call is counted before decoding,
    // so failed attempts count too.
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
    // The file is on disk, yet find() only looks among loaded textures and does not load it.
    EXPECT_EQ(cache.find("moon.png"), nullptr) << "not loaded before";
    auto s1 = engine::sprite::create(h.dir(), "star.png");
    auto s2 = engine::sprite::create(h.dir(), "moon.png");
    EXPECT_EQ(s1->get_texture(), star);
    EXPECT_EQ(s1->content_size(), (engine::size{64, 32}));
    EXPECT_EQ(s2->content_size(), (engine::size{8, 8}));
    // star.png was asked for three times, twice through the cache and once by a sprite, and
    // decoded once. Comparing the whole map also shows that no other file was read.
    EXPECT_EQ(decoder.calls, (std::map<std::string, int>{{"moon.png", 1}, {"star.png", 1}}));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(h.warnings().empty());
}

TEST(texture_cache, names_are_case_sensitive) {
    harness h;
    h.assets.image("star.png", 4, 4);
    auto& cache = h.dir().textures();
    engine::texture* lower = cache.add_image("star.png");
    engine::texture* upper = cache.add_image("Star.png");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower->width(), 4);
    // Only the lower-case file was written, so the other spelling gets a texture of its own, which
    // stays empty and accounts for the single warning.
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
    // No such file exists yet, but the cache still keeps an entry for the name, which is why the
    // reload below counts 3.
    engine::texture* missing = cache.add_image("late.png");
    // Copied out now, because the reload changes these same texture objects.
    const auto gen_a = a->generation;
    const auto gen_b = b->generation;
    h.assets.image("b.png", 12, 10);   // changed on disk meanwhile
    h.assets.image("late.png", 2, 2);  // and one that has turned up
    EXPECT_EQ(cache.reload_all(), 3);
    // The failed first attempt at late.png went through the decoder as well, so it stands at 2
    // like the others.
    EXPECT_EQ(decoder.calls, (std::map<std::string, int>{{"a.png", 2}, {"b.png", 2}, {"late.png", 2}}));
    EXPECT_EQ(cache.add_image("a.png"), a) << "the same texture objects, reloaded in place";
    EXPECT_NE(a->generation, gen_a);
    EXPECT_NE(b->generation, gen_b);
    EXPECT_EQ(b->width(), 12);
    EXPECT_EQ(b->height(), 10);
    EXPECT_EQ(missing->width(), 2);

    h.dir().reload_graphics();
    // Three names decoded twice make 6, and this second reload adds 3. The add_image call in
    // between decoded nothing.
    EXPECT_EQ(decoder.total(), 9);
    const auto reloaded = h.events().of("textures_reloaded");
    // Two reloads have run but only one event is recorded: reload_graphics() reports it, a direct
    // reload_all() does not.
    ASSERT_EQ(reloaded.size(), 1U);
    EXPECT_EQ(reloaded[0].field("count"), "3");
}

TEST(texture_cache, refuses_names_with_a_path_in_them) {
    static constexpr const char* refused[] = {
        "../secret.png", "sub/star.png", "sub\\star.png", "..", ".", "a/../star.png", "/star.png", ""};
    counting_decoder decoder;
    harness h(decoder.get());
    h.assets.image("star.png", 4, 4);
    std::filesystem::create_directories(h.assets.path() / "sub");
    // This file really exists, so "sub/star.png" is refused for its form and not because nothing
    // is there.
    h.assets.image("sub/star.png", 4, 4);
    auto& cache = h.dir().textures();
    for (const char* name : refused) {
        SCOPED_TRACE(::testing::Message() << '"' << name << '"');
        EXPECT_FALSE(engine::texture_cache::is_bare_name(name));
        // Counted afresh for each name, so that three requests for one name must add exactly one
        // warning.
        const auto warnings_before = h.warnings().size();
        for (int i = 0; i < 3; ++i) {
            engine::texture* t = cache.add_image(name);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->pixels.empty());
        }
        EXPECT_EQ(h.warnings().size(), warnings_before + 1);
    }
    EXPECT_EQ(decoder.total(), 0);
    // A missing image is tried again on reload, as late.png shows above; a refused name must not
    // reach the decoder even then.
    cache.reload_all();
    EXPECT_EQ(decoder.total(), 0) << "refused names stay refused";
}

TEST(texture_cache, a_missing_or_unreadable_image_is_empty_with_one_warning_per_name) {
    harness h;
    h.assets.file("broken.png", "this is not a PNG");
    // Just the eight signature bytes: the file starts as a PNG does and ends before any image
    // data.
    h.assets.file("truncated.png", std::string("\x89PNG\r\n\x1a\n", 8));
    h.assets.image("fine.png", 5, 5);
    for (const char* name : {"nowhere.png", "broken.png", "truncated.png"}) {
        SCOPED_TRACE(name);
        const auto before = h.warnings().size();
        // Each round asks twice, through a sprite and through the cache, so eight requests for a
        // name share one warning.
        for (int i = 0; i < 4; ++i) {
            auto s = engine::sprite::create(h.dir(), name);
            ASSERT_NE(s->get_texture(), nullptr);
            EXPECT_TRUE(s->get_texture()->pixels.empty());
            EXPECT_EQ(s->content_size(), (engine::size{0, 0}));
            EXPECT_EQ(s->bounding_box().extent, (engine::size{0, 0}));
            h.dir().textures().add_image(name);
        }
        const auto after = h.warnings();
        // Fatal on a mismatch, since back() below needs a list that is not empty.
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_NE(after.back().find(name), std::string::npos) << after.back();
    }
    h.dir().textures().add_image("fine.png");
    // The readable image adds nothing to the three warnings of the bad names.
    EXPECT_EQ(h.warnings().size(), 3U);
}

TEST(sprite_set_texture, keeps_the_texture_rect_and_set_texture_whole_shows_all) {
    harness h;
    h.assets.image("sheet.png", 64, 32);
    h.assets.image("other.png", 128, 128);
    auto s = engine::sprite::create(h.dir(), "sheet.png");
    EXPECT_EQ(s->texture_rect(), (engine::rect{{0, 0}, {64, 32}}));
    // Smaller than either image and away from the corner, so a rect that was kept cannot be
    // mistaken for one reset to the full 128 x 128.
    const engine::rect part{{8, 4}, {16, 8}};
    s->set_texture_rect(part);
    EXPECT_EQ(s->content_size(), (engine::size{16, 8}));
    engine::texture* other = h.dir().textures().add_image("other.png");
    s->set_texture(other);
    EXPECT_EQ(s->get_texture(), other);
    EXPECT_EQ(s->texture_rect(), part);
    EXPECT_EQ(s->content_size(), (engine::size{16, 8}));
    // Given the texture the sprite already has, this must still widen the rect to the whole image.
    s->set_texture_whole(other);
    EXPECT_EQ(s->texture_rect(), (engine::rect{{0, 0}, {128, 128}}));
    EXPECT_EQ(s->content_size(), (engine::size{128, 128}));
}

}  // namespace
