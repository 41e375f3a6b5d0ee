#include <engine/render/renderer.h>

#include "texture_residency.h"

#include <utility>

namespace engine {

renderer::renderer(warning_sink warn)
    : warn_(std::move(warn)), residency_(std::make_unique<texture_residency>(warn_)) {}

renderer::~renderer() = default;

void renderer::warn(std::string_view text) const {
    if (warn_) {
        warn_(text);
    }
}

bool renderer::carry_out(const texture_request& r) {
    switch (r.state) {
        case texture_state::to_create: return create_texture(r.slot, *r.image);
        case texture_state::to_update: return update_texture(r.slot, *r.image);
        case texture_state::to_destroy: destroy_texture(r.slot); return true;
        case texture_state::resident: return true;
    }
    return false;
}

void renderer::draw(draw_list& list) {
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
    const std::size_t sent =
        residency_->upload_ahead(cache, byte_limit, [this](const texture_request& r) { return carry_out(r); });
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
