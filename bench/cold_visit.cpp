// One cold first visit of a screen in this fresh process: a new director on the generated pack
// (the game's image settings, as every host builds it), nothing decoded, then the screen built
// once. Prints the time it took in nanoseconds, for salon_cold_bench, which starts this program
// afresh for every run so the heap has no pages left over from earlier ones. Or the first image a
// new texture cache decodes, as the game's first screen asks for its background: `decode` times
// add_image alone, once the cache has started (its threads running, the pixel memory for the first
// large image made ready); `decode_with_start` times the cache's start-up and that add_image
// together, the whole cost a fresh process pays for its first image; `decode_unprepared` times
// add_image as `decode` does, in a cache that made no memory ready: every page of the pixels new.
//
//   salon_cold_visit SCREEN DECODER            SCREEN: loading, title, hub, makeover, makeup,
//                                              dressup; DECODER: engine or libspng
//   salon_cold_visit decode NAME               NAME: a PNG of the pack, decoded by the engine
//   salon_cold_visit decode_with_start NAME
//   salon_cold_visit decode_unprepared NAME

#include "libspng_decoder.h"

#include "app/GameApplication.h"
#include "app/native_library.h"
#include "common/design_space.h"
#include "common/screens.h"
#include "screen_rows.h"

#include <engine/director.h>
#include <engine/contract/trace.h>
#include <engine/images/png_decoder.h>
#include <engine/scene.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

using salon::bench::screen_row;
using salon::bench::screens;

namespace {

// How a first decode is timed: whether the cache's start-up counts, and whether the cache makes its
// first large image's memory ready as the game's settings have it.
struct decode_mode {
    const char* name;
    bool with_start;
    bool prepared;
};

constexpr decode_mode decode_modes[] = {
    {"decode", false, true},
    {"decode_with_start", true, true},
    {"decode_unprepared", false, false},
};

int decode_once(const char* name, const decode_mode& mode) {
    using clock = std::chrono::steady_clock;
    engine::image_settings settings = salon::game_image_settings();
    if (!mode.prepared) {
        settings.prepared_pixel_bytes = 0;
    }
    const clock::time_point start = clock::now();
    engine::texture_cache cache(SALON_ASSET_DIR, {}, {}, settings);
    const clock::time_point started = clock::now();
    const engine::texture* t = cache.add_image(name);
    const auto took = clock::now() - (mode.with_start ? start : started);
    if (t->pixels.empty()) {
        std::fprintf(stderr, "salon_cold_visit: cannot decode %s\n", name);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (const decode_mode& mode : decode_modes) {
        if (argc == 3 && std::strcmp(argv[1], mode.name) == 0) {
            return decode_once(argv[2], mode);
        }
    }
    const screen_row* screen = nullptr;
    for (const screen_row& s : screens) {
        if (argc == 3 && std::strcmp(argv[1], s.name) == 0) {
            screen = &s;
        }
    }
    const bool libspng = argc == 3 && std::strcmp(argv[2], "libspng") == 0;
    if (screen == nullptr || (!libspng && std::strcmp(argv[2], "engine") != 0)) {
        std::fputs("usage: salon_cold_visit SCREEN engine|libspng\n", stderr);
        return 2;
    }
    const std::filesystem::path pack = SALON_ASSET_DIR;
    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, pack};
    engine::director dir{engine::director_config{
        &audio, &host, pack,
        libspng ? engine::image_decoder(salon::bench::libspng_decode_file) : engine::image_decoder{},
        salon::design_size, salon::game_image_settings()}};
    const GameApplication app{dir};
    const auto start = std::chrono::steady_clock::now();
    auto scene = salon::make_scene(screen->id, dir);
    const auto took = std::chrono::steady_clock::now() - start;
    if (!scene || dir.textures().bytes() == 0) {
        std::fputs("salon_cold_visit: the screen found no images\n", stderr);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}
