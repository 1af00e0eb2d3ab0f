// Where the launcher's update and diagnostics half meets its window. The window calls these
// on its UI thread; they may use the two header buttons (launcher_update_button and
// launcher_diagnostics_button: Text, ShowWindow, EnableWindow) and post to the window, and
// must never block it. The bodies in launcher_hooks.cpp do nothing: with them the update
// button stays hidden and "Send diagnostics" sends nothing.
//
// To leave for an installer that has started, destroy the launcher window
// (DestroyWindow(window)) rather than posting WM_CLOSE: WM_CLOSE is the user's close, which
// asks the running worlds to show their "still playing" balloon, and those worlds have just
// been told to quit for the install.
#pragma once

#include <windows.h>

namespace tx {

// The update button (ID_UPDATE, hidden until an offer shows it) and the "Send diagnostics"
// button; null before the window has made them.
HWND launcher_update_button();
HWND launcher_diagnostics_button();

// First thing of every 1.5 s tick, before the rows' refresh: the update check's schedule and
// its offer.
void launcher_update_tick(HWND window);
// The update button was pressed.
void launcher_update_pressed(HWND window);
// "Send diagnostics" was pressed.
void launcher_diagnostics_pressed(HWND window);
// WM_UPDATE_DOWNLOAD and WM_DIAGNOSTICS_RESULT (launcher_messages.h).
void launcher_download_message(HWND window, WPARAM wparam, LPARAM lparam);
void launcher_diagnostics_message(HWND window, WPARAM wparam, LPARAM lparam);
// Whether an installer download runs: a world's request to close the launcher is refused
// meanwhile, so that the download is not cut off.
bool launcher_download_running();

}  // namespace tx
