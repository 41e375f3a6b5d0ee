#pragma once

// Where the dress-up screen shows the girl, what she wears and her face, in design units. The screen
// places its sprites here and the asset painter draws the worn layers for their places.

#include <engine/geometry.h>

namespace salon::dressup {

// The centre of the girl in her slip.
inline constexpr engine::point character_point{364, 486};

// The centre of each worn layer.
inline constexpr engine::point dress_point{358, 355};
inline constexpr engine::point hair_point{390, 736};
inline constexpr engine::point necklace_point{389, 690};
inline constexpr engine::point earring_point{396, 744};
inline constexpr engine::point shoes_point{387, 130};
inline constexpr engine::point hair_net_point{395, 757};
inline constexpr engine::point flower_point{522, 727};

// A face layer, one of the images of the makeup screen shown smaller: its centre and its scale,
// times the design scale.
struct face_place {
    engine::point at;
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
