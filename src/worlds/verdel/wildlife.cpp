#include "worlds/verdel/wildlife.h"

namespace verdel {

void World::update_wildlife(float dt) { update_pets(dt); }
void spawn_flying_insect(World&, CritterKind) {}
std::optional<Vec2> flower_tip(const World&, std::uint64_t, std::uint64_t) { return std::nullopt; }
bool spawn_bird(World&, std::uint64_t, float, float) { return false; }
void steal_treat(World&, Critter&) {}

}  // namespace verdel
