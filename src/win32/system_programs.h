// The system's own programs, started by their full path in the system folder (never a bare
// name that the search path could turn into another program), with their arguments quoted,
// without a window, and given a time limit; and what autostart asks of reg.exe.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tx {

// Runs <system folder>\<name> with the arguments and gives its standard output; none when it
// could not be started. A program still running after `timeout_ms` is ended by its handle and
// what it wrote until then is its output. At most 1 MiB of output is kept.
std::optional<std::string> run_system_program(std::wstring_view name, std::span<const std::string> args,
                                              DWORD timeout_ms);

// reg.exe with the arguments, within 10 s: its output as text (empty when it could not run).
std::string run_reg(std::span<const std::string> args);

// The running executable's path as text, empty when the system does not give it.
std::string current_exe_text();
// Whether an argument of this process is exactly "--world", respectively "--login".
bool has_world_arg();
bool started_at_login();

// Whether the Run value starts this world from this executable.
bool autostart_enabled(std::string_view world_id);
// On writes the Run value; off deletes it, only when it is this world's.
void set_autostart(std::string_view world_id, bool on);

}  // namespace tx
