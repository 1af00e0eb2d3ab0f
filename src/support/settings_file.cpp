#include "support/settings_file.h"

#include "support/files.h"
#include "support/folders.h"
#include "support/utf.h"

namespace tx {

std::optional<std::uint8_t> parse_setting_number(std::string_view value) {
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    unsigned n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(n);
}

std::filesystem::path settings_file_path(std::string_view folder) {
    return appdata_or_temp() / std::filesystem::path(std::u8string(folder.begin(), folder.end())) / "settings.txt";
}

std::optional<std::string> read_settings_text(const std::filesystem::path& path) {
    auto text = read_file(path);
    if (!text || !is_valid_utf8(*text)) return std::nullopt;
    return text;
}

void write_settings_text(const std::filesystem::path& path, std::string_view text) {
    write_file_atomic(path, text);
}

}  // namespace tx
