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

// The windows of the soaks below: one dragged a little every minute (slowly or fast), one
// closed and another opened every ten minutes.
struct Desk {
    std::vector<tx::WindowRect> windows = {window(11, 120, 300, 900, 500), window(12, 700, 500, 760, 380),
                                           window(13, 1500, 200, 360, 640)};
    std::uint64_t next_id = 20;

    // Frame n of a minute of `frames_a_minute` frames.
    void frame(World& w, std::uint64_t n, std::uint64_t frames_a_minute) {
        const std::uint64_t minute = n / frames_a_minute, in_minute = n % frames_a_minute;
        tx::WindowRect& moving = windows[minute % windows.size()];
        const std::uint64_t drag_frames = std::max<std::uint64_t>(1, frames_a_minute / (minute % 2 == 0 ? 30 : 600));
        if (in_minute < drag_frames) moving.x += (minute % 4 < 2 ? 300.0f : -300.0f) / static_cast<float>(drag_frames);
        moving.x = tx::clampf(moving.x, -200.0f, 1800.0f);
        if (in_minute == 0 && minute % 10 == 5) {
            w.window_closed(windows.front().id);
            windows.erase(windows.begin());
            windows.push_back(window(next_id++, 200.0f + static_cast<float>(minute % 7) * 180.0f,
                                     250.0f + static_cast<float>(minute % 5) * 90.0f, 640, 420));
        }
    }
};

// An hour at 60 frames per second, fed as the frame loop feeds a world (a window scan with the
// settings' inputs every other frame, closed windows reported, the free cursor sampled while
// nothing is held), with the pointer throwing what it finds, the companion setting changed
// now and then (also while something is held) and "Cool & reset" twice. Through the frame loop
// itself every frame would also build the mesh, which the busy desktop above and the worlds'
// test cover; an hour of that would take the suite minutes.
TEST(CindralSim, AnHourOfThrowsAndPlays) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    Desk desk;
    fixtures::PointerPlayer player;
    player.every = 240;
    double last = -1.0;
    std::uint64_t carried = 0, thrown_fireballs = 0;
    std::uint8_t companion = 3;
    const std::uint64_t frames = 3600ull * 60ull;
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / 60.0;
        desk.frame(w, frame, 3600);
        if (frame % 20000 == 10000) companion = static_cast<std::uint8_t>((frame / 20000) % 4);
        if (frame % 2 == 0) {
            w.set_windows(desk.windows);
            tx::set_inputs(w, scan_inputs(400.0f, static_cast<float>(std::fmod(14.0 + t / 150.0, 24.0)), companion));
            if (!tx::holding(w)) tx::sample_pointer(w, 960.0f, 1000.0f, true);
        }
        if (frame % 1800 == 900) w.play(2);  // a fireball to throw
        if (frame % 36000 == 18000) w.world_action();
        const bool held_fireball = w.common.hold.kind == cindral::Hold::Fireball;
        if (player.frame(w, frame, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
        if (held_fireball && !tx::holding(w)) ++thrown_fireballs;
        w.step(1.0f / 60.0f);
        ASSERT_EQ(world_fault(w), "") << "at " << t << " s";
        ASSERT_GT(w.common.clock, last) << "at " << t << " s";
        last = w.common.clock;
    }
    EXPECT_GT(player.presses, 20u);
    EXPECT_GT(carried, 10u);
    EXPECT_GT(thrown_fireballs, 0u);
    EXPECT_GT(w.eruptions, 3u);
    EXPECT_GT(w.meteors, 0u);
}

}  // namespace
