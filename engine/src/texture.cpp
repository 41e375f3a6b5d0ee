#include <engine/texture.h>

#include <algorithm>
#include <atomic>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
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
// Up to this size a block's pages are made present in one pass when it is mapped; a larger one's
// fault in as they are first written. A fresh page costs a fault of about 2 us here, and a large
// image (a background, stored in bands) is decoded on several threads at once: the faults of its
// bands come in parallel, beside the inflating, rather than all up front on one thread.
constexpr std::size_t populated_below = std::size_t{1} << 20U;

// A block of its own from the system.
void* map_pixels(std::size_t bytes) {
    const int populate = bytes < populated_below ? MAP_POPULATE : 0;
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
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
