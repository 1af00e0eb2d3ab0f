#include "sim/session.h"

namespace sim {

std::span<const SimWorld> sim_worlds() {
    // One row per world core that exists, e.g. {"verdel", &run_world<verdel::World>}.
    static constexpr SimWorld WORLDS[] = {{"", nullptr}};
    return std::span(WORLDS).first(0);
}

}  // namespace sim
