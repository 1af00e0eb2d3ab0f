// What the drawing keeps between frames for its storage only: scratch lists reused so that a
// steady frame allocates nothing. Nothing here is state of the world.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/cover.h"
#include "base/drift.h"

namespace petalune {

using tx::Cover;

// Whether the box x0..x1, y0..y1 lies wholly within one of the covers, so that nothing drawn
// inside it shows (a box with a NaN side is never hidden): for shapes longer than they are
// wide, which tx::can_show's square would leave drawn.
inline bool hidden(std::span<const Cover> covers, float x0, float y0, float x1, float y1) {
    for (const Cover& c : covers)
        if (x0 >= c.x0 && x1 <= c.x1 && y0 >= c.y0 && y1 <= c.y1) return true;
    return false;
}

struct DrawScratch {
    std::vector<std::uint32_t> surface_order;  // the seen surfaces, highest on the screen first
    std::vector<tx::LedgeSpan> ledge_spans;    // the drifters' window tops
    std::vector<Cover> covers;                 // this frame's windows, for the particles
};

}  // namespace petalune
