// The frontier town over long runs: an hour at 60 frames a second on the shared desk
// (fixtures/world_hour.h) with the cursor sampled also while something is held, several pointer
// moves a frame, throws, leads, lifts and every play (the week under every setting is the shared
// harness's too, with this world's hooks in fixtures/world_life.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/math.h"
#include "dustmere_helpers.h"
#include "shell/home_model.h"
#include "shell/hotkeys.h"
#include "shell/menu_model.h"
#include "shell/shell_state.h"
#include "support/settings_file.h"
#include "world_hour.h"
#include "worlds/dustmere/shell_row.h"

namespace {

using namespace dustmere_test;

// The desktop of the soaks: the shared desk (fixtures/world_hour.h) with one window narrowed
// or widened every third minute.
hour::Desk town_desk() {
    hour::Desk desk({window(11, 120, 360, 900, 520), window(12, 700, 520, 760, 420), window(13, 1500, 300, 360, 640)});
    desk.narrow = [](tx::WindowRect& moving, const hour::Frame& f) {
        if (f.in_minute == 0 && f.minute % 3 == 1) moving.w = f.minute % 6 == 1 ? moving.w - 120.0f : moving.w + 120.0f;
    };
    return desk;
}

// The pointer's gestures, a few moves each frame as a mouse reports them: a throw of whatever
// is under it, a horse led by the nose, and a horse lifted and dropped onto a window.
struct Hand {
    int stage = -1;
    int kind = 0;
    float x = 0.0f, y = 0.0f;
    std::uint64_t presses = 0, lifts = 0, throws = 0;

    bool find(const World& w) {
        for (const dustmere::Tumbleweed& t : w.tumbleweeds)
            if (t.x > 0.0f && t.x < w.common.width) return x = t.x, y = t.y, true;
        for (const Horse& h : w.horses)
            if (!h.leaving && h.state != HorseState::Airborne && !h.shot && !h.rider && w.hit_test(h.x, h.y - 10.0f))
                return x = h.x, y = h.y - 10.0f, true;
        return false;
    }

    void frame(World& w, std::uint64_t n) {
        if (stage < 0) {
            if (n % 240 != 120 || tx::holding(w) || !find(w)) return;
            kind = static_cast<int>(n / 240 % 3);
            if (w.pointer_down(x, y)) ++presses;
            stage = 0;
            return;
        }
        for (int m = 0; m < 3; ++m) {
            switch (kind) {
                case 0: x += 6.0f, y -= 4.0f; break;      // a throw up and right
                case 1: x += 3.0f; break;                 // led along
                default: y -= 5.0f, x -= 1.0f; break;     // lifted
            }
            w.pointer_move(x, y);
        }
        if (w.common.hold.kind == dustmere::HoldKind::CarriedHorse) ++lifts;
        if (++stage >= 40) {
            if (w.common.hold.kind == dustmere::HoldKind::Tumbleweed) ++throws;
            w.pointer_up(x, y);
            stage = -1;
        }
    }
};

TEST(DustmereSim, AnHourAtSixtyFramesWithThrowsLeadsAndLifts) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    w.common.inputs.settings[dustmere::Setting::Horses] = 6;
    w.common.inputs.idle_secs = 20.0f;
    hour::Desk desk = town_desk();
    struct Hooks {
        Hand hand;
        void scan(World& w, const hour::Frame&) { tx::sample_pointer(w, hand.x, hand.y, true); }
        void act(World& w, const hour::Frame& f) {
            w.common.inputs.hour = f.hour_of_day(10.0);  // a day every hour
            if (f.n % 1200 == 600) w.play(static_cast<std::uint32_t>(1 + (f.n / 1200) % 18));
            hand.frame(w, f.n);
        }
        std::string check(const World&, const hour::Frame&) { return {}; }
    } hooks;
    hour::live_an_hour(w, desk, hooks);
    EXPECT_GT(hooks.hand.presses, 50u);
    EXPECT_GT(hooks.hand.lifts, 0u);
    EXPECT_GT(hooks.hand.throws, 0u);
    EXPECT_GT(w.standoffs, 5u);
    EXPECT_GT(w.brawls, 0u);
    EXPECT_GT(w.trains, 0u);
}

// The shell's side of two days: the hour moving as "Follow my clock" moves it, plays started
// now and then, and at every window scan (every third frame) the menus built from the town's
// status as the shell builds them. The Play list, the quick menu, the home page's tiles and
// Ctrl+Alt+Shift+9 follow the one night rule; the status line counts what the town counts.
TEST(DustmereSim, TheShellsMenusFollowTheTownThroughTwoDays) {
    const tx::ShellRow& row = dustmere::SHELL;
    const tx::HotkeyTable keys = tx::hotkey_table(row);
    const tx::SettingValues settings = tx::default_settings(dustmere::ROW.settings);
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    w.common.inputs.idle_secs = 30.0f;
    w.common.inputs.settings[dustmere::Setting::Horses] = 3;
    w.set_windows(town_desk().windows);
    const std::uint64_t frames = 2 * 24 * 60 * 6;  // ten frames a simulated minute
    std::uint64_t days = 0, nights = 0, between = 0;
    for (std::uint64_t n = 0; n < frames; ++n) {
        w.common.inputs.hour = static_cast<float>(std::fmod(static_cast<double>(n) / (60.0 * 6.0), 24.0));
        if (n % 600 == 0) w.play(static_cast<std::uint32_t>(1 + (n / 600) % 18));
        w.step(0.1f);
        if (n % 3 != 0) continue;
        const tx::StatusNumbers status = tx::merge_status(row, std::vector<tx::StatusNumbers>{w.status()});
        const std::uint8_t mode = tx::mode_in_force(row, status);
        const float night = dustmere::town_night(w.common.inputs.hour);
        const std::uint8_t want = night > 0.55f ? dustmere::NIGHT : (night < 0.3f ? dustmere::DAY : dustmere::BETWEEN);
        ASSERT_EQ(mode, want) << "at " << w.common.inputs.hour;
        (mode == dustmere::DAY ? days : mode == dustmere::NIGHT ? nights : between) += 1;
        const tx::Menu menu = tx::build_tray_menu(row, {settings, status});
        std::vector<std::uint32_t> extra;
        std::size_t plays = 0;
        for (const tx::MenuItem& item : menu)
            if (item.kind == tx::MenuItemKind::PlayMenu)
                for (const tx::MenuItem& p : item.items) {
                    plays += p.id != 0 ? 1 : 0;
                    if (p.id == 110 || p.id == 111) extra.push_back(p.id);
                }
        const std::vector<std::uint32_t> want_extra =
            want == dustmere::DAY ? std::vector<std::uint32_t>{111}
                                  : want == dustmere::NIGHT ? std::vector<std::uint32_t>{110} : std::vector<std::uint32_t>{};
        ASSERT_EQ(extra, want_extra) << "at " << w.common.inputs.hour;
        ASSERT_EQ(plays, want == dustmere::BETWEEN ? 16u : 17u);
        const auto quick = tx::quick_play_menu(menu);
        ASSERT_TRUE(quick);
        ASSERT_EQ(quick->size(), plays);
        ASSERT_EQ(tx::build_home_page(menu, row.play_id_base, keys, mode).tiles.size(), plays);
        ASSERT_EQ(tx::play_for_hotkey(keys, mode, 9).value_or(0), want == dustmere::NIGHT ? 10 : 11) << "at " << w.common.inputs.hour;
        ASSERT_EQ(tx::status_lines(row, settings, status)[1],
                  "Standoffs " + std::to_string(w.standoffs) + " · brawls " + std::to_string(w.brawls) + " · trains " +
                      std::to_string(w.trains));
    }
    EXPECT_GT(days, 0u);
    EXPECT_GT(nights, 0u);
    EXPECT_GT(between, 0u);
    EXPECT_GT(w.standoffs + w.brawls + w.trains, 0u);
}

}  // namespace
