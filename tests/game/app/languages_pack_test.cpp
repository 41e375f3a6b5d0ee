// The game in other languages on the generated pack: the same story played in English, German,
// Arabic and Chinese gives the same trace, and screenshots that differ only where the word images
// are drawn. Where that is comes from a pack whose language folder holds each word image as a solid
// block of one colour: where it changes the English screens is the word images' footprint.

#include "driver/driver.h"
#include "driver/script.h"

#include "assetgen/languages.hpp"
#include "support/fixture_pack.h"

#include <engine/images/png_decoder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The title, the hub, and the makeup's and the dress-up's category panels.
constexpr std::string_view story = R"(
    wait 12.6
    tap 657 405
    wait 1.5
    screenshot SHOT_title.png
    tap 590 397
    wait 1
    screenshot SHOT_hub.png
    tap 576 773
    wait 2
    screenshot SHOT_makeup.png
    back
    wait 1
    tap 376 348
    wait 2
    screenshot SHOT_dressup.png
)";
constexpr std::size_t shots = 4;

struct played {
    std::string trace;
    std::vector<engine::image> pictures;
};

played play(const fs::path& assets, const std::string& language, const std::string& tag) {
    std::string script(story);
    for (std::size_t at = script.find("SHOT"); at != std::string::npos; at = script.find("SHOT", at)) {
        script.replace(at, 4, "lang_" + tag);
    }
    std::ostringstream trace;
    salon::driver::options opts;
    opts.asset_dir = assets;
    opts.language = language;
    opts.trace_out = &trace;
    played out;
    {
        salon::driver::headless_driver driver(opts);
        std::istringstream in(script);
        const auto parsed = salon::driver::parse_script(in);
        EXPECT_FALSE(parsed.error.has_value());
        std::vector<std::string> files;
        for (const auto& c : parsed.commands) {
            EXPECT_TRUE(driver.play(c)) << tag;
            if (c.what == salon::driver::command::verb::screenshot) {
                files.push_back(c.file);
            }
        }
        for (const std::string& f : files) {
            engine::image picture;
            EXPECT_TRUE(engine::decode_png_file(f, picture)) << f;
            out.pictures.push_back(std::move(picture));
        }
    }
    out.trace = trace.str();
    return out;
}

// Pixels that differ between two screenshots of one size, as a mask.
std::vector<bool> differing(const engine::image& a, const engine::image& b) {
    std::vector<bool> out(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            out[i] = out[i] || a.rgba[4 * i + c] != b.rgba[4 * i + c];
        }
    }
    return out;
}

// The pack with its base files as they are and a language folder ("de") in which every image with
// words is a solid magenta block of its size.
class words_as_blocks {
public:
    words_as_blocks() {
        for (const fs::directory_entry& e : fs::directory_iterator(SALON_ASSET_DIR)) {
            if (e.is_regular_file()) {
                fs::create_symlink(e.path(), pack_.dir() / e.path().filename());
            }
        }
        fs::create_directories(pack_.dir() / "de");
        for (const assetgen::asset_row& row : assetgen::manifest_rows()) {
            if (assetgen::has_words(*row.entry) && row.entry->kind == assetgen::asset_kind::image) {
                salon::testing::write_png(pack_.dir() / "de" / row.name, row.entry->width, row.entry->height,
                                          0xFF00FFFFU);
            }
        }
    }
    const fs::path& dir() const { return pack_.dir(); }

private:
    salon::testing::fixture_pack pack_;
};

TEST(languages_on_the_pack, change_the_words_and_nothing_else) {
    const played english = play(SALON_ASSET_DIR, "en", "en");
    ASSERT_EQ(english.pictures.size(), shots);
    const words_as_blocks blocks;
    const played footprint = play(blocks.dir(), "de", "blocks");
    ASSERT_EQ(footprint.pictures.size(), shots);
    EXPECT_EQ(footprint.trace, english.trace);

    for (const std::string language : {"de", "ar", "zh-Hans"}) {
        SCOPED_TRACE(language);
        const played other = play(SALON_ASSET_DIR, language, language);
        EXPECT_EQ(other.trace, english.trace) << "the trace is the same in every language";
        ASSERT_EQ(other.pictures.size(), shots);
        for (std::size_t k = 0; k < shots; ++k) {
            SCOPED_TRACE(k);
            const std::vector<bool> words = differing(english.pictures[k], footprint.pictures[k]);
            const std::vector<bool> changed = differing(english.pictures[k], other.pictures[k]);
            std::size_t inside = 0;
            std::size_t outside = 0;
            for (std::size_t i = 0; i < changed.size(); ++i) {
                if (changed[i]) {
                    ++(words[i] ? inside : outside);
                }
            }
            EXPECT_GT(inside, 500u) << "the words did not change";
            EXPECT_EQ(outside, 0u) << "pixels changed away from the word images";
        }
    }
}

// A language the game does not have plays in English, said once.
TEST(languages_on_the_pack, an_unknown_one_plays_in_english_with_one_warning) {
    std::ostringstream english;
    std::ostringstream unknown;
    for (auto [language, trace] : {std::pair{"en", &english}, std::pair{"ja_JP.UTF-8", &unknown}}) {
        salon::driver::options opts;
        opts.asset_dir = SALON_ASSET_DIR;
        opts.language = language;
        opts.trace_out = trace;
        salon::driver::headless_driver driver(opts);
        std::istringstream in("wait 1\n");
        for (const auto& c : salon::driver::parse_script(in).commands) {
            driver.play(c);
        }
    }
    const std::string warning =
        R"({"t": 0, "ev": "warning", "text": "no words for the language \"ja_JP.UTF-8\": playing in English"})"
        "\n";
    EXPECT_EQ(unknown.str(), warning + english.str());
}

}  // namespace
