// One frame of the world.
#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

void World::step(float dt) {
    dt = tx::clampf(dt, 0.0f, 0.1f);
    clock += dt;
}

}  // namespace fernith
