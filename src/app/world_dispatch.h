// From a world's kind to its World type: the one switch over the worlds whose cores exist.
// Everything that runs a world by kind (the Windows world process, the simulator) visits it
// here, so a new world core is one `case` in this file.
#pragma once

#include "base/world_api.h"
#include "base/world_registry.h"
#include "worlds/cindral/world.h"
#include "worlds/dustmere/world.h"
#include "worlds/fernith/world.h"
#include "worlds/petalune/world.h"
#include "worlds/snowleaf/world.h"
#include "worlds/verdel/world.h"

namespace tx {

// Calls `visit.template operator()<W>()` with the World type of `kind`, or `visit.missing(kind)`
// for a world whose core is not built yet (and for a value that is no enumerator). Both must
// give the same type; that is the result.
template <class Visit>
auto visit_world(WorldKind kind, Visit&& visit) {
    switch (kind) {
        case WorldKind::Verdel:
            static_assert(verdel::World::ROW.kind == WorldKind::Verdel);
            return visit.template operator()<verdel::World>();
        case WorldKind::Cindral:
            static_assert(cindral::World::ROW.kind == WorldKind::Cindral);
            return visit.template operator()<cindral::World>();
        case WorldKind::Fernith:
            static_assert(fernith::World::ROW.kind == WorldKind::Fernith);
            return visit.template operator()<fernith::World>();
        case WorldKind::Petalune:
            static_assert(petalune::World::ROW.kind == WorldKind::Petalune);
            return visit.template operator()<petalune::World>();
        case WorldKind::Snowleaf:
            static_assert(snowleaf::World::ROW.kind == WorldKind::Snowleaf);
            return visit.template operator()<snowleaf::World>();
        case WorldKind::Dustmere:
            static_assert(dustmere::World::ROW.kind == WorldKind::Dustmere);
            return visit.template operator()<dustmere::World>();
    }
    return visit.missing(kind);
}

}  // namespace tx
