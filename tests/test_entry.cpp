#include <gtest/gtest.h>

#include <vector>

#include "app/entry.h"
#include "support/files.h"
#include "test_helpers.h"

namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(Entry, Dispatch) {
    struct Case {
        std::vector<std::string> args;
        tx::DispatchKind kind;
        const char* world;
    } cases[] = {
        {{"tessellux.exe"}, tx::DispatchKind::Launcher, ""},
        {{"tessellux.exe", "--world", "verdel"}, tx::DispatchKind::World, "verdel"},
        {{"tessellux.exe", "--world"}, tx::DispatchKind::World, ""},
        {{"tessellux.exe", "--world", "verdel", "--stop-all"}, tx::DispatchKind::StopAll, ""},
        {{"tessellux.exe", "--stop-all", "--world", "verdel"}, tx::DispatchKind::StopAll, ""},
        {{"tessellux.exe", "--world", "fernith", "--world", "verdel"}, tx::DispatchKind::World, "fernith"},
        {{"tessellux.exe", "--home", "--world", "cindral", "--login"}, tx::DispatchKind::World, "cindral"},
        {{"tessellux.exe", "--World", "verdel"}, tx::DispatchKind::Launcher, ""},
    };
    for (const auto& c : cases) {
        const auto d = tx::decide_dispatch(c.args);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.world_id, c.world);
    }
}

TEST(Entry, WorldIdsAreExact) {
    EXPECT_EQ(tx::world_entry_index("verdel"), 0);
    EXPECT_EQ(tx::world_entry_index("petalune"), 5);
    EXPECT_EQ(tx::world_entry_index("VERDEL"), -1);
    EXPECT_EQ(tx::world_entry_index("snow-and-leaf"), -1);
    EXPECT_EQ(tx::world_entry_index(""), -1);
    EXPECT_EQ(tx::world_started_line(""), "world  started");  // two blanks for an empty id
    EXPECT_EQ(tx::world_role("verdel"), "world verdel");
}

TEST(Entry, ExtractionComparesOnlyTheLength) {
    txtest::TempFolder temp;
    const auto same = bytes("AAAA"), short_one = bytes("BBBBBB"), fresh = bytes("CCC");
    const tx::EmbeddedPicture table[] = {
        {"verdel\\dawn.webp", same},
        {"verdel\\day.webp", short_one},
        {"snowleaf\\autumn\\dusk.webp", fresh},
    };
    const auto base = temp.path() / "Tessellux" / "Wallpapers";
    std::filesystem::create_directories(base / "verdel");
    tx::write_file_atomic(base / "verdel" / "dawn.webp", "zzzz");  // right length, other content
    tx::write_file_atomic(base / "verdel" / "day.webp", "BBBBB");  // one byte short
    std::filesystem::create_directories(base / "snowleaf" / "autumn");
    tx::write_file_atomic(base / "snowleaf" / "autumn" / "dusk.part", "stale part");

    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    tx::extract_wallpapers(table);
    EXPECT_EQ(tx::read_file(base / "verdel" / "dawn.webp"), "zzzz");
    EXPECT_EQ(tx::read_file(base / "verdel" / "day.webp"), "BBBBBB");
    EXPECT_EQ(tx::read_file(base / "snowleaf" / "autumn" / "dusk.webp"), "CCC");
    EXPECT_FALSE(std::filesystem::exists(base / "snowleaf" / "autumn" / "dusk.part"));
    EXPECT_FALSE(std::filesystem::exists(base / "verdel" / "day.part"));
}

TEST(Entry, ExtractionFailuresStayWithTheirFile) {
    txtest::TempFolder temp;
    const auto data = bytes("XY");
    const tx::EmbeddedPicture table[] = {{"blocked\\dawn.webp", data}, {"fine\\dawn.webp", data}};
    tx::write_file_atomic(temp.path() / "blocked", "a file where a folder should be");
    tx::extract_wallpapers_to(temp.path(), table);
    EXPECT_EQ(tx::read_file(temp.path() / "fine" / "dawn.webp"), "XY");

    txtest::ScopedEnv none("APPDATA", std::nullopt);
    tx::extract_wallpapers(table);  // no APPDATA: nothing to do, nothing fails
}
