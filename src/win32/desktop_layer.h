// The desktop layer: the shell's WorkerW window between the wallpaper and the desktop icons.
// An overlay parented into it is covered by every window and by the icons, and shows over
// the wallpaper. Nothing here reports a failure beyond its answer; an overlay that cannot be
// attached stays a top-level window at the bottom of the stacking order.
#pragma once

#include <windows.h>

#include "platform/monitor.h"

namespace tx {

// The result slot of find_desktop_worker.
struct DesktopWorkerSlot {
    bool found = false;
    HWND window = nullptr;
};

// EnumWindows callback (`slot` points to a DesktopWorkerSlot): for a window holding a
// "SHELLDLL_DefView" child, the next top-level "WorkerW" after it in the z-order. Always
// goes on, so the last match wins.
BOOL CALLBACK find_desktop_worker(HWND window, LPARAM slot);

// The desktop layer as it is now: the WorkerW after the icon view's holder, else a WorkerW
// child of Progman, else none.
HWND find_desktop_layer();

// Asks Progman to make its WorkerW, parents the overlay into it and places it over the
// monitor (given in screen pixels, which may be negative left of or above the primary one).
bool attach_to_desktop(HWND overlay, const RectI& monitor);

// Re-attaches the overlay when its parent is no longer the desktop layer (the desktop's
// shell was restarted), and shows it, without activating it, when it is hidden.
void keep_attached_to_desktop(HWND overlay, const RectI& monitor);

}  // namespace tx
