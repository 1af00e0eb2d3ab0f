// The world step: time, growth and its limits, shedding and rooting, fireflies, weather,
// autoplay, and a scripted run with windows that open, move and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "verdel_helpers.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

using namespace verdel;
using verdel_test::grow_blades;
using verdel_test::quiet_world;
using verdel_test::window;
using verdel_test::world_fault;

namespace {

std::size_t count_kind(const World& w, ParticleKind kind) {
    std::size_t n = 0;
    for (const Particle& p : w.particles) n += p.kind == kind ? 1 : 0;
    return n;
}

// A flower is a field of a blade, not an object of its own, so flowers are counted within the
// blades: the 2 flowers of the 100-DIP window below sit on 2 of its 60 blades.
std::size_t flowers(const Surface& s) {
    std::size_t n = 0;
    for (const Blade& b : s.blades) n += b.flower != Flower::None ? 1 : 0;
    return n;
}

}  // namespace

TEST(VerdelStep, FrameTimeIsClamped) {
    World w = quiet_world();
    w.step(0.5f);
    // The clock is a double fed by float frame times, so the expected value is the float 0.1f
    // widened to double. The literal 0.1 differs from it by more than the comparison tolerates.
    EXPECT_DOUBLE_EQ(w.common.clock, static_cast<double>(0.1f));
    const double before = w.common.clock;
    // A high growth speed makes the bare ground below meaningful, since any time let through would
    // be multiplied.
    w.common.inputs.speed = 400.0f;
    w.step(-1.0f);
    EXPECT_EQ(w.common.clock, before);
    EXPECT_TRUE(w.common.surfaces.front().blades.empty()) << "a negative frame grows nothing";
    // A NaN added to the clock would stay there, and since NaN equals nothing, not even itself,
    // the equality check below would catch it.
    w.step(std::nanf(""));
    EXPECT_EQ(w.common.clock, before) << "a NaN frame time counts as 0";
}

// By the growth rules alone: a 100-DIP window grows 60 blades and 2 flowers, a 250-DIP one 150
// and 5 without a plant, the 1920-DIP ground 1152, 42 and 4 plants.
TEST(VerdelStep, GrowthLimits) {
    // The blade limits follow from 0.6 blades per DIP of width: 100 gives 60, 250 gives 150 and
    // 1920 gives 1152. The loop runs 30000 frames of 0.1 s, 50 minutes of world time, so that
    // every surface reaches its limit.
    World w = quiet_world();
    w.common.inputs.speed = 400.0f;
    w.set_windows(std::vector{window(1, 100, 300, 100, 200), window(2, 400, 300, 250, 200)});
    for (int i = 0; i < 30000; ++i) w.step(0.1f);
    // The references are taken after the last step, so no change to the surface list can leave
    // them dangling.
    const Surface& small = *w.find_surface(1);
    const Surface& mid = *w.find_surface(2);
    const Surface& ground = w.common.surfaces.front();
    EXPECT_EQ(small.blades.size(), 60u);
    EXPECT_EQ(flowers(small), 2u);
    EXPECT_TRUE(small.plants.empty());
    EXPECT_EQ(mid.blades.size(), 150u);
    EXPECT_EQ(flowers(mid), 5u);
    EXPECT_TRUE(mid.plants.empty());
    EXPECT_EQ(ground.blades.size(), 1152u);
    EXPECT_EQ(flowers(ground), 42u);
    EXPECT_EQ(ground.plants.size(), 4u);
    // This compares enumerator values, so it depends on the order in which PlantKind declares its
    // kinds. A kind placed after BlossomTree must not appear here through growth alone.
    for (const Plant& p : ground.plants) EXPECT_LE(p.kind, PlantKind::BlossomTree);
    for (const Blade& b : ground.blades) {
        // Blades keep 2 DIPs clear of both ends of the 1920-DIP ground.
        EXPECT_GE(b.x, 2.0f);
        EXPECT_LE(b.x, 1918.0f);
        // Exact equality holds only if growth is capped at 1 and does not stop just short of it or
        // run past it.
        EXPECT_EQ(b.growth, 1.0f);
    }
    EXPECT_EQ(world_fault(w), "");
    EXPECT_LE(w.fruits.size(), MAX_FRUITS);
}

// Mode 0 stops the world with speed 0 while the user is active. Mode 1 keeps speed 400 but
// combines the Focus setting with 120 s of idling. Either one alone must halt growth.
TEST(VerdelStep, NothingGrowsWhileIdleWithFocusOrStopped) {
    for (int mode = 0; mode < 2; ++mode) {
        World w = quiet_world();
        w.common.inputs.speed = mode == 0 ? 0.0f : 400.0f;
        w.common.inputs.settings[Setting::Focus] = 1;
        w.common.inputs.idle_secs = mode == 0 ? 0.0f : 120.0f;
        w.common.inputs.hour = 23.0f;  // no seed fluff: the only draw left is the events' arming
        w.step(0.1f);
        // The generator is copied after the first step, once the events have made their arming
        // draw. Comparing its whole state 500 frames later also catches a draw that leaves no
        // visible blade.
        const tx::Rng after_first = w.common.rng;
        for (int i = 0; i < 500; ++i) w.step(0.1f);
        EXPECT_TRUE(w.common.surfaces.front().blades.empty());
        EXPECT_EQ(w.common.rng, after_first) << "no draws are made for growth";
    }
}

TEST(VerdelStep, FastWindowsShedAndBitsTakeRoot) {
    World w = quiet_world();
    w.common.inputs.hour = 23.0f;  // no seed fluff
    w.set_windows(std::vector{window(1, 100, 600, 400, 300)});
    Surface& s = *w.find_surface(1);
    grow_blades(s, 100);
    // At 1000 DIPs/s a frame of 1/60 s sheds min(1000 * 0.35 * 100 / 900, 70) / 60 = 0.65 bits.
    std::size_t shed = 0;
    // Over 600 frames, 0.65 bits a frame comes to about 389, and the bounds of 300 and 480 leave
    // room on either side. Bits are counted as they appear because they can vanish again, for
    // example by taking root.
    for (int i = 0; i < 600; ++i) {
        // The velocity is set anew before each step, so every frame sheds at the same speed
        // whatever the previous step did to it.
        w.find_surface(1)->velocity = {1000.0f, 0.0f};
        w.step(1.0f / 60.0f);
        // The age limit is 0.025 s, one and a half frames. A bit that has aged two frames, 0.033
        // s, is past it and is not counted again.
        for (const Particle& p : w.particles) shed += p.kind == ParticleKind::Fluff && p.age <= 1.5f / 60.0f ? 1 : 0;
    }
    EXPECT_GT(shed, 300u);
    EXPECT_LT(shed, 480u);

    // At 899 DIPs/s the rate formula alone would give about 35 bits a second, or 58 over these 100
    // frames. Finding none shows that shedding has a threshold and does not merely grow weaker.
    // The late hour matters here too, as seed fluff is of the same particle kind.
    World slow = quiet_world();
    slow.common.inputs.hour = 23.0f;
    slow.set_windows(std::vector{window(1, 100, 600, 400, 300)});
    grow_blades(*slow.find_surface(1), 100);
    for (int i = 0; i < 100; ++i) {
        slow.find_surface(1)->velocity = {899.0f, 0.0f};
        slow.step(1.0f / 60.0f);
    }
    EXPECT_EQ(count_kind(slow, ParticleKind::Fluff), 0u);

    // A grass bit falling onto the middle of a visible span roots 1 to 3 new blades.
    World r = quiet_world();
    r.set_windows(std::vector{window(1, 100, 600, 400, 300)});
    // The bit starts 10 DIPs above the window's top edge at y 600 and falls at 40 DIPs/s, so it
    // lands well within the 60 frames that follow.
    r.push_particle(ParticleKind::Fluff, 300.0f, 590.0f, 0.0f, 40.0f, 20.0f, 1.0f, 0.0f);
    for (int i = 0; i < 60; ++i) r.step(1.0f / 60.0f);
    const std::vector<Blade>& blades = r.find_surface(1)->blades;
    ASSERT_GE(blades.size(), 1u);
    ASSERT_LE(blades.size(), 3u);
    for (const Blade& b : blades) {
        // Blade positions count from the left edge of their surface: a landing at x 300 on a
        // window that starts at 100 gives 200.
        EXPECT_NEAR(b.x, 200.0f, 5.0f);
        EXPECT_NEAR(b.growth, 0.05f, 0.001f);  // and grows on a little
    }
    EXPECT_EQ(count_kind(r, ParticleKind::Fluff), 0u);
}

// At night a maximised window over the grassy ground line leaves no surface for fireflies: the
// spawn must skip rather than pick among zero candidates.
TEST(VerdelStep, FirefliesNeedLitGrass) {
    World w = quiet_world();
    w.common.inputs.hour = 23.0f;
    w.common.inputs.speed = 0.0f;  // the window's own top stays bare
    grow_blades(w.common.surfaces.front(), 500);
    w.set_windows(std::vector{window(1, 0, 0, 1920, 1080)});
    for (int i = 0; i < 600; ++i) w.step(0.1f);
    EXPECT_EQ(count_kind(w, ParticleKind::Firefly), 0u);

    World open = quiet_world();
    open.common.inputs.hour = 23.0f;
    grow_blades(open.common.surfaces.front(), 500);
    for (int i = 0; i < 600; ++i) open.step(0.1f);
    const std::size_t n = count_kind(open, ParticleKind::Firefly);
    EXPECT_GT(n, 0u);
    // 1920 / 60 is 32, which stays under the cap of 40, so full night allows at most 32.
    EXPECT_LE(n, 32u) << "wanted = floor(min(1920 / 60 * night, 40))";
    // Twenty frames give the fireflies 2 s to go, twice the second they are allowed.
    open.common.inputs.hour = 8.0f;
    for (int i = 0; i < 20; ++i) open.step(0.1f);
    EXPECT_EQ(count_kind(open, ParticleKind::Firefly), 0u) << "they fade out within a second at daybreak";
}

TEST(VerdelStep, FireflyPointerPull) {
    for (const float d : {5.0f, 100.0f}) {
        World w = quiet_world();
        w.common.inputs.hour = 23.0f;
        w.push_particle(ParticleKind::Firefly, 500.0f, 500.0f, 0.0f, 0.0f, 30.0f, 2.0f, 0.0f);
        w.particles.back().angle = 0.0f;
        // The twin is copied once the firefly exists but before the pointer is seen. Both worlds
        // then step from the same state, random generator included, and any difference in x comes
        // from the pointer.
        World still = w;
        w.common.pointer.seen = true;
        w.common.pointer.x = 500.0f + d;
        w.common.pointer.y = 500.0f;
        w.step(0.1f);
        still.step(0.1f);
        const float pulled = w.particles[0].x - still.particles[0].x;
        // The pointer lies to the right, so a pull shows as a positive difference. At 5 DIPs there
        // must be none at all, hence the exact 0. The 10 here only tells the two cases apart and
        // is not the radius used by the world.
        if (d < 10.0f) EXPECT_EQ(pulled, 0.0f);
        else EXPECT_GT(pulled, 0.0f);
    }
}

TEST(VerdelStep, HiddenWindowsAreForgottenAfterTwelveHours) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 400, 200)});
    w.set_windows(std::vector<tx::WindowRect>{});
    // An empty window list hides the surface but keeps it. Its age is set 0.05 s short of the
    // limit so that a single 0.1 s frame carries it over.
    w.find_surface(1)->vanish_age = VANISH_LIMIT - 0.05f;
    w.step(0.1f);
    EXPECT_EQ(w.find_surface(1), nullptr);
    EXPECT_EQ(w.common.surfaces.size(), 1u) << "the ground stays";
}

TEST(VerdelStep, ShowerEndsInARainbowByDay) {
    World w = quiet_world();
    w.common.inputs.settings[Setting::Weather] = 0;
    // The first 300 frames use up the 30 s of the shower, to within rounding, so rain is checked
    // as the shower ends and again 30 s later. The rainbow must still have time left at that
    // second check.
    w.shower_left = 30.0f;
    for (int i = 0; i < 300; ++i) w.step(0.1f);
    EXPECT_GT(w.rain, 0.5f);
    EXPECT_EQ(w.was_raining, 1);
    for (int i = 0; i < 300; ++i) w.step(0.1f);
    EXPECT_LT(w.rain, 0.15f);
    EXPECT_EQ(w.was_raining, 0);
    EXPECT_GT(w.rainbow_left, 0.0f);
}

TEST(VerdelStep, AutoplayWaitsForADrag) {
    World w = quiet_world();
    w.common.inputs.settings[Setting::Pet] = 1;  // with no pet setting the pets' update ends any drag
    w.common.inputs.autoplay = true;
    w.common.hold.kind = Hold::BallHeld;
    // A timer of 0.05 s runs out within the next 0.1 s frame. With the ball held, that expiry may
    // only re-arm the timer, to between 30 and 75 s.
    w.autoplay.timer = 0.05f;
    w.step(0.1f);
    EXPECT_GE(w.autoplay.timer, 30.0f);
    EXPECT_LE(w.autoplay.timer, 75.0f);
    EXPECT_EQ(w.autoplay.last, 0) << "nothing was started";

    World free = quiet_world();
    free.common.inputs.autoplay = true;
    free.autoplay.timer = 0.05f;
    free.step(0.1f);
    EXPECT_NE(free.autoplay.last, 0);
    const std::uint8_t first = free.autoplay.last;
    for (int i = 0; i < 20; ++i) {
        // Running plays are cleared by hand so that none left over from the round before can keep
        // the next from starting.
        free.bubbles_left = free.laser_left = free.party_left = free.fireworks_left = 0.0f;
        free.treat.reset();
        free.autoplay.timer = 0.05f;
        free.step(0.1f);
        EXPECT_NE(free.autoplay.last, 0);
    }
    const std::optional<Play> started = play_of(first);
    // An empty optional equals none of these plays, so a number that maps to no play fails here as
    // well.
    EXPECT_TRUE(started == Play::BlowBubbles || started == Play::FeedBirds || started == Play::ScatterSeeds ||
                started == Play::Party)
        << "no pets: only the pet-free plays";

    World off = quiet_world();
    off.autoplay.timer = 3.0f;
    off.step(0.1f);
    // With autoplay not switched on, the step sets the timer to 15 s and does not count down from
    // 3.
    EXPECT_EQ(off.autoplay.timer, 15.0f);
}

// Catches an auto-play that ignores a play's needs or repeats itself: round after round by day
// and by night, with no pet and with both, each round starts an auto-play row of the table whose
// needs hold and that differs from the one before; the night brings fireworks, two pets the chase.
TEST(VerdelStep, AutoplayPicksOnlyWhatTheWorldOffers) {
    struct Case {
        float hour;
        std::uint8_t pets;
    } cases[] = {{12.0f, 0}, {23.0f, 0}, {12.0f, 3}, {23.0f, 3}};
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.hour = c.hour;
        w.common.inputs.settings[Setting::Pet] = c.pets;
        w.common.inputs.autoplay = true;
        std::vector<Play> picks;
        for (int round = 0; round < 120; ++round) {
            w.bubbles_left = w.laser_left = w.party_left = w.fireworks_left = 0.0f;
            w.treat.reset();
            w.game.reset();
            w.race.reset();
            w.autoplay.timer = 0.05f;
            const std::uint8_t before = w.autoplay.last;
            w.step(0.1f);
            // In the first round the value before is 0, so this checks that something started at
            // all. From then on it checks that no play follows itself.
            ASSERT_NE(w.autoplay.last, before) << "round " << round;
            const std::optional<Play> play = play_of(w.autoplay.last);
            // This has to be an ASSERT, because the optional is dereferenced right after it.
            ASSERT_TRUE(play);
            picks.push_back(*play);
        }
        const bool night = c.hour > 20.0f, pets = c.pets != 0;
        for (const Play play : picks) {
            // Each check reads as an implication: either the pick is a different play, or the
            // condition that play needs holds.
            EXPECT_TRUE(play != Play::Surprise && play != Play::WindowRace) << "not an auto-play";
            EXPECT_TRUE(play != Play::Fireworks || night);
            EXPECT_TRUE((play != Play::GiveTreat && play != Play::ThrowBall && play != Play::Laser) || pets);
            EXPECT_TRUE(play != Play::Chase || w.pets.size() == 2);
        }
        // The comparison works both ways. Among 120 picks the play must turn up at least once
        // where it is allowed and never where it is not.
        EXPECT_EQ(std::count(picks.begin(), picks.end(), Play::Fireworks) > 0, night) << c.hour;
        EXPECT_EQ(std::count(picks.begin(), picks.end(), Play::Chase) > 0, pets) << c.hour;
    }
}

// A busy desktop: windows open, sway, are dragged fast, close and come back; the taskbar
// moves; the pointer presses, drags and releases; plays and a mow happen. What must always hold
// is checked at every frame.
static void run_busy_desktop(World& w, double seconds, double frame) {
    // Windows are removed from the list by position below, so 13 must stay third and 14 last.
    std::vector<tx::WindowRect> windows = {window(11, 200, 300, 600, 400), window(12, 900, 500, 500, 300),
                                           window(13, 1300, 150, 400, 800), window(14, 50, 700, 300, 300)};
    const int frames = static_cast<int>(seconds / frame);
    const int per_second = static_cast<int>(1.0 / frame);
    for (int i = 0; i < frames; ++i) {
        const double t = i * frame;
        const int second = i / per_second;
        // Window 11 sways, 12 is dragged fast every other 10 s, 13 comes and goes every 50 s,
        // 14 closes for good after 20 minutes.
        windows[0].x = 200.0f + 150.0f * static_cast<float>(std::sin(t * 0.3));
        // The drag swings 400 DIPs either way and peaks near 3200 DIPs/s, far above the shedding
        // speed, while window 11 never exceeds 45.
        windows[1].x = 900.0f + ((second / 10) % 2 == 0 ? 0.0f : 400.0f * static_cast<float>(std::sin(t * 8.0)));
        std::vector<tx::WindowRect> list = windows;
        const bool thirteen = (second / 50) % 2 == 0;
        const bool fourteen = t < 1200.0;
        if (!fourteen) list.pop_back();
        if (!thirteen) list.erase(list.begin() + 2);
        w.set_windows(list);
        // Leaving the list only hides a window, so the close is reported separately. It is
        // repeated on every frame of the absence, which means the world must accept a close for an
        // id that is already gone.
        if (!thirteen) w.window_closed(13);
        // Only the hour-long run gets here, since the other ends after 600 s.
        if (!fourteen) w.window_closed(14);
        tx::set_ground(w, (second / 60) % 2 == 0 ? 1040.0f : 1080.0f);
        // An hour passes every 20 s and a whole day every 480 s, so even the ten-minute run sees a
        // full night.
        w.common.inputs.hour = static_cast<float>(std::fmod(6.0 + t / 20.0, 24.0));
        const float px = 960.0f + 800.0f * static_cast<float>(std::sin(t * 0.7));
        const float py = 900.0f + 150.0f * static_cast<float>(std::cos(t * 1.1));
        // The cycle is 15 s long, which is 900 frames at 60 a second but only 150 at 0.1 s. The
        // stroke's frame numbers must stay below 150 or the slower run would never press the
        // pointer.
        switch (i % (15 * per_second)) {
            case 100: w.pointer_down(px, py); break;
            case 101:
            case 102:
            case 103: w.pointer_move(px, py); break;
            case 104: w.pointer_up(px, py); break;
            default: tx::sample_pointer(w, px, py, true); break;
        }
        // A play starts every 30 s, first at 15 s, and the numbers go round from 1 to 11. This
        // frame is always the first of a pointer cycle, so it never falls within a stroke.
        if (i % (30 * per_second) == 15 * per_second) w.play(static_cast<std::uint32_t>(1 + (i / (30 * per_second)) % 11));
        if (i == frames / 2) w.mow();
        w.step(static_cast<float>(frame));
        const std::string fault = world_fault(w);
        ASSERT_EQ(fault, "") << "at " << t << " s";
    }
}

TEST(VerdelStep, BusyDesktopKeepsTheWorldSound) {
    struct Case {
        const char* name;
        double seconds, frame;
        float speed;
    };
    const Case cases[] = {{"ten minutes at 60 frames a second", 600.0, 1.0 / 60.0, 400.0f},
                          {"an hour of the longest frames", 3600.0, 0.1, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
        w.common.inputs.speed = c.speed;
        w.common.inputs.settings[Setting::Pet] = 3;
        w.common.inputs.autoplay = true;
        w.common.inputs.settings[Setting::Focus] = 0;
        run_busy_desktop(w, c.seconds, c.frame);
        // The run mows once half way and keeps shifting the ground line, and the ground must still
        // carry grass at the end.
        EXPECT_GT(w.common.surfaces.front().blades.size(), 0u);
    }
}
