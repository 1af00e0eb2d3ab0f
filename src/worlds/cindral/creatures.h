// What the creature update's parts share: the frame of a standing creature and the steps of it
// that live in their own files.
#pragma once

#include <optional>

#include "worlds/cindral/world.h"

namespace cindral {

// A standing creature's footing this frame: its pool, the visible span it stands in, and the
// lava level under it.
struct Footing {
    const Surface* pool = nullptr;
    float lo = 0.0f, hi = 0.0f;  // the span's ends
    float level = 0.0f;          // clamp((1 - 0.9 dim) × fill, 0, 1)
};

inline constexpr float DRAKE_GRAVITY = 640.0f;
inline constexpr float SALAMANDER_GRAVITY = 820.0f;

inline float gravity(const Creature& c) { return c.kind == CreatureKind::Salamander ? SALAMANDER_GRAVITY : DRAKE_GRAVITY; }
inline float run_speed(const Creature& c) { return c.kind == CreatureKind::Salamander ? 175.0f : 160.0f; }
using tx::sign_of;

// Done with this frame on the pool: the landing of a fall or a flight, with a rest after a trip.
void land(World& w, Creature& c, std::uint64_t ledge, float local_x);

// Starts a fall from where it is: no climb, no flight.
void start_fall(Creature& c);

// Air motion (state Airborne), and the climb of a salamander clinging to a window side.
void air_motion(World& w, Creature& c, float dt);
void climb_motion(World& w, Creature& c, float dt);

// The footing check and the position on the pool; none when the creature starts to fall.
std::optional<Footing> find_footing(const World& w, Creature& c);

// Runs toward X at `speed` within the span (see the definition for the margins); true when X
// was within `reach` before the step.
bool run_to(Creature& c, const Footing& at, float x, float speed, float dt, float reach);

// The standing steps that end the frame when they return true.
bool fright(World& w, Creature& c, const Footing& at, float dt);
bool after_fright(Creature& c, float dt);
void keep_apart(Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt);
bool watch_eruption(World& w, Creature& c, float dt);
bool pursue_goals(World& w, Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt);

// The activities: sleep, bathing and fire breath (each ends the frame), walking and choosing.
void sleep_frame(World& w, Creature& c, float dt);
void bathe_frame(World& w, Creature& c, float dt);
void breathe_fire_frame(World& w, Creature& c, float dt);
void walk_or_choose(World& w, Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt);
void react(World& w, Creature& c, float level);

}  // namespace cindral
