#pragma once

// Where the makeup screen's item panel stands, in design units: one column of five rows at the
// right edge, items waiting at x 900 in the same rows. Engine-free, so the asset painter sizes the
// thumbnails' cards from the same numbers.

namespace salon::makeup {

inline constexpr double common_rows[] = {686.628967, 590.88562, 491.035889, 395.292542, 299.333038};
inline constexpr double common_shown_x = 718.399353;
// The eyebrow items, right after the eyebrow panel is opened (paging uses the common column).
inline constexpr double eyebrow_rows[] = {659.829468, 567.976379, 476.12326, 391.186157, 300.413666};
inline constexpr double eyebrow_shown_x = 727.476562;
inline constexpr double panel_waiting_x = 900.0;
// The centre of the panel's art behind the column.
inline constexpr double panel_x = 707;
inline constexpr double panel_y = 491;

}  // namespace salon::makeup
