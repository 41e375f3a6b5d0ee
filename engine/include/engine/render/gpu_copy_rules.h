#pragma once

// When a renderer's GPU copy of a texture goes, and which textures go up ahead of their first draw:
// the rules every renderer follows, whatever its GPU API. A renderer keeps one copy per texture and
// generation; it asks `released` of each copy at the start of a frame, and `upload_ahead` in the
// spare time after a frame, handing over how it makes a copy.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace engine {

class texture_cache;
struct texture;

// What a renderer knows of one GPU copy of a texture.
struct gpu_copy_use {
    std::uint64_t generation = 0;  // of the texture's pixels when they were copied
    std::uint64_t last_drawn = 0;  // the renderer's frame count at its last draw (or its upload ahead)
    bool drawn = false;            // a frame drew it: one uploaded ahead is not idle before
};

class gpu_copy_rules {
public:
    // Frames after which a copy no frame drew is released (ten seconds at 60 Hz).
    static constexpr std::uint64_t default_idle_frames = 600;
    // Bytes of pixels one upload_ahead call may send up: a few milliseconds of uploading, spare
    // time in a 60 Hz frame.
    static constexpr std::size_t default_ahead_bytes = std::size_t{4} << 20U;

    // True when the copy `use` of `t` is to go at frame `frame`: `t` let go of its pixels or holds
    // others since (stale), or a frame drew the copy and none has for more than `idle_frames`
    // (idle). A copy uploaded ahead waits for its first draw, however long its screen takes to
    // come. The generation of an idle one is not sent up ahead again while the cache holds it.
    bool released(const texture& t, const gpu_copy_use& use, std::uint64_t frame, std::uint64_t idle_frames);

    // The renderer dropped every copy (another cache, a reset, a lost context).
    void forget() { idle_generations_.clear(); }

    // Makes copies, through `upload`, of the textures of `cache` that hold pixels and of which
    // `has_copy` says the renderer holds no copy of these pixels (nor failed to make one), the
    // newest first (the last loaded or decoded ahead: the next screen's). Stops before the texture
    // that would take the bytes sent past `byte_limit` (a texture larger than the limit goes up
    // alone; 0 sends nothing). Textures that were drawn and released as idle are left until drawn
    // again. `upload` gives false when it could not make the copy (its bytes do not count).
    // Returns the bytes sent up.
    std::size_t upload_ahead(const texture_cache& cache, std::size_t byte_limit,
                             const std::function<bool(const texture&)>& has_copy,
                             const std::function<bool(const texture&)>& upload);

private:
    // Generations whose copies were drawn, then released as idle, the cache still holding them.
    std::unordered_set<std::uint64_t> idle_generations_;
};

}  // namespace engine
