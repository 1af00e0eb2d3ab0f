// The ledge drifters: small ornaments that travel along the visible stretches of window tops,
// one look per world. They keep no state: every ornament follows from the time and a hash of
// its window's id and its number, so a window always carries the same ornaments and they
// move on smoothly from frame to frame.
#pragma once

#include <cstdint>
#include <span>

#include "base/mesh.h"

namespace tx {

// One visible stretch [x0, x1] of a window's top edge. A window with several visible
// stretches is listed once per stretch with the same key, x, width and y.
struct LedgeSpan {
    std::uint64_t key = 0;  // the window's id; seeds the hash of all its ornaments
    float x = 0.0f;         // left end of the whole top edge, DIPs
    float width = 0.0f;     // length of the whole top edge, DIPs
    float y = 0.0f;         // the top edge's y, DIPs
    float x0 = 0.0f;        // left end of this visible stretch
    float x1 = 0.0f;        // right end of this visible stretch
};

// The ornaments of each world (and the spacing between them along an edge).
enum class DriftStyle : std::uint8_t {
    Fluff = 0,   // verdel: seed fluff by day, fireflies by night (70 DIPs)
    Flames = 1,  // cindral: flames with sparks (55)
    Motes = 2,   // fernith: glowing motes, a dragonfly on wide windows by day (46)
    Snow = 3,    // snowleaf in winter: blown snow (16)
    Leaves = 4,  // snowleaf in autumn: autumn leaves (60)
    Dust = 5,    // dustmere: blown dust, a tumbleweed on wide windows (15)
    Petals = 6,  // petalune: drifting petals (42)
};

// At most this many ornaments a call, whatever the number of windows (the wide-window extras
// do not count); at most 60 a window edge.
inline constexpr int DRIFT_BUDGET = 260;

// Appends the ornaments of every span, in list order, to the mesh. t is the world's clock in
// seconds, night 0 (full day) to 1 (full night); a power factor below 1 (the computer saves
// power) doubles the spacing. The same arguments always append the same triangles. A style
// outside the seven values draws nothing.
void draw_drifters(Mesh& mesh, std::span<const LedgeSpan> spans, DriftStyle style, double t, float night,
                   float power_factor);

}  // namespace tx
