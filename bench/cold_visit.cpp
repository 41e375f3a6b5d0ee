// One cold first visit of a screen in this fresh process: a new director on the generated pack
// (the game's image settings, as every host builds it), nothing decoded, then the screen built
// once. Prints the time it took in nanoseconds, for salon_cold_bench, which starts this program
// afresh for every run so the heap has no pages left over from earlier ones. Or the first image a
// new texture cache decodes, as the game's first screen asks for its background: `decode` times
// add_image alone, once the cache has started (its threads running, the pixel memory for the first
// large image made ready); `decode_with_start` times the cache's start-up and that add_image
// together, the whole cost a fresh process pays for its first image.
//
//   salon_cold_visit SCREEN DECODER            SCREEN: loading, title, hub, makeover, makeup,
//                                              dressup; DECODER: engine or libspng
//   salon_cold_visit decode NAME               NAME: a PNG of the pack, decoded by the engine
//   salon_cold_visit decode_with_start NAME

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

int decode_once(const char* name, bool with_start) {
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    engine::texture_cache cache(SALON_ASSET_DIR, {}, {}, salon::game_image_settings());
    const clock::time_point started = clock::now();
    const engine::texture* t = cache.add_image(name);
    const auto took = clock::now() - (with_start ? start : started);
    if (t->pixels.empty()) {
        std::fprintf(stderr, "salon_cold_visit: cannot decode %s\n", name);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "decode") == 0 || std::strcmp(argv[1], "decode_with_start") == 0)) {
        return decode_once(argv[2], std::strcmp(argv[1], "decode_with_start") == 0);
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
