/*
 * Runs a frame's texture work between texture_residency, which decides what is needed, and the
 * create, update and destroy calls that do it. draw plans slots and requests, carries the requests
 * out, then draws the quads; upload_ahead sends further copies within a byte limit and the time
 * left. Both hand carry_out over as the callback, and its result tells the residency whether the
 * slot now holds a copy.
 */
#include <engine/render/renderer.h>

#include "texture_residency.h"

#include <engine/render/texture.h>

#include <algorithm>
#include <utility>

namespace engine {

// The residency gets a copy of warn_, not of the moved-from parameter, so warn_ must be declared
// before residency_.
renderer::renderer(warning_sink warn)
    : warn_(std::move(warn)), residency_(std::make_unique<texture_residency>(warn_)) {}

renderer::~renderer() = default;

void renderer::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

bool renderer::carry_out(const texture_request& r) {
    const bool upload = r.state == texture_state::to_create || r.state == texture_state::to_update;
    const double left_before = upload && time_left_ ? time_left_() : 0.0;
    bool done = false;
    switch (r.state) {
        case texture_state::to_create: done = create_texture(r.slot, *r.image); break;
        case texture_state::to_update: done = update_texture(r.slot, *r.image); break;
        case texture_state::to_destroy: destroy_texture(r.slot); return true;
        case texture_state::resident: return true;
    }
    // Only successful uploads are timed. Both sums shrink by a quarter before the new one is
    // added, so recent uploads weigh more: 4 ms, then 2 ms, gives 4 * 0.75 + 2 = 5.
    if (done && time_left_) {
        constexpr double kept = 0.75;
        timed_ms_ = timed_ms_ * kept + std::max(0.0, left_before - time_left_());
        timed_bytes_ = timed_bytes_ * kept + static_cast<double>(r.image->pixels.byte_count());
    }
    return done;
}

void renderer::limit_ahead_by(std::function<double()> time_left) { time_left_ = std::move(time_left); }

double renderer::upload_ms_per_byte() const { return timed_bytes_ > 0.0 ? timed_ms_ / timed_bytes_ : 0.0; }

// Until an upload has been timed the rate is 0, so any size fits while time is left.
bool renderer::time_for(std::size_t bytes) const {
    if (!time_left_) {
        return true;
    }
    const double left = time_left_();
    return left > 0.0 && upload_ms_per_byte() * static_cast<double>(bytes) <= left;
}

void renderer::draw(draw_list& list) {
    // Cleared before begin_frame, so a refused frame reports no uploads.
    frame_uploads_ = 0;
    if (!begin_frame(list)) {
        return;
    }
    residency_->plan_frame(list);
    residency_->carry_out(list.requests, [this](const texture_request& r) { return carry_out(r); });
    frame_uploads_ = residency_->take_uploads();
    uploads_ += frame_uploads_;
    draw_quads(list);
}

std::size_t renderer::upload_ahead(texture_cache& cache, std::size_t byte_limit) {
    if (!can_upload()) {
        return 0;
    }
    const std::size_t sent = residency_->upload_ahead(
        cache, byte_limit, [this](const texture_request& r) { return carry_out(r); },
        [this](std::size_t bytes) { return time_for(bytes); });
    // Taken here so that the next draw does not count them as its own.
    uploads_ += residency_->take_uploads();
    ahead_bytes_ += sent;
    return sent;
}

void renderer::reset() {
    for (const std::uint32_t slot : residency_->take_all()) {
        destroy_texture(slot);
    }
    reset_objects();
}

void renderer::context_lost() {
    // The slots are dropped without destroy_texture, unlike in reset.
    residency_->take_all();
    forget_textures();
    forget_objects();
}

void renderer::give_back_pixels_to(texture_cache* cache) { residency_->give_back_pixels_to(cache); }

void renderer::set_idle_frames(std::uint64_t frames) { residency_->set_idle_frames(frames); }

std::uint64_t renderer::idle_frames() const { return residency_->idle_frames(); }

std::size_t renderer::texture_count() const { return residency_->count(); }

std::size_t renderer::texture_bytes() const { return residency_->bytes(); }

bool renderer::holds(const texture& t) const { return residency_->holds(t); }

}  // namespace engine
