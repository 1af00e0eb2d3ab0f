// Butterflies, bees, ladybirds, grasshoppers and birds, the seed fluff and the petals.
#pragma once

#include <cstdint>
#include <optional>

#include "worlds/verdel/world.h"

namespace verdel {

// A butterfly (kind 0) or bee (kind 1) enters from a side.
void spawn_flying_insect(World& world, CritterKind kind);

// Where the flower of that blade is drawn this frame; none when it shows no flower.
std::optional<Vec2> flower_tip(const World& world, std::uint64_t surface_id, std::uint64_t blade_index);

// A bird flies in to the spot; nothing (and no draw) when the spot is not valid. Returns whether
// a bird was added; it is then the last critter.
bool spawn_bird(World& world, std::uint64_t surface_id, float offset, float lifespan_factor);

// The bird that reached its spot with after_treat set takes the treat when it lies close.
void steal_treat(World& world, Critter& bird);

}  // namespace verdel
