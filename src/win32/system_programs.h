// What a process knows of its own start (its executable's path, its switches) and the
// autostart value it reads and writes through the registry itself: the UI thread never waits
// for another program to answer the menu's check mark.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tx {

// The running executable's path as text, empty when the system does not give it.
std::string current_exe_text();
// Whether an argument of this process is exactly "--world", respectively "--login".
bool has_world_arg();
bool started_at_login();

// Whether the Run value starts this world from this executable.
bool autostart_enabled(std::string_view world_id);
// On writes the Run value, unless its command is longer than a Run value may hold; off deletes
// it, only when it is this world's. A failure or a refusal is logged and leaves the value as
// it was: the menu's next check mark shows what the registry holds.
void set_autostart(std::string_view world_id, bool on);

}  // namespace tx
