#include "texture_residency.h"

#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <algorithm>

namespace engine {

namespace {

// Idle generations remembered at most between two upload_ahead calls (which forget those the cache
// let go of): a renderer never asked to upload ahead keeps no more.
constexpr std::size_t most_idle_generations = 4096;

std::size_t stored_bytes(const texture& t) {
    return static_cast<std::size_t>(t.pixels.width) * static_cast<std::size_t>(t.pixels.height) * 4U;
}

}  // namespace

void texture_residency::warn(const std::string& text) const {
    if (warn_) {
        warn_(text);
    }
}

void texture_residency::give_back_pixels_to(texture_cache* cache) {
    keeper_ = cache;
    keeper_serial_ = cache != nullptr ? cache->serial() : 0;
}

bool texture_residency::giving_back(const texture_cache* cache) const {
    // Serials are never shared, so an equal one is the keeper itself, alive.
    return keeper_ != nullptr && cache != nullptr && cache->serial() == keeper_serial_;
}

std::uint32_t texture_residency::new_slot() {
    if (!free_slots_.empty()) {
        const std::uint32_t slot = free_slots_.back();
        free_slots_.pop_back();
        return slot;
    }
    return next_slot_++;
}

void texture_residency::let_go(std::unordered_map<const texture*, record>::iterator it,
                               std::vector<texture_request>& out) {
    const record& r = it->second;
    if (r.state == texture_state::resident) {
        out.push_back({texture_state::to_destroy, r.handle.slot, nullptr});
    }
    free_slots_.push_back(r.handle.slot);
    records_.erase(it);
}

void texture_residency::sweep(std::vector<texture_request>& out, bool new_frame, const texture_cache* cache) {
    const std::uint64_t serial = cache != nullptr ? cache->serial() : 0;
    for (auto it = records_.begin(); it != records_.end();) {
        const texture* t = it->first;
        record& r = it->second;
        if (new_frame && drawn_.contains(t)) {
            ++it;
            continue;
        }
        if (r.cache != 0 &&
            (r.cache != serial || !live_.contains(t) || t->generation != r.handle.generation || t->pixels.empty())) {
            // Another cache's (gone, maybe), let go of, or holding other pixels (or none) since.
            let_go(it++, out);
            continue;
        }
        if (new_frame) {
            ++r.unused_frames;
        }
        // A copy that stands for bytes given back is the texture's pixels: it goes when the cache
        // lets go of them, not as idle (drawn again, it would have to be decoded again on the spot).
        if (r.drawn && r.unused_frames > idle_frames_ && !r.only_copy) {
            if (r.cache != 0 && idle_generations_.size() < most_idle_generations) {
                idle_generations_.insert(r.handle.generation);  // not sent up ahead again
            }
            let_go(it++, out);
            continue;
        }
        ++it;
    }
}

bool texture_residency::want_copy(const texture& t, record& r, texture_state state, std::vector<texture_request>& out) {
    r.handle.generation = t.generation;
    r.width = t.pixels.width;
    r.height = t.pixels.height;
    r.only_copy = false;
    r.failed = true;  // until the backend made it
    if (t.pixels_given_back) {
        if (!giving_back(planned_for_)) {
            warn("cannot upload image " + t.name + ": its pixels were given back to another renderer's cache");
            return false;
        }
        if (!keeper_->restore_pixels(t)) {
            return false;  // the cache said why, and let go of the texture
        }
    }
    if (t.pixels.rgba.size() < stored_bytes(t)) {
        warn("cannot upload image " + t.name + ": fewer pixels than its size");
        return false;
    }
    r.failed = false;
    out.push_back({state, r.handle.slot, &t});
    return true;
}

void texture_residency::plan_frame(draw_list& list) {
    list.requests.clear();
    planned_for_ = list.textures;
    live_.clear();
    drawn_.clear();
    if (list.textures != nullptr) {
        list.textures->for_each_resident([this](const texture& t) { live_.insert(&t); });
    }
    live_.seal();
    for (const std::vector<draw_quad>* quads : {&list.backdrop, &list.quads}) {
        const texture* last = nullptr;
        for (const draw_quad& q : *quads) {
            if (q.image != last && q.image != nullptr) {
                last = q.image;
                drawn_.insert(last);
            }
        }
    }
    drawn_.seal();
    sweep(list.requests, true, list.textures);
    for (std::vector<draw_quad>* quads : {&list.backdrop, &list.quads}) {
        const texture* last = nullptr;
        std::uint32_t slot = 0;
        for (draw_quad& q : *quads) {
            if (q.image != last) {
                last = q.image;
                slot = q.image != nullptr ? slot_for_frame(*q.image, list.requests) : 0;
            }
            q.slot = slot;
        }
    }
}

std::uint32_t texture_residency::slot_for_frame(const texture& t, std::vector<texture_request>& out) {
    auto it = records_.find(&t);
    if (t.pixels.empty()) {
        if (it != records_.end()) {
            let_go(it, out);
        }
        return 0;
    }
    if (it == records_.end()) {
        it = records_.emplace(&t, record{}).first;
        it->second.handle.slot = new_slot();
        it->second.cache = live_.contains(&t) ? planned_for_->serial() : 0;
        want_copy(t, it->second, texture_state::to_create, out);
    } else if (record& r = it->second;
               r.handle.generation != t.generation || r.width != t.pixels.width || r.height != t.pixels.height) {
        // Other pixels since (or another texture at a gone one's address): the copy this frame
        // draws takes them in its own slot.
        r.cache = live_.contains(&t) ? planned_for_->serial() : 0;
        want_copy(t, r, r.state == texture_state::resident ? texture_state::to_update : texture_state::to_create, out);
    }
    record& r = it->second;
    r.unused_frames = 0;
    r.drawn = true;
    return r.failed ? 0 : r.handle.slot;
}

void texture_residency::carry_out(const std::vector<texture_request>& requests, const backend& run) {
    for (const texture_request& request : requests) {
        const bool made = run(request);
        if (request.state == texture_state::to_destroy) {
            continue;  // its record went when it was asked for
        }
        const auto it = records_.find(request.image);
        if (it == records_.end() || it->second.handle.slot != request.slot) {
            continue;
        }
        record& r = it->second;
        if (!made) {
            r.state = texture_state::to_create;  // the backend holds nothing in the slot
            r.failed = true;
            continue;
        }
        r.state = texture_state::resident;
        ++uploads_;
        if (giving_back(planned_for_) && keeper_->give_back_pixels(*request.image)) {
            r.only_copy = true;  // the copy is the pixels now (the host's textures keep theirs)
        }
    }
}

std::size_t texture_residency::upload_ahead(texture_cache& cache, std::size_t byte_limit, const backend& run,
                                            const std::function<bool(std::size_t)>& fits) {
    planned_for_ = &cache;
    live_.clear();
    // Called after every frame: in the common case (nothing due, no idle copy let go of) a walk
    // over the cache's textures and one over the copies, and nothing more.
    cache.for_each_resident([this](const texture& t) { live_.insert(&t); });
    live_.seal();
    // What the cache let go of since the frame goes before anything comes up.
    ahead_.clear();
    sweep(ahead_, false, &cache);
    carry_out(ahead_, run);
    std::vector<const texture*> due;
    std::size_t idle_held = 0;
    for (const texture* t : live_.items) {
        if (idle_generations_.contains(t->generation)) {
            ++idle_held;
        } else if (!t->pixels_given_back && !records_.contains(t)) {
            // Given back: held here, or dropped by a reset and made again when drawn. A record left
            // after the sweep holds these pixels, or failed to.
            due.push_back(t);
        }
    }
    if (idle_held < idle_generations_.size()) {
        // The cache let go of some of the idle ones since (two loads never share a generation).
        std::unordered_set<std::uint64_t> still_idle;
        for (const texture* t : live_.items) {
            if (idle_generations_.contains(t->generation)) {
                still_idle.insert(t->generation);
            }
        }
        idle_generations_ = std::move(still_idle);
    }
    std::sort(due.begin(), due.end(), [](const texture* a, const texture* b) { return a->generation > b->generation; });
    std::size_t sent = 0;
    for (const texture* t : due) {
        const std::size_t bytes = t->pixels.byte_count();
        if (byte_limit == 0 || (sent > 0 && sent + bytes > byte_limit) || !fits(bytes)) {
            break;
        }
        record& r = records_.emplace(t, record{}).first->second;
        r.handle.slot = new_slot();
        r.cache = cache.serial();
        ahead_.clear();
        if (want_copy(*t, r, texture_state::to_create, ahead_)) {
            carry_out(ahead_, run);
        }
        r.unused_frames = 0;
        r.drawn = false;
        if (!r.failed) {
            sent += bytes;
        }
    }
    return sent;
}

std::vector<std::uint32_t> texture_residency::take_all() {
    std::vector<std::uint32_t> slots;
    for (const auto& [t, r] : records_) {
        if (r.state == texture_state::resident) {
            slots.push_back(r.handle.slot);
        }
    }
    records_.clear();
    free_slots_.clear();
    next_slot_ = 1;
    idle_generations_.clear();
    return slots;
}

std::size_t texture_residency::count() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const auto& item) {
        return item.second.state == texture_state::resident;
    }));
}

std::size_t texture_residency::bytes() const {
    std::size_t total = 0;
    for (const auto& [t, r] : records_) {
        if (r.state == texture_state::resident) {
            total += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4U;
        }
    }
    return total;
}

bool texture_residency::holds(const texture& t) const {
    const auto it = records_.find(&t);
    return it != records_.end() && it->second.state == texture_state::resident && !it->second.failed &&
           it->second.handle.generation == t.generation;
}

}  // namespace engine
