#include "sim/session.h"
#include "worlds/verdel/world.h"

namespace sim {

RunWorldFn sim_world(tx::WorldKind kind) {
    switch (kind) {
        case tx::WorldKind::Verdel: return &run_world<verdel::World>;
        case tx::WorldKind::Cindral:
        case tx::WorldKind::Fernith:
        case tx::WorldKind::Snowleaf:
        case tx::WorldKind::Dustmere:
        case tx::WorldKind::Petalune: return nullptr;
    }
    return nullptr;
}

}  // namespace sim
