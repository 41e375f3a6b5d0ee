#pragma once

// The seven clothing categories of the dress-up screen as one table; the screen's logic for
// building, opening, paging, choosing and the finale runs over its rows.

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

using sprite_member = engine::sprite* dressup_section::*;
using flag_member = std::int32_t dressup_section::*;

// A category's thumbnail array; its size is the category's number of items.
struct thumbnails {
    std::span<engine::sprite*> (*of)(dressup_section&);
    int count;  // items, numbered from 1
};

template <auto member>
std::span<engine::sprite*> thumbs_array(dressup_section& s) {
    return s.*member;
}

template <auto member>
constexpr thumbnails thumbs_of() {
    using array = std::remove_reference_t<decltype(std::declval<dressup_section&>().*member)>;
    return {&thumbs_array<member>, static_cast<int>(std::tuple_size_v<array>)};
}

struct category {
    std::string_view button_name;  // member name of the category button
    sprite_member button;
    const char* button_image;
    double button_y;  // design y; every button stands at x 67

    std::string_view thumbs_name;  // member name of the thumbnail array
    thumbnails thumbs;
    const char* thumb_format;  // printf format of thumbnail n, n from 1
    double thumb_scale;        // of the design scale

    std::string_view worn_name;  // member name of the worn layer
    sprite_member worn;
    const char* worn_format;   // printf format of worn image n
    engine::point worn_point;  // design point of the worn layer (places.h)
    int worn_default;          // the item she wears on entry
    int worn_z;                // draw order: the hair net behind the body, the rest above the face

    flag_member open_flag;  // null for the flowers, which have one page and no flag
    int pages;
};

// Rows in the order of the category table: dress, hair style, necklace, earrings, shoes, hair net,
// flowers.
inline constexpr category categories[] = {
    {"dress_button", &dressup_section::dress_button, "Dress_Button.png", 778,                          //
     "dress_thumbs", thumbs_of<&dressup_section::dress_thumbs>(), "Panel_Dress_Button (%d).png", 1.0,  //
     "dress_layer", &dressup_section::dress_layer, "Dress_Use (%d).png", dress_point, 8, 1,            //
     &dressup_section::dress_open, 3},
    {"hair_button", &dressup_section::hair_button, "Hair_Button.png", 669,                          //
     "hair_thumbs", thumbs_of<&dressup_section::hair_thumbs>(), "Panel_Hair-Button (%d).png", 1.0,  //
     "hair_layer", &dressup_section::hair_layer, "Hair_Up_Use (%d).png", hair_point, 1, 1,          //
     &dressup_section::hair_open, 3},
    {"necklace_button", &dressup_section::necklace_button, "Necklace_Button.png", 559,                          //
     "necklace_thumbs", thumbs_of<&dressup_section::necklace_thumbs>(), "Panel_Necklace_Button (%d).png", 1.0,  //
     "necklace_layer", &dressup_section::necklace_layer, "Necklace_Use (%d).png", necklace_point, 7, 1,         //
     &dressup_section::necklace_open, 3},
    {"earring_button", &dressup_section::earring_button, "Earing_Button.png", 449,                          //
     "earring_thumbs", thumbs_of<&dressup_section::earring_thumbs>(), "Panel_Earing-Button (%d).png", 1.0,  //
     "earring_layer", &dressup_section::earring_layer, "Earing-Use (%d).png", earring_point, 1, 1,          //
     &dressup_section::earring_open, 3},
    // The shoes' thumbnails are the worn images themselves.
    {"shoes_button", &dressup_section::shoes_button, "Shoes_Button.png", 338,                 //
     "shoes_thumbs", thumbs_of<&dressup_section::shoes_thumbs>(), "Shoes_Use_(%d).png", 1.0,  //
     "shoes_layer", &dressup_section::shoes_layer, "Shoes_Use_(%d).png", shoes_point, 10, 1,  //
     &dressup_section::shoes_open, 3},
    // Nine hair nets, the only thumbnails drawn at 0.8 of the design scale.
    {"hair_net_button", &dressup_section::hair_net_button, "Hair_Net_Button.png", 228,                          //
     "hair_net_thumbs", thumbs_of<&dressup_section::hair_net_thumbs>(), "Panel_Hair_Net_Button (%d).png", 0.8,  //
     "hair_net_layer", &dressup_section::hair_net_layer, "Hair_Net_Use (%d).png", hair_net_point, 1, 0,         //
     &dressup_section::hair_net_open, 3},
    {"flower_button", &dressup_section::flower_button, "Flower_Button.png", 116,                   //
     "flower_thumbs", thumbs_of<&dressup_section::flower_thumbs>(), "Panal_Flower_(%d).png", 1.0,  //
     "flower_layer", &dressup_section::flower_layer, "Flower_Use_(%d).png", flower_point, 2, 1,    //
     nullptr, 1},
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
