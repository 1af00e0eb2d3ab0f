#include <gtest/gtest.h>

#include <vector>

#include "shell/shell_state.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

tx::StatusNumbers numbers(std::initializer_list<std::uint64_t> values) {
    tx::StatusNumbers n{};
    std::size_t i = 0;
    for (std::uint64_t v : values) n[i++] = v;
    return n;
}

}  // namespace

// The numbers over the monitors, each by its rule: verdel's blades add up past 2^32, its game
// counters wrap at 2^32 as the worlds' 32-bit counters do, its streak is the best one, not
// the sum; snowleaf's season is the first monitor's; with no monitor each number has its own
// value (snowleaf: winter).
TEST(ShellState, StatusOverMonitors) {
    const std::vector<tx::StatusNumbers> two = {numbers({0xFFFFFFFFull, 10, 0xFFFFFFFFull, 1, 0, 0, 3}),
                                                numbers({2, 5, 2, 1, 0, 0, 7})};
    EXPECT_EQ(tx::merge_status(verdel::SHELL, two), numbers({0x100000001ull, 15, 1, 2, 0, 0, 7}));
    EXPECT_EQ(tx::merge_status(verdel::SHELL, {}), tx::StatusNumbers{});

    const std::vector<tx::StatusNumbers> seasons = {numbers({1, 2, 3, 1, 0}), numbers({4, 5, 6, 2, 1})};
    EXPECT_EQ(tx::merge_status(snowleaf::SHELL, seasons), numbers({5, 7, 9, 1, 0}));
    EXPECT_EQ(tx::merge_status(snowleaf::SHELL, {}), numbers({0, 0, 0, 2, 0}));

    // Cindral's four counters are 32-bit sums, wrapping as the worlds' counters do.
    const std::vector<tx::StatusNumbers> lava = {numbers({0xFFFFFFFFull, 3, 0, 9}), numbers({2, 4, 1, 1})};
    EXPECT_EQ(tx::merge_status(cindral::SHELL, lava), numbers({1, 7, 1, 10}));
    EXPECT_EQ(tx::merge_status(cindral::SHELL, {}), tx::StatusNumbers{});

    const std::vector<tx::StatusNumbers> drifts = {numbers({0, 0, 0, 2, 30}), numbers({0, 0, 0, 1, 70})};
    EXPECT_EQ(tx::merge_status(petalune::SHELL, drifts), numbers({0, 0, 0, 3, 70}));
    EXPECT_EQ(tx::merge_status(dustmere::SHELL, {}), numbers({0, 0, 0, dustmere::DAY}));

    // Fernith's four counters are 32-bit: their sums wrap there.
    const std::vector<tx::StatusNumbers> eras = {numbers({1, 0xFFFFFFFFull, 3, 4}), numbers({2, 3, 4, 5})};
    EXPECT_EQ(tx::merge_status(fernith::SHELL, eras), numbers({3, 2, 7, 9}));
    EXPECT_EQ(tx::merge_status(fernith::SHELL, {}), tx::StatusNumbers{});
}

// The two grey lines: "Paused" replaces only the first; plurals follow the number; a brace
// that is no placeholder stays.
TEST(ShellState, StatusLines) {
    tx::SettingValues s = tx::default_settings(verdel::ROW.settings);
    const tx::StatusNumbers n = numbers({120, 7, 1, 2, 3, 4, 5});
    EXPECT_EQ(tx::status_lines(verdel::SHELL, s, n),
              (std::array<std::string, 2>{"120 blades, 7 flowers", "Catches 1 · streak 5 · fetches 2 · bubbles 3 · scuffles 4"}));
    s[verdel::Setting::Paused] = 1;
    EXPECT_EQ(tx::status_lines(verdel::SHELL, s, n)[0], "Paused");
    EXPECT_EQ(tx::status_lines(verdel::SHELL, s, n)[1], "Catches 1 · streak 5 · fetches 2 · bubbles 3 · scuffles 4");

    tx::SettingValues f = tx::default_settings(fernith::ROW.settings);
    EXPECT_EQ(tx::status_lines(fernith::SHELL, f, numbers({2, 14, 3, 7})),
              (std::array<std::string, 2>{"Fernith is running", "Meteors 2 · hatched 14 · hunts 3 · climbs 7"}));
    f[fernith::Setting::Paused] = 1;
    EXPECT_EQ(tx::status_lines(fernith::SHELL, f, numbers({2, 14, 3, 7}))[0], "Paused");

    struct Case { const char* text; const char* want; };
    const Case cases[] = {{"{0} ninja{s0}", "1 ninja"}, {"{1} ninja{s1}", "0 ninjas"}, {"{2} ninja{s2}", "2 ninjas"},
                          {"{x} {9} {s} {", "{x} {9} {s} {"}, {"{12}", "{12}"}, {"{0}{0}", "11"}};
    for (const Case& c : cases) EXPECT_EQ(tx::fill_status_template(c.text, numbers({1, 0, 2})), c.want) << c.text;
}

// The mode in force from the status numbers, and its value before the first scan: snowleaf's
// season setting, or the month when the setting is automatic.
TEST(ShellState, ModeInForce) {
    struct Case { std::uint64_t season; std::uint8_t mode; };
    for (const Case& c : {Case{0, snowleaf::AUTUMN}, Case{1, snowleaf::AUTUMN}, Case{2, snowleaf::WINTER},
                          Case{3, snowleaf::AUTUMN}, Case{200, snowleaf::AUTUMN}})
        EXPECT_EQ(tx::mode_in_force(snowleaf::SHELL, numbers({0, 0, 0, c.season})), c.mode) << c.season;
    EXPECT_EQ(tx::mode_in_force(snowleaf::SHELL, tx::merge_status(snowleaf::SHELL, {})), snowleaf::WINTER);
    for (std::uint64_t part : {0, 1, 2})
        EXPECT_EQ(tx::mode_in_force(dustmere::SHELL, numbers({0, 0, 0, part})), part);
    EXPECT_EQ(tx::mode_in_force(verdel::SHELL, numbers({5, 5, 5, 5, 5, 5, 5})), 0);

    // The season from the setting or the month; Christmas by the worlds' own rule, so that a
    // home window opened before Start in December lists the sleigh and one in April does not.
    struct Seed { std::uint8_t setting; std::uint8_t xmas; std::uint8_t month; std::uint64_t season, christmas; };
    const Seed seeds[] = {{0, 0, 1, 2, 0}, {0, 0, 3, 2, 0}, {0, 0, 4, 1, 0},  {0, 0, 11, 1, 0}, {0, 0, 12, 2, 1},
                          {0, 0, 0, 1, 0}, {0, 0, 13, 1, 0}, {1, 0, 1, 1, 0}, {2, 0, 7, 2, 0},  {2, 1, 7, 2, 1},
                          {0, 2, 12, 2, 0}, {1, 0, 12, 1, 1}};
    for (const Seed& c : seeds) {
        tx::SettingValues s = tx::default_settings(snowleaf::ROW.settings);
        s[snowleaf::Setting::Season] = c.setting;
        s[snowleaf::Setting::Xmas] = c.xmas;
        const tx::ShellState state = tx::initial_shell_state(snowleaf::SHELL, s, c.month);
        EXPECT_EQ(state.status[static_cast<std::size_t>(snowleaf::Status::Season)], c.season)
            << int(c.setting) << " in month " << int(c.month);
        EXPECT_EQ(state.status[static_cast<std::size_t>(snowleaf::Status::Christmas)], c.christmas)
            << "xmas " << int(c.xmas) << " in month " << int(c.month);
        EXPECT_EQ(state.settings, s);
    }
    // The flag seed of any row: its rule gets the setting of its slot and the month, and only
    // its own number is written; a rule-less row seeds nothing.
    tx::ShellRow stand_in;
    stand_in.flag_seed = {4, 2, [](std::uint8_t setting, std::uint8_t month) { return setting == 7 && month == 6; }};
    tx::SettingValues s{};
    s.bytes[2] = 7;
    EXPECT_EQ(tx::initial_shell_state(stand_in, s, 6).status, numbers({0, 0, 0, 0, 1}));
    EXPECT_EQ(tx::initial_shell_state(stand_in, s, 7).status, tx::StatusNumbers{});
    stand_in.flag_seed.status = static_cast<std::uint8_t>(tx::MAX_STATUS_NUMBERS);  // no such number: left alone
    EXPECT_EQ(tx::initial_shell_state(stand_in, s, 6).status, tx::StatusNumbers{});
    EXPECT_EQ(tx::initial_shell_state(verdel::SHELL, {}, 12).status, tx::StatusNumbers{});
}

// The pace and the hour by the settings, and the wallpaper level by the mode.
TEST(ShellState, PaceHourAndLevel) {
    struct Case {
        const tx::ShellRow* row;
        std::uint8_t speed, time;
        float pace, hour;
    };
    const Case cases[] = {
        {&verdel::SHELL, 0, 0, 1.0f, 13.0f},   {&verdel::SHELL, 1, 1, 20.0f, 14.5f},
        {&verdel::SHELL, 2, 2, 400.0f, 23.0f}, {&verdel::SHELL, 0, 3, 1.0f, 6.4f},
        {&verdel::SHELL, 0, 4, 1.0f, 18.3f},   {&snowleaf::SHELL, 0, 1, 0.6f, 14.5f},
        {&snowleaf::SHELL, 2, 4, 1.6f, 18.3f}, {&dustmere::SHELL, 0, 0, 0.7f, 17.8f},
        {&dustmere::SHELL, 2, 1, 1.5f, 12.5f}, {&dustmere::SHELL, 1, 3, 1.0f, 14.5f},
        {&dustmere::SHELL, 1, 5, 1.0f, 18.3f}, {&petalune::SHELL, 0, 2, 0.6f, 23.0f},
        {&fernith::SHELL, 0, 0, 1.0f, 13.0f},  {&fernith::SHELL, 1, 1, 20.0f, 14.5f},
        {&fernith::SHELL, 2, 2, 400.0f, 23.0f}, {&fernith::SHELL, 0, 3, 1.0f, 6.4f},
        {&fernith::SHELL, 0, 4, 1.0f, 18.3f},
        {&cindral::SHELL, 0, 0, 1.0f, 13.0f},   {&cindral::SHELL, 1, 1, 20.0f, 14.5f},  // 14:30 by the clock
        {&cindral::SHELL, 2, 2, 400.0f, 23.0f}, {&cindral::SHELL, 0, 3, 1.0f, 6.4f},    // always dawn
        {&cindral::SHELL, 0, 4, 1.0f, 18.3f},
    };
    for (const Case& c : cases) {
        tx::SettingValues s;
        s.bytes[c.row->roles.speed] = c.speed;
        s.bytes[c.row->roles.time] = c.time;
        EXPECT_FLOAT_EQ(tx::speed_factor(*c.row, s), c.pace) << c.row->world->id << ' ' << int(c.speed);
        EXPECT_FLOAT_EQ(tx::hour_of_day(*c.row, s, 14.5f), c.hour) << c.row->world->id << ' ' << int(c.time);
    }
    EXPECT_EQ(tx::wallpaper_level(snowleaf::SHELL, snowleaf::WINTER), 1.0f);
    EXPECT_EQ(tx::wallpaper_level(snowleaf::SHELL, snowleaf::AUTUMN), 0.0f);
    EXPECT_EQ(tx::wallpaper_level(verdel::SHELL, 0), 0.0f);
}

// What the fernith row decides for the frame loop: the pace and hour tables' roles, the
// processor load sampled for it, the hover sample's rule (not while a dinosaur is held), no
// per-monitor file, and the world action that is the core's own (a new era).
TEST(ShellState, FernithRoles) {
    const tx::ShellRow& row = fernith::SHELL;
    EXPECT_EQ(row.roles.paused, static_cast<std::uint8_t>(fernith::Setting::Paused));
    EXPECT_EQ(row.roles.react, static_cast<std::uint8_t>(fernith::Setting::React));
    EXPECT_EQ(row.roles.autoplay, static_cast<std::uint8_t>(fernith::Setting::Autoplay));
    EXPECT_EQ(row.roles.speed, static_cast<std::uint8_t>(fernith::Setting::Speed));
    EXPECT_EQ(row.roles.time, static_cast<std::uint8_t>(fernith::Setting::Time));
    EXPECT_TRUE(row.world->reads_cpu);
    EXPECT_EQ(row.world->hover.gain, 0.5f);
    EXPECT_EQ(row.world->hover.keep, 0.5f);
    EXPECT_EQ(row.world->hover.floor, 1.0 / 240.0);
    EXPECT_FALSE(row.world->hover.while_holding);
    EXPECT_FALSE(row.world->world_file.keeps_file());
    EXPECT_EQ(row.action.kind, tx::WorldActionKind::Core);
    EXPECT_EQ(row.mode.count, 1);
    EXPECT_EQ(tx::wallpaper_level(row, 0), 0.0f);
}

// What the petalune row decides beyond its menu: no processor load (of the PC signals only
// the microphone, by the react setting), the hover sample also while a ninja is carried so that
// the throw follows the carrying motion, no per-monitor file, "Blow everything off" as play 9 on
// every monitor, the wallpaper's level 0 and the help box's body as the user reads it.
TEST(ShellState, PetaluneRoles) {
    const tx::ShellRow& row = petalune::SHELL;
    EXPECT_EQ(row.roles.react, static_cast<std::uint8_t>(petalune::Setting::React));
    EXPECT_EQ(row.roles.time, static_cast<std::uint8_t>(petalune::Setting::Time));
    EXPECT_EQ(row.roles.speed, static_cast<std::uint8_t>(petalune::Setting::Speed));
    EXPECT_FALSE(row.world->reads_cpu);
    EXPECT_EQ(row.world->hover.gain, 0.5f);
    EXPECT_EQ(row.world->hover.keep, 0.5f);
    EXPECT_EQ(row.world->hover.floor, 1.0 / 240.0);
    EXPECT_TRUE(row.world->hover.while_holding);
    EXPECT_FALSE(row.world->world_file.keeps_file());
    EXPECT_EQ(row.world->icon_id, 15);
    EXPECT_EQ(row.world->shader_name, "fernith.hlsl");
    EXPECT_EQ(row.world->kind, tx::WorldKind::Petalune);
    EXPECT_EQ(row.world->folder, "Petalune");
    EXPECT_EQ(row.action.kind, tx::WorldActionKind::PlayEverywhere);
    EXPECT_EQ(row.action.play, 9);
    EXPECT_EQ(tx::wallpaper_level(row, 0), 0.0f);
    EXPECT_TRUE(row.intro.description.empty());
    EXPECT_EQ(row.intro.accent, (tx::Rgb{255, 140, 191}));
    ASSERT_EQ(row.help.size(), 1u);
    EXPECT_EQ(row.help[0].title, "Meet the ninjas");
    EXPECT_EQ(row.help[0].body.size(), 625u);
    EXPECT_NE(row.help[0].body.back(), '\n');
}

// The snowleaf row's values beyond its menu, as the start-up, the frame tick and the home window
// take them: its names and classes, icon 13, the shared shader source, scene 3 with the winter
// pictures at level 1 in winter and the autumn ones at 0, the processor load read, the hover
// sample also while holding, no per-monitor file, "Blow everything off" as play 6 on every
// monitor, the pace and hour tables and the introduction with "the taskbar".
TEST(ShellState, SnowleafRoles) {
    const tx::ShellRow& row = snowleaf::SHELL;
    EXPECT_EQ(row.world->id, "snowleaf");
    EXPECT_EQ(row.world->name, "Snowleaf");
    EXPECT_EQ(row.world->tray_class.view(), std::string_view("SnowleafTray"));
    EXPECT_EQ(row.world->overlay_class.view(), std::string_view("SnowleafOverlay"));
    EXPECT_EQ(row.world->folder, "Snowleaf");
    EXPECT_EQ(row.world->icon_id, 13);
    EXPECT_EQ(row.world->shader_name, "fernith.hlsl");
    EXPECT_EQ(row.world->kind, tx::WorldKind::Snowleaf);
    EXPECT_TRUE(row.world->reads_cpu);
    EXPECT_EQ(row.world->hover.gain, 0.5f);
    EXPECT_EQ(row.world->hover.keep, 0.5f);
    EXPECT_EQ(row.world->hover.floor, 1.0 / 240.0);
    EXPECT_TRUE(row.world->hover.while_holding);
    EXPECT_FALSE(row.world->world_file.keeps_file());
    EXPECT_EQ(row.action.kind, tx::WorldActionKind::PlayEverywhere);
    EXPECT_EQ(row.action.play, 6);
    EXPECT_EQ(tx::wallpaper_level(row, snowleaf::AUTUMN), 0.0f);
    EXPECT_EQ(tx::wallpaper_level(row, snowleaf::WINTER), 1.0f);
    EXPECT_EQ(std::vector<float>(row.speeds.begin(), row.speeds.end()), (std::vector<float>{0.6f, 1.0f, 1.6f}));
    EXPECT_EQ(std::vector<float>(row.hours.begin(), row.hours.end()),
              (std::vector<float>{13.0f, tx::HOUR_FROM_CLOCK, 23.0f, 6.4f, 18.3f}));
    EXPECT_EQ(row.play_id_base, 100u);
    EXPECT_NE(row.intro.description.find("Your windows and the taskbar are ledges"), std::string_view::npos);
    EXPECT_EQ(row.intro.description.find("Dock"), std::string_view::npos);
    EXPECT_EQ(row.intro.top, (tx::Rgb{13, 23, 56}));
    EXPECT_EQ(row.intro.bottom, (tx::Rgb{51, 87, 148}));
    EXPECT_EQ(row.intro.accent, (tx::Rgb{128, 224, 255}));
}
