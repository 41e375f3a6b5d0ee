#pragma once

// Where the small sprites of the face stand, in design units. The constants are double precision
// and are scaled in double precision before they are narrowed to a point.

#include "common/design_xy.h"

#include <array>
#include <cstddef>

namespace salon::makeover {

using salon::design_xy;

// The point every full-size face layer is centred on.
inline constexpr design_xy face_point{406, 435};

// The centres of the treatment layers that cover part of the face.
inline constexpr design_xy dirt_point{417, 478};
inline constexpr design_xy blackheads_point{404, 450};
inline constexpr design_xy bandage_point{406, 455};
inline constexpr design_xy stretch_point{420, 420};
inline constexpr design_xy green_mask_point{412, 483};
inline constexpr design_xy cucumbers_point{405, 529};

inline constexpr std::array<design_xy, 6> pimple_points{{
    {382.108917, 616.820618},
    {524.859436, 611.849731},
    {415.932465, 290.471924},
    {301.170105, 391.186157},
    {540.744629, 403.289154},
    {466.937958, 440.030396},
}};

// 0 to 14 along the brow on the screen's left, 15 to 29 (drawn mirrored) along the right one.
inline constexpr std::array<design_xy, 30> hair_points{{
    {372.059082, 591.966248}, {364.062469, 592.83075},  {359.091614, 592.83075},  {353.148163, 593.911377},
    {345.15155, 594.775879},  {337.154907, 596.937134}, {331.103424, 596.937134}, {324.187408, 597.801575},
    {320.189117, 599.746704}, {311.21991, 601.907959},  {306.249054, 600.827332}, {297.171814, 602.772461},
    {294.25412, 603.853088},  {285.284943, 603.853088}, {278.260864, 602.772461}, {449.972137, 586.779236},
    {457.96875F, 589.804993}, {464.884766, 590.88562},  {471.908813, 592.83075},  {478.932892, 590.88562},
    {492.872955, 595.856506}, {500.869568, 597.801575}, {512.864502, 601.907959}, {519.780518, 602.772461},
    {534.801208, 603.853088}, {542.797791, 602.772461}, {552.739563, 601.907959}, {555.76532, 598.882202},
    {493.84549, 595.856506},  {473.853943, 591.966248},
}};
inline constexpr std::size_t first_mirrored_hair = 15;

inline constexpr std::array<design_xy, 10> drop_points{{
    {437.004639, 591.966248},
    {290.255798, 435.059509},
    {341.153229, 331.31955},
    {510.81131, 357.254547},
    {417.013092, 289.391296},
    {574.676208, 462.075134},
    {502.814697, 634.758972},
    {349.149841, 625.897827},
    {418.958221, 531.018982},
    {417.985657, 430.088654},
}};

inline constexpr std::array<design_xy, 24> bubble_points{{
    {313.165039, 627.842957}, {400.047272, 658.74884},  {483.903748, 630.868713}, {553.712097, 590.88562},
    {599.638672, 510.919373}, {551.766968, 432.033783}, {469.855621, 428.143524}, {409.016449, 576.837463},
    {417.985657, 489.955261}, {359.091614, 427.062897}, {270.264252, 433.11438},  {220.339386, 513.080627},
    {252.325882, 597.801575}, {315.218231, 358.335175}, {355.093292, 296.307312}, {514.809631, 355.309418},
    {449.972137, 284.420441}, {458.941315, 675.822693}, {401.992401, 258.485443}, {516.862793, 432.033783},
    {311.21991, 428.143524},  {281.178558, 391.186157}, {235.360062, 468.126648}, {558.682983, 397.23764},
}};

}  // namespace salon::makeover
