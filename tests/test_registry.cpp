// The per-world lists that live outside C++ and so outside the compiler's reach: each names
// every registered world, and only those.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "worlds/registry.h"

namespace {

// The rows of the Wine desktop case's world table (tests/wine/cases/desktop.sh, the lines of
// its WORLDS document): the world id of each row with the class prefix it names.
std::multimap<std::string, std::string> wine_desktop_rows() {
    std::ifstream file(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "tests" / "wine" / "cases" / "desktop.sh");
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

}  // namespace
