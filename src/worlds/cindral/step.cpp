// One frame of the lava world: the stages in their fixed order. Later stages read what earlier
// ones wrote in the same frame, and every random draw follows this order.
#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

void World::step(float dt) {
    dt = tx::clampf(dt, 0.0f, 0.1f);
    common.clock += dt;
    const float flow = flow_step(dt);
    forget_vanished_pools(dt);
    const bool flood_on = climate(dt);
    pool_pass(dt, flow, flood_on);
    pool_embers(dt);
    volcano_stage(dt);
    meteor_stage(dt);
    pool_bumps(dt);
    reactions(dt);
    ash_stage(dt);
    surprise_events(dt);
    shooting_star_stage(dt);
    bubble_stage(dt);
    party_stage(dt);
    fireworks_stage(dt);
    autoplay_stage(dt);
    update_creatures(dt);
    particle_stage(dt);
    smooth_creatures(dt);
}

}  // namespace cindral
