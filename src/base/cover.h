// What a world's overlay draws behind the user's windows shows nowhere a window lies. A frame
// can leave out a shape that lies wholly within a window, clear of its rounded corners, or
// wholly off the display: the pixels stay the same and the frame is cheaper. Only a window
// that stood still at the last two scans and that one cannot see through hides anything: the
// rectangles are a scan old, and a moving window has already uncovered the strip behind it.
#pragma once

#include <span>
#include <vector>

#include "base/surfaces.h"

namespace tx {

// The part of a window that surely hides the overlay, DIPs.
struct Cover {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// How far in from a window's edges it surely hides what lies behind it: past its rounded
// corners (8 DIPs), and past what a drag that begins just after a scan moves the window before
// the frames drawn from that scan have left the screen (about 50 ms of a brisk start).
inline constexpr float COVER_INSET = 32.0f;

// This frame's covers, one for each seen window surface that is still, opaque and big enough
// to hide anything surely.
template <class Surface>
void window_covers(const std::vector<Surface>& surfaces, std::vector<Cover>& covers) {
    covers.clear();
    for (const Surface& s : surfaces) {
        if (!is_window_id(s.id) || !s.seen || !s.still || s.see_through) continue;
        if (!(s.w > 2.0f * COVER_INSET && s.h > 2.0f * COVER_INSET)) continue;
        const float x = s.x - s.lead.x, y = s.y - s.lead.y;
        covers.push_back({x + COVER_INSET, y + COVER_INSET, x + s.w - COVER_INSET, y + s.h - COVER_INSET});
    }
}

// Whether the box [x0, x1] x [y0, y1] lies wholly within one of the covers.
inline bool box_covered(float x0, float y0, float x1, float y1, std::span<const Cover> covers) {
    for (const Cover& c : covers)
        if (x0 >= c.x0 && x1 <= c.x1 && y0 >= c.y0 && y1 <= c.y1) return true;
    return false;
}

// Whether a shape lying within `reach` of (x, y) can show on a display width x height under
// the covers. A NaN anywhere fails every comparison and leaves the shape drawn.
inline bool can_show(float x, float y, float reach, float width, float height, std::span<const Cover> covers) {
    if (x + reach < 0.0f || x - reach > width || y + reach < 0.0f || y - reach > height) return false;
    return !box_covered(x - reach, y - reach, x + reach, y + reach, covers);
}

}  // namespace tx
