// The dinosaur world over an hour at 60 frames a second with the pointer carrying and throwing
// (the hour, the busy desktop and the week under every setting are the shared harness's, with
// this world's hooks here and in fixtures/world_life.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/math.h"
#include "fernith_shell.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "fernith_helpers.h"
#include "world_hour.h"
#include "world_life.h"

namespace {

using fernith::World;

using fixtures::footing_fault;

}  // namespace

// An hour at 60 frames a second on the shared desk (fixtures/world_hour.h), the day turning,
// every play now and then and the pointer carrying and throwing; every dinosaur on its feet
// stands on a visible span after every frame.
TEST(FernithSim, AnHourAtSixtyFramesWithThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    w.common.inputs.speed = 20.0f;
    w.common.inputs.autoplay = true;
    w.common.inputs.idle_secs = 20.0f;
    hour::Desk desk({fernith_test::window(11, 120, 160, 900, 620), fernith_test::window(12, 700, 420, 760, 420),
                     fernith_test::window(13, 1500, 200, 360, 640)},
                    150.0f);
    struct Hooks {
        fixtures::PointerPlayer player = hour::thrower(300);
        std::uint64_t carried = 0;
        void scan(World& w, const hour::Frame&) {
            if (!tx::holding(w)) tx::sample_pointer(w, 960.0f, 1000.0f, true);
        }
        void act(World& w, const hour::Frame& f) {
            w.common.inputs.hour = f.hour_of_day(10.0);
            if (f.n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (f.n / 7200) % 12));
            if (player.frame(w, f.n, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
        }
        std::string check(const World& w, const hour::Frame&) { return footing_fault(w); }
    } hooks;
    hour::live_an_hour(w, desk, hooks);
    EXPECT_GT(hooks.player.presses, 20u);
    EXPECT_GT(hooks.carried, 10u);
    EXPECT_GE(w.meteors, 1u);
    EXPECT_GT(w.hatched, 0u);
    EXPECT_FALSE(w.dinos.empty());
}
