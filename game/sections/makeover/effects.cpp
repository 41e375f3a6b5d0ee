// What the tools do to the face on each move, and when a release earns the reward. Thresholds are
// multiples of the average scale a = (sx + sy) / 2, compared in double precision.

#include "sections/makeover/tools.h"

#include <engine/actions.h>
#include <engine/director.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace mk = salon::makeover;

namespace {

bool overlap(const engine::node& a, const engine::node& b) {
    return a.bounding_box().intersects_rect(b.bounding_box());
}

// The same against a box taken once: a tool's, over all the sprites it is tried on (nothing done to
// them moves it).
bool overlap(const engine::rect& box, const engine::node& b) { return box.intersects_rect(b.bounding_box()); }

double scale_of(const engine::sprite& s) { return s.scale_x(); }

// A scale-to target of s - a; a negative one would mirror the sprite and leave it on screen, so
// it stops at 0.
float shrunk(double s, double a) { return static_cast<float>(std::max(0.0, s - a)); }

std::uint8_t faded(std::uint8_t o, int step, int floor_at) {
    return o <= floor_at ? 0 : static_cast<std::uint8_t>(std::max(0, o - step));
}

constexpr double burst_scale = 0.5;

// The wear of the towel, the shower and the tweezers: each sprite under `probe` larger than 0.8 a
// shrinks by a over 1 s (`shrinking` runs first), a smaller one is cleared at once (`cleared` runs
// first).
template <std::size_t N, class Shrinking, class Cleared>
void shrink_or_clear(const engine::node& probe, const std::array<engine::sprite*, N>& sprites, double a,
                     Shrinking shrinking, Cleared cleared) {
    const engine::rect probe_box = probe.bounding_box();
    for (engine::sprite* s : sprites) {
        if (!overlap(probe_box, *s)) {
            continue;
        }
        const double scale = scale_of(*s);
        if (scale > 0.8 * a) {
            shrinking(*s);
            s->run_action(engine::scale_to(1.0, shrunk(scale, a)));
        } else {
            cleared();
            s->set_scale(0.0F);
        }
    }
}

}  // namespace

void makeover_section::lather_bubbles() {
    const double a = average();
    const engine::rect sponge_box = sponge_tool->bounding_box();
    for (engine::sprite* bubble : bubbles) {
        if (!overlap(sponge_box, *bubble)) {
            continue;
        }
        if (scale_of(*bubble) < a) {
            bubble->run_action(engine::scale_to(0.5, average_scale()));
        } else {
            bubble->set_scale(average_scale());
        }
    }
    if (overlap(*sponge_tool, *dirt_mask)) {
        // 255 is a multiple of 5: 51 moves over the dirt clear it.
        dirt_mask->set_opacity(faded(dirt_mask->opacity(), 5, 0));
    }
}

void makeover_section::dry_drops() {
    if (bubbles_rinsed != 1) {
        return;
    }
    shrink_or_clear(
        *towel_tool, water_drops, average(), [](engine::sprite& /*drop*/) {}, [] {});
}

void makeover_section::rinse_bubbles() {
    shrink_or_clear(
        *shower_probe, bubbles, average(), [](engine::sprite& /*bubble*/) {}, [this] { bubbles_rinsed = 1; });
}

void makeover_section::squeeze_pimples() {
    const double a = average();
    const engine::rect probe_box = pimple_remover_probe->bounding_box();
    for (engine::sprite* pimple : pimples) {
        if (!overlap(probe_box, *pimple)) {
            continue;
        }
        if (scale_of(*pimple) > 0.5 * a) {
            pimple->run_action(engine::scale_to(0.5, 0.0F));
        } else {
            pimple->set_scale(0.0F);
        }
    }
}

void makeover_section::pluck_hairs() {
    const auto pluck = [this](engine::sprite& hair) {
        auto burst = engine::particle_system::create(dir(), "eyebrow.plist");
        burst->set_position(hair.position());
        burst->set_scale(static_cast<float>(burst_scale * sx), static_cast<float>(burst_scale * sy));
        add_child(std::move(burst), 0);
    };
    shrink_or_clear(*hair_remover_probe, hairs, average(), pluck, [] {});
}

void makeover_section::paint_mask() {
    if (overlap(*mask_brush, *green_mask)) {
        const std::uint8_t o = green_mask->opacity();
        green_mask->set_opacity(o > 249 ? 255 : static_cast<std::uint8_t>(o + 2));
    }
    if (overlap(*mask_brush, *stretch_layer)) {
        stretch_layer->set_opacity(faded(stretch_layer->opacity(), 2, 5));
    }
}

void makeover_section::wash_mask() {
    if (overlap(*shower_probe, *green_mask)) {
        green_mask->set_opacity(faded(green_mask->opacity(), 2, 5));
    }
}

void makeover_section::lay_cucumbers() {
    if (eyes_covered == 1 && overlap(*cucumber_tool, *eye_cucumbers)) {
        eyes_covered = 2;
        cucumber_state = 2;
        eye_cucumbers->set_visible(true);
        cucumber_tool->set_position(salon::parked_point);
        allbutton_enabled();
    }
}

void makeover_section::give_reward() {
    auto burst = engine::particle_system::create(dir(), "progressDoneParticles.plist");
    burst->set_position(design_point(salon::design_centre));
    burst->set_scale(sx, sy);
    add_child(std::move(burst), 0);
}

bool makeover_section::reward_earned(const mk::tool_row& row) const {
    const double a = average();
    const auto all_gone = [](const auto& first, const auto& last) {
        return std::all_of(first, last, [](const engine::sprite* s) { return s->scale_x() == 0.0F; });
    };
    switch (row.release.reward) {
        case mk::reward_rule::never: return false;
        case mk::reward_rule::always: return true;
        case mk::reward_rule::drops_dry: return all_gone(water_drops.begin(), water_drops.end());
        case mk::reward_rule::bubbles_rinsed: return all_gone(bubbles.begin(), bubbles.begin() + 14);
        case mk::reward_rule::pimples_small:
            return std::all_of(pimples.begin(), pimples.end(),
                               [a](const engine::sprite* p) { return p->scale_x() < 5 * a; });
        case mk::reward_rule::mask_painted: return green_mask->opacity() > 250;
        case mk::reward_rule::mask_washed: return green_mask->opacity() <= 4;
    }
    return false;
}
