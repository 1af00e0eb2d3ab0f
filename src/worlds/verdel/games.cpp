// Placeholder until the games land from the pet engineer's branch: these definitions only keep
// the build linking and do nothing.
#include "worlds/verdel/games.h"

#include "worlds/verdel/world.h"

namespace verdel {

void update_game(World&, float) {}
void update_race(World&, float) {}
void start_scuffle(World&, std::size_t, std::size_t) {}
void end_scuffle(World&, std::size_t, std::size_t, std::optional<GamePoint>) {}
Outcome chase_rule(World&, Pet&, Surface&) { return Outcome::Continue; }
Outcome race_rule(World&, Pet&, Surface&) { return Outcome::Continue; }

}  // namespace verdel
