// The lava world fed as the frame loop feeds it for an hour of windows, plays, settings changes
// and throws at 60 frames per second (the busy desktop and the week under every setting are the
// shared harness's, with this world's hooks in fixtures/world_life.h). After every frame
// everything the world keeps is finite and within its bound, the floor pool leads the pools,
// the hold names something that is there and the clock has moved on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>
#include <string>

#include "cindral_helpers.h"
#include "pointer_player.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "world_hour.h"
#include "support/settings_file.h"

namespace {

using namespace cindral_test;

// The inputs of a frame as the frame loop writes them with a window scan: the settings of a
// fresh settings file with the companion given, at the pace and hour given.
tx::FrameInputs scan_inputs(float speed, float hour, std::uint8_t companion) {
    tx::FrameInputs in;
    in.settings = tx::default_settings(cindral::ROW.settings);
    in.settings[cindral::Setting::Pet] = companion;
    in.speed = speed;
    in.hour = hour;
    in.idle_secs = 20.0f;
    return in;
}

// An hour at 60 frames per second on the shared desk (fixtures/world_hour.h), with the pointer
// throwing what it finds, the companion setting changed now and then (also while something is
// held) and "Cool & reset" twice.
TEST(CindralSim, AnHourOfThrowsAndPlays) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    hour::Desk desk({window(11, 120, 300, 900, 500), window(12, 700, 500, 760, 380), window(13, 1500, 200, 360, 640)});
    struct Hooks {
        fixtures::PointerPlayer player = hour::thrower(240);
        std::uint64_t carried = 0, thrown_fireballs = 0;
        std::uint8_t companion = 3;
        void scan(World& w, const hour::Frame& f) {
            tx::set_inputs(w, scan_inputs(400.0f, f.hour_of_day(14.0), companion));
            if (!tx::holding(w)) tx::sample_pointer(w, 960.0f, 1000.0f, true);
        }
        void act(World& w, const hour::Frame& f) {
            if (f.n % 1800 == 900) w.play(2);  // a fireball to throw
            if (f.n % 36000 == 18000) w.world_action();
            if (f.n % 20000 == 10000) companion = static_cast<std::uint8_t>((f.n / 20000) % 4);
            const bool held_fireball = w.common.hold.kind == cindral::Hold::Fireball;
            if (player.frame(w, f.n, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
            if (held_fireball && !tx::holding(w)) ++thrown_fireballs;
        }
        std::string check(const World&, const hour::Frame&) { return {}; }
    } hooks;
    hour::live_an_hour(w, desk, hooks);
    EXPECT_GT(hooks.player.presses, 20u);
    EXPECT_GT(hooks.carried, 10u);
    EXPECT_GT(hooks.thrown_fireballs, 0u);
    EXPECT_GT(w.eruptions, 3u);
    EXPECT_GT(w.meteors, 0u);
}

}  // namespace
