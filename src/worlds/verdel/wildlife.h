// Butterflies, bees, ladybirds, grasshoppers and birds, the seed fluff and the petals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "worlds/verdel/world.h"

namespace verdel {

// A butterfly or bee enters from a side.
void spawn_flying_insect(World& world, CritterKind kind);

// Where the flower of that blade is drawn this frame (the same bend as the grass drawing);
// none when the blade shows no flower or is not on a walkable stretch.
std::optional<Vec2> flower_tip(const World& world, std::uint64_t surface_id, std::uint64_t blade_index);

// A bird flies in to the spot; nothing (and no draw) when the spot is not valid. True when a
// bird was added; it is then the last critter.
bool spawn_bird(World& world, std::uint64_t surface_id, float offset, float lifespan_factor);

// The bird that reached its spot with after_treat set takes the treat when it lies close.
void steal_treat(World& world, Critter& bird);

// How many butterflies, bees, ladybirds, grasshoppers and birds (by kind) the lawn draws now.
std::array<std::size_t, 5> wildlife_targets(const World& world, float night);

// --- shared by the critter updates ---------------------------------------------------------

// Steers toward the target at up to max_speed with a wobble added; returns the distance to the
// target before the move.
float steer(Critter& c, float max_speed, Vec2 wobble, float dt);

// State Leaving with an exit target beyond the nearer side (one draw).
void leave(World& world, Critter& c);

// Whether the pet is busy enough (running, flying, crouching, stalking, carried, or digging,
// spinning or barking) to scare the wildlife from farther away.
bool pet_is_lively(const Pet& p);

// One frame of a bird.
void update_bird(World& world, Critter& bird, float dt);

// The census spawn of a bird.
void spawn_census_bird(World& world);

// The treat thief's chance in the census step.
void try_treat_thief(World& world, float day, float dt);

}  // namespace verdel
