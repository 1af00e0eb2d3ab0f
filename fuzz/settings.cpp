// The settings file of every world: any bytes parse to a record whose bytes are in range for
// their keys, that record composes to a text that parses back to it, a record made in range
// from the input's bytes survives composing and parsing too, and lines that are not UTF-8
// added after the input change nothing of what it gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/settings_file.h"
#include "support/utf.h"
#include "worlds/registry.h"

namespace {

bool in_range(const tx::SettingValues& v, std::span<const tx::SettingKey> keys) {
    for (const tx::SettingKey& k : keys) {
        const std::uint8_t b = v.bytes[k.slot];
        switch (k.kind) {
            case tx::SettingKind::Flag:
                if (b > 1) return false;
                break;
            case tx::SettingKind::Number:
                if (b > k.max) return false;
                break;
            case tx::SettingKind::Word:
                if (b >= k.words.size()) return false;
                break;
        }
    }
    return true;
}

// Byte i of the input taken into key i's range.
tx::SettingValues record_from(std::string_view bytes, std::span<const tx::SettingKey> keys) {
    tx::SettingValues v = tx::default_settings(keys);
    for (std::size_t i = 0; i < keys.size() && i < bytes.size(); ++i) {
        const tx::SettingKey& k = keys[i];
        const auto b = static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
        switch (k.kind) {
            case tx::SettingKind::Flag: v.bytes[k.slot] = static_cast<std::uint8_t>(b % 2); break;
            case tx::SettingKind::Number: v.bytes[k.slot] = static_cast<std::uint8_t>(b % (k.max + 1u)); break;
            case tx::SettingKind::Word:
                v.bytes[k.slot] = static_cast<std::uint8_t>(k.words.empty() ? 0 : b % k.words.size());
                break;
        }
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tx::is_valid_utf8(text);
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const std::span<const tx::SettingKey> keys = row.settings;
        const tx::SettingValues parsed = tx::parse_settings_text(text, keys);
        if (!in_range(parsed, keys)) std::abort();
        const std::string composed = tx::compose_settings_text(parsed, keys);
        if (tx::parse_settings_text(composed, keys) != parsed) std::abort();
        if (tx::compose_settings_text(tx::parse_settings_text(composed, keys), keys) != composed) std::abort();

        const tx::SettingValues made = record_from(text, keys);
        if (tx::parse_settings_text(tx::compose_settings_text(made, keys), keys) != made) std::abort();

        // The made record's lines, each spoiled by a byte that is not UTF-8 after its "=".
        std::string spoiled = std::string(text) + "\n";
        for (const char c : tx::compose_settings_text(made, keys)) {
            spoiled += c;
            if (c == '=') spoiled += '\xFF';
        }
        if (tx::parse_settings_text(spoiled, keys) != parsed) std::abort();
    }
    return 0;
}
