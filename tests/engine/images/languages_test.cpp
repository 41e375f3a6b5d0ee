// The player's language: which of the game's languages a code or locale names, the choice among a
// host's preferences, and the asset lookup that takes the language's own file before the base one.
#include "support/fixture_pack.h"

#include <engine/asset_folder.h>
#include <engine/contract/trace.h>
#include <engine/languages.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(languages, a_code_or_locale_names_one_of_the_games_languages) {
    struct row {
        const char* tag;
        std::optional<std::string_view> code;
    };
    const std::vector<row> rows{
        {"de", "de"},
        {"de_DE.UTF-8", "de"},
        {"DE-at", "de"},
        {"tr_TR.UTF-8@euro", "tr"},
        {"en-GB", "en"},
        {"pt-BR", "pt-BR"},
        {"pt_PT", "pt-BR"},  // the one Portuguese there is
        {"zh-Hans-CN", "zh-Hans"},
        {"zh_TW", "zh-Hans"},  // the one Chinese there is
        {"ar_EG", "ar"},
        {"nl-BE", "nl"},
        {"ja_JP", std::nullopt},
        {"C", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const row& r : rows) {
        EXPECT_EQ(engine::language_of(r.tag), r.code) << '"' << r.tag << '"';
    }
}

TEST(languages, the_first_known_preference_wins_and_an_unknown_one_is_said_once) {
    struct row {
        std::vector<std::string> tags;
        std::string_view code;
        std::string warning;
    };
    const std::vector<row> rows{
        {{}, "en", ""},
        {{"C.UTF-8"}, "en", ""},
        {{"POSIX", ""}, "en", ""},
        {{"ja", "fr-CA", "de"}, "fr", ""},
        {{"ja"}, "en", "no words for the language \"ja\": playing in English"},
        {{"ja", "ko"}, "en", "no words for the language \"ja\": playing in English"},
        {{"x\n\xff" + std::string(50, 'y')},
         "en",
         "no words for the language \"x??" + std::string(37, 'y') + "...\": playing in English"},
    };
    for (const row& r : rows) {
        const engine::language_choice c = engine::choose_language(r.tags);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.warning, r.warning);
    }
}

class language_folder : public ::testing::Test {
protected:
    void SetUp() override {
        pack_.image("Play.png", 40, 20);
        pack_.image("Face.png", 10, 10);
        std::filesystem::create_directories(pack_.dir() / "de");
        salon::testing::write_png(pack_.dir() / "de" / "Play.png", 60, 20);
        std::filesystem::create_directories(pack_.dir() / "fr" / "Play.png");  // a folder is no file
    }
    salon::testing::fixture_pack pack_;
};

TEST_F(language_folder, the_languages_own_file_comes_first_then_the_base_one) {
    const std::filesystem::path& dir = pack_.dir();
    struct row {
        const char* language;
        const char* name;
        std::filesystem::path file;
    };
    const std::vector<row> rows{
        {"de", "Play.png", dir / "de" / "Play.png"}, {"de", "Face.png", dir / "Face.png"},
        {"de", "Gone.png", dir / "Gone.png"},        {"fr", "Play.png", dir / "Play.png"},
        {"en", "Play.png", dir / "Play.png"},        {"", "Play.png", dir / "Play.png"},
        {"es", "Play.png", dir / "Play.png"},  // no folder of its own
    };
    for (const row& r : rows) {
        EXPECT_EQ(engine::asset_place(dir, r.language).file(r.name), r.file) << r.language << " " << r.name;
    }
}

// The texture cache, its decode-ahead and the sounds' check all read through the lookup ("wow.mp3"
// is only in the German folder); a name missing in both places is one warning, with the name as
// the game asks for it.
TEST_F(language_folder, the_cache_and_the_sounds_read_the_languages_files) {
    engine::contract::trace trace;
    engine::contract::recording_host host(trace);
    {
        engine::texture_cache cache(engine::asset_place(pack_.dir(), "de"), engine::warnings_to(host));
        cache.preload({"Play.png"});
        EXPECT_EQ(cache.add_image("Play.png")->width(), 60);
        EXPECT_EQ(cache.add_image("Face.png")->width(), 10);
        EXPECT_EQ(cache.add_image("Gone.png")->width(), 0);
    }
    {
        engine::texture_cache cache(engine::asset_place(pack_.dir(), "en"), engine::warnings_to(host));
        EXPECT_EQ(cache.add_image("Play.png")->width(), 40);
    }
    pack_.file("de/wow.mp3", "only in German");
    engine::contract::recording_audio audio(trace, host, engine::asset_place(pack_.dir(), "de"));
    audio.play_effect("wow.mp3", false);
    audio.play_effect("ohno.mp3", false);
    std::vector<std::string> warnings;
    for (const auto& e : trace.of("warning")) {
        warnings.push_back(e.text("text"));
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"missing image Gone.png", "missing sound ohno.mp3"}));
}

}  // namespace
