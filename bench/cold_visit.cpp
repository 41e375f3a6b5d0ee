// One cold first visit of a screen in this fresh process: a new director on the generated pack,
// nothing decoded, then the screen built once. Prints the time it took in nanoseconds, for
// salon_cold_bench, which starts this program afresh for every run so the heap has no pages left
// over from earlier ones. Or one decode of an image of the pack, every page of its pixels new, once
// the decoder's helpers are started as the texture cache starts them.
//
//   salon_cold_visit SCREEN DECODER     SCREEN: loading, title, hub, makeover, makeup, dressup;
//                                       DECODER: engine or libspng
//   salon_cold_visit decode NAME        NAME: a PNG of the pack, decoded by the engine

#include "libspng_decoder.h"

#include "app/GameApplication.h"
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

int decode_once(const char* name) {
    engine::start_png_helpers();
    const std::filesystem::path file = std::filesystem::path(SALON_ASSET_DIR) / name;
    engine::image out;
    const auto start = std::chrono::steady_clock::now();
    const engine::asset_status s = engine::decode_png_file(file, out);
    const auto took = std::chrono::steady_clock::now() - start;
    if (!s || out.empty()) {
        std::fprintf(stderr, "salon_cold_visit: cannot decode %s\n", name);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "decode") == 0) {
        return decode_once(argv[2]);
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
    engine::director dir{engine::director_config{&audio, &host, pack,
                                                 libspng ? salon::bench::libspng_decode_file : engine::decode_png_file,
                                                 salon::design_size}};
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
