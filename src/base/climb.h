// The climb-leap of the creatures that scale windows: a ballistic leap at a grip on a window's
// side, held for the leap's flight time, then a climb up the side to the top. The world
// chooses the grip, the flight time and the pace of the climb; the kit keeps the leap's
// arithmetic and where a climber clings.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/math.h"
#include "base/surfaces.h"

namespace tx {

// A climb under way: the leap at the side until `leaping` turns false, then the climb.
struct WallClimb {
    std::uint64_t window = 0;  // the window climbed
    float side = 1.0f;         // +1 its right side, -1 its left side
    float depth = 0.0f;        // DIPs below the window's top the climber still is
    bool leaping = true;       // still in the air on the leap at the side
};

// The vertical start velocity that carries a body `rise` DIPs down (up when negative) in t
// seconds under `gravity` (DIPs/s^2, down).
inline float leap_vy(float rise, float gravity, float t) { return (rise - 0.5f * gravity * t * t) / t; }

// A body in the air for one frame of dt, its gravity already applied: it moves on its velocity
// and bounces off the monitor's sides, 8 DIPs in, at 0.3 of its speed.
template <class Body>
void fly_between_sides(Body& b, float dt, float width) {
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    if (b.x < 8.0f || b.x > width - 8.0f) {
        b.vx *= -0.3f;
        b.x = clampf(b.x, 8.0f, width - 8.0f);
    }
}

// One frame of the leap at the side, with `flight_left` s of its flight time to go after this
// frame: the body flies on its velocity; once the time is spent it grips the side and stands
// still there (the climb's `leaping` turns false). True from the frame it grips.
template <class Body>
bool leap_at_side(WallClimb& climb, Body& b, float flight_left, float dt) {
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    if (!(flight_left <= 0.0f)) return false;
    climb.leaping = false;
    b.vx = 0.0f;
    b.vy = 0.0f;
    return true;
}

// Whether the climbed window still holds its climber: it is there, listed, and moving slower
// than `shake_speed` DIPs/s.
template <class Surface>
bool holds_climber(const Surface* s, float shake_speed) {
    return s != nullptr && s->seen && length(s->velocity) < shake_speed;
}

// Where a climber clings: `gap` DIPs out from the window's side, the climb's depth below its
// top (at the top once the depth is spent).
inline Vec2 cling_point(const TrackedSurface& s, const WallClimb& climb, float gap) {
    return {climb.side < 0.0f ? s.x - gap : s.x + s.w + gap, s.y + std::max(climb.depth, 0.0f)};
}

}  // namespace tx
