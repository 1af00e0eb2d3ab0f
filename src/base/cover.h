// What the user's windows hide of a world. The overlay lies behind every window, so a shape
// wholly within one window, or wholly off the display, shows nothing: leaving it out of the
// frame leaves the same pixels on the screen.
#pragma once

#include <span>
#include <vector>

#include "base/world_types.h"

namespace tx {

// How far inside its rectangle a window surely hides the overlay (DIPs): clear of its rounded
// corners and of a frame drawn a little inside the rectangle the window list gives.
inline constexpr float COVER_INSET = 8.0f;

// The part of one window that surely hides the overlay, DIPs of the monitor.
struct Cover {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// The covers of a window list, into `out` (cleared first, kept for its storage); windows too
// small to hide anything give none.
inline void covers_of(std::span<const WindowRect> windows, std::vector<Cover>& out) {
    out.clear();
    for (const WindowRect& w : windows)
        if (w.w > 2.0f * COVER_INSET && w.h > 2.0f * COVER_INSET)
            out.push_back({w.x + COVER_INSET, w.y + COVER_INSET, w.x + w.w - COVER_INSET, w.y + w.h - COVER_INSET});
}

// Whether everything drawn within `reach` of (x, y) is hidden: off a `width` x `height`
// display, or wholly inside one of the covers. A NaN anywhere fails every comparison and
// leaves the shape drawn.
inline bool hidden_from_view(float x, float y, float reach, float width, float height, std::span<const Cover> covers) {
    const float x0 = x - reach, x1 = x + reach, y0 = y - reach, y1 = y + reach;
    if (x1 < 0.0f || x0 > width || y1 < 0.0f || y0 > height) return true;
    for (const Cover& c : covers)
        if (y0 >= c.y0 && y1 <= c.y1 && x0 >= c.x0 && x1 <= c.x1) return true;
    return false;
}

}  // namespace tx
