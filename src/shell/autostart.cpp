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

std::vector<std::string> autostart_query_args() { return {"query", std::string(RUN_KEY), "/v", std::string(RUN_VALUE)}; }

std::vector<std::string> autostart_add_args(std::string_view data) {
    return {"add", std::string(RUN_KEY), "/v", std::string(RUN_VALUE), "/t", "REG_SZ", "/d", std::string(data), "/f"};
}

std::vector<std::string> autostart_delete_args() {
    return {"delete", std::string(RUN_KEY), "/v", std::string(RUN_VALUE), "/f"};
}

std::string reg_answer_text(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return utf16_to_utf8(utf8_to_utf16(bytes));
}

bool autostart_output_matches(std::string_view output, std::string_view data) {
    if (data.empty()) return false;
    return ascii_lower(output).find(ascii_lower(data)) != std::string::npos;
}

}  // namespace tx
