// The pack's list of the images each screen asks for: names with spaces, parentheses and the
// format's own words read back as written; every kind of bad text reads as no list at all; and a
// folder whose list is missing or bad gives no decode-ahead and says nothing; and a director
// reads the list once, on its first decode-ahead.
#include "common/design_space.h"
#include "common/screen_images.h"

#include "support/fixture_pack.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/images/png_decoder.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using salon::screen_id;
using salon::screen_images;

// Names that could be taken for the format's own lines, such as "end" and "screen hub", or lose a
// leading space. One name stands under two screens, which is allowed, and title and hub get no
// images at all.
screen_images odd_names() {
    screen_images list;
    list.of(screen_id::loading) = {"Portrait_BG.png"};
    list.of(screen_id::makeup) = {"Blush_Use (1).png", "More (1).png",    "Eye_Brow_Use_(10).png", "end",
                                  "screen hub",        "# not a comment", " leading space.png"};
    list.of(screen_id::dressup) = {"Blush_Use (1).png"};
    return list;
}

TEST(screen_images, names_with_spaces_parentheses_and_the_formats_words_read_back_as_written) {
    const screen_images list = odd_names();
    const auto back = salon::parse_screen_images(salon::format_screen_images(list));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, list);
    // A screen without images reads back as an empty list, not as an error.
    EXPECT_TRUE(back->of(screen_id::title).empty());
}

// Each text breaks the format in one way, and the parser must then return no list at all rather
// than the part it could read.
TEST(screen_images, a_text_that_is_not_such_a_list_is_none) {
    // The formatter's own output is the base for the cut and the trailing cases, so nothing but
    // the cut or the added line can make them fail.
    const std::string good = salon::format_screen_images(odd_names());
    struct bad_text {
        const char* why;
        std::string text;
    };
    // A good text is the first line, then screen lines each followed by its image lines, then
    // "end" with a line break and nothing after it. The noise row gives its length, 16, because
    // the bytes contain zeros: without it the string would stop after the first 8.
    const bad_text cases[] = {
        {"empty", ""},
        {"another first line", "salon screen images 2\nscreen title\nimage a.png\nend\n"},
        {"line ends of another system", "salon screen images 1\r\nscreen title\r\nimage a.png\r\nend\r\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no end line", "salon screen images 1\nscreen title\nimage a.png\n"},
        {"no line break after end", "salon screen images 1\nscreen title\nend"},
        {"something after end", good + "image b.png\n"},
        {"an unknown screen", "salon screen images 1\nscreen shop\nimage a.png\nend\n"},
        {"a screen named twice", "salon screen images 1\nscreen hub\nimage a.png\nscreen hub\nend\n"},
        {"an image before any screen", "salon screen images 1\nimage a.png\nscreen hub\nend\n"},
        {"a name with a path", "salon screen images 1\nscreen hub\nimage ../a.png\nend\n"},
        {"a name with a folder", "salon screen images 1\nscreen hub\nimage sub/a.png\nend\n"},
        {"an empty name", "salon screen images 1\nscreen hub\nimage \nend\n"},
        {"a line of no known kind", "salon screen images 1\nscreen hub\npicture a.png\nend\n"},
        {"a blank line", "salon screen images 1\nscreen hub\n\nend\n"},
        {"noise", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const bad_text& c : cases) {
        EXPECT_FALSE(salon::parse_screen_images(c.text).has_value()) << c.why;
    }
}

// The list as the game reads it from the asset folder, and what the folder's warning sink hears.
struct folder_read {
    screen_images list;
    // Owned copies, since the sink is handed only a view of each text.
    std::vector<std::string> warnings;
};

folder_read read_from(const salon::testing::fixture_pack& pack) {
    folder_read out;
    // The sink writes into out by reference, so out is declared first and outlives the folder.
    // Each call opens the folder anew, so a read sees the pack as it is now.
    engine::asset_folder folder(pack.dir(), [&](std::string_view w) { out.warnings.emplace_back(w); });
    out.list = salon::read_screen_images(folder);
    return out;
}

// One pack goes through four states in turn: no list, a list without its end line, a directory
// under the list's name, and a good list.
TEST(screen_images, a_missing_or_bad_list_in_the_folder_means_no_decode_ahead_and_no_warning) {
    salon::testing::fixture_pack pack;
    pack.image("Portrait_BG.png", 4, 4);  // not an empty folder, which the folder itself would say
    const folder_read missing = read_from(pack);
    EXPECT_TRUE(missing.list.empty());
    EXPECT_TRUE(missing.warnings.empty());

    pack.file(salon::screen_images_file, "salon screen images 1\nscreen hub\nimage a.png\n");
    const folder_read bad = read_from(pack);
    EXPECT_TRUE(bad.list.empty());
    EXPECT_TRUE(bad.warnings.empty());

    const std::filesystem::path file = pack.dir() / std::string(salon::screen_images_file);
    std::filesystem::remove(file);
    // The name now exists but cannot be read as a text file, which must count as no list too.
    std::filesystem::create_directory(file);
    const folder_read folder = read_from(pack);
    EXPECT_TRUE(folder.list.empty());
    EXPECT_TRUE(folder.warnings.empty());

    // The empty directory has to go before a file can be written under the same name.
    std::filesystem::remove(file);
    pack.file(salon::screen_images_file, salon::format_screen_images(odd_names()));
    const folder_read good = read_from(pack);
    // The good list comes through the same path, which shows that the empty results above were due
    // to the bad lists.
    EXPECT_EQ(good.list, odd_names());
    EXPECT_TRUE(good.warnings.empty());
}

// A fresh director on a fixture pack, on the recording host.
class fixture_game {
public:
    explicit fixture_game(const std::filesystem::path& pack)
        : audio_{trace_, host_, pack}, dir_{engine::director_config{&audio_, &host_, pack, {}, salon::design_size}} {}
    engine::director& dir() { return dir_; }

    // What the director has decoded ahead, once its workers are done.
    std::set<std::string> decoded_ahead() {
        engine::texture_cache& cache = dir_.textures();
        // The order matters: the workers must be done before their results are taken, and the
        // results taken before the resident textures are listed. The names add up over calls, as
        // textures from an earlier decode-ahead may still be resident.
        cache.wait_for_preload();
        cache.take_decoded_ahead();
        std::set<std::string> names;
        cache.for_each_resident([&names](const engine::texture& t) { names.insert(t.name); });
        return names;
    }
    bool quiet() const { return trace_.of("warning").empty(); }

private:
    // Members are built in this order and destroyed in reverse. The host and audio use the trace,
    // and the director gets pointers to audio and host, so it must stay last.
    engine::contract::trace trace_;
    engine::contract::recording_host host_{trace_};
    engine::contract::recording_audio audio_;
    engine::director dir_;
};

TEST(screen_images, a_director_reads_the_list_once_and_a_new_one_reads_it_anew) {
    salon::testing::fixture_pack pack;
    pack.images({{"a.png", 4, 4}, {"b.png", 4, 4}, {"c.png", 4, 4}});
    // Replaces the whole list file; screens other than hub and makeup are left without images.
    const auto write_list = [&pack](std::vector<std::string> hub, std::vector<std::string> makeup) {
        screen_images list;
        list.of(screen_id::hub) = std::move(hub);
        list.of(screen_id::makeup) = std::move(makeup);
        pack.file(salon::screen_images_file, salon::format_screen_images(list));
    };
    write_list({"a.png"}, {"b.png"});
    fixture_game first(pack.dir());
    salon::decode_ahead(first.dir(), {screen_id::hub});
    EXPECT_EQ(first.decoded_ahead(), (std::set<std::string>{"a.png"}));

    write_list({"c.png"}, {"b.png"});
    // By now the file gives c.png for the hub. Getting b.png shows that this second call does
    // decode, and the absence of c.png that it still goes by the first list.
    salon::decode_ahead(first.dir(), {screen_id::makeup, screen_id::hub});
    EXPECT_EQ(first.decoded_ahead(), (std::set<std::string>{"a.png", "b.png"})) << "the list it read first";
    fixture_game second(pack.dir());
    salon::decode_ahead(second.dir(), {screen_id::hub});
    EXPECT_EQ(second.decoded_ahead(), (std::set<std::string>{"c.png"}));

    // A list missing on the first decode-ahead stays missing for that director: no decode-ahead.
    std::filesystem::remove(pack.dir() / std::string(salon::screen_images_file));
    fixture_game third(pack.dir());
    salon::decode_ahead(third.dir(), {screen_id::hub});
    write_list({"a.png"}, {"b.png"});
    // The list is on disk again and names a.png for the hub, yet the set must stay empty.
    salon::decode_ahead(third.dir(), {screen_id::hub});
    EXPECT_EQ(third.decoded_ahead(), (std::set<std::string>{}));
    EXPECT_TRUE(first.quiet() && second.quiet() && third.quiet());
}

}  // namespace
