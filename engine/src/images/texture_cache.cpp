#include <engine/texture_cache.h>

#include "image_preloader.h"

#include <engine/asset_arrivals.h>

#include <algorithm>
#include <atomic>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif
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

std::vector<std::string> images_of_groups(const image_groups& groups, const std::vector<std::string_view>& names) {
    std::vector<std::string> images;
    std::unordered_set<std::string_view> named;
    for (const std::string_view group : names) {
        const auto it = groups.find(group);
        if (it == groups.end()) {
            continue;
        }
        for (const std::string& name : it->second) {
            if (named.insert(name).second) {
                images.push_back(name);
            }
        }
    }
    return images;
}

texture_cache::texture_cache(asset_place asset_dir, warning_sink warn, image_decoder decoder, image_settings settings)
    : folder_(std::move(asset_dir), warn),
      warn_(std::move(warn)),
      pixel_memory_(std::make_shared<pixel_pool>(settings.kept_pixel_bytes)),
      png_(decoder ? nullptr : std::make_unique<png_decoder>(settings.helper_threads)),
      decoder_(decoder ? std::move(decoder)
                       : image_decoder([png = png_.get()](const std::filesystem::path& file, image& out) {
                             return png->decode_file(file, out);
                         })),
      serial_(next_generation()) {
    // The workers start with the cache, at the game's launch, not in the first screen's build; so
    // do the decoder's helpers, and the first large image's memory is made ready.
    pixel_memory_->prepare(settings.prepared_pixel_bytes);
    set_preload_workers(settings.preload_workers);
}

texture_cache::~texture_cache() {
    preloader_.reset();
    textures_.clear();
    pixel_memory_->release();  // nothing is left to decode into the blocks kept for reuse
}

image texture_cache::blank_image() const {
    image out;
    out.rgba = pixel_bytes(uninitialized_allocator<std::uint8_t>(pixel_memory_));
    return out;
}

int image_settings::default_preload_workers() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 1, 3);
#endif
}

void texture_cache::set_preload_workers(int workers) {
    if (preload_called_) {
        return;
    }
    preloader_ = std::make_unique<image_preloader>(folder_.place(), decoder_, std::max(workers, 0), blank_image());
    update_preload_room();
}

void texture_cache::preload(std::vector<std::string> names) {
    preload_called_ = true;
    std::vector<std::string> wanted;
    wanted.reserve(names.size());
    for (std::string& name : names) {
        // A file still on its way is not decoded ahead: its failure would be kept for the screen
        // that asks for it once it is in. It is decoded when asked for, or by a later call.
        if (!is_bare_name(name) || (folder_.arrivals() != nullptr && folder_.arrivals()->on_the_way(name))) {
            continue;
        }
        const auto held = textures_.find(name);
        if (held != textures_.end() && held->second.resident) {
            if (held->second.ahead) {
                held->second.ahead_scene = scene_;  // still wanted: kept for this call's scenes
            }
            continue;
        }
        if (held != textures_.end() && held->second.failed) {
            continue;
        }
        // Not held: new, or let go of since it was decoded (the preloader queues that again).
        wanted.push_back(std::move(name));
    }
    preloader_->add(wanted, scene_);
}

void texture_cache::set_image_groups(image_groups groups) { groups_ = std::move(groups); }

void texture_cache::preload_groups(const std::vector<std::string_view>& names) {
    if (!groups_) {
        return;
    }
    std::vector<std::string> images = images_of_groups(*groups_, names);
    if (!images.empty()) {
        preload(std::move(images));
    }
}

void texture_cache::scene_changed() {
    ++scene_;
    // Decoded ahead for the scene that asked and the next one: what neither took is let go.
    if (scene_ >= 2) {
        const std::uint64_t oldest_kept = scene_ - 1;
        for (auto& [name, e] : textures_) {
            if (e.ahead && e.resident && e.ahead_scene < oldest_kept) {
                let_go(e);
            }
        }
        if (preloader_) {
            preloader_->drop_tagged_below(oldest_kept);
        }
    }
    take_decoded_ahead();
}

void texture_cache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    if (preloader_ && bytes_ + in_flight() > budget_) {
        preloader_->shrink_to(budget_ > bytes_ ? budget_ - bytes_ : 0);
    }
    update_preload_room();
}

std::size_t texture_cache::in_flight() const { return preloader_ ? preloader_->bytes_in_use() : 0; }

void texture_cache::update_preload_room() {
    if (preloader_) {
        preloader_->set_room(budget_ > bytes_ ? budget_ - bytes_ : 0);
    }
}

void texture_cache::take_decoded_ahead() {
    if (!preloader_) {
        pixel_memory_->release();  // every decode was the game thread's, and is done
        return;
    }
    for (image_preloader::decoded_file& d : preloader_->collect()) {
        entry& e = entry_for(d.name);
        if (e.resident || bytes_ + in_flight() + d.pixels.byte_count() > budget_) {
            continue;  // no room left for it meanwhile: decoded again when asked for
        }
        adopt(e, std::move(d.pixels), d.tag, d.order);
    }
    update_preload_room();
    // The next image ahead waits for room: textures of scenes gone make way for it.
    if (const std::size_t wanted = preloader_->room_wanted(); wanted > 0) {
        std::vector<entry*> stale;
        std::size_t freeable = 0;
        for (auto& [name, e] : textures_) {
            if (e.resident && !e.ahead && e.scene + 1 < scene_) {
                stale.push_back(&e);
                freeable += held_bytes(e);
            }
        }
        const std::size_t used = bytes_ + in_flight();
        if (used + wanted > budget_ && used - freeable + wanted <= budget_) {
            std::sort(stale.begin(), stale.end(),
                      [](const entry* a, const entry* b) { return a->last_use < b->last_use; });
            for (entry* e : stale) {
                if (bytes_ + in_flight() + wanted <= budget_) {
                    break;
                }
                let_go(*e);
            }
        }
    }
    update_preload_room();
    if (in_flight() == 0 && preloader_->room_wanted() == 0) {
        pixel_memory_->release();  // nothing is being decoded: the blocks kept for it go back
    }
}

int texture_cache::decode_ahead_for(std::chrono::nanoseconds budget) {
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    int decoded = 0;
    if (budget <= std::chrono::nanoseconds::zero()) {
        return 0;
    }
    // A slice of any length starts one image: the next frame then has something of its own.
    while (preloader_->decode_one()) {
        ++decoded;
        if (clock::now() - start >= budget) {
            break;
        }
    }
    return decoded;
}

std::size_t texture_cache::preloaded_bytes() const { return in_flight(); }

std::size_t texture_cache::ahead_bytes() const {
    std::size_t n = 0;
    for (const auto& [name, e] : textures_) {
        if (e.ahead && e.resident) {
            n += held_bytes(e);
        }
    }
    return n;
}

void texture_cache::wait_for_preload() const {
    if (preloader_) {
        preloader_->wait_idle();
    }
}

texture* texture_cache::find(std::string_view name) const {
    const auto it = textures_.find(std::string(name));
    return it == textures_.end() || !it->second.asked ? nullptr : it->second.tex.get();
}

void texture_cache::for_each_resident(const std::function<void(const texture&)>& fn) const {
    for (const auto& [name, e] : textures_) {
        if (e.resident) {
            fn(*e.tex);
        }
    }
}

texture_cache::entry& texture_cache::entry_for(std::string_view name) {
    auto it = textures_.find(std::string(name));
    if (it == textures_.end()) {
        entry fresh;
        fresh.tex = std::make_unique<texture>();
        fresh.tex->name = std::string(name);
        it = textures_.emplace(fresh.tex->name, std::move(fresh)).first;
    }
    return it->second;
}

texture* texture_cache::add_image(std::string_view name) {
    entry& e = entry_for(name);
    e.last_use = ++uses_;
    e.scene = scene_;
    e.ahead = false;
    if (!e.asked) {
        e.asked = true;
        ++asked_count_;
        if (!is_bare_name(name)) {
            e.failed = true;
            e.tex->generation = next_generation();
            folder_.check();  // a broken folder is said before the first image that fails
            if (said_.note(name) == 1 && warn_) {
                warn_("refused image name " + std::string(name));
            }
            return e.tex.get();
        }
    }
    if (!e.resident && !e.failed) {
        load(e);  // new, let go of, or left out before
    }
    return e.tex.get();
}

void texture_cache::load(entry& e) {
    texture& t = *e.tex;
    if (e.resident) {
        let_go(e);
    }
    image decoded = blank_image();
    asset_status status;
    if (auto ahead = preloader_ ? preloader_->take(t.name) : std::nullopt) {
        status = std::move(ahead->status);
        decoded = std::move(ahead->pixels);
    } else {
        const std::filesystem::path file = folder_.place().file(t.name);
        // Room first, from the header: the new pixels do not come on top of those let go for them.
        // An image that will not fit is still decoded, so that a broken file says so.
        if (const std::size_t stored = stored_png_bytes(file); stored > 0) {
            make_room(stored, &e);
        }
        status = decoder_ ? decoder_(file, decoded) : asset_status{asset_fault::missing, {}};
    }
    status = folder_.arriving(t.name, std::move(status));
    t.generation = next_generation();
    if (status.fault == asset_fault::on_the_way) {
        return;  // not in yet: empty for now, and read again when next asked for, with nothing said
    }
    if (!status) {
        e.failed = true;
        folder_.check();
        if (said_.note(t.name) == 1 && warn_) {
            warn_(describe("image", t.name, status));
        }
        return;
    }
    e.failed = false;
    const std::size_t size = decoded.byte_count();
    if (!make_room(size, &e)) {
        if (said_.note(t.name) == 1 && warn_) {
            warn_("image " + t.name + " is left out (" + std::to_string(size) +
                  " bytes do not fit the texture budget of " + budget_text(budget_) + ")");
        }
        return;
    }
    t.pixels = std::move(decoded);
    e.resident = true;
    bytes_ += size;
    update_preload_room();
}

void texture_cache::adopt(entry& e, image pixels, std::uint64_t tag, std::uint64_t order) {
    bytes_ += pixels.byte_count();
    e.tex->pixels = std::move(pixels);
    e.tex->generation = next_generation();
    e.resident = true;
    e.failed = false;
    e.ahead = true;
    e.ahead_scene = tag;
    e.ahead_order = order;
}

bool texture_cache::make_room(std::size_t needed, const entry* keep) {
    if (bytes_ + needed + in_flight() <= budget_) {
        return true;
    }
    // Textures no scene asked for since the scene before the running one, least recent first;
    // then images decoded ahead that no one asked for yet, least urgent first.
    std::vector<entry*> stale;
    std::vector<entry*> ahead;
    std::size_t freeable = 0;
    for (auto& [name, e] : textures_) {
        if (!e.resident || &e == keep) {
            continue;
        }
        if (e.ahead) {
            ahead.push_back(&e);
        } else if (e.scene + 1 < scene_) {
            stale.push_back(&e);
        } else {
            continue;
        }
        freeable += held_bytes(e);
    }
    if (bytes_ - freeable + needed > budget_) {
        return false;  // letting go of all of them would not do: keep them
    }
    std::sort(stale.begin(), stale.end(), [](const entry* a, const entry* b) { return a->last_use < b->last_use; });
    std::sort(ahead.begin(), ahead.end(),
              [](const entry* a, const entry* b) { return a->ahead_order > b->ahead_order; });
    stale.insert(stale.end(), ahead.begin(), ahead.end());
    std::size_t busy = in_flight();
    for (entry* e : stale) {
        if (bytes_ + needed + busy <= budget_) {
            break;
        }
        let_go(*e);
    }
    if (bytes_ + needed + busy > budget_ && preloader_) {
        // What the workers hold or decode goes last: the decodes under way are waited for.
        preloader_->shrink_to(budget_ - bytes_ - needed);
    }
    return true;
}

void texture_cache::let_go(entry& e) {
    bytes_ -= held_bytes(e);
    e.tex->pixels = image{};
    e.tex->pixels_given_back = false;
    e.given_back = 0;
    e.tex->generation = next_generation();
    e.resident = false;
    e.ahead = false;
}

texture_cache::entry* texture_cache::entry_of(const texture& t) {
    const auto it = textures_.find(t.name);
    return it == textures_.end() || it->second.tex.get() != &t ? nullptr : &it->second;
}

bool texture_cache::give_back_pixels(const texture& t) {
    entry* e = entry_of(t);
    if (e == nullptr || !e->resident || t.pixels_given_back || t.pixels.rgba.empty()) {
        return false;
    }
    texture& held = *e->tex;
    e->given_back = held.pixels.byte_count();
    held.pixels.rgba = pixel_bytes(held.pixels.rgba.get_allocator());  // the sizes and the trim stay
    held.pixels_given_back = true;
    return true;
}

bool texture_cache::restore_pixels(const texture& t) {
    entry* e = entry_of(t);
    if (e == nullptr || !e->resident || !t.pixels_given_back) {
        return false;
    }
    texture& held = *e->tex;
    image decoded = blank_image();
    const asset_status status =
        decoder_ ? decoder_(folder_.place().file(held.name), decoded) : asset_status{asset_fault::missing, {}};
    const image& was = held.pixels;
    if (status && decoded.width == was.width && decoded.height == was.height && decoded.trim == was.trim &&
        decoded.byte_count() == e->given_back) {
        held.pixels = std::move(decoded);  // counted all along
        held.pixels_given_back = false;
        e->given_back = 0;
        return true;
    }
    if (warn_) {
        warn_(status ? "image " + held.name + " is not the image it was when it was decoded"
                     : describe("image", held.name, status));
    }
    let_go(*e);
    update_preload_room();
    return false;
}

int texture_cache::reload_all() {
    for (auto& [name, e] : textures_) {
        if (!e.asked) {
            if (e.resident) {
                let_go(e);  // decoded ahead, never asked for: decoded when it is
            }
        } else if (is_bare_name(name) && (e.resident || e.failed)) {
            load(e);
        }
    }
    return count();
}

}  // namespace engine
