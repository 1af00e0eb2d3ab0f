#include "sim/session.h"
#include "worlds/verdel/world.h"

namespace sim {

std::span<const SimWorld> sim_worlds() {
    // One row per world core that exists, e.g. {"verdel", &run_world<verdel::World>}.
    static constexpr SimWorld WORLDS[] = {{"verdel", &run_world<verdel::World>}};
    return std::span(WORLDS);
}

}  // namespace sim
