// The key=value settings file every world keeps in %APPDATA%\<World>\settings.txt. The rules
// are shared; each world supplies a table of its keys, one row a key, in write order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tx {

enum class SettingKind : std::uint8_t {
    Flag,    // 1 exactly when the value is the single character "1", else 0
    Number,  // decimal 0..255 with an optional "+", lowered to max; anything else gives fallback
    Word,    // one of `words` (its index); anything else gives fallback
};

template <class Settings>
struct SettingKey {
    std::string_view key;  // case-sensitive, matched untrimmed
    SettingKind kind = SettingKind::Flag;
    std::uint8_t Settings::*field = nullptr;
    std::uint8_t initial = 0;   // value when the file does not set the key
    std::uint8_t max = 1;       // Number: the largest value kept
    std::uint8_t fallback = 0;  // value for a line whose value does not parse
    std::span<const std::string_view> words = {};  // Word: words[i] is value i
};

// The file's lines: split at LF, one CR removed from the end of each line, a last line
// without LF counted; a line without "=" gives no pair. Calls fn(key, value) in order.
template <class Fn>
void for_each_setting_line(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) fn(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
}

// An optional "+", then at least one digit and only digits, at most 255.
std::optional<std::uint8_t> parse_setting_number(std::string_view value);

template <class Settings>
Settings default_settings(std::span<const SettingKey<Settings>> keys) {
    Settings s{};
    for (const auto& k : keys) s.*(k.field) = k.initial;
    return s;
}

template <class Settings>
std::uint8_t parse_setting_value(const SettingKey<Settings>& k, std::string_view value) {
    switch (k.kind) {
        case SettingKind::Flag: return value == "1" ? 1 : 0;
        case SettingKind::Number: {
            const auto n = parse_setting_number(value);
            if (!n) return k.fallback;
            return *n < k.max ? *n : k.max;
        }
        case SettingKind::Word:
            for (std::size_t i = 0; i < k.words.size(); ++i)
                if (k.words[i] == value) return static_cast<std::uint8_t>(i);
            return k.fallback;
    }
    return k.fallback;
}

// Defaults, then every line in order; unknown keys are ignored, a later line wins.
template <class Settings>
Settings parse_settings_text(std::string_view text, std::span<const SettingKey<Settings>> keys) {
    Settings s = default_settings(keys);
    for_each_setting_line(text, [&](std::string_view key, std::string_view value) {
        for (const auto& k : keys)
            if (k.key == key) s.*(k.field) = parse_setting_value(k, value);
    });
    return s;
}

// Every key in table order, "key=value\n"; words by name, everything else in decimal.
template <class Settings>
std::string compose_settings_text(const Settings& s, std::span<const SettingKey<Settings>> keys) {
    std::string out;
    for (const auto& k : keys) {
        const std::uint8_t v = s.*(k.field);
        out += k.key;
        out += '=';
        if (k.kind == SettingKind::Word && v < k.words.size()) out += k.words[v];
        else out += std::to_string(v);
        out += '\n';
    }
    return out;
}

// %APPDATA%\<folder>\settings.txt (the temporary folder in place of APPDATA when unset).
std::filesystem::path settings_file_path(std::string_view folder);

// Reads the file as UTF-8 text: none when it is missing, unreadable or not UTF-8.
std::optional<std::string> read_settings_text(const std::filesystem::path& path);

// Writes the text through a temporary file and a rename, so an interrupted write never costs
// the user the settings they had. Failures are ignored (the change holds for this run).
void write_settings_text(const std::filesystem::path& path, std::string_view text);

}  // namespace tx
