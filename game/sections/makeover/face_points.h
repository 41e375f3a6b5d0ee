#pragma once

// Where the small sprites of the face stand, in design units. They are scaled in double precision
// before they are narrowed to a point.

#include <engine/geometry.h>

#include <array>
#include <cstddef>

namespace salon::makeover {

// The point every full-size face layer is centred on.
inline constexpr engine::point face_point{406, 435};

// Where the closed eyes wait while the girl keeps her eyes open (design units, off the screen).
inline constexpr engine::point closed_eyes_parking{40600, 435};

// The centres of the treatment layers that cover part of the face.
inline constexpr engine::point dirt_point{417, 478};
inline constexpr engine::point blackheads_point{404, 450};
inline constexpr engine::point bandage_point{406, 455};
inline constexpr engine::point stretch_point{420, 420};
inline constexpr engine::point green_mask_point{412, 483};
inline constexpr engine::point cucumbers_point{405, 529};

inline constexpr std::array<engine::point, 6> pimple_points{{
    {382.108917F, 616.820618F},
    {524.859436F, 611.849731F},
    {415.932465F, 290.471924F},
    {301.170105F, 391.186157F},
    {540.744629F, 403.289154F},
    {466.937958F, 440.030396F},
}};

// 0 to 14 along the brow on the screen's left, 15 to 29 (drawn mirrored) along the right one.
inline constexpr std::array<engine::point, 30> hair_points{{
    {372.059082F, 591.966248F}, {364.062469F, 592.83075F},  {359.091614F, 592.83075F},  {353.148163F, 593.911377F},
    {345.15155F, 594.775879F},  {337.154907F, 596.937134F}, {331.103424F, 596.937134F}, {324.187408F, 597.801575F},
    {320.189117F, 599.746704F}, {311.21991F, 601.907959F},  {306.249054F, 600.827332F}, {297.171814F, 602.772461F},
    {294.25412F, 603.853088F},  {285.284943F, 603.853088F}, {278.260864F, 602.772461F}, {449.972137F, 586.779236F},
    {457.96875F, 589.804993F},  {464.884766F, 590.88562F},  {471.908813F, 592.83075F},  {478.932892F, 590.88562F},
    {492.872955F, 595.856506F}, {500.869568F, 597.801575F}, {512.864502F, 601.907959F}, {519.780518F, 602.772461F},
    {534.801208F, 603.853088F}, {542.797791F, 602.772461F}, {552.739563F, 601.907959F}, {555.76532F, 598.882202F},
    {493.84549F, 595.856506F},  {473.853943F, 591.966248F},
}};
inline constexpr std::size_t first_mirrored_hair = 15;

inline constexpr std::array<engine::point, 10> drop_points{{
    {437.004639F, 591.966248F},
    {290.255798F, 435.059509F},
    {341.153229F, 331.31955F},
    {510.81131F, 357.254547F},
    {417.013092F, 289.391296F},
    {574.676208F, 462.075134F},
    {502.814697F, 634.758972F},
    {349.149841F, 625.897827F},
    {418.958221F, 531.018982F},
    {417.985657F, 430.088654F},
}};

inline constexpr std::array<engine::point, 24> bubble_points{{
    {313.165039F, 627.842957F}, {400.047272F, 658.74884F},  {483.903748F, 630.868713F}, {553.712097F, 590.88562F},
    {599.638672F, 510.919373F}, {551.766968F, 432.033783F}, {469.855621F, 428.143524F}, {409.016449F, 576.837463F},
    {417.985657F, 489.955261F}, {359.091614F, 427.062897F}, {270.264252F, 433.11438F},  {220.339386F, 513.080627F},
    {252.325882F, 597.801575F}, {315.218231F, 358.335175F}, {355.093292F, 296.307312F}, {514.809631F, 355.309418F},
    {449.972137F, 284.420441F}, {458.941315F, 675.822693F}, {401.992401F, 258.485443F}, {516.862793F, 432.033783F},
    {311.21991F, 428.143524F},  {281.178558F, 391.186157F}, {235.360062F, 468.126648F}, {558.682983F, 397.23764F},
}};

}  // namespace salon::makeover
