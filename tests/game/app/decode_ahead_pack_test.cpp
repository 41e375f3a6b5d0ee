// The survey's list in the generated pack against the game playing on it: every image a screen
// asks for during a visit is in that screen's list, and the screens decode ahead what the next
// ones need, so that a section's first visit decodes none of its images itself.

#include "app/GameApplication.h"
#include "common/design_space.h"
#include "common/screen_images.h"
#include "common/screens.h"
#include "driver/driver.h"
#include "driver/script.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/images/png_decoder.h>
#include <engine/scene.h>
#include <engine/texture_cache.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using salon::screen_id;

salon::screen_images pack_list() {
    engine::asset_folder folder(SALON_ASSET_DIR, {});
    return salon::read_screen_images(folder);
}

TEST(screen_survey, lists_images_for_every_screen_of_the_pack) {
    const salon::screen_images list = pack_list();
    for (const salon::screen_name& s : salon::screen_names) {
        EXPECT_FALSE(list.of(s.id).empty()) << s.name;
        for (const std::string& name : list.of(s.id)) {
            EXPECT_TRUE(fs::is_regular_file(fs::path(SALON_ASSET_DIR) / name)) << s.name << ": " << name;
        }
    }
}

// A copy of the pack's base files without the list: nothing is decoded ahead, so the cache holds exactly the
// images asked for.
class pack_without_list {
public:
    pack_without_list() : dir_(fs::temp_directory_path() / ("salon-no-list-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(SALON_ASSET_DIR)) {
            // the base files: the test plays in English, without the languages' folders
            if (e.is_regular_file() && e.path().filename() != salon::screen_images_file) {
                fs::copy_file(e.path(), dir_ / e.path().filename());
            }
        }
    }
    ~pack_without_list() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    pack_without_list(const pack_without_list&) = delete;
    pack_without_list& operator=(const pack_without_list&) = delete;
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// The images of the pack the cache has been asked for.
std::set<std::string> asked(salon::driver::headless_driver& driver, const fs::path& pack) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(pack)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".png" && driver.library().director().textures().find(name) != nullptr) {
            out.insert(name);
        }
    }
    return out;
}

// The script that shows a screen (from the one before) and its first second.
struct visit {
    screen_id screen;
    const char* enter;
};

constexpr visit visits[] = {
    {screen_id::loading, "wait 1"},
    {screen_id::title, "wait 12.6\ntap 657 405\nwait 1"},
    {screen_id::hub, "tap 590 397\nwait 1"},
    {screen_id::makeover, "tap 192 773\nwait 1"},
    {screen_id::makeup, "back\nwait 1\ntap 576 773\nwait 1"},
    {screen_id::dressup, "back\nwait 1\ntap 376 348\nwait 1"},
};

void play(salon::driver::headless_driver& driver, const char* script) {
    std::istringstream lines(script);
    const auto parsed = salon::driver::parse_script(lines);
    ASSERT_FALSE(parsed.error.has_value()) << script;
    for (const auto& c : parsed.commands) {
        driver.play(c);
    }
}

// What the survey saw while a screen was built is all the screen asks for until its first second
// is over. (Later, play asks for more: the makeover's soap and reward stars, the dress-up's chosen
// clothes; those are decoded when asked for.)
TEST(screen_survey, every_image_a_screen_asks_for_in_its_first_second_is_in_its_list) {
    const salon::screen_images list = pack_list();
    const pack_without_list pack;
    salon::driver::options opts;
    opts.asset_dir = pack.dir();
    opts.keep_events = true;
    salon::driver::headless_driver driver(opts);
    std::set<std::string> before;
    for (const visit& v : visits) {
        const auto& names = list.of(v.screen);
        play(driver, v.enter);
        const std::set<std::string> now = asked(driver, pack.dir());
        for (const std::string& name : now) {
            if (!before.contains(name)) {
                EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                    << salon::screen_names[static_cast<std::size_t>(v.screen)].name << " asked for " << name;
            }
        }
        before = now;
    }
    std::vector<std::string> scenes;
    for (const auto& e : driver.events().of("scene")) scenes.push_back(e.text("name"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"lodingscreen", "HelloWorld", "level_screen", "makeover_section",
                                                "level_screen", "makeup_section", "level_screen", "dressup_section"}));
    for (const auto& w : driver.events().of("warning")) ADD_FAILURE() << w.text("text");
}

// A director on the generated pack whose decoder tells the images decoded on the game's thread
// (asked for and not found decoded ahead) from those decoded ahead on a worker. In slices, it has
// no workers and decodes ahead between frames, a few milliseconds a frame, as the page does.
class recording_game {
public:
    enum class ahead { workers, slices };

    explicit recording_game(ahead how = ahead::workers)
        : dir_{engine::director_config{&audio_, &host_, SALON_ASSET_DIR,
                                       [this](const fs::path& file, engine::image& out) {
                                           auto status = engine::decode_png_file(file, out);
                                           const std::lock_guard<std::mutex> hold(lock_);
                                           if (std::this_thread::get_id() == game_thread_ && !in_slice_) {
                                               on_game_thread_.insert(file.filename().string());
                                           }
                                           return status;
                                       },
                                       salon::design_size}},
          how_(how) {
        if (how_ == ahead::slices) {
            dir_.textures().set_preload_workers(0);
        }
    }

    // Shows screen `id` as a screen does, then runs `seconds` of frames, each after the
    // decode-ahead has finished (the workers') or had its slice, as the hosts run them.
    void show(screen_id id, double seconds) {
        if (dir_.running_scene() == nullptr) {
            dir_.run_with_scene(salon::make_scene(id, dir_));
        } else {
            dir_.replace_scene(salon::make_scene(id, dir_));
        }
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (how_ == ahead::slices) {
                in_slice_ = true;
                dir_.textures().decode_ahead_for(std::chrono::milliseconds(4));
                in_slice_ = false;
            } else {
                dir_.textures().wait_for_preload();
            }
            dir_.main_loop(1.0 / 60);
        }
    }

    // The images of `names` decoded on the game's thread.
    std::vector<std::string> decoded_here(const std::vector<std::string>& names) {
        const std::lock_guard<std::mutex> hold(lock_);
        std::vector<std::string> out;
        std::copy_if(names.begin(), names.end(), std::back_inserter(out),
                     [&](const std::string& n) { return on_game_thread_.contains(n); });
        return out;
    }

private:
    engine::contract::trace trace_;
    engine::contract::recording_host host_{trace_};
    engine::contract::recording_audio audio_{trace_, host_, SALON_ASSET_DIR};
    std::mutex lock_;
    std::set<std::string> on_game_thread_;
    std::thread::id game_thread_ = std::this_thread::get_id();
    engine::director dir_;
    GameApplication app_{dir_};
    ahead how_;
    bool in_slice_ = false;
};

// The title's and the hub's images are decoded ahead during the loading bar, the makeover's (the
// first of the sections) while the hub is shown, and the makeup's when the hub is shown again
// after the makeover: their first visits decode none themselves.
TEST(screen_survey, the_next_screens_images_are_decoded_ahead_of_their_first_visit) {
    const salon::screen_images list = pack_list();
    recording_game game;
    game.show(screen_id::loading, 12.6);
    game.show(screen_id::title, 1.5);
    EXPECT_EQ(game.decoded_here(list.of(screen_id::title)), std::vector<std::string>{});
    game.show(screen_id::hub, 1);
    EXPECT_EQ(game.decoded_here(list.of(screen_id::hub)), std::vector<std::string>{});
    game.show(screen_id::makeover, 0.1);
    EXPECT_EQ(game.decoded_here(list.of(screen_id::makeover)), std::vector<std::string>{});
    // The makeover's images took the room of the other sections' meanwhile: back in the hub, those
    // are decoded ahead again, so the next section's first visit decodes none itself either.
    game.show(screen_id::hub, 1);
    game.show(screen_id::makeup, 0.1);
    EXPECT_EQ(game.decoded_here(list.of(screen_id::makeup)), std::vector<std::string>{});
}

// The page has no workers: it decodes ahead in slices between frames. A child who taps on as soon
// as each screen shows still finds the title's, the hub's and the makeover's images decoded: the
// loading bar's frames decode them all.
TEST(screen_survey, slices_between_frames_decode_the_fastest_childs_way_to_the_makeover_ahead) {
    const salon::screen_images list = pack_list();
    recording_game game(recording_game::ahead::slices);
    game.show(screen_id::loading, 12.6);
    for (const screen_id id : {screen_id::title, screen_id::hub, screen_id::makeover}) {
        game.show(id, 2.0 / 60);
        EXPECT_EQ(game.decoded_here(list.of(id)), std::vector<std::string>{})
            << salon::screen_names[static_cast<std::size_t>(id)].name;
    }
}

TEST(screen_survey, what_a_screen_decodes_ahead_puts_the_next_screens_images_first) {
    const salon::screen_images list = pack_list();
    const auto title_first =
        engine::images_of_groups(salon::image_groups_of(list), salon::group_names({screen_id::title, screen_id::hub}));
    const auto& title = list.of(screen_id::title);
    ASSERT_GE(title_first.size(), title.size());
    EXPECT_TRUE(std::equal(title.begin(), title.end(), title_first.begin()));
    // Images the hub shares with the title come once, at the title's place.
    EXPECT_EQ(std::set<std::string>(title_first.begin(), title_first.end()).size(), title_first.size());
    for (const std::string& name : list.of(screen_id::hub)) {
        EXPECT_NE(std::find(title_first.begin(), title_first.end(), name), title_first.end()) << name;
    }
}

}  // namespace
