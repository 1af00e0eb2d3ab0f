// The blossom world over an hour at 60 frames a second with grabs, throws and pokes (the busy
// desktop and the week under every setting with the ninjas switched off and on are the shared
// harness's, with this world's hooks in fixtures/world_life.h). After every frame what must
// always hold holds, every ninja on its feet stands on a visible span, and the clock keeps
// moving.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "petalune_helpers.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "world_life.h"

namespace {

using petalune::Ninja;
using petalune::NinjaState;
using petalune::World;
using fixtures::footing_fault;
using petalune_test::window;

tx::FrameInputs inputs(std::uint8_t amount, std::uint8_t ninjas, std::uint8_t lanterns, float hour, float idle,
                       std::uint8_t mic) {
    tx::FrameInputs in;
    in.hour = hour;
    in.idle_secs = idle;
    in.speed = 1.0f;
    in.settings[petalune::Setting::Intensity] = amount;
    in.settings[petalune::Setting::Ninjas] = ninjas;
    in.settings[petalune::Setting::Lanterns] = lanterns;
    in.mic_active = mic;
    in.autoplay = true;
    return in;
}

}  // namespace

// An hour at 60 frames a second, fed as the frame loop feeds a world (a window scan every
// other frame with the pointer sampled, closed windows reported, the settings' inputs), with
// windows dragged slowly and fast, closed and opened, the day turning, every play now and then
// and the pointer grabbing, carrying, throwing and poking. Through the frame loop itself every
// frame would also build the mesh, which the busy desktop above covers; an hour of that would
// take the suite minutes.
TEST(PetaluneSim, AnHourAtSixtyFramesWithGrabsAndThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    std::vector<tx::WindowRect> windows = {window(11, 120, 160, 900, 620), window(12, 700, 420, 760, 420),
                                           window(13, 1500, 200, 360, 640)};
    fixtures::PointerPlayer thrower;
    thrower.every = 300;
    fixtures::PointerPlayer poker;  // a press and a release at once: a poke
    poker.every = 420;
    poker.moves = 1;
    poker.dx = poker.dy = 0.0f;
    const std::uint64_t frames = 3600ull * 60ull;
    std::uint64_t next_id = 20, carried = 0, most_ninjas = 0;
    double last_clock = -1.0;
    float px = 960.0f, py = 900.0f;
    for (std::uint64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / 60.0;
        const std::uint64_t minute = n / 3600, in_minute = n % 3600;
        tx::WindowRect& moving = windows[minute % windows.size()];
        const std::uint64_t drag_frames = minute % 2 == 0 ? 120 : 6;
        if (in_minute < drag_frames) moving.x += (minute % 4 < 2 ? 300.0f : -300.0f) / static_cast<float>(drag_frames);
        moving.x = tx::clampf(moving.x, -200.0f, 1800.0f);
        if (in_minute == 0 && minute % 10 == 5) {
            w.window_closed(windows.front().id);
            windows.erase(windows.begin());
            windows.push_back(window(next_id++, 200.0f + static_cast<float>(minute % 7) * 180.0f,
                                     150.0f + static_cast<float>(minute % 5) * 90.0f, 640, 420));
        }
        // The free cursor wanders, now and then sweeping fast across the window tops.
        px = 960.0f + 800.0f * static_cast<float>(std::sin(0.7 * t));
        py = 500.0f + 400.0f * static_cast<float>(std::sin(0.23 * t));
        if (n % 2 == 0) {
            w.set_windows(windows);
            tx::set_inputs(w, inputs(static_cast<std::uint8_t>(minute % 3), minute % 15 == 14 ? 0 : 1,
                                static_cast<std::uint8_t>(minute % 3), static_cast<float>(std::fmod(10.0 + t / 150.0, 24.0)),
                                minute % 3 == 0 ? 0.0f : 30.0f, minute % 7 == 3 ? 1 : 0));
            tx::sample_pointer(w, tx::holding(w) ? thrower.x : px, tx::holding(w) ? thrower.y : py, true);
        }
        if (n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (n / 7200) % 13));
        if (thrower.frame(w, n, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
        if (poker.stage >= 0 || !tx::holding(w)) poker.frame(w, n, 1920.0f, 1080.0f);
        w.step(1.0f / 60.0f);
        most_ninjas = std::max<std::uint64_t>(most_ninjas, w.ninjas.size());
        ASSERT_EQ(fixtures::world_fault(w), "") << "at " << t << " s";
        ASSERT_EQ(footing_fault(w), "") << "at " << t << " s";
        ASSERT_GT(w.common.clock, last_clock);
        last_clock = w.common.clock;
    }
    EXPECT_GT(thrower.presses, 20u);
    EXPECT_GT(poker.presses, 10u);
    EXPECT_GT(carried, 10u);
    EXPECT_GT(w.shuriken_thrown, 10u);
    EXPECT_GT(w.gusts, 5u);
    EXPECT_GE(most_ninjas, 2u);
    EXPECT_LE(w.common.surfaces.size(), 1u + windows.size() + 6u);
}
