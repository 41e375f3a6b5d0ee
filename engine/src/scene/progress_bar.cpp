/*
 * Keeps a percentage from 0 to 100 and turns it into the part of the bar to show. The bar takes
 * its size from its sprite at construction; without one, no size is set here.
 */
#include <engine/progress_bar.h>
#include <engine/sprite.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<progress_bar> progress_bar::create(director& dir, std::unique_ptr<sprite> shown) {
    return std::make_unique<progress_bar>(dir, std::move(shown));
}

progress_bar::progress_bar(director& dir, std::unique_ptr<sprite> shown) : node(dir), sprite_(std::move(shown)) {
    set_anchor({0.5F, 0.5F});
    if (sprite_) {
        set_content_size(sprite_->content_size());
    }
}

progress_bar::~progress_bar() = default;

void progress_bar::set_percentage(float p) {
    // NaN compares false both ways and would pass a plain clamp; it shows an empty bar.
    percentage_ = std::isnan(p) ? 0.0F : std::clamp(p, 0.0F, 100.0F);
}

// The change rate picks the axes that shrink, and the midpoint the side that stays put. A 200x20
// bar at 25 with rate (1, 0) and midpoint (1, 0.5) gives w 50, h 20, x 150, y 0.
rect progress_bar::shown_rect() const {
    const engine::size full = content_size();
    const float p = percentage_ / 100.0F;
    const float w = full.width * (1.0F - change_rate_.x + change_rate_.x * p);
    const float h = full.height * (1.0F - change_rate_.y + change_rate_.y * p);
    const float x = std::clamp(midpoint_.x, 0.0F, 1.0F) * (full.width - w);
    const float y = std::clamp(midpoint_.y, 0.0F, 1.0F) * (full.height - h);
    return {{x, y}, {w, h}};
}

}  // namespace engine
