// What a world's overlay draws behind the user's windows shows nowhere a window lies. A frame
// can leave out a shape that lies wholly within a window, clear of its rounded corners and of
// the few DIPs a window moves between two scans of a steady drag, or wholly off the display:
// the pixels stay the same and the frame is cheaper.
#pragma once

#include <span>
#include <vector>

#include "base/world_types.h"

namespace tx {

// The part of a window that surely hides the overlay, DIPs.
struct Cover {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// How far in from a window's edges it surely hides what lies behind it.
inline constexpr float COVER_INSET = 8.0f;

// This frame's covers, one for each window big enough to hide anything surely.
inline void window_covers(std::span<const WindowRect> windows, std::vector<Cover>& covers) {
    covers.clear();
    for (const WindowRect& r : windows)
        if (r.w > 4.0f * COVER_INSET && r.h > 4.0f * COVER_INSET)
            covers.push_back({r.x + COVER_INSET, r.y + COVER_INSET, r.x + r.w - COVER_INSET, r.y + r.h - COVER_INSET});
}

// Whether a shape lying within `reach` of (x, y) can show on a display width x height under
// the covers. A NaN anywhere fails every comparison and leaves the shape drawn.
inline bool can_show(float x, float y, float reach, float width, float height, std::span<const Cover> covers) {
    if (x + reach < 0.0f || x - reach > width || y + reach < 0.0f || y - reach > height) return false;
    for (const Cover& c : covers)
        if (x - reach >= c.x0 && x + reach <= c.x1 && y - reach >= c.y0 && y + reach <= c.y1) return false;
    return true;
}

}  // namespace tx
