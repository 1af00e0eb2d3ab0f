// The matching wallpaper's decisions: the switch file every world process reads alike, the
// keys that decide when a new picture is due, and which picture files a world uses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "shell/wallpaper.h"
#include "test_helpers.h"
#include "worlds/shell_rows.h"

namespace {

using tx::PictureName;

void touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(Wallpaper, SwitchIsOffOnlyForATrimmedZero) {
    // Other world processes read a world's file by the same rule: one table for all.
    const struct {
        std::optional<std::string> content;
        bool on;
    } cases[] = {
        {"0", false},  {" 0 \n", false}, {"\t0\r\n", false}, {"00", true}, {"off", true}, {"", true},
        {"1", true},   {"0 1", true},    {" \n", true},      {std::nullopt, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tx::switch_says_on(c.content), c.on) << (c.content ? "'" + *c.content + "'" : "no file");

    txtest::TempFolder root;
    EXPECT_TRUE(tx::read_wallpaper_switch(root.path(), "Verdel")) << "no file: on";
    ASSERT_TRUE(tx::write_wallpaper_switch(root.path(), "Verdel", false));
    EXPECT_FALSE(tx::read_wallpaper_switch(root.path(), "Verdel"));
    EXPECT_FALSE(std::filesystem::exists(root.path() / "Verdel" / "wallpaper.txt.tmp")) << "written through a rename";
    ASSERT_TRUE(tx::write_wallpaper_switch(root.path(), "Verdel", true));
    EXPECT_TRUE(tx::read_wallpaper_switch(root.path(), "Verdel"));
    // A folder in the file's place cannot be read: on.
    std::filesystem::create_directories(root.path() / "Cindral" / "wallpaper.txt");
    EXPECT_TRUE(tx::read_wallpaper_switch(root.path(), "Cindral"));
}

TEST(Wallpaper, KeysAtTheKeyframesAndBetween) {
    // Picture codes: dawn 0, day 1, dusk 2, night 3.
    const struct {
        float hour;
        std::int32_t key;
    } cases[] = {
        {12.0f, 1100},  // day alone
        {0.0f, 3300},  {24.0f, 3300}, {4.8f, 3300}, {6.4f, 0},     {8.4f, 1100},
        {16.4f, 1100}, {18.3f, 2200}, {20.2f, 3300}, {23.9f, 3300},
        {5.6f, 12 + 3000 + 0},       // night to dawn, halfway
        {7.4f, 12 + 0 + 100},        // dawn to day, halfway
        {17.35f, 12 + 1000 + 200},   // day to dusk, halfway
        {19.25f, 12 + 2000 + 300},   // dusk to night, halfway
        {36.0f, 1100}, {-12.0f, 1100},  // wrapped into the day
        {std::numeric_limits<float>::quiet_NaN(), 3300},
        {std::numeric_limits<float>::infinity(), 3300},
    };
    for (const auto& c : cases) EXPECT_EQ(tx::wallpaper_key(c.hour, true), c.key) << c.hour;

    // Across every keyframe the end of one segment and the start of the next give one key,
    // so no render starts at the boundary itself.
    for (const tx::WallpaperKeyframe& k : tx::WALLPAPER_KEYFRAMES) {
        if (k.hour <= 0.0f || k.hour >= 24.0f) continue;
        const float before = std::nextafter(k.hour, 0.0f), after = std::nextafter(k.hour, 24.0f);
        EXPECT_EQ(tx::wallpaper_key(before, true), tx::wallpaper_key(k.hour, true)) << k.hour;
        EXPECT_EQ(tx::wallpaper_key(after, true), tx::wallpaper_key(k.hour, true)) << k.hour;
    }
    // At most 24 steps a segment: a day of minutes gives few distinct keys.
    std::set<std::int32_t> keys;
    for (int minute = 0; minute < 24 * 60; ++minute) keys.insert(tx::wallpaper_key(static_cast<float>(minute) / 60.0f, true));
    EXPECT_LE(keys.size(), 7u * 24u);
    EXPECT_GT(keys.size(), 60u);

    // Without pictures: the hour in twelfths.
    EXPECT_EQ(tx::wallpaper_key(12.0f, false), 144);
    EXPECT_EQ(tx::wallpaper_key(12.04f, false), 144);
    EXPECT_EQ(tx::wallpaper_key(12.05f, false), 145);
    EXPECT_EQ(tx::wallpaper_key(23.99f, false), 288);
    EXPECT_EQ(tx::wallpaper_key(-1.0f, false), 276);
    EXPECT_EQ(tx::wallpaper_key(std::numeric_limits<float>::quiet_NaN(), false), 0);
}

TEST(Wallpaper, BlendFollowsTheSegments) {
    const tx::KeyframeBlend noon = tx::keyframe_blend(12.0f);
    EXPECT_EQ(noon.from, PictureName::Day);
    EXPECT_EQ(noon.to, PictureName::Day);
    const tx::KeyframeBlend dawn = tx::keyframe_blend(5.6f);
    EXPECT_EQ(dawn.from, PictureName::Night);
    EXPECT_EQ(dawn.to, PictureName::Dawn);
    EXPECT_NEAR(dawn.s, 0.5f, 1e-5f);
    const tx::KeyframeBlend early = tx::keyframe_blend(6.0f);  // b = 0.75: smoothstep 0.84375
    EXPECT_NEAR(early.s, 0.84375f, 1e-5f);
    const tx::KeyframeBlend nan = tx::keyframe_blend(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(nan.found);
    EXPECT_EQ(nan.from, PictureName::Night);
    EXPECT_EQ(nan.s, 0.0f);
    EXPECT_EQ(tx::level_step(0.5f), 10);
    EXPECT_EQ(tx::level_step(-3.0f), 0);
    EXPECT_EQ(tx::level_step(7.0f), 20);
    EXPECT_EQ(tx::level_step(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Wallpaper, PictureStandInsEndWithEveryName) {
    using P = PictureName;
    tx::WallpaperSources only_night{};
    only_night[3] = "night.jpg";
    for (const P name : tx::PICTURE_NAMES) EXPECT_EQ(tx::pick_picture_name(only_night, name), P::Night) << "every hour shows it";

    // Each requested name with the rest missing but one: the order of the fallback lists.
    const struct {
        P requested;
        std::array<P, 4> order;
    } lists[] = {
        {P::Night, {P::Night, P::Dusk, P::Dawn, P::Day}},
        {P::Dusk, {P::Dusk, P::Dawn, P::Night, P::Day}},
        {P::Day, {P::Day, P::Dawn, P::Dusk, P::Night}},
        {P::Dawn, {P::Dawn, P::Dusk, P::Day, P::Night}},
    };
    for (const auto& l : lists) {
        tx::WallpaperSources all{};
        for (const P p : tx::PICTURE_NAMES) all[static_cast<std::size_t>(p)] = std::string(tx::picture_file_stem(p));
        for (const P expected : l.order) {
            EXPECT_EQ(tx::pick_picture_name(all, l.requested), expected);
            all[static_cast<std::size_t>(expected)].reset();
        }
        EXPECT_FALSE(tx::pick_picture_name(all, l.requested).has_value());
    }
}

TEST(Wallpaper, SourcesByFolderOrderExtensionAndSeason) {
    txtest::TempFolder root;
    tx::WallpaperPlaces places;
    places.data_root = root.path() / "appdata";
    places.appdata = root.path() / "appdata";
    places.exe_folder = root.path() / "app" / "bin";
    const tx::WorldWallpaper verdel = tx::world_wallpaper(tx::shell_row(tx::WorldKind::Verdel));
    const tx::WorldWallpaper snowleaf = tx::world_wallpaper(tx::shell_row(tx::WorldKind::Snowleaf));
    EXPECT_EQ(verdel.id, "verdel");
    EXPECT_EQ(verdel.folder, "Verdel");
    for (const tx::ShellRow& row : tx::SHELL_ROWS)
        EXPECT_EQ(tx::world_wallpaper(row).seasons, row.world->kind == tx::WorldKind::Snowleaf) << row.world->id;

    EXPECT_FALSE(tx::find_wallpaper_sources(places, verdel, 0.0f).has_value()) << "no picture anywhere";

    // The last candidate: the executable's own Wallpapers folder, without the id.
    touch(places.exe_folder / "Wallpapers" / "night.png");
    auto found = tx::find_wallpaper_sources(places, verdel, 0.0f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[3], places.exe_folder / "Wallpapers" / "night.png");
    // The folder beside the executable's comes before it.
    touch(root.path() / "app" / "Wallpapers" / "verdel" / "day.bmp");
    found = tx::find_wallpaper_sources(places, verdel, 0.0f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[1], root.path() / "app" / "Wallpapers" / "verdel" / "day.bmp");
    EXPECT_FALSE((*found)[3].has_value()) << "one folder gives the result, not a mix";
    // APPDATA's extracted pictures come first, and .jpg before .webp.
    const auto extracted = *places.appdata / "Tessellux" / "Wallpapers" / "verdel";
    touch(extracted / "dawn.webp");
    touch(extracted / "dawn.jpg");
    touch(extracted / "dusk.webp");
    found = tx::find_wallpaper_sources(places, verdel, 0.0f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[0], extracted / "dawn.jpg");
    EXPECT_EQ((*found)[2], extracted / "dusk.webp");
    EXPECT_FALSE((*found)[1].has_value());
    // Without APPDATA that folder is not looked in.
    places.appdata.reset();
    found = tx::find_wallpaper_sources(places, verdel, 0.0f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[1], root.path() / "app" / "Wallpapers" / "verdel" / "day.bmp");
    places.appdata = places.data_root;

    // Snowleaf's season by level: autumn below 0.5, winter from it.
    const auto snow = *places.appdata / "Tessellux" / "Wallpapers" / "snowleaf";
    touch(snow / "autumn" / "day.webp");
    touch(snow / "winter" / "night.webp");
    found = tx::find_wallpaper_sources(places, snowleaf, 0.49f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[1], snow / "autumn" / "day.webp");
    found = tx::find_wallpaper_sources(places, snowleaf, 0.5f);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[3], snow / "winter" / "night.webp");
    EXPECT_FALSE((*found)[1].has_value());
    // Snowleaf's pictures never come from the folder without its season.
    touch(snow / "dawn.webp");
    found = tx::find_wallpaper_sources(places, snowleaf, 1.0f);
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE((*found)[0].has_value());

    // No executable folder known: nothing is looked up relative to the working folder.
    tx::WallpaperPlaces bare;
    const auto folders = tx::wallpaper_folders(bare, verdel, 0.0f);
    for (const auto& f : folders) EXPECT_FALSE(f.has_value());
}

}  // namespace
