// Starting a world with the computer: one value under the user's Run key, read and written
// through the registry itself (never through another program the UI thread would wait for).
// At most one world starts with Windows; the value starts it with "--login", so that it comes
// up without its home window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tx {

// The key under HKEY_CURRENT_USER and the value's name; the value is a REG_SZ.
inline constexpr std::string_view RUN_SUBKEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view RUN_VALUE = "Tessellux";

// The command that starts this program as the world: the executable's path in quotes, then
// " --world " and the id in a world process (`world_process`), the quoted path alone in any
// other. The path is as the system reports it (empty when it does not).
std::string autostart_command(std::string_view exe_path, std::string_view world_id, bool world_process);

// The Run value's data: the command and " --login".
std::string autostart_data(std::string_view exe_path, std::string_view world_id, bool world_process);

// What Windows documents a Run value's command may hold: 260 characters (UTF-16 code units)
// with its terminating zero. A longer one is refused: the world would not start with Windows
// while its menu item said it does.
inline constexpr std::size_t RUN_COMMAND_LIMIT = 260;
// The data's length in UTF-16 code units, and whether it fits with its zero.
std::size_t run_command_length(std::string_view data);
bool autostart_data_fits(std::string_view data);

// The Run value's text from the bytes the registry holds: UTF-16 code units in little-endian
// order up to the first zero unit (a value may come without its terminating zero, and with an
// odd byte at its end, which is dropped), as UTF-8; a unit that is not part of a well-formed
// character becomes U+FFFD.
std::string run_value_text(std::span<const std::uint8_t> bytes);

// Whether the Run value's text is the data, letter case aside: the value starts this very
// world from this very executable. An empty value or data gives false. Folds ASCII letters;
// the Windows side folds the rest first.
bool autostart_value_matches(std::string_view value, std::string_view data);

}  // namespace tx
