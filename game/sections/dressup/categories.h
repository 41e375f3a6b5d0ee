#pragma once

// The seven clothing categories of the dress-up screen as one table; the screen's logic for
// building, opening, paging, choosing and the finale runs over its rows.

#include "common/member.h"
#include "sections/dressup/dressup_section.h"
#include "sections/dressup/places.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace salon::dressup {

using ds = dressup_section;
template <class T>
using member = salon::member<dressup_section, T>;

// A category's thumbnail array, the name the dump gives it, and its size: the category's number
// of items.
struct thumbnails {
    std::string_view name;
    std::span<engine::sprite*> (*of)(dressup_section&) = nullptr;
    int count = 0;  // items, numbered from 1
};

template <auto array_member>
std::span<engine::sprite*> thumbs_array(dressup_section& s) {
    return s.*array_member;
}

template <auto array_member>
constexpr thumbnails thumbs_of(std::string_view name) {
    using array = std::remove_reference_t<decltype(std::declval<dressup_section&>().*array_member)>;
    return {name, &thumbs_array<array_member>, static_cast<int>(std::tuple_size_v<array>)};
}

struct category {
    member<engine::sprite*> button;  // the category button
    const char* button_image = nullptr;
    double button_y = 0;  // design y; every button stands at x 67

    thumbnails thumbs;
    const char* thumb_format = nullptr;  // printf format of thumbnail n, n from 1
    double thumb_scale = 1.0;            // of the design scale

    member<engine::sprite*> worn;       // the worn layer
    const char* worn_format = nullptr;  // printf format of worn image n
    engine::point worn_point;           // design point of the worn layer (places.h)
    int worn_default = 1;               // the item she wears on entry
    int worn_z = 1;                     // draw order: the hair net behind the body, the rest above the face

    member<std::int32_t> open = {};  // the open flag; none for the flowers, which have one page
    int pages = 1;
};

// Rows in the order of the category table: dress, hair style, necklace, earrings, shoes, hair net,
// flowers.
inline constexpr category categories[] = {
    {
        .button = {"dress_button", &ds::dress_button},
        .button_image = "Dress_Button.png",
        .button_y = 778,
        .thumbs = thumbs_of<&ds::dress_thumbs>("dress_thumbs"),
        .thumb_format = "Panel_Dress_Button (%d).png",
        .thumb_scale = 1.0,
        .worn = {"dress_layer", &ds::dress_layer},
        .worn_format = "Dress_Use (%d).png",
        .worn_point = dress_point,
        .worn_default = 8,
        .worn_z = 1,
        .open = {"dress_open", &ds::dress_open},
        .pages = 3,
    },
    {
        .button = {"hair_button", &ds::hair_button},
        .button_image = "Hair_Button.png",
        .button_y = 669,
        .thumbs = thumbs_of<&ds::hair_thumbs>("hair_thumbs"),
        .thumb_format = "Panel_Hair-Button (%d).png",
        .thumb_scale = 1.0,
        .worn = {"hair_layer", &ds::hair_layer},
        .worn_format = "Hair_Up_Use (%d).png",
        .worn_point = hair_point,
        .worn_default = 1,
        .worn_z = 1,
        .open = {"hair_open", &ds::hair_open},
        .pages = 3,
    },
    {
        .button = {"necklace_button", &ds::necklace_button},
        .button_image = "Necklace_Button.png",
        .button_y = 559,
        .thumbs = thumbs_of<&ds::necklace_thumbs>("necklace_thumbs"),
        .thumb_format = "Panel_Necklace_Button (%d).png",
        .thumb_scale = 1.0,
        .worn = {"necklace_layer", &ds::necklace_layer},
        .worn_format = "Necklace_Use (%d).png",
        .worn_point = necklace_point,
        .worn_default = 7,
        .worn_z = 1,
        .open = {"necklace_open", &ds::necklace_open},
        .pages = 3,
    },
    {
        .button = {"earring_button", &ds::earring_button},
        .button_image = "Earing_Button.png",
        .button_y = 449,
        .thumbs = thumbs_of<&ds::earring_thumbs>("earring_thumbs"),
        .thumb_format = "Panel_Earing-Button (%d).png",
        .thumb_scale = 1.0,
        .worn = {"earring_layer", &ds::earring_layer},
        .worn_format = "Earing-Use (%d).png",
        .worn_point = earring_point,
        .worn_default = 1,
        .worn_z = 1,
        .open = {"earring_open", &ds::earring_open},
        .pages = 3,
    },
    // The shoes' thumbnails are the worn images themselves.
    {
        .button = {"shoes_button", &ds::shoes_button},
        .button_image = "Shoes_Button.png",
        .button_y = 338,
        .thumbs = thumbs_of<&ds::shoes_thumbs>("shoes_thumbs"),
        .thumb_format = "Shoes_Use_(%d).png",
        .thumb_scale = 1.0,
        .worn = {"shoes_layer", &ds::shoes_layer},
        .worn_format = "Shoes_Use_(%d).png",
        .worn_point = shoes_point,
        .worn_default = 10,
        .worn_z = 1,
        .open = {"shoes_open", &ds::shoes_open},
        .pages = 3,
    },
    // Nine hair nets, the only thumbnails drawn at 0.8 of the design scale.
    {
        .button = {"hair_net_button", &ds::hair_net_button},
        .button_image = "Hair_Net_Button.png",
        .button_y = 228,
        .thumbs = thumbs_of<&ds::hair_net_thumbs>("hair_net_thumbs"),
        .thumb_format = "Panel_Hair_Net_Button (%d).png",
        .thumb_scale = 0.8,
        .worn = {"hair_net_layer", &ds::hair_net_layer},
        .worn_format = "Hair_Net_Use (%d).png",
        .worn_point = hair_net_point,
        .worn_default = 1,
        .worn_z = 0,
        .open = {"hair_net_open", &ds::hair_net_open},
        .pages = 3,
    },
    {
        .button = {"flower_button", &ds::flower_button},
        .button_image = "Flower_Button.png",
        .button_y = 116,
        .thumbs = thumbs_of<&ds::flower_thumbs>("flower_thumbs"),
        .thumb_format = "Panal_Flower_(%d).png",
        .thumb_scale = 1.0,
        .worn = {"flower_layer", &ds::flower_layer},
        .worn_format = "Flower_Use_(%d).png",
        .worn_point = flower_point,
        .worn_default = 2,
        .worn_z = 1,
        .pages = 1,
    },
};

enum category_id : std::size_t { dress, hair, necklace, earring, shoes, hair_net, flower };

// Thumbnails are built, parked and cleared away in this order; the category buttons are tested in
// it too.
inline constexpr std::array<category_id, 7> thumb_order = {dress, hair, hair_net, necklace, earring, shoes, flower};
// Thumbnails are hit-tested in this order.
inline constexpr std::array<category_id, 7> thumb_hit_order = {dress, hair_net, hair, necklace, earring, shoes, flower};
// The category buttons are added top to bottom, except the hair net before the shoes.
inline constexpr std::array<category_id, 7> button_build_order = {dress,    hair,  necklace, earring,
                                                                  hair_net, shoes, flower};
// The worn layers above the face, from the feet up; the hair net is added behind the body.
inline constexpr std::array<category_id, 6> worn_build_order = {shoes, dress, necklace, hair, earring, flower};
// The finale clears the category buttons in this order.
inline constexpr std::array<category_id, 7> finale_button_order = {shoes, flower,  hair_net, necklace,
                                                                   hair,  earring, dress};

inline constexpr double button_x = 67;

}  // namespace salon::dressup
