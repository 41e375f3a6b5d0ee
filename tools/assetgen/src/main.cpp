// assetgen OUT_DIR [--jobs N] [--timings]
//
// Writes every file of the manifest into OUT_DIR. A file whose bytes would not change is left
// alone (not even touched), so after a change only the files it affects get new contents.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "assetgen/languages.hpp"
#include "assetgen/manifest.hpp"
#include "audio.hpp"
#include "render.hpp"
#include "words.hpp"

namespace fs = std::filesystem;

namespace {

bool same_bytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    // A missing file sets ec and so counts as different. Comparing sizes first saves reading an
    // old file that has to be replaced anyway.
    if (fs::file_size(path, ec) != bytes.size() || ec) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Writes through a temporary file, so a reader never sees half a file.
void write_file(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The enclosing block ends the stream's life, which closes the file before the rename puts
        // it in the target's place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, path);
}

constexpr unsigned max_jobs = 256;

// The number of a --jobs option: every character a digit, 1 to max_jobs.
std::optional<unsigned> job_count(std::string_view text) {
    unsigned n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // For an unsigned number from_chars takes no sign or leading space and stops at the first
    // non-digit: "+4" sets error, "8x" leaves end short of the text, and a value too big for
    // unsigned sets error too.
    if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > max_jobs) {
        return std::nullopt;
    }
    return n;
}

// Returns the exit status for a bad command line, 2, so that main can return it directly; failed
// work gives 1.
int usage() {
    std::fprintf(stderr, "usage: assetgen OUT_DIR [--jobs N] [--timings]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage();
    }
    const fs::path out_dir(args[0]);
    // hardware_concurrency may return 0 when it cannot tell, hence the lower bound. The 8 limits
    // only this default; --jobs can go up to max_jobs.
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    bool timings = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--timings") {
            timings = true;
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            const std::optional<unsigned> n = job_count(args[++i]);
            if (!n) {
                std::fprintf(stderr, "assetgen: --jobs takes a whole number from 1 to %u, got \"%.*s\"\n", max_jobs,
                             static_cast<int>(std::min<std::size_t>(args[i].size(), 40)), args[i].data());
                return 2;
            }
            jobs = *n;
        } else {
            return usage();
        }
    }

    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", out_dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    // the base files, then each language's own, in its folder
    std::vector<assetgen::asset_row> rows = assetgen::manifest_rows();
    for (assetgen::asset_row& row : assetgen::language_rows()) {
        rows.push_back(std::move(row));
    }
    // The first painted language is skipped, as it gets no folder of its own.
    for (const assetgen::painted_language& lang : assetgen::painted_languages().subspan(1)) {
        fs::create_directories(out_dir / lang.code, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", (out_dir / lang.code).string().c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> written{0};
    std::mutex errors_lock;
    std::vector<std::string> errors;
    // Needs no lock: it is never resized while workers run, and each slot is written only by the
    // thread that claimed that row.
    std::vector<double> took(rows.size());

    // the voice lines first, one after the other on this thread: speech is only the same on every
    // run when nothing else runs beside it (see voice.cpp)
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].entry->sound == assetgen::sound_routine::voice) {
            order.push_back(i);
        }
    }
    // The boundary between the two phases: with voice rows 1 and 3 out of five, order becomes 1,
    // 3, 0, 2, 4 and spoken is 2.
    const std::size_t spoken = order.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].entry->sound != assetgen::sound_routine::voice) {
            order.push_back(i);
        }
    }
    // Claims places in order one at a time through the shared counter until it reaches end, so
    // threads that draw quick rows simply take more of them.
    auto work = [&](std::size_t end) {
        for (std::size_t k = next++; k < end; k = next++) {
            const std::size_t i = order[k];
            const assetgen::asset_row& row = rows[i];
            // An exception that left a worker thread would end the whole program, so a failed row
            // is noted here and the loop goes on to the next.
            try {
                const auto t0 = std::chrono::steady_clock::now();
                const std::vector<unsigned char> bytes = assetgen::render(row);
                took[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                const fs::path path = out_dir / assetgen::pack_path(row);
                if (!same_bytes(path, bytes)) {
                    write_file(path, bytes);
                    ++written;
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> hold(errors_lock);
                errors.push_back(assetgen::pack_path(row) + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> workers;
    work(spoken);
    // Each call to work steps the counter once past its end before it stops: after two voice rows
    // next is 3, and without this reset the row at place 2 would be skipped.
    next = spoken;
    // Counts from 1 because this thread works too; with one job no thread is started.
    for (unsigned j = 1; j < jobs; ++j) {
        workers.emplace_back(work, rows.size());
    }
    work(rows.size());
    // After the joins, errors and took can be read without a lock, and nothing is rendering when
    // the fonts are released.
    for (std::thread& t : workers) {
        t.join();
    }
    assetgen::words::release_fonts();

    assetgen::shut_down_speech();
    // Cairo's cached fonts can hold fontconfig data, so cairo's caches are emptied before
    // fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();

    if (timings) {
        std::vector<std::size_t> slowest(rows.size());
        for (std::size_t i = 0; i < slowest.size(); ++i) {
            slowest[i] = i;
        }
        // Sorts row numbers rather than rows, so took and rows still match by index.
        std::sort(slowest.begin(), slowest.end(), [&](std::size_t a, std::size_t b) { return took[a] > took[b]; });
        for (std::size_t k = 0; k < std::min<std::size_t>(15, slowest.size()); ++k) {
            std::printf("%8.3f s  %s\n", took[slowest[k]], assetgen::pack_path(rows[slowest[k]]).c_str());
        }
    }
    for (const std::string& e : errors) {
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Each row ends as written, failed or unchanged, so the last is what remains: 500 rows with 12
    // written and 3 errors leave 485.
    std::printf("assetgen: %zu files in %s, %d written, %zu unchanged, %.1f s\n", rows.size(), out_dir.string().c_str(),
                written.load(), rows.size() - static_cast<std::size_t>(written.load()) - errors.size(), seconds);
    return errors.empty() ? 0 : 1;
}
