// The Fernith world's registry row.
#pragma once

#include "base/world_registry.h"

namespace fernith {

inline constexpr tx::WorldRow ROW = tx::world_row(
    tx::WorldKind::Fernith, "fernith", "fernith", "Fernith", "Dinosaurs, ferns and falling meteors.", "Fernith",
    "fernith.hlsl", tx::rgb(76, 208, 168), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});

}  // namespace fernith
