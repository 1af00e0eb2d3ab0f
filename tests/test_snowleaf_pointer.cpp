// The particles' motion and the thrown balls' flight, and the pointer: picking up, grabbing,
// lifting and scooping, the moves, the release, and the hit test.
#include <gtest/gtest.h>

#include <cmath>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::FallState;
using snowleaf::ParticleEnv;

ParticleEnv still_air(float h = 1.0f / 60.0f) {
    ParticleEnv env;
    env.dt = h;
    env.floor = 1080.0f;
    env.right = 5000.0f;
    return env;
}

Particle particle(ParticleKind kind, float x, float y) {
    Particle p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.life = 99.0f;
    p.depth = 1.0f;
    return p;
}

TEST(SnowleafParticles, FallSpeedsAndLimits) {
    // A near flake settles to 62 DIPs/s, a far one to 28; a lump never passes 230.
    for (const float depth : {0.0f, 1.0f}) {
        Particle p = particle(ParticleKind::Snowflake, 100, -5000);
        p.depth = depth;
        for (int i = 0; i < 1200; ++i) World::update_particles(still_air(), p);
        EXPECT_NEAR(p.vy, 28.0f + 34.0f * depth, 1e-3f);
    }
    Particle lump = particle(ParticleKind::Lump, 100, -5000);
    for (int i = 0; i < 600; ++i) {
        World::update_particles(still_air(0.1f), lump);
        ASSERT_LE(lump.vy, 230.0f);
    }
    // A leaf past its life goes before it moves.
    Particle old = particle(ParticleKind::Leaf, 100, 100);
    old.age = 99.1f;
    EXPECT_FALSE(World::update_particles(still_air(), old));
    EXPECT_EQ(old.x, 100.0f);
    // Culled below the floor and left of -260; kept right up to the monitor's width plus 260,
    // so that a wide monitor's right side gets its share of blown flakes.
    ParticleEnv env = still_air();
    env.right = std::max(5000.0f, 6000.0f + 260.0f);
    Particle right = particle(ParticleKind::Snowflake, 6100, 100);
    EXPECT_TRUE(World::update_particles(env, right));
    Particle far_right = particle(ParticleKind::Snowflake, 6300, 100);
    EXPECT_FALSE(World::update_particles(env, far_right));
    Particle below = particle(ParticleKind::Snowflake, 100, 1101);
    EXPECT_FALSE(World::update_particles(env, below));
}

TEST(SnowleafParticles, TheWakeOfAFastPointer) {
    struct Case {
        float distance, speed;
        bool pushed;
    };
    for (const Case c : {Case{60, 400, true}, Case{90, 400, false}, Case{30, 90, false}, Case{30, 91, true}}) {
        ParticleEnv env = still_air();
        env.pointer_seen = true;
        env.pointer_last = {500, 500};
        env.pointer_speed = c.speed;
        env.pointer_vx = c.speed;
        Particle leaf = particle(ParticleKind::Leaf, 500 + c.distance, 500);
        Particle calm = leaf;
        World::update_particles(env, leaf);
        env.pointer_seen = false;
        World::update_particles(env, calm);
        EXPECT_EQ(leaf.vx != calm.vx, c.pushed) << c.distance << " " << c.speed;
    }
}

TEST(SnowleafParticles, AFullListStillDrawsTheConstructorsNumbers) {
    World w = world_in(2);
    w.particles.assign(snowleaf::MAX_PARTICLES, particle(ParticleKind::Puff, 0, 0));
    World twin = w;
    w.spawn_snow_lump(100, 100, 0, 0, 1.0f);
    for (int i = 0; i < 4; ++i) twin.common.rng.next_u64();
    EXPECT_EQ(w.common.rng.state, twin.common.rng.state);
    EXPECT_EQ(w.particles.size(), snowleaf::MAX_PARTICLES);
    w.spawn_fall_particle(100, 100, true, 0, 0, 1.0f);
    for (int i = 0; i < 7; ++i) twin.common.rng.next_u64();
    EXPECT_EQ(w.common.rng.state, twin.common.rng.state);
}

TEST(SnowleafParticles, AThrownBallHitsTheSnowmansBalls) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 600, 800, 300)});
    Figure man = figure_at(w, 7, 600, FigureKind::Snowman);
    man.radii = {13.0f, 10.0f, 7.0f};
    w.figures.push_back(man);
    // The head's centre: 600 - 0.92 * 13 - 0.8 * 23 - 0.8 * 17.
    const float head_y = 600.0f - 11.96f - 18.4f - 13.6f;
    struct Case {
        float y, vx;
        bool hits;
        float d;
    };
    // Within 0.7 × 5.5 + 7 of the head's centre it hits; a ball moving left reports -1.
    for (const Case c : {Case{head_y - 10.5f, -200, true, -1}, Case{head_y - 11.5f, 200, false, 0},
                         Case{head_y, 200, true, 1}}) {
        World t = w;
        t.thrown_balls = {snowleaf::ThrownBall{600.0f, c.y, c.vx, -0.0f, 5.5f, 0.0f, 900.0f, 0.0f}};
        t.update_thrown_balls(0.0f);
        EXPECT_EQ(t.scratch.hits.size(), c.hits ? 1u : 0u) << c.y;
        if (c.hits) {
            EXPECT_EQ(t.scratch.hits[0].d, c.d);
            EXPECT_TRUE(t.thrown_balls.empty());
        }
    }
    // A ball coming down at its floor splashes there.
    World t = w;
    t.thrown_balls = {snowleaf::ThrownBall{100, 899.5f, 0, 10, 5.5f, 0, 900, 0}};
    t.update_thrown_balls(0.01f);
    ASSERT_EQ(t.scratch.splashes.size(), 1u);
    EXPECT_EQ(t.scratch.splashes[0].d, 0.0f);
    EXPECT_EQ(t.scratch.splashes[0].y, 898.0f);
}

TEST(SnowleafPointer, PickingUpALooseBall) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 600, 800, 300)});
    Snowball base = ball_on(w, 7, 500, 12);
    Snowball middle = ball_on(w, 7, 500, 10);
    middle.stacked = 1;
    middle.below_id = base.id;
    middle.level = 1;
    middle.y = base.y - 17.6f;
    Snowball head = middle;
    head.id = w.next_ball_id++;
    head.below_id = middle.id;
    head.level = 2;
    head.radius = 7;
    head.y = middle.y - 13.6f;
    w.snowballs = {base, middle, head};
    // Pressing low on the stack takes... the highest ball within reach, the head.
    ASSERT_TRUE(w.pointer_down(500, base.y - 20.0f));
    EXPECT_EQ(w.hand.seed, static_cast<float>(head.id));
    w.pointer_up(500, 0);
    // The base taken frees the middle, which falls; nothing rests on it.
    w.snowballs = {base, middle};
    ASSERT_TRUE(w.pointer_down(500, base.y + 10.0f));
    EXPECT_EQ(w.hand.seed, static_cast<float>(base.id));
    ASSERT_EQ(w.snowballs.size(), 1u);
    EXPECT_EQ(w.snowballs[0].stacked, 0u);
    EXPECT_EQ(w.snowballs[0].airborne, 1);
    EXPECT_EQ(w.snowballs[0].level, 0);
    EXPECT_EQ(w.hand.radius, 12.0f);
    // Two balls side by side at one level: the later one.
    Snowball a = ball_on(w, 7, 700, 8), b = ball_on(w, 7, 710, 8);
    w.hand = snowleaf::Hand{};
    w.snowballs = {a, b};
    ASSERT_TRUE(w.pointer_down(705, a.y));
    EXPECT_EQ(w.hand.seed, static_cast<float>(b.id));
}

TEST(SnowleafPointer, Scoops) {
    struct Case {
        Season season;
        float depth;   // of the cells around the press
        float centre;  // of the cell under it
        float radius;
        std::uint32_t leaves;
    };
    // 17 cells of 2 give up 27.2: a ball capped at 8, a handful capped at 18 leaves; a cell of
    // 3.75 alone gives up 3: a ball of 4.5 and the least handful, 3 leaves.
    const Case cases[] = {{Season::Winter, 2.0f, 2.0f, 8.0f, 0},
                          {Season::Autumn, 2.0f, 2.0f, 0.0f, 18},
                          {Season::Autumn, 0.0f, 3.75f, 0.0f, 3},
                          {Season::Winter, 0.0f, 3.75f, 4.5f, 0}};
    for (const Case& c : cases) {
        World w = world_in(c.season == Season::Winter ? 2 : 1);
        set_windows(w, {window(7, 200, 600, 800, 300)});
        Surface& s = *w.find_surface(7);
        fill(s, c.depth);
        s.cells[50] = c.centre;
        const float x = s.cell_x(50) + 1.0f;
        ASSERT_TRUE(w.pointer_down(x, 598)) << c.depth;
        EXPECT_EQ(w.hand.state, HandState::Hanging);
        EXPECT_NEAR(w.hand.target_radius, c.radius, 1e-3f);
        EXPECT_EQ(w.hand.leaf_count, c.leaves);
        EXPECT_NEAR(s.cells[42], 0.2f * c.depth, 1e-5f);
        EXPECT_EQ(s.cells[41], c.depth) << "only c - 8 .. c + 8 give";
        // Let go at once: a ball of max(0.9 × target, 1), or the leaves as particles.
        w.particles.clear();
        w.pointer_up(x, 598);
        if (c.season == Season::Winter) {
            ASSERT_EQ(w.snowballs.size(), 1u);
            EXPECT_FLOAT_EQ(w.snowballs[0].radius, std::max(0.9f * c.radius, 1.0f));
            EXPECT_EQ(w.snowballs[0].surface_id, snowleaf::NO_SURFACE);
        } else {
            EXPECT_EQ(w.particles.size(), c.leaves);
        }
    }
    // Nothing under the press: false and nothing changes.
    World w = world_in(2);
    const std::uint64_t rng = w.common.rng.state;
    EXPECT_FALSE(w.pointer_down(500, 300));
    EXPECT_EQ(w.common.rng.state, rng);
    EXPECT_FALSE(tx::holding(w));
}

TEST(SnowleafPointer, LiftingAndSettingDownFigures) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 800, 800, 200), window(8, 1100, 200, 600, 200)});
    w.figures = {figure_at(w, 7, 600, FigureKind::PlainFir, 0), figure_at(w, 7, 400, FigureKind::Snowman)};
    // A fir pressed high up hangs up to 110 DIPs below the pointer, a snowman 40.
    ASSERT_TRUE(w.pointer_down(600, 720));
    ASSERT_TRUE(w.figure_drag);
    EXPECT_EQ(w.figure_drag->grip, 80.0f);
    EXPECT_EQ(w.figure_drag->figure.built, 1) << "a carried fir is the user's from now on";
    // A second press while it is held (its release was lost) first sets it down.
    ASSERT_TRUE(w.pointer_down(400, 780));
    ASSERT_TRUE(w.figure_fall) << "the fir falls back onto the window";
    EXPECT_EQ(w.figure_fall->figure.kind, FigureKind::PlainFir);
    ASSERT_TRUE(w.figure_drag);
    EXPECT_EQ(w.figure_drag->figure.kind, FigureKind::Snowman);
    EXPECT_EQ(w.figure_drag->grip, 20.0f);
    // Let go high above no ledge: the snowman goes back where it came from, while the fir
    // already falling lands rather than vanishing under it.
    w.pointer_up(-50, -200);
    ASSERT_TRUE(w.figure_fall);
    EXPECT_EQ(w.figure_fall->figure.kind, FigureKind::Snowman);
    EXPECT_FLOAT_EQ(w.figure_fall->duration, 1.9f);
    EXPECT_EQ(w.figure_fall->state, FallState::LetGo);
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].kind, FigureKind::PlainFir);
    EXPECT_EQ(w.figures[0].born, w.common.clock - 6.0);

    // Over a ledge: the nearest top to the foot wins; 20 DIPs falls 1.1 s.
    World v = world_in(2);
    set_windows(v, {window(7, 200, 800, 800, 200), window(8, 1100, 300, 600, 200)});
    v.figures = {figure_at(v, 7, 600, FigureKind::Snowman)};
    ASSERT_TRUE(v.pointer_down(600, 790));
    v.pointer_up(1400, 270);
    ASSERT_TRUE(v.figure_fall);
    EXPECT_EQ(v.figure_fall->figure.surface_id, 8u);
    EXPECT_FLOAT_EQ(v.figure_fall->duration, 1.1f);
    EXPECT_EQ(v.figure_fall->to_y, 300.0f);
}

TEST(SnowleafPointer, MovesAndTheHitTest) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 600, 800, 300)});
    // Holding nothing, a move writes nothing.
    const World before = w;
    w.pointer_move(10, 10);
    EXPECT_EQ(w.hand.x, before.hand.x);
    EXPECT_EQ(w.poke_pos.x, before.poke_pos.x);
    EXPECT_FALSE(w.hit_test(10, 10));
    fill(*w.find_surface(7), 3.0f);
    EXPECT_TRUE(w.hit_test(500, 595));
    ASSERT_TRUE(w.pointer_down(500, 595));
    w.pointer_move(520, 590);
    EXPECT_EQ(w.hand.x, 520.0f);
    EXPECT_EQ(w.hand.y, 590.0f);
    // While something is held the overlay takes clicks anywhere.
    EXPECT_TRUE(w.hit_test(1900, 10));
    EXPECT_TRUE(tx::holding(w));
}

TEST(SnowleafPointer, TheSampleRunsWhileHolding) {
    // A frozen sample flung the squirrel with the approach's speed: the drag's own motion
    // must reach the velocity the release uses.
    World w = world_in(1);
    set_windows(w, {window(7, 200, 600, 800, 300)});
    w.squirrel = snowleaf::Squirrel{};
    w.squirrel->surface = 7;
    w.squirrel->pos = {500, 600};
    tx::sample_pointer(w, 100, 100, true);
    w.common.clock += 0.05;
    tx::sample_pointer(w, 900, 100, true);  // a fast approach
    ASSERT_TRUE(w.pointer_down(500, 590));
    EXPECT_EQ(w.common.hold.kind, Held::Squirrel);
    for (int i = 0; i < 10; ++i) {
        w.common.clock += 0.033;
        tx::sample_pointer(w, 500, 590, true);  // held still
    }
    EXPECT_LT(std::fabs(w.common.pointer.velocity.x), 30.0f);
    w.pointer_up(500, 590);
    EXPECT_EQ(w.squirrel->state, snowleaf::SquirrelState::Airborne);
    EXPECT_LT(std::fabs(w.squirrel->vel.x), 10.0f);
    EXPECT_EQ(w.squirrel->state_time, 0.5f);
}

TEST(SnowleafPointer, FlingingTheYeti) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 600, 800, 300)});
    ASSERT_TRUE(w.yeti_mischief());
    w.yeti->presence = 1.0f;
    w.yeti->x = 500;
    w.yeti->y = 600;
    ASSERT_TRUE(w.pointer_down(500, 580));
    EXPECT_EQ(w.common.hold.kind, Held::Yeti);
    EXPECT_EQ(w.yeti->state, YetiState::Laugh);
    // Released over no exposed ledge: no landing.
    w.pointer_up(3, 900);
    EXPECT_FALSE(w.yeti_drop);
    ASSERT_TRUE(w.pointer_down(500, 580));
    w.pointer_up(700, 500);
    ASSERT_TRUE(w.yeti_drop);
    EXPECT_EQ(w.yeti_drop->surface, 7u);
    EXPECT_EQ(w.yeti_drop->x_off, 500.0f);
    EXPECT_EQ(w.yeti_drop->target_y, 600.0f);
}

}  // namespace
