// Placeholder until the ball, treat and pointer land from the pet engineer's branch: these
// definitions only keep the build linking and do nothing.
#include "worlds/verdel/ball.h"

#include "worlds/verdel/world.h"

namespace verdel {

void World::pointer_down(float, float) {}
void World::pointer_move(float, float) {}
void World::pointer_up(float, float) {}

void make_ball(World&) {}
void update_ball(World&, float) {}
void update_treat(World&, float) {}
void catch_ball(World&, Pet&) {}
void hold_ball_in_mouth(World&, Pet&) {}

}  // namespace verdel
