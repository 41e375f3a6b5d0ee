#pragma once

// Where the dress-up screen shows the girl, what she wears and her face, in design units. The screen
// places its sprites here and the asset painter draws the worn layers for their places.

#include "common/design_xy.h"

namespace salon::dressup {

// The centre of the girl in her slip.
inline constexpr design_xy character_point{364, 486};

// The centre of each worn layer.
inline constexpr design_xy dress_point{358, 355};
inline constexpr design_xy hair_point{390, 736};
inline constexpr design_xy necklace_point{389, 690};
inline constexpr design_xy earring_point{396, 744};
inline constexpr design_xy shoes_point{387, 130};
inline constexpr design_xy hair_net_point{395, 757};
inline constexpr design_xy flower_point{522, 727};

// A face layer, one of the images of the makeup screen shown smaller: its centre and its scale,
// times the design scale.
struct face_place {
    design_xy at;
    double scale;
};

// The face layers. The eyes are the full-size face image, so the painter maps the face onto the
// dress-up girl by the eye layer's place.
inline constexpr face_place lips_face{{394, 750}, 0.25};
inline constexpr face_place blush_face{{393, 767}, 0.25};
inline constexpr face_place eye_shadow_face{{395, 794}, 0.25};
inline constexpr face_place eye_face{{394, 762}, 0.25};
inline constexpr face_place eyeliner_face{{395, 788}, 0.26};
inline constexpr face_place eyelash_face{{394, 792}, 0.25};
inline constexpr face_place eyebrow_face{{395, 802}, 0.25};

}  // namespace salon::dressup
