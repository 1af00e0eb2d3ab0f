// The key=value settings file every world keeps in %APPDATA%\<World>\settings.txt. The rules
// are shared; each world supplies the schema of its keys (base/settings_schema.h), one row a
// key, in write order, in its registry row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/settings_schema.h"
#include "support/utf.h"

namespace tx {

// The file's lines: split at LF, one CR removed from the end of each line, a last line
// without LF counted; a line without "=", or one that is not UTF-8 (a comment an editor
// saved in the local code page), gives no pair. A UTF-8 byte order mark before the first line
// is no part of it. Calls fn(key, value) in order.
template <class Fn>
void for_each_setting_line(std::string_view text, Fn&& fn) {
    std::size_t start = text.starts_with(UTF8_BOM) ? UTF8_BOM.size() : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && is_valid_utf8(line)) fn(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
}

// An optional "+", then at least one digit and only digits, at most 255.
std::optional<std::uint8_t> parse_setting_number(std::string_view value);

// The initial value of every key; unused slots 0.
SettingValues default_settings(std::span<const SettingKey> keys);

// What the value of one line gives the key that held `earlier` before it.
std::uint8_t parse_setting_value(const SettingKey& key, std::string_view value, std::uint8_t earlier);

// Defaults, then every line in order; unknown keys are ignored, a later line wins.
SettingValues parse_settings_text(std::string_view text, std::span<const SettingKey> keys);
// Whether any line sets one of the keys (whatever its value gives).
bool settings_text_sets_a_key(std::string_view text, std::span<const SettingKey> keys);

// Every key in table order, "key=value\n"; words by name, everything else in decimal.
std::string compose_settings_text(const SettingValues& values, std::span<const SettingKey> keys);

// %APPDATA%\<folder>\settings.txt (the temporary folder in place of APPDATA when unset).
std::filesystem::path settings_file_path(std::string_view folder);

// Writes the text through a temporary file and a rename, so an interrupted write never costs
// the user the settings they had. Failures are ignored (the change holds for this run).
void write_settings_text(const std::filesystem::path& path, std::string_view text);

// The world's file: %APPDATA%\<folder>\settings.txt read with the keys, or the defaults when
// it is missing. A file that is there but of which nothing can be taken (it cannot be read,
// or no line sets a key) is moved aside to settings.rejected.txt first, and the log says so,
// so that the first change written never replaces what the user had there.
SettingValues load_settings(std::span<const SettingKey> keys, std::string_view folder);

// Rewrites the whole file in key order; failures are ignored. What lies there of which
// nothing can be taken is moved aside first, as at the load; where it cannot be, nothing is
// written (the change holds for this run).
void save_settings(const SettingValues& values, std::span<const SettingKey> keys, std::string_view folder);

}  // namespace tx
