#include <engine/images/pixel_memory.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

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

// What the process holds in blocks of allocate_pixel_memory, bytes, and the most it held (pooled
// blocks included).
std::atomic<std::size_t> live_pixel_bytes{0};
std::atomic<std::size_t> pooled_pixel_bytes{0};
std::atomic<std::size_t> peak_pixel_bytes{0};

void note_peak() {
    const std::size_t now =
        live_pixel_bytes.load(std::memory_order_relaxed) + pooled_pixel_bytes.load(std::memory_order_relaxed);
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

// The system's page size, bytes: blocks are whole pages.
std::size_t page_bytes() {
    static const std::size_t page = [] {
        const long p = ::sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
    }();
    return page;
}

std::size_t whole_pages(std::size_t bytes) { return (bytes + page_bytes() - 1) / page_bytes() * page_bytes(); }

// A block of its own from the system.
void* map_pixels(std::size_t bytes) {
    const int populate = bytes < populated_below ? MAP_POPULATE : 0;
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}

// Kept blocks are cut and joined, and given back a piece at a time; the browser's mmap (the page's
// own heap, where no page faults anyway) unmaps only whole mappings, so there none is kept.
#if defined(__EMSCRIPTEN__)
constexpr bool keep_freed_blocks = false;
#else
constexpr bool keep_freed_blocks = true;
#endif

// Mapped blocks let go of, kept for the next large images with their pages present: a screen's
// images are let go of while the next ones are decoded, and a page the system hands out afresh
// costs a fault. At most pooled_pixel_bytes_most, the latest let go of; given back when the texture
// cache is idle.
class block_pool {
public:
    // A kept block of `bytes` (whole pages), cut from the smallest one that holds it; null if none.
    void* take(std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        auto best = blocks_.end();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            if (it->bytes >= bytes && (best == blocks_.end() || it->bytes < best->bytes)) {
                best = it;
            }
        }
        if (best == blocks_.end()) {
            return nullptr;
        }
        std::byte* p = best->at;
        if (best->bytes == bytes) {
            blocks_.erase(best);
        } else {
            best->at += bytes;  // the rest stays kept
            best->bytes -= bytes;
        }
        pooled_pixel_bytes.fetch_sub(bytes, std::memory_order_relaxed);
        return p;
    }

    // Keeps the block of `bytes` (whole pages), joined to the kept blocks it touches: the blocks
    // kept longest go back to the system to make room for it, so a large image let go of is kept
    // though smaller ones filled the pool before. False when it is larger than the pool.
    bool keep(void* p, std::size_t bytes) {
        if (bytes > pooled_pixel_bytes_most) {
            return false;
        }
        const std::lock_guard lock(mutex_);
        blocks_.reserve(blocks_.size() + 1);  // before anything changes: it may throw
        std::size_t pooled = pooled_pixel_bytes.load(std::memory_order_relaxed);
        while (pooled + bytes > pooled_pixel_bytes_most) {
            const block oldest = blocks_.front();  // in the order kept: the first is the oldest
            blocks_.erase(blocks_.begin());
            ::munmap(oldest.at, oldest.bytes);
            pooled -= oldest.bytes;
            pooled_pixel_bytes.fetch_sub(oldest.bytes, std::memory_order_relaxed);
        }
        block joined{static_cast<std::byte*>(p), bytes};
        std::erase_if(blocks_, [&joined](const block& b) {
            if (b.at + b.bytes == joined.at) {
                joined = {b.at, b.bytes + joined.bytes};
                return true;
            }
            if (joined.at + joined.bytes == b.at) {
                joined.bytes += b.bytes;
                return true;
            }
            return false;
        });
        blocks_.push_back(joined);
        pooled_pixel_bytes.fetch_add(bytes, std::memory_order_relaxed);
        return true;
    }

    // Gives every kept block back to the system.
    void release() {
        std::vector<block> gone;
        {
            const std::lock_guard lock(mutex_);
            gone.swap(blocks_);
            for (const block& b : gone) {
                pooled_pixel_bytes.fetch_sub(b.bytes, std::memory_order_relaxed);
            }
        }
        for (const block& b : gone) {
            ::munmap(b.at, b.bytes);
        }
    }

private:
    struct block {
        std::byte* at;
        std::size_t bytes;
    };

    std::mutex mutex_;
    std::vector<block> blocks_;
};

// Process-wide, as the heap is: what one cache lets go of, the next decode may take. Never
// destroyed, so that an image freed as the process ends still finds it.
block_pool& pool() {
    static auto* blocks = new block_pool;
    return *blocks;
}
#endif

}  // namespace

void* allocate_pixel_memory(std::size_t bytes) {
    void* p = nullptr;
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        const std::size_t pages = whole_pages(bytes);
        p = pool().take(pages);
        if (p == nullptr) {
            p = map_pixels(pages);
        }
    }
#endif
    if (p == nullptr) {
        p = ::operator new(bytes);
    }
    live_pixel_bytes.fetch_add(bytes, std::memory_order_relaxed);
    note_peak();
    return p;
}

void free_pixel_memory(void* p, std::size_t bytes) noexcept {
    if (p == nullptr) {
        return;
    }
    live_pixel_bytes.fetch_sub(bytes, std::memory_order_relaxed);
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        const std::size_t pages = whole_pages(bytes);
        bool kept = false;
        try {
            kept = keep_freed_blocks && pool().keep(p, pages);
        } catch (...) {
            kept = false;  // no memory to note it: given back instead
        }
        if (!kept) {
            ::munmap(p, pages);
        }
        return;
    }
#endif
    ::operator delete(p);
}

void release_pooled_pixel_memory() {
#ifdef SALON_MAP_PIXELS
    if (pooled_pixel_bytes.load(std::memory_order_relaxed) > 0) {  // the cache asks every idle frame
        pool().release();
    }
#endif
}

pixel_memory_figures pixel_memory() {
    return {live_pixel_bytes.load(std::memory_order_relaxed), pooled_pixel_bytes.load(std::memory_order_relaxed),
            peak_pixel_bytes.load(std::memory_order_relaxed)};
}

void reset_pixel_memory_peak() {
    peak_pixel_bytes.store(live_pixel_bytes.load(std::memory_order_relaxed) +
                           pooled_pixel_bytes.load(std::memory_order_relaxed));
}

}  // namespace engine
