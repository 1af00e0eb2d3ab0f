#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/entry.h"
#include "app/world_dispatch.h"
#include "launcher/world_rows.h"
#include "shell/autostart.h"
#include "support/files.h"
#include "test_helpers.h"
#include "worlds/registry.h"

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
        {{"tessellux.exe", "--world"}, tx::DispatchKind::NoWorld, ""},
        {{"tessellux.exe", "--world", "verdl"}, tx::DispatchKind::NoWorld, "verdl"},
        {{"tessellux.exe", "--world", "VERDEL"}, tx::DispatchKind::NoWorld, "VERDEL"},
        {{"tessellux.exe", "--world", "snow-and-leaf"}, tx::DispatchKind::NoWorld, "snow-and-leaf"},
        {{"tessellux.exe", "--world", "--home"}, tx::DispatchKind::NoWorld, "--home"},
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

// The command line's ids are matched exactly; the launcher's second id runs nothing there.
TEST(Entry, WorldIdsAreExact) {
    EXPECT_EQ(tx::world_by_id("verdel"), tx::WorldKind::Verdel);
    EXPECT_EQ(tx::world_by_id("petalune"), tx::WorldKind::Petalune);
    EXPECT_EQ(tx::world_by_id("VERDEL"), std::nullopt);
    EXPECT_EQ(tx::world_by_id("snow-and-leaf"), std::nullopt);
    EXPECT_EQ(tx::world_by_id(""), std::nullopt);
    EXPECT_EQ(tx::world_by_any_id("snow-and-leaf"), tx::WorldKind::Snowleaf);
    EXPECT_EQ(tx::world_started_line(""), "world  started");  // two blanks for an empty id
    EXPECT_EQ(tx::world_role("verdel"), "world verdel");
    EXPECT_EQ(tx::no_world_line("verdl"), "there is no world 'verdl'");
    EXPECT_NE(tx::NO_WORLD_EXIT, 0) << "a mistyped id does not read as a world that ran";
}

// Catches a launcher card or a Run value that starts an id the entry takes for no world (the
// launcher's second id of snowleaf, say): every world's launcher arguments and autostart
// command dispatch to that world.
TEST(Entry, TheLauncherAndAutostartPassWorldIds) {
    for (const tx::launcher::WorldEntry& world : tx::launcher::WORLDS) {
        const std::array<std::string, 3> launched = tx::launcher::world_arguments(world);
        std::vector<std::string> args = {"tessellux.exe"};
        args.insert(args.end(), launched.begin(), launched.end());
        const tx::Dispatch from_launcher = tx::decide_dispatch(args);
        EXPECT_EQ(from_launcher.kind, tx::DispatchKind::World) << world.id;
        EXPECT_EQ(tx::world_by_id(from_launcher.world_id), world.kind);
        // The Run value's command line: the quoted path, then the switches.
        const std::string data = tx::autostart_data("C:\\Tessellux\\tessellux.exe", world.id, true);
        std::vector<std::string> words = {"tessellux.exe"};
        for (std::size_t at = data.find("\" ") + 2; at < data.size();) {
            const std::size_t end = std::min(data.find(' ', at), data.size());
            words.emplace_back(data.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_EQ(tx::decide_dispatch(words).kind, tx::DispatchKind::World) << data;
        EXPECT_EQ(tx::decide_dispatch(words).world_id, world.id);
    }
}

namespace {

// The id of the World a kind reaches, or nothing and the kind noted as missed.
struct Visit {
    std::optional<tx::WorldKind>* missed;
    template <tx::WorldCore W>
    std::string_view operator()() const {
        return W::ROW.id;
    }
    std::string_view missing(tx::WorldKind kind) const {
        *missed = kind;
        return {};
    }
};

}  // namespace

// Each kind reaches the World whose row is its own, or `missing` with that kind while its core
// is not built: a case that named the wrong World type would show here.
TEST(Entry, VisitWorldTakesEachKindToItsWorld) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        std::optional<tx::WorldKind> missed;
        const std::string_view reached = tx::visit_world(row.kind, Visit{&missed});
        if (reached.empty()) EXPECT_EQ(missed, row.kind) << row.id;
        else EXPECT_EQ(reached, row.id);
    }
    std::optional<tx::WorldKind> missed;
    EXPECT_EQ(tx::visit_world(tx::WorldKind::Verdel, Visit{&missed}), "verdel");
    EXPECT_EQ(missed, std::nullopt);
    EXPECT_TRUE(tx::visit_world(static_cast<tx::WorldKind>(6), Visit{&missed}).empty());
    EXPECT_EQ(missed, static_cast<tx::WorldKind>(6));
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
