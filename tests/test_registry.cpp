// The per-world lists that live outside C++ and so outside the compiler's reach: each names
// every registered world, and only those.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "worlds/registry.h"

namespace {

const std::filesystem::path WINE_CASES = std::filesystem::path(TESSELLUX_SOURCE_DIR) / "tests" / "wine" / "cases";

// The rows of the Wine desktop case's world table (tests/wine/cases/desktop.sh, the lines of
// its WORLDS document): the world id of each row with the class prefix it names.
std::multimap<std::string, std::string> wine_desktop_rows() {
    std::ifstream file(WINE_CASES / "desktop.sh");
    std::multimap<std::string, std::string> rows;
    std::string line;
    bool inside = false;
    while (std::getline(file, line)) {
        if (!inside) {
            inside = line.ends_with("<<'WORLDS'");
            continue;
        }
        if (line == "WORLDS") break;
        std::istringstream words(line);
        std::string id, prefix;
        if (words >> id >> prefix) rows.emplace(id, prefix);
    }
    return rows;
}

// A world without its row there would never be run on the Wine desktop, and nothing would say so.
TEST(Registry, TheWineDesktopCaseRunsEveryWorldOnce) {
    const auto rows = wine_desktop_rows();
    ASSERT_FALSE(rows.empty()) << "no WORLDS table in tests/wine/cases/desktop.sh";
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const std::string id(row.id);
        EXPECT_EQ(rows.count(id), 1u) << id;
        if (const auto found = rows.find(id); found != rows.end()) {
            EXPECT_EQ(found->second, row.class_prefix) << id;
        }
    }
    for (const auto& [id, prefix] : rows) EXPECT_TRUE(tx::world_by_id(id).has_value()) << "a row of no world: " << id;
}

// The worlds the real executable runs under Wine: those of a case of their own (whose first
// line says "# The <id> world ... with the real executable") and those of the list the worlds
// case runs ("for id_name in <id>:<Name> ...").
std::set<std::string> wine_world_cases() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(WINE_CASES)) {
        std::ifstream file(entry.path());
        std::string line;
        for (bool first = true; std::getline(file, line); first = false) {
            std::istringstream words(line);
            std::string a, b, id, what;
            if (first && words >> a >> b >> id >> what && a == "#" && b == "The" && (what == "world" || what == "world,") &&
                line.find("with the real executable") != std::string::npos)
                ids.insert(id);
            if (line.starts_with("for id_name in ")) {
                std::istringstream pairs(line.substr(15));
                for (std::string pair; pairs >> pair && pair != "do";) ids.insert(pair.substr(0, pair.find(':')));
            }
        }
    }
    return ids;
}

// A world no case starts with the real executable has its tray, menu and settings file on
// Windows checked by nothing.
TEST(Registry, TheRealExecutableRunsEveryWorldUnderWine) {
    const std::set<std::string> ids = wine_world_cases();
    for (const tx::WorldRow& row : tx::WORLD_ROWS) EXPECT_EQ(ids.count(std::string(row.id)), 1u) << row.id;
    for (const std::string& id : ids) EXPECT_TRUE(tx::world_by_id(id).has_value()) << "a case of no world: " << id;
}

}  // namespace
