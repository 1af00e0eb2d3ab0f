// The desktop's items (its icons) where they show, read from the desktop's folder view on a
// thread of its own about once a second while the UI thread asks for them: the folder view
// belongs to Explorer, and the UI thread never waits for another process.
#pragma once

#include <vector>

#include "platform/desktop.h"
#include "platform/monitor.h"

namespace tx {

// The list as last read, in screen pixels; starts the reading thread on the first call and
// wakes it after a pause. Never waits for the reading.
DesktopItemsState latest_desktop_items(std::vector<RectI>& out);

}  // namespace tx
