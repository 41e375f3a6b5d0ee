#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// An allocator whose `resize` leaves new bytes as they are: a decoder writes every pixel itself, so
// zero-filling megabytes first would only cost time. `assign(n, 0)` still fills.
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

// Decoded pixels of one image: RGBA, 8 bits a channel, rows top to bottom, not premultiplied.
struct image {
    int width = 0;
    int height = 0;
    pixel_bytes rgba;

    bool empty() const { return width == 0 || height == 0; }
    std::size_t byte_count() const { return rgba.size(); }
};

// One image of the texture cache. The cache owns it for the director's lifetime; sprites keep plain
// pointers. Renderers upload `pixels` and upload again whenever `generation` changes; no two loads
// in the process share a generation, so a texture of a later director at a reused address still
// reads as new. The cache may let go of the pixels of a texture no scene has asked for lately (see
// texture_cache): the object stays, empty, and is decoded again when it is asked for by name.
struct texture {
    std::string name;              // bare asset name it was loaded from
    engine::image pixels;          // empty when the file was missing, unreadable or let go
    std::uint64_t generation = 0;  // new at every load, reload and letting go

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
};

// A generation no texture of the process has had, for a texture made outside the cache.
std::uint64_t new_texture_generation();

}  // namespace engine
