// The Cindral world's registry row.
#pragma once

#include "base/world_registry.h"

namespace cindral {

inline constexpr tx::WorldRow ROW = tx::world_row(
    tx::WorldKind::Cindral, "cindral", "cindral", "Cindral", "Lava, embers and a volcano under your windows.", "Cindral",
    "cindral.hlsl", tx::rgb(255, 122, 58), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});

}  // namespace cindral
