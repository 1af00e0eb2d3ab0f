// Leaves as the worlds draw them: four blade outlines computed once per process, and one
// routine that places, shades and fills a leaf of any of them. The autumn worlds pick the
// shape and the two colours; everything else about a leaf is the same everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "base/colour.h"
#include "base/math.h"
#include "base/mesh.h"

namespace tx {

enum class LeafKind : std::uint8_t {
    Maple = 0,     // seven lobes, serrated; 72 points
    Oak = 1,       // three rounded lobes a side; 46 points
    Fan = 2,       // a notched fan on a stalk; 38 points
    Serrated = 3,  // the slender leaf with a toothed edge; 42 points
};

// One vein of a blade, in leaf space.
struct LeafVein {
    Vec2 from, to;
};

// A blade in leaf space: unit size, the origin at the foot of the blade where the stem joins
// it, the blade reaching up (towards negative y).
struct LeafShape {
    std::vector<Vec2> outline;     // the full outline, in drawing order
    std::vector<Vec2> coarse;      // a thinned copy for small or distant leaves (no veins)
    std::vector<LeafVein> veins;
    Vec2 anchor;                   // centre of the blade's fan
};

struct LeafOutlines {
    LeafShape shapes[4];  // indexed by LeafKind
    const LeafShape& operator[](LeafKind k) const { return shapes[static_cast<std::uint8_t>(k) & 3u]; }
};

// Computes the four outlines (what leaf_outlines keeps).
LeafOutlines build_leaf_outlines();
// The process's table, built on the first call (concurrent first calls wait for the one
// build) and read-only afterwards.
const LeafOutlines& leaf_outlines();

// The most points a shape's outline has.
inline constexpr std::size_t MAX_LEAF_POINTS = 72;

// One leaf: the blade as a fan from its anchor (light colour) to its outline (dark colour),
// the veins when `detail` is set, |turn| > 0.35 and size > 6, and the stem last, over the blade.
// (x, y) is where the leaf-space origin goes; size the length scale in DIPs; angle the
// rotation (radians, clockwise on screen); turn (-1..1) the cosine of the leaf's turn about its
// midrib: its magnitude is the width seen (18 % at 0), a negative value shows the back, 82 % as
// bright. tint (0 and up) moves the dark colour towards brown by 0.2 tint and the light one
// towards gold by 0.25 tint, each at most all the way. Both blade colours take night_tint, the
// stem does not; alpha (clamped to 0..1) fades the whole leaf, and a leaf at alpha 0 still
// appends its triangles. Every primitive gets the outline width.
void draw_leaf_shape(Mesh& mesh, float outline, const LeafShape& shape, float x, float y, float size, float angle,
                     float turn, Colour light, Colour dark, float night, float alpha, bool detail, float tint);

}  // namespace tx
