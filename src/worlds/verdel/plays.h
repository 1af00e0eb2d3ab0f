// The eleven plays and the small operations the pets and the wildlife share with them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "worlds/verdel/world.h"

namespace verdel {

// Play::GiveTreat: a treat falls beside a random pet.
void drop_treat(World& world);

// Play::WindowRace: the pets race onto the highest window with room beside it; false when it
// cannot start.
bool start_window_race(World& world);

// The race reset: no race, every speed factor 1, crouching pets stand.
void end_race(World& world);

using tx::SurfacePoint;

// A random point on the ledges of the seen surfaces that `keep` accepts, chosen uniformly by
// length over every span clipped 8 DIPs inside its surface's ends and longer than 6 DIPs. One
// draw when there is such a stretch, none otherwise.
template <class Keep>
std::optional<SurfacePoint> random_ledge_point(World& world, Keep keep) {
    return tx::random_ledge_point(std::span<const Surface>(world.common.surfaces), world.common.rng, 8.0f, 6.0f, keep);
}

// Where a pet waits before the race beside the window; `far` for every kind but the dog.
std::optional<SurfacePoint> race_start_spot(const World& world, std::uint64_t window, bool far);

struct SidePoint {
    float x = 0.0f;
    float direction = 0.0f;  // -1 the left side, +1 the right side
};

// The free side of the race window and the direction toward it.
std::optional<SidePoint> race_goal_point(const World& world, std::uint64_t window);

// A circle (or, for sparkles, a fountain) of count particles at (x, y).
void burst_particles(World& world, ParticleKind kind, float x, float y, std::size_t count);

// The bubble a pet at (x, y) can leap at: 20 to 190 DIPs above it, nearest in x within 140.
std::optional<Vec2> nearest_bubble(std::span<const Bubble> bubbles, float x, float y);

// The absolute point `offset` along the surface with that id, when it is seen and walkable there.
inline std::optional<Vec2> surface_point(std::span<const Surface> surfaces, std::uint64_t id, float offset) {
    return tx::surface_point(surfaces, id, offset);
}

// The per-frame part of the timed plays inside the step: bubbles, party and fireworks.
void step_timed_plays(World& world, float dt);

}  // namespace verdel
