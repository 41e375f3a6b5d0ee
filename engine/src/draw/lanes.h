#pragma once

// The arithmetic the draw list does for every quad, two or four numbers at a time where the target
// has SSE2 and one at a time elsewhere. Each lane does the same IEEE operations in the same order
// as the one-at-a-time form (nothing is fused into a multiply-add), so both give the same bits.

#include <engine/geometry.h>
#include <engine/particles.h>
#include <engine/render/draw_list.h>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::lanes {

// (a x + c y) + tx and (b x + d y) + ty of `m`, in doubles.
struct placed {
    double x;
    double y;
};

#if defined(__SSE2__)

inline placed place(const affine& m, double x, double y) {
    const __m128d ab = _mm_loadu_pd(&m.a);
    const __m128d cd = _mm_loadu_pd(&m.c);
    const __m128d t = _mm_loadu_pd(&m.tx);
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ab, _mm_set1_pd(x)), _mm_mul_pd(cd, _mm_set1_pd(y))), t);
    placed out{};
    _mm_storeu_pd(&out.x, v);
    return out;
}

// The same, each cast to float.
inline point place_point(const affine& m, double x, double y) {
    const __m128d ab = _mm_loadu_pd(&m.a);
    const __m128d cd = _mm_loadu_pd(&m.c);
    const __m128d t = _mm_loadu_pd(&m.tx);
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ab, _mm_set1_pd(x)), _mm_mul_pd(cd, _mm_set1_pd(y))), t);
    const __m128 f = _mm_cvtpd_ps(v);
    return {_mm_cvtss_f32(f), _mm_cvtss_f32(_mm_shuffle_ps(f, f, _MM_SHUFFLE(1, 1, 1, 1)))};
}

// A unit of colour from `from` to `to` at `t`, alpha times `fade`, each clamped to 0 to 1 (not a
// number: 0) as 0 to 255, rounded half away from zero: a float of 0 to 255 plus a half is exact in a
// double, so the cut is the rounding.
inline colour8 colour_at(const color4& from, const color4& to, float t, float fade) {
    const __m128 f = _mm_loadu_ps(&from.r);
    const __m128 u = _mm_mul_ps(_mm_add_ps(f, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&to.r), f), _mm_set1_ps(t))),
                                _mm_set_ps(fade, 1.0F, 1.0F, 1.0F));
    // max(u, 0) keeps u only when u > 0 and min(v, 1) keeps v only when v < 1, as std::max(0, u)
    // and std::min(v, 1) do.
    const __m128 v = _mm_mul_ps(_mm_min_ps(_mm_max_ps(u, _mm_setzero_ps()), _mm_set1_ps(1.0F)), _mm_set1_ps(255.0F));
    const __m128d half = _mm_set1_pd(0.5);
    const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
    const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
    const __m128i all = _mm_unpacklo_epi64(low, high);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(all, all), _mm_setzero_si128());
    const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8U),
            static_cast<std::uint8_t>(packed >> 16U), static_cast<std::uint8_t>(packed >> 24U)};
}

#else

inline placed place(const affine& m, double x, double y) {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

inline point place_point(const affine& m, double x, double y) {
    const placed p = place(m, x, y);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

inline std::uint8_t to_byte(float unit) {
    const float v = std::min(std::max(0.0F, unit), 1.0F) * 255.0F;
    const double half_up = static_cast<double>(v) + 0.5;
    return static_cast<std::uint8_t>(
        static_cast<int>(half_up));  // NOLINT(bugprone-incorrect-roundings): exact, see colour_at
}

// A unit of colour from `from` to `to` at `t`, alpha times `fade`, each clamped to 0 to 1 (not a
// number: 0) as 0 to 255, rounded half away from zero: a float of 0 to 255 plus a half is exact in a
// double, so the cut is the rounding.
inline colour8 colour_at(const color4& from, const color4& to, float t, float fade) {
    const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {to_byte(lerp(from.r, to.r)), to_byte(lerp(from.g, to.g)), to_byte(lerp(from.b, to.b)),
            to_byte(lerp(from.a, to.a) * fade)};
}

#endif

}  // namespace engine::lanes
