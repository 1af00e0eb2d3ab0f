// The Snowleaf world's registry row.
#pragma once

#include "base/world_registry.h"

namespace snowleaf {

inline constexpr tx::WorldRow ROW = tx::world_row(
    tx::WorldKind::Snowleaf, "snowleaf", "snow-and-leaf", "Snowleaf", "Falling leaves and snow, branches in the corners.", "Snowleaf",
    "fernith.hlsl", tx::rgb(124, 196, 255), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});

}  // namespace snowleaf
