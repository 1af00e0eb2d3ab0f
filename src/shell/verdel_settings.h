// The verdel world's settings: one byte per key, in the order the file is written.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/settings_file.h"

namespace verdel {

struct Settings {
    std::uint8_t speed = 0;     // 0 natural, 1 fast, 2 demo (speed factor 1, 20 or 400)
    std::uint8_t focus = 1;     // grow only while the user works
    std::uint8_t paused = 0;    // overlays cleared, worlds not stepped
    std::uint8_t pet = 3;       // 0 none, 1 dog, 2 cat, 3 dog and cat
    std::uint8_t wildlife = 1;  // bugs and birds
    std::uint8_t weather = 0;   // 0 automatic, 1 rain, 2 always clear
    std::uint8_t events = 1;    // surprise events
    std::uint8_t time = 0;      // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    std::uint8_t react = 1;     // sound, microphone and battery feed the world
    std::uint8_t autoplay = 1;  // random activities
};

inline constexpr std::string_view SPEED_WORDS[] = {"natural", "fast", "demo"};

inline constexpr tx::SettingKey<Settings> SETTINGS_KEYS[] = {
    {"speed", tx::SettingKind::Word, &Settings::speed, 0, 2, 0, SPEED_WORDS},
    {"focus", tx::SettingKind::Flag, &Settings::focus, 1, 1, 0},
    {"paused", tx::SettingKind::Flag, &Settings::paused, 0, 1, 0},
    {"pet", tx::SettingKind::Number, &Settings::pet, 3, 3, 1},
    {"wildlife", tx::SettingKind::Flag, &Settings::wildlife, 1, 1, 0},
    {"weather", tx::SettingKind::Number, &Settings::weather, 0, 2, 0},
    {"events", tx::SettingKind::Flag, &Settings::events, 1, 1, 0},
    {"time", tx::SettingKind::Number, &Settings::time, 0, 4, 0},
    {"react", tx::SettingKind::Flag, &Settings::react, 1, 1, 0},
    {"autoplay", tx::SettingKind::Flag, &Settings::autoplay, 1, 1, 0},
};

inline constexpr std::string_view SETTINGS_FOLDER = "Verdel";

// %APPDATA%\Verdel\settings.txt, or <temp>\Verdel\settings.txt without APPDATA.
std::filesystem::path settings_path();

Settings parse_settings(std::string_view text);

// The ten lines in write order.
std::string compose_settings(const Settings& settings);

// The file's settings, or the defaults when it is missing, unreadable or not UTF-8.
Settings load_settings();

// Rewrites the whole file; failures are ignored.
void save_settings(const Settings& settings);

}  // namespace verdel
