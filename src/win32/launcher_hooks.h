// Where the launcher's update and diagnostics half meets its window. The window calls these
// on its UI thread; they may use the window (launcher_window) and its two header buttons
// (launcher_update_button, launcher_diagnostics_button: their text, ShowWindow,
// EnableWindow), post to the window and show message boxes, and must never block it. The
// bodies in launcher_hooks.cpp do nothing, so that the update button stays hidden and "Send
// diagnostics" sends nothing; the half that does the work replaces them.
//
// To leave for an installer that has started, destroy the launcher window
// (DestroyWindow(launcher_window())) rather than posting WM_CLOSE: WM_CLOSE is the user's
// close, which asks the running worlds to show their "still playing" balloon, and those
// worlds have just been told to quit for the install.
#pragma once

#include <windows.h>

namespace tx {

// The launcher window and its update button (ID_UPDATE, hidden until an offer shows it) and
// "Send diagnostics" button; null before the window has made them and after it has gone.
// Readable from any thread (a worker posts its messages to launcher_window()).
HWND launcher_window();
HWND launcher_update_button();
HWND launcher_diagnostics_button();

// First thing of every 1.5 s tick, before the rows' refresh: the update check's schedule and
// its offer.
void update_timer_step();
// The update button was pressed.
void update_now();
// "Send diagnostics" was pressed.
void confirm_and_send_diagnostics();
// WM_UPDATE_DOWNLOAD and WM_DIAGNOSTICS_RESULT (launcher_messages.h).
void on_update_download(WPARAM wparam, LPARAM lparam);
void on_diagnostics_result(WPARAM wparam, LPARAM lparam);
// Whether an installer download runs: a world's request to close the launcher is refused
// meanwhile, so that the download is not cut off.
bool launcher_download_running();

}  // namespace tx
