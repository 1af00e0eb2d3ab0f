#include "worlds/verdel/world.h"

#include "base/math.h"

namespace verdel {

void World::step(float dt) {
    dt = tx::clampf(dt, 0.0f, 0.1f);
    clock += dt;
    update_wildlife(dt);
}

}  // namespace verdel
