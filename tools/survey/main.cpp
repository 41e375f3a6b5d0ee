// screen_survey PACK_DIR
//
// Builds every screen on the pack in PACK_DIR, each in a fresh headless director, and writes into
// the pack the images each one asks the texture cache for while it is built, in that order (the
// game decodes them ahead; see common/screen_images.h). The list of an earlier run is removed
// first, so that nothing is decoded ahead while the screens are surveyed and every image a screen
// asks for is decoded on this thread, in its order. Only images that decode are listed; a screen
// that has none stops the run with status 1 (the survey found nothing: no pack, or not this one),
// and what the engine warned of is printed.
#include "common/design_space.h"
#include "common/screen_images.h"
#include "common/screens.h"
#include "app/GameApplication.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/images/png_decoder.h>
#include <engine/scene.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one screen asked for while it was built.
struct survey {
    std::vector<std::string> names;     // each image decoded, once, at its first ask
    std::size_t decoded_bytes = 0;      // their decoded pixels
    std::vector<std::string> warnings;  // what the engine said meanwhile
    bool asked_off_thread = false;      // an image was decoded on another thread: decoded ahead
};

survey survey_screen(const fs::path& pack, salon::screen_id id) {
    survey out;
    std::mutex lock;
    const std::thread::id game_thread = std::this_thread::get_id();
    auto record = [&](const fs::path& file, engine::image& pixels) {
        engine::asset_status status = engine::decode_png_file(file, pixels);
        const std::lock_guard<std::mutex> hold(lock);
        if (std::this_thread::get_id() != game_thread) {
            out.asked_off_thread = true;
        }
        // An image the pack lacks, or cannot be decoded, is no image to decode ahead.
        std::string name = file.filename().string();
        if (status && std::find(out.names.begin(), out.names.end(), name) == out.names.end()) {
            out.names.push_back(std::move(name));
            out.decoded_bytes += pixels.byte_count();
        }
        return status;
    };
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, pack};
    engine::director dir{engine::director_config{&audio, &host, pack, record, salon::design_size}};
    // The first visit of a game just started: the shared selections at their reset values.
    const GameApplication app{dir};
    std::unique_ptr<engine::scene> scene = salon::make_scene(id, dir);
    scene.reset();
    for (const engine::contract::trace_event& e : trace.of("warning")) {
        out.warnings.push_back(e.text("text"));
    }
    return out;
}

std::optional<std::string> read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int fail(const std::string& why) {
    std::fprintf(stderr, "screen_survey: %s\n", why.c_str());
    return 1;
}

int run(const fs::path& pack) {
    if (!fs::is_directory(pack)) {
        return fail("no asset pack in " + pack.string());
    }
    const fs::path list_file = pack / std::string(salon::screen_images_file);
    // The list of an earlier run goes first (see above); its time is kept when nothing changes.
    const std::optional<std::string> before = read_file(list_file);
    std::error_code ec;
    const fs::file_time_type before_time = fs::last_write_time(list_file, ec);
    fs::remove(list_file, ec);
    if (ec) {
        return fail("cannot remove " + list_file.string() + ": " + ec.message());
    }

    salon::screen_images list;
    for (const salon::screen_name& screen : salon::screen_names) {
        const survey s = survey_screen(pack, screen.id);
        for (const std::string& w : s.warnings) {
            std::fprintf(stderr, "screen_survey: the %s screen: %s\n", screen.name, w.c_str());
        }
        if (s.asked_off_thread) {
            return fail("images were decoded ahead while the " + std::string(screen.name) +
                        " screen was surveyed: its order is unknown");
        }
        if (s.names.empty()) {
            return fail("the " + std::string(screen.name) + " screen found no image it asks for in " + pack.string() +
                        ": nothing to decode ahead");
        }
        for (const std::string& name : s.names) {
            if (!engine::is_bare_name(name) || name.find('\n') != std::string::npos) {
                return fail("the " + std::string(screen.name) + " screen asked for an image the list cannot name");
            }
        }
        std::printf("screen_survey: %-8s %3zu images, %5.1f MiB decoded\n", screen.name, s.names.size(),
                    static_cast<double>(s.decoded_bytes) / (1024.0 * 1024.0));
        list.of(screen.id) = s.names;
    }

    const std::string text = salon::format_screen_images(list);
    if (salon::parse_screen_images(text) != list) {
        return fail("the list does not read back as written");
    }
    fs::path tmp = list_file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            return fail("cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, list_file, ec);
    if (ec) {
        return fail("cannot write " + list_file.string() + ": " + ec.message());
    }
    if (before == text) {
        fs::last_write_time(list_file, before_time, ec);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_survey PACK_DIR\n");
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
