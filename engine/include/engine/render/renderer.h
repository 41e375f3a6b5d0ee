#pragma once

// What every renderer is: a backend (SDL on the desktop and for screenshots, GLES2 on a phone and in
// the browser) under one core that decides, for every texture, when its GPU copy is made, replaced
// and let go. A host runs each drawn frame the same way: build the draw list, add its backdrop,
// draw(list), show it, upload_ahead.
//
// The rules, here and nowhere else. A copy holds one generation of a texture's pixels. At the start
// of a frame the copies of textures that let go of their pixels or hold others since go (one this
// frame draws is updated instead), and so do those no frame has drawn for `idle_frames`; a texture
// of the frame with no copy gets one. A copy uploaded ahead is the one the first draw of its texture
// finds; until that draw it is kept while its texture holds those pixels, however long its screen
// takes to come. A generation released as idle is not sent up ahead again while the cache holds
// it. Copies are known by their texture's generation, which no two loads in the process share, so
// a texture of a new cache (even one at a dead cache's address) never finds another's copy.
//
// The decoded bytes of a cache's textures may go back to it once their copies are up
// (give_back_pixels_to): the copy is then the only one and is kept until the cache lets go of its
// texture, however long no frame draws it; one that is gone all the same (a reset) is made again
// from the file, which the cache decodes anew for it.

#include <engine/render/draw_list.h>
#include <engine/warnings.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class texture_cache;
class texture_residency;
struct texture;

class renderer {
public:
    // Frames after which a copy no frame drew is released (ten seconds at 60 Hz).
    static constexpr std::uint64_t default_idle_frames = 600;
    // Bytes of pixels one upload_ahead call may send up: a few milliseconds of uploading, spare time
    // in a 60 Hz frame.
    static constexpr std::size_t default_ahead_bytes = std::size_t{4} << 20U;

    // `warn` hears the faults of the textures (an upload that failed, pixels given back elsewhere).
    explicit renderer(warning_sink warn);
    virtual ~renderer();

    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    // Draws `list`, whose textures are alive: its requests are decided, carried out, then it is drawn.
    void draw(draw_list& list);
    void draw(draw_list&& list) { draw(list); }

    // After a drawn frame: copies of textures of `cache` that hold pixels and have none yet, the
    // newest first (the next screen's), stopping before the one that would take the bytes past
    // `byte_limit` (one larger than the limit goes up alone; 0 sends nothing), and, with a time
    // limit, before the one that would not end within it. Returns the bytes sent.
    std::size_t upload_ahead(texture_cache& cache, std::size_t byte_limit = default_ahead_bytes);

    // From now on every upload is timed on the host's clock and upload_ahead also keeps to the time
    // `time_left` gives: the milliseconds left now of the host's budget for this frame (the
    // renderer reads no clock of its own). An upload goes ahead only while the time left holds it at
    // the rate the uploads timed so far went. Null: bytes only.
    void limit_ahead_by(std::function<double()> time_left);
    // Milliseconds a byte took to upload, by the uploads timed so far; 0 before the first.
    double upload_ms_per_byte() const;

    // Deletes every GPU object now, in the context current; they are made again when needed.
    void reset();
    // The context is gone: forgets every GPU object without deleting any.
    void context_lost();

    // From now on the decoded bytes of `cache`'s textures go back to it once copied; null: none do.
    void give_back_pixels_to(texture_cache* cache);

    void set_idle_frames(std::uint64_t frames);
    std::uint64_t idle_frames() const;

    // GPU copies held now.
    std::size_t texture_count() const;
    // Their pixels' bytes (4 a pixel).
    std::size_t texture_bytes() const;
    // True when a copy of `t`'s current pixels is held.
    bool holds(const texture& t) const;
    // Copies made or updated since the renderer was made, and in the last frame drawn.
    std::uint64_t uploads() const { return uploads_; }
    std::size_t frame_uploads() const { return frame_uploads_; }
    // Bytes sent up ahead since the renderer was made.
    std::uint64_t ahead_bytes() const { return ahead_bytes_; }

protected:
    // Readies `list`'s frame (its target, its clear); false when nothing can be drawn now.
    virtual bool begin_frame(const draw_list& list) = 0;
    // Makes the copy in `slot` from `t`'s stored pixels, or replaces what `slot` holds by them;
    // false, after a warning, when it cannot.
    virtual bool create_texture(std::uint32_t slot, const texture& t) = 0;
    virtual bool update_texture(std::uint32_t slot, const texture& t) = 0;
    virtual void destroy_texture(std::uint32_t slot) = 0;
    // Draws the quads of `list`, each from the copy in its `slot` (none there: not drawn).
    virtual void draw_quads(const draw_list& list) = 0;
    // True when copies can be made outside a frame (GLES2: once its first frame made it ready).
    virtual bool can_upload() const { return true; }
    // Deletes the backend's own objects beside the copies (reset), or forgets them (context lost).
    virtual void reset_objects() {}
    virtual void forget_objects() {}
    // Drops every copy's object without a GL call (the context is gone).
    virtual void forget_textures() = 0;

    void warn(std::string_view text) const;

private:
    bool carry_out(const texture_request& r);
    // True while the time left holds an upload of `bytes` (always, with no time limit).
    bool time_for(std::size_t bytes) const;

    warning_sink warn_;
    std::function<double()> time_left_;
    // The uploads timed on the host's clock, their milliseconds and bytes, each sum a quarter
    // lighter at every upload after: the rate follows the GPU of late without jumping at one upload.
    double timed_ms_ = 0.0;
    double timed_bytes_ = 0.0;
    std::unique_ptr<texture_residency> residency_;
    std::uint64_t uploads_ = 0;
    std::size_t frame_uploads_ = 0;
    std::uint64_t ahead_bytes_ = 0;
};

}  // namespace engine
