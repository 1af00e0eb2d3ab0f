// The pictures compiled into tessellux.exe.
#pragma once

#include <span>

#include "app/entry.h"

namespace tx {

// The wallpaper table for extract_wallpapers, read from the executable's resources.
std::span<const EmbeddedPicture> embedded_wallpapers();

}  // namespace tx
