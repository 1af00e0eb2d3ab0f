#include "win32/home_window.h"

namespace tx {

// No home window is built yet: a world starts at once, as after its Start, and its tray
// icon's click and menu item show nothing.
bool show_home_window(HomeContext&) { return false; }

}  // namespace tx
