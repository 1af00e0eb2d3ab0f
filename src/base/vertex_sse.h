// Vertices written four floats at a time, for the kit's hot shape loops (.cpp files only): a
// vertex is its position (two floats) and its premultiplied colour (four), so two stores.
// Only where SSE2 is there (every x86-64 build); callers keep their scalar path beside it.
#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>

#include "base/mesh.h"

namespace tx::sse {

// The two floats at `at` in the low half (the high half 0).
inline __m128 load_xy(const float* at) { return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(at)); }

// One vertex from the low half of xy and the four floats of colour.
inline void put(Vertex* at, __m128 xy, __m128 colour) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&at->x), xy);
    _mm_storeu_ps(&at->r, colour);
}

// The triangle (middle, from, to): a fan's centre in its colour, two rim points in theirs.
inline void fan_triangle(Vertex* at, __m128 middle, __m128 centre, __m128 from, __m128 to, __m128 rim) {
    put(at, middle, centre);
    put(at + 1, from, rim);
    put(at + 2, to, rim);
}

}  // namespace tx::sse

#endif
