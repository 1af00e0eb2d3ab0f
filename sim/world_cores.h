// The one place the simulator names the world cores. visit_world calls
// visit.template operator()<World>() with the World type of the kind, or visit.missing(kind)
// for a world whose core is not built yet. A new world's core joins with its `case`.
#pragma once

#include "base/world_registry.h"
#include "worlds/verdel/world.h"

namespace sim {

template <class Visit>
decltype(auto) visit_world(tx::WorldKind kind, Visit&& visit) {
    switch (kind) {
        case tx::WorldKind::Verdel: return visit.template operator()<verdel::World>();
        case tx::WorldKind::Cindral:
        case tx::WorldKind::Fernith:
        case tx::WorldKind::Snowleaf:
        case tx::WorldKind::Dustmere:
        case tx::WorldKind::Petalune: return visit.missing(kind);
    }
    return visit.missing(kind);
}

}  // namespace sim
