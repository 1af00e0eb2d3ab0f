// What the drawing keeps between frames for its storage only: scratch lists reused so that a
// steady frame allocates nothing. Nothing here is state of the world.
#pragma once

#include <cstdint>
#include <vector>

#include "base/drift.h"

namespace petalune {

// The part of a window that surely hides what the overlay draws behind it (DIPs).
struct Cover {
    float x0, y0, x1, y1;
};

struct DrawState {
    std::vector<std::uint32_t> surface_order;  // the seen surfaces, highest on the screen first
    std::vector<tx::LedgeSpan> ledge_spans;    // the drifters' window tops
    std::vector<Cover> covers;                 // this frame's windows, for the particles
};

}  // namespace petalune
