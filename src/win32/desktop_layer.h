// The desktop layer on Windows: the desktop's windows read into the shell's DesktopTree
// (shell/desktop_layer.h decides which one is the layer), Progman asked to make its layer, and
// the overlay parented into it and placed over its monitor. An overlay that cannot be attached
// stays a top-level window at the bottom of the stacking order. Everything here runs on the
// UI thread and never waits long for Explorer: its one message goes with a short time-out and
// not at all to a hung Explorer.
#pragma once

#include <windows.h>

#include "platform/monitor.h"
#include "shell/desktop_layer.h"

namespace tx {

// The desktop's windows as the layer lookup reads them.
DesktopTree read_desktop_tree();

// The layer as it is now (none: null).
HWND find_desktop_layer();

// Parents the overlay into the layer and places it over the monitor (screen pixels), asking
// Progman to make the layer first where there is none (at most every few seconds). The result
// goes to the log when it differs from the last one logged.
LayerAttach attach_to_desktop(HWND overlay, const RectI& monitor);

// The check every 60 window scans: re-attaches the overlay when its parent is no longer the
// layer (the desktop's shell was restarted, or made its layer only now), puts it back over its
// monitor when Explorer moved the layer (monitors rearranged), and shows it, without
// activating it, when it is hidden.
LayerAttach keep_attached_to_desktop(HWND overlay, const RectI& monitor);

}  // namespace tx
