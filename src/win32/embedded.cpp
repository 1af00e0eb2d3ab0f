#include "win32/embedded.h"

namespace tx {

// The wallpaper pictures are not painted yet, so the table is empty and the matching
// wallpaper falls back to its painter.
std::span<const EmbeddedPicture> embedded_wallpapers() { return {}; }

}  // namespace tx
