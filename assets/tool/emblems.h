// The emblems of the icon groups: one simple picture per world and one for the program, drawn
// with the shared mesh primitives and rasterised with four samples per pixel.
#pragma once

#include <cstdint>

#include "encode.h"

namespace assets {

// world: index into the world table, or -1 for the program's own emblem. Transparent outside.
Picture draw_emblem(int world, std::uint32_t size);

}  // namespace assets
