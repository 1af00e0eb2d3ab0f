#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "test_helpers.h"
#include "base/cover.h"
#include "fernith_scenes.h"
#include "worlds/fernith/draw.h"
#include "particle_reach.h"

using fernith::Dino;
using fernith::DinoState;
using fernith::Species;
using fernith::World;
using fernith::Held;
using tx::Mesh;
using tx::Vertex;
namespace scenes = fernith_scenes;

namespace {

bool is_ink(const Vertex& v) {
    return v.r == tx::OUTLINE_INK.r && v.g == tx::OUTLINE_INK.g && v.b == tx::OUTLINE_INK.b && v.a == tx::OUTLINE_INK.a;
}
bool is_clear(const Vertex& v) { return v.r == 0.0f && v.g == 0.0f && v.b == 0.0f && v.a == 0.0f; }

// Whole triangles, finite positions, colours finite within 0..1 with alpha 0..1.
void expect_sound(const Mesh& m, const char* what) {
    ASSERT_EQ(m.size() % 3, 0u) << what;
    for (const Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        for (const float c : {v.r, v.g, v.b, v.a}) ASSERT_TRUE(c >= 0.0f && c <= 1.0f) << what << ' ' << c;
    }
}

bool same(const Mesh& a, const Mesh& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vertex &p = a.vertices[i], &q = b.vertices[i];
        if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    return true;
}

// Whether b is a mirrored about x = cx, as sets of points (to 1e-3 DIP).
bool mirror_images(const Mesh& a, const Mesh& b, float cx) {
    if (a.size() != b.size()) return false;
    std::vector<std::array<float, 2>> pa, pb;
    for (const Vertex& v : a.vertices) pa.push_back({v.x, v.y});
    for (const Vertex& v : b.vertices) pb.push_back({2.0f * cx - v.x, v.y});
    auto covered = [](const auto& from, const auto& in) {
        for (const auto& p : from)
            if (std::none_of(in.begin(), in.end(), [&](const auto& q) {
                    return std::fabs(p[0] - q[0]) <= 1e-3f && std::fabs(p[1] - q[1]) <= 1e-3f;
                }))
                return false;
        return true;
    };
    return covered(pa, pb) && covered(pb, pa);
}

// A world with nothing in it at all: not even the ground line.
World empty_world() {
    World w = World::create(800.0f, 600.0f, 7);
    w.common.surfaces.clear();
    w.common.clock = 100.0;
    return w;
}

// The triangles one call appends to a fresh mesh.
template <class Draw>
Mesh drawn(Draw&& draw) {
    Mesh m;
    draw(m);
    return m;
}

// A time at which a dinosaur of that id keeps its eyes open (the closed lid is ink-coloured).
double eyes_open(std::uint32_t id) {
    double t = 100.0;
    while (fernith::blinking(id, t)) t += 0.5;
    return t;
}

Mesh dino_mesh(const Dino& d, double t, float outline = 0.0f) {
    Mesh m;
    fernith::Pen pen{m, outline};
    fernith::draw_dino(pen, d, t);
    EXPECT_EQ(pen.outline, 0.0f);
    return m;
}

constexpr std::size_t SHADOW = 14 * 3;

}  // namespace

// --- the frame --------------------------------------------------------------------------------

// An empty world draws nothing; the sky tint comes from a little darkness, the dust clouds only
// above 0.05 and the ash from 0.05.
TEST(FernithFrame, EmptyWorldSkyDustAndAsh) {
    struct Case {
        float darkness;
        std::size_t vertices;  // sky quad 6, dust 8 discs of 26, ash flakes of 6 segments
    };
    const Case cases[] = {{0.0f, 0}, {0.009f, 0}, {0.03f, 6}, {0.05f, 6 + 6 * 18}, {0.06f, 6 + 8 * 26 * 3 + 7 * 18}};
    for (const Case& c : cases) {
        World w = empty_world();
        w.darkness = c.darkness;
        const Mesh& m = tx::build_frame(w);
        EXPECT_EQ(m.size(), c.vertices) << c.darkness;
        EXPECT_TRUE(w.common.lift.empty());
        expect_sound(m, "sky");
    }
    // An incoming meteor reddens the sky with no darkness at all.
    World w = empty_world();
    w.meteor_state = fernith::MeteorState::Incoming;
    w.meteor_secs = 13.0f;
    w.meteor_x = 400.0f;
    tx::build_frame(w);
    ASSERT_GE(w.common.frame.size(), 6u);
    EXPECT_NEAR(w.common.frame.vertices[0].a, 0.1f, 1e-6f);
    EXPECT_NEAR(w.common.frame.vertices[2].a, 0.06f, 1e-6f);
}

// The motes' spans: wider than 24 DIPs, of live window tops only (not the ground line, not the
// id that names no window).
TEST(FernithFrame, DrifterSpans) {
    World w = scenes::world_with_windows(800.0f, 600.0f, {{1, 100, 200, 300, 200}, {2, 500, 100, 200, 100}});
    w.common.surfaces[1].spans = {{100.0f, 124.0f}, {130.0f, 154.1f}};
    w.common.surfaces[2].seen = false;
    fernith::Surface reserved = w.common.surfaces[1];
    reserved.id = fernith::RESERVED_ID;
    reserved.spans = {{0.0f, 400.0f}};
    w.common.surfaces.push_back(reserved);
    tx::build_frame(w);
    ASSERT_EQ(w.draw_scratch.drift_spans.size(), 1u);
    EXPECT_EQ(w.draw_scratch.drift_spans[0].key, 1u);
    EXPECT_EQ(w.draw_scratch.drift_spans[0].x0, 130.0f);
    EXPECT_EQ(w.draw_scratch.drift_spans[0].y, 200.0f);
}

// A carcass: the faded body while meat is left (meat above 0.067), the bones showing as it
// goes and fading out between 125 and 150 s, the teeth at full strength.
TEST(FernithFrame, CarcassBodyAndBones) {
    constexpr std::size_t BONES = 6 * 6 + 6 + 10 * 3 + 6 * 3 + 4 * 3;
    fernith::Carcass c;
    c.id = 5;
    c.x = 300.0f;
    c.y = 500.0f;
    c.growth = 1.0f;
    c.species = Species::TRex;
    const Mesh body = drawn([&](Mesh& m) {
        fernith::draw_lying_dino(m, 0.0f, Species::TRex, 300.0f, 500.0f, 1.0f, 5, fernith::dino_palette(Species::TRex, 5, 0),
                                 100.0, false, true, fernith::size_scale(1.0f));
    });
    struct Case {
        float meat, age;
        std::size_t vertices;
        float bone_alpha;
    };
    const Case cases[] = {{0.06f, 0.0f, BONES, 1.0f - 0.85f * 0.108f},
                          {0.5f, 0.0f, body.size() + BONES, 0.235f},
                          {0.5f, 137.5f, body.size() + BONES, 0.235f * 0.5f},
                          {0.5f, 150.0f, body.size(), 0.0f},
                          {0.0f, 200.0f, 0, 0.0f}};
    for (const Case& k : cases) {
        World w = empty_world();
        c.meat = k.meat;
        c.age = k.age;
        w.carcasses = {c};
        const Mesh& m = tx::build_frame(w);
        ASSERT_EQ(m.size(), k.vertices) << k.meat << ' ' << k.age;
        expect_sound(m, "carcass");
        if (k.bone_alpha > 0.0f) {
            // The spine follows the six ribs; the teeth close the skeleton in their own colour.
            EXPECT_NEAR(m.vertices[m.size() - BONES + 36].a, k.bone_alpha, 1e-4f) << k.meat << ' ' << k.age;
            EXPECT_EQ(m.vertices.back().a, 1.0f);
        }
    }
}

// The carried dinosaur is in the lift mesh alone, with a mark that follows it when it is held
// but not yet carried; a carried one has none; the shake moves both meshes alike.
TEST(FernithFrame, LiftRuleFrightMarksAndShake) {
    World w = empty_world();
    w.dinos.push_back(scenes::dino(Species::TRex, 1, 200.0f, 500.0f, DinoState::Walk, w.common.clock));
    w.dinos.push_back(scenes::dino(Species::Raptor, 2, 500.0f, 500.0f, DinoState::Alert, w.common.clock));
    w.dinos[1].fear_secs = 0.2f;
    const Mesh alone = dino_mesh(w.dinos[1], w.common.clock);
    constexpr std::size_t MARK = 6 + 18;

    tx::build_frame(w);
    const std::size_t all = w.common.frame.size();
    EXPECT_TRUE(w.common.lift.empty());
    EXPECT_NEAR(w.common.frame.vertices.back().a, 0.3f, 1e-6f) << "the mark fades with the fear";

    w.common.hold = {Held::Dino, 2};
    tx::build_frame(w);
    EXPECT_EQ(w.common.lift.size(), alone.size() + MARK);
    EXPECT_EQ(w.common.frame.size() + w.common.lift.size(), all);
    for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(w.common.lift.vertices[i].x, alone.vertices[i].x);

    w.dinos[1].state = DinoState::Carried;
    w.dinos[1].pose = fernith::pose_for_state(w.dinos[1], w.common.clock);
    tx::build_frame(w);
    const Mesh carried = dino_mesh(w.dinos[1], w.common.clock);
    EXPECT_EQ(w.common.lift.size(), carried.size()) << "no mark while carried";

    struct Case {
        float shake;
        bool moves;
    };
    for (const Case c : {Case{0.06f, false}, Case{0.07f, true}}) {
        World still = w, shaken = w;
        shaken.screen_shake = c.shake;
        tx::build_frame(still);
        tx::build_frame(shaken);
        const float dx = shaken.common.frame.vertices[0].x - still.common.frame.vertices[0].x;
        const float dy = shaken.common.frame.vertices[0].y - still.common.frame.vertices[0].y;
        EXPECT_EQ(dx != 0.0f || dy != 0.0f, c.moves) << c.shake;
        for (const Mesh* pair : {&still.common.frame, &still.common.lift}) {
            const Mesh& moved = pair == &still.common.frame ? shaken.common.frame : shaken.common.lift;
            ASSERT_EQ(moved.size(), pair->size());
            for (std::size_t i = 0; i < moved.size(); ++i) {
                ASSERT_NEAR(moved.vertices[i].x - pair->vertices[i].x, dx, 1e-3f);
                ASSERT_NEAR(moved.vertices[i].y - pair->vertices[i].y, dy, 1e-3f);
            }
        }
    }
}

// A held id that matches no dinosaur leaves the lift mesh empty.
TEST(FernithFrame, HeldNobody) {
    World w = empty_world();
    w.dinos.push_back(scenes::dino(Species::TRex, 1, 200.0f, 500.0f, DinoState::Walk, w.common.clock));
    w.common.hold = {Held::Dino, 99};
    EXPECT_FALSE(tx::build_frame(w).empty());
    EXPECT_TRUE(w.common.lift.empty());
}

// Order: largest first on the ground (a perched Pteranodon among them), the particles, then
// the Pteranodons in the air, which have no fright mark.
TEST(FernithFrame, DrawingOrder) {
    World w = empty_world();
    w.dinos.push_back(scenes::dino(Species::Raptor, 1, 100.0f, 500.0f, DinoState::Idle, w.common.clock));
    w.dinos.push_back(scenes::dino(Species::Pteranodon, 2, 300.0f, 500.0f, DinoState::Perch, w.common.clock));
    w.dinos.push_back(scenes::dino(Species::Pteranodon, 3, 400.0f, 200.0f, DinoState::Fly, w.common.clock));
    w.dinos.push_back(scenes::dino(Species::TRex, 4, 600.0f, 500.0f, DinoState::Idle, w.common.clock, 0.2f));
    w.dinos[2].fear_secs = 3.0f;
    fernith::Particle p;
    p.kind = fernith::ParticleKind::Glow;
    p.life = 2.0f;
    p.age = 0.5f;
    p.size = 4.0f;
    w.particles.push_back(p);
    // A young T. rex (size 42.7) is drawn after the adult Pteranodon (43.4) and before the raptor (32.2).
    Mesh want;
    for (std::size_t i : {1u, 3u, 0u}) {
        const Mesh d = dino_mesh(w.dinos[i], w.common.clock);
        want.vertices.append(d.vertices);
    }
    const Mesh glow = drawn([&](Mesh& m) { fernith::draw_particles(m, w); });
    want.vertices.append(glow.vertices);
    const Mesh flyer = dino_mesh(w.dinos[2], w.common.clock);
    want.vertices.append(flyer.vertices);
    EXPECT_TRUE(same(tx::build_frame(w), want));
}

// Food of any kind but the ferns is meat; both shrink to half while eaten.
TEST(FernithFrame, Food) {
    auto food_mesh = [](std::uint8_t kind, float amount) {
        World w = empty_world();
        fernith::Food f;
        f.x = 100.0f;
        f.y = 300.0f;
        f.kind = static_cast<fernith::FoodKind>(kind);
        f.amount = amount;
        w.food = {f};
        return tx::build_frame(w);
    };
    constexpr std::size_t FERNS = 5 * 6 + 30, MEAT = 6 + 30 + 36 + 30 + 30;
    EXPECT_EQ(food_mesh(0, 1.0f).size(), FERNS);
    EXPECT_EQ(food_mesh(1, 1.0f).size(), MEAT);
    EXPECT_TRUE(same(food_mesh(7, 1.0f), food_mesh(1, 1.0f)));
    // The middle leaf's tip: 3 + 11 s above the item, s from 1 down to 0.5.
    EXPECT_NEAR(food_mesh(0, 1.0f).vertices[14].y, 300.0f - 14.0f, 0.6f);
    EXPECT_NEAR(food_mesh(0, 0.0f).vertices[14].y, 300.0f - 8.5f, 0.6f);
}

// The busiest scene and the gallery stay sound by day and at night, and the same world at the
// same clock draws the same frame.
TEST(FernithFrame, BusyScenesAreSoundAndRepeatable) {
    for (const float hour : {12.0f, 23.0f}) {
        World w = scenes::busiest(40);
        w.common.inputs.hour = hour;
        const Mesh first = tx::build_frame(w);
        expect_sound(first, "busiest");
        expect_sound(w.common.lift, "busiest lift");
        EXPECT_TRUE(same(tx::build_frame(w), first));
        World g = scenes::gallery(100.0, hour);
        expect_sound(tx::build_frame(g), "gallery");
    }
}

// --- eggs ------------------------------------------------------------------------------------

TEST(FernithEggs, SizeCracksAndSway) {
    auto egg_mesh = [](float age, float wobble, double clock, float outline = 0.0f) {
        fernith::Egg e;
        e.x = 100.0f;
        e.y = 200.0f;
        e.age = age;
        e.wobble = wobble;
        e.phase = 33.0f;
        e.species = Species::Longneck;
        return drawn([&](Mesh& m) { fernith::draw_egg(m, outline, e, clock); });
    };
    constexpr std::size_t NEST = 16 * 6, SHELL = 14 * 3;
    // The shell's first rim point lies 4.8 S right of its centre: 0.6 of the size at first.
    struct Size {
        float age, S;
    };
    for (const Size c : {Size{0.0f, 0.6f * 1.6f}, Size{0.25f, 0.8f * 1.6f}, Size{0.5f, 1.6f}, Size{30.0f, 1.6f}}) {
        const Mesh m = egg_mesh(c.age, 0.0f, 10.0);
        EXPECT_NEAR(m.vertices[NEST + 1].x - m.vertices[NEST].x, 4.8f * c.S, 1e-4f) << c.age;
    }
    const std::size_t plain = egg_mesh(1.0f, 0.0f, 10.0).size();
    EXPECT_EQ(egg_mesh(1.0f, 0.25f, 10.0).size(), plain);
    EXPECT_EQ(egg_mesh(1.0f, 0.26f, 10.0).size(), plain + 12);
    EXPECT_EQ(egg_mesh(1.0f, 0.7f, 10.0).size(), plain + 12);
    EXPECT_EQ(egg_mesh(1.0f, 0.71f, 10.0).size(), plain + 24);
    // Only the wobble moves it between frames; the sway is 0.22 x wobble radians and 6 x that aside.
    EXPECT_TRUE(same(egg_mesh(1.0f, 0.0f, 10.0), egg_mesh(1.0f, 0.0f, 11.3)));
    EXPECT_FALSE(same(egg_mesh(1.0f, 0.5f, 10.0), egg_mesh(1.0f, 0.5f, 11.3)));
    const double t = 3.1415926535 / 28.0;  // sin(14 t) = 1
    EXPECT_NEAR(egg_mesh(1.0f, 1.0f, t).vertices[NEST].x, 100.0f + 6.0f * 0.22f, 1e-3f);
    const Mesh ink = egg_mesh(1.0f, 0.8f, 10.0, 1.0f);
    EXPECT_TRUE(std::all_of(ink.vertices.begin(), ink.vertices.end(), is_ink));
    EXPECT_EQ(ink.size(), plain + 24);
    (void)SHELL;
}

// --- the meteor and the impact ---------------------------------------------------------------

namespace {

World meteor_world(fernith::MeteorState state, float phase, float meteor_x) {
    World w = empty_world();
    w.meteor_state = state;
    w.phase_secs = phase;
    w.meteor_x = meteor_x;
    return w;
}

// Where the glow disc of the meteor in flight is centred (the fourth layer of its drawing,
// after 20 trail puffs inbound and 28 in the dive).
tx::Vec2 glow_centre(const World& w) {
    const std::size_t puffs = w.meteor_state == fernith::MeteorState::Dive ? 28 : 20;
    const std::size_t trail = puffs * 14 * 3, flames = 19 * 5 * 12 * 3, corona = 16 * 14 * 3;
    const Mesh m = drawn([&](Mesh& mm) { fernith::draw_meteor(mm, w); });
    const Vertex& v = m.vertices[trail + flames + corona];
    return {v.x, v.y};
}

}  // namespace

// It comes in from the side of the screen's middle (from the right at exactly the middle),
// invisible at first and fading in over 3 s.
TEST(FernithMeteor, FlightPathAndFadeIn) {
    struct Case {
        float meteor_x;
        float start_x;
    };
    for (const Case c : {Case{400.0f, 920.0f}, Case{400.01f, -119.99f}, Case{100.0f, 620.0f}}) {
        const World w = meteor_world(fernith::MeteorState::Incoming, 0.0f, c.meteor_x);
        const tx::Vec2 p = glow_centre(w);
        EXPECT_NEAR(p.x, c.start_x + 0.03f * (c.meteor_x - c.start_x), 1e-2f) << c.meteor_x;
        EXPECT_NEAR(p.y, -90.0f + 0.03f * 690.0f, 1e-2f);
    }
    const World hidden = meteor_world(fernith::MeteorState::Incoming, 0.0f, 300.0f);
    const Mesh m = drawn([&](Mesh& mm) { fernith::draw_meteor(mm, hidden); });
    EXPECT_GT(m.size(), 1000u);
    EXPECT_TRUE(std::all_of(m.vertices.begin(), m.vertices.end(), is_clear)) << "the geometry is there, unseen";
    const World half = meteor_world(fernith::MeteorState::Incoming, 1.5f, 300.0f);
    const Mesh h = drawn([&](Mesh& mm) { fernith::draw_meteor(mm, half); });
    EXPECT_FALSE(std::all_of(h.vertices.begin(), h.vertices.end(), is_clear));
    // In the dive it ends on the impact point; nothing is drawn in other states.
    EXPECT_NEAR(glow_centre(meteor_world(fernith::MeteorState::Dive, 5.0f, 300.0f)).y, 600.0f, 1e-2f);
    for (const auto s : {fernith::MeteorState::Calm, fernith::MeteorState::Blast, fernith::MeteorState::Aftermath})
        EXPECT_TRUE(drawn([&](Mesh& mm) { fernith::draw_meteor(mm, meteor_world(s, 1.0f, 300.0f)); }).empty());
}

// Flights close to horizontal still draw every layer; the hot rim covers exactly the arcs
// whose outward normal points along the flight; the dive adds its sparks.
TEST(FernithMeteor, DirectionsAndRim) {
    for (const float ground : {-89.9f, 600.0f, 100000.0f}) {
        for (const auto state : {fernith::MeteorState::Incoming, fernith::MeteorState::Dive}) {
            World w = meteor_world(state, 2.0f, 300.0f);
            w.common.ground_y = ground;
            const Mesh m = drawn([&](Mesh& mm) { fernith::draw_meteor(mm, w); });
            expect_sound(m, "meteor");
            const float dx = -520.0f, dy = ground + 90.0f;
            const float len = std::sqrt(dx * dx + dy * dy);
            std::size_t lit = 0;
            const tx::CirclePoints& ring = tx::circle_points(22);
            for (int i = 0; i < 22; ++i) lit += ring.cos[i] * dx / len + ring.sin[i] * dy / len > 0.0f;
            const std::size_t fixed = 20 * 14 * 3 + 19 * 5 * 36 + 16 * 42 + 36 * 3 + 56 * 3 * 3 + 9 * (14 + 14 + 8) * 3 + 4 * 6;
            const std::size_t trail = state == fernith::MeteorState::Dive ? 8 * 14 * 3 : 0;
            std::size_t sparks = 0;
            if (state == fernith::MeteorState::Dive)
                for (int i = 0; i < 10; ++i)
                    sparks += 3u * static_cast<std::size_t>(tx::disc_segments(1.6f + 2.2f * tx::hash01(12.9898f * i + 391.165f)));
            EXPECT_EQ(m.size(), fixed + trail + 6 * lit + sparks) << ground;
        }
    }
}

// What the impact leaves, block by block: the crater for 600 s, the fronts while the blast
// runs and within 60 DIPs of the monitor, the dome for 6 s, the glow for 60 s, the cloud from
// a height of 4 until 52 s, the flash while it lasts; nothing before the first impact.
TEST(FernithMeteor, ImpactRemains) {
    constexpr std::size_t CRATER = (24 + 20 + 14 * 6) * 3, FRONT = 12, DOME = 29 * 3, GLOW = 6,
                          CLOUD = 16 * 3 + 16 * 36 + 60 + 11 * 42 + 54, FLASH = 6;
    struct Case {
        float T;
        bool blast;
        float radius;
        float flash;
        std::size_t vertices;
    };
    const Case cases[] = {
        {-1.0f, false, 0.0f, 0.0f, 0},
        {-1.0f, false, 0.0f, 0.5f, FLASH},
        {0.0f, false, 0.0f, 0.0f, CRATER + DOME + GLOW},
        {0.05f, false, 0.0f, 0.0f, CRATER + DOME + GLOW},  // the cloud is still lower than 4
        {0.2f, false, 0.0f, 0.0f, CRATER + DOME + GLOW + CLOUD},
        {6.0f, false, 0.0f, 0.0f, CRATER + GLOW + CLOUD},
        {51.9f, false, 0.0f, 0.0f, CRATER + GLOW + CLOUD},
        {52.0f, false, 0.0f, 0.0f, CRATER + GLOW},
        {60.0f, false, 0.0f, 0.0f, CRATER},
        {599.0f, false, 0.0f, 0.0f, CRATER},
        {600.0f, false, 0.0f, 0.0f, 0},
        {10.0f, true, 200.0f, 0.0f, CRATER + GLOW + CLOUD + 2 * FRONT},
        {10.0f, true, 361.0f, 0.0f, CRATER + GLOW + CLOUD + FRONT},  // the left one at -61
        {10.0f, true, 360.0f, 0.0f, CRATER + GLOW + CLOUD + 2 * FRONT},
        {10.0f, true, 2000.0f, 0.0f, CRATER + GLOW + CLOUD},
    };
    for (const Case& c : cases) {
        World w = meteor_world(c.blast ? fernith::MeteorState::Blast : fernith::MeteorState::Aftermath, 0.0f, 300.0f);
        w.since_impact = c.T;
        w.blast_radius = c.radius;
        w.flash = c.flash;
        const Mesh m = drawn([&](Mesh& mm) { fernith::draw_impact(mm, w); });
        EXPECT_EQ(m.size(), c.vertices) << c.T << ' ' << c.radius;
        expect_sound(m, "impact");
    }
    // At T = 0 the dome has radius 0 and its full colour.
    World w = meteor_world(fernith::MeteorState::Aftermath, 0.0f, 300.0f);
    w.since_impact = 0.0f;
    const Mesh m = drawn([&](Mesh& mm) { fernith::draw_impact(mm, w); });
    const Vertex& centre = m.vertices[CRATER];
    EXPECT_EQ(centre.a, 1.0f);
    EXPECT_EQ(m.vertices[CRATER + 1].x, 300.0f);
}

// --- ledges and plants ---------------------------------------------------------------------------

namespace {

fernith::Surface ledge(std::uint64_t id, float x, float y, float w, std::vector<tx::Span> spans, float seed = 20.0f) {
    fernith::Surface s;
    s.id = id;
    s.x = x;
    s.y = y;
    s.w = w;
    s.spans = std::move(spans);
    s.seed = seed;
    return s;
}

Mesh surface_mesh(const World& w, const fernith::Surface& s, float night = 0.0f) {
    std::vector<const fernith::Plant*> order;
    return drawn([&](Mesh& m) { fernith::draw_surface(m, w, s, night, order); });
}

constexpr std::size_t COLUMN = 4 * 6;

}  // namespace

// Columns every 3 DIPs (one for a span under 3), tapered where the span does not reach a
// monitor edge, pebbles every 46 DIPs where the strip is full, the ground thicker.
TEST(FernithLedges, ColumnsTaperPebblesAndThickness) {
    const World w = empty_world();  // 800 wide
    struct Case {
        float x0, x1;
        std::size_t columns;
    };
    for (const Case c : {Case{100.0f, 102.0f, 1}, Case{100.0f, 102.9f, 1}, Case{100.0f, 103.0f, 1},
                         Case{100.0f, 103.1f, 2}, Case{100.0f, 145.0f, 15}}) {
        const Mesh m = surface_mesh(w, ledge(1, 90.0f, 300.0f, 200.0f, {{c.x0, c.x1}}));
        EXPECT_EQ(m.size(), c.columns * COLUMN) << c.x1 - c.x0;
    }
    // A span of 2 has an end length of 1: its right end (2 from the left) is down to nothing.
    const Mesh two = surface_mesh(w, ledge(1, 90.0f, 300.0f, 200.0f, {{100.0f, 102.0f}}));
    EXPECT_FLOAT_EQ(two.vertices[COLUMN - 2].y, 300.0f) << "the underside's right corner at y + 3.8 r, r = 0";

    // The fringe's top at a monitor edge stands at full height; elsewhere it starts at nothing.
    auto fringe_top = [&](float x0, float x1, std::uint64_t id) {
        return surface_mesh(w, ledge(id, 0.0f, 300.0f, 800.0f, {{x0, x1}})).vertices[0].y;
    };
    EXPECT_FLOAT_EQ(fringe_top(100.0f, 300.0f, 1), 300.0f);
    EXPECT_LT(fringe_top(0.5f, 300.0f, 1), 296.0f);
    EXPECT_FLOAT_EQ(fringe_top(0.51f, 300.0f, 1), 300.0f);
    const Mesh right_edge = surface_mesh(w, ledge(1, 0.0f, 300.0f, 800.0f, {{760.0f, 799.5f}}));
    const Mesh right_inside = surface_mesh(w, ledge(1, 0.0f, 300.0f, 800.0f, {{760.0f, 799.4f}}));
    EXPECT_LT(right_edge.vertices[right_edge.size() - COLUMN + 1].y, 296.0f);
    EXPECT_FLOAT_EQ(right_inside.vertices[right_inside.size() - COLUMN + 1].y, 300.0f);
    // Same noise, the ground 4 DIPs thicker than a window, the never-a-window id 1.5 thinner.
    const float window = fringe_top(0.0f, 300.0f, 1);
    EXPECT_NEAR(fringe_top(0.0f, 300.0f, fernith::GROUND_ID) - window, -4.0f * 1.0f, 1e-3f);
    EXPECT_NEAR(fringe_top(0.0f, 300.0f, fernith::RESERVED_ID) - window, 1.5f, 1e-3f);

    // Pebbles: none under 46 DIPs, at most one per 46, never on a tapered end.
    for (const float len : {45.9f, 46.0f, 92.0f, 400.0f}) {
        const fernith::Surface s = ledge(1, 0.0f, 300.0f, 800.0f, {{100.0f, 100.0f + len}});
        const std::size_t columns = static_cast<std::size_t>(std::ceil(len / 3.0f));
        const std::size_t extra = surface_mesh(w, s).size() - columns * COLUMN;
        EXPECT_EQ(extra % 18, 0u);
        EXPECT_LE(extra / 18, static_cast<std::size_t>(len / 46.0f)) << len;
        if (len < 46.0f) {
            EXPECT_EQ(extra, 0u);
        }
    }
}

// The grass line's noise walked along a ledge gives value_noise's values exactly, also where a
// step is skipped or the walk goes back.
TEST(FernithLedges, NoiseWalkIsValueNoise) {
    fernith::NoiseWalk walk{12.9898f * 37.0f};
    for (const float u : {0.0f, 0.3f, 0.99f, 1.0f, 1.27f, 2.5f, 5.1f, 5.2f, 4.0f, -3.5f, -0.0f, 0.0f, 1234.5f, 1235.25f,
                          1.0e8f, 1.0e8f + 8.0f, 0.5f})
        EXPECT_EQ(walk(u), fernith::value_noise(u, 12.9898f * 37.0f)) << u;
}

// Scorched ledges are charcoal whatever the hour, with embers above 0.35 on one column in about
// fourteen; unscorched ones dim at night.
TEST(FernithLedges, ScorchAndNight) {
    World w = empty_world();
    w.common.width = 4000.0f;
    fernith::Surface s = ledge(1, 0.0f, 300.0f, 3000.0f, {{100.0f, 2998.0f}});
    auto grass = [](const Mesh& m) { return m.vertices[2]; };  // the fringe's lower corner, in grass colour
    s.scorch = 1.0f;
    for (const float night : {0.0f, 1.0f}) {
        const Vertex g = grass(surface_mesh(w, s, night));
        EXPECT_FLOAT_EQ(g.r, 0.1f);
        EXPECT_FLOAT_EQ(g.g, 0.08f);
        EXPECT_FLOAT_EQ(g.b, 0.07f);
    }
    const std::size_t columns = (2998 - 100 + 2) / 3;
    s.scorch = 0.0f;
    const std::size_t pebbles = surface_mesh(w, s).size() - columns * COLUMN;  // six-segment shapes, as the embers
    struct Case {
        float scorch;
        bool embers;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.35f, false}, Case{0.36f, true}}) {
        s.scorch = c.scorch;
        const std::size_t embers = (surface_mesh(w, s).size() - columns * COLUMN - pebbles) / 18;
        EXPECT_EQ(embers > 0, c.embers) << c.scorch;
        if (c.embers) {
            EXPECT_GT(embers, 40u) << "about 7 % of 967 columns";
            EXPECT_LT(embers, 100u);
        }
    }
    s.scorch = 0.0f;
    EXPECT_NEAR(grass(surface_mesh(w, s, 1.0f)).r, 0.68f * 0.36f, 1e-5f);
    EXPECT_NEAR(grass(surface_mesh(w, s, 0.0f)).r, 0.36f, 1e-5f);
    // Not live, or without spans: nothing at all.
    s.seen = false;
    EXPECT_TRUE(surface_mesh(w, s).empty());
    s.seen = true;
    s.spans.clear();
    EXPECT_TRUE(surface_mesh(w, s).empty());
}

// Which plants are drawn, in which order, with their outlines first; the small plants' details.
TEST(FernithLedges, Plants) {
    const World w = empty_world();
    fernith::Surface s = ledge(1, 100.0f, 300.0f, 200.0f, {{100.0f, 180.0f}, {250.0f, 300.0f}});
    const std::size_t strip = surface_mesh(w, s).size();
    auto plant = [](fernith::PlantKind kind, float x, float size, float growth = 1.0f) {
        fernith::Plant p;
        p.kind = kind;
        p.x = x;
        p.size = size;
        p.growth = growth;
        p.phase = 12.0f;
        return p;
    };
    auto plants_drawn = [&](std::vector<fernith::Plant> plants) {
        fernith::Surface t = s;
        t.plants = std::move(plants);
        return surface_mesh(w, t).size() - strip;
    };
    constexpr std::size_t FERN = 2 * 5 * (4 + 6) * 6;  // two passes of five fronds of 4 segments and 6 leaflets
    struct Case {
        float x, size, growth;
        bool shown;
    };
    const Case cases[] = {
        {10.0f, 20.0f, 1.0f, true},    // on the first span
        {0.0f, 20.0f, 1.0f, true},     // its left end
        {80.0f, 20.0f, 1.0f, true},    // its right end
        {81.0f, 20.0f, 1.0f, false},   // between the spans
        {200.0f, 20.0f, 1.0f, true},   // the surface's right end, on the second span
        {201.0f, 20.0f, 1.0f, false},  // beyond the surface's width
        {10.0f, 13.3f, 0.0f, false},   // drawn size 1.995
        {10.0f, 13.4f, 0.0f, true},    // drawn size 2.01
    };
    for (const Case& c : cases)
        EXPECT_EQ(plants_drawn({plant(fernith::PlantKind::Fern, c.x, c.size, c.growth)}), c.shown ? FERN : 0u) << c.x;

    // Two plants: both inked before either is filled, the larger first in each pass.
    fernith::Surface t = s;
    t.plants = {plant(fernith::PlantKind::Fern, 10.0f, 14.0f), plant(fernith::PlantKind::Fern, 60.0f, 30.0f)};
    const Mesh m = surface_mesh(w, t);
    const std::size_t half = FERN / 2;
    for (std::size_t i = strip; i < strip + 2 * half; ++i) EXPECT_TRUE(is_ink(m.vertices[i]));
    for (std::size_t i = strip + 2 * half; i < m.size(); ++i) EXPECT_FALSE(is_ink(m.vertices[i]));
    EXPECT_GT(m.vertices[strip].x, 150.0f) << "the larger fern (at 160) is inked first";
    EXPECT_GT(m.vertices[strip + 2 * half].x, 150.0f) << "and filled first";

    // A horsetail lower than 6 has no whorls, a cycad trunk lower than 5 no bands.
    constexpr std::size_t STEM = 6, CYCAD_FRONDS = 9 * 2 * 6;
    EXPECT_EQ(plants_drawn({plant(fernith::PlantKind::Horsetail, 10.0f, 6.0f)}), 2 * 4 * STEM);  // stems 4.2..6 high
    EXPECT_EQ(plants_drawn({plant(fernith::PlantKind::Cycad, 10.0f, 11.9f)}), 2 * (6 + CYCAD_FRONDS));
    EXPECT_EQ(plants_drawn({plant(fernith::PlantKind::Cycad, 10.0f, 12.0f)}), 2 * (6 + 6 + CYCAD_FRONDS));
    EXPECT_EQ(plants_drawn({plant(fernith::PlantKind::Tree, 10.0f, 40.0f)}), 2 * (5 + 12) * 6);

    // The count the frame makes room by is what each shape draws, whatever its size and look:
    // fewer drops shapes, more leaves a gap to close.
    for (const auto kind : {fernith::PlantKind::Fern, fernith::PlantKind::Horsetail, fernith::PlantKind::Cycad,
                            fernith::PlantKind::Tree})
        for (const float size : {2.0f, 5.9f, 6.0f, 11.9f, 12.0f, 30.0f, 80.0f, 200.0f})
            for (const float phase : {0.0f, 12.0f, 47.3f, 99.9f}) {
                fernith::Plant p = plant(kind, 10.0f, size);
                p.phase = phase;
                EXPECT_EQ(plants_drawn({p}), 2 * 6 * fernith::plant_bands(p, fernith::plant_size(p)))
                    << int(kind) << " of " << size << " at " << phase;
            }
}

// --- particles and weather -----------------------------------------------------------------------

TEST(FernithWeather, RainCountsAndSplashes) {
    struct Case {
        float rain;
        float span;
        std::size_t drops, splashes;
    };
    const Case cases[] = {{0.019f, 3000.0f, 0, 0}, {0.02f, 2749.0f, 4, 0}, {0.02f, 2750.0f, 4, 1},
                          {1.0f, 54.0f, 240, 0},   {1.0f, 55.0f, 240, 1}, {0.5f, 330.0f, 120, 3}};
    for (const Case& c : cases) {
        World w = empty_world();
        w.rain = c.rain;
        w.common.surfaces.push_back(ledge(1, 0.0f, 300.0f, c.span, {{0.0f, c.span}}));
        const Mesh m = drawn([&](Mesh& mm) { fernith::draw_rain(mm, w); });
        const std::size_t clouds = c.rain >= 0.02f ? 7 * 26 * 3 : 0;
        EXPECT_EQ(m.size(), clouds + 6 * c.drops + 12 * c.splashes) << c.rain << ' ' << c.span;
        expect_sound(m, "rain");
    }
    // Half the drops on battery, never fewer.
    World w = empty_world();
    w.rain = 1.0f;
    w.common.inputs.power_factor = 0.2f;
    EXPECT_EQ(drawn([&](Mesh& m) { fernith::draw_rain(m, w); }).size(), 7 * 26 * 3 + 6 * 120u);
}

TEST(FernithWeather, LightningAndAsh) {
    World w = empty_world();
    EXPECT_TRUE(drawn([&](Mesh& m) { fernith::draw_lightning(m, w); }).empty());
    w.lightning = 0.01f;
    w.bolt_x = 300.0f;
    const Mesh bolt = drawn([&](Mesh& m) { fernith::draw_lightning(m, w); });
    EXPECT_EQ(bolt.size(), 6 + (11 * 2 + 2) * 6u);
    EXPECT_NEAR(bolt.vertices[bolt.size() - 1 - 6 * 6 * 2].y, 600.0f * 7.0f / 11.0f, 100.0f);
    // The bolt ends on the ground line: the last core segment's far end.
    float lowest = 0.0f;
    for (const Vertex& v : bolt.vertices) lowest = std::max(lowest, v.y);
    EXPECT_NEAR(lowest, 600.0f, 4.0f);

    struct Case {
        float darkness;
        std::size_t flakes;
    };
    for (const Case c : {Case{0.049f, 0}, Case{0.05f, 6}, Case{1.0f, 130}}) {
        w.darkness = c.darkness;
        const Mesh ash = drawn([&](Mesh& m) { fernith::draw_ash(m, w); });
        EXPECT_EQ(ash.size(), 18 * c.flakes) << c.darkness;
        if (c.flakes > 0) {
            EXPECT_FLOAT_EQ(ash.vertices[0].g, 0.5f * std::min(0.8f * c.darkness, 1.0f)) << "the first flake is an ember";
        }
    }
    // The same clock draws the same flakes; a moving clock moves them.
    World a = w, b = w;
    b.common.clock += 0.5;
    const Mesh ma = drawn([&](Mesh& m) { fernith::draw_ash(m, a); });
    EXPECT_TRUE(same(ma, drawn([&](Mesh& m) { fernith::draw_ash(m, a); })));
    EXPECT_FALSE(same(ma, drawn([&](Mesh& m) { fernith::draw_ash(m, b); })));
}

// Every kind at the end of its life: faded out, but for the debris rock, which stays opaque;
// the debris' streak and ember by speed and variant.
TEST(FernithWeather, ParticlesAtTheEnd) {
    struct Case {
        fernith::ParticleKind kind;
        bool visible;
    };
    using K = fernith::ParticleKind;
    const Case cases[] = {{K::Dust, false},  {K::Smoke, false}, {K::Spark, false}, {K::Flame, false}, {K::Debris, true},
                          {K::Leaf, false},  {K::Glow, false},  {K::Shell, false}, {K::Streak, false}, {K::Scrap, false}};
    for (const Case& c : cases) {
        World w = empty_world();
        fernith::Particle p;
        p.kind = c.kind;
        p.life = p.age = 2.0f;
        p.size = 3.0f;
        p.vx = 200.0f;
        w.particles = {p};
        const Mesh m = drawn([&](Mesh& mm) { fernith::draw_particles(mm, w); });
        ASSERT_FALSE(m.empty()) << static_cast<int>(c.kind);
        expect_sound(m, "particle");
        const bool any = std::any_of(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) { return v.a > 0.0f; });
        EXPECT_EQ(any, c.visible) << static_cast<int>(c.kind);
    }
    auto debris = [](float speed, float variant) {
        World w = empty_world();
        fernith::Particle p;
        p.kind = K::Debris;
        p.life = 2.0f;
        p.age = 0.5f;
        p.size = 3.0f;
        p.vx = speed;
        p.variant = variant;
        w.particles = {p};
        return drawn([&](Mesh& m) { fernith::draw_particles(m, w); }).size();
    };
    constexpr std::size_t ROCK = 21, STREAK = 6;
    const std::size_t EMBER = 3u * static_cast<std::size_t>(tx::disc_segments(1.5f));
    EXPECT_EQ(debris(120.0f, 55.0f), ROCK);
    EXPECT_EQ(debris(121.0f, 55.0f), ROCK + STREAK);
    EXPECT_EQ(debris(121.0f, 55.1f), ROCK + STREAK + EMBER);
}

// A particle is left out only where it cannot show: wholly off the display or inside a window
// clear of its corners (the overlay lies behind the windows), with room for the screen shake.
// Catches a reach that falls short of what a kind draws (a clipped particle at a window's edge).
TEST(FernithWeather, ParticlesHiddenBehindWindowsOrOffTheDisplay) {
    using K = fernith::ParticleKind;
    fixtures::ParticleAxes axes;
    for (int kind = 0; kind <= static_cast<int>(K::Scrap); ++kind) axes.kinds.push_back(kind);
    axes.sizes = {0.4f, 3.0f, 9.0f};
    axes.ages = {0.05f, 0.8f, 1.99f};
    axes.angles = {0.0f, 1.1f, 2.7f};
    const std::vector<fixtures::ParticleCase> table = fixtures::particle_table(axes);
    EXPECT_EQ(fixtures::reach_fault(
                  table,
                  [](const fixtures::ParticleCase& c) {
                      fernith::Particle p;
                      p.kind = static_cast<K>(c.kind);
                      p.x = 400.0f, p.y = 300.0f, p.life = 2.0f, p.age = c.age, p.size = c.size, p.angle = c.angle;
                      p.vx = 300.0f * std::cos(3.0f * c.angle), p.vy = -260.0f * std::sin(2.0f * c.angle);
                      p.variant = 70.0f;
                      return p;
                  },
                  [](Mesh& m, const fernith::Particle& p) {
                      World w = empty_world();
                      w.particles = {p};
                      m = drawn([&](Mesh& mm) { fernith::draw_particles(mm, w); });
                  },
                  [](const fernith::Particle& p) { return fernith::particle_reach(p); },
                  {fixtures::ReachShape::Square, 0.0f, true}),
              "");
    World w = empty_world();
    const tx::WindowRect window{5, 100.0f, 100.0f, 300.0f, 200.0f};
    const std::vector<tx::Cover> covers = txtest::still_covers({&window, 1});
    fernith::Particle p;
    p.kind = K::Leaf, p.life = 2.0f, p.age = 1.0f, p.size = 4.0f;
    const float r = fernith::particle_reach(p), in = tx::COVER_INSET;
    struct Place {
        float x, y, shake;
        bool drawn;
    };
    const Place places[] = {
        {250.0f, 200.0f, 0.0f, false},            {100.0f + in + r, 200.0f, 0.0f, false},
        {100.0f + in + r - 0.01f, 200.0f, 0.0f, true}, {250.0f, 300.0f - in - r + 0.01f, 0.0f, true},
        {100.0f + in + r, 200.0f, 0.5f, true},    {100.0f + in + r + 2.0f, 200.0f, 0.5f, false},
        {-r - 0.01f, 50.0f, 0.0f, false},         {-r + 0.01f, 50.0f, 0.0f, true},
        {500.0f, 600.0f + r + 0.01f, 0.0f, false}, {NAN, 200.0f, 0.0f, true},
    };
    for (const Place& at : places) {
        p.x = at.x, p.y = at.y;
        w.particles = {p};
        w.screen_shake = at.shake;
        const Mesh m = drawn([&](Mesh& mm) { fernith::draw_particles(mm, w, covers); });
        EXPECT_EQ(!m.empty(), at.drawn) << at.x << ", " << at.y << " shake " << at.shake;
    }
}

// --- dinosaurs ---------------------------------------------------------------------------------

// The pop-in: 0.02 of the size at first, overshooting to about 1.1 before it settles.
TEST(FernithDinos, MeasuresPopInAndHeads) {
    Dino d = scenes::dino(Species::TRex, 1, 0.0f, 0.0f, DinoState::Idle, 0.0);
    d.appear = 0.0f;
    EXPECT_FLOAT_EQ(fernith::dino_measures(d).S, 0.02f * 0.62f);
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        d.appear = static_cast<float>(i) / 100.0f;
        peak = std::max(peak, fernith::dino_measures(d).S / 0.62f);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    d.appear = 1.0f;
    EXPECT_FLOAT_EQ(fernith::dino_measures(d).S, 0.62f);
    EXPECT_FLOAT_EQ(fernith::dino_measures(d).outline, std::min(0.8f + 0.7f * 0.62f, 1.4f));
    EXPECT_FLOAT_EQ(fernith::head_factor(1.0f), 1.03f);
    EXPECT_NEAR(fernith::head_factor(0.0f), 1.625f, 1e-5f);
    EXPECT_NEAR(fernith::head_factor(0.0f) / fernith::head_factor(1.0f), 1.58f, 0.005f);
    // The palette: paler while young, settled from growth 0.75.
    const fernith::DinoPalette adult = fernith::dino_palette(Species::Raptor, 9, 0.0f);
    const fernith::DinoPalette hatchling = fernith::dino_palette(Species::Raptor, 9, 1.0f);
    EXPECT_GT(hatchling.back.g, adult.back.g);
    EXPECT_EQ(hatchling.belly.r, adult.belly.r);
    EXPECT_EQ(adult.mark.r, fernith::SPECIES_PALETTES[4].mark.r);
}

// What each dinosaur draws: nothing when dead; a shadow but on the move through the air, up a
// wall or in hand; none for a Pteranodon; roar waves in a roar, and in a bite or a charge while
// the roar lasts; the lying figure for a deep sleeper; the outline left at 0.
TEST(FernithDinos, ShadowRoarSleepAndDeath) {
    const tx::Rgba SHADOW_COLOUR{0.0084f, 0.0084f, 0.0056f, 0.28f};
    auto has_shadow = [&](const Mesh& m) {
        return m.size() > SHADOW && m.vertices[0].r == SHADOW_COLOUR.r && m.vertices[0].a == SHADOW_COLOUR.a;
    };
    constexpr std::size_t WAVES = 3 * 6 * 6;
    struct Case {
        Species species;
        DinoState state;
        float roar_secs;
        bool shadow, waves;
    };
    const Case cases[] = {
        {Species::TRex, DinoState::Idle, 0.0f, true, false},       {Species::TRex, DinoState::Roar, 0.0f, true, true},
        {Species::TRex, DinoState::Bite, 0.0f, true, false},       {Species::TRex, DinoState::Bite, 0.3f, true, true},
        {Species::Triceratops, DinoState::Charge, 0.3f, true, true}, {Species::Raptor, DinoState::Walk, 2.0f, true, false},
        {Species::Longneck, DinoState::Airborne, 0.0f, false, false}, {Species::Raptor, DinoState::Climb, 0.0f, false, false},
        {Species::TRex, DinoState::Carried, 0.0f, false, false},    {Species::Pteranodon, DinoState::Perch, 0.0f, false, false},
        {Species::Pteranodon, DinoState::Roar, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        Dino d = scenes::dino(c.species, 3, 200.0f, 300.0f, c.state, 50.0);
        d.roar_secs = c.roar_secs;
        const Mesh m = dino_mesh(d, 50.0);
        expect_sound(m, "dino");
        const std::string what = std::to_string(static_cast<int>(c.species)) + " in " + std::to_string(static_cast<int>(c.state));
        EXPECT_EQ(has_shadow(m), c.shadow) << what;
        // The same figure standing quietly: the same pieces, with its shadow and without waves.
        Dino quiet = d;
        quiet.state = c.species == Species::Pteranodon ? DinoState::Perch : DinoState::Alert;
        quiet.roar_secs = 0.0f;
        const std::size_t want = dino_mesh(quiet, 50.0).size() - (c.shadow || c.species == Species::Pteranodon ? 0 : SHADOW) +
                                 (c.waves ? WAVES : 0);
        EXPECT_EQ(m.size(), want) << what;
    }
    Dino dead = scenes::dino(Species::TRex, 3, 200.0f, 300.0f, DinoState::Idle, 50.0);
    dead.health = 0.0f;
    EXPECT_TRUE(dino_mesh(dead, 50.0).empty());

    // A deep sleeper: the shadow, the lying figure inked and filled, and nothing standing.
    Dino sleeper = scenes::dino(Species::Longneck, 4, 200.0f, 300.0f, DinoState::Asleep, 50.0);
    const float S = fernith::dino_measures(sleeper).S;
    const auto palette = fernith::dino_palette(Species::Longneck, 4, 0.0f);
    const Mesh lying = drawn([&](Mesh& m) {
        fernith::draw_lying_dino(m, fernith::dino_measures(sleeper).outline, Species::Longneck, 200.0f, 300.0f, 1.0f, 4,
                                 palette, 50.0, true, false, S);
        fernith::draw_lying_dino(m, 0.0f, Species::Longneck, 200.0f, 300.0f, 1.0f, 4, palette, 50.0, true, false, S);
    });
    const Mesh asleep = dino_mesh(sleeper, 50.0);
    EXPECT_EQ(asleep.size(), SHADOW + lying.size());
    EXPECT_TRUE(has_shadow(asleep));
    // A Pteranodon asleep stays a Pteranodon: it has no sleep fade.
    Dino bird = scenes::dino(Species::Pteranodon, 4, 200.0f, 300.0f, DinoState::Asleep, 50.0);
    EXPECT_FALSE(has_shadow(dino_mesh(bird, 50.0)));
}

// Every figure inks its whole silhouette before it fills anything; growth beyond 0..1 draws as
// its nearest end, and a turn through facing 0 stays finite.
TEST(FernithDinos, OutlineFirstGrowthAndFacing) {
    const DinoState states[] = {DinoState::Idle, DinoState::Walk,   DinoState::Run,   DinoState::Graze,
                                DinoState::Feed, DinoState::Roar,   DinoState::Bite,  DinoState::Airborne,
                                DinoState::Fly,  DinoState::Charge, DinoState::Climb, DinoState::Hatch};
    for (std::uint8_t sp = 0; sp < fernith::SPECIES_COUNT; ++sp)
        for (const DinoState st : states) {
            const Species species = static_cast<Species>(sp);
            const double t = eyes_open(11);
            Dino d = scenes::dino(species, 11, 300.0f, 400.0f, st, t);
            if (st == DinoState::Climb) d.tilt = 1.5f;
            const Mesh m = dino_mesh(d, t);
            expect_sound(m, "figure");
            const std::size_t start = species == Species::Pteranodon || st == DinoState::Airborne ||
                                              st == DinoState::Climb
                                          ? 0
                                          : SHADOW;
            std::size_t last_ink = 0, first_fill = m.size();
            for (std::size_t i = start; i < m.size(); ++i) {
                if (is_ink(m.vertices[i])) last_ink = i;
                else first_fill = std::min(first_fill, i);
            }
            EXPECT_LT(last_ink, first_fill) << int(sp) << ' ' << int(st);
            EXPECT_GT(first_fill - start, 100u) << int(sp) << ' ' << int(st);

            for (const auto& [out, in] : {std::pair{1.2f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
                Dino a = d, b = d;
                a.growth = out;
                b.growth = in;
                const Mesh ma = dino_mesh(a, t);
                expect_sound(ma, "growth");
                EXPECT_TRUE(same(ma, dino_mesh(b, t))) << int(sp) << ' ' << out;
            }
            Dino turning = d;
            turning.facing_smooth = 0.0f;
            expect_sound(dino_mesh(turning, t), "facing 0");
        }
}

// --- body parts --------------------------------------------------------------------------------

namespace {

const fernith::DinoPalette& palette() {
    static const fernith::DinoPalette p = fernith::dino_palette(Species::TRex, 1, 0.0f);
    return p;
}

fernith::Pose standing() {
    fernith::Pose p;
    p.phase = 1.0f;
    return p;
}

// The centre of a ribbon's first point: the middle of its first side-A and side-B vertices.
tx::Vec2 first_point(const Mesh& m, std::size_t at, std::size_t columns) {
    const Vertex& a = m.vertices[at];
    const Vertex& b = m.vertices[at + (columns == 3 ? 11 : 5)];
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

}  // namespace

// The body: the sheen only in the fill pass; stripes capped at count - 2; mirrored with the
// facing, as the legs are.
TEST(FernithBody, BodyStripesAndMirror) {
    const tx::Vec2 spine[] = {{-20, 5}, {-10, 10}, {0, 12}, {10, 11}, {20, 14}};
    const float widths[] = {1, 5, 8, 7, 5};
    const fernith::BodyFrame right = fernith::body_frame(100.0f, 200.0f, 1.0f, 1.0f, 0.0f, false);
    const fernith::BodyFrame left = fernith::body_frame(100.0f, 200.0f, -1.0f, 1.0f, 0.0f, false);
    const Mesh ink = drawn([&](Mesh& m) { fernith::draw_body(m, 1.0f, right, spine, widths, palette(), 1, 3); });
    const Mesh fill = drawn([&](Mesh& m) { fernith::draw_body(m, 0.0f, right, spine, widths, palette(), 1, 3); });
    EXPECT_EQ(ink.size(), 4u * 12);
    EXPECT_TRUE(std::all_of(ink.vertices.begin(), ink.vertices.end(), is_ink));
    EXPECT_EQ(fill.size(), 4u * 12 + 3 * 6);
    EXPECT_EQ(drawn([&](Mesh& m) { fernith::draw_back_stripes(m, 0.0f, right, spine, widths, palette(), 0, 99, 1.0f); }).size(),
              4u * 6);
    EXPECT_EQ(drawn([&](Mesh& m) { fernith::draw_back_stripes(m, 0.0f, right, spine, widths, palette(), 2, 3, 1.0f); }).size(),
              2u * 6);
    // Side A is the back: above the spine whichever way it faces.
    const Mesh mirrored = drawn([&](Mesh& m) { fernith::draw_body(m, 0.0f, left, spine, widths, palette(), 1, 3); });
    EXPECT_TRUE(mirror_images(fill, mirrored, 100.0f));
    EXPECT_LT(mirrored.vertices[1].y, 200.0f - 10.0f);
    EXPECT_NEAR(mirrored.vertices[1].r, palette().back.r, 1e-6f);

    const fernith::Pose pose = standing();
    for (const bool biped : {true, false}) {
        auto leg = [&](const fernith::BodyFrame& f) {
            return drawn([&](Mesh& m) {
                if (biped)
                    fernith::draw_biped_leg(m, 0.0f, f, pose, {{-3, 30}, 23, 21, 10, 0, {16, 11, 6.5f, 4.6f}, 10, palette().flank,
                                                               palette().mark});
                else
                    fernith::draw_quad_leg(m, 0.0f, f, pose, {{-3, 30}, 20, 0, 11, 8.5f, 6, palette().flank, palette().mark});
            });
        };
        EXPECT_TRUE(mirror_images(leg(right), leg(left), 100.0f)) << biped;
    }
}

// The legs: a hip out of reach comes down instead of stretching the leg; with no stride a
// biped's foot stands 2 ahead of its hip and a column leg's straight below; dangling legs
// ignore the walk.
TEST(FernithBody, Legs) {
    const fernith::BodyFrame f = fernith::body_frame(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, false);
    fernith::Pose pose = standing();
    const fernith::BipedLeg high{{-3, 200}, 23, 21, 10, 0, {16, 11, 6.5f, 4.6f}, 10, palette().flank, palette().mark};
    const Mesh leg = drawn([&](Mesh& m) { fernith::draw_biped_leg(m, 0.0f, f, pose, high); });
    expect_sound(leg, "leg");
    const tx::Vec2 hip = first_point(leg, 0, 2);
    const tx::Vec2 ankle = first_point(leg, 12, 2);
    EXPECT_NEAR(std::hypot(hip.x - ankle.x, hip.y - ankle.y), 44.0f - 0.4f, 1e-3f) << "the hip lowered to the reach";
    EXPECT_NEAR(ankle.x, -3.0f + 2.0f - 1.0f, 1e-4f) << "no stride: the foot 2 ahead";
    EXPECT_NEAR((leg.vertices[12 + 1].x + leg.vertices[12 + 2].x) / 2.0f, -1.0f, 1e-4f);

    const fernith::QuadLeg column{{-3, 18}, 20, 0, 11, 8.5f, 6, palette().flank, palette().mark};
    const Mesh q = drawn([&](Mesh& m) { fernith::draw_quad_leg(m, 0.0f, f, pose, column); });
    const tx::Vec2 top = first_point(q, 0, 2);
    EXPECT_NEAR(top.x, -3.0f, 1e-4f);
    EXPECT_NEAR(top.y, -18.0f, 1e-4f);
    const Vertex& pad = q.vertices[12];  // the foot pad's centre, after the limb's two stretches
    EXPECT_NEAR(pad.x, -3.0f + 1.2f, 1e-4f);
    EXPECT_NEAR(pad.y, -1.3f, 1e-4f);

    fernith::Pose swing = pose;
    swing.dangling = true;
    fernith::Pose other = swing;
    other.stride = 13.0f;
    other.lift = 6.0f;
    other.phase = 2.5f;
    for (const bool biped : {true, false}) {
        auto draw = [&](const fernith::Pose& p) {
            return drawn([&](Mesh& m) {
                if (biped)
                    fernith::draw_biped_leg(m, 0.0f, f, p, high);
                else
                    fernith::draw_quad_leg(m, 0.0f, f, p, column);
            });
        };
        EXPECT_TRUE(same(draw(swing), draw(other))) << biped;
        EXPECT_FALSE(same(draw(pose), draw(other))) << biped;
    }
}

// --- the figures ---------------------------------------------------------------------------------

// A T. rex with its head at or below level keeps its neck where it was: only the head turns.
TEST(FernithFigures, TRexNeckAndRaptorClaw) {
    const fernith::BodyFrame f = fernith::body_frame(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, false);
    const Dino d = scenes::dino(Species::TRex, 1, 0.0f, 0.0f, DinoState::Idle, 10.0);
    fernith::Pose level = standing(), down = standing(), up = standing();
    down.head = -0.5f;
    up.head = 0.5f;
    auto trex = [&](const fernith::Pose& p) {
        return drawn([&](Mesh& m) { fernith::draw_trex(m, 0.0f, f, d, p, palette(), 1.03f); });
    };
    constexpr std::size_t FAR_LEG = 3 * 6 + 3 * 9, BODY = 9 * 12 + 8 * 6;
    const Mesh a = trex(level), b = trex(down), c = trex(up);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < FAR_LEG + BODY; ++i) {
        ASSERT_EQ(a.vertices[i].y, b.vertices[i].y) << i;
    }
    EXPECT_FALSE(same(a, b));
    EXPECT_NE(a.vertices[FAR_LEG + BODY - 1].y, c.vertices[FAR_LEG + BODY - 1].y) << "a raised head lifts the neck";

    // The raptor's hooked claw follows the near foot's stride formula, between x -2 and 2.4 at rest.
    const Dino r = scenes::dino(Species::Raptor, 2, 0.0f, 0.0f, DinoState::Idle, 10.0);
    const Mesh raptor = drawn([&](Mesh& m) { fernith::draw_raptor(m, 0.0f, f, r, standing(), palette(), 1.03f); });
    constexpr std::size_t CLAW = 2 * (3 * 6 + 3 * 9) + 7 * 12 + 6 * 6 + 6 * 6 + 12 * 3;
    ASSERT_GT(raptor.size(), CLAW + 3);
    for (std::size_t i = CLAW; i < CLAW + 3; ++i) {
        EXPECT_FLOAT_EQ(raptor.vertices[i].r, 0.96f);
        EXPECT_GE(raptor.vertices[i].x, -2.0f - 1e-4f);
        EXPECT_LE(raptor.vertices[i].x, 2.4f + 1e-4f);
    }
}

// The long-neck's head pivot: at (69 + s(4), H + 77) upright, below the back at neck -0.72
// with the head down; the grazing nod only in state 3.
TEST(FernithFigures, LongneckNeck) {
    const fernith::BodyFrame f = fernith::body_frame(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, false);
    constexpr std::size_t LEG = 2 * 6 + 10 * 3 + 3 * 6 * 3;  // limb, pad, three nails of 6 segments
    auto pivot = [&](const Dino& d, const fernith::Pose& pose, double t) {
        const Mesh m = drawn([&](Mesh& mm) { fernith::draw_longneck(mm, 0.0f, f, d, pose, palette(), 1.03f, t); });
        const Vertex& c = m.vertices[2 * LEG + 9 * 12 + 2];  // the last stretch's first triangle ends on the centre line
        return tx::Vec2{c.x, -c.y};
    };
    Dino d = scenes::dino(Species::Longneck, 3, 0.0f, 0.0f, DinoState::Idle, 10.0);
    fernith::Pose pose = standing();
    const double t = 10.0;
    const float s4 = std::sin(static_cast<float>(0.8 * t + 0.21 * 4 + 3)) * (0.8f + 0.24f * 4.0f);
    d.neck = 1.0f;
    tx::Vec2 p = pivot(d, pose, t);
    EXPECT_NEAR(p.x, 69.0f + s4, 1e-3f);
    EXPECT_NEAR(p.y, 46.0f + 77.0f, 1e-3f);
    d.neck = -0.72f;
    pose.head = -0.5f;
    p = pivot(d, pose, t);
    EXPECT_NEAR(p.x, 79.5f + s4, 1e-3f);
    EXPECT_NEAR(p.y, 46.0f - 36.75f, 1e-3f);
    d.gait = 2.0;
    const tx::Vec2 idle = pivot(d, pose, t);
    d.state = DinoState::Graze;
    EXPECT_NE(pivot(d, pose, t).x, idle.x);
}

// The Pteranodon: folded and upright whatever its tilt but in flight; its flap swings between
// about -0.46 and 0.86 at rest in the air and -0.86 and 1.26 in fast climbing flight; a dive
// pitches it nose down by 0.24, mirrored with the facing; it blinks like every dinosaur.
TEST(FernithFigures, Pteranodon) {
    Dino d = scenes::dino(Species::Pteranodon, 5, 100.0f, 200.0f, DinoState::Perch, 10.0);
    const auto p = fernith::dino_palette(Species::Pteranodon, 5, 0.0f);
    for (const DinoState st : {DinoState::Perch, DinoState::Idle, DinoState::Walk, DinoState::Feed}) {
        d.state = st;
        d.tilt = 0.0f;
        const Mesh flat = drawn([&](Mesh& m) { fernith::draw_flyer(m, 0.0f, d, 100.0f, 200.0f, p, 10.0, 0.62f); });
        d.tilt = 1.2f;
        EXPECT_TRUE(same(flat, drawn([&](Mesh& m) { fernith::draw_flyer(m, 0.0f, d, 100.0f, 200.0f, p, 10.0, 0.62f); })));
    }
    d.state = DinoState::Fly;
    auto range = [&](float vx, float vy) {
        d.vx = vx;
        d.vy = vy;
        float lo = 9.0f, hi = -9.0f;
        for (int i = 0; i < 2000; ++i) {
            d.gait = i * 0.01;
            lo = std::min(lo, fernith::flyer_flap(d));
            hi = std::max(hi, fernith::flyer_flap(d));
        }
        return std::pair{lo, hi};
    };
    const auto [rest_lo, rest_hi] = range(0.0f, 0.0f);
    EXPECT_NEAR(rest_lo, -0.46f, 0.02f);
    EXPECT_NEAR(rest_hi, 0.86f, 0.02f);
    const auto [fast_lo, fast_hi] = range(0.0f, -200.0f);
    EXPECT_NEAR(fast_lo, -0.86f, 0.03f);
    EXPECT_NEAR(fast_hi, 1.26f, 0.03f);
    d.vy = 105.0f;
    d.facing_smooth = 1.0f;
    EXPECT_FLOAT_EQ(fernith::flyer_pitch(d), -0.24f);
    d.facing_smooth = -1.0f;
    EXPECT_FLOAT_EQ(fernith::flyer_pitch(d), 0.24f);
    d.vy = -30.0f;
    EXPECT_NEAR(fernith::flyer_pitch(d), -0.6f * -1.0f * (-30.0f / 260.0f), 1e-6f);
    // A closed eye is a lid line: the flyer's mesh changes with the blink as every figure's does.
    double closed = 0.0;
    while (!fernith::blinking(5, closed)) closed += 0.01;
    d.state = DinoState::Perch;
    EXPECT_NE(drawn([&](Mesh& m) { fernith::draw_flyer(m, 0.0f, d, 100.0f, 200.0f, p, closed, 0.62f); }).size(),
              drawn([&](Mesh& m) { fernith::draw_flyer(m, 0.0f, d, 100.0f, 200.0f, p, eyes_open(5), 0.62f); }).size());
}

// The lying figure: a carcass does not breathe and has a crossed eye; a sleeper breathes and
// shows its lid and the Z's, which like the shadow are absent from the outline pass.
TEST(FernithFigures, LyingFigure) {
    const auto p = fernith::dino_palette(Species::Pteranodon, 6, 0.0f);
    auto lying = [&](float outline, bool asleep, bool dead, double t) {
        return drawn([&](Mesh& m) {
            fernith::draw_lying_dino(m, outline, Species::Pteranodon, 100.0f, 200.0f, 1.0f, 6, p, t, asleep, dead, 0.62f);
        });
    };
    constexpr std::size_t SHADOW12 = 36, SHEEN = 3 * 6, ZS = 3 * 3 * 6, CROSS = 12, LID = 6;
    const std::size_t resting = lying(0.0f, false, false, 10.0).size();
    EXPECT_EQ(lying(0.0f, true, false, 10.0).size(), resting + ZS);
    EXPECT_EQ(lying(0.0f, true, true, 10.0).size(), resting - LID + CROSS);
    EXPECT_EQ(lying(0.8f, true, false, 10.0).size(), resting - SHADOW12 - SHEEN);
    EXPECT_TRUE(same(lying(0.0f, false, true, 10.0), lying(0.0f, false, true, 13.0))) << "the dead do not breathe";
    EXPECT_FALSE(same(lying(0.0f, false, false, 10.0), lying(0.0f, false, false, 13.0)));
    // The Pteranodon lies as the generic figure, 20 long: its tail tip at x - 20 S.
    const Mesh m = lying(0.0f, false, false, 10.0);
    EXPECT_NEAR(first_point(m, SHADOW12, 3).x, 100.0f - 20.0f * 0.62f, 1e-3f);
    // A Z at a quarter of its rise is at its brightest, 0.6375.
    const double quarter = 0.5;  // p = fract(0.5 t) = 0.25 for the first Z
    const Mesh z = lying(0.0f, true, false, quarter);
    EXPECT_NEAR(z.vertices[z.size() - ZS].a, 0.6375f, 1e-4f);
}
