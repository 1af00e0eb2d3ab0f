// The blossom world's frame: the layers World::build_mesh draws from the record, what goes to
// the lift mesh, the night's sky and lanterns, the drifts with their tapers and lying petals,
// the flyers, shuriken and the storm's wash, and a frame built twice in the same storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mesh_checks.h"
#include "sim/raster.h"
#include "petalune_helpers.h"
#include "worlds/petalune/draw.h"

using namespace mesh_checks;
using namespace petalune_test;
using petalune::Flyer;
using petalune::FlyerKind;
using petalune::Shuriken;
using tx::Vec2;

namespace {

// A world with two windows and the drifts on them, in daylight unless said.
World drifted_world(float hour = 13.0f) {
    World w = quiet_world();
    w.set_windows(std::vector{window(101, 200, 300, 600, 400), window(102, 1000, 500, 500, 300)});
    for (Surface& s : w.common.surfaces) std::fill(s.pile.begin(), s.pile.end(), 6.0f);
    w.common.inputs.hour = hour;
    return w;
}

// The frame of a world as a fresh mesh.
Mesh frame_of(World& w) { return tx::build_frame(w); }

}  // namespace

// Only the carried ninja goes to the lift mesh, whole, and nothing of it stays in the frame;
// a ninja whose id is not the held one stays in the frame; with nothing carried the lift mesh is
// empty again, although it held a ninja the frame before.
TEST(PetaluneFrame, TheCarriedNinjaAloneIsLifted) {
    World w = drifted_world();
    add_ninja(w, 101, 400.0f);
    add_ninja(w, 102, 1200.0f);
    const std::uint32_t carried = w.ninjas[0].id;
    w.ninjas[0].state = NinjaState::Held;

    World without = w;
    without.ninjas.erase(without.ninjas.begin());
    const Mesh rest = frame_of(without);

    w.common.hold = {petalune::Hold::Ninja, carried};
    const Mesh frame = frame_of(w);
    Mesh alone;
    petalune::draw_ninja(alone, 0.0f, w.ninjas[0], petalune::night_factor(w.common.inputs.hour), w.common.clock);
    EXPECT_TRUE(same_vertices(w.common.lift, alone));
    EXPECT_TRUE(same_vertices(frame, rest));

    w.common.hold.id = carried + 7;  // no such ninja: nothing is lifted
    EXPECT_EQ(frame_of(w).size(), rest.size() + alone.size());
    EXPECT_TRUE(w.common.lift.empty());
    w.common.hold.id = carried;
    tx::build_frame(w);
    ASSERT_FALSE(w.common.lift.empty());
    w.common.hold.clear();
    tx::build_frame(w);
    EXPECT_TRUE(w.common.lift.empty());
}

// The sky needs more than 0.05 of night: none at 18:00 or 18:05, there at 19:00; the paper
// lanterns by their setting: automatic after 18:54, always at noon with 1, never with 2.
TEST(PetaluneFrame, SkyAndLanternsByTheHour) {
    // The moon's face, a fan of 40 in its colour at the night's alpha.
    auto moon = [](float hour) {
        World w = drifted_world(hour);
        const float a = petalune::night_factor(hour);
        return count_colour(frame_of(w), Rgba{a, 0.96f * a, 0.82f * a, a});
    };
    EXPECT_EQ(moon(18.0f), 0u);
    EXPECT_EQ(moon(18.05f), 0u);
    EXPECT_EQ(moon(19.0f), 40u * 3u);

    struct Case {
        std::uint8_t mode;
        float hour;
        bool lit;
    };
    for (const Case c : {Case{0, 18.88f, false}, Case{0, 18.92f, true}, Case{0, 6.12f, false}, Case{0, 6.08f, true},
                         Case{1, 12.0f, true}, Case{2, 23.0f, false}, Case{7, 23.0f, true}}) {
        EXPECT_EQ(petalune::lanterns_lit(petalune::lantern_mode_of(c.mode), petalune::night_factor(c.hour)), c.lit) << int(c.mode) << ' ' << c.hour;
        World w = drifted_world(c.hour);
        w.common.inputs.settings[petalune::Setting::Lanterns] = c.mode;
        const std::size_t lit = frame_of(w).size();
        w.common.inputs.settings[petalune::Setting::Lanterns] = 2;
        EXPECT_EQ(lit > frame_of(w).size(), c.lit) << int(c.mode) << ' ' << c.hour;
    }
}

// Posts stand on spans of 150 and more, 22 in from each end, their arms reaching inward and
// sunk half into the drift; the ground line never carries them.
TEST(PetaluneFrame, LanternPostsOnWideSpans) {
    World w = quiet_world();
    w.set_windows(std::vector{window(101, 100, 300, 150, 200), window(102, 600, 300, 149.9f, 200)});
    Surface& wide = *w.find_surface(101);
    std::fill(wide.pile.begin(), wide.pile.end(), 4.0f);
    Mesh none, two;
    petalune::draw_lantern_posts(none, 0.0f, *w.find_surface(102), 1.0f, 0.0f, 5.0);
    EXPECT_TRUE(none.empty());
    petalune::draw_lantern_posts(two, 0.0f, wide, 1.0f, 0.0f, 5.0);
    expect_sound(two, "posts", 1.5f);
    ASSERT_EQ(two.size() % 2, 0u);
    const std::size_t half = two.size() / 2;
    // The post: its first quad's corners at x 122 from y 300 - 2 + 1 up 56.
    EXPECT_NEAR(two.vertices[0].x + two.vertices[1].x, 2.0f * 122.0f, 1e-3f);
    EXPECT_NEAR(std::max(two.vertices[0].y, two.vertices[2].y), 299.0f, 1e-3f);
    EXPECT_NEAR(two.vertices[half].x + two.vertices[half + 1].x, 2.0f * 228.0f, 1e-3f);
    // The arms and lanterns stay between the posts.
    float left_lantern = 1e9f, right_lantern = -1e9f;
    for (std::size_t i = 0; i < half; ++i) left_lantern = std::min(left_lantern, two.vertices[i].x);
    for (std::size_t i = half; i < two.size(); ++i) right_lantern = std::max(right_lantern, two.vertices[i].x);
    EXPECT_GT(left_lantern, 100.0f - 40.0f);
    EXPECT_LT(right_lantern, 250.0f + 40.0f);

    World ground = quiet_world();
    ground.common.inputs.hour = 23.0f;
    ground.spots.clear();
    const std::size_t dark = frame_of(ground).size();
    ground.common.inputs.settings[petalune::Setting::Lanterns] = 2;
    EXPECT_EQ(frame_of(ground).size(), dark) << "no posts on the ground line";
}

// A span narrower than 6 draws nothing; a column needs its two heights to pass 0.3; a span end
// at the window's corner tapers to nothing over 12 DIPs while one cut by another window ends
// square; petals lie only where the drift is deeper than 1.
TEST(PetaluneFrame, DriftsTaperAndCarryPetals) {
    Surface s;
    s.id = 101;
    s.x = 100.0f, s.y = 300.0f, s.w = 200.0f;
    s.pile.assign(petalune::pile_cells(s.w), 8.0f);
    auto drift = [&](float x0, float x1) {
        s.spans = {{x0, x1}};
        Mesh m;
        petalune::draw_pile(m, 0.0f, s, 0.0f);
        return m;
    };
    EXPECT_TRUE(drift(150.0f, 155.9f).empty());
    EXPECT_FALSE(drift(150.0f, 156.0f).empty());

    // The column heights at the ends: the window's own corner at 100 tapers, the cut at 250 does
    // not; the drift's top is the light colour's y.
    const Mesh m = drift(100.0f, 250.0f);
    expect_sound(m, "drift");
    auto height_at = [&](float x) {
        float h = 0.0f;
        for (const Vertex& v : m.vertices)
            if (std::fabs(v.x - x) < 1e-3f && v.g > 0.75f && v.y < 301.5f) h = std::max(h, 301.5f - v.y);
        return h;
    };
    EXPECT_NEAR(height_at(100.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(height_at(250.0f), 8.0f, 1e-3f);
    EXPECT_NEAR(height_at(112.0f), 8.0f, 1e-3f);
    EXPECT_LT(height_at(104.0f), 8.0f * 0.95f);

    std::fill(s.pile.begin(), s.pile.end(), 0.14f);
    EXPECT_TRUE(drift(120.0f, 200.0f).empty()) << "two heights of 0.14 are below 0.3, and no petal lies on them";
    std::fill(s.pile.begin(), s.pile.end(), 0.16f);
    EXPECT_FALSE(drift(120.0f, 200.0f).empty());
}

// A level stretch of drift is drawn as one quad where the columns would be many, and the
// drift looks as the columns every 2 DIPs (each half a DIP over the next, dark at the ledge,
// light at the top) draw it, level or not: the same pixels on a small canvas.
TEST(PetaluneFrame, LevelDriftIsOneQuadOfTheColumnsGround) {
    Surface s;
    s.id = 101;
    s.x = 0.0f, s.y = 30.0f, s.w = 240.0f;
    s.spans = {{10.0f, 201.0f}};  // cut by windows at both ends: no taper
    s.pile.assign(petalune::pile_cells(s.w), 1.0f);  // no petals lie on a depth of 1
    auto columns = [&] {
        Mesh m;
        const Rgba dark = tx::premul(tx::Colour{0.9f, 0.52f, 0.68f}), light = tx::premul(tx::Colour{1.0f, 0.8f, 0.88f});
        auto H = [&](float p) { return 0.25f * s.pile_depth(p - 5.0f) + 0.5f * s.pile_depth(p) + 0.25f * s.pile_depth(p + 5.0f); };
        const float ledge = s.y + 1.5f, x1 = s.spans[0].x1;
        for (float p = s.spans[0].x0; p < x1; p += 2.0f) {
            const float q = std::min(p + 2.0f, x1), r = std::min(q + 0.5f, x1);
            if (H(p) + H(q) > 0.3f)
                petalune::push_quad(m, 0.0f, {p, ledge}, dark, {r, ledge}, dark, {r, ledge - H(q)}, light,
                                    {p, ledge - H(p)}, light);
        }
        return m;
    };
    auto same_pixels = [](const Mesh& a, const Mesh& b) {
        const auto pa = sim::rasterize_rgba8(a.vertices, 240, 40, 1.0f), pb = sim::rasterize_rgba8(b.vertices, 240, 40, 1.0f);
        for (std::size_t i = 0; i < pa.size(); ++i)
            if (std::abs(int{pa[i]} - int{pb[i]}) > 1) return false;
        return true;
    };

    Mesh level;
    petalune::draw_pile(level, 0.0f, s, 0.0f);
    expect_sound(level, "level drift");
    EXPECT_EQ(level.size(), 6u);
    EXPECT_TRUE(same_pixels(level, columns()));

    // A bump and a hollow: level runs on either side of them, sloped columns over them.
    for (std::size_t i = 15; i < 22; ++i) s.pile[i] = 0.4f + 0.08f * static_cast<float>(i - 15);
    s.pile[35] = 0.0f;
    Mesh uneven;
    petalune::draw_pile(uneven, 0.0f, s, 0.0f);
    expect_sound(uneven, "uneven drift");
    EXPECT_LT(uneven.size(), columns().size() / 2);
    EXPECT_TRUE(same_pixels(uneven, columns()));
}

// What the windows hide is left out of the corner branches, the tree and the drifts (whole
// blossoms, discs, columns and lying petals inside a cover), and nothing else: outside the
// covers the picture is the one drawn without them, pixel for pixel.
TEST(PetaluneFrame, ShapesTheWindowsHideAreLeftOut) {
    constexpr int W = 800, H = 300;
    Surface s;
    s.id = 101;
    s.x = 20.0f, s.y = 250.0f, s.w = 760.0f;
    s.spans = {{20.0f, 500.0f}, {560.0f, 780.0f}};
    s.pile.resize(petalune::pile_cells(s.w));
    for (std::size_t i = 0; i < s.pile.size(); ++i) s.pile[i] = 4.0f + 3.0f * std::sin(0.3f * static_cast<float>(i));
    const std::vector<petalune::Cover> covers = {
        {60.0f, 45.0f, 260.0f, 200.0f},  // over the left branch's lower clusters
        {610.0f, 10.0f, 790.0f, 120.0f},  // over the right one's
        {330.0f, 120.0f, 470.0f, 280.0f},  // over the tree's left half and the drift below it
        {600.0f, 200.0f, 700.0f, 290.0f},  // a drift's middle
    };
    auto scene = [&](std::span<const petalune::Cover> c) {
        Mesh m;
        petalune::draw_corner_branch(m, 0.0f, static_cast<float>(W), 1.0f, 500.0, 1.0f, 0.0f, c);
        petalune::draw_corner_branch(m, 0.0f, static_cast<float>(W), -1.0f, 500.0, 1.0f, 0.0f, c);
        petalune::draw_blossom_tree(m, 0.0f, 460.0f, 250.0f, 1.0f, 500.0, 0.0f, 37.0f, c);
        petalune::draw_pile(m, 0.0f, s, 0.0f, c);
        return m;
    };
    const Mesh all = scene({}), shown = scene(covers);
    expect_sound(shown, "covered scene");
    EXPECT_LT(shown.size(), all.size() * 4 / 5) << "a fifth of this scene lies behind the covers";
    const auto pa = sim::rasterize_rgba8(all.vertices, W, H, 1.0f), pb = sim::rasterize_rgba8(shown.vertices, W, H, 1.0f);
    std::size_t compared = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool covered = std::any_of(covers.begin(), covers.end(), [&](const petalune::Cover& c) {
                return x + 1 > c.x0 && x < c.x1 && y + 1 > c.y0 && y < c.y1;
            });
            if (covered) continue;
            ++compared;
            for (int k = 0; k < 4; ++k) {
                const std::size_t i = 4 * (static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) + k;
                ASSERT_EQ(pa[i], pb[i]) << x << ", " << y;
            }
        }
    EXPECT_GT(compared, static_cast<std::size_t>(W * H / 2));
}

// Particles wholly off the display or behind a window, clear of its corners, draw nothing; one
// reaching in from above is drawn, and so is one by a window's edge.
TEST(PetaluneFrame, ParticlesThatCannotShowDrawNothing) {
    World w = quiet_world(640.0f, 480.0f);
    w.set_windows(std::vector{window(101, 100, 200, 300, 200)});
    w.set_windows(std::vector{window(101, 100, 200, 300, 200)});  // it stood still for two scans
    const std::size_t bare = frame_of(w).size();
    petalune::Particle p;
    p.kind = petalune::ParticleKind::Petal;
    p.size = 4.0f, p.age = 1.0f, p.life = 99.0f, p.nearness = 0.9f;
    for (const Vec2 at : {Vec2{320.0f, -20.0f}, Vec2{-20.0f, 200.0f}, Vec2{660.0f, 200.0f}, Vec2{320.0f, 500.0f},
                          Vec2{250.0f, 300.0f}}) {
        p.x = at.x, p.y = at.y;
        w.particles = {p};
        EXPECT_EQ(frame_of(w).size(), bare) << at.x << ", " << at.y;
    }
    p.x = 320.0f, p.y = -3.0f, p.angle = tx::PI;  // tip down
    w.particles = {p};
    EXPECT_EQ(frame_of(w).size(), bare + 30u) << "a large petal, its tip in view";
    p.x = 104.0f, p.y = 300.0f;
    w.particles = {p};
    EXPECT_EQ(frame_of(w).size(), bare + 30u) << "by the window's left edge";
}

// Flyers not yet released draw nothing; stuck shuriken fade over their last 1.5 s and a star
// that fell out of its frame has no trail; the storm's wash rises over 2 s, holds and falls.
TEST(PetaluneFrame, FlyersShurikenAndTheStorm) {
    World w = quiet_world();
    w.spots.clear();
    const std::size_t bare = frame_of(w).size();
    Flyer f;
    f.kind = FlyerKind::Lantern;
    f.pos = {500.0f, 300.0f};
    f.age = -0.1f;
    w.flyers.push_back(f);
    EXPECT_EQ(frame_of(w).size(), bare);
    w.flyers.back().age = 0.0f;
    EXPECT_GT(frame_of(w).size(), bare);

    auto alpha_of = [](const Shuriken& s) {
        Mesh m;
        petalune::draw_flying_shuriken(m, 0.0f, s);
        return std::make_pair(m.vertices[2].a, m.size());
    };
    Shuriken s;
    s.pos = {10.0f, 10.0f};
    s.vel = {300.0f, 0.0f};
    s.stuck = true;
    s.stuck_time = 7.0f;
    EXPECT_NEAR(alpha_of(s).first, 2.0f / 3.0f, 1e-5f);
    s.stuck_time = 8.0f;
    EXPECT_EQ(alpha_of(s).first, 0.0f);
    Shuriken flying = s, fallen = s;
    flying.stuck = false, flying.stuck_time = 0.0f;
    fallen.stuck = false, fallen.stuck_time = 8.5f;
    EXPECT_EQ(alpha_of(flying).second, alpha_of(fallen).second + 6u) << "only a star that never stuck trails";

    struct Case {
        float timer, top, bottom;
    };
    for (const Case c : {Case{14.0f, 0.0f, 0.0f}, Case{13.0f, 0.05f, 0.12f}, Case{12.0f, 0.1f, 0.24f}, Case{7.0f, 0.1f, 0.24f},
                         Case{1.0f, 0.05f, 0.12f}}) {
        Mesh m;
        petalune::draw_storm_tint(m, 0.0f, 1920.0f, 1080.0f, c.timer);
        ASSERT_EQ(m.size(), 6u);
        EXPECT_NEAR(m.vertices[0].a, c.top, 1e-5f) << c.timer;
        EXPECT_NEAR(m.vertices[2].a, c.bottom, 1e-5f) << c.timer;
    }
    Mesh calm;
    petalune::draw_storm_tint(calm, 0.0f, 1920.0f, 1080.0f, 0.0f);
    EXPECT_TRUE(calm.empty());
}

// A busy world after a while draws sound triangles; the same record and clock draw the same
// frame twice; the second frame reuses the storage of the first.
TEST(PetaluneFrame, ASteadyFrameIsRepeatableInItsOwnStorage) {
    World w = drifted_world(19.5f);
    w.ninja_spawn_timer = 0.0f;
    w.common.inputs.settings[petalune::Setting::Lanterns] = 1;
    for (std::uint32_t play = 1; play <= 13; ++play) {
        w.play(play);
        steps(w, 30);
    }
    steps(w, 300);
    const Mesh first = frame_of(w);
    expect_sound(first, "busy frame", 1.5f);
    const std::size_t capacity = w.common.frame.vertices.capacity();
    const std::size_t lift_capacity = w.common.lift.vertices.capacity();
    EXPECT_TRUE(same_vertices(frame_of(w), first));
    EXPECT_EQ(w.common.frame.vertices.capacity(), capacity);
    EXPECT_EQ(w.common.lift.vertices.capacity(), lift_capacity);
}

// A peeking mask is the face at its place, brightened by its jump, rocked about its chin (the
// point g below its centre) by 0.08 sin(2.5 age + phase) while it has not jumped.
TEST(PetaluneFrame, PeekingMaskRocksOnItsChin) {
    World w = drifted_world();
    w.spots.clear();
    const Mesh without = frame_of(w);
    petalune::Mask mask;
    mask.surface = 101;
    mask.x = 300.0f;
    mask.age = 2.0f;
    mask.hold = 5.0f;
    mask.phase = 0.7f;
    mask.bob = 0.4f;
    mask.kind = petalune::MaskKind::Kitsune;
    w.masks.push_back(mask);
    const Mesh with = frame_of(w);
    const petalune::MaskPlace place = mask.position(w);
    ASSERT_TRUE(place.present);

    Mesh face;
    petalune::draw_mask(face, 0.0f, place.x, place.y, place.g, petalune::MaskKind::Kitsune, 0.35f + 0.65f * place.j + 0.25f * std::fabs(std::sin(6.0f)),
                        0.4f, 0.0f);
    const float tilt = 0.08f * std::sin(2.5f * 2.0f + 0.7f);
    ASSERT_EQ(with.size(), without.size() + face.size());
    std::size_t at = 0;
    while (at < without.size() && same_vertices(std::span(with.vertices).subspan(at, 1), std::span(without.vertices).subspan(at, 1))) ++at;
    const float cx = place.x, cy = place.y + place.g;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Vertex& p = face.vertices[i];
        const Vertex& q = with.vertices[at + i];
        ASSERT_NEAR(q.x, cx + std::cos(tilt) * (p.x - cx) - std::sin(tilt) * (p.y - cy), 2e-3f) << i;
        ASSERT_NEAR(q.y, cy + std::sin(tilt) * (p.x - cx) + std::cos(tilt) * (p.y - cy), 2e-3f) << i;
        ASSERT_TRUE(same_colour(q, {p.r, p.g, p.b, p.a})) << i;
    }
}
