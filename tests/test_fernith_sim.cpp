// The dinosaur world over an hour at 60 frames a second with the pointer carrying and throwing
// (the busy desktop and the week under every setting are the shared harness's, with this
// world's hooks in fixtures/world_life.h). After every frame what must always hold holds,
// every dinosaur on its feet stands on a visible span, and the clock keeps moving.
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
#include "world_life.h"

namespace {

using fernith::World;

using fixtures::footing_fault;

}  // namespace

// An hour at 60 frames a second, fed as the frame loop feeds a world (a window scan every
// other frame, closed windows reported, the free cursor sampled while nothing is held, the
// settings' inputs), with windows dragged slowly and fast, closed and opened, the day turning,
// every play now and then and the pointer carrying and throwing. Through the frame loop itself
// every frame would also build and hand over the mesh, which the busy desktop above and the
// worlds' test cover; an hour of that would take the suite minutes.
TEST(FernithSim, AnHourAtSixtyFramesWithThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    w.common.inputs.speed = 20.0f;
    w.common.inputs.autoplay = true;
    w.common.inputs.idle_secs = 20.0f;
    std::vector<tx::WindowRect> windows = {fernith_test::window(11, 120, 160, 900, 620),
                                           fernith_test::window(12, 700, 420, 760, 420),
                                           fernith_test::window(13, 1500, 200, 360, 640)};
    fixtures::PointerPlayer player;
    player.every = 300;
    const std::uint64_t frames = 3600ull * 60ull;
    std::uint64_t carried = 0, next_id = 20;
    double last_clock = -1.0;
    for (std::uint64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / 60.0;
        w.common.inputs.hour = static_cast<float>(std::fmod(10.0 + t / 150.0, 24.0));  // a day every hour
        // Every minute one window is dragged: slowly (2 s) or fast (0.1 s); every ten minutes
        // one closes and another opens.
        const std::uint64_t minute = n / 3600, in_minute = n % 3600;
        tx::WindowRect& moving = windows[minute % windows.size()];
        const std::uint64_t drag_frames = minute % 2 == 0 ? 120 : 6;
        if (in_minute < drag_frames) moving.x += (minute % 4 < 2 ? 300.0f : -300.0f) / static_cast<float>(drag_frames);
        moving.x = tx::clampf(moving.x, -200.0f, 1800.0f);
        if (in_minute == 0 && minute % 10 == 5) {
            w.window_closed(windows.front().id);
            windows.erase(windows.begin());
            windows.push_back(fernith_test::window(next_id++, 200.0f + static_cast<float>(minute % 7) * 180.0f,
                                                   150.0f + static_cast<float>(minute % 5) * 90.0f, 640, 420));
        }
        if (n % 2 == 0) {
            w.set_windows(windows);
            if (!tx::holding(w)) tx::sample_pointer(w, 960.0f, 1000.0f, true);
        }
        if (n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (n / 7200) % 12));
        if (player.frame(w, n, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
        w.step(1.0f / 60.0f);
        ASSERT_EQ(fixtures::world_fault(w), "") << "at " << t << " s";
        ASSERT_EQ(footing_fault(w), "") << "at " << t << " s";
        ASSERT_GT(w.common.clock, last_clock);
        last_clock = w.common.clock;
    }
    EXPECT_GT(player.presses, 20u);
    EXPECT_GT(carried, 10u);
    EXPECT_GE(w.meteors, 1u);
    EXPECT_GT(w.hatched, 0u);
    EXPECT_FALSE(w.dinos.empty());
}
