// The Petalune world's registry row.
#pragma once

#include "base/world_registry.h"

namespace petalune {

inline constexpr tx::WorldRow ROW = tx::world_row(
    tx::WorldKind::Petalune, "petalune", "petalune", "Petalune", "Cherry blossoms, ninjas and quiet temples.", "Petalune",
    "fernith.hlsl", tx::rgb(255, 140, 191), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, true});

}  // namespace petalune
