#include <engine/texture_cache.h>

#include "image_preloader.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine {

// Generations and cache serials for the whole process: only their inequality matters.
std::uint64_t new_texture_generation() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

namespace {
std::uint64_t next_generation() { return new_texture_generation(); }

std::string budget_text(std::size_t bytes) {
    constexpr std::size_t mib = std::size_t{1} << 20U;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes) + " bytes";
}
}  // namespace

texture_cache::texture_cache(std::filesystem::path asset_dir, warning_sink warn, image_decoder decoder)
    : folder_(std::move(asset_dir), warn),
      warn_(std::move(warn)),
      decoder_(std::move(decoder)),
      serial_(next_generation()) {}

texture_cache::~texture_cache() { preloader_.reset(); }

void texture_cache::preload_folder() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_.dir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".png") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    start_preload(std::move(files));
}

void texture_cache::preload(std::vector<std::string> names) {
    std::vector<std::filesystem::path> files;
    files.reserve(names.size());
    for (const std::string& name : names) {
        files.push_back(folder_.dir() / name);
    }
    start_preload(std::move(files));
}

void texture_cache::start_preload(std::vector<std::filesystem::path> candidates) {
    // What an earlier call decoded and no one took yet is kept, not decoded again; when that
    // leaves no room in the budget, the earlier worker is left as it is.
    if (preloader_ && bytes_ + preloader_->held_bytes() >= budget_) {
        preload_scene_ = scene_;
        return;
    }
    std::vector<image_preloader::decoded_file> kept;
    if (preloader_) {
        kept = preloader_->hand_over();
        preloader_.reset();
    }
    std::unordered_set<std::string> kept_names;
    for (const auto& k : kept) {
        kept_names.insert(k.file.filename().string());
    }
    std::vector<std::filesystem::path> files;
    for (auto& file : candidates) {
        const std::string name = file.filename().string();
        if (!is_bare_name(name)) {
            continue;
        }
        // Each file is decoded ahead once: what was let go of is decoded again only when asked for,
        // so a child going back and forth between screens does not keep the worker busy.
        const auto held = textures_.find(name);
        if ((held == textures_.end() || (!held->second.resident && !held->second.failed)) &&
            !kept_names.contains(name) && decoded_ahead_.insert(name).second) {
            files.push_back(std::move(file));
        }
    }
    if ((!files.empty() || !kept.empty()) && budget_ > bytes_) {
        preloader_ = std::make_unique<image_preloader>(std::move(files), decoder_, budget_ - bytes_, std::move(kept));
        preloader_->set_room(budget_ - bytes_);
        preload_scene_ = scene_;
    }
}

void texture_cache::scene_changed() {
    ++scene_;
    // Decoded ahead for the scene that asked and the next one: what neither took is let go.
    if (preloader_ && scene_ >= preload_scene_ + 2) {
        preloader_.reset();
    }
}

void texture_cache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    update_preload_room();
}

void texture_cache::update_preload_room() {
    if (preloader_) {
        preloader_->set_room(budget_ > bytes_ ? budget_ - bytes_ : 0);
    }
}

std::size_t texture_cache::preloaded_bytes() const { return preloader_ ? preloader_->held_bytes() : 0; }

bool texture_cache::preloading() const { return preloader_ && !preloader_->finished(); }

void texture_cache::wait_for_preload() const {
    if (preloader_) {
        preloader_->wait_finished();
    }
}

texture* texture_cache::find(std::string_view name) const {
    const auto it = textures_.find(std::string(name));
    return it == textures_.end() ? nullptr : it->second.tex.get();
}

void texture_cache::for_each_resident(const std::function<void(const texture&)>& fn) const {
    for (const auto& [name, e] : textures_) {
        if (e.resident) {
            fn(*e.tex);
        }
    }
}

texture* texture_cache::add_image(std::string_view name) {
    folder_.check();
    auto it = textures_.find(std::string(name));
    if (it == textures_.end()) {
        entry fresh;
        fresh.tex = std::make_unique<texture>();
        fresh.tex->name = std::string(name);
        it = textures_.emplace(fresh.tex->name, std::move(fresh)).first;
        entry& e = it->second;
        e.last_use = ++uses_;
        e.scene = scene_;
        if (!is_bare_name(name)) {
            e.failed = true;
            e.warned = true;
            e.tex->generation = next_generation();
            if (warn_) {
                warn_("refused image name " + std::string(name));
            }
        } else {
            load(e);
        }
        return e.tex.get();
    }
    entry& e = it->second;
    e.last_use = ++uses_;
    e.scene = scene_;
    if (!e.resident && !e.failed) {
        load(e);  // let go of, or left out, before
    }
    return e.tex.get();
}

void texture_cache::load(entry& e) {
    texture& t = *e.tex;
    if (e.resident) {
        let_go(e);
    }
    image decoded;
    asset_status status;
    if (auto ahead = preloader_ ? preloader_->take(t.name) : std::nullopt) {
        status = std::move(ahead->first);
        decoded = std::move(ahead->second);
    } else {
        status = decoder_ ? decoder_(folder_.dir() / t.name, decoded) : asset_status{asset_fault::missing, {}};
    }
    t.generation = next_generation();
    if (!status) {
        e.failed = true;
        if (!e.warned && warn_) {
            warn_(describe("image", t.name, status));
        }
        e.warned = true;
        return;
    }
    e.failed = false;
    const std::size_t size = decoded.byte_count();
    if (!make_room(size, e)) {
        if (!e.warned && warn_) {
            warn_("image " + t.name + " is left out (" + std::to_string(size) +
                  " bytes do not fit the texture budget of " + budget_text(budget_) + ")");
        }
        e.warned = true;
        return;
    }
    t.pixels = std::move(decoded);
    e.resident = true;
    bytes_ += size;
    update_preload_room();
}

bool texture_cache::make_room(std::size_t needed, const entry& keep) {
    // What was decoded ahead counts too; it is kept before textures of scenes gone, and let go of
    // after them (update_preload_room), as the last thing before leaving the image out.
    const std::size_t ahead = preloaded_bytes();
    if (bytes_ + needed + ahead <= budget_) {
        return true;
    }
    // Only textures no scene asked for since the scene before the running one may go.
    std::vector<entry*> candidates;
    std::size_t freeable = 0;
    for (auto& [name, e] : textures_) {
        if (e.resident && &e != &keep && e.scene + 1 < scene_) {
            candidates.push_back(&e);
            freeable += e.tex->pixels.byte_count();
        }
    }
    if (bytes_ - freeable + needed > budget_) {
        return false;  // letting go of all of them would not do: keep them
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const entry* a, const entry* b) { return a->last_use < b->last_use; });
    for (entry* e : candidates) {
        if (bytes_ + needed + ahead <= budget_) {
            break;
        }
        let_go(*e);
    }
    return true;
}

void texture_cache::let_go(entry& e) {
    bytes_ -= e.tex->pixels.byte_count();
    e.tex->pixels = image{};
    e.tex->generation = next_generation();
    e.resident = false;
}

int texture_cache::reload_all() {
    for (auto& [name, e] : textures_) {
        if (is_bare_name(name) && (e.resident || e.failed)) {
            load(e);
        }
    }
    return count();
}

}  // namespace engine
