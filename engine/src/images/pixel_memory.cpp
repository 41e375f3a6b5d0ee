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

#ifdef SALON_MAP_PIXELS
// Up to this size a block's pages are made present in one pass when it is mapped; a larger one's
// fault in as they are first written. A fresh page costs a fault of about 2 us here, and a large
// image (a background, stored in bands) is decoded on several threads at once: the faults of its
// bands come in parallel, beside the inflating, rather than all up front on one thread.
constexpr std::size_t populated_below = std::size_t{1} << 20U;

// The system's page size, bytes: blocks are whole pages.
std::size_t page_bytes() {
    const long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
}

std::size_t whole_pages(std::size_t bytes) {
    const std::size_t page = page_bytes();
    return (bytes + page - 1) / page * page;
}

// A block of its own from the system, its pages made present when `populate` says so.
void* map_pixels(std::size_t bytes, bool populate) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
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
#endif

}  // namespace

#ifdef SALON_MAP_PIXELS
// Mapped blocks let go of, kept for the next large images with their pages present: a screen's
// images are let go of while the next ones are decoded, and a page the system hands out afresh
// costs a fault. At most the pool's kept_most, the latest let go of.
class pixel_pool::kept_blocks {
public:
    ~kept_blocks() { release(); }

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
        held_ -= bytes;
        return p;
    }

    // Keeps the block of `bytes` (whole pages), joined to the kept blocks it touches: the blocks
    // kept longest go back to the system to make room for it, so a large image let go of is kept
    // though smaller ones filled the pool before. False when it is larger than `most`.
    bool keep(void* p, std::size_t bytes, std::size_t most) {
        if (bytes > most) {
            return false;
        }
        const std::lock_guard lock(mutex_);
        blocks_.reserve(blocks_.size() + 1);  // before anything changes: it may throw
        while (held_ + bytes > most) {
            const block oldest = blocks_.front();  // in the order kept: the first is the oldest
            blocks_.erase(blocks_.begin());
            ::munmap(oldest.at, oldest.bytes);
            held_ -= oldest.bytes;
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
        held_ += bytes;
        return true;
    }

    // Gives every kept block back to the system.
    void release() {
        std::vector<block> gone;
        {
            const std::lock_guard lock(mutex_);
            gone.swap(blocks_);
            held_ = 0;
        }
        for (const block& b : gone) {
            ::munmap(b.at, b.bytes);
        }
    }

    // The bytes kept now.
    std::size_t held() const {
        const std::lock_guard lock(mutex_);
        return held_;
    }

private:
    struct block {
        std::byte* at;
        std::size_t bytes;
    };

    mutable std::mutex mutex_;
    std::vector<block> blocks_;
    std::size_t held_ = 0;
};
#else
// Nothing is kept where blocks are not mapped.
class pixel_pool::kept_blocks {
public:
    std::size_t held() const { return 0; }
};
#endif

pixel_pool::pixel_pool(std::size_t kept_most) : kept_most_(kept_most), kept_(std::make_unique<kept_blocks>()) {}

pixel_pool::~pixel_pool() = default;

void pixel_pool::note_peak() {
    const std::size_t now = live_.load(std::memory_order_relaxed) + kept_->held();
    std::size_t peak = peak_.load(std::memory_order_relaxed);
    while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void* pixel_pool::allocate(std::size_t bytes) {
    void* p = nullptr;
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        const std::size_t pages = whole_pages(bytes);
        p = kept_->take(pages);
        if (p == nullptr) {
            p = map_pixels(pages, pages < populated_below);
        }
    }
#endif
    if (p == nullptr) {
        p = ::operator new(bytes);
    }
    live_.fetch_add(bytes, std::memory_order_relaxed);
    note_peak();
    return p;
}

void pixel_pool::free(void* p, std::size_t bytes) noexcept {
    if (p == nullptr) {
        return;
    }
    live_.fetch_sub(bytes, std::memory_order_relaxed);
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        const std::size_t pages = whole_pages(bytes);
        bool kept = false;
        try {
            kept = keep_freed_blocks && kept_->keep(p, pages, kept_most_);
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

void pixel_pool::release() {
#ifdef SALON_MAP_PIXELS
    kept_->release();
#endif
}

void pixel_pool::prepare(std::size_t bytes) {
#ifdef SALON_MAP_PIXELS
    if (!keep_freed_blocks || bytes < mapped_from) {
        return;
    }
    const std::size_t pages = whole_pages(bytes);
    if (pages > kept_most_) {
        return;
    }
    void* p = map_pixels(pages, true);
    if (kept_->keep(p, pages, kept_most_)) {
        note_peak();
    } else {
        ::munmap(p, pages);
    }
#else
    static_cast<void>(bytes);
#endif
}

pixel_memory_figures pixel_pool::figures() const {
    return {live_.load(std::memory_order_relaxed), kept_->held(), peak_.load(std::memory_order_relaxed)};
}

void pixel_pool::reset_peak() { peak_.store(live_.load(std::memory_order_relaxed) + kept_->held()); }

void* allocate_pixel_memory(pixel_pool* pool, std::size_t bytes) {
    if (pool != nullptr) {
        return pool->allocate(bytes);
    }
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        const std::size_t pages = whole_pages(bytes);
        return map_pixels(pages, pages < populated_below);
    }
#endif
    return ::operator new(bytes);
}

void free_pixel_memory(pixel_pool* pool, void* p, std::size_t bytes) noexcept {
    if (pool != nullptr) {
        pool->free(p, bytes);
        return;
    }
    if (p == nullptr) {
        return;
    }
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        ::munmap(p, whole_pages(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace engine
