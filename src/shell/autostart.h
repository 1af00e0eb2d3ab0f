// Starting a world with the computer: one value under the user's Run key, written and read
// through the system's reg.exe. At most one world starts with Windows; the value starts it
// with "--login", so that it comes up without its home window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tx {

inline constexpr std::string_view RUN_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view RUN_VALUE = "Tessellux";

// The command that starts this program as the world: the executable's path in quotes, then
// " --world " and the id in a world process (`world_process`), the quoted path alone in any
// other. The path is as the system reports it (empty when it does not).
std::string autostart_command(std::string_view exe_path, std::string_view world_id, bool world_process);

// The Run value's data: the command and " --login".
std::string autostart_data(std::string_view exe_path, std::string_view world_id, bool world_process);

// The arguments of reg.exe that read, write and delete the value.
std::vector<std::string> autostart_query_args();
std::vector<std::string> autostart_add_args(std::string_view data);
std::vector<std::string> autostart_delete_args();

// reg.exe's output as text: its bytes as UTF-8, each byte that is not part of a well-formed
// character replaced by U+FFFD.
std::string reg_answer_text(std::string_view bytes);

// Whether reg.exe's answer to the query holds the data, letter case aside: the value starts
// this very world from this very executable. An answer without the value (reg.exe's error
// text, or nothing) gives false. Folds ASCII letters; the Windows side folds the rest first.
bool autostart_output_matches(std::string_view output, std::string_view data);

}  // namespace tx
