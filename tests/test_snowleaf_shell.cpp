// The snowleaf world in the generic shell on the simulated desktop: the mode the menus show
// follows the season the worlds report (through a season command and a change of month), the
// Christmas state reaches the menu from the first monitor's world, "Blow everything off" runs
// on every monitor without a beep, and a long run changing the season from the menu every
// simulated hour keeps every world and its frame sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/commands.h"
#include "shell/menu_model.h"
#include "shell/shell_state.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "support/settings_file.h"
#include "world_faults.h"
#include "worlds/snowleaf/shell_row.h"
#include "worlds/snowleaf/world.h"

namespace {

using snowleaf::World;

std::unique_ptr<sim::Simulation<World>> desktop(const std::string& text, std::uint8_t season, std::uint8_t xmas,
                                                float speed = 1.0f) {
    std::string error;
    const auto scenario = sim::parse_scenario(text, "snowleaf shell", error);
    EXPECT_TRUE(scenario) << error;
    if (!scenario) return nullptr;
    sim::RunnerOptions options;
    options.speed = speed;
    options.autoplay = false;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[snowleaf::Setting::Season] = season;
    settings[snowleaf::Setting::Xmas] = xmas;
    options.settings = settings;
    return std::make_unique<sim::Simulation<World>>(*scenario, 12.0f, options);
}

std::uint64_t status(const sim::Simulation<World>& s, snowleaf::Status n) {
    return s.shell.status[static_cast<std::size_t>(n)];
}

// The texts of the Play submenu the tray would show now.
std::vector<std::string> plays_shown(const sim::Simulation<World>& s) {
    tx::MenuInputs in;
    in.settings = s.shell.settings;
    in.status = s.shell.status;
    const tx::Menu menu = tx::build_tray_menu(snowleaf::SHELL, in);
    std::vector<std::string> out;
    for (const tx::MenuItem& item : menu)
        if (item.text == "Play")
            for (const tx::MenuItem& p : item.items)
                if (p.id != 0) out.push_back(p.text);
    return out;
}

float pile_total(const World& w) {
    float t = 0.0f;
    for (const snowleaf::Surface& s : w.common.surfaces)
        for (const float c : s.cells) t += c;
    return t;
}

constexpr const char* ONE_MONITOR =
    "0 monitor main 0 0 1920 1080 scale 1\n"
    "0 taskbar main bottom 48\n"
    "0 open editor 200 300 900 500\n"
    "0 month 11\n";

}  // namespace

// The season in force is the worlds' (1 autumn, 2 winter), taken at each scan: a season command
// shows in the menu and the wallpaper only once a scan has brought the worlds' answer, and the
// automatic season follows the month.
TEST(SnowleafShell, TheModeFollowsTheWorldsSeason) {
    const std::string text = std::string(ONE_MONITOR) +
                             "2 command 72\n"   // winter
                             "4 command 70\n"   // automatic, in November: autumn
                             "6 month 12\n"     // automatic, in December: winter
                             "8 command 71\n";  // autumn
    auto s = desktop(text, 0, 2);
    ASSERT_TRUE(s);
    struct Check { double at; std::uint64_t season; std::uint8_t mode; const char* third_play; };
    const Check checks[] = {{1.0, 1, snowleaf::AUTUMN, "Leaf whirlwind"},
                            {3.0, 2, snowleaf::WINTER, "Shooting star"},
                            {5.0, 1, snowleaf::AUTUMN, "Leaf whirlwind"},
                            {7.0, 2, snowleaf::WINTER, "Shooting star"},
                            {9.0, 1, snowleaf::AUTUMN, "Leaf whirlwind"}};
    for (const Check& c : checks) {
        s->run_until(c.at);
        EXPECT_EQ(status(*s, snowleaf::Status::Season), c.season) << "at " << c.at << " s";
        EXPECT_EQ(tx::mode_in_force(snowleaf::SHELL, s->shell.status), c.mode) << "at " << c.at << " s";
        EXPECT_EQ(snowleaf::season_bit(s->runner.world(0).season_now), c.season) << "at " << c.at << " s";
        // The matching wallpaper's winter pictures in winter, the autumn ones otherwise.
        EXPECT_EQ(s->shell_host.wallpaper_level, c.mode == snowleaf::WINTER ? 1.0f : 0.0f) << "at " << c.at << " s";
        const std::vector<std::string> plays = plays_shown(*s);
        ASSERT_GT(plays.size(), 2u);
        EXPECT_EQ(plays[2], c.third_play) << "at " << c.at << " s";
    }
    // Right after the command, before a scan, the menu still shows the season in force.
    tx::run_command(snowleaf::SHELL, s->shell, 72);  // as the tray's menu runs it
    EXPECT_EQ(plays_shown(*s)[2], "Leaf whirlwind");
    s->run_until(9.2);
    EXPECT_EQ(plays_shown(*s)[2], "Shooting star");
}

// Christmas in the menu is the first monitor's world's: automatic, it comes with December;
// switched off or on from the menu it follows at the next scan; the sleigh shows only in winter.
TEST(SnowleafShell, ChristmasFromTheWorlds) {
    const std::string text = std::string(ONE_MONITOR) +
                             "2 month 12\n"
                             "4 command 92\n"   // off
                             "6 command 91\n"   // on
                             "8 command 71\n";  // autumn
    auto s = desktop(text, 2, 0);
    ASSERT_TRUE(s);
    struct Check { double at; std::uint64_t christmas; bool sleigh; };
    const Check checks[] = {{1.0, 0, false}, {3.0, 1, true}, {5.0, 0, false}, {7.0, 1, true}, {9.0, 1, false}};
    for (const Check& c : checks) {
        s->run_until(c.at);
        EXPECT_EQ(status(*s, snowleaf::Status::Christmas), c.christmas) << "at " << c.at << " s";
        const std::vector<std::string> plays = plays_shown(*s);
        EXPECT_EQ(std::count(plays.begin(), plays.end(), "Santa's sleigh"), c.sleigh ? 1 : 0) << "at " << c.at << " s";
    }
}

// The top-level "Blow everything off" is play 6 on every monitor, with no beep even where a
// world has nothing to blow; the Play item of the same name plays on the monitor under the
// cursor only.
TEST(SnowleafShell, BlowEverythingOffOnEveryMonitor) {
    std::string error;
    const auto scenario = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "two-monitors.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::RunnerOptions options;
    options.speed = 1.6f;
    options.autoplay = false;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[snowleaf::Setting::Season] = 2;
    settings[snowleaf::Setting::Intensity] = 2;
    options.settings = settings;
    sim::Simulation<World> s(*scenario, 12.0f, options);
    s.run_until(40.0);
    ASSERT_EQ(s.runner.size(), 2u);
    const float before[2] = {pile_total(s.runner.world(0)), pile_total(s.runner.world(1))};
    ASSERT_GT(before[0], 0.0f);
    ASSERT_GT(before[1], 0.0f);
    const std::uint64_t beeps = s.shell_host.beeps;
    tx::run_command(snowleaf::SHELL, s.shell, 12);
    s.run_until(40.1);
    EXPECT_LT(pile_total(s.runner.world(0)), 0.5f * before[0]);
    EXPECT_LT(pile_total(s.runner.world(1)), 0.5f * before[1]);
    // Again at once, with the piles gone: still no beep.
    tx::run_command(snowleaf::SHELL, s.shell, 12);
    s.run_until(40.2);
    EXPECT_EQ(s.shell_host.beeps, beeps);
    EXPECT_EQ(s.runner.counts().refused_plays, 0u);
}

// The shell's frame loop with this row for a long while: the season changed from the menu
// every period (autumn, winter, automatic in turn, the month moving on), Christmas switched, the
// time of day run through, a window dragged, a play asked for, the world paused now and then;
// after every frame the world keeps what must always hold, the shell shows the mode its world
// reports, and the frame is whole and within its bound. At the lively pace the suite lives
// eight periods of 40 s; TESSELLUX_SOAK=week lives sixty of a minute.
TEST(SnowleafShell, SeasonsChangedFromTheMenuAgainAndAgain) {
    const char* soak = std::getenv("TESSELLUX_SOAK");
    const bool long_run = soak != nullptr && std::strcmp(soak, "week") == 0;
    const int periods = long_run ? 60 : 8;
    const double period = long_run ? 60.0 : 40.0;
    std::string text =
        "0 monitor main 0 0 1920 1080 scale 1\n"
        "0 taskbar main bottom 48\n"
        "0 open a 120 160 900 620\n"
        "0 open b 700 420 760 420\n"
        "0 open c 1500 200 360 640\n";
    for (int h = 0; h < periods; ++h) {
        const double t = h * period;
        text += std::to_string(t + 1.0) + " command " + std::to_string(70 + (h + 1) % 3) + "\n";
        text += std::to_string(t + 2.0) + " command " + std::to_string(90 + h % 3) + "\n";
        text += std::to_string(t + 3.0) + " command " + std::to_string(60 + h % 5) + "\n";
        text += std::to_string(t + 4.0) + " month " + std::to_string(1 + (h * 5) % 12) + "\n";
        text += std::to_string(t + 5.0) + " drag a " + std::to_string(100 + (h * 211) % 1000) + " 200 1.5\n";
        text += std::to_string(t + 10.0) + " play " + std::to_string(1 + h % 15) + "\n";
        if (h % 4 == 3) {
            text += std::to_string(t + 20.0) + " pause on\n";
            text += std::to_string(t + 25.0) + " pause off\n";
        }
    }
    auto s = desktop(text, 0, 0, 1.6f);
    ASSERT_TRUE(s);
    const double end = periods * period;
    std::uint64_t frames = 0, scans = 0, winters = 0, autumns = 0;
    std::size_t most_vertices = 0;
    while (s->desktop.now() < end) {
        const double wait = s->runner.frame();
        s->desktop.advance_to(s->desktop.now() + std::max(wait, 0.001));
        ++frames;
        const World& w = s->runner.world(0);
        const std::string at = "at " + std::to_string(s->desktop.now()) + " s";
        ASSERT_EQ(fixtures::world_fault(w), "") << at;
        ASSERT_EQ(fixtures::mesh_fault(w.common.frame, fixtures::vertex_bound(w)), "") << at;
        ASSERT_EQ(fixtures::mesh_fault(w.common.lift, fixtures::vertex_bound(w)), "") << at;
        most_vertices = std::max(most_vertices, w.common.frame.size());
        if (s->runner.counts().scans != scans) {
            scans = s->runner.counts().scans;
            const std::uint8_t mode = tx::mode_in_force(snowleaf::SHELL, s->shell.status);
            const bool winter = w.season_now == snowleaf::Season::Winter;
            ASSERT_EQ(mode, winter ? snowleaf::WINTER : snowleaf::AUTUMN) << at;
            (winter ? winters : autumns) += 1;
        }
    }
    std::printf("%llu frames, %llu scans in winter and %llu in autumn, at most %zu vertices\n",
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(winters),
                static_cast<unsigned long long>(autumns), most_vertices);
    EXPECT_GT(winters, 0u);
    EXPECT_GT(autumns, 0u);
}
