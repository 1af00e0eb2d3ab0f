// The emblems of the icon groups: one simple picture per world and one for the program, drawn
// with the shared mesh primitives and rasterised with four samples per pixel.
#pragma once

#include <cstdint>
#include <optional>

#include "base/world_registry.h"
#include "encode.h"

namespace assets {

// A world's emblem, or the program's own without a world. Transparent outside.
Picture draw_emblem(std::optional<tx::WorldKind> world, std::uint32_t size);

}  // namespace assets
