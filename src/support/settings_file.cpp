/*
 * Turns key=value text into an array of setting bytes and back, driven by the caller's table of
 * keys. Parsing starts from the defaults and lets each recognised line overwrite its slot, so a
 * partial file still gives a full set. Loading and saving both first check what lies at the path
 * and move a file without usable settings aside; saving stops if that move fails. Nothing is
 * remembered between calls.
 */
#include "support/settings_file.h"

#include "support/files.h"
#include "support/folders.h"
#include "support/log.h"
#include "support/utf.h"

namespace tx {

std::optional<std::uint8_t> parse_setting_number(std::string_view value) {
    // One sign at most: "+7" gives 7, while "+" and "++7" give nothing.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    unsigned n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
        // Tested after every digit, so n stays below 2560 and a long run of digits cannot
        // overflow. Leading zeros are accepted.
        if (n > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(n);
}

SettingValues default_settings(std::span<const SettingKey> keys) { return initial_settings(keys); }

namespace {

std::uint8_t setting_fallback(const SettingKey& k, std::uint8_t earlier) {
    switch (k.fallback_kind) {
        case SettingFallback::Constant: return k.fallback;
        // A bad value then leaves what an earlier line, or the default, had set.
        case SettingFallback::Keep: return earlier;
    }
    return k.fallback;
}

}  // namespace

std::uint8_t parse_setting_value(const SettingKey& k, std::string_view value, std::uint8_t earlier) {
    switch (k.kind) {
        case SettingKind::Flag:
            if (value == "1") return 1;
            if (value == "0") return 0;
            return setting_fallback(k, earlier);
        case SettingKind::Number: {
            const auto n = parse_setting_number(value);
            if (!n) return setting_fallback(k, earlier);
            // A number above the maximum is lowered to it, not refused. With max 10, "200" gives
            // 10, but "300" does not parse and takes the fallback.
            return *n < k.max ? *n : k.max;
        }
        case SettingKind::Word:
            // The stored byte is the word's index in the table, so the order of words matters to
            // all code that reads the byte. The match is exact, including case.
            for (std::size_t i = 0; i < k.words.size(); ++i)
                if (k.words[i] == value) return static_cast<std::uint8_t>(i);
            return setting_fallback(k, earlier);
    }
    return k.fallback;
}

bool settings_text_sets_a_key(std::string_view text, std::span<const SettingKey> keys) {
    bool sets = false;
    for_each_setting_line(text, [&](std::string_view key, std::string_view) {
        // The line visitor cannot be stopped early, so a match is carried through the remaining
        // lines.
        for (const SettingKey& k : keys) sets = sets || k.key == key;
    });
    return sets;
}

SettingValues parse_settings_text(std::string_view text, std::span<const SettingKey> keys) {
    SettingValues values = default_settings(keys);
    for_each_setting_line(text, [&](std::string_view key, std::string_view value) {
        for (const SettingKey& k : keys)
            if (k.key == key && k.slot < MAX_SETTINGS)
                values.bytes[k.slot] = parse_setting_value(k, value, values.bytes[k.slot]);
    });
    return values;
}

std::string compose_settings_text(const SettingValues& values, std::span<const SettingKey> keys) {
    std::string out;
    for (const SettingKey& k : keys) {
        const std::uint8_t v = k.slot < MAX_SETTINGS ? values.bytes[k.slot] : 0;
        out += k.key;
        out += '=';
        // A byte past the last word is written as a number, so the index never leaves the table.
        if (k.kind == SettingKind::Word && v < k.words.size()) out += k.words[v];
        else out += std::to_string(v);
        out += '\n';
    }
    return out;
}

std::filesystem::path settings_file_path(std::string_view folder) {
    // Building from a u8string makes the path read the folder's bytes as UTF-8, not in the local
    // code page.
    return appdata_or_temp() / std::filesystem::path(std::u8string(folder.begin(), folder.end())) / "settings.txt";
}

void write_settings_text(const std::filesystem::path& path, std::string_view text) {
    write_file_atomic(path, text);
}

namespace {

// The file at the path unless nothing of it can be taken (it cannot be read, or no line sets a
// key), which is then moved aside to settings.rejected.txt, and the log says so. Whether the
// path may be written: it holds a file of settings, or nothing now. `text` gets the file's
// text when it was read and stays.
bool keep_aside_what_cannot_be_read(const std::filesystem::path& path, std::span<const SettingKey> keys,
                                    std::optional<std::string>& text) {
    std::error_code error;
    text = read_file(path, error);
    // An empty file holds nothing to lose, so it stays and may be overwritten.
    if (text && (text->empty() || settings_text_sets_a_key(*text, keys))) return true;
    if (!text && error == std::errc::no_such_file_or_directory) return true;
    const std::string what = text ? "settings.txt sets none of the world's settings"
                                  : "settings.txt could not be read (" + error.message() + ")";
    const std::error_code moved = set_aside_file(path);
    if (moved) {
        log_line(what + " and could not be moved aside (" + moved.message() + "): nothing is written over it");
        return false;
    }
    log_line(what + ": it was moved aside to settings.rejected.txt in its folder");
    // With no text left, load_settings returns the defaults.
    text.reset();
    return true;
}

}  // namespace

SettingValues load_settings(std::span<const SettingKey> keys, std::string_view folder) {
    std::optional<std::string> text;
    // The result can be ignored because loading writes no settings. If a keyless file could not be
    // moved, its text still parses to the defaults.
    keep_aside_what_cannot_be_read(settings_file_path(folder), keys, text);
    return text ? parse_settings_text(*text, keys) : default_settings(keys);
}

void save_settings(const SettingValues& values, std::span<const SettingKey> keys, std::string_view folder) {
    const std::filesystem::path path = settings_file_path(folder);
    std::optional<std::string> text;
    // Checked again at each save, since the file may have changed after the load. Only the table's
    // keys are written, so other lines in the old file are not carried over.
    if (!keep_aside_what_cannot_be_read(path, keys, text)) return;
    write_settings_text(path, compose_settings_text(values, keys));
}

}  // namespace tx
