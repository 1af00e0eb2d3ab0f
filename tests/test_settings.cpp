#include <gtest/gtest.h>

#include "support/files.h"
#include "support/settings_file.h"
#include "test_helpers.h"
#include "worlds/verdel/row.h"

using verdel::Setting;

namespace {

tx::SettingValues parse(const char* text) { return tx::parse_settings_text(text, verdel::SETTINGS_KEYS); }

// What parsing makes of one file, seen through the key the case is about.
struct Case {
    const char* text;
    Setting key;
    int want;
};

}  // namespace

TEST(Settings, ParseTable) {
    const Case cases[] = {
        {"", Setting::Pet, 3},
        {"pet=7", Setting::Pet, 3},
        {"pet=+2", Setting::Pet, 2},
        {"pet=-1", Setting::Pet, 1},
        {"pet=", Setting::Pet, 1},
        {"pet=x", Setting::Pet, 1},
        {"pet=256", Setting::Pet, 1},
        {"pet=+", Setting::Pet, 1},
        {"pet=0002", Setting::Pet, 2},
        {"weather=9", Setting::Weather, 2},
        {"time=99", Setting::Time, 4},
        {"time=+", Setting::Time, 0},
        {"focus=1\nfocus=0", Setting::Focus, 0},
        {"focus=true", Setting::Focus, 0},
        {"focus=01", Setting::Focus, 0},
        {"react=1 ", Setting::React, 0},
        {"paused=1", Setting::Paused, 1},
        {" speed=fast", Setting::Speed, 0},
        {"Speed=fast", Setting::Speed, 0},
        {"speed=fast\r\n", Setting::Speed, 1},
        {"speed=fast\r", Setting::Speed, 1},  // the last line's CR goes too
        {"speed=demo", Setting::Speed, 2},
        {"speed=Fast", Setting::Speed, 0},
        {"speed=", Setting::Speed, 0},
        {"focus\nfocus=0", Setting::Focus, 0},  // a line without "=" is skipped
        {"wildlife=0\nnonsense=1\n\n", Setting::Wildlife, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.text)[c.key], c.want) << '"' << c.text << '"';
}

TEST(Settings, KeyIsBeforeTheFirstEquals) {
    // "a=b=c" has the key a: with a real key, the value keeps its own "=".
    EXPECT_EQ(parse("pet=2=3")[Setting::Pet], 1);
    EXPECT_EQ(parse("pet==2")[Setting::Pet], 1);
}

TEST(Settings, WritesTheTenKeysInOrder) {
    const tx::SettingValues defaults = tx::default_settings(verdel::SETTINGS_KEYS);
    EXPECT_EQ(tx::compose_settings_text(defaults, verdel::SETTINGS_KEYS),
              "speed=natural\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n");
    tx::SettingValues s = defaults;
    s[Setting::Speed] = 2, s[Setting::Pet] = 0, s[Setting::Time] = 4, s[Setting::Autoplay] = 0;
    const std::string text = tx::compose_settings_text(s, verdel::SETTINGS_KEYS);
    EXPECT_NE(text.find("speed=demo\n"), std::string::npos);
    EXPECT_NE(text.find("autoplay=0\n"), std::string::npos);
    // Round trip over every key of the table.
    EXPECT_EQ(parse(text.c_str()), s);
}

// Each key has a slot of its own inside the record, so no two keys overwrite each other.
TEST(Settings, EveryWorldsKeysHaveTheirOwnSlots) {
    for (const tx::SettingKey& a : verdel::SETTINGS_KEYS) {
        EXPECT_LT(a.slot, tx::MAX_SETTINGS) << a.key;
        for (const tx::SettingKey& b : verdel::SETTINGS_KEYS)
            if (&a != &b) EXPECT_NE(a.slot, b.slot) << a.key << " and " << b.key;
    }
}

TEST(Settings, FileInTheWorldFolderReplacedWhole) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    const auto path = tx::settings_file_path(verdel::ROW.folder);
    EXPECT_EQ(path, temp.path() / "Verdel" / "settings.txt");
    // No file: defaults.
    EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder)[Setting::Pet], 3);

    std::filesystem::create_directories(temp.path() / "Verdel");
    ASSERT_TRUE(tx::write_file_atomic(path, "unknown=1\npet=2\n"));
    tx::SettingValues s = tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(s[Setting::Pet], 2);
    s[Setting::Weather] = 1;
    tx::save_settings(s, verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(tx::read_file(path), tx::compose_settings_text(s, verdel::SETTINGS_KEYS));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Verdel" / "settings.txt.tmp"));

    // Bytes that are not UTF-8 count as no file at all.
    ASSERT_TRUE(tx::write_file_atomic(path, "pet=0\n\xff\xfe"));
    EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder)[Setting::Pet], 3);
}

// A settings file that exists but cannot be read (a folder of that name; a read that fails)
// threw out of the reader and would have ended the world at start-up: the world starts on
// its defaults, and the reader says why.
TEST(Settings, UnreadableFileGivesTheDefaults) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    const auto path = tx::settings_file_path(verdel::ROW.folder);
    std::filesystem::create_directories(path);
    EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder), tx::default_settings(verdel::SETTINGS_KEYS));

    std::error_code why;
    EXPECT_FALSE(tx::read_file(path, why));
    EXPECT_EQ(why, std::errc::is_a_directory);
    EXPECT_FALSE(tx::read_file(temp.path() / "missing", why));
    EXPECT_EQ(why, std::errc::no_such_file_or_directory);
    // Opens, then fails at the first read.
    EXPECT_FALSE(tx::read_file("/proc/self/mem", why));
    EXPECT_TRUE(why) << "a failed read is an error, not an empty file";
}

TEST(Settings, WithoutAppdataTheTemporaryFolderServes) {
    txtest::ScopedEnv appdata("APPDATA", std::nullopt);
    EXPECT_EQ(tx::settings_file_path(verdel::ROW.folder), std::filesystem::temp_directory_path() / "Verdel" / "settings.txt");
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
