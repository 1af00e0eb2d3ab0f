#include "win32/launcher_hooks.h"

namespace tx {

void update_timer_step() {}
void update_now() {}
void confirm_and_send_diagnostics() {}
void on_update_download(WPARAM, LPARAM) {}
void on_diagnostics_result(WPARAM, LPARAM) {}
bool launcher_download_running() { return false; }

}  // namespace tx
