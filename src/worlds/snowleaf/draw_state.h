// What the drawing keeps between frames for its storage alone: scratch lists that build_mesh
// refills every frame, so that a steady frame allocates nothing. No state of the scene lives
// here; the picture is a function of the World and its clock.
#pragma once

#include <cstdint>
#include <vector>

#include "base/cover.h"
#include "base/drift.h"
#include "base/mesh.h"

namespace snowleaf {

struct Surface;

// A leaf a corner branch collects at a twig tip, drawn after the wood.
struct BranchLeaf {
    float x = 0.0f, y = 0.0f;  // the leaf's stem base
    float size = 0.0f, angle = 0.0f;
    std::uint8_t variant = 0;
    float tint = 0.0f;
};
enum class OrnamentKind : std::uint8_t { Lump = 0, Icicle = 1, Berry = 2 };
// Snow on a limb, an icicle under a lump, or a berry, drawn after the wood.
struct BranchOrnament {
    float x = 0.0f, y = 0.0f;
    OrnamentKind kind = OrnamentKind::Lump;
};
// One leaf of a maple's crown, sorted by y before it is drawn.
struct MapleLeaf {
    float x = 0.0f, y = 0.0f, size = 0.0f, angle = 0.0f, tint = 0.0f;
    std::uint8_t variant = 0;
};

struct DrawScratch {
    std::vector<tx::Cover> covers;          // this frame's windows, for the particles
    std::vector<const Surface*> order;      // the live surfaces, highest top first
    std::vector<tx::LedgeSpan> spans;       // the window tops' ornament stretches
    tx::Mesh drifters;                      // their ornaments, appended to the scene
    std::vector<BranchLeaf> branch_leaves;
    std::vector<BranchOrnament> ornaments;
    std::vector<MapleLeaf> maple_leaves;
};

}  // namespace snowleaf
