// The whole game played through on a broken asset folder: every file missing, every file cut to
// half its length, every file replaced by noise. The game must neither crash nor trip a sanitizer,
// keep every rule the monkey checks after every frame, still go from screen to screen where the
// buttons it needs are drawn from good files, and say in its warnings what is wrong.
//
// The play goes through every screen: each screen is entered right after the folder is broken, so
// it is built from broken files, then a new surface reloads every texture from the broken files
// and the screen's main buttons are tapped; before the next screen the good files come back (with
// another surface) so that the way on can be found.

#include "monkey.h"

#include <engine/scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using salon::monkey::session;

enum class fault { missing, half, noise };

// Each fault, and what the warnings say of a broken image and a broken particle description: one
// of the reasons listed (separated by |).
struct fault_row {
    fault what;
    const char* name;
    std::string_view image_reasons;
    std::string_view description_reasons;
};

constexpr fault_row faults[] = {
    {fault::missing, "missing", "missing image ", "missing particle description "},
    {fault::half, "half", " is truncated| is corrupt| is empty| is not a PNG", "bad particle description "},
    {fault::noise, "noise", " is not a PNG", "bad particle description "},
};

// Test names and failure messages show the fault by its name.
void PrintTo(const fault_row& f, std::ostream* out) { *out << f.name; }

// True when `line` holds one of the `|`-separated `reasons`.
bool names_one_of(const std::string& line, std::string_view reasons) {
    for (std::size_t i = 0; i <= reasons.size();) {
        const std::size_t j = std::min(reasons.find('|', i), reasons.size());
        if (line.find(reasons.substr(i, j - i)) != std::string::npos) {
            return true;
        }
        i = j + 1;
    }
    return false;
}

// Every warning about an image or a particle description says why, as the fault expects.
void expect_reasons(const std::vector<std::string>& warnings, const fault_row& f) {
    for (const auto& w : warnings) {
        if (w.find(".png") != std::string::npos && w.find("image") != std::string::npos) {
            EXPECT_TRUE(names_one_of(w, f.image_reasons)) << f.name << ": " << w;
        } else if (w.find(".plist") != std::string::npos) {
            EXPECT_TRUE(names_one_of(w, f.description_reasons)) << f.name << ": " << w;
            if (f.what != fault::missing) {
                EXPECT_GT(w.size(), w.find(": ") + 2) << "no reason after the name: " << w;
            }
        }
    }
}

// A copy of the generated pack in a fresh folder, which can be broken and mended.
class asset_copy {
public:
    asset_copy() {
        static int serial = 0;
        // In memory where there is such a folder: the pack is copied and broken several times.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        dir_ = base / ("salon-asset-fault-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        mend();
    }
    ~asset_copy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    asset_copy(const asset_copy&) = delete;
    asset_copy& operator=(const asset_copy&) = delete;

    const fs::path& dir() const { return dir_; }

    void mend() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(SALON_ASSET_DIR)) {
            if (e.is_regular_file()) {
                fs::copy_file(e.path(), dir_ / e.path().filename());
            }
        }
    }

    void do_break(fault f) {
        std::mt19937 noise(1234);
        for (const auto& e : fs::directory_iterator(dir_)) {
            const auto size = fs::file_size(e.path());
            switch (f) {
                case fault::missing: fs::remove(e.path()); break;
                case fault::half: fs::resize_file(e.path(), size / 2); break;
                case fault::noise: {
                    // Noise of the file's length, up to 64 KiB: garbage all the same.
                    std::string bytes(std::min<std::uintmax_t>(size, 64 * 1024), '\0');
                    for (std::size_t i = 0; i < bytes.size(); i += 4) {
                        const auto r = static_cast<std::uint32_t>(noise());
                        std::memcpy(&bytes[i], &r, std::min<std::size_t>(4, bytes.size() - i));
                    }
                    std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << bytes;
                    break;
                }
            }
        }
    }

private:
    fs::path dir_;
};

// The play: script lines, with "!break" and "!mend" for what happens to the folder. A sprite built
// from a broken file has no size, but a tap right on its position still hits it: the way on taps
// there (the signs hang from their top centre). While the folder is broken the buttons that lead
// elsewhere are left alone; the back key leaves a section.
constexpr const char* play_through = R"(
wait 12.6
!break
tap 657 405           # Play: the title is built from broken files
wait 1.5
surface 768 1024      # and every texture reloaded from them
tap 400 778
tap 590 204
tap 666 80
wait 1
!mend
surface 768 1024
wait 0.5
tap 590 397           # on to the hub
!break
wait 1
surface 768 1024
tap 543 80
tap 666 80
wait 1
!mend
surface 768 1024
wait 0.5
!break
tap 192 898           # the spa, from broken files
wait 2
surface 768 1024
tap 118 140
drag 118 140 406 435 0.5
tap 389 91
tap 640 100
tap 710 191
wait 0.5
tap 710 191
wait 0.5
drag 240 100 406 500 0.5
wait 2
back
wait 1
!mend
surface 768 1024
wait 0.5
!break
tap 576 898           # makeup, from broken files
wait 2
surface 768 1024
tap 188 111
wait 1.2
tap 718 686
tap 590 417
wait 0.6
tap 590 417
tap 370 85
tap 730 180
tap 710 97
tap 383 101
wait 3
wait 1
back
wait 1
!mend
surface 768 1024
wait 0.5
!break
tap 376 473           # dress-up, from broken files
wait 2
surface 768 1024
tap 67 778
tap 727 671
tap 730 165
tap 67 116
tap 708 880
wait 3
tap 580 876
wait 1
back
wait 1
!mend
surface 768 1024
wait 0.5
tap 50 50             # back to the title
wait 1
back
frames 2
)";

struct outcome {
    std::optional<salon::monkey::violation> fault;
    std::vector<std::string> scenes;
    std::vector<std::string> warnings;
    bool ended = false;
};

outcome play(asset_copy& assets, fault f, const std::string& script) {
    salon::monkey::run_options opts;
    opts.assets = assets.dir();
    opts.keep_events = true;
    session s(opts);
    outcome out;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line) && !out.fault;) {
        if (line.starts_with("!break")) {
            assets.do_break(f);
            continue;
        }
        if (line.starts_with("!mend")) {
            assets.mend();
            continue;
        }
        std::istringstream one(line);
        const auto parsed = salon::driver::parse_script(one);
        EXPECT_FALSE(parsed.error.has_value()) << line;
        for (const auto& c : parsed.commands) {
            out.fault = s.play(c);
            if (out.fault) {
                break;
            }
        }
    }
    for (const auto& e : s.game().events().events()) {
        if (e.ev == "scene")
            out.scenes.push_back(e.text("name"));
        if (e.ev == "warning")
            out.warnings.push_back(e.text("text"));
    }
    out.ended = s.ended();
    return out;
}

bool any_names(const std::vector<std::string>& warnings, std::string_view what) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(what) != std::string::npos; });
}

class broken_assets : public ::testing::TestWithParam<fault_row> {};

TEST_P(broken_assets, the_whole_game_plays_through_and_says_what_is_wrong) {
    asset_copy assets;
    const outcome o = play(assets, GetParam().what, play_through);
    ASSERT_FALSE(o.fault.has_value()) << o.fault->check << ": " << o.fault->detail;
    EXPECT_EQ(o.scenes, (std::vector<std::string>{"lodingscreen", "HelloWorld", "level_screen", "makeover_section",
                                                  "level_screen", "makeup_section", "level_screen", "dressup_section",
                                                  "level_screen", "HelloWorld"}));
    EXPECT_TRUE(o.ended);
    // Broken images and particle descriptions are named; missing sounds too.
    EXPECT_TRUE(any_names(o.warnings, ".png"));
    EXPECT_TRUE(any_names(o.warnings, ".plist"));
    if (GetParam().what == fault::missing) {
        EXPECT_TRUE(any_names(o.warnings, ".mp3"));
    }
    expect_reasons(o.warnings, GetParam());
}

// Launched on a broken folder, the game lives through taps, the lifecycle and new surfaces.
TEST_P(broken_assets, a_game_launched_on_them_lives_through_taps_and_the_lifecycle) {
    asset_copy assets;
    assets.do_break(GetParam().what);
    const outcome o = play(assets, GetParam().what, R"(
wait 14
tap 657 405
tap 657 228
touch began 657 405 657 228 100 100
touch ended 657 405
pause
resume
surface 1536 2048
wait 1
surface 0 0
back
frames 10
)");
    ASSERT_FALSE(o.fault.has_value()) << o.fault->check << ": " << o.fault->detail;
    ASSERT_FALSE(o.scenes.empty());
    EXPECT_EQ(o.scenes.front(), "lodingscreen");
    EXPECT_TRUE(any_names(o.warnings, ".png"));
    expect_reasons(o.warnings, GetParam());
    if (GetParam().what == fault::missing) {
        // The folder is there but holds nothing: said once, beside the files.
        EXPECT_EQ(std::count_if(
                      o.warnings.begin(), o.warnings.end(),
                      [](const std::string& w) { return w.starts_with("asset folder") && w.ends_with(" is empty"); }),
                  1)
            << ::testing::PrintToString(o.warnings);
    }
}

const engine::node* find_node(const engine::node& n, std::string_view name) {
    for (const auto& child : n.children()) {
        if (child->name() == name) {
            return child.get();
        }
        if (const engine::node* found = find_node(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A particle system the screen keeps as a member, built from a description that is missing,
// emits nothing but stays in its place: the screen goes on moving it (the steamer's steam
// follows the tool) and must not find it gone.
TEST(a_missing_description, leaves_a_screen_particle_system_in_place) {
    asset_copy assets;
    fs::remove(assets.dir() / "steam.plist");
    salon::monkey::run_options opts;
    opts.assets = assets.dir();
    session s(opts);
    std::istringstream script(R"(
wait 12.6
tap 657 405
wait 1.5
tap 590 397
wait 1
tap 192 898
wait 1
)");
    for (const auto& c : salon::driver::parse_script(script).commands) {
        ASSERT_FALSE(s.play(c).has_value());
    }
    ASSERT_EQ(s.screen(), "makeover_section");
    const engine::node* steam = find_node(*s.game().library().director().running_scene(), "steam_particles");
    ASSERT_NE(steam, nullptr) << "the steam went with its missing description";
    // The steamer, taken from page 2 and dragged over the face, moves its steam with it.
    std::istringstream use(R"(
tap 710 191
wait 0.5
drag 240 100 406 500 0.5
wait 1
)");
    for (const auto& c : salon::driver::parse_script(use).commands) {
        ASSERT_FALSE(s.play(c).has_value());
    }
    EXPECT_EQ(find_node(*s.game().library().director().running_scene(), "steam_particles"), steam);
}

INSTANTIATE_TEST_SUITE_P(every_fault, broken_assets, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<fault_row>& p) { return std::string(p.param.name); });

}  // namespace
