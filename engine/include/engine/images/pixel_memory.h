#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The bytes of pixel memory one pool holds: its blocks held by images, and those it keeps.
struct pixel_memory_figures {
    std::size_t live = 0;    // held by images now, bytes
    std::size_t pooled = 0;  // freed blocks kept for reuse now, bytes (whole pages)
    std::size_t peak = 0;    // the most of live + pooled at once since the last reset_peak
};

// Memory for the decoded pixels of one engine (its texture cache makes it from its settings): every
// block of `bytes` its own, so that what a process holds follows the images it keeps (small blocks
// come from the heap). Its bytes are as the last owner of the memory left them: a decoder writes
// every pixel. The large blocks freed last are kept for the next large images, pages and all, up
// to `kept_most` bytes, until release(); others go back to the system whole. Two pools share no
// block. An image's bytes hold their pool, so a pool lasts as long as the last of them.
class pixel_pool {
public:
    // The most bytes of freed blocks kept by default: one background (3 MiB) and a few buttons.
    static constexpr std::size_t default_kept_most = std::size_t{4} << 20U;

    // Keeps up to `kept_most` bytes of freed large blocks for reuse.
    explicit pixel_pool(std::size_t kept_most = default_kept_most);
    // Gives every kept block back to the system.
    ~pixel_pool();
    pixel_pool(const pixel_pool&) = delete;
    pixel_pool& operator=(const pixel_pool&) = delete;

    // A block of `bytes`: a kept one when one is large enough, else new.
    void* allocate(std::size_t bytes);
    // Frees a block of allocate(), of the same `bytes`.
    void free(void* p, std::size_t bytes) noexcept;
    // Gives the blocks kept for reuse back to the system: the texture cache calls it when it has
    // nothing left to decode.
    void release();
    // Maps a block of `bytes` with its pages present and keeps it for the next large image, so the
    // first decode of a fresh process finds its pages made (within kept_most; 0 does nothing).
    void prepare(std::size_t bytes);
    // The most bytes of freed blocks kept.
    std::size_t kept_most() const { return kept_most_; }

    // What the pool holds now and at its peak (large blocks are mapped, so a count of operator new
    // does not see them).
    pixel_memory_figures figures() const;
    // Starts a new peak from what is held now.
    void reset_peak();

private:
    class kept_blocks;
    void note_peak();

    std::size_t kept_most_;
    std::unique_ptr<kept_blocks> kept_;
    std::atomic<std::size_t> live_{0};
    std::atomic<std::size_t> peak_{0};
};

// A block of `bytes` from `pool`, or straight from the system (heap, or a mapping of its own for a
// large block) when `pool` is null.
void* allocate_pixel_memory(pixel_pool* pool, std::size_t bytes);
// Frees a block of allocate_pixel_memory, of the same `pool` and `bytes`.
void free_pixel_memory(pixel_pool* pool, void* p, std::size_t bytes) noexcept;

// An allocator of one pool's memory whose `resize` leaves new bytes as they are: a decoder writes
// every pixel itself, so zero-filling megabytes first would only cost time. `assign(n, 0)` still
// fills. Without a pool, memory comes from the system and nothing is kept. It travels with the
// bytes it holds (moved, swapped and copied along), so a block always goes back where it came from.
template <class T>
struct uninitialized_allocator {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    uninitialized_allocator() = default;
    explicit uninitialized_allocator(std::shared_ptr<pixel_pool> from) noexcept : pool(std::move(from)) {}
    template <class U>
    explicit uninitialized_allocator(const uninitialized_allocator<U>& other) noexcept : pool(other.pool) {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocate_pixel_memory(pool.get(), n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { free_pixel_memory(pool.get(), p, n * sizeof(T)); }
    template <class U>
    bool operator==(const uninitialized_allocator<U>& other) const noexcept {
        return pool == other.pool;
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    std::shared_ptr<pixel_pool> pool;  // null: the system's memory
};

using pixel_bytes = std::vector<std::uint8_t, uninitialized_allocator<std::uint8_t>>;

}  // namespace engine
