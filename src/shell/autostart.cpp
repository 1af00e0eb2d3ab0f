#include "shell/autostart.h"

#include "support/utf.h"

namespace tx {

std::string autostart_command(std::string_view exe_path, std::string_view world_id, bool world_process) {
    std::string out = "\"";
    out += exe_path;
    out += '"';
    if (world_process) {
        out += " --world ";
        out += world_id;
    }
    return out;
}

std::string autostart_data(std::string_view exe_path, std::string_view world_id, bool world_process) {
    return autostart_command(exe_path, world_id, world_process) + " --login";
}

std::size_t run_command_length(std::string_view data) { return utf8_to_utf16(data).size(); }

bool autostart_data_fits(std::string_view data) { return run_command_length(data) < RUN_COMMAND_LIMIT; }

std::string run_value_text(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return utf16_to_utf8(units);
}

bool autostart_value_matches(std::string_view value, std::string_view data) {
    if (data.empty()) return false;
    return ascii_lower(value) == ascii_lower(data);
}

}  // namespace tx
