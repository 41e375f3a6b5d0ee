// The girl's face on the dress-up screen: the makeup chosen in the makeup section, read once from
// the shared selections, and her eyes.

#include "common/shared_selections.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/places.h"

#include <engine/format.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace salon::dressup;

struct face_layer {
    std::string_view name;
    engine::sprite* dressup_section::*member;
    const std::int32_t* selection;  // the shared selection whose image it shows; null for the eyes
    face_place place;
    int z;
};

// In the order they are added, above the body; the lipstick is drawn above the worn layers too.
constexpr face_layer face_layers[] = {
    {"lips_layer", &dressup_section::lips_layer, &pass_lipstic_count, lips_face, 4},
    {"blush_layer", &dressup_section::blush_layer, &pass_blush_count, blush_face, 0},
    {"eye_shadow_layer", &dressup_section::eye_shadow_layer, &pass_eyeshadow_count, eye_shadow_face, 0},
    {"eye_layer", &dressup_section::eye_layer, nullptr, eye_face, 0},
    {"eyeliner_layer", &dressup_section::eyeliner_layer, &pass_eyelansh_count, eyeliner_face, 0},
    {"eyelash_layer", &dressup_section::eyelash_layer, &pass_eyelash_count, eyelash_face, 0},
    {"eyebrow_layer", &dressup_section::eyebrow_layer, &pass_eyebrow_count, eyebrow_face, 0},
};

constexpr const char* eye_image = "Eye.png";

// The face image the selection `value` names, with its value as it is: a number without an image
// gives an empty layer and the engine's warning.
std::string image_of(const std::int32_t* value) {
    for (const auto& s : salon::shared_selections) {
        if (s.value == value) {
            return engine::format(s.use_image, static_cast<int>(*value));
        }
    }
    return {};
}

}  // namespace

void dressup_section::add_face_layers() {
    for (const auto& f : face_layers) {
        const std::string image = f.selection != nullptr ? image_of(f.selection) : eye_image;
        engine::sprite* s = add_sprite(std::string(f.name), image.c_str(), f.place.at.x, f.place.at.y, f.z);
        s->set_scale(static_cast<float>(f.place.scale * sx), static_cast<float>(f.place.scale * sy));
        this->*f.member = s;
    }
}
