#include <engine/texture.h>

#include <algorithm>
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
}  // namespace

void* allocate_pixel_memory(std::size_t bytes) {
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return p;
    }
#endif
    return ::operator new(bytes);
}

void free_pixel_memory(void* p, std::size_t bytes) noexcept {
    if (p == nullptr) {
        return;
    }
#ifdef SALON_MAP_PIXELS
    if (bytes >= mapped_from) {
        ::munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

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
