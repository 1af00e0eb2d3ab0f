// The matching wallpaper as a world process runs it, over a desktop in memory: the user's
// wallpaper (each monitor's picture, the position, a slideshow) remembered before the first
// generated picture and given back by every way out (the switch, the exit, the next start
// after a crash), never while another world shows its picture, never when the user has
// chosen another since, never as bytes that are not a picture's path; renders that follow the
// hour, never set after a cancel, never set when the picture could not be made whole, and a
// frame that never waits for a dead render.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "fake_wallpaper.h"
#include "painter/painter.h"
#include "shell/wallpaper_desktop.h"
#include "shell/wallpaper_image.h"
#include "shell/wallpaper_service.h"
#include "shell/wallpaper_sky.h"
#include "support/files.h"
#include "test_helpers.h"
#include "worlds/shell_rows.h"

namespace {

using tx::RememberResult;
using tx::RenderOutcome;

const tx::WorldWallpaper VERDEL = tx::world_wallpaper(tx::shell_row(tx::WorldKind::Verdel));

void write_text(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
std::string read_text(const std::filesystem::path& file) { return tx::read_file(file).value_or("<none>"); }

// A picture of some world's that the desktop may show, and the user's own pictures as the
// decision tables name them.
constexpr const char* GENERATED = "C:\\Users\\A\\AppData\\Roaming\\Cindral\\wallpaper-a.bmp";
constexpr const char* M1 = "\\\\?\\DISPLAY#DEL4083#1";
constexpr const char* M2 = "\\\\?\\DISPLAY#GSM5B7F#2";

struct Desk {
    txtest::TempFolder root;
    std::shared_ptr<txtest::FakeWallpaperSystem> system = std::make_shared<txtest::FakeWallpaperSystem>();
    tx::WallpaperPlaces places;
    std::string lake;  // the user's own picture, a file that exists, on the desktop at first
    Desk() {
        places.data_root = root.path() / "appdata";
        places.appdata = places.data_root;
        places.exe_folder = root.path() / "app" / "bin";
        std::filesystem::create_directories(places.data_root);
        lake = picture("lake.jpg");
        system->set_wallpaper(lake);
    }
    // A picture of the user's in their own folder: its path.
    std::string picture(std::string_view name) const {
        const std::filesystem::path file = root.path() / "Pictures" / name;
        write_text(file, "picture bytes");
        return tx::path_text(file);
    }
    std::filesystem::path remembered() const { return tx::original_wallpaper_path(places.data_root); }
    std::filesystem::path verdel_file(std::string_view name) const { return places.data_root / "Verdel" / name; }
    // Ticks until the render started by the first tick has ended; its outcome.
    std::optional<RenderOutcome> tick_through(tx::WallpaperService& s, float hour, float level = 0.0f) {
        s.tick(hour, level);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (s.job_pending() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            s.tick(hour, level);
        }
        return s.job_pending() ? std::nullopt : s.last_outcome();
    }
    bool wallpaper_becomes(const std::string& path) {
        for (int i = 0; i < 2000; ++i) {
            if (system->wallpaper() == path) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST(WallpaperDesktop, GeneratedAndSystemCopies) {
    const struct {
        std::string_view path;
        bool generated;
    } cases[] = {
        {"C:\\Users\\Ann\\AppData\\Roaming\\Cindral\\wallpaper-b.bmp", true},
        {"C:\\Users\\Ann\\AppData\\Roaming\\VERDEL\\Wallpaper-A.BMP", true},
        {"/home/ann/.local/Snowleaf/wallpaper-a.bmp", true},
        {"C:\\Pictures\\wallpaper-a.bmp", false},
        {"C:\\Users\\Ann\\AppData\\Roaming\\Verdel\\wallpaper-c.bmp", false},
        {"C:\\Users\\Ann\\AppData\\Roaming\\Tessellux\\wallpaper-yours.jpg", false},
        {"wallpaper-a.bmp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tx::is_generated_wallpaper(c.path), c.generated) << c.path;
    EXPECT_TRUE(tx::needs_own_copy("C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper", true));
    EXPECT_TRUE(tx::needs_own_copy("C:/Users/Ann/AppData/Roaming/microsoft/windows/themes/x.jpg", true));
    EXPECT_TRUE(tx::needs_own_copy("C:\\Pictures\\gone.jpg", false));
    EXPECT_FALSE(tx::needs_own_copy("C:\\Pictures\\lake.jpg", true));
}

// The remembered file's forms: the older one-line form reads as the one path; every part the
// program writes reads back the same; catches a file of other bytes (random ones, a control
// character, a line of no known kind) that would reach the set call as a path.
TEST(WallpaperDesktop, RememberedFileForms) {
    using tx::DesktopWallpaper;
    const DesktopWallpaper full{"C:\\Pictures\\a.jpg",
                                {{M1, "C:\\Pictures\\a.jpg"}, {M2, ""}},
                                tx::WallpaperFit::Span,
                                tx::WallpaperSlideshow{{"C:\\Pictures\\Slides", "C:\\Pictures\\b.jpg"}, true, 600000}};
    const struct {
        std::string_view content;
        std::optional<DesktopWallpaper> read;
    } cases[] = {
        {"C:\\Pictures\\lake.jpg", DesktopWallpaper{"C:\\Pictures\\lake.jpg", {}, {}, {}}},
        {"C:\\Pictures\\lake.jpg\r\n", DesktopWallpaper{"C:\\Pictures\\lake.jpg", {}, {}, {}}},
        {" C:\\a b.jpg \n\r\n", DesktopWallpaper{" C:\\a b.jpg ", {}, {}, {}}},
        {"", DesktopWallpaper{}},
        {"C:\\Bilder\\S\xC3\xA9" "e.jpg", DesktopWallpaper{"C:\\Bilder\\S\xC3\xA9" "e.jpg", {}, {}, {}}},
        {"C:\\x\r\nfit\tfill\r\n", DesktopWallpaper{"C:\\x", {}, tx::WallpaperFit::Fill, {}}},
        {"C:\\Bilder\\S\xE9" "e.jpg", std::nullopt},          // Latin-1, not UTF-8
        {"C:\\Pictures\\la\x01ke.jpg", std::nullopt},       // a control character
        {"C:\\Pictures\\\xC2\x85lake.jpg", std::nullopt},  // a C1 control character
        {"C:\\x\ncolour\t0", std::nullopt},
        {"C:\\x\nmonitor\t\tC:\\y", std::nullopt},         // a monitor without its id
        {"C:\\x\nfit\tsideways", std::nullopt},
        {"C:\\x\nslideshow\t1\t5000", std::nullopt},         // a slideshow of nothing
        {"C:\\x\nitem\tC:\\y", std::nullopt},               // an item of no slideshow
        {"C:\\x\nslideshow\t2\t5000\nitem\tC:\\y", std::nullopt},
        {"C:\\x\nslideshow\t1\t99999999999\nitem\tC:\\y", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tx::parse_remembered(c.content), c.read) << '"' << c.content << '"';
    EXPECT_EQ(tx::parse_remembered(tx::compose_remembered(full)), full);
    EXPECT_EQ(tx::compose_remembered(DesktopWallpaper{"C:\\Pictures\\lake.jpg", {}, {}, {}}), "C:\\Pictures\\lake.jpg")
        << "the one path alone is the older form, no line break";
    std::mt19937 random(57);
    for (int i = 0; i < 200; ++i) {
        std::string bytes(300, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        EXPECT_FALSE(tx::parse_remembered(bytes)) << "300 random bytes, try " << i;
    }
}

TEST(WallpaperDesktop, RememberDecisions) {
    // One row a situation: what the desktop shows, whether a remembered file is there, what
    // is remembered after (none: no file) and the outcome.
    struct Case {
        const char* what;
        std::optional<std::string> desktop;
        std::optional<std::string> remembered_before;
        bool theme_file = false;     // the desktop's path is a real file under a themes folder
        bool block_tessellux = false;  // the Tessellux folder cannot be made
        RememberResult result;
        std::optional<std::string> remembered_after;  // "<copy>": the copy's path
    };
    const Case cases[] = {
        {"the user's own picture", "C:\\Pictures\\lake.jpg", std::nullopt, false, false, RememberResult::Remembered,
         "C:\\Pictures\\lake.jpg"},
        {"remembered while a world's picture shows: kept as it is", GENERATED, "C:\\Pictures\\lake.jpg", false, false,
         RememberResult::AlreadyRemembered, "C:\\Pictures\\lake.jpg"},
        {"a stale file (the user chose another since): the one shown now in its place", "C:\\Pictures\\other.jpg",
         "C:\\Pictures\\lake.jpg", false, false, RememberResult::Remembered, "C:\\Pictures\\other.jpg"},
        {"a file of other bytes: the user's picture in its place", "C:\\Pictures\\other.jpg", "\x01\xFF\xFEgarbage",
         false, false, RememberResult::Remembered, "C:\\Pictures\\other.jpg"},
        {"a file of other bytes while a world's picture shows: nothing to remember, left to the restore", GENERATED,
         "\x01\xFF\xFEgarbage", false, false, RememberResult::GeneratedShowing, "\x01\xFF\xFEgarbage"},
        {"a world's picture after a crash", "C:\\Users\\A\\AppData\\Roaming\\Dustmere\\wallpaper-b.bmp", std::nullopt,
         false, false, RememberResult::GeneratedShowing, std::nullopt},
        {"a path with a control character cannot be given back: nothing may replace it", "C:\\Pictures\\a\x7F" "b.jpg",
         std::nullopt, false, false, RememberResult::Failed, std::nullopt},
        {"the system's copy under its themes folder", "", std::nullopt, true, false, RememberResult::Remembered,
         "<copy>"},
        {"no wallpaper at all", "", std::nullopt, false, false, RememberResult::Remembered, ""},
        {"the system cannot say", std::nullopt, std::nullopt, false, false, RememberResult::Failed, std::nullopt},
        {"the file cannot be written", "C:\\Pictures\\lake.jpg", std::nullopt, false, true, RememberResult::Failed,
         std::nullopt},
    };
    for (const Case& c : cases) {
        Desk d;
        std::optional<std::string> desktop = c.desktop;
        if (c.theme_file) {
            const auto theme = d.root.path() / "Microsoft" / "Windows" / "Themes" / "TranscodedWallpaper";
            write_text(theme, "picture bytes");
            desktop = tx::path_text(theme);
        }
        d.system->set_wallpaper(desktop);
        if (c.remembered_before) write_text(d.remembered(), *c.remembered_before);
        if (c.block_tessellux) write_text(d.places.data_root / "Tessellux", "a file in the folder's place");
        EXPECT_EQ(tx::remember_user_wallpaper(d.places.data_root, *d.system), c.result) << c.what;
        if (!c.remembered_after) {
            EXPECT_FALSE(std::filesystem::is_regular_file(d.remembered())) << c.what;
        } else if (*c.remembered_after == "<copy>") {
            const auto copy = tx::yours_copy_path(d.places.data_root);
            EXPECT_EQ(read_text(d.remembered()), tx::path_text(copy)) << c.what;
            EXPECT_EQ(read_text(copy), "picture bytes") << c.what;
        } else {
            EXPECT_EQ(read_text(d.remembered()), *c.remembered_after) << c.what;
        }
    }
}

// Remembering on a system with the desktop wallpaper object: each monitor's own picture, the
// position and a running slideshow; a monitor that shows a generated picture keeps what the
// file remembers for it. Catches a per-monitor desktop or a slideshow flattened into one path.
TEST(WallpaperDesktop, RememberEachMonitorThePositionAndTheSlideshow) {
    using tx::DesktopWallpaper;
    const tx::WallpaperSlideshow slides{{"C:\\Pictures\\Slides"}, true, 600000};
    const DesktopWallpaper theirs{"C:\\Pictures\\a.jpg", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\b.jpg"}},
                                  tx::WallpaperFit::Fit, slides};
    struct Case {
        const char* what;
        DesktopWallpaper current;
        std::optional<DesktopWallpaper> remembered;
        RememberResult result;
        DesktopWallpaper record;  // when Remembered
    };
    const Case cases[] = {
        {"a picture each, fitted, a slideshow: all of it", theirs, std::nullopt, RememberResult::Remembered, theirs},
        {"stale: what shows now", theirs, DesktopWallpaper{"C:\\old.jpg", {{M1, "C:\\old.jpg"}}, {}, {}},
         RememberResult::Remembered, theirs},
        {"every monitor shows a world's picture: kept", {GENERATED, {{M1, GENERATED}, {M2, GENERATED}}, {}, {}}, theirs,
         RememberResult::AlreadyRemembered, {}},
        {"one monitor changed by the user since: the other keeps its remembered picture",
         {GENERATED, {{M1, GENERATED}, {M2, "C:\\Pictures\\new.jpg"}}, tx::WallpaperFit::Fill, {}}, theirs,
         RememberResult::Remembered,
         {"C:\\Pictures\\a.jpg", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\new.jpg"}}, tx::WallpaperFit::Fill, {}}},
        {"a monitor the file does not know takes its one path",
         {GENERATED, {{M1, GENERATED}, {M2, "C:\\Pictures\\new.jpg"}}, {}, {}},
         DesktopWallpaper{"C:\\Pictures\\lake.jpg", {}, {}, {}}, RememberResult::Remembered,
         {"C:\\Pictures\\lake.jpg", {{M1, "C:\\Pictures\\lake.jpg"}, {M2, "C:\\Pictures\\new.jpg"}}, {}, {}}},
        {"only the system's own copy can be read: the file is still the user's",
         {"C:\\Users\\A\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper", {}, {}, {}}, theirs,
         RememberResult::AlreadyRemembered, {}},
        {"nothing remembered for a generated monitor: it is left out, the one path the user's",
         {GENERATED, {{M1, GENERATED}, {M2, "C:\\Pictures\\new.jpg"}}, {}, {}}, std::nullopt, RememberResult::Remembered,
         {"C:\\Pictures\\new.jpg", {{M2, "C:\\Pictures\\new.jpg"}}, {}, {}}},
    };
    for (const Case& c : cases) {
        const tx::RememberPlan plan = tx::plan_remember(c.current, c.remembered);
        EXPECT_EQ(plan.result, c.result) << c.what;
        if (c.result == RememberResult::Remembered) {
            EXPECT_EQ(plan.record, c.record) << c.what;
        }
    }

    // Through the file: the system's rewritten copies under its themes folder (one a monitor)
    // are copied, each to a name of its own.
    Desk d;
    const auto themes = d.root.path() / "AppData" / "Microsoft" / "Windows" / "Themes";
    write_text(themes / "Transcoded_000", "first monitor");
    write_text(themes / "Transcoded_001", "second monitor");
    const std::string first = tx::path_text(themes / "Transcoded_000"), second = tx::path_text(themes / "Transcoded_001");
    d.system->set_wallpaper(first);
    d.system->set_monitors({{M1, first}, {M2, second}});
    d.system->set_slideshow(slides);
    d.system->set_fit(tx::WallpaperFit::Tile);
    EXPECT_EQ(tx::remember_user_wallpaper(d.places.data_root, *d.system), RememberResult::Remembered);
    const std::optional<DesktopWallpaper> kept = tx::parse_remembered(read_text(d.remembered()));
    ASSERT_TRUE(kept);
    const std::string copy1 = tx::path_text(tx::yours_copy_path(d.places.data_root));
    const std::string copy2 = tx::path_text(tx::yours_copy_path(d.places.data_root, 1));
    EXPECT_EQ(*kept, (DesktopWallpaper{copy1, {{M1, copy1}, {M2, copy2}}, tx::WallpaperFit::Tile, slides}));
    EXPECT_EQ(read_text(tx::text_path(copy1)), "first monitor");
    EXPECT_EQ(read_text(tx::text_path(copy2)), "second monitor");
}

// The restore's decisions, one row a situation: what the file holds, what the desktop shows
// now, and what is set (none: nothing) with what becomes of the file. Catches a stale file
// applied over the user's newer wallpaper, bytes that are no path reaching the set call, a
// per-monitor desktop or a slideshow given back as one picture, and a monitor the user changed
// since set back.
TEST(WallpaperDesktop, RestoreDecisions) {
    using tx::DesktopWallpaper;
    using tx::RestoreStep;
    const tx::PathCheck check = [](std::string_view path) {
        for (const char* file : {"C:\\Pictures\\lake.jpg", "C:\\Pictures\\a.jpg", "C:\\Pictures\\b.jpg"})
            if (path == file) return tx::PathKind::File;
        return path == "C:\\Pictures\\Slides" ? tx::PathKind::Folder : tx::PathKind::Missing;
    };
    const DesktopWallpaper one_generated{GENERATED, {}, {}, {}};
    const DesktopWallpaper both_generated{GENERATED, {{M1, GENERATED}, {M2, GENERATED}}, tx::WallpaperFit::Fill, {}};
    const tx::WallpaperSlideshow slides{{"C:\\Pictures\\Slides", "C:\\Pictures\\gone"}, false, 60000};
    const std::string per_monitor = tx::compose_remembered(
        {"C:\\Pictures\\a.jpg", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\b.jpg"}}, tx::WallpaperFit::Span, slides});
    struct Case {
        const char* what;
        std::string file;
        std::optional<DesktopWallpaper> current;
        RestoreStep step;
        DesktopWallpaper set;  // when Apply
    };
    const Case cases[] = {
        {"the older form, a world's picture shows", "C:\\Pictures\\lake.jpg\r\n", one_generated, RestoreStep::Apply,
         {"C:\\Pictures\\lake.jpg", {}, {}, {}}},
        {"stale: the user's own picture shows", "C:\\Pictures\\lake.jpg", DesktopWallpaper{"C:\\Pictures\\new.jpg", {}, {}, {}},
         RestoreStep::DropStale, {}},
        {"stale on every monitor", per_monitor,
         DesktopWallpaper{GENERATED, {{M1, "C:\\Pictures\\new.jpg"}, {M2, "C:\\Pictures\\new.jpg"}}, {}, {}},
         RestoreStep::DropStale, {}},
        {"not UTF-8", "C:\\Bilder\\S\xE9" "e.jpg", one_generated, RestoreStep::DropUnread, {}},
        {"a control character", "C:\\Pictures\\lake.jpg\x1B[2J", one_generated, RestoreStep::DropUnread, {}},
        {"a picture that is gone: kept for a later try", "C:\\Pictures\\gone.jpg", one_generated, RestoreStep::Wait, {}},
        {"a folder is no picture", "C:\\Pictures\\Slides", one_generated, RestoreStep::Wait, {}},
        {"empty: no picture at all", "", one_generated, RestoreStep::Apply, {"", {}, {}, {}}},
        {"the desktop cannot be read", "C:\\Pictures\\lake.jpg", std::nullopt, RestoreStep::Wait, {}},
        {"only the system's own copy can be read: applied, as it may be a world's picture", "C:\\Pictures\\lake.jpg",
         DesktopWallpaper{"C:\\Users\\A\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper", {}, {}, {}},
         RestoreStep::Apply, {"C:\\Pictures\\lake.jpg", {}, {}, {}}},
        {"each monitor its own, the position and the slideshow's items that are there", per_monitor, both_generated,
         RestoreStep::Apply,
         {"", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\b.jpg"}}, tx::WallpaperFit::Span,
          tx::WallpaperSlideshow{{"C:\\Pictures\\Slides"}, false, 60000}}},
        {"one monitor changed by the user since: only the other, no position, no slideshow", per_monitor,
         DesktopWallpaper{GENERATED, {{M1, GENERATED}, {M2, "C:\\Pictures\\new.jpg"}}, {}, {}}, RestoreStep::Apply,
         {"", {{M1, "C:\\Pictures\\a.jpg"}}, {}, {}}},
        {"only the one path can be set now", per_monitor, one_generated, RestoreStep::Apply,
         {"C:\\Pictures\\a.jpg", {}, tx::WallpaperFit::Span, tx::WallpaperSlideshow{{"C:\\Pictures\\Slides"}, false, 60000}}},
        {"the older form on a desktop of monitors: the path on each", "C:\\Pictures\\lake.jpg", both_generated,
         RestoreStep::Apply, {"", {{M1, "C:\\Pictures\\lake.jpg"}, {M2, "C:\\Pictures\\lake.jpg"}}, {}, {}}},
        {"a monitor's picture gone: the one path in its place",
         tx::compose_remembered({"C:\\Pictures\\a.jpg", {{M1, "C:\\Pictures\\gone.jpg"}, {M2, "C:\\Pictures\\b.jpg"}}, {}, {}}),
         both_generated, RestoreStep::Apply,
         {"", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\b.jpg"}}, {}, {}}},
        {"a monitor the file does not know: the one path",
         tx::compose_remembered({"C:\\Pictures\\lake.jpg", {{M1, "C:\\Pictures\\a.jpg"}}, {}, {}}), both_generated,
         RestoreStep::Apply, {"", {{M1, "C:\\Pictures\\a.jpg"}, {M2, "C:\\Pictures\\lake.jpg"}}, {}, {}}},
        {"every picture gone", tx::compose_remembered({"C:\\x.jpg", {{M1, "C:\\y.jpg"}}, {}, {}}), both_generated,
         RestoreStep::Wait, {}},
    };
    for (const Case& c : cases) {
        const tx::RestorePlan plan = tx::plan_restore(tx::parse_remembered(c.file), c.current, check);
        EXPECT_EQ(plan.step, c.step) << c.what;
        if (c.step == RestoreStep::Apply) {
            EXPECT_EQ(plan.set, c.set) << c.what;
        }
    }
}

TEST(WallpaperDesktop, RestoreAndOtherWorlds) {
    Desk d;
    EXPECT_FALSE(tx::restore_original_wallpaper(d.places.data_root, *d.system)) << "nothing remembered";
    EXPECT_TRUE(d.system->set_paths().empty());
    write_text(d.remembered(), d.lake + "\r\n");
    d.system->set_wallpaper(GENERATED);
    d.system->refuse_set(true);
    EXPECT_FALSE(tx::restore_original_wallpaper(d.places.data_root, *d.system));
    EXPECT_TRUE(std::filesystem::exists(d.remembered())) << "kept for a later try";
    d.system->refuse_set(false);
    EXPECT_TRUE(tx::restore_original_wallpaper(d.places.data_root, *d.system));
    EXPECT_EQ(d.system->wallpaper(), d.lake) << "without the line break";
    EXPECT_FALSE(std::filesystem::exists(d.remembered()));

    // 300 random bytes never reach the set call: the file goes, the desktop stays as it is.
    std::mt19937 random(300);
    std::string garbage(300, '\0');
    for (char& b : garbage) b = static_cast<char>(random());
    write_text(d.remembered(), garbage);
    d.system->set_wallpaper(GENERATED);
    const std::size_t sets = d.system->set_paths().size();
    EXPECT_FALSE(tx::restore_original_wallpaper(d.places.data_root, *d.system));
    EXPECT_EQ(d.system->set_paths().size(), sets);
    EXPECT_EQ(d.system->wallpaper(), GENERATED);
    EXPECT_FALSE(std::filesystem::exists(d.remembered()));

    // A picture of each monitor and the slideshow come back through the system's object.
    const tx::WallpaperSlideshow slides{{d.picture("slide.jpg")}, true, 30000};
    write_text(d.remembered(), tx::compose_remembered({d.lake, {{M1, d.lake}, {M2, d.picture("b.jpg")}}, tx::WallpaperFit::Fit, slides}));
    d.system->set_monitors({{M1, GENERATED}, {M2, GENERATED}});
    EXPECT_TRUE(tx::restore_original_wallpaper(d.places.data_root, *d.system));
    EXPECT_EQ(d.system->monitors(), (std::vector<tx::MonitorWallpaper>{{M1, d.lake}, {M2, d.picture("b.jpg")}}));
    EXPECT_EQ(d.system->slideshow(), slides);
    EXPECT_EQ(d.system->fit(), tx::WallpaperFit::Fit);

    // Another world's matching wallpaper: running and its switch not "0".
    struct Case {
        const char* what;
        std::vector<std::string> running;
        std::optional<std::string> cindral_switch;
        bool on;
    };
    const Case cases[] = {
        {"no other world runs", {}, std::nullopt, false},
        {"only this world runs", {"VerdelTray"}, std::nullopt, false},
        {"cindral runs, no switch file", {"VerdelTray", "CindralTray"}, std::nullopt, true},
        {"cindral runs, switched on", {"CindralTray"}, " 1\n", true},
        {"cindral runs, switched off", {"CindralTray"}, "0\n", false},
        {"cindral's switch is off but it is not running", {}, "1", false},
    };
    for (const Case& c : cases) {
        Desk e;
        for (const std::string& r : c.running) e.system->set_running(r);
        if (c.cindral_switch) write_text(tx::switch_file_path(e.places.data_root, "Cindral"), *c.cindral_switch);
        write_text(tx::switch_file_path(e.places.data_root, "Verdel"), "1");
        EXPECT_EQ(tx::other_world_wallpaper_on(e.places.data_root, "Verdel", *e.system), c.on) << c.what;
    }
}

TEST(WallpaperService, RendersFollowTheHourAndTheUserWallpaperComesBack) {
    Desk d;
    tx::WallpaperService service(VERDEL, d.system, d.places);
    EXPECT_TRUE(service.enabled()) << "no switch file: on";

    // No pictures: painted. The first picture remembers the user's wallpaper and is set.
    ASSERT_EQ(d.tick_through(service, 12.0f), RenderOutcome::Set);
    const std::string a = tx::path_text(d.verdel_file("wallpaper-a.bmp"));
    EXPECT_EQ(d.system->wallpaper(), a);
    EXPECT_EQ(read_text(d.remembered()), d.lake);
    const std::string bmp = read_text(d.verdel_file("wallpaper-a.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.size(), 54u + 64u * 3u * 36u) << "the screen's size, 24 bits";
    EXPECT_FALSE(std::filesystem::exists(d.verdel_file("wallpaper-a.bmp.tmp")));

    // The same key again (five minutes of world time without pictures): no render.
    service.tick(12.03f, 0.0f);
    EXPECT_FALSE(service.job_pending());
    // A new hour: the other file, set in its turn; the remembered file stays the user's.
    ASSERT_EQ(d.tick_through(service, 23.0f), RenderOutcome::Set);
    EXPECT_EQ(d.system->wallpaper(), tx::path_text(d.verdel_file("wallpaper-b.bmp")));
    EXPECT_EQ(read_text(d.remembered()), d.lake);
    // A new screen size renders again.
    d.system->set_screen(48, 30);
    ASSERT_EQ(d.tick_through(service, 23.0f), RenderOutcome::Set);
    EXPECT_EQ(read_text(d.verdel_file("wallpaper-a.bmp")).size(), 54u + 144u * 30u);

    // Off: the switch file says so, and the user's wallpaper comes back on its own thread.
    service.toggle();
    EXPECT_FALSE(service.enabled());
    EXPECT_EQ(read_text(tx::switch_file_path(d.places.data_root, "Verdel")), "0");
    EXPECT_TRUE(d.wallpaper_becomes(d.lake));
    for (int i = 0; i < 500 && std::filesystem::exists(d.remembered()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(std::filesystem::exists(d.remembered()));
    service.tick(6.0f, 0.0f);
    EXPECT_FALSE(service.job_pending()) << "no render while off";

    // On, then off and at once on again: the restore the off asked for never undoes the new
    // picture.
    service.toggle();
    ASSERT_EQ(d.tick_through(service, 13.0f), RenderOutcome::Set);
    service.toggle();
    service.toggle();
    ASSERT_EQ(d.tick_through(service, 9.0f), RenderOutcome::Set);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(d.system->wallpaper(), d.lake);
    service.toggle();
    EXPECT_TRUE(d.wallpaper_becomes(d.lake));

    // On again: a render at once; then the exit gives the user's wallpaper back.
    service.toggle();
    EXPECT_EQ(read_text(tx::switch_file_path(d.places.data_root, "Verdel")), "1");
    ASSERT_EQ(d.tick_through(service, 6.0f), RenderOutcome::Set);
    EXPECT_NE(d.system->wallpaper(), d.lake);
    service.on_exit();
    EXPECT_EQ(d.system->wallpaper(), d.lake) << "restored before the exit goes on";
    EXPECT_FALSE(std::filesystem::exists(d.remembered()));
    EXPECT_EQ(d.system->releases(), 1) << "the world no longer counts as running";
}

TEST(WallpaperService, PicturesCrossFadeAndAFailedDecodePaints) {
    Desk d;
    const auto folder = *d.places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    for (const char* name : {"dawn.webp", "day.webp", "dusk.webp", "night.webp"}) write_text(folder / name, "");
    d.system->set_picture("dawn", txtest::solid_picture(40, 20, 250, 0, 0));
    d.system->set_picture("day", txtest::solid_picture(30, 30, 0, 0, 250));
    tx::WallpaperService service(VERDEL, d.system, d.places);

    auto centre = [&](const char* file) {
        const std::string bmp = read_text(d.verdel_file(file));
        const std::size_t stride = tx::bmp_stride(64);
        const std::size_t at = 54 + 18 * stride + 32 * 3;
        return std::array<int, 3>{static_cast<unsigned char>(bmp[at + 2]), static_cast<unsigned char>(bmp[at + 1]),
                                  static_cast<unsigned char>(bmp[at])};
    };
    ASSERT_EQ(d.tick_through(service, 12.0f), RenderOutcome::Set);
    const auto noon = centre("wallpaper-a.bmp");
    EXPECT_LE(noon[0], 12);
    EXPECT_NEAR(noon[2], 250, 16) << "the day picture alone, grained";
    const int decodes = d.system->decodes();
    // Halfway from dawn to day: both pictures, half and half.
    ASSERT_EQ(d.tick_through(service, 7.4f), RenderOutcome::Set);
    const auto morning = centre("wallpaper-b.bmp");
    EXPECT_NEAR(morning[0], 125, 16);
    EXPECT_NEAR(morning[2], 125, 16);
    EXPECT_EQ(d.system->decodes(), decodes + 2);
    // Dusk cannot be decoded: the painter's landscape, not the stand-in, not black.
    ASSERT_EQ(d.tick_through(service, 19.25f), RenderOutcome::Set);
    const std::string painted = read_text(d.verdel_file("wallpaper-a.bmp"));
    std::size_t lit = 0;
    for (std::size_t i = 54; i < painted.size(); ++i) lit += painted[i] != 0;
    EXPECT_GT(lit, painted.size() / 2);
}

// What the service says the desktop shows is the picture of the last render that was set: the
// painted hour or the two pictures of a cross-fade with their shares and sizes, the system's fit;
// nothing once the switch turns, until a new picture is set. Catches a world told of a sun the
// desktop does not show.
TEST(WallpaperService, ItSaysWhatTheDesktopShows) {
    Desk d;
    tx::WallpaperService service(VERDEL, d.system, d.places);
    EXPECT_FALSE(service.shown().shown) << "nothing set yet";
    ASSERT_EQ(d.tick_through(service, 12.02f), RenderOutcome::Set);
    const tx::ShownWallpaper painted = service.shown();
    EXPECT_EQ(painted, tx::painted_wallpaper(tx::WorldKind::Verdel, 12.0f, 64, 36, tx::WallpaperFit::Fill));

    // A picture the system refuses leaves the one it shows.
    d.system->refuse_set(true);
    EXPECT_EQ(d.tick_through(service, 15.0f), RenderOutcome::NotSet);
    EXPECT_EQ(service.shown(), painted);
    d.system->refuse_set(false);

    d.system->set_fit(tx::WallpaperFit::Span);
    const auto folder = *d.places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    for (const char* name : {"dawn.webp", "day.webp", "dusk.webp", "night.webp"}) write_text(folder / name, "");
    d.system->set_picture("dawn", txtest::solid_picture(40, 20, 250, 0, 0));
    d.system->set_picture("day", txtest::solid_picture(30, 30, 0, 0, 250));
    tx::WallpaperService pictures(VERDEL, d.system, d.places);
    ASSERT_EQ(d.tick_through(pictures, 7.4f), RenderOutcome::Set);
    const tx::ShownWallpaper& fade = pictures.shown();
    ASSERT_TRUE(fade.shown);
    EXPECT_EQ(fade.fit, tx::WallpaperFit::Span);
    EXPECT_EQ(fade.width, 64u);
    EXPECT_EQ(fade.layers[0].hour, tx::PICTURE_HOURS[0]);
    EXPECT_EQ(fade.layers[0].width, 40u);
    EXPECT_EQ(fade.layers[1].hour, tx::PICTURE_HOURS[1]);
    EXPECT_EQ(fade.layers[1].height, 30u);
    EXPECT_NEAR(fade.layers[0].share, 0.5f, 0.01f);
    EXPECT_NEAR(fade.layers[0].share + fade.layers[1].share, 1.0f, 1e-6f);
    // Noon shows the day picture alone.
    ASSERT_EQ(d.tick_through(pictures, 12.0f), RenderOutcome::Set);
    EXPECT_EQ(pictures.shown().layers[0].hour, tx::PICTURE_HOURS[1]);
    EXPECT_EQ(pictures.shown().layers[1].share, 0.0f);

    service.toggle();
    EXPECT_FALSE(service.shown().shown) << "off: the user's wallpaper comes back";
    service.toggle();
    EXPECT_FALSE(service.shown().shown) << "on again: nothing of the world's until it is set";
    pictures.on_exit();
    EXPECT_FALSE(pictures.shown().shown);
}

// Catches the painted wallpaper that stayed at the hour its segment began: pictures that lie
// there but cannot be decoded (Windows without the WebP codec, every run under Wine) are
// painted at the hour, yet a segment from a picture to itself gave one key for eight hours.
TEST(WallpaperService, APaintedWallpaperFollowsTheDay) {
    Desk d;
    const auto folder = *d.places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    for (const char* name : {"dawn.webp", "day.webp", "dusk.webp", "night.webp"}) write_text(folder / name, "");
    tx::WallpaperService service(VERDEL, d.system, d.places);
    // Ticked every 3 minutes from 08:30 to 16:18, within the day-to-day segment.
    int renders = 0;
    float last = 0.0f;
    for (int tick = 0; tick <= 156; ++tick) {
        const float hour = 8.5f + 0.05f * static_cast<float>(tick);
        service.tick(hour, 0.0f);
        if (!service.job_pending()) continue;
        ++renders;
        last = hour;
        ASSERT_EQ(d.tick_through(service, hour), RenderOutcome::Set) << hour;
    }
    EXPECT_GE(renders, 24) << "the painted wallpaper follows the hour";
    // The last one is the painter's landscape at its hour (in twelfths).
    const float hour = last;
    const std::string file =
        d.system->wallpaper() == tx::path_text(d.verdel_file("wallpaper-a.bmp")) ? "wallpaper-a.bmp" : "wallpaper-b.bmp";
    std::vector<std::uint8_t> rgba(64u * 36u * 4u);
    ASSERT_TRUE(tx::paint_scene(tx::WorldKind::Verdel, 64, 36, std::round(hour * 12.0f) / 12.0f, 0.0f, rgba));
    const std::vector<std::uint8_t> want = tx::encode_bmp(rgba, 64, 36);
    EXPECT_EQ(read_text(d.verdel_file(file)), std::string(want.begin(), want.end()));

    // Once a picture decodes again, the pictures' own key holds: no render within the segment.
    d.system->set_picture("day", txtest::solid_picture(30, 30, 0, 0, 250));
    ASSERT_EQ(d.tick_through(service, 12.0f), RenderOutcome::Set);  // still keyed by the hour
    ASSERT_EQ(d.tick_through(service, 12.1f), RenderOutcome::Set);  // decoded: the segment's key
    service.tick(13.0f, 0.0f);
    EXPECT_FALSE(service.job_pending()) << "decoded pictures: one key for the segment";
}

// Catches the start that rendered twice where the pictures cannot be decoded: the first render
// was keyed by the pictures, painted, and the next frame's key by the hour differed, so the
// desktop got wallpaper-a and at once wallpaper-b of the same hour.
TEST(WallpaperService, UndecodablePicturesRenderTheHourOnce) {
    Desk d;
    const auto folder = *d.places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    for (const char* name : {"dawn.webp", "day.webp", "dusk.webp", "night.webp"}) write_text(folder / name, "");
    tx::WallpaperService service(VERDEL, d.system, d.places);
    ASSERT_EQ(d.tick_through(service, 2.0f), RenderOutcome::Set);
    for (const float hour : {2.0f, 2.01f, 2.04f}) {
        service.tick(hour, 0.0f);
        EXPECT_FALSE(service.job_pending()) << hour;
    }
    EXPECT_EQ(d.system->wallpaper(), tx::path_text(d.verdel_file("wallpaper-a.bmp")));
    EXPECT_FALSE(std::filesystem::exists(d.verdel_file("wallpaper-b.bmp")));
    // It shows the painter's landscape at its key's hour, as every later painted render does.
    std::vector<std::uint8_t> rgba(64u * 36u * 4u);
    ASSERT_TRUE(tx::paint_scene(tx::WorldKind::Verdel, 64, 36, 2.0f, 0.0f, rgba));
    const std::vector<std::uint8_t> want = tx::encode_bmp(rgba, 64, 36);
    EXPECT_EQ(read_text(d.verdel_file("wallpaper-a.bmp")), std::string(want.begin(), want.end()));
    // The next twelfth of an hour paints again.
    ASSERT_EQ(d.tick_through(service, 2.09f), RenderOutcome::Set);
    EXPECT_EQ(d.system->wallpaper(), tx::path_text(d.verdel_file("wallpaper-b.bmp")));
}

TEST(WallpaperService, CrossFadeOfTwoLandscapesLiesBetweenThem) {
    // The painter's dawn and day stand for decoded pictures of another shape than the screen.
    Desk d;
    const auto folder = *d.places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    for (const char* name : {"dawn.png", "day.png"}) write_text(folder / name, "");
    for (const auto& [name, hour] : {std::pair{"dawn", 6.4f}, std::pair{"day", 12.0f}}) {
        tx::DecodedPicture p;
        p.width = 688;
        p.height = 384;
        p.rgba.resize(688u * 384u * 4u);
        ASSERT_TRUE(tx::paint_scene(tx::WorldKind::Verdel, p.width, p.height, hour, 0.0f, p.rgba));
        d.system->set_picture(name, std::move(p));
    }
    d.system->set_screen(640, 400);
    tx::WallpaperService service(VERDEL, d.system, d.places);
    ASSERT_EQ(d.tick_through(service, 6.4f), RenderOutcome::Set);  // dawn alone
    const std::string dawn = read_text(d.verdel_file("wallpaper-a.bmp"));
    ASSERT_EQ(d.tick_through(service, 8.4f), RenderOutcome::Set);  // day alone
    const std::string day = read_text(d.verdel_file("wallpaper-b.bmp"));
    ASSERT_EQ(d.tick_through(service, 7.4f), RenderOutcome::Set);  // halfway
    const std::string mid = read_text(d.verdel_file("wallpaper-a.bmp"));
    ASSERT_EQ(mid.size(), 54u + 640u * 3u * 400u);
    ASSERT_EQ(dawn.size(), mid.size());
    ASSERT_EQ(day.size(), mid.size());
    // The same grain on all three: every byte within a few levels of the span between them,
    // but about the two suns, which the fade hides halfway.
    const std::array<tx::HiddenSun, 2> suns = tx::hidden_suns(service.shown());
    std::size_t outside = 0, hidden = 0;
    for (std::size_t i = 54; i < mid.size(); ++i) {
        const std::size_t pixel = (i - 54) / 3;
        const float x = static_cast<float>(pixel % 640) + 0.5f, y = 399.5f - static_cast<float>(pixel / 640);
        const bool about_a_sun = std::any_of(suns.begin(), suns.end(), [&](const tx::HiddenSun& sun) {
            return std::hypot(x - sun.x, y - sun.y) < tx::HIDDEN_SUN_ROUND * sun.radius;
        });
        hidden += about_a_sun;
        if (about_a_sun) continue;
        const int a = static_cast<unsigned char>(dawn[i]), b = static_cast<unsigned char>(day[i]);
        const int m = static_cast<unsigned char>(mid[i]);
        outside += m < std::min(a, b) - 3 || m > std::max(a, b) + 3;
    }
    EXPECT_EQ(outside, 0u);
    EXPECT_TRUE(suns[0].hide > 0.999f && suns[1].hide > 0.999f && hidden > 0) << "halfway: both suns hidden";
    std::filesystem::create_directories(TESSELLUX_TEST_PICTURES);
    std::filesystem::copy_file(d.verdel_file("wallpaper-a.bmp"), std::filesystem::path(TESSELLUX_TEST_PICTURES) / "wallpaper-cross-fade.bmp",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST(WallpaperService, CancelledFailedAndDeadRendersSetNothing) {
    Desk d;
    tx::WallpaperJob job;
    job.signal = std::make_shared<tx::RenderSignal>();
    job.system = d.system;
    job.places = d.places;
    job.world = VERDEL;
    job.bmp = d.verdel_file("wallpaper-a.bmp");
    job.width = 40;
    job.height = 24;
    // Switched off (or quitting) while it ran: written, never set.
    job.generation = tx::render_generation() - 1;
    EXPECT_EQ(tx::render_wallpaper(job), RenderOutcome::NotSet);
    EXPECT_TRUE(std::filesystem::exists(job.bmp));
    EXPECT_TRUE(d.system->set_paths().empty());
    EXPECT_FALSE(std::filesystem::exists(d.remembered()));
    // The painter cannot paint it: nothing written, nothing set.
    job.generation = tx::render_generation();
    job.world.scene = static_cast<tx::WorldKind>(200);
    job.bmp = d.verdel_file("wallpaper-b.bmp");
    EXPECT_EQ(tx::render_wallpaper(job), RenderOutcome::NoPicture);
    EXPECT_FALSE(std::filesystem::exists(job.bmp));
    EXPECT_TRUE(d.system->set_paths().empty());
    // The user's wallpaper cannot be remembered: the picture is not set.
    job.world = VERDEL;
    write_text(d.places.data_root / "Tessellux", "a file in the folder's place");
    EXPECT_EQ(tx::render_wallpaper(job), RenderOutcome::NotRemembered);
    EXPECT_TRUE(d.system->set_paths().empty());
    // The BMP cannot be written: nothing set.
    std::filesystem::remove(d.places.data_root / "Tessellux");
    std::filesystem::remove(job.bmp);
    std::filesystem::create_directories(job.bmp);  // a folder where the file goes
    EXPECT_EQ(tx::render_wallpaper(job), RenderOutcome::NotWritten);
    EXPECT_TRUE(d.system->set_paths().empty());

    // A render thread that faults: the tick sees it end, does not wait for it, and does not
    // try the same picture again until the key changes.
    Desk e;
    write_text(*e.places.appdata / "Tessellux" / "Wallpapers" / "verdel" / "day.jpg", "");
    e.system->throw_on_decode(true);
    tx::WallpaperService service(VERDEL, e.system, e.places);
    EXPECT_EQ(e.tick_through(service, 12.0f), RenderOutcome::Failed);
    service.tick(12.0f, 0.0f);
    EXPECT_FALSE(service.job_pending());
    EXPECT_TRUE(e.system->set_paths().empty());
    e.system->throw_on_decode(false);
    EXPECT_EQ(e.tick_through(service, 6.0f), RenderOutcome::Set);
}

TEST(WallpaperService, StartAndExitAmongWorlds) {
    struct Case {
        const char* what;
        std::optional<std::string> own_switch;
        bool remembered;
        bool cindral_on;  // cindral runs with its matching wallpaper on
        bool users_since;  // the user chose another wallpaper since the file was written
        bool restored_at_start;
        bool restored_at_exit;
        bool remembered_at_end;
    };
    const Case cases[] = {
        {"off, remembered, alone: restored before the first frame", "0", true, false, false, true, true, false},
        {"off, remembered, cindral shows its picture: left to cindral", "0", true, true, false, false, false, true},
        {"on, remembered: the first render takes over", std::nullopt, true, false, false, false, true, false},
        {"off, nothing remembered: nothing to do", "0", false, false, false, false, false, false},
        // A world ended by force left its file; the user picked a new picture since.
        {"off, stale at the start: dropped, the user's new picture stays", "0", true, false, true, false, false, false},
        {"on, stale at the exit: dropped, the user's new picture stays", std::nullopt, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        Desk d;
        if (c.own_switch) write_text(tx::switch_file_path(d.places.data_root, "Verdel"), *c.own_switch);
        if (c.remembered) write_text(d.remembered(), d.lake);
        const std::string shown = c.users_since ? d.picture("new.jpg") : std::string("C:\\x\\Cindral\\wallpaper-a.bmp");
        d.system->set_wallpaper(shown);
        if (c.cindral_on) d.system->set_running("CindralTray");
        tx::WallpaperService service(VERDEL, d.system, d.places);
        service.startup();
        EXPECT_EQ(d.system->wallpaper() == d.lake, c.restored_at_start) << c.what;
        service.on_exit();
        EXPECT_EQ(d.system->wallpaper() == d.lake, c.restored_at_exit) << c.what;
        EXPECT_EQ(std::filesystem::exists(d.remembered()), c.remembered_at_end) << c.what;
        if (c.users_since) {
            EXPECT_EQ(d.system->wallpaper(), shown) << c.what << ": the user's new picture";
        }
    }

    // The older per-world file moves to the shared place, unless that holds one already.
    Desk d;
    write_text(tx::old_original_wallpaper_path(d.places.data_root, "Verdel"), "C:\\old.jpg");
    tx::move_old_remembered_file(d.places.data_root, "Verdel");
    EXPECT_EQ(read_text(d.remembered()), "C:\\old.jpg");
    EXPECT_FALSE(std::filesystem::exists(tx::old_original_wallpaper_path(d.places.data_root, "Verdel")));
    write_text(tx::old_original_wallpaper_path(d.places.data_root, "Verdel"), "C:\\older.jpg");
    tx::move_old_remembered_file(d.places.data_root, "Verdel");
    EXPECT_EQ(read_text(d.remembered()), "C:\\old.jpg");
    EXPECT_FALSE(std::filesystem::exists(tx::old_original_wallpaper_path(d.places.data_root, "Verdel")));
}

}  // namespace
