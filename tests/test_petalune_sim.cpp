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
#include "world_hour.h"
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

// An hour at 60 frames a second on the shared desk (fixtures/world_hour.h), the settings
// changing by the minute, the day turning, every play now and then and the pointer grabbing,
// carrying, throwing and poking; every ninja on its feet stands on a visible span.
TEST(PetaluneSim, AnHourAtSixtyFramesWithGrabsAndThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    hour::Desk desk({window(11, 120, 160, 900, 620), window(12, 700, 420, 760, 420), window(13, 1500, 200, 360, 640)},
                    150.0f);
    struct Hooks {
        fixtures::PointerPlayer thrower = hour::thrower(300);
        fixtures::PointerPlayer poker;  // a press and a release at once: a poke
        std::uint64_t carried = 0, most_ninjas = 0;
        void scan(World& w, const hour::Frame& f) {
            // The free cursor wanders, now and then sweeping fast across the window tops.
            const float px = 960.0f + 800.0f * static_cast<float>(std::sin(0.7 * f.t));
            const float py = 500.0f + 400.0f * static_cast<float>(std::sin(0.23 * f.t));
            const std::uint64_t minute = f.minute;
            tx::set_inputs(w, inputs(static_cast<std::uint8_t>(minute % 3), minute % 15 == 14 ? 0 : 1,
                                static_cast<std::uint8_t>(minute % 3), f.hour_of_day(10.0), minute % 3 == 0 ? 0.0f : 30.0f,
                                minute % 7 == 3 ? 1 : 0));
            tx::sample_pointer(w, tx::holding(w) ? thrower.x : px, tx::holding(w) ? thrower.y : py, true);
        }
        void act(World& w, const hour::Frame& f) {
            if (f.n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (f.n / 7200) % 13));
            if (thrower.frame(w, f.n, 1920.0f, 1080.0f) && tx::holding(w)) ++carried;
            if (poker.stage >= 0 || !tx::holding(w)) poker.frame(w, f.n, 1920.0f, 1080.0f);
        }
        std::string check(const World& w, const hour::Frame&) {
            most_ninjas = std::max<std::uint64_t>(most_ninjas, w.ninjas.size());
            return footing_fault(w);
        }
    } hooks;
    hooks.poker.every = 420;
    hooks.poker.moves = 1;
    hooks.poker.dx = hooks.poker.dy = 0.0f;
    hour::live_an_hour(w, desk, hooks);
    EXPECT_GT(hooks.thrower.presses, 20u);
    EXPECT_GT(hooks.poker.presses, 10u);
    EXPECT_GT(hooks.carried, 10u);
    EXPECT_GT(w.shuriken_thrown, 10u);
    EXPECT_GT(w.gusts, 5u);
    EXPECT_GE(hooks.most_ninjas, 2u);
    EXPECT_LE(w.common.surfaces.size(), 1u + desk.windows.size() + 6u);
}
