// Building each screen from the generated pack: on its first visit (a fresh texture cache, every
// image read and decoded, on the game's thread and the cache's workers: timed on the wall clock),
// after the screens before it were played with their decode-ahead (a section also after the
// makeover and back in the hub), and on a later one (every image cached), and
// decoding each full-screen background alone. The engine's decoder runs side by side with libspng and with libpng's
// simplified reader into a zero-filled buffer, which is how the engine decoded before, so one run shows all three.
//
// The pack is the one the build generated; the environment variable SALON_ASSET_DIR picks another
// (an older pack, say, to compare how it was written).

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

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using salon::bench::screen_row;
using salon::bench::screens;

std::filesystem::path pack_dir() {
    const char* env = std::getenv("SALON_ASSET_DIR");
    return env != nullptr && *env != '\0' ? std::filesystem::path(env) : std::filesystem::path(SALON_ASSET_DIR);
}

// libpng's simplified reader from the file, into a zero-filled buffer: the engine's decoder before.
engine::asset_status libpng_simplified(const std::filesystem::path& file, engine::image& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, file.c_str()) == 0) {
        return {engine::asset_fault::corrupt, img.message};
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&img);
        return {engine::asset_fault::corrupt, img.message};
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.assign(pixels.begin(), pixels.end());
    return {};
}

struct decoder_row {
    const char* name;
    // Null: the engine's own, built from the game's image settings as every host builds it.
    engine::asset_status (*decode)(const std::filesystem::path&, engine::image&);

    engine::image_decoder for_cache() const { return decode != nullptr ? engine::image_decoder(decode) : nullptr; }
};

constexpr decoder_row decoders[] = {
    {"engine", nullptr}, {"libspng", salon::bench::libspng_decode_file}, {"libpng_before", libpng_simplified}};

// A director on the recording host and audio, reading the pack with `decoder`.
struct pack_engine {
    explicit pack_engine(const decoder_row& decoder)
        : dir{engine::director_config{&audio, &host, pack_dir(), decoder.for_cache(), salon::design_size,
                                      salon::game_image_settings()}} {}

    engine::contract::trace trace;
    engine::contract::recording_host host{trace};
    engine::contract::recording_audio audio{trace, host, pack_dir()};
    engine::director dir;
    GameApplication app{dir};
};

constexpr double mib = 1024.0 * 1024.0;

void first_visit(benchmark::State& state, const screen_row& screen, const decoder_row& decoder) {
    std::size_t decoded = 0;
    int textures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<pack_engine>(decoder);
        state.ResumeTiming();
        auto scene = salon::make_scene(screen.id, e->dir);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        decoded = e->dir.textures().bytes();
        textures = e->dir.textures().count();
        scene.reset();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["textures"] = textures;
    state.counters["decoded_MiB"] = static_cast<double>(decoded) / mib;
}

// How long a player stays on a screen on the way to the next: the loading screen's bar starts
// decoding ahead some seconds in, the hub as it is built.
struct stay_row {
    salon::screen_id id;
    double seconds;
};
constexpr stay_row route[] = {
    {salon::screen_id::loading, 4.0}, {salon::screen_id::title, 1.5}, {salon::screen_id::hub, 1.0}};
// A section visited after another: the makeover played, back in the hub, then the next section.
constexpr stay_row after_makeover[] = {{salon::screen_id::loading, 4.0},
                                       {salon::screen_id::title, 1.5},
                                       {salon::screen_id::hub, 1.0},
                                       {salon::screen_id::makeover, 2.0},
                                       {salon::screen_id::hub, 1.0}};

// The first visit in a game played up to it as a player does: the loading screen with its bar's
// decode-ahead, the title, the hub with its own, each for a player's seconds, in which the
// engine's workers finish (waited for before every frame, as the headless driver does). Only the
// visited screen's build is timed, on the wall clock: its images not decoded ahead yet are
// decoded on the workers too.
void first_visit_preloaded(benchmark::State& state, const screen_row& screen, std::span<const stay_row> stays) {
    double ahead_mib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<pack_engine>(decoders[0]);
        engine::texture_cache& cache = e->dir.textures();
        for (const stay_row& stay : stays) {
            if (stay.id == screen.id) {
                break;
            }
            e->dir.replace_scene(salon::make_scene(stay.id, e->dir));
            for (double t = 0; t < stay.seconds; t += 1.0 / 60.0) {
                cache.wait_for_preload();
                e->dir.main_loop(1.0 / 60.0);
            }
        }
        cache.wait_for_preload();
        ahead_mib = static_cast<double>(cache.ahead_bytes()) / mib;
        state.ResumeTiming();
        auto scene = salon::make_scene(screen.id, e->dir);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["ahead_MiB"] = ahead_mib;
}

void later_visit(benchmark::State& state, const screen_row& screen) {
    pack_engine e(decoders[0]);
    benchmark::DoNotOptimize(salon::make_scene(screen.id, e.dir).get());  // decodes every texture once
    for (auto _ : state) {
        auto scene = salon::make_scene(screen.id, e.dir);
        benchmark::DoNotOptimize(scene.get());
    }
}

// One background decoded again and again, into pixel memory and (for the engine) with a decoder
// made from the game's image settings, as a texture cache makes them. The pool keeps a freed pixel
// block for the next large image, so from the second decode on it decodes into the block the one
// before let go of, its pages present, as the game's decode-ahead does into the blocks of a screen
// let go of: this measures the decoding, not the page faults of fresh memory. The first decode in
// a fresh process is salon_cold_bench's cold_decode.
void decode_background(benchmark::State& state, const std::filesystem::path& file, const decoder_row& decoder) {
    const engine::image_settings settings = salon::game_image_settings();
    const auto pool = std::make_shared<engine::pixel_pool>(settings.kept_pixel_bytes);
    engine::png_decoder png(settings.helper_threads);
    for (auto _ : state) {
        engine::image out;
        out.rgba = engine::pixel_bytes(engine::uninitialized_allocator<std::uint8_t>(pool));
        if (!(decoder.decode != nullptr ? decoder.decode(file, out) : png.decode_file(file, out))) {
            state.SkipWithError("cannot decode");
            break;
        }
        benchmark::DoNotOptimize(out.rgba.data());
    }
}

// Resident memory now, from the kernel's count of pages.
double resident_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / mib;
}

// Every screen in the order of a playthrough, twice, in one director: how far resident memory
// grows beyond the decoded textures the cache holds.
void playthrough_memory(benchmark::State& state) {
    double growth = 0;
    double textures = 0;
    for (auto _ : state) {
        const double before = resident_mib();
        {
            pack_engine e(decoders[0]);
            for (int round = 0; round < 2; ++round) {
                for (const screen_row& s : screens) {
                    e.dir.replace_scene(salon::make_scene(s.id, e.dir));
                    e.dir.main_loop(1.0 / 60.0);
                }
            }
            growth = resident_mib() - before;
            textures = static_cast<double>(e.dir.textures().bytes()) / mib;
        }
    }
    state.counters["rss_growth_MiB"] = growth;
    state.counters["textures_MiB"] = textures;
    state.counters["beyond_textures_MiB"] = growth - textures;
}

int register_all() {
    for (const screen_row& s : screens) {
        for (const decoder_row& d : decoders) {
            benchmark::RegisterBenchmark((std::string("first_visit/") + s.name + "/" + d.name).c_str(),
                                         [&s, &d](benchmark::State& st) { first_visit(st, s, d); })
                ->UseRealTime()  // the cache's workers decode beside the game's thread
                ->Unit(benchmark::kMillisecond);
        }
        if (s.id != salon::screen_id::loading) {  // the first screen: nothing is decoded ahead of it
            benchmark::RegisterBenchmark((std::string("first_visit/") + s.name + "/engine_preloaded").c_str(),
                                         [&s](benchmark::State& st) { first_visit_preloaded(st, s, route); })
                ->Iterations(20)  // each one plays the screens before it first, untimed
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        if (s.id == salon::screen_id::makeup || s.id == salon::screen_id::dressup) {
            benchmark::RegisterBenchmark((std::string("first_visit/") + s.name + "/engine_after_makeover").c_str(),
                                         [&s](benchmark::State& st) { first_visit_preloaded(st, s, after_makeover); })
                ->Iterations(20)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("later_visit/") + s.name).c_str(), [&s](benchmark::State& st) {
            later_visit(st, s);
        })->Unit(benchmark::kMicrosecond);
    }
    std::vector<std::filesystem::path> backgrounds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pack_dir(), ec)) {
        engine::image probe;
        if (entry.path().extension() == ".png" && engine::decode_png_file(entry.path(), probe) &&
            probe.width == static_cast<int>(salon::design_width) &&
            probe.height == static_cast<int>(salon::design_height)) {
            backgrounds.push_back(entry.path());
        }
    }
    std::sort(backgrounds.begin(), backgrounds.end());
    for (const auto& file : backgrounds) {
        for (const decoder_row& d : decoders) {
            benchmark::RegisterBenchmark(("decode/" + file.filename().string() + "/" + d.name).c_str(),
                                         [file, &d](benchmark::State& st) { decode_background(st, file, d); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("playthrough_memory", playthrough_memory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}

[[maybe_unused]] const int registered = register_all();

}  // namespace
