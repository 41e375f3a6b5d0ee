#pragma once

#include <engine/images/asset_file.h>
#include <engine/asset_folder.h>
#include <engine/images/png_decoder.h>
#include <engine/render/texture.h>
#include <engine/repeats.h>
#include <engine/warnings.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class image_preloader;

// Decodes a file into `out`; the status says why it could not. The cache's decode-ahead calls it
// from its worker threads too, several at a time, so it must be safe to call from other threads at
// once (decode_png_file and png_decoder are). `out` comes with the cache's pixel memory: a decoder
// that keeps `out.rgba`'s allocator decodes into it.
using image_decoder = std::function<asset_status(const std::filesystem::path& file, image& out)>;

// The threads and memory an engine decodes its images with, all its own: two engines in one
// process share none of them. Every host builds its engine from these.
struct image_settings {
    // Threads that help the cache's PNG decoder with a large image's bands; 0: on the caller.
    int helper_threads = png_decoder::default_helper_threads();
    // Threads that decode ahead (texture_cache::preload); 0: only decode_ahead_for does.
    int preload_workers = default_preload_workers();
    // The most bytes of freed pixel blocks the cache keeps for its next images.
    std::size_t kept_pixel_bytes = pixel_pool::default_kept_most;
    // Pixel memory made ready (pages present) as the cache starts, for its first large image: the
    // size of the largest image a host expects first, or 0.
    std::size_t prepared_pixel_bytes = 0;

    // A few, not every core: min(3, hardware threads - 1), at least 1; 0 under Emscripten.
    static int default_preload_workers();
};

// Named groups of images to decode ahead together (a screen's, say): each group's bare asset
// names, in the order they are wanted.
using image_groups = std::map<std::string, std::vector<std::string>, std::less<>>;

// The images of the groups `names` in `groups`, in that order, each name once (at its first
// place); a name that is no group has none.
std::vector<std::string> images_of_groups(const image_groups& groups, const std::vector<std::string_view>& names);

// Images by bare, case-sensitive asset name, decoded on first use, within a byte budget.
//
// The budget bounds the decoded pixels the cache holds, those decoded ahead and those its workers
// are decoding included (default 32 MiB; the whole generated pack decodes to about 44 MiB, a
// screen's images to 4 to 10). An image's room is made from its PNG header before it is decoded.
// When a new image does not fit, the cache lets go of the pixels of the textures asked for least
// recently among those that no scene has asked for since the scene before the running one: a
// screen asks for its images while it is built, which is while the screen before it runs, so those
// two scenes' images are kept. A texture let go stays the same object, empty, and is decoded again
// the next time it is asked for. Images decoded ahead and not asked for yet go next, those of the
// earliest call first and the last of a call's order first, then what the workers hold or decode.
// When even then the image does not fit, it is left out: an empty texture and one warning; it is
// tried again when asked for later.
class texture_cache {
public:
    static constexpr std::size_t default_budget_bytes = std::size_t{32} << 20U;

    // `warn` receives one line per name that could not be loaded, saying why, and once a line when
    // the asset folder itself is missing or empty. Without a `decoder`, the cache decodes with a
    // png_decoder of its own; `settings` give its threads and pixel memory.
    texture_cache(asset_place asset_dir, warning_sink warn, image_decoder decoder = {}, image_settings settings = {});
    ~texture_cache();

    texture_cache(const texture_cache&) = delete;
    texture_cache& operator=(const texture_cache&) = delete;

    // The texture for `name`, loaded on first use (and again after being let go). Never null: a
    // missing, unreadable or refused name (one with a path separator or "..") gives an empty texture
    // and one warning.
    texture* add_image(std::string_view name);

    // The texture for `name` if it was asked for before, else null.
    texture* find(std::string_view name) const;

    // Calls `fn` for every texture that holds decoded pixels now, in no particular order: what a
    // renderer may upload ahead of the texture's first draw.
    void for_each_resident(const std::function<void(const texture&)>& fn) const;

    // Decodes every texture that holds pixels, or failed to, again from its source; returns how many
    // textures there are.
    int reload_all();

    // Textures asked for by name (those only decoded ahead not counted).
    int count() const { return asked_count_; }
    const std::filesystem::path& asset_dir() const { return folder_.dir(); }
    // The folder the images are read from, which the particle descriptions come from too.
    asset_folder& folder() { return folder_; }

    // A number no other cache of the process has, not even one made later at this one's address.
    std::uint64_t serial() const { return serial_; }

    // --- pixels a renderer holds (engine/renderer.h decides when) --------------------------------
    // Frees the decoded bytes of `t`, a resident texture of this cache, once a renderer holds a copy
    // of them that it can draw from: the texture keeps its sizes, trim and generation, and its bytes
    // stay counted in the budget until the cache lets go of it (the copy stands for them). False,
    // with nothing changed, when `t` is not a resident texture of this cache with its bytes.
    bool give_back_pixels(const texture& t);
    // Decodes the bytes of `t` given back before again, under the same generation, for a renderer
    // whose copy is gone. False, with the texture let go and a warning, when the file does not give
    // the same image back; false with nothing changed when `t` is not a given-back texture here.
    bool restore_pixels(const texture& t);

    // --- budget -------------------------------------------------------------------------------
    void set_budget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    // Decoded bytes held now.
    std::size_t bytes() const { return bytes_; }

    // The director tells the cache when a new scene has become the running one.
    void scene_changed();

    // --- decoding ahead -------------------------------------------------------------------------
    // Decodes `names` (bare asset names, in this order) ahead of their first add_image, on the
    // cache's worker threads, within the budget. A later call puts its names ahead of what is
    // still queued; names the cache holds, or a worker has decoded or is decoding, are not decoded
    // again, while those let go of since (for room, two scenes on, or by a reload) are.
    // add_image takes a decoded image, waits for one a worker is on, or decodes a queued one itself,
    // so the outcome and every warning are the same as without. Images decoded ahead become
    // resident textures at the next take_decoded_ahead (listed by for_each_resident, counted in
    // bytes(), but not by find() or count() until asked for); what neither the scene that called it
    // nor the next one took is let go of when the scene after them starts. The workers only read
    // and decode files; they stop and are joined when the cache goes.
    void preload(std::vector<std::string> names);

    // True once the cache has its groups (set_image_groups), even an empty set.
    bool has_image_groups() const { return groups_.has_value(); }
    // The named groups preload_groups() decodes ahead; the game reads them from its pack once, on
    // its first decode-ahead, and hands them over. A later call replaces them.
    void set_image_groups(image_groups groups);
    // preload() of images_of_groups() of the cache's groups (nothing before set_image_groups).
    void preload_groups(const std::vector<std::string_view>& names);

    // Makes what the workers finished resident textures, on the game's thread (the director calls
    // it every frame), and lets go of textures no scene needs when the next image ahead waits for
    // room.
    void take_decoded_ahead();

    // Worker threads of the decode-ahead, started with the cache (image_settings::preload_workers);
    // set again before the first preload() (later calls change nothing); with 0, as in the browser,
    // which has no threads, only decode_ahead_for decodes ahead.
    void set_preload_workers(int workers);
    // Decodes images preload() queued, in their order, one after the other on the calling thread,
    // until `budget` is spent: one at least when the budget is above zero, and the last may run
    // past it. How a host without workers decodes ahead, between frames; they become resident at
    // the next take_decoded_ahead, as a worker's would. Returns how many it decoded: 0 when nothing
    // is queued or the next one waits for room.
    int decode_ahead_for(std::chrono::nanoseconds budget);
    // The pixel memory the cache's images are decoded into: its own.
    pixel_pool& pixel_memory() { return *pixel_memory_; }
    // An empty image whose pixels, once decoded, come from the cache's pixel memory.
    image blank_image() const;

    // Decoded bytes the workers hold or are decoding that are not resident textures yet.
    std::size_t preloaded_bytes() const;
    // Decoded bytes of resident textures decoded ahead that no add_image has asked for since.
    std::size_t ahead_bytes() const;
    // Blocks until no worker is decoding or has a file it could decode now (at once when nothing
    // is queued): a host that runs frames far faster than real time calls it so that screens find
    // what a player's would.
    void wait_for_preload() const;

private:
    struct entry {
        std::unique_ptr<texture> tex;
        std::uint64_t last_use = 0;     // `uses_` when it was last asked for
        std::uint64_t scene = 0;        // `scene_` then
        std::uint64_t ahead_scene = 0;  // `scene_` of the preload() call it was decoded ahead for
        std::uint64_t ahead_order = 0;  // its urgency then: lower is more urgent
        bool asked = false;             // add_image asked for it at least once
        bool ahead = false;             // resident from the decode-ahead, not asked for since
        bool resident = false;          // holds decoded pixels
        bool failed = false;            // the file could not be decoded
        std::size_t given_back = 0;     // bytes counted while a renderer's copy holds them
    };

    entry& entry_for(std::string_view name);
    // The entry whose texture is `t`, else null.
    entry* entry_of(const texture& t);
    // Decoded bytes `e` counts in the budget, those given back included.
    static std::size_t held_bytes(const entry& e) { return e.tex->pixels.byte_count() + e.given_back; }
    void load(entry& e);
    bool make_room(std::size_t needed, const entry* keep);
    void let_go(entry& e);
    void adopt(entry& e, image pixels, std::uint64_t tag, std::uint64_t order);
    // Tells the workers what the budget has free beside the textures held.
    void update_preload_room();
    std::size_t in_flight() const;

    asset_folder folder_;
    warning_sink warn_;
    std::shared_ptr<pixel_pool> pixel_memory_;  // the images' blocks hold it too
    std::unique_ptr<png_decoder> png_;          // null with a decoder of the caller's
    image_decoder decoder_;
    std::unordered_map<std::string, entry> textures_;
    repeat_tally said_;  // the images a warning was said of: each is said once
    std::size_t budget_ = default_budget_bytes;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t scene_ = 0;
    int asked_count_ = 0;
    bool preload_called_ = false;
    std::optional<image_groups> groups_;
    std::uint64_t serial_;
    std::unique_ptr<image_preloader> preloader_;  // last: its worker stops before the rest goes
};

}  // namespace engine
