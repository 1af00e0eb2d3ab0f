// The Dustmere world's registry row.
#pragma once

#include "base/world_registry.h"

namespace dustmere {

inline constexpr tx::WorldRow ROW = tx::world_row(
    tx::WorldKind::Dustmere, "dustmere", "dustmere", "Dustmere", "A dusty Wild West town on your desktop.", "Dustmere",
    "fernith.hlsl", tx::rgb(242, 166, 90), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});

}  // namespace dustmere
