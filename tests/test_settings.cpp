#include <gtest/gtest.h>

#include "support/files.h"
#include "support/settings_file.h"
#include "test_helpers.h"
#include "worlds/registry.h"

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

// Each world's own edge cases: its number limits and fallbacks (a constant, the default, or
// the value the key had before the line), its speed words, and its flags that read only "1"
// or only "0".
TEST(Settings, EveryWorldsEdgeCases) {
    struct WorldCase {
        std::span<const tx::SettingKey> keys;
        const char* text;
        std::uint8_t slot;
        int want;
    };
    auto c = [](std::span<const tx::SettingKey> keys, const char* text, auto slot, int want) {
        return WorldCase{keys, text, static_cast<std::uint8_t>(slot), want};
    };
    using CS = cindral::Setting;
    using SS = snowleaf::Setting;
    using PS = petalune::Setting;
    using DS = dustmere::Setting;
    using FS = fernith::Setting;
    const auto& fk = fernith::SETTINGS_KEYS;
    const auto& ck = cindral::SETTINGS_KEYS;
    const auto& sk = snowleaf::SETTINGS_KEYS;
    const auto& pk = petalune::SETTINGS_KEYS;
    const auto& dk = dustmere::SETTINGS_KEYS;
    const WorldCase cases[] = {
        c(ck, "pet=7", CS::Pet, 3), c(ck, "pet=300", CS::Pet, 3), c(ck, "pet=abc", CS::Pet, 3),
        c(ck, "pet=1\npet=abc", CS::Pet, 1),  // a bad value keeps the earlier line's
        c(ck, "pet=0\npet=", CS::Pet, 0), c(ck, "weather=9", CS::Weather, 2), c(ck, "weather=300", CS::Weather, 0),
        c(ck, "time=+3", CS::Time, 3), c(ck, "time=12", CS::Time, 4), c(ck, "focus=true", CS::Focus, 0),
        c(ck, "speed=Fast", CS::Speed, 0), c(ck, "speed=slow", CS::Speed, 0), c(ck, "speed=demo", CS::Speed, 2),

        c(sk, "", SS::Speed, 1), c(sk, "season=7", SS::Season, 2), c(sk, "season=+1", SS::Season, 1),
        c(sk, "season=-1", SS::Season, 0), c(sk, "season= 1", SS::Season, 0), c(sk, "season=", SS::Season, 0),
        c(sk, "time=255", SS::Time, 4), c(sk, "time=256", SS::Time, 0), c(sk, "intensity=abc", SS::Intensity, 1),
        c(sk, "intensity=", SS::Intensity, 1), c(sk, "intensity=+", SS::Intensity, 1),
        c(sk, "intensity=9", SS::Intensity, 2), c(sk, "react=true", SS::React, 0), c(sk, "react=1 ", SS::React, 0),
        c(sk, "autoplay=0\nautoplay=1", SS::Autoplay, 1), c(sk, "speed=fast", SS::Speed, 1),
        c(sk, "speed=Calm", SS::Speed, 1), c(sk, "speed=calm", SS::Speed, 0), c(sk, "speed=lively", SS::Speed, 2),
        c(sk, "Speed=calm", SS::Speed, 1), c(sk, "xmas=1=2", SS::Xmas, 0), c(sk, "season=1\nseason=2", SS::Season, 2),
        c(sk, "paused=1\r\n", SS::Paused, 1),
        c(sk, "paused=1\r", SS::Paused, 1),  // the last line's CR goes too, in every world

        c(pk, "", PS::Ninjas, 1), c(pk, "ninjas=0", PS::Ninjas, 0), c(pk, "ninjas=00", PS::Ninjas, 1),
        c(pk, "ninjas=no", PS::Ninjas, 1), c(pk, "ninjas=", PS::Ninjas, 1), c(pk, "ninjas=0\nninjas=1", PS::Ninjas, 1),
        c(pk, "intensity=7", PS::Intensity, 2), c(pk, "intensity=x", PS::Intensity, 1),
        c(pk, "intensity=", PS::Intensity, 1), c(pk, "lanterns=x", PS::Lanterns, 0), c(pk, "time=+3", PS::Time, 3),
        c(pk, "time=9", PS::Time, 4), c(pk, "time=256", PS::Time, 0), c(pk, "speed=fast", PS::Speed, 1),
        c(pk, "speed=Calm", PS::Speed, 1), c(pk, "paused=0", PS::Paused, 0), c(pk, "react=yes", PS::React, 0),

        c(fk, "pet=", FS::Pet, 9), c(fk, "pet=-", FS::Pet, 9), c(fk, "pet=0", FS::Pet, 0),
        c(fk, "weather=x", FS::Weather, 0), c(fk, "time=", FS::Time, 0), c(fk, "speed=fast", FS::Speed, 1),
        c(fk, "events=0", FS::Events, 0), c(fk, "", FS::Autoplay, 1), c(fk, "", FS::React, 1), c(fk, "", FS::Paused, 0),

        c(dk, "horses=7", DS::Horses, 7), c(dk, "horses=12", DS::Horses, 8), c(dk, "horses=-1", DS::Horses, 3),
        c(dk, "horses=", DS::Horses, 3), c(dk, "horses=x", DS::Horses, 3),
        c(dk, "horses=5\nhorses=x", DS::Horses, 3),  // the default, not the earlier line's
        c(dk, "wind=+2", DS::Wind, 2), c(dk, "wind=9", DS::Wind, 2), c(dk, "wind=+", DS::Wind, 1),
        c(dk, "time=7", DS::Time, 5), c(dk, "time=dusk", DS::Time, 0), c(dk, "speed=Lively", DS::Speed, 1),
        c(dk, "speed=calm", DS::Speed, 0), c(dk, "paused=true", DS::Paused, 0), c(dk, "react=yes", DS::React, 0),
        c(dk, "autoplay=01", DS::Autoplay, 0), c(dk, "paused=1", DS::Autoplay, 1),

        c(fk, "", FS::Pet, 9), c(fk, "pet=55", FS::Pet, 40), c(fk, "pet=abc", FS::Pet, 9), c(fk, "pet=+12", FS::Pet, 12),
        c(fk, "pet=12\npet=x", FS::Pet, 9),  // the default, not the earlier line's
        c(fk, "pet=256", FS::Pet, 9), c(fk, "weather=7", FS::Weather, 2), c(fk, "weather=300", FS::Weather, 0),
        c(fk, "time=+3", FS::Time, 3), c(fk, "time=9", FS::Time, 4), c(fk, "focus=yes", FS::Focus, 0),
        c(fk, "wildlife=1", FS::Wildlife, 1), c(fk, "speed=demo", FS::Speed, 2), c(fk, "speed=Fast", FS::Speed, 0),
    };
    for (const WorldCase& wc : cases)
        EXPECT_EQ(tx::parse_settings_text(wc.text, wc.keys).at(wc.slot), wc.want) << '"' << wc.text << '"';
}

// The defaults as each world writes them: its keys in its own order, its words by name.
TEST(Settings, EveryWorldWritesItsKeysInItsOrder) {
    struct Written {
        std::span<const tx::SettingKey> keys;
        const char* text;
    };
    const Written worlds[] = {
        {cindral::SETTINGS_KEYS,
         "speed=natural\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
        {snowleaf::SETTINGS_KEYS,
         "speed=natural\npaused=0\nseason=0\nxmas=0\nintensity=1\nevents=1\nautoplay=1\ntime=0\nreact=1\n"},
        {petalune::SETTINGS_KEYS,
         "speed=natural\npaused=0\nintensity=1\nlanterns=0\nninjas=1\nautoplay=1\ntime=0\nreact=1\n"},
        {dustmere::SETTINGS_KEYS, "speed=natural\npaused=0\nhorses=3\nwind=1\nautoplay=1\ntime=0\nreact=1\n"},
        {fernith::SETTINGS_KEYS,
         "speed=natural\nfocus=1\npaused=0\npet=9\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
    };
    for (const Written& w : worlds) EXPECT_EQ(tx::compose_settings_text(tx::default_settings(w.keys), w.keys), w.text);
}

// Every value of every key of every world survives a write and a read, whatever the other
// keys hold: a key that reads back another value has a wrong kind, limit, word list or slot.
TEST(Settings, EveryValueOfEveryWorldRoundTrips) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const tx::SettingValues defaults = tx::default_settings(row.settings);
        for (const tx::SettingKey& k : row.settings) {
            const int top = k.kind == tx::SettingKind::Word ? static_cast<int>(k.words.size()) - 1 : k.max;
            for (int v = 0; v <= top; ++v) {
                tx::SettingValues s = defaults;
                s.bytes[k.slot] = static_cast<std::uint8_t>(v);
                const std::string text = tx::compose_settings_text(s, row.settings);
                EXPECT_EQ(tx::parse_settings_text(text, row.settings), s) << row.id << ' ' << k.key << '=' << v;
            }
        }
    }
}

// The settings folder is the display name, which is also the class prefix, the wallpaper's
// data folder and the world file's folder, in every world.
TEST(Settings, EveryWorldsFolderIsItsName) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        EXPECT_EQ(row.folder, row.name) << row.id;
        EXPECT_EQ(row.class_prefix, row.name) << row.id;
        if (row.world_file.keeps_file()) {
            EXPECT_EQ(row.world_file.folder, row.name) << row.id;
        }
        EXPECT_EQ(tx::settings_file_path(row.folder), temp.path() / std::string(row.name) / "settings.txt") << row.id;
    }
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
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        for (const tx::SettingKey& a : row.settings) {
            EXPECT_LT(a.slot, tx::MAX_SETTINGS) << row.id << ' ' << a.key;
            for (const tx::SettingKey& b : row.settings) {
                if (&a == &b) continue;
                EXPECT_NE(a.slot, b.slot) << row.id << ' ' << a.key << " and " << b.key;
            }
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

}

// Catches one byte that is not UTF-8 (a comment an editor saved in the local code page)
// resetting every setting, and the first toggle then writing the defaults over the user's
// choices: the file is read line by line, a line that is not UTF-8 is skipped, every other
// keeps its value, through a change and the next start.
TEST(Settings, ALineThatIsNotUtf8IsSkippedAndTheOthersKeepTheirValues) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    const auto path = tx::settings_file_path(verdel::ROW.folder);
    ASSERT_TRUE(tx::write_file_atomic(path, "# r\xE9glages de Zo\xEB\nfocus=0\nevents=0\npet=2\n"));
    tx::SettingValues s = tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(s[Setting::Focus], 0);
    EXPECT_EQ(s[Setting::Events], 0);
    EXPECT_EQ(s[Setting::Pet], 2);
    EXPECT_EQ(s[Setting::Wildlife], 1) << "a key the file does not set keeps its default";
    s[Setting::Wildlife] = 0;  // a toggle
    tx::save_settings(s, verdel::SETTINGS_KEYS, verdel::ROW.folder);
    const tx::SettingValues again = tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(again[Setting::Focus], 0);
    EXPECT_EQ(again[Setting::Events], 0);
    EXPECT_EQ(again[Setting::Wildlife], 0);
    EXPECT_EQ(tx::read_file(path), tx::compose_settings_text(s, verdel::SETTINGS_KEYS)) << "the file's ten lines";
    EXPECT_FALSE(std::filesystem::exists(tx::rejected_file_path(path)));

    const Case lines[] = {
        {"focus=0\xE9\nevents=0", Setting::Focus, 1},       // the line itself is not UTF-8: skipped
        {"focus=0\xE9\nevents=0", Setting::Events, 0},
        {"pet=\xC0\xAF", Setting::Pet, 3},                   // an overlong form is no UTF-8 either
        {"\xEF\xBB\xBFspeed=fast\npet=2", Setting::Speed, 1},  // an editor's byte order mark
        {"pet=0\n\xff\xfe", Setting::Pet, 0},
    };
    for (const auto& c : lines) EXPECT_EQ(parse(c.text)[c.key], c.want) << '"' << c.text << '"';
}

// Catches a settings file of which nothing can be read (it cannot be read, or no line sets a
// key: another encoding, other bytes) replaced by the defaults at the first change: it is
// moved aside to settings.rejected.txt first, bytes as they were.
TEST(Settings, AFileOfWhichNothingCanBeTakenIsKeptAside) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    const auto path = tx::settings_file_path(verdel::ROW.folder);
    const auto rejected = temp.path() / "Verdel" / "settings.rejected.txt";
    // The same settings saved as UTF-16: no line sets a key.
    const std::string utf16("\xFF\xFEp\0e\0t\0=\0\x30\0\n\0", 14);
    for (const std::string& bytes : {utf16, std::string("\x01\x02 no settings here")}) {
        ASSERT_TRUE(tx::write_file_atomic(path, bytes));
        EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder), tx::default_settings(verdel::SETTINGS_KEYS));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(tx::read_file(rejected), bytes) << "the newest kept";
    }
    // Where it cannot be moved aside (a folder in the way), no change is written over it.
    std::filesystem::remove(rejected);
    std::filesystem::create_directories(rejected / "in the way");
    ASSERT_TRUE(tx::write_file_atomic(path, utf16));
    tx::SettingValues s = tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    s[Setting::Pet] = 1;
    tx::save_settings(s, verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(tx::read_file(path), utf16);
    std::filesystem::remove_all(rejected);
    // A file that became unreadable while the world ran is kept aside at the change.
    ASSERT_TRUE(tx::write_file_atomic(path, "\x01 not settings"));
    tx::save_settings(s, verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_EQ(tx::read_file(rejected), "\x01 not settings");
    EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder), s);

    // An empty file, and one of the program's own, are read, not moved.
    ASSERT_TRUE(tx::write_file_atomic(path, ""));
    tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(rejected);
    tx::save_settings(tx::default_settings(verdel::SETTINGS_KEYS), verdel::SETTINGS_KEYS, verdel::ROW.folder);
    tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(rejected));
}

// A settings file that exists but cannot be read (a folder of that name; a read that fails)
// threw out of the reader and would have ended the world at start-up: the world starts on
// its defaults, the reader says why, and what lay there is moved aside.
TEST(Settings, UnreadableFileGivesTheDefaults) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    const auto path = tx::settings_file_path(verdel::ROW.folder);
    std::filesystem::create_directories(path / "inside");
    EXPECT_EQ(tx::load_settings(verdel::SETTINGS_KEYS, verdel::ROW.folder), tx::default_settings(verdel::SETTINGS_KEYS));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "Verdel" / "settings.rejected.txt" / "inside"));
    std::filesystem::create_directories(path);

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
