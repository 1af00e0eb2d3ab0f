// The townsfolk and the standoff: a person's fade, turns, walks, hops and removal; the gunmen's
// marks, the stare-down, the draw and its shot plan, the shots, the aftermath and how the
// street empties; and the people a scene lets go walking off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;
using dustmere::Role;
using dustmere::Standoff;
using dustmere::StandoffOutcome;
using dustmere::StandoffPhase;

TEST(DustmereTown, APersonFadesInTurnsAndWalks) {
    World w = quiet_world();
    const std::uint32_t id = w.spawn_person(Role::Sheriff, GROUND_ID, 500.0f, 1.0f, false);
    Person* p = w.find_person(id);
    EXPECT_EQ(p->opacity, 0.0f);
    steps(w, 60);
    p = w.find_person(id);
    EXPECT_NEAR(p->opacity, 0.95f, 0.01f);
    // Sent left: it first turns on the spot for 0.34 s, then walks.
    p->target_x = 300.0f;
    steps(w, 2);
    p = w.find_person(id);
    EXPECT_GE(p->turn_timer, 0.0f);
    const float x0 = p->x;
    steps(w, 19);
    p = w.find_person(id);
    EXPECT_EQ(p->x, x0) << "no step during the turn";
    EXPECT_TRUE(step_until(w, [&] { return w.find_person(id)->x < 302.5f; }, 20.0f)) << "within 2 DIPs it stops";
    p = w.find_person(id);
    EXPECT_EQ(p->shown_facing, -1.0f);
    // A target within 2 DIPs is not walked to.
    p->target_x = p->x + 1.9f;
    const float x1 = p->x;
    steps(w, 60);
    EXPECT_EQ(w.find_person(id)->x, x1);
}

TEST(DustmereTown, HopsSlidesAndTheWindowItStandsOn) {
    World w = quiet_world();
    set_windows(w, {window(5, 400, 500, 600, 400)});
    Person& p = add_person(w, 600.0f, Role::Sheriff, 5);
    const std::uint32_t id = p.id;
    p.hop_velocity = 200.0f;
    p.slide_velocity = 150.0f;
    float landed = -1.0f;
    for (int i = 1; i < 60 && landed < 0.0f; ++i) {
        w.step(1.0f / 120.0f);
        if (w.find_person(id)->hop_height <= 0.0f) landed = static_cast<float>(i) / 120.0f;
    }
    EXPECT_NEAR(landed, 0.44f, 0.02f);
    EXPECT_TRUE(step_until(w, [&] { return w.find_person(id)->slide_velocity == 0.0f; }, 3.0f));
    // It rides its window.
    set_windows(w, {window(5, 400, 450, 600, 400)});
    w.step(1.0f / 60.0f);
    EXPECT_NEAR(w.find_person(id)->y, 450.0f, 1.0f) << "less half the sand settled there";
}

TEST(DustmereTown, TheFallenStayUntilTheirTimerRunsOut) {
    World w = quiet_world();
    Person& a = add_person(w, 500.0f);
    const std::uint32_t lying = a.id;
    w.knock_hat_off(0, 1.0f);
    Person& b = add_person(w, 800.0f);
    const std::uint32_t timed = b.id;
    w.knock_hat_off(1, 1.0f);
    w.find_person(timed)->removal_timer = 26.0f;
    steps(w, 60 * 25);
    ASSERT_NE(w.find_person(timed), nullptr);
    EXPECT_LT(w.find_person(timed)->opacity, 0.51f) << "fading over its last 2 s";
    steps(w, 62);
    EXPECT_EQ(w.find_person(timed), nullptr);
    steps(w, 600);
    ASSERT_NE(w.find_person(lying), nullptr) << "a down person without a timer stays";
    EXPECT_EQ(w.find_person(lying)->fall, 1.0f);
}

TEST(DustmereTown, APersonLetGoWalksOffTheScreen) {
    World w = quiet_world();
    Person& p = add_person(w, 700.0f);
    const std::uint32_t id = p.id;
    w.release_person(id);
    Person* q = w.find_person(id);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->target_x, -80.0f) << "to the nearer edge";
    EXPECT_EQ(q->walk_speed, dustmere::WALK_OFF_SPEED);
    EXPECT_TRUE(step_until(w, [&] { return w.find_person(id) == nullptr; }, 30.0f));
    // One that cannot get off (held on the spot by a scene that keeps writing its target) fades
    // out after 90 s of walking.
    Person& stuck = add_person(w, 960.0f);
    const std::uint32_t sid = stuck.id;
    w.send_off(stuck);
    float seen_fading = 2.0f;
    for (int i = 0; i < 60 * 92 && w.find_person(sid) != nullptr; ++i) {
        Person* s = w.find_person(sid);
        s->target_x = 960.0f;
        s->x = 960.0f;
        if (s->walk_off_clock > 90.2f) seen_fading = std::fmin(seen_fading, s->opacity);
        w.step(1.0f / 60.0f);
    }
    EXPECT_EQ(w.find_person(sid), nullptr);
    EXPECT_LT(seen_fading, 0.9f);
    // Released while down with no timer: 26 s.
    Person& down = add_person(w, 500.0f);
    w.knock_hat_off(w.people.size() - 1, 1.0f);
    w.release_person(down.id);
    EXPECT_EQ(w.find_person(down.id)->removal_timer, 26.0f);
}

// Catches the walk-off rule that always sent a person to the nearer side at the standoff's
// pace: a standoff's survivor already on its way to the far side turned round, the brawl's
// staggering loser doubled its pace at the brawl's end, and a stroker let go on a window top
// walked off the window's end through the air. Each scene lets its person go as it does on
// the street; from then on the person keeps to one way, never beats its pace, stands on its
// window only over the window, and leaves the screen on that side.
TEST(DustmereTown, APersonLetGoKeepsItsWayItsPaceAndTheGround) {
    const float dt = 1.0f / 60.0f;
    // A case's first fault ends that case only.
    const auto walk_off = [&](const LetGo& c) {
        World w = quiet_world();
        const std::uint32_t id = c.let_go(w);
        const Person* p = w.find_person(id);
        ASSERT_NE(p, nullptr) << c.name;
        ASSERT_EQ(p->walking_off, 1) << c.name;
        float x = p->x;
        bool came_down = p->surface_id == GROUND_ID;
        for (int i = 0; i < 120 * 60 && p != nullptr; ++i) {
            w.step(dt);
            p = w.find_person(id);
            if (p == nullptr) break;
            const float dx = p->x - x;
            ASSERT_GE(dx * c.dir, -1e-3f) << c.name << ": turned round at x " << x;
            ASSERT_LE(std::fabs(dx), c.pace * dt + 1e-3f) << c.name << ": faster than its pace at x " << x;
            if (p->surface_id != GROUND_ID) {
                const Surface& s = surface(w, p->surface_id);
                ASSERT_TRUE(p->x >= s.x && p->x <= s.x + s.w) << c.name << ": on its window's top in the air at x " << p->x;
            } else {
                came_down = true;
            }
            x = p->x;
        }
        EXPECT_EQ(p, nullptr) << c.name << ": still on the screen";
        EXPECT_TRUE(came_down) << c.name;
        EXPECT_TRUE(c.dir > 0.0f ? x > w.common.width : x < 0.0f) << c.name << ": left at x " << x;
    };
    for (const LetGo& c : let_go_cases()) walk_off(c);
}

// A world with the saloon where a test wants it and a standoff started.
World with_saloon_at(float x) {
    World w = quiet_world(1600.0f, 1080.0f);
    w.scenery.push_back({GROUND_ID, x, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    return w;
}

TEST(DustmereTown, TheStandoffsPlaces) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(false));
    const Standoff& so = *w.standoff;
    EXPECT_FLOAT_EQ(so.centre_x, 490.0f);
    ASSERT_EQ(so.participant_count, 3);
    const Person* left = w.find_person(so.participants[0]);
    const Person* right = w.find_person(so.participants[1]);
    const Person* third = w.find_person(so.participants[2]);
    EXPECT_FLOAT_EQ(left->x, 190.0f);
    EXPECT_FLOAT_EQ(right->x, 790.0f);
    EXPECT_FLOAT_EQ(third->x, 300.0f) << "out of the saloon";
    EXPECT_TRUE(third->small);
    EXPECT_FLOAT_EQ(left->target_x, 404.0f);
    EXPECT_FLOAT_EQ(right->target_x, 576.0f);
    EXPECT_NEAR(third->walk_speed, 38.088f, 1e-4f);
    EXPECT_EQ(w.standoffs, 1u);
    EXPECT_EQ(w.doors_swing, 0.7f);
    EXPECT_FALSE(w.start_standoff(true)) << "one at a time";

    // A 261-DIP stage: the centre clamped 90 inside, the gunmen 12 inside its ends; a duel.
    World d = quiet_world();
    set_windows(d, {window(1, 261, 500, 1800, 540)});
    ASSERT_TRUE(d.start_standoff(true));
    EXPECT_EQ(d.standoff->participant_count, 2);
    EXPECT_FLOAT_EQ(d.standoff->centre_x, 130.5f);
    EXPECT_FLOAT_EQ(d.find_person(d.standoff->participants[0])->x, 12.0f);
    EXPECT_FLOAT_EQ(d.find_person(d.standoff->participants[1])->x, 249.0f);
    EXPECT_FLOAT_EQ(d.find_person(d.standoff->participants[0])->target_x, 34.5f);
    // No stretch longer than 260: refused, and nothing drawn.
    World n = quiet_world();
    set_windows(n, {window(1, 260, 500, 1800, 540)});
    const std::uint64_t rng = n.common.rng.state;
    EXPECT_FALSE(n.start_standoff(false));
    EXPECT_EQ(n.common.rng.state, rng);
    EXPECT_TRUE(n.people.empty());
}

TEST(DustmereTown, TheRolesAreThreeDistinctGunmen) {
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        World w = World::create(1920.0f, 1080.0f, seed);
        ASSERT_TRUE(w.start_standoff(false));
        std::set<Role> roles;
        for (const Person& p : w.people) {
            EXPECT_NE(p.role, Role::Rancher);
            EXPECT_NE(p.role, Role::Barkeep);
            roles.insert(p.role);
        }
        EXPECT_EQ(roles.size(), 3u);
    }
}

// The shot plan of a roll: who fires at whom, when, and whether it hits.
TEST(DustmereTown, TheShotPlanByTheRoll) {
    struct Case {
        bool two_way;
        float r;
        StandoffOutcome outcome;
        std::size_t shots;
    };
    const Case cases[] = {
        {true, 0.7f, StandoffOutcome::OneWins, 2},      {false, 0.7f, StandoffOutcome::AllFall, 3},
        {false, 0.3f, StandoffOutcome::OneWins, 4},     {true, 0.85f, StandoffOutcome::NobodyFires, 0},
        {false, 0.8f, StandoffOutcome::NobodyFires, 0}, {true, 0.95f, StandoffOutcome::OneWins, 1},
        {false, 0.95f, StandoffOutcome::OneWins, 2},
    };
    for (const Case& c : cases) {
        // Find a generator state whose next r is close to the case's roll.
        World w = quiet_world();
        for (std::uint64_t s = 1;; ++s) {
            std::uint64_t probe = tx::rng_seed(s * 7919);
            if (std::fabs(tx::rng_next_f32(probe) - c.r) < 0.02f) {
                w.common.rng = tx::Rng::seeded(s * 7919);
                break;
            }
        }
        Standoff so;
        so.participant_count = c.two_way ? 2 : 3;
        so.two_way = c.two_way;
        w.plan_shots(so);
        EXPECT_EQ(so.outcome, c.outcome) << c.r << " " << c.two_way;
        EXPECT_EQ(so.shot_count, c.shots) << c.r << " " << c.two_way;
        if (c.outcome == StandoffOutcome::OneWins && c.r < 0.8f) {
            // The quick gunman's first shot hits at 0.14-0.22 s; his victim's goes wide at 0.24 s.
            EXPECT_GE(so.shots[0].time, 0.14f);
            EXPECT_LT(so.shots[0].time, 0.22f);
            EXPECT_TRUE(so.shots[0].hit);
            EXPECT_EQ(so.shots[so.shot_count - 1].time, 0.24f);
            EXPECT_FALSE(so.shots[so.shot_count - 1].hit);
            EXPECT_EQ(so.shots[so.shot_count - 1].shooter, so.shots[0].target);
        }
    }
}

// Steps the standoff through to the phase, at most `limit` s.
bool until_phase(World& w, StandoffPhase phase, float limit) {
    return step_until(w, [&] { return !w.standoff || w.standoff->phase == phase; }, limit) && w.standoff.has_value();
}

TEST(DustmereTown, TheStareDownTumbleweedAndTheDraw) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(false));
    w.standoff->stare_time = 7.0f;
    ASSERT_TRUE(until_phase(w, StandoffPhase::StareDown, 20.0f));
    EXPECT_EQ(w.gust_timer > 3.9f, true) << "the wind rises";
    const double stare_began = w.common.clock;
    ASSERT_TRUE(step_until(w, [&] { return w.standoff->tumbleweed_sent; }, 10.0f));
    EXPECT_NEAR(w.common.clock - stare_began, 3.15, 0.05);
    EXPECT_FALSE(w.tumbleweeds.empty());
    EXPECT_GE(w.vultures.size(), 2u);
    // The middle gunman looks from one to the other every 1.7 s; the outer two hold their gaze.
    const Person* mid = w.find_person(w.standoff->participants[2]);
    const Person* left = w.find_person(w.standoff->participants[0]);
    EXPECT_EQ(left->facing, 1.0f);
    const int glance = static_cast<int>(w.standoff->clock / 1.7f) % 2;
    const Person* looked = w.find_person(w.standoff->participants[static_cast<std::size_t>(glance)]);
    EXPECT_EQ(mid->facing, looked->x >= mid->x ? 1.0f : -1.0f);
    ASSERT_TRUE(until_phase(w, StandoffPhase::Draw, 10.0f));
    EXPECT_NEAR(w.common.clock - stare_began, 7.0, 0.05);
}

TEST(DustmereTown, APressBeforeTheStareDownDrawsOnlyOnceItBegins) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(false));
    steps(w, 30);
    const Person* p = w.find_person(w.standoff->participants[0]);
    w.pointer_down(p->x, p->y - 20.0f);
    EXPECT_TRUE(w.standoff->draw_requested);
    EXPECT_EQ(w.standoff->phase, StandoffPhase::ToMarks);
    ASSERT_TRUE(until_phase(w, StandoffPhase::StareDown, 20.0f));
    w.step(1.0f / 60.0f);
    EXPECT_EQ(w.standoff->phase, StandoffPhase::Draw) << "the frame after the gust";
    EXPECT_FALSE(w.standoff->tumbleweed_sent);
}

TEST(DustmereTown, ABlockedGunmanEndsTheStandoffAndTheyWalkOff) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(true));
    const std::uint32_t a = w.standoff->participants[0];
    for (int i = 0; i < 60 * 15 && w.standoff; ++i) {
        w.find_person(a)->x = 100.0f;  // never reaches his mark
        w.step(1.0f / 60.0f);
    }
    EXPECT_FALSE(w.standoff);
    ASSERT_EQ(w.people.size(), 2u) << "the gunmen leave on foot instead of vanishing";
    for (const Person& p : w.people) EXPECT_TRUE(p.walking_off);
    EXPECT_TRUE(step_until(w, [&] { return w.people.empty(); }, 60.0f));
}

TEST(DustmereTown, AQuickDrawDuelFromTheShotsToTheEmptyStreet) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(true));
    w.standoff->stare_time = 7.0f;
    ASSERT_TRUE(until_phase(w, StandoffPhase::Draw, 20.0f));
    Standoff& so = *w.standoff;
    so.shot_count = 0;
    so.shots[so.shot_count++] = {0, 1, 0.15f, 1, 0};
    so.shots[so.shot_count++] = {1, 0, 0.24f, 0, 0};
    so.outcome = StandoffOutcome::OneWins;
    const std::uint32_t winner = so.participants[0], loser = so.participants[1];
    ASSERT_TRUE(until_phase(w, StandoffPhase::Shots, 5.0f));
    const double shots_began = w.common.clock;
    ASSERT_TRUE(step_until(w, [&] { return !w.find_person(loser)->alive; }, 3.0f));
    EXPECT_NEAR(w.common.clock - shots_began, 0.15, 0.02);
    EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 1u);
    EXPECT_GE(count_kind(w, ParticleKind::Tracer), 1u);
    ASSERT_TRUE(step_until(w, [&] { return w.standoff->shots[1].fired; }, 3.0f));
    EXPECT_GT(w.find_person(loser)->gun_kick, 0.5f) << "the falling loser still fired";
    ASSERT_TRUE(until_phase(w, StandoffPhase::Aftermath, 5.0f));
    EXPECT_NEAR(w.common.clock - shots_began, 1.14, 0.03);
    EXPECT_EQ(w.find_person(loser)->removal_timer, 26.0f);
    EXPECT_GE(w.vultures.size(), 2u + 2u) << "the stare-down's pair and those over the body";
    // The body lies 26 s and is not faded in the aftermath; the winner walks off.
    steps(w, 60 * 8);
    ASSERT_NE(w.find_person(loser), nullptr);
    EXPECT_GT(w.find_person(loser)->opacity, 0.99f);
    EXPECT_TRUE(step_until(w, [&] { return !w.standoff; }, 20.0f));
    ASSERT_NE(w.find_person(loser), nullptr);
    EXPECT_TRUE(step_until(w, [&] { return w.find_person(winner) == nullptr; }, 20.0f)) << "off the screen";
    EXPECT_TRUE(step_until(w, [&] { return w.find_person(loser) == nullptr; }, 20.0f));
}

TEST(DustmereTown, SurvivorsStillOnTheStreetAfterTwelveSecondsWalkOff) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(false));
    ASSERT_TRUE(until_phase(w, StandoffPhase::Draw, 30.0f));
    w.standoff->shot_count = 0;
    w.standoff->outcome = StandoffOutcome::NobodyFires;
    ASSERT_TRUE(until_phase(w, StandoffPhase::Aftermath, 8.0f));
    for (const Person& p : w.people) EXPECT_EQ(p.reach_target, 1.0f) << "they put their guns away and reach out";
    // Held in the street: at 12 s the standoff ends and they leave on foot.
    for (int i = 0; i < 60 * 13 && w.standoff; ++i) {
        for (Person& p : w.people) p.x = 700.0f;
        w.step(1.0f / 60.0f);
    }
    EXPECT_FALSE(w.standoff);
    EXPECT_EQ(w.people.size(), 3u);
    for (const Person& p : w.people) EXPECT_TRUE(p.walking_off);
}

TEST(DustmereTown, GunmenPartedByAWindowLeaveTheStreetUnshot) {
    // A window let down across the street between the gunmen: they stared, aimed and fired
    // through it.
    for (const StandoffPhase at : {StandoffPhase::StareDown, StandoffPhase::Draw, StandoffPhase::Shots}) {
        SCOPED_TRACE(static_cast<int>(at));
        World w = with_saloon_at(300.0f);
        ASSERT_TRUE(w.start_standoff(true));
        w.standoff->stare_time = 7.0f;
        ASSERT_TRUE(until_phase(w, at, 30.0f));
        const float a = w.find_person(w.standoff->participants[0])->x, b = w.find_person(w.standoff->participants[1])->x;
        set_windows(w, {window(9, 0.5f * (a + b) - 20.0f, 900.0f, 40.0f, 300.0f)});
        w.step(1.0f / 60.0f);
        EXPECT_FALSE(w.standoff);
        ASSERT_EQ(w.people.size(), 2u);
        for (const Person& p : w.people) {
            EXPECT_TRUE(p.alive);
            EXPECT_TRUE(p.walking_off);
        }
        EXPECT_EQ(count_kind(w, ParticleKind::Tracer), 0u);
    }
}

TEST(DustmereTown, APersonOnAWindowTopRidesItsDrags) {
    // A person standing on a window top kept its x when the window was dragged, while horses,
    // ninjas and sand rode with theirs; one walking on keeps its aim along the window, and one
    // bound off the screen its exit.
    World w = quiet_world();
    set_windows(w, {window(5, 400, 500, 600, 400)});
    const std::uint32_t still = add_person(w, 600.0f, Role::Sheriff, 5).id;
    Person& walker = add_person(w, 500.0f, Role::Outlaw, 5);
    walker.target_x = 900.0f;
    const std::uint32_t walks = walker.id;
    Person& leaver = add_person(w, 700.0f, Role::Kid, 5);
    leaver.target_x = -80.0f;
    const std::uint32_t leaves = leaver.id;
    const Horse& h = add_horse(w, 800.0f, 5);
    const std::uint32_t horse = h.id;
    steps(w, 2);
    const float x0 = w.find_person(still)->x, h0 = w.find_horse(horse)->x;
    for (int scan = 1; scan <= 20; ++scan) {
        set_windows(w, {window(5, 400.0f + 15.0f * static_cast<float>(scan), 500, 600, 400)});
        steps(w, 2);
    }
    EXPECT_NEAR(w.find_person(still)->x - x0, 300.0f, 0.01f);
    EXPECT_NEAR(w.find_horse(horse)->x - h0, 300.0f, 0.01f) << "as the horse does";
    EXPECT_EQ(w.find_person(still)->surface_id, 5u);
    EXPECT_FLOAT_EQ(w.find_person(walks)->target_x, 1200.0f);
    EXPECT_FLOAT_EQ(w.find_person(leaves)->target_x, -80.0f);
}

TEST(DustmereTown, AVanishedGunmanEndsItQuietly) {
    World w = with_saloon_at(300.0f);
    ASSERT_TRUE(w.start_standoff(false));
    steps(w, 10);
    w.remove_person(w.standoff->participants[2]);
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(w.standoff);
    ASSERT_EQ(w.people.size(), 2u);
    for (const Person& p : w.people) EXPECT_TRUE(p.walking_off);
}

}  // namespace
