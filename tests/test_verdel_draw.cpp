#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "verdel_lawn.h"
#include "worlds/verdel/draw.h"

using tx::Mesh;
using tx::Vertex;
using verdel::World;

namespace {

constexpr tx::Rgba WHITE{1, 1, 1, 1};

std::size_t triangles(const Mesh& m) { return m.size() / 3; }

using Corner = std::array<float, 2>;

// Whether b, mirrored about x = cx, has a's vertex count and the same corner points (to 1e-3
// DIP). Points, not triangles: a mirrored band is cut along its other diagonal.
bool mirror_images(const Mesh& a, const Mesh& b, float cx) {
    if (a.size() != b.size()) return false;
    auto points = [](const Mesh& m, float about) {
        std::vector<Corner> out;
        for (const Vertex& v : m.vertices) out.push_back({std::isnan(about) ? v.x : 2.0f * about - v.x, v.y});
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<Corner> pa = points(a, NAN), pb = points(b, cx);
    auto covered = [](const std::vector<Corner>& from, const std::vector<Corner>& in) {
        for (const Corner& p : from) {
            const bool found = std::any_of(in.begin(), in.end(), [&](const Corner& q) {
                return std::fabs(p[0] - q[0]) <= 1e-3f && std::fabs(p[1] - q[1]) <= 1e-3f;
            });
            if (!found) return false;
        }
        return true;
    };
    return covered(pa, pb) && covered(pb, pa);
}

bool same_vertices(const Mesh& a, std::span<const Vertex> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const Vertex &p = a.vertices[i], &q = b[i];
        if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    return true;
}

// Whole triangles, finite positions, colours in the premultiplied range.
void expect_sound(const Mesh& m, const char* what) {
    ASSERT_EQ(m.size() % 3, 0u) << what;
    for (const Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        for (const float c : {v.r, v.g, v.b, v.a}) ASSERT_TRUE(c >= 0.0f && c <= 1.0f) << what << " " << c;
    }
}

World bare_world(float width = 800.0f, float height = 600.0f) {
    World w = World::create(width, height, 7);
    w.common.clock = 100.0;
    return w;
}

verdel::Pet standing_pet(verdel::PetKind kind, float face) {
    verdel::Pet p;
    p.kind = kind;
    p.x = 300.0f;
    p.y = 600.0f;
    p.facing = p.face = face;
    p.state = verdel::PetState::Stand;
    return p;
}

}  // namespace

// --- the small pieces ---------------------------------------------------------------------------

TEST(VerdelDraw, NumberDigitsAreSevenSegmentBars) {
    struct Case {
        std::uint32_t value;
        std::size_t bars;
    } cases[] = {{0, 6}, {8, 7}, {1, 2}, {42, 4 + 5}, {4294967295u, 4 + 5 + 6 + 4 + 6 + 6 + 3 + 5 + 6 + 5}};
    for (const auto& c : cases) {
        Mesh m;
        verdel::push_number(m, 50, 50, 10, c.value, WHITE);
        EXPECT_EQ(m.size(), c.bars * 6) << c.value;
    }
    // The 1 lights only the two right-hand bars: every vertex sits near the cell's right edge.
    Mesh one;
    verdel::push_number(one, 50, 50, 10, 1, WHITE);
    for (const Vertex& v : one.vertices) EXPECT_NEAR(v.x, 52.5f, 0.81f);
}

TEST(VerdelDraw, HeartLobesFollowTheSegmentRule) {
    struct Case {
        float size;
        std::size_t segments;
    } cases[] = {{2.0f, 6}, {5.0f, 10}, {8.0f, 14}};
    for (const auto& c : cases) {
        Mesh m;
        verdel::push_heart(m, 0, 0, c.size, WHITE);
        EXPECT_EQ(m.size(), 3 * (2 * c.segments + 1)) << c.size;
    }
}

TEST(VerdelDraw, PiecesHaveTheirTriangleCounts) {
    verdel::Ball ball;
    struct BallCase {
        float radius;
        std::size_t body, highlight;
    } balls[] = {{1.0f, 6, 6}, {3.9f, 10, 6}, {6.0f, 14, 10}};
    for (const auto& c : balls) {
        Mesh m;
        ball.radius = c.radius;
        verdel::draw_ball(m, 0.0f, ball);
        EXPECT_EQ(triangles(m), c.body + 2 + c.highlight) << c.radius;
    }
    Mesh note, cat, dog, kennel, bed, bed_front, kennel_front, heart;
    verdel::draw_note(note, 0, 0, WHITE);
    verdel::draw_pet_head(cat, true, 0, 0, 1, 0, WHITE, WHITE, WHITE, WHITE);
    verdel::draw_pet_head(dog, false, 0, 0, 1, 0, WHITE, WHITE, WHITE, WHITE);
    verdel::draw_home(kennel, 0, verdel::PetKind::Dog, 0, 0, false);
    verdel::draw_home(bed, 0, verdel::PetKind::Cat, 0, 0, false);
    verdel::draw_home(bed_front, 0, verdel::PetKind::Cat, 0, 0, true);
    verdel::draw_home(kennel_front, 0, verdel::PetKind::Dog, 0, 0, true);
    verdel::push_heart(heart, 0, 0, 2, WHITE);
    EXPECT_EQ(triangles(note), 12u);
    EXPECT_EQ(triangles(cat), 42u);
    EXPECT_EQ(triangles(dog), 46u);
    EXPECT_EQ(triangles(kennel), 55u);
    EXPECT_EQ(triangles(bed), 22u + triangles(heart));
    EXPECT_EQ(triangles(bed_front), 6u + triangles(heart));
    EXPECT_TRUE(kennel_front.empty());
}

TEST(VerdelDraw, BallAtNight) {
    verdel::Ball ball;
    Mesh m;
    verdel::draw_ball(m, 1.0f, ball);
    EXPECT_NEAR(m.vertices[0].r, 0.536f, 1e-6f);
    EXPECT_NEAR(m.vertices[0].g, 0.1876f, 1e-6f);
    EXPECT_NEAR(m.vertices.back().a, 0.22f, 1e-6f);
}

// Catches an offset that forgets the facing: every head and ear facing left is the mirror
// image of the one facing right.
TEST(VerdelDraw, HeadsAndEarsMirrorWithTheFacing) {
    for (const bool is_cat : {false, true}) {
        Mesh right, left, ear_r, ear_l;
        verdel::draw_pet_head(right, is_cat, 40, 20, 1.0f, 0.0f, WHITE, WHITE, WHITE, WHITE);
        verdel::draw_pet_head(left, is_cat, 40, 20, -1.0f, 0.0f, WHITE, WHITE, WHITE, WHITE);
        verdel::draw_pet_ear(ear_r, is_cat, 40, 20, 1.0f, 0.0f, WHITE);
        verdel::draw_pet_ear(ear_l, is_cat, 40, 20, -1.0f, 0.0f, WHITE);
        EXPECT_TRUE(mirror_images(right, left, 40.0f)) << is_cat;
        EXPECT_TRUE(mirror_images(ear_r, ear_l, 40.0f)) << is_cat;
    }
}

// --- the grass ---------------------------------------------------------------------------------

namespace {

verdel::Blade grown_blade(float x, verdel::Flower flower = verdel::Flower::None) {
    verdel::Blade b;
    b.x = x;
    b.height = 12.0f;
    b.growth = 1.0f;
    b.flower = flower;
    return b;
}

Mesh grass(const verdel::Surface& s, float power = 1.0f) {
    Mesh m;
    verdel::draw_surface_grass(m, verdel::make_palette(0.0f), s, 10.0, power);
    return m;
}

constexpr std::size_t BLADE_VERTICES = 15;

}  // namespace

TEST(VerdelDraw, GrassOnlyWhereTheSurfaceIsSeenAndVisible) {
    verdel::Surface s;
    s.id = 5;
    s.x = 100;
    s.y = 300;
    s.w = 200;
    s.spans = {{150.0f, 250.0f}};
    // Blades at the span's ends are drawn, just past them are not; a blade past the surface's
    // width is not drawn even where a span would cover it.
    s.blades = {grown_blade(50.0f), grown_blade(150.0f), grown_blade(150.01f), grown_blade(49.99f),
                grown_blade(10.0f)};
    EXPECT_EQ(grass(s).size(), 2 * BLADE_VERTICES);
    s.seen = false;
    EXPECT_TRUE(grass(s).empty());
    s.seen = true;
    s.spans.clear();
    EXPECT_TRUE(grass(s).empty());
    // Ungrown blades have no length.
    s.spans = {{100.0f, 300.0f}};
    s.blades = {grown_blade(20.0f)};
    s.blades[0].growth = 0.0f;
    EXPECT_TRUE(grass(s).empty());
}

// Catches thinning that skips flowers or counts only flowerless blades: on battery every
// second blade of the list is left out of the flowerless pass.
TEST(VerdelDraw, PowerSavingThinsTheFlowerlessBlades) {
    verdel::Surface s;
    s.w = 400;
    s.y = 500;
    s.spans = {{0.0f, 400.0f}};
    for (int i = 0; i < 10; ++i) s.blades.push_back(grown_blade(10.0f + 30.0f * static_cast<float>(i)));
    EXPECT_EQ(grass(s, 1.0f).size(), 10 * BLADE_VERTICES);
    EXPECT_EQ(grass(s, 0.5f).size(), 5 * BLADE_VERTICES);
    s.blades[1].flower = verdel::Flower::Daisy;  // a flowered blade in a left-out place is still drawn
    const std::size_t with_flower = grass(s, 0.5f).size();
    Mesh head;
    verdel::Surface one = s;
    one.blades = {s.blades[1]};
    EXPECT_EQ(with_flower, 5 * BLADE_VERTICES + grass(one).size());
}

TEST(VerdelDraw, FlowersLieOverTheGrass) {
    verdel::Surface s;
    s.w = 100;
    s.y = 200;
    s.spans = {{0.0f, 100.0f}};
    s.blades = {grown_blade(50.0f, verdel::Flower::Clover), grown_blade(52.0f), grown_blade(54.0f, verdel::Flower::Daisy)};
    const Mesh m = grass(s);
    // The plain blade first, then the flowered blades with their heads.
    const Vertex& first_flowered = m.vertices[BLADE_VERTICES];
    EXPECT_FLOAT_EQ(first_flowered.x, 50.0f - (0.55f + 0.45f) * 1.35f);  // the ground's wider roots
    EXPECT_GT(m.size(), 4 * BLADE_VERTICES);
}

// The blades are worked out four at a time where the processor allows: every vertex must be
// the one the blade-by-blade path writes, bit for bit, over grown, young, dry, bent and
// corrupt blades (NaN, huge bends and places, which send their group the one-by-one way),
// groups cut short at the end of a surface, and on battery.
TEST(VerdelDraw, BladesInFoursAreTheBladesOneByOne) {
    World w = World::create(800.0f, 600.0f, 11);
    verdel::Surface s;
    s.id = 4;
    s.x = 40.0f;
    s.y = 300.0f;
    s.w = 700.0f;
    s.spans = {{40.0f, 300.0f}, {320.0f, 740.0f}};
    for (int i = 0; i < 403; ++i) {
        verdel::Blade b = grown_blade(700.0f * w.common.rng.next_f32());
        b.height = 4.0f + 18.0f * w.common.rng.next_f32();
        b.growth = w.common.rng.next_f32() < 0.3f ? w.common.rng.next_f32() : 1.0f;
        b.colour = 2.0f * w.common.rng.next_f32() - 1.0f;
        b.phase = 6.2831855f * w.common.rng.next_f32();
        b.lean = 0.44f * w.common.rng.next_f32() - 0.22f;
        b.bend = 2.0f * w.common.rng.next_f32() - 1.0f;
        if (i % 9 == 0) b.flower = static_cast<verdel::Flower>(1 + i % 3);
        s.blades.push_back(b);
    }
    s.blades[17].bend = 40.0f;
    s.blades[30].growth = NAN;
    s.blades[41].height = NAN;
    s.blades[52].phase = 3.0e7f;
    s.blades[63].lean = INFINITY;
    s.blades[74].growth = -0.0f;
    s.blades[85].height = 0.5f;
    const verdel::Palette palette = verdel::make_palette(0.3f);
    for (const double clock : {100.0, 7.0 * 86400.0 + 0.25}) {
        for (const float power : {1.0f, 0.5f}) {
            for (const std::size_t count : {s.blades.size(), std::size_t{6}, std::size_t{3}}) {
                verdel::Surface part = s;
                part.blades.resize(count);
                Mesh fours, singles;
                verdel::draw_surface_grass(fours, palette, part, clock, power, false);
                verdel::draw_surface_grass(singles, palette, part, clock, power, true);
                EXPECT_GT(singles.size(), 0u);
                ASSERT_EQ(fours.size(), singles.size()) << count << " blades at " << clock;
                EXPECT_EQ(0, std::memcmp(fours.vertices.data(), singles.vertices.data(), fours.size() * sizeof(Vertex)))
                    << count << " blades at " << clock << ", power " << power;
            }
        }
    }
}

TEST(VerdelDraw, PuffIsTheSameEveryFrame) {
    Mesh a, b;
    verdel::push_puff(a, 10, 10, 8, WHITE, WHITE, 3.25f);
    verdel::push_puff(b, 10, 10, 8, WHITE, WHITE, 3.25f);
    EXPECT_EQ(triangles(a), 14u + 5u * 8u);
    EXPECT_TRUE(same_vertices(a, b.vertices));
}

// --- the palette and the night ----------------------------------------------------------------

TEST(VerdelDraw, PaletteFollowsTheNightLevel) {
    EXPECT_FLOAT_EQ(verdel::night_level(6.0f), 0.5f);
    EXPECT_FLOAT_EQ(verdel::night_level(12.0f), 0.0f);
    EXPECT_FLOAT_EQ(verdel::night_level(5.0f), 1.0f);
    const verdel::Palette day = verdel::make_palette(0.0f), dusk = verdel::make_palette(0.5f),
                          night = verdel::make_palette(1.0f);
    for (std::size_t i = 0; i < verdel::PALETTE_SIZE; ++i) {
        EXPECT_FLOAT_EQ(dusk[i].g, 0.5f * (day[i].g + night[i].g)) << i;
        EXPECT_FLOAT_EQ(dusk[i].a, 0.5f * (day[i].a + night[i].a)) << i;
    }
    EXPECT_FLOAT_EQ(day[9].a, 0.9f);
    EXPECT_FLOAT_EQ(night[0].r, 0.08f);
}

// --- wildlife ------------------------------------------------------------------------------------

TEST(VerdelDraw, CrittersMirrorAndKnowTheirKinds) {
    verdel::Critter c;
    c.x = 100;
    c.y = 100;
    c.kind = static_cast<verdel::CritterKind>(5);
    Mesh none;
    verdel::draw_critter(none, 0.0f, c);
    EXPECT_TRUE(none.empty());
    // Birds of both figures and the grasshopper mirror whole. (The bee's stripes and the
    // ladybird's legs and spots keep their offsets; the butterfly's wings keep their tilt.)
    const struct {
        verdel::CritterKind kind;
        verdel::CritterState state;
        verdel::Plumage plumage;
    } cases[] = {{verdel::CritterKind::Bird, verdel::CritterState::Resting, verdel::Plumage::Cardinal},
                 {verdel::CritterKind::Bird, verdel::CritterState::Flying, verdel::Plumage::Goldfinch},
                 {verdel::CritterKind::Grasshopper, verdel::CritterState::Resting, verdel::Plumage::Sparrow},
                 {verdel::CritterKind::Grasshopper, verdel::CritterState::Airborne, verdel::Plumage::Sparrow}};
    for (const auto& k : cases) {
        c.kind = k.kind;
        c.state = k.state;
        c.plumage = k.plumage;
        Mesh right, left;
        c.shown_facing = 1.0f;
        verdel::draw_critter(right, 0.0f, c);
        c.shown_facing = -1.0f;
        verdel::draw_critter(left, 0.0f, c);
        EXPECT_TRUE(mirror_images(right, left, c.x)) << static_cast<int>(k.kind);
    }
    // Plumage wraps around nine rows.
    c.kind = verdel::CritterKind::Bird;
    Mesh a, b;
    c.plumage = static_cast<verdel::Plumage>(17);
    verdel::draw_critter(a, 0.3f, c);
    c.plumage = verdel::Plumage::Bluebird;
    verdel::draw_critter(b, 0.3f, c);
    EXPECT_TRUE(same_vertices(a, b.vertices));
}

TEST(VerdelDraw, BirdMarksByPlumage) {
    verdel::Critter c;
    c.kind = verdel::CritterKind::Bird;
    c.state = verdel::CritterState::Resting;
    auto count = [&](verdel::Plumage plumage) {
        Mesh m;
        c.plumage = plumage;
        verdel::draw_critter(m, 0.0f, c);
        return triangles(m);
    };
    using verdel::Plumage;
    const std::size_t plain = count(Plumage::Sparrow);
    EXPECT_EQ(count(Plumage::Cardinal), plain + 1 + 8);  // crest and mask
    EXPECT_EQ(count(Plumage::Jay), plain + 1);           // crest
    EXPECT_EQ(count(Plumage::Goldfinch), plain + 10);    // cap
}

// --- particles ---------------------------------------------------------------------------------

TEST(VerdelDraw, ParticlesFadeAndChooseTheirShape) {
    World w = bare_world();
    w.common.surfaces.clear();
    verdel::Particle p;
    p.x = 100;
    p.y = 100;
    p.size = 2;
    p.life = 5;
    for (int k = 0; k <= 12; ++k) {
        p.kind = static_cast<verdel::ParticleKind>(k);
        p.age = 0.0f;  // fully faded in: still emitted, but transparent
        w.particles = {p};
        Mesh m;
        verdel::draw_particles(m, w, verdel::make_palette(0.0f));
        ASSERT_FALSE(m.empty()) << k;
        const bool number = p.kind == verdel::ParticleKind::Number;  // a number has its own fade
        for (const Vertex& v : m.vertices) {
            if (!number) {
                EXPECT_EQ(v.a, 0.0f) << k;
            }
            EXPECT_EQ(v.r, 0.0f) << k;
        }
    }
    // A number shows the integer part of its variant, clamped at 0.
    auto number = [&](float variant) {
        p.kind = verdel::ParticleKind::Number;
        p.age = 1.0f;
        p.variant = variant;
        w.particles = {p};
        Mesh m;
        verdel::draw_particles(m, w, verdel::make_palette(0.0f));
        return m.size();
    };
    Mesh ref42, ref0;
    verdel::push_number(ref42, 0, 0, 28, 42, WHITE);
    verdel::push_number(ref0, 0, 0, 28, 0, WHITE);
    EXPECT_EQ(number(42.9f), 2 * ref42.size());
    EXPECT_EQ(number(-3.0f), 2 * ref0.size());
    // Fireflies vanish by day.
    p.kind = verdel::ParticleKind::Firefly;
    p.age = 2.0f;
    w.particles = {p};
    Mesh noon;
    verdel::draw_particles(noon, w, verdel::make_palette(0.0f));
    for (const Vertex& v : noon.vertices) EXPECT_EQ(v.a, 0.0f);
}

// --- sky, weather and play effects ---------------------------------------------------------------

TEST(VerdelDraw, RainbowFadesInAndOut) {
    World w = bare_world(1600, 800);
    for (const float left : {35.0f, 0.0f}) {
        w.rainbow_left = left;
        Mesh m;
        verdel::draw_rainbow(m, w);
        EXPECT_TRUE(m.empty()) << left;
    }
    w.rainbow_left = 17.5f;
    Mesh m;
    verdel::draw_rainbow(m, w);
    ASSERT_FALSE(m.empty());
    float top = 1e9f, strongest = 0.0f;
    for (const Vertex& v : m.vertices) {
        top = std::min(top, v.y);
        strongest = std::max(strongest, v.a);
    }
    EXPECT_NEAR(top, 0.1f * 800.0f, 0.01f);  // twice as wide as high: the radius is 1.15 x height
    EXPECT_LE(strongest, 0.16f);
}

TEST(VerdelDraw, RainDropsAndSplashes) {
    auto weather = [](float rain, float power, float width) {
        World w = bare_world(width, 600);
        w.rain = rain;
        w.common.inputs.power_factor = power;
        Mesh m;
        verdel::draw_weather(m, w);
        return m.size();
    };
    constexpr std::size_t CLOUDS = 7 * (28 + 20) * 3;
    EXPECT_EQ(weather(0.019f, 1.0f, 44), 0u);
    EXPECT_EQ(weather(1.0f, 1.0f, 44), CLOUDS + 260 * 6);  // a 44-DIP span gets no splash
    EXPECT_EQ(weather(1.0f, 0.3f, 44), CLOUDS + 130 * 6);  // the power factor counts as 0.5
    EXPECT_EQ(weather(1.0f, 1.0f, 90), CLOUDS + 260 * 6 + 2 * 12);
}

TEST(VerdelDraw, SkyFlyersFadeAtBothEnds) {
    World w = bare_world();
    verdel::SkyFlyer f;
    f.x = 300;
    f.y = 100;
    f.vx = 120;
    f.life = 10;
    for (const verdel::FlyerKind kind : {verdel::FlyerKind::Flock, verdel::FlyerKind::ShootingStar}) {
        f.kind = kind;
        for (const float age : {0.0f, 11.0f}) {
            f.age = age;
            w.sky_flyers = {f};
            Mesh m;
            verdel::draw_sky_flyers(m, w, 0.0f);
            for (const Vertex& v : m.vertices) EXPECT_EQ(v.a, 0.0f);
        }
    }
    // A flock flying left trails to the right of its leader.
    f.kind = verdel::FlyerKind::Flock;
    f.age = 5;
    f.vx = -120;
    w.sky_flyers = {f};
    Mesh m;
    verdel::draw_sky_flyers(m, w, 0.0f);
    for (const Vertex& v : m.vertices) EXPECT_GE(v.x, f.x - 4.6f);
}

TEST(VerdelDraw, EffectsOnlyAtVisiblePoints) {
    World w = bare_world();
    const tx::WindowRect win{9, 100, 200, 300, 200}, cover{8, 250, 100, 100, 150};
    w.set_windows(std::vector<tx::WindowRect>{cover, win});
    // The scuffle: on the window's open top, under the covering window, on a closed window.
    w.game = verdel::Game{9, 0.5f, 0.0f, verdel::GameMode::Scuffle, verdel::PetKind::Dog, verdel::GameStart::Fresh};
    struct Case {
        float offset;
        bool drawn;
    } spots[] = {{50.0f, true}, {200.0f, false}, {-1.0f, false}, {301.0f, false}};
    for (const auto& c : spots) {
        w.game->x = c.offset;
        Mesh m;
        verdel::draw_scuffle_cloud(m, w, 0.0f);
        EXPECT_EQ(!m.empty(), c.drawn) << c.offset;
    }
    w.game->window = 77;
    w.game->x = 50;
    Mesh gone;
    verdel::draw_scuffle_cloud(gone, w, 0.0f);
    EXPECT_TRUE(gone.empty());
    // Crumbs likewise.
    w.crumbs = {{9, 50.0f, 4}, {9, 200.0f, 4}, {77, 50.0f, 4}};
    Mesh crumbs;
    verdel::draw_crumbs(crumbs, w, 0.0f);
    EXPECT_EQ(triangles(crumbs), 3u * 6u);
}

// Catches the pole on the wrong end: it stands on the left end only when the room there
// exceeds 50 DIPs and is at least the room on the right.
TEST(VerdelDraw, RaceFlagSide) {
    struct Case {
        float x, w;
        float pole;
    } cases[] = {{450, 100, 466}, {60, 880, 920}, {200, 100, 280}, {500, 288, 516}};
    for (const auto& c : cases) {
        World w = bare_world(1000, 600);
        w.set_windows(std::vector<tx::WindowRect>{{5, c.x, 300, c.w, 100}});
        w.race = verdel::Race{};
        w.race->window = 5;
        Mesh m;
        verdel::draw_race_flag(m, w, 0.0f);
        ASSERT_FALSE(m.empty()) << c.x;
        EXPECT_NEAR(m.vertices[0].x, c.pole, 0.71f) << c.x;
    }
}

TEST(VerdelDraw, BubblesAndLaserDot) {
    World w = bare_world();
    verdel::Bubble b;
    b.x = b.y = 100;
    b.radius = 12;
    b.life = 4;
    for (const float age : {0.0f, 4.0f}) {
        b.age = age;
        w.bubbles = {b};
        Mesh m;
        verdel::draw_bubbles(m, w, 0.0f);
        for (const Vertex& v : m.vertices) EXPECT_EQ(v.a, 0.0f);
    }
    // At night the rim is 30 % fainter, the fill and highlight unchanged.
    b.age = 2;
    w.bubbles = {b};
    Mesh day, night;
    verdel::draw_bubbles(day, w, 0.0f);
    verdel::draw_bubbles(night, w, 1.0f);
    EXPECT_FLOAT_EQ(night.vertices[42].a, 0.7f * day.vertices[42].a);
    EXPECT_EQ(night.vertices[0].a, day.vertices[0].a);
    EXPECT_EQ(night.vertices.back().a, day.vertices.back().a);

    w.laser_left = 3;
    Mesh unseen;
    verdel::draw_laser(unseen, w);
    EXPECT_TRUE(unseen.empty());
    w.common.pointer.seen = true;
    Mesh dot;
    verdel::draw_laser(dot, w);
    EXPECT_EQ(triangles(dot), 14u + 10u + 6u);
}

TEST(VerdelDraw, FruitRotsAndYellowHasNoLeaf) {
    World w = bare_world();
    verdel::Fruit f;
    f.x = f.y = 50;
    auto draw = [&](verdel::FruitColour colour, float age) {
        f.colour = colour;
        f.age = age;
        w.fruits = {f};
        Mesh m;
        verdel::draw_fruits(m, w, 0.0f);
        return m;
    };
    using enum verdel::FruitColour;
    const Mesh red = draw(Red, 10), yellow = draw(Yellow, 10), rotten = draw(Red, 95);
    EXPECT_EQ(triangles(red), triangles(yellow) + 6);
    EXPECT_FLOAT_EQ(red.vertices[0].r, 0.86f);
    EXPECT_NEAR(red.vertices[30].a, 0.45f, 1e-6f);  // the highlight of a fresh fruit
    EXPECT_EQ(rotten.vertices[30].a, 0.0f);
    EXPECT_NEAR(rotten.vertices[0].r, 0.86f + (0.36f - 0.86f) * 0.8f, 1e-6f);
}

// --- pets ----------------------------------------------------------------------------------------

// Catches an x offset that ignores the mirror factor: standing still, a pet facing left is the
// exact mirror image of the same pet facing right about its feet.
TEST(VerdelDraw, PetsMirrorWithTheirFace) {
    const World w = bare_world();
    for (const verdel::PetKind kind : {verdel::PetKind::Dog, verdel::PetKind::Cat}) {
        for (const verdel::PetState state : {verdel::PetState::Stand, verdel::PetState::Sleep, verdel::PetState::Sit}) {
            verdel::Pet right = standing_pet(kind, 1.0f), left = standing_pet(kind, -1.0f);
            right.state = left.state = state;
            Mesh a, b;
            verdel::draw_pet(a, w, right, 0.0f);
            verdel::draw_pet(b, w, left, 0.0f);
            ASSERT_FALSE(a.empty());
            // The sleeping letters move with the clock, not with the facing; compare the rest.
            if (state == verdel::PetState::Sleep) {
                EXPECT_EQ(a.size(), b.size());
                continue;
            }
            EXPECT_TRUE(mirror_images(a, b, right.x)) << static_cast<int>(kind) << " " << static_cast<int>(state);
        }
    }
}

TEST(VerdelDraw, PetsThatAreNotDrawn) {
    const World w = bare_world();
    verdel::Pet p = standing_pet(verdel::PetKind::Dog, 1.0f);
    p.winner_timer = 5;
    p.expression = verdel::Expression::Heart;
    p.expression_timer = 1;
    p.state = verdel::PetState::Scuffle;
    Mesh scuffling;
    verdel::draw_pet(scuffling, w, p, 0.0f);
    EXPECT_TRUE(scuffling.empty());
    p.state = verdel::PetState::Stand;
    p.placed = false;
    Mesh fallen;
    verdel::draw_pet(fallen, w, p, 0.0f);
    EXPECT_TRUE(fallen.empty());
}

TEST(VerdelDraw, PetPoses) {
    const World w = bare_world();
    // In flight the offset-0 leg points forward and the three others back.
    verdel::Pet p = standing_pet(verdel::PetKind::Dog, 1.0f);
    p.state = verdel::PetState::Fly;
    Mesh fly;
    verdel::draw_pet(fly, w, p, 0.0f);
    expect_sound(fly, "flying dog");
    // While crouching the legs end slightly below the feet line.
    p.state = verdel::PetState::Crouch;
    Mesh crouch;
    verdel::draw_pet(crouch, w, p, 0.0f);
    float lowest = -1e9f;
    for (const Vertex& v : crouch.vertices) lowest = std::max(lowest, v.y);
    EXPECT_GT(lowest, p.y);
    EXPECT_LT(lowest, p.y + 1.85f * 1.2f);
    // An expression timer of 0.1 s shows the bubble at 40 % opacity, 3.6 DIPs higher.
    p.state = verdel::PetState::Stand;
    Mesh plain;
    verdel::draw_pet(plain, w, p, 0.0f);
    p.expression = verdel::Expression::Exclaim;
    p.expression_timer = 0.1f;
    Mesh bubble;
    verdel::draw_pet(bubble, w, p, 0.0f);
    const Vertex& centre = bubble.vertices[plain.size()];
    EXPECT_NEAR(centre.a, 0.95f * 0.4f, 1e-6f);
    EXPECT_NEAR(centre.y, p.y - 44.0f - 3.6f, 1e-4f);
    // Every pose and overlay is whole and finite.
    for (int state = 0; state <= 14; ++state) {
        using enum verdel::PetActivity;
        for (const verdel::PetActivity activity : {None, Dig, RollOver, Sniff, PlayBow, Dance}) {
            verdel::Pet q = standing_pet(state % 2 == 0 ? verdel::PetKind::Dog : verdel::PetKind::Cat, state % 3 == 0 ? -1.0f : 0.4f);
            q.state = static_cast<verdel::PetState>(state);
            q.activity = activity;
            q.timer = 1.0f;
            q.tilt = 0.7f;
            q.listening = 1.0f;
            q.winner_timer = 1.0f;
            q.expression = static_cast<verdel::Expression>(state % 8);
            q.expression_timer = 0.5f;
            Mesh m;
            verdel::draw_pet(m, w, q, 0.6f);
            if (q.state != verdel::PetState::Scuffle) expect_sound(m, "pose");
        }
    }
}

TEST(VerdelDraw, RestingCatLiesInItsBed) {
    World w = bare_world();
    w.homes = {{0, 300.0f, 18.3f, verdel::PetKind::Cat}};
    verdel::Pet cat = standing_pet(verdel::PetKind::Cat, 1.0f);
    cat.state = verdel::PetState::Sleep;
    Mesh in_bed, outside;
    verdel::draw_pet(in_bed, w, cat, 0.0f);
    cat.x = 400.0f;
    verdel::draw_pet(outside, w, cat, 0.0f);
    Mesh front;
    verdel::draw_home(front, 0.0f, verdel::PetKind::Cat, 300.0f, 600.0f, true);
    // The same cat, 7.32 DIPs higher, followed by the bed's front.
    ASSERT_EQ(in_bed.size(), outside.size() + front.size());
    EXPECT_NEAR(in_bed.vertices[0].y, outside.vertices[0].y - 3.957f * 1.85f, 1e-3f);
    EXPECT_TRUE(same_vertices(front, std::span(in_bed.vertices).subspan(outside.size())));
    // A dog at its kennel is drawn as anywhere else.
    w.homes = {{0, 300.0f, 21.96f, verdel::PetKind::Dog}};
    verdel::Pet dog = standing_pet(verdel::PetKind::Dog, 1.0f);
    Mesh at_kennel, away;
    verdel::draw_pet(at_kennel, w, dog, 0.0f);
    dog.x = 400;
    verdel::draw_pet(away, w, dog, 0.0f);
    EXPECT_EQ(at_kennel.size(), away.size());
}

// --- the frame -----------------------------------------------------------------------------------

// Catches a layer that breaks a triangle or leaves NaN or an unpremultiplied colour, on the
// busy lawn by day and by night.
TEST(VerdelDraw, GrownLawnFrameIsSound) {
    for (const float hour : {12.0f, 23.0f}) {
        World w = verdel_lawn::grown_lawn({true, hour, 5000.0});
        w.rain = 0.7f;
        w.rainbow_left = 20.0f;
        w.laser_left = 2.0f;
        w.common.pointer.seen = true;
        w.common.pointer.x = 500;
        w.common.pointer.y = 500;
        const Mesh& m = tx::build_frame(w);
        EXPECT_GT(m.size(), 50000u);
        expect_sound(m, hour < 20 ? "day" : "night");
        EXPECT_TRUE(w.common.lift.empty());
    }
}

TEST(VerdelDraw, EmptyWorldDrawsGrassAndDrifters) {
    World w = bare_world();
    w.common.surfaces[0].blades = {grown_blade(100.0f)};
    EXPECT_EQ(tx::build_frame(w).size(), BLADE_VERTICES);
    EXPECT_TRUE(w.common.lift.empty());
    // A window top whose only visible span is exactly 24 DIPs wide gets no drifters; 24.5 does.
    for (const float visible : {24.0f, 24.5f}) {
        World v = bare_world();
        // Window 4 lies under window 3 but for the stretch [100 - visible, 100] of its top.
        v.set_windows(std::vector<tx::WindowRect>{{3, 100, 200, 400, 300}, {4, 100 - visible, 300, 200, 100}});
        tx::build_frame(v);
        EXPECT_EQ(v.draw_scratch.ledge_spans.size(), visible > 24.0f ? 2u : 1u) << visible;
    }
}

TEST(VerdelDraw, FrameMeshKeepsItsStorage) {
    World w = verdel_lawn::grown_lawn();
    const Mesh& first = tx::build_frame(w);
    const Vertex* data = first.data();
    const std::size_t capacity = w.common.frame.vertices.capacity();
    w.common.clock += 1.0 / 60.0;
    const Mesh& second = tx::build_frame(w);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.data(), data);
    EXPECT_EQ(w.common.frame.vertices.capacity(), capacity);
}

// The lift rules: the held ball only in the lift mesh, the carried pet likewise, the ball in a
// pet's mouth after every pet.
TEST(VerdelDraw, WhatIsCarriedGoesToTheLiftMesh) {
    World w = verdel_lawn::grown_lawn();
    const std::size_t full = tx::build_frame(w).size();
    Mesh ball;
    verdel::draw_ball(ball, 0.0f, *w.ball);

    w.common.hold.kind = verdel::Hold::BallHeld;
    w.ball->held = true;
    const std::size_t held = tx::build_frame(w).size();
    EXPECT_EQ(held, full - ball.size());
    EXPECT_TRUE(same_vertices(ball, w.common.lift.vertices));

    w.common.hold.kind = verdel::Hold::PetCarried;
    w.common.hold.id = 1;
    w.ball->held = false;
    Mesh cat;
    verdel::draw_pet(cat, w, w.pets[1], 0.0f);
    EXPECT_EQ(tx::build_frame(w).size(), full - cat.size());
    EXPECT_TRUE(same_vertices(cat, w.common.lift.vertices));

    w.common.hold.clear();
    w.ball->carried = true;
    const Mesh& frame = tx::build_frame(w);
    EXPECT_EQ(frame.size(), full);
    EXPECT_TRUE(w.common.lift.empty());
    // The ball follows the last pet: its vertices come right after the cat's, before the bubbles,
    // weather and laser (none here), so they end the frame.
    EXPECT_TRUE(same_vertices(ball, std::span(frame.vertices).subspan(frame.size() - ball.size())));
}
