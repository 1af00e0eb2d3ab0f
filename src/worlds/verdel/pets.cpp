// Placeholder until the pets land from the pet engineer's branch: these definitions only keep
// the build linking and do nothing.
#include "worlds/verdel/pets.h"

#include "worlds/verdel/world.h"

namespace verdel {

void World::update_pets(float) {}

void World::puff(float, float, std::uint64_t) {}

void Pet::update(World&, Pet&, float) {}
Outcome Pet::decide(World&, Pet&, Surface&) { return Outcome::Continue; }
bool Pet::choose_action(World&, Pet&, Surface&) { return false; }
std::optional<PetTarget> Pet::pick_destination(World&, std::uint8_t) { return std::nullopt; }
int Pet::walk_to_target(World&, Pet&, Surface&) { return 2; }
bool Pet::go_to(World&, Pet&, std::uint64_t, float) { return false; }
void Pet::jump_arc(World&, Pet&, std::uint64_t, float) {}
void Pet::launch(Pet&, float, float, float) {}
bool Pet::jump_to_window(World&, Pet&, std::uint64_t) { return false; }

std::vector<std::uint64_t> jump_targets(const World&, const Pet&) { return {}; }
bool reachable(const Pet&, const Surface&, float) { return false; }
std::vector<Pet> clone_pets(std::span<const Pet> pets) { return {pets.begin(), pets.end()}; }

}  // namespace verdel
