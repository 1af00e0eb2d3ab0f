// What the drawing keeps between frames for its storage only: scratch lists reused so that a
// steady frame allocates nothing. Nothing here is state of the world.
#pragma once

#include <cstdint>
#include <vector>

#include "base/drift.h"

namespace petalune {

struct DrawState {
    std::vector<std::uint32_t> surface_order;  // the seen surfaces, highest on the screen first
    std::vector<tx::LedgeSpan> ledge_spans;    // the drifters' window tops
};

}  // namespace petalune
