#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Memory for decoded pixels: a block of `bytes` of its own, so that what a process holds follows
// the images it keeps (small blocks come from the heap). Its bytes are as the last owner of the
// memory left them: a decoder writes every pixel. The large blocks freed last are kept for the next
// large images, pages and all, up to pooled_pixel_bytes_most, until release_pooled_pixel_memory;
// others go back to the system whole.
void* allocate_pixel_memory(std::size_t bytes);
// Frees a block of allocate_pixel_memory, of the same `bytes`.
void free_pixel_memory(void* p, std::size_t bytes) noexcept;
// The most bytes of freed blocks kept for reuse: one background (3 MiB) and a few buttons.
inline constexpr std::size_t pooled_pixel_bytes_most = std::size_t{4} << 20U;
// Gives the large blocks kept for reuse back to the system: the texture cache calls it when it has
// nothing left to decode, and as it goes.
void release_pooled_pixel_memory();

// The bytes of pixel memory the process holds: blocks of allocate_pixel_memory, heap and mapped.
struct pixel_memory_figures {
    std::size_t live = 0;    // held by images now, bytes
    std::size_t pooled = 0;  // freed blocks kept for reuse now, bytes (whole pages)
    std::size_t peak = 0;    // the most of live + pooled at once since the last reset_pixel_memory_peak
};
// What the process holds in pixel memory now and at its peak (large blocks are mapped, so a count
// of operator new does not see them).
pixel_memory_figures pixel_memory();
// Starts a new peak from what is held now.
void reset_pixel_memory_peak();

// An allocator whose `resize` leaves new bytes as they are: a decoder writes every pixel itself, so
// zero-filling megabytes first would only cost time. `assign(n, 0)` still fills. Large buffers are
// mapped from the system directly (allocate_pixel_memory).
template <class T>
struct uninitialized_allocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = uninitialized_allocator<U>;
    };
    uninitialized_allocator() = default;
    template <class U>
    explicit uninitialized_allocator(const uninitialized_allocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocate_pixel_memory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { free_pixel_memory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const uninitialized_allocator<U>& /*other*/) const noexcept {
        return true;
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using pixel_bytes = std::vector<std::uint8_t, uninitialized_allocator<std::uint8_t>>;

}  // namespace engine
