#include "win32/launcher_hooks.h"

namespace tx {

void launcher_update_tick(HWND) {}
void launcher_update_pressed(HWND) {}
void launcher_diagnostics_pressed(HWND) {}
void launcher_download_message(HWND, WPARAM, LPARAM) {}
void launcher_diagnostics_message(HWND, WPARAM, LPARAM) {}
bool launcher_download_running() { return false; }

}  // namespace tx
