#pragma once

#include <engine/asset_file.h>
#include <engine/asset_folder.h>
#include <engine/png_decoder.h>
#include <engine/texture.h>
#include <engine/warnings.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class image_preloader;

// Decodes a file into `out`; the status says why it could not. A decoder used while the cache
// preloads (preload_folder) is called from the preloading worker too, so it must be safe to call
// from another thread at the same time (decode_png_file is: it keeps no state).
using image_decoder = std::function<asset_status(const std::filesystem::path& file, image& out)>;

// Images by bare, case-sensitive asset name, decoded on first use, within a byte budget.
//
// The budget bounds the decoded pixels the cache holds, those decoded ahead included (default 32
// MiB; the whole generated pack decodes to about 44 MiB, a screen's images to 4 to 10). When a new
// image does not fit, the cache lets go of the pixels of the textures asked for least recently
// among those that no scene has asked for since the scene before the running one: a screen asks
// for its images while it is built, which is while the screen before it runs, so those two scenes'
// images are kept. A texture let go stays the same object, empty, and is decoded again the next
// time it is asked for. Images decoded ahead that still do not fit are let go of next, the last in
// the worker's order first. When even then the image does not fit, it is left out: an empty
// texture and one warning; it is tried again when asked for later.
class texture_cache {
public:
    static constexpr std::size_t default_budget_bytes = std::size_t{32} << 20U;

    // `warn` receives one line per name that could not be loaded, saying why, and once a line when
    // the asset folder itself is missing or empty.
    texture_cache(std::filesystem::path asset_dir, warning_sink warn, image_decoder decoder = decode_png_file);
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

    int count() const { return static_cast<int>(textures_.size()); }
    const std::filesystem::path& asset_dir() const { return folder_.dir(); }
    // The folder the images are read from, which the particle descriptions come from too.
    asset_folder& folder() { return folder_; }

    // A number no other cache of the process has, not even one made later at this one's address. A
    // renderer keeps GPU copies of one cache's textures by address: a new serial tells it that
    // those textures are gone. The textures of a cache live as long as it does.
    std::uint64_t serial() const { return serial_; }

    // --- budget -------------------------------------------------------------------------------
    void set_budget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    // Decoded bytes held now.
    std::size_t bytes() const { return bytes_; }

    // The director tells the cache when a new scene has become the running one.
    void scene_changed();

    // --- decoding ahead -------------------------------------------------------------------------
    // Starts decoding every PNG of the asset folder that the cache does not hold, in name order, on
    // one worker thread, while what it holds fits the budget beside the textures (a screen calls it
    // where nothing else is loaded for a while: the loading screen's bar, the hub). add_image then
    // takes the decoded image instead of decoding it, waiting at most for the one image the worker
    // is on; the outcome, and every warning, is the same as without. What neither the scene that
    // called it nor the next one took is let go of when the scene after them starts; a file is
    // decoded ahead once a cache, and again only when asked for. The worker
    // only reads and decodes files; it stops and is joined when the cache goes or is asked again.
    void preload_folder();

    // Decodes `names` (bare asset names, in this order) ahead of their first add_image, as
    // preload_folder does for the whole folder; names held already or decoded ahead before are
    // skipped.
    void preload(std::vector<std::string> names);

    // Decoded bytes the worker holds that no add_image has taken yet.
    std::size_t preloaded_bytes() const;
    // True while the worker is still decoding.
    bool preloading() const;
    // Blocks until the worker has gone through its list (at once when there is none): a host that
    // runs frames far faster than real time calls it so that screens find what a player's would.
    void wait_for_preload() const;

private:
    struct entry {
        std::unique_ptr<texture> tex;
        std::uint64_t last_use = 0;  // `uses_` when it was last asked for
        std::uint64_t scene = 0;     // `scene_` then
        bool resident = false;       // holds decoded pixels
        bool failed = false;         // the file could not be decoded
        bool warned = false;
    };

    void load(entry& e);
    bool make_room(std::size_t needed, const entry& keep);
    void let_go(entry& e);
    // Tells the worker what the budget has free beside the textures held.
    void update_preload_room();
    // Starts a worker on `files` after what an earlier worker decoded and no one took yet.
    void start_preload(std::vector<std::filesystem::path> files);

    asset_folder folder_;
    warning_sink warn_;
    image_decoder decoder_;
    std::unordered_map<std::string, entry> textures_;
    std::size_t budget_ = default_budget_bytes;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t scene_ = 0;
    std::uint64_t preload_scene_ = 0;                // `scene_` when the worker was started
    std::unordered_set<std::string> decoded_ahead_;  // files ever handed to a worker
    std::uint64_t serial_;
    std::unique_ptr<image_preloader> preloader_;  // last: its worker stops before the rest goes
};

}  // namespace engine
