#pragma once

// The core of every renderer: which GPU copies a backend makes, replaces and lets go, frame by
// frame and ahead of frames (the rules are in engine/renderer.h). It holds one record per copy and
// hands the backend requests; it never calls the GPU.

#include <engine/render/draw_list.h>
#include <engine/warnings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class texture_cache;
struct texture;

// A copy's handle: its backend slot and the generation of the pixels it holds.
struct texture_handle {
    std::uint32_t slot = 0;
    std::uint64_t generation = 0;
};

class texture_residency {
public:
    // Carries out one request on the backend; false when a copy could not be made.
    using backend = std::function<bool(const texture_request&)>;

    explicit texture_residency(warning_sink warn) : warn_(std::move(warn)) {}

    // Fills `list.requests` (the copies to let go first, then those to make or update, in drawing
    // order) and every quad's slot, for a frame of `list`.
    void plan_frame(draw_list& list);

    // Has `run` carry out `requests` in order and takes note of what came of each.
    void carry_out(const std::vector<texture_request>& requests, const backend& run);

    // After a frame: lets go of what `cache` let go of since, then has `run` make copies of its
    // textures that have none, the newest first, within `byte_limit` and while `fits(bytes)` says
    // the next one's bytes go up in time. Returns the bytes sent.
    std::size_t upload_ahead(texture_cache& cache, std::size_t byte_limit, const backend& run,
                             const std::function<bool(std::size_t)>& fits);

    // Every copy's slot, for a backend that drops them all; the records go.
    std::vector<std::uint32_t> take_all();

    void give_back_pixels_to(texture_cache* cache);
    void set_idle_frames(std::uint64_t frames) { idle_frames_ = frames; }
    std::uint64_t idle_frames() const { return idle_frames_; }

    std::size_t count() const;
    std::size_t bytes() const;
    bool holds(const texture& t) const;
    // Copies made or updated by the last carry_out calls since take_uploads.
    std::size_t take_uploads() { return std::exchange(uploads_, 0); }

private:
    // One texture's GPU copy.
    struct record {
        texture_handle handle;
        texture_state state = texture_state::to_create;
        std::uint64_t unused_frames = 0;  // frames planned since a frame drew it (or it went up ahead)
        int width = 0;                    // stored texels of the pixels it holds
        int height = 0;
        std::uint64_t cache = 0;  // serial of the cache its texture belongs to; 0: the host's own
        bool drawn = false;       // a frame drew it: one uploaded ahead is not idle before
        bool failed = false;      // this generation could not be made: not tried again
        bool only_copy = false;   // its texture's bytes went back to the cache
    };

    // Lets go of the copies of textures that are gone, hold other pixels or none, or were not drawn
    // for too long, the textures of `cache` (alive, its resident ones in `live_`) read, the host's
    // never (they may be gone). With `new_frame` a frame passes, and the frame's own textures
    // (`drawn_`) are left to slot_for_frame.
    void sweep(std::vector<texture_request>& out, bool new_frame, const texture_cache* cache);
    // The slot `t` (alive, drawn this frame) is drawn from, asking for its copy when it needs one.
    std::uint32_t slot_for_frame(const texture& t, std::vector<texture_request>& out);
    // The request that gives `t` (alive) a copy of its current pixels in `r`, when one is needed.
    bool want_copy(const texture& t, record& r, texture_state state, std::vector<texture_request>& out);
    void let_go(std::unordered_map<const texture*, record>::iterator it, std::vector<texture_request>& out);
    std::uint32_t new_slot();
    bool giving_back(const texture_cache* cache) const;
    void warn(const std::string& text) const;

    warning_sink warn_;
    // Keys are compared only with textures alive in the frame planned: a record whose texture may
    // be gone (another cache's, the host's) is let go without reading it.
    std::unordered_map<const texture*, record> records_;
    std::vector<std::uint32_t> free_slots_;
    std::uint32_t next_slot_ = 1;
    // The resident textures of the cache planned for.
    // A set of textures, filled then sealed once a frame: its storage stays from frame to frame.
    struct texture_set {
        std::vector<const texture*> items;
        void clear() { items.clear(); }
        void insert(const texture* t) { items.push_back(t); }
        void seal() {
            std::sort(items.begin(), items.end(), std::less<>{});
            items.erase(std::unique(items.begin(), items.end()), items.end());
        }
        bool contains(const texture* t) const {
            return std::binary_search(items.begin(), items.end(), t, std::less<>{});
        }
    };
    texture_set live_;
    // Textures of the last frame planned.
    texture_set drawn_;
    const texture_cache* planned_for_ = nullptr;  // the cache of the requests planned last
    // Generations whose copies were drawn, then released as idle, the cache still holding them.
    std::unordered_set<std::uint64_t> idle_generations_;
    std::vector<texture_request> ahead_;
    texture_cache* keeper_ = nullptr;  // the cache decoded bytes go back to
    std::uint64_t keeper_serial_ = 0;
    std::uint64_t idle_frames_ = 600;
    std::size_t uploads_ = 0;
};

}  // namespace engine
