// The girl's face on the dress-up screen: the makeup chosen in the makeup section, read once from
// the shared selections, and her eyes.

#include "common/member.h"
#include "common/shared_selections.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/places.h"

#include <engine/format.h>

#include <string>
#include <string_view>

namespace {

using namespace salon::dressup;

using ds = dressup_section;

struct face_layer {
    salon::member<dressup_section, engine::sprite*> layer;
    const salon::shared_selection* selection = nullptr;  // whose image it shows; none for the eyes
    face_place place;
    int z = 0;
};

// In the order they are added, above the body; the lipstick is drawn above the worn layers too.
constexpr face_layer face_layers[] = {
    {.layer = {"lips_layer", &ds::lips_layer},
     .selection = salon::selection_named("pass_lipstic_count"),
     .place = lips_face,
     .z = 4},
    {.layer = {"blush_layer", &ds::blush_layer},
     .selection = salon::selection_named("pass_blush_count"),
     .place = blush_face},
    {.layer = {"eye_shadow_layer", &ds::eye_shadow_layer},
     .selection = salon::selection_named("pass_eyeshadow_count"),
     .place = eye_shadow_face},
    {.layer = {"eye_layer", &ds::eye_layer}, .place = eye_face},
    {.layer = {"eyeliner_layer", &ds::eyeliner_layer},
     .selection = salon::selection_named("pass_eyelansh_count"),
     .place = eyeliner_face},
    {.layer = {"eyelash_layer", &ds::eyelash_layer},
     .selection = salon::selection_named("pass_eyelash_count"),
     .place = eyelash_face},
    {.layer = {"eyebrow_layer", &ds::eyebrow_layer},
     .selection = salon::selection_named("pass_eyebrow_count"),
     .place = eyebrow_face},
};

constexpr const char* eye_image = "Eye.png";

}  // namespace

void dressup_section::add_face_layers() {
    const salon::shared_selection_values& chosen = salon::selections_of(dir());
    for (const auto& f : face_layers) {
        // The number as it is: one without an image gives an empty layer and the engine's warning.
        const std::string image =
            f.selection != nullptr ? engine::format(f.selection->use_image, chosen.*f.selection->value) : eye_image;
        engine::sprite* s = add_sprite(std::string(f.layer.name), image.c_str(), f.place.at.x, f.place.at.y, f.z);
        s->set_scale(static_cast<float>(f.place.scale * sx), static_cast<float>(f.place.scale * sy));
        this->*f.layer.ptr = s;
    }
}
