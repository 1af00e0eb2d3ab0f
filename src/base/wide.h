// Four floats worked on at once: the one place the drawing's vector code meets the processor.
// `F4` holds four lanes of float, `M4` four lanes of yes or no (what a comparison gives). Each
// operation has an SSE2 form and a plain C++ form that give the same bits lane by lane, NaN
// and signed zeros included, so a frame drawn through either is the same frame: the build
// picks SSE2 where the compiler has it and the plain form with TESSELLUX_SCALAR, and the
// tests compare the two builds' frames and, in one binary, each operation's two forms.
//
// Lanes are numbered 0 to 3, lane 0 first in memory. Only what the drawing uses is here: a new
// operation comes with both forms and joins the comparison in tests/test_wide.cpp.
#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tx::wide {

// One lane: the operations that code written for both widths (a template over float and F4)
// needs beyond the arithmetic operators, with the vector forms' results.
namespace lane {
inline float abs(float v) { return std::fabs(v); }
// a when a < b, else b: b for a NaN in either, and for two zeros.
inline float min(float a, float b) { return a < b ? a : b; }
// a when a > b, else b: b for a NaN in either, and for two zeros.
inline float max(float a, float b) { return a > b ? a : b; }
// The magnitude of `magnitude` with the sign bit of `sign`.
inline float copysign(float magnitude, float sign) { return std::copysign(magnitude, sign); }
}  // namespace lane

// The plain form: four floats in an array, each operation a loop over the lanes.
namespace plain {

struct F4 {
    float v[4];
    F4() = default;
    explicit F4(float x) : v{x, x, x, x} {}
    F4(float a, float b, float c, float d) : v{a, b, c, d} {}
};
struct M4 {
    bool v[4];
};

inline F4 splat(float x) { return F4(x); }
inline F4 set(float a, float b, float c, float d) { return F4(a, b, c, d); }
// The four floats at `at`, at any alignment; and stored there.
inline F4 load(const float* at) { return F4(at[0], at[1], at[2], at[3]); }
inline void store(float* at, F4 x) { std::memcpy(at, x.v, sizeof x.v); }
// A point as the two-float stores take it: (x, y, x, y) from two floats, (at[0], at[1], 0, 0)
// from memory (each the cheapest form of its kind).
inline F4 pair(float x, float y) { return F4(x, y, x, y); }
inline F4 load_pair(const float* at) { return F4(at[0], at[1], 0.0f, 0.0f); }
// Lanes 0 and 1 stored at `at`; lanes 2 and 3 stored there.
inline void store_pair(float* at, F4 x) {
    at[0] = x.v[0];
    at[1] = x.v[1];
}
inline void store_high_pair(float* at, F4 x) {
    at[0] = x.v[2];
    at[1] = x.v[3];
}
// (x2, x3, x2, x3): the high pair where the two-float store takes it.
inline F4 high_pair(F4 x) { return F4(x.v[2], x.v[3], x.v[2], x.v[3]); }
// (a0, b0, a1, b1) and (a2, b2, a3, b3): x lanes and y lanes made into points.
inline F4 interleave_low(F4 a, F4 b) { return F4(a.v[0], b.v[0], a.v[1], b.v[1]); }
inline F4 interleave_high(F4 a, F4 b) { return F4(a.v[2], b.v[2], a.v[3], b.v[3]); }
// The other way: two pairs of points (a0, a1, a2, a3) and (b0, b1, b2, b3) into their x lanes
// (a0, a2, b0, b2) and y lanes (a1, a3, b1, b3).
inline void deinterleave(F4 a, F4 b, F4& even, F4& odd) {
    even = F4(a.v[0], a.v[2], b.v[0], b.v[2]);
    odd = F4(a.v[1], a.v[3], b.v[1], b.v[3]);
}
// Rows into columns: afterwards lane j of row i is what lane i of row j was.
inline void transpose(F4& r0, F4& r1, F4& r2, F4& r3) {
    F4* rows[4] = {&r0, &r1, &r2, &r3};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const float t = rows[i]->v[j];
            rows[i]->v[j] = rows[j]->v[i];
            rows[j]->v[i] = t;
        }
}

// out.v[i] = f(i), and the same for a mask.
template <class F>
F4 each(F f) {
    F4 out;
    for (int i = 0; i < 4; ++i) out.v[i] = f(i);
    return out;
}
template <class F>
M4 each_test(F f) {
    M4 out;
    for (int i = 0; i < 4; ++i) out.v[i] = f(i);
    return out;
}

inline F4 operator+(F4 a, F4 b) { return each([&](int i) { return a.v[i] + b.v[i]; }); }
inline F4 operator-(F4 a, F4 b) { return each([&](int i) { return a.v[i] - b.v[i]; }); }
inline F4 operator*(F4 a, F4 b) { return each([&](int i) { return a.v[i] * b.v[i]; }); }
inline F4 operator/(F4 a, F4 b) { return each([&](int i) { return a.v[i] / b.v[i]; }); }
inline F4 sqrt(F4 a) { return each([&](int i) { return std::sqrt(a.v[i]); }); }
inline F4 min(F4 a, F4 b) { return each([&](int i) { return lane::min(a.v[i], b.v[i]); }); }
inline F4 max(F4 a, F4 b) { return each([&](int i) { return lane::max(a.v[i], b.v[i]); }); }
inline F4 abs(F4 a) { return each([&](int i) { return lane::abs(a.v[i]); }); }
inline F4 copysign(F4 magnitude, F4 sign) {
    return each([&](int i) { return lane::copysign(magnitude.v[i], sign.v[i]); });
}
// Ordered comparisons: false in a lane with a NaN.
inline M4 operator<(F4 a, F4 b) { return each_test([&](int i) { return a.v[i] < b.v[i]; }); }
inline M4 operator<=(F4 a, F4 b) { return each_test([&](int i) { return a.v[i] <= b.v[i]; }); }
inline M4 operator>(F4 a, F4 b) { return each_test([&](int i) { return a.v[i] > b.v[i]; }); }
inline M4 operator>=(F4 a, F4 b) { return each_test([&](int i) { return a.v[i] >= b.v[i]; }); }
inline M4 operator&(M4 a, M4 b) { return each_test([&](int i) { return a.v[i] && b.v[i]; }); }
// a's lane where the mask says yes, else b's, the bits as they are.
inline F4 select(M4 m, F4 a, F4 b) { return each([&](int i) { return m.v[i] ? a.v[i] : b.v[i]; }); }

// Bit i set where lane i says yes.
inline int bits(M4 m) { return (m.v[0] ? 1 : 0) | (m.v[1] ? 2 : 0) | (m.v[2] ? 4 : 0) | (m.v[3] ? 8 : 0); }

}  // namespace plain

#if defined(__SSE2__)
// The SSE2 form: one register a value; a mask lane is all ones or all zeros.
namespace sse {

struct F4 {
    __m128 v;
    F4() = default;
    explicit F4(__m128 x) : v(x) {}
    explicit F4(float x) : v(_mm_set1_ps(x)) {}
    F4(float a, float b, float c, float d) : v(_mm_setr_ps(a, b, c, d)) {}
};
struct M4 {
    __m128 v;
};

inline F4 splat(float x) { return F4(x); }
inline F4 set(float a, float b, float c, float d) { return F4(a, b, c, d); }
inline F4 load(const float* at) {
    __m128 v;
    std::memcpy(&v, at, sizeof v);
    return F4(v);
}
inline void store(float* at, F4 x) { _mm_storeu_ps(at, x.v); }
inline F4 pair(float x, float y) { return F4(x, y, x, y); }
inline F4 load_pair(const float* at) {
    return F4(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(at)));
}
inline void store_pair(float* at, F4 x) { _mm_storel_pi(reinterpret_cast<__m64*>(at), x.v); }
inline void store_high_pair(float* at, F4 x) { _mm_storeh_pi(reinterpret_cast<__m64*>(at), x.v); }
inline F4 high_pair(F4 x) { return F4(_mm_movehl_ps(x.v, x.v)); }
inline F4 interleave_low(F4 a, F4 b) { return F4(_mm_unpacklo_ps(a.v, b.v)); }
inline F4 interleave_high(F4 a, F4 b) { return F4(_mm_unpackhi_ps(a.v, b.v)); }
inline void deinterleave(F4 a, F4 b, F4& even, F4& odd) {
    even = F4(_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(2, 0, 2, 0)));
    odd = F4(_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 1, 3, 1)));
}
inline void transpose(F4& r0, F4& r1, F4& r2, F4& r3) { _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v); }

inline F4 operator+(F4 a, F4 b) { return F4(_mm_add_ps(a.v, b.v)); }
inline F4 operator-(F4 a, F4 b) { return F4(_mm_sub_ps(a.v, b.v)); }
inline F4 operator*(F4 a, F4 b) { return F4(_mm_mul_ps(a.v, b.v)); }
inline F4 operator/(F4 a, F4 b) { return F4(_mm_div_ps(a.v, b.v)); }
inline F4 sqrt(F4 a) { return F4(_mm_sqrt_ps(a.v)); }
inline F4 min(F4 a, F4 b) { return F4(_mm_min_ps(a.v, b.v)); }
inline F4 max(F4 a, F4 b) { return F4(_mm_max_ps(a.v, b.v)); }
inline F4 abs(F4 a) { return F4(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)); }
inline F4 copysign(F4 magnitude, F4 sign) {
    const __m128 bit = _mm_set1_ps(-0.0f);
    return F4(_mm_or_ps(_mm_andnot_ps(bit, magnitude.v), _mm_and_ps(bit, sign.v)));
}
inline M4 operator<(F4 a, F4 b) { return M4{_mm_cmplt_ps(a.v, b.v)}; }
inline M4 operator<=(F4 a, F4 b) { return M4{_mm_cmple_ps(a.v, b.v)}; }
inline M4 operator>(F4 a, F4 b) { return M4{_mm_cmpgt_ps(a.v, b.v)}; }
inline M4 operator>=(F4 a, F4 b) { return M4{_mm_cmpge_ps(a.v, b.v)}; }
inline M4 operator&(M4 a, M4 b) { return M4{_mm_and_ps(a.v, b.v)}; }
inline F4 select(M4 m, F4 a, F4 b) { return F4(_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))); }
inline int bits(M4 m) { return _mm_movemask_ps(m.v); }

}  // namespace sse
#endif

// The form this build draws with. `tx::wide::min` and the rest name the build's form for F4
// and the one-lane form for float.
#if defined(__SSE2__) && !defined(TESSELLUX_SCALAR)
inline constexpr bool SSE2 = true;
using namespace sse;
#else
inline constexpr bool SSE2 = false;
using namespace plain;
#endif
using namespace lane;

// tx::clamp01 lane by lane: below 0 or NaN gives 0, above 1 gives 1.
inline F4 clamp01(F4 v) {
    const F4 zero(0.0f), one(1.0f);
    return select(v > one, one, select(v >= zero, v, zero));
}

}  // namespace tx::wide
