#include <gtest/gtest.h>

#include "shell/verdel_settings.h"
#include "support/files.h"
#include "test_helpers.h"

using verdel::Settings;

namespace {

// What parse_settings makes of one file, seen through the field the case is about.
struct Case {
    const char* text;
    std::uint8_t Settings::*field;
    int want;
};

}  // namespace

TEST(Settings, ParseTable) {
    const Case cases[] = {
        {"", &Settings::pet, 3},
        {"pet=7", &Settings::pet, 3},
        {"pet=+2", &Settings::pet, 2},
        {"pet=-1", &Settings::pet, 1},
        {"pet=", &Settings::pet, 1},
        {"pet=x", &Settings::pet, 1},
        {"pet=256", &Settings::pet, 1},
        {"pet=+", &Settings::pet, 1},
        {"pet=0002", &Settings::pet, 2},
        {"weather=9", &Settings::weather, 2},
        {"time=99", &Settings::time, 4},
        {"time=+", &Settings::time, 0},
        {"focus=1\nfocus=0", &Settings::focus, 0},
        {"focus=true", &Settings::focus, 0},
        {"focus=01", &Settings::focus, 0},
        {"react=1 ", &Settings::react, 0},
        {"paused=1", &Settings::paused, 1},
        {" speed=fast", &Settings::speed, 0},
        {"Speed=fast", &Settings::speed, 0},
        {"speed=fast\r\n", &Settings::speed, 1},
        {"speed=fast\r", &Settings::speed, 1},  // the last line's CR goes too
        {"speed=demo", &Settings::speed, 2},
        {"speed=Fast", &Settings::speed, 0},
        {"speed=", &Settings::speed, 0},
        {"focus\nfocus=0", &Settings::focus, 0},  // a line without "=" is skipped
        {"wildlife=0\nnonsense=1\n\n", &Settings::wildlife, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(verdel::parse_settings(c.text).*(c.field), c.want) << '"' << c.text << '"';
}

TEST(Settings, KeyIsBeforeTheFirstEquals) {
    // "a=b=c" has the key a: with a real key, the value keeps its own "=".
    EXPECT_EQ(verdel::parse_settings("pet=2=3").pet, 1);
    EXPECT_EQ(verdel::parse_settings("pet==2").pet, 1);
}

TEST(Settings, WritesTheTenKeysInOrder) {
    EXPECT_EQ(verdel::compose_settings(Settings{}),
              "speed=natural\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n");
    Settings s;
    s.speed = 2, s.pet = 0, s.time = 4, s.autoplay = 0;
    const std::string text = verdel::compose_settings(s);
    EXPECT_NE(text.find("speed=demo\n"), std::string::npos);
    EXPECT_NE(text.find("autoplay=0\n"), std::string::npos);
    // Round trip over every key of the table.
    const Settings back = verdel::parse_settings(text);
    for (const auto& k : verdel::SETTINGS_KEYS) EXPECT_EQ(back.*(k.field), s.*(k.field)) << k.key;
}

TEST(Settings, FileInTheWorldFolderReplacedWhole) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    EXPECT_EQ(verdel::settings_path(), temp.path() / "Verdel" / "settings.txt");
    // No file: defaults.
    EXPECT_EQ(verdel::load_settings().pet, 3);

    std::filesystem::create_directories(temp.path() / "Verdel");
    ASSERT_TRUE(tx::write_file_atomic(verdel::settings_path(), "unknown=1\npet=2\n"));
    Settings s = verdel::load_settings();
    EXPECT_EQ(s.pet, 2);
    s.weather = 1;
    verdel::save_settings(s);
    EXPECT_EQ(tx::read_file(verdel::settings_path()), verdel::compose_settings(s));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Verdel" / "settings.txt.tmp"));

    // Bytes that are not UTF-8 count as no file at all.
    ASSERT_TRUE(tx::write_file_atomic(verdel::settings_path(), "pet=0\n\xff\xfe"));
    EXPECT_EQ(verdel::load_settings().pet, 3);
}

TEST(Settings, WithoutAppdataTheTemporaryFolderServes) {
    txtest::ScopedEnv appdata("APPDATA", std::nullopt);
    EXPECT_EQ(verdel::settings_path(), std::filesystem::temp_directory_path() / "Verdel" / "settings.txt");
}

// An interrupted save must leave the old file whole: a failing write (the folder is a file
// here) reports false and touches nothing.
TEST(Settings, FailedWriteLeavesTheOldFile) {
    txtest::TempFolder temp;
    const auto target = temp.path() / "settings.txt";
    ASSERT_TRUE(tx::write_file_atomic(target, "pet=2\n"));
    std::filesystem::create_directories(temp.path() / "settings.txt.tmp");  // the temporary name is taken
    EXPECT_FALSE(tx::write_file_atomic(target, "pet=0\n"));
    EXPECT_EQ(tx::read_file(target), "pet=2\n");
}
