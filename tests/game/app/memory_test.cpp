// The headless driver's memory stays flat however long it plays: a short and a long run of the same
// round trips (hub -> section -> hub) reach the same high-water mark of live heap bytes, give or
// take 1 MiB, and so does the engine's pixel memory (large images are mapped from the system, so
// operator new does not see them; the engine counts those blocks itself). The script is made up as
// it is read and the trace goes to a stream that keeps nothing, so whatever grows is the driver's
// or the game's.
//
// This program counts the bytes that operator new hands out and gets back; it is a program of its
// own so no other test pays for that.

#include "driver/driver.h"
#include "driver/script.h"

#include <engine/render/texture.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

std::atomic<long long> live_bytes{0};
std::atomic<long long> peak_bytes{0};

void* counted(void* p) {
    if (p != nullptr) {
        const long long now = live_bytes += static_cast<long long>(malloc_usable_size(p));
        long long peak = peak_bytes.load();
        while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
        }
    }
    return p;
}

void release(void* p) noexcept {
    if (p != nullptr) {
        live_bytes -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);  // NOLINT(cppcoreguidelines-no-malloc)
    }
}

void* allocate(std::size_t n) {
    void* p = counted(std::malloc(n == 0 ? 1 : n));  // NOLINT(cppcoreguidelines-no-malloc)
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* allocate_aligned(std::size_t n, std::align_val_t align) {
    const auto a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, n == 0 ? 1 : n) != 0) {
        throw std::bad_alloc();
    }
    return counted(p);
}

}  // namespace

// Every form of operator new and delete, so no allocation escapes the count and every block goes
// back the way it came.
void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counted(std::malloc(n == 0 ? 1 : n));  // NOLINT(cppcoreguidelines-no-malloc)
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counted(std::malloc(n == 0 ? 1 : n));  // NOLINT(cppcoreguidelines-no-malloc)
}
void* operator new(std::size_t n, std::align_val_t a) { return allocate_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate_aligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace {

// The script of a run, written as it is read: into the hub, then `round_trips` visits of the three
// sections in turn, each left with the back key.
class round_trip_script : public std::streambuf {
public:
    explicit round_trip_script(int round_trips) : left_(round_trips) {
        line_ = "wait 12.6\ntap 657 228\ntap 657 405\nwait 1.5\ntap 590 397\nwait 1\n";
        setg(line_.data(), line_.data(), line_.data() + line_.size());
    }

private:
    int_type underflow() override {
        if (left_ == 0) {
            return traits_type::eof();
        }
        static constexpr const char* signs[] = {"tap 192 773\n", "tap 576 773\n", "tap 376 348\n"};
        line_ = std::string(signs[left_ % 3]) + "wait 2\nback\nwait 1\n";
        --left_;
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

    int left_;
    std::string line_;
};

// Counts what is written and keeps nothing.
class counting_sink : public std::streambuf {
public:
    std::size_t bytes = 0;
    std::size_t lines = 0;

private:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            ++bytes;
            lines += traits_type::to_char_type(c) == '\n' ? 1 : 0;
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        lines += static_cast<std::size_t>(std::count(s, s + n, '\n'));
        return n;
    }
};

struct run_figures {
    long long peak_above_start;        // live heap bytes
    long long pixel_peak_above_start;  // pixel memory bytes, mapped or not
    std::size_t trace_lines;
};

// Plays `round_trips` as the salon program would and returns the high-water marks of live heap
// bytes and of pixel memory above what was held before the driver was made.
run_figures play(int round_trips) {
    counting_sink sink;
    std::ostream trace(&sink);
    round_trip_script text(round_trips);
    std::istream in(&text);
    const long long start = live_bytes.load();
    peak_bytes = start;
    long long pixel_peak = 0;
    {
        salon::driver::options opts;
        opts.asset_dir = SALON_ASSET_DIR;
        opts.trace_out = &trace;
        salon::driver::headless_driver driver(opts);
        salon::driver::script_reader script(in);
        EXPECT_EQ(driver.run(script), 0) << driver.error();
        // The engine's own pixel memory, which starts with it: its peak is the run's.
        pixel_peak = static_cast<long long>(driver.library().director().textures().pixel_memory().figures().peak);
    }
    return {peak_bytes.load() - start, pixel_peak, sink.lines};
}

TEST(memory, a_long_run_peaks_where_a_short_one_does) {
    const run_figures short_run = play(100);
    const run_figures long_run = play(2100);
    // The runs did what they should: every round trip changed scene twice.
    EXPECT_GT(short_run.trace_lines, 200U);
    EXPECT_GT(long_run.trace_lines, short_run.trace_lines + 2 * 2000);
    EXPECT_LT(long_run.peak_above_start - short_run.peak_above_start, 1LL << 20)
        << "short run peak " << short_run.peak_above_start << " bytes, long run " << long_run.peak_above_start;
    // The pixels are there to be counted: the pack's screens decode tens of MiB.
    EXPECT_GT(short_run.pixel_peak_above_start, 8LL << 20);
    EXPECT_LT(long_run.pixel_peak_above_start - short_run.pixel_peak_above_start, 1LL << 20)
        << "short run pixel peak " << short_run.pixel_peak_above_start << " bytes, long run "
        << long_run.pixel_peak_above_start;
    RecordProperty("short_run_peak_bytes", std::to_string(short_run.peak_above_start));
    RecordProperty("short_run_pixel_peak_bytes", std::to_string(short_run.pixel_peak_above_start));
    RecordProperty("long_run_pixel_peak_bytes", std::to_string(long_run.pixel_peak_above_start));
    RecordProperty("long_run_peak_bytes", std::to_string(long_run.peak_above_start));
}

}  // namespace
