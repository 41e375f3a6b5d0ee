#include <engine/texture.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define SALON_MAP_PIXELS 1
#endif

namespace engine {

namespace {

// From this size on a block is mapped by itself: the heap's allocator would keep freed blocks of
// this size for later, and a process that lets go of an image would go on holding its memory.
constexpr std::size_t mapped_from = std::size_t{64} << 10U;

// What the process holds in blocks of allocate_pixel_memory, bytes, and the most it held.
std::atomic<std::size_t> live_pixel_bytes{0};
std::atomic<std::size_t> peak_pixel_bytes{0};

void count_allocated(std::size_t bytes) {
    const std::size_t now = live_pixel_bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::size_t peak = peak_pixel_bytes.load(std::memory_order_relaxed);
    while (now > peak && !peak_pixel_bytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

#ifdef SALON_MAP_PIXELS
#if defined(MADV_HUGEPAGE)
// A huge page of the system's transparent huge pages (2 MiB on x86-64 and 4 KiB-page arm64).
constexpr std::size_t huge_page = std::size_t{2} << 20U;
#endif

// Faults in every page of [p, p + bytes) now, in one pass of the kernel where it can.
void populate(std::uint8_t* p, std::size_t bytes, std::size_t page) {
#if defined(MADV_POPULATE_WRITE)
    if (::madvise(p, bytes, MADV_POPULATE_WRITE) == 0) {
        return;
    }
#endif
    for (std::size_t at = 0; at < bytes; at += page) {
        p[at] = 0;  // a kernel without the advice: touched one page at a time instead
    }
}

// A block of its own from the system, its pages present. A block of a huge page or more is placed
// on a huge-page boundary and offered to the kernel's transparent huge pages: a fresh page costs a
// fault each, about 2 us, which for a full-screen background is more than decoding it; a huge page
// is one fault. The tail past the last whole huge page stays in small pages, so no memory is taken
// beyond the block's own.
void* map_pixels(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t span = (bytes + page - 1) / page * page;
#if defined(MADV_HUGEPAGE)
    if (span >= huge_page) {
        void* raw = ::mmap(nullptr, span + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) {
            throw std::bad_alloc();
        }
        auto* first = static_cast<std::uint8_t*>(raw);
        const auto first_at = reinterpret_cast<std::uintptr_t>(first);
        auto* at = first + ((huge_page - first_at % huge_page) % huge_page);
        if (at != first) {
            ::munmap(first, static_cast<std::size_t>(at - first));
        }
        if (const std::size_t after = static_cast<std::size_t>(first + span + huge_page - (at + span)); after > 0) {
            ::munmap(at + span, after);
        }
        ::madvise(at, span / huge_page * huge_page, MADV_HUGEPAGE);  // refused where huge pages are off: fine
        populate(at, span, page);
        return at;
    }
#endif
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}
#endif

}  // namespace

void* allocate_pixel_memory(std::size_t bytes) {
    void* p = nullptr;
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        p = map_pixels(bytes);
    }
#endif
    if (p == nullptr) {
        p = ::operator new(bytes);
    }
    count_allocated(bytes);
    return p;
}

void free_pixel_memory(void* p, std::size_t bytes) noexcept {
    if (p == nullptr) {
        return;
    }
    live_pixel_bytes.fetch_sub(bytes, std::memory_order_relaxed);
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        ::munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

pixel_memory_figures pixel_memory() {
    return {live_pixel_bytes.load(std::memory_order_relaxed), peak_pixel_bytes.load(std::memory_order_relaxed)};
}

void reset_pixel_memory_peak() { peak_pixel_bytes.store(live_pixel_bytes.load(std::memory_order_relaxed)); }

stored_texels clip_to_stored(const image& img, float x0, float y0, float x1, float y1) {
    const auto left = static_cast<float>(img.trim.left);
    const auto top = static_cast<float>(img.trim.top);
    stored_texels out;
    out.x0 = std::max(x0, left);
    out.y0 = std::max(y0, top);
    out.x1 = std::min(x1, left + static_cast<float>(img.width));
    out.y1 = std::min(y1, top + static_cast<float>(img.height));
    out.source_x = out.x0 - left;
    out.source_y = out.y0 - top;
    return out;
}

}  // namespace engine
