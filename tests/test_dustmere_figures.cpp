// The town's figures: where a pose puts the limbs, which pieces a kind or a flag adds, the
// light, mirroring, the outline pass and soundness over random poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dustmere_draw_helpers.h"
#include "worlds/dustmere/figures.h"

namespace {

using namespace dustmere;
using dustmere_draw_test::expect_sound;

using Draw = std::function<void(Mesh&, float outline, float facing, const SceneLight&)>;

Mesh drawn(const Draw& draw, float outline = 0.0f, float facing = 1.0f, SceneLight light = {}) {
    Mesh m;
    draw(m, outline, facing, light);
    return m;
}

PersonPose hatted() {
    PersonPose p;
    p.hat_on = 1;
    return p;
}

Draw person(const PersonPose& pose, std::uint8_t kind, float opacity = 1.0f) {
    return [=](Mesh& m, float o, float facing, const SceneLight& l) {
        Pen pen{m, o};
        draw_person(pen, 0, 0, facing, 1, pose, role_of(kind), l, opacity);
    };
}
Draw front(const PersonPose& pose, std::uint8_t kind, float opacity = 1.0f) {
    return [=](Mesh& m, float o, float, const SceneLight& l) { draw_person_front(m, o, 0, 0, 1, pose, role_of(kind), l.night, l.warmth, opacity); };
}
Draw horse(const HorsePose& pose, int coat = 0, Tack tack = Tack::Saddle) {
    return [=](Mesh& m, float o, float facing, const SceneLight& l) {
        draw_horse(m, o, 0, 0, facing, 1, pose, horse_coat(static_cast<std::uint32_t>(coat)), tack, l.night, l.warmth);
    };
}
Draw bison(float phase, float speed, double time = 0.0, float nod = 0.5f) {
    return [=](Mesh& m, float o, float facing, const SceneLight& l) {
        draw_bison(m, o, 0, 0, facing, 1, phase, speed, time, nod, l.night, l.warmth);
    };
}
Draw hat(std::uint8_t kind, PersonPalette palette = person_palette(Role::Sheriff)) {
    return [=](Mesh& m, float o, float, const SceneLight& l) {
        const FlyingHatPoint at = FlyingHatPoint::at(0, 0, 0, 1);
        draw_hat(m, o, role_of(kind), PointMap::of(at), palette, l.night, l.warmth, 1);
    };
}

bool near(Vec2 a, Vec2 b, float tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }
#define EXPECT_NEAR_POINT(a, b, tol) \
    EXPECT_TRUE(near(a, b, tol)) << #a << " = (" << (a).x << ", " << (a).y << "), want (" << (b).x << ", " << (b).y << ")"

bool has_vertex_at(const Mesh& m, Vec2 p, float tol = 1e-3f) {
    return std::any_of(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) { return near({v.x, v.y}, p, tol); });
}

// Every vertex of `a` lies within a hundredth of a DIP of a vertex of `b` mirrored about x = 0.
bool mirrors(const Mesh& a, const Mesh& b) {
    std::vector<Vec2> pts;
    for (const Vertex& v : b.vertices) pts.push_back({-v.x, v.y});
    std::sort(pts.begin(), pts.end(), [](Vec2 p, Vec2 q) { return p.x < q.x; });
    for (const Vertex& v : a.vertices) {
        auto it = std::lower_bound(pts.begin(), pts.end(), v.x - 0.01f, [](Vec2 p, float x) { return p.x < x; });
        bool found = false;
        for (; it != pts.end() && it->x <= v.x + 0.01f && !found; ++it) found = std::fabs(it->y - v.y) <= 0.01f;
        if (!found) return false;
    }
    return true;
}

// --- townspeople ----------------------------------------------------------------------------------

TEST(DustmereFigures, PersonJointsByPose) {
    const PersonJoints rest = person_joints(PersonPose{});
    EXPECT_NEAR_POINT(rest.soles[0], (Vec2{-3, 0}), 1e-4f);
    EXPECT_NEAR_POINT(rest.soles[1], (Vec2{3.5f, 0}), 1e-4f);
    EXPECT_NEAR_POINT(rest.knees[0], (Vec2{1.6f, -15.3f}), 0.1f);  // knees bend forward
    EXPECT_NEAR_POINT(rest.knees[1], (Vec2{6.3f, -15.7f}), 0.1f);
    EXPECT_NEAR_POINT(rest.hands[0], (Vec2{-3, -29}), 1e-4f);
    EXPECT_NEAR_POINT(rest.hands[1], (Vec2{3, -30}), 1e-4f);
    EXPECT_NEAR_POINT(rest.elbows[0], (Vec2{-8.1f, -40.4f}), 0.1f);  // elbows behind the body
    EXPECT_NEAR_POINT(rest.elbows[1], (Vec2{-4.5f, -40.0f}), 0.1f);

    struct Case {
        const char* what;
        PersonPose pose;
        Vec2 back_sole, front_sole, back_hand, front_hand;
    };
    PersonPose walk, slow, aim, up, bench, saddle;
    walk.walk_speed = 60.0f;
    walk.walk_phase = 0.25f;
    slow = walk;
    slow.walk_speed = 4.0f;  // no gait at exactly 4
    aim.aim = 1.0f;
    up.hands_up = 1.0f;
    bench.sit = 1.0f;
    saddle.sit = 1.0f;
    saddle.astride = 1.0f;
    const Vec2 any{NAN, NAN};
    const Case cases[] = {
        {"walking", walk, {-1, 0}, {0.5f, -5.08f}, any, any},
        {"slowest", slow, {-3, 0}, {3.5f, 0}, any, any},
        {"aiming", aim, {-3.9f, 0}, {4.4f, 0}, any, {22.5f, -51}},
        {"hands up", up, any, any, {-4, -78}, {8, -78}},  // beyond reach: the forearms stretch
        {"on a bench", bench, {17, -13}, {19, -14.5f}, any, any},
        {"astride", saddle, {6, -2}, {8.5f, -3.5f}, any, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PersonJoints j = person_joints(c.pose);
        const auto check = [](Vec2 got, Vec2 want) {
            if (!std::isnan(want.x)) {
                EXPECT_NEAR_POINT(got, want, 0.01f);
            }
        };
        check(j.soles[0], c.back_sole);
        check(j.soles[1], c.front_sole);
        check(j.hands[0], c.back_hand);
        check(j.hands[1], c.front_hand);
        for (const Vec2& p : {j.knees[0], j.knees[1], j.elbows[0], j.elbows[1]}) EXPECT_TRUE(std::isfinite(p.x + p.y));
    }

    // The feet part only once a fall passes 0.3; a hand on its own shoulder still bends finite.
    PersonPose fall = PersonPose{};
    fall.fall = 0.3f;
    EXPECT_FLOAT_EQ(person_joints(fall).soles[0].x, -3.0f);
    fall.fall = 0.31f;
    EXPECT_LT(person_joints(fall).soles[0].x, -4.0f);
}

TEST(DustmereFigures, PersonPiecesByFlag) {
    const PersonPose base = hatted();
    const auto count = [](const Draw& d) { return static_cast<long>(drawn(d).size()); };
    // The revolver (87 vertices) is in the hand above aim 0.35; its grip (12) leaves the
    // holster only at 0.5.
    PersonPose aim = base;
    aim.aim = 0.35f;
    const long holstered = count(person(aim, 0));
    aim.aim = 0.4f;
    EXPECT_EQ(count(person(aim, 0)) - holstered, 87);
    aim.aim = 0.5f;
    EXPECT_EQ(count(person(aim, 0)) - holstered, 87 - 12);
    // The flash: a 24-segment glow and a 12-spike burst.
    aim.flash = 0.5f;
    EXPECT_EQ(count(person(aim, 0)) - holstered, 87 - 12 + 72 + 36);
    // A worn hat: the cowboy hat (brim 9, crown 7, band 2 triangles, crease, highlight) and its
    // 24-segment shadow.
    PersonPose bare = base;
    bare.hat_on = 0;
    EXPECT_EQ(count(person(base, 0)) - count(person(bare, 0)), 3 * (9 + 7 + 2) + 12 + 72);
    // Eyes shut from a fall past 0.4: the ellipse and pupil give way to one line.
    PersonPose fall = base;
    fall.fall = 0.4f;
    const long open = count(person(fall, 3));
    fall.fall = 0.41f;
    EXPECT_EQ(count(person(fall, 3)) - open, 6 - 30 - 18);
    // Kinds 9 and up wear kind 4's waistcoat without its moustache (6 triangles).
    EXPECT_EQ(count(person(bare, 4)) - count(person(bare, 9)), 18);
    EXPECT_EQ(count(person(bare, 9)), count(person(bare, 200)));
}

TEST(DustmereFigures, PersonBadgeEyeAndOpacity) {
    const Mesh sheriff = drawn(person(hatted(), 0));
    EXPECT_TRUE(has_vertex_at(sheriff, {4, -46}));      // the badge's centre
    EXPECT_TRUE(has_vertex_at(sheriff, {3.4f, -62.8f}));  // the eye's centre
    // Fallen, the chest has sunk 15 and the body lies turned back 1.52 rad about (-4, 0).
    PersonPose down = hatted();
    down.fall = 1.0f;
    EXPECT_TRUE(has_vertex_at(drawn(person(down, 0)), {-34.554f, -9.564f}, 0.01f));

    // Opacity fades every vertex of the figure, hat included; 0.999 leaves it as drawn.
    const Mesh half = drawn(person(hatted(), 5, 0.5f)), whole = drawn(person(hatted(), 5));
    const Mesh almost = drawn(person(hatted(), 5, 0.999f));
    ASSERT_EQ(half.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_FLOAT_EQ(half.vertices[i].a, 0.5f * whole.vertices[i].a);
        EXPECT_FLOAT_EQ(half.vertices[i].r, 0.5f * whole.vertices[i].r);
        EXPECT_EQ(almost.vertices[i].a, whole.vertices[i].a);
    }
}

TEST(DustmereFigures, FrontView) {
    const Mesh m = drawn(front(hatted(), 0));
    ASSERT_GE(m.size(), 72u);
    // The first piece is the viewer's left leg in 1.1 and 0.7 of the trousers.
    const Vertex first = m.vertices[0];
    EXPECT_NEAR(first.x, -3.0f + 3.9f, 0.01f);  // the hip, out by half the width on the lit side
    EXPECT_NEAR(first.r, 0.33f, 1e-5f);
    EXPECT_NEAR(first.g, 0.308f, 1e-5f);
    const Vertex b = m.vertices[2];
    EXPECT_NEAR(b.r, 0.21f, 1e-5f);
    EXPECT_NEAR(b.g, 0.196f, 1e-5f);
    // The last is the hat's shadow: 24 segments about (0, -64.4).
    const Vertex centre = m.vertices[m.size() - 72];
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, -64.4f, 1e-5f);
    EXPECT_NEAR(centre.a, 0.26f, 1e-6f);
    EXPECT_NEAR(centre.r, 0.026f, 1e-6f);

    PersonPose bare = hatted(), shut = hatted();
    bare.hat_on = 0;
    shut.blink = 1;
    // 15 pieces fewer without the hat: brim 6 and crown 7 triangles, the band, the shadow.
    EXPECT_EQ(m.size() - drawn(front(bare, 0)).size(), 3u * (6 + 7) + 6 + 72);
    // Shut eyes: two lines for two ellipses and two pupils.
    EXPECT_EQ(m.size() - drawn(front(shut, 0)).size(), 2u * 30 + 2 * 18 - 2 * 6);
    // The bandana covers the mouth; the suspenders, the freckles and the beard do not.
    const auto has_mouth = [](const Mesh& mesh) {
        return std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [](const Vertex& v) {
            return std::fabs(v.r - 0.315f) < 1e-6f && std::fabs(v.g - 0.144f) < 1e-6f && std::fabs(v.a - 0.9f) < 1e-6f;
        });
    };
    for (const std::uint8_t kind : {0, 1, 3, 7, 8, 9}) {
        EXPECT_EQ(has_mouth(drawn(front(hatted(), kind))), kind != 1) << int(kind);
        EXPECT_EQ(has_mouth(drawn(person(hatted(), kind))), kind != 1) << int(kind);
    }
    // Kinds 9 and up: the kind-4 palette, a cowboy hat, a moustache, suspenders, no extras.
    EXPECT_EQ(drawn(front(hatted(), 9)).size(), drawn(front(hatted(), 200)).size());
    // Opacity halves everything, the hat's shadow included.
    const Mesh half = drawn(front(hatted(), 0, 0.5f));
    EXPECT_FLOAT_EQ(half.vertices.back().a, 0.5f * m.vertices.back().a);
    EXPECT_FLOAT_EQ(half.vertices[m.size() - 72].a, 0.13f);
}

TEST(DustmereFigures, Hats) {
    // A kind-0 hat at noon: the brim's centre 1.12 and its rim 0.72 of (0.74, 0.58, 0.34).
    const Mesh m = drawn(hat(0));
    EXPECT_NEAR(m.vertices[0].r, 0.8288f, 1e-5f);
    EXPECT_NEAR(m.vertices[0].g, 0.6496f, 1e-5f);
    EXPECT_NEAR(m.vertices[0].b, 0.3808f, 1e-5f);
    EXPECT_NEAR(m.vertices[1].r, 0.5328f, 1e-5f);
    EXPECT_NEAR(m.vertices[1].b, 0.2448f, 1e-5f);
    // Kinds 9 and up wear kind 1's cowboy hat; each other kind has its own shape.
    const Mesh one = drawn(hat(1)), high = drawn(hat(250));
    ASSERT_EQ(one.size(), high.size());
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(high.vertices[i].r, one.vertices[i].r);
    for (const std::uint8_t kind : {2, 4, 5, 6}) EXPECT_NE(drawn(hat(kind)).size(), one.size()) << int(kind);
    // The evening warms it: 1.12, 0.97 and 0.78 of the noon colour; the highlight stays.
    const Mesh warm = drawn(hat(0), 0, 1, SceneLight{0, 1});
    EXPECT_NEAR(warm.vertices[0].r, 1.12f * m.vertices[0].r, 1e-5f);
    EXPECT_NEAR(warm.vertices[0].b, 0.78f * m.vertices[0].b, 1e-5f);
    EXPECT_EQ(warm.vertices.back().r, m.vertices.back().r);
    // A half-transparent hat halves brim, crown and crease; the band stays opaque.
    PersonPalette ghost = person_palette(Role::Sheriff);
    ghost.hat.a = 0.5f;
    const Mesh g = drawn(hat(0, ghost));
    EXPECT_FLOAT_EQ(g.vertices[0].a, 0.5f);
    EXPECT_FLOAT_EQ(g.vertices[0].r, 0.5f * m.vertices[0].r);
    const std::size_t band = 3 * (9 + 7);
    EXPECT_FLOAT_EQ(g.vertices[band].a, 1.0f);
    ghost.hat.a = 7.0f;  // counts as 1
    EXPECT_EQ(drawn(hat(0, ghost)).vertices[0].a, 1.0f);
}

// --- horses and bison -----------------------------------------------------------------------------

TEST(DustmereFigures, HorseHoovesAndSaddle) {
    struct Case {
        const char* what;
        HorsePose pose;
        std::array<Vec2, 4> hooves;
    };
    HorsePose gallop, lying;
    gallop.speed = 200.0f;
    lying.lie = 1.0f;
    const Case cases[] = {
        {"at rest", HorsePose{}, {{{-23, -1}, {-23, -1}, {20, -1}, {20, -1}}}},
        // Beats at 0, 0.12, 0.52 and 0.64 of the cycle, 36% on the ground, 26 a half stride.
        {"gallop", gallop, {{{3, -1}, {-14.333f, -1}, {7, -11.607f}, {16.75f, -15.712f}}}},
        {"lying", lying, {{{-44, -4}, {-48, -6}, {38, -4}, {42, -6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<Vec2, 4> h = horse_hooves(c.pose);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR_POINT(h[i], c.hooves[i], 0.01f);
    }
    // Rearing, the fore hooves paw the air about (30, -30).
    HorsePose rear;
    rear.rear = 1.0f;
    for (std::size_t i = 2; i < 4; ++i) EXPECT_NEAR_POINT(horse_hooves(rear)[i], (Vec2{30, -31}), 3.2f);

    // The saddle point is the body's (-1, -52), the trunk drawn 8 above its frame, with any tack.
    for (const Tack tack : {Tack::Bare, Tack::Saddle, Tack::Harness}) {
        Mesh m;
        EXPECT_NEAR_POINT(draw_horse(m, 0, 100, 200, 1, 1, HorsePose{}, horse_coat(0), tack, 0, 0), (Vec2{99, 140}), 1e-4f);
        EXPECT_NEAR_POINT(draw_horse(m, 0, 100, 200, -1, 2, HorsePose{}, horse_coat(0), tack, 0, 0), (Vec2{102, 80}), 1e-4f);
    }
}

TEST(DustmereFigures, HorsePiecesByFlag) {
    const auto count = [](const Draw& d) { return static_cast<long>(drawn(d).size()); };
    const HorsePose rest;
    const long bare = count(horse(rest, 0, Tack::Bare));
    EXPECT_EQ(count(horse(rest, 0, Tack::Saddle)) - bare, 18 + 57);   // bridle, blanket, seat and straps
    EXPECT_EQ(count(horse(rest, 0, Tack::Harness)) - bare, 18 + 54);  // bridle, collar, hame, traces
    EXPECT_EQ(count(horse(rest, 5, Tack::Bare)) - bare, 3 * 45);      // the pinto's three patches
    HorsePose up = rest, shut = rest;
    up.rear = 0.4f;  // no ground shadow once reared this high
    EXPECT_EQ(bare - count(horse(up, 0, Tack::Bare)), 18);
    shut.eyes_shut = 0.5f;
    EXPECT_EQ(bare - count(horse(shut, 0, Tack::Bare)), 24 + 18 - 6);
    // Socks: the lower legs of coats 1, 3 and 5 are pale, of 0, 2 and 4 the mane's colour.
    const auto has_colour = [](const Mesh& m, Rgba c) {
        return std::any_of(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) {
            return std::fabs(v.r - c.r) < 1e-5f && std::fabs(v.g - c.g) < 1e-5f && std::fabs(v.b - c.b) < 1e-5f;
        });
    };
    for (int coat = 0; coat < 6; ++coat)
        EXPECT_EQ(has_colour(drawn(horse(rest, coat)), Rgba{0.93f, 0.91f, 0.86f, 1}), coat % 2 == 1) << coat;
}

TEST(DustmereFigures, BisonHooves) {
    // At a stand every hoof rests on the ground, 0.4 below it its disc's centre.
    const auto hoof_centres = [](const Mesh& m) {
        std::vector<float> xs;
        for (std::size_t i = 0; i + 2 < m.size(); i += 3) {
            const Vertex& v = m.vertices[i];
            if (std::fabs(v.r - 0.1f) < 1e-6f && std::fabs(v.g - 0.08f) < 1e-6f && std::fabs(v.y - 0.4f) < 1e-4f &&
                std::find_if(xs.begin(), xs.end(), [&](float x) { return std::fabs(x - v.x) < 1e-4f; }) == xs.end())
                xs.push_back(v.x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    const std::vector<float> rest = hoof_centres(drawn(bison(0.0f, 0.0f, 3.0)));
    ASSERT_EQ(rest.size(), 4u);
    const float want[] = {-29, -23, 22, 28};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(rest[i], want[i], 1e-4f);
    // At full stride the hooves reach 11 to either side and a swinging one lifts off.
    EXPECT_LT(hoof_centres(drawn(bison(0.0f, 90.0f))).size(), 4u);
}

// --- every figure ---------------------------------------------------------------------------------

struct Figure {
    const char* name;
    Draw draw;
    bool mirrors = true;
};

std::vector<Figure> figures() {
    PersonPose walk = hatted(), aim = hatted();
    walk.walk_speed = 40.0f;
    walk.walk_phase = 0.3f;
    walk.anim_time = 2.0;
    aim.aim = 0.8f;
    aim.aim_angle = 0.2f;
    aim.fall = 0.2f;
    HorsePose trot;
    trot.speed = 80.0f;
    trot.phase = 0.4f;
    trot.time = 3.0;
    trot.wind = 50.0f;
    return {{"person", person(walk, 0)},
            {"gunman", person(aim, 6)},
            {"front", front(hatted(), 5), false},
            {"hat", hat(2), false},
            {"horse", horse(trot, 5, Tack::Saddle)},
            {"coach horse", horse(trot, 1, Tack::Harness)},
            {"bison", bison(0.3f, 50.0f, 2.0, 0.3f)}};
}

TEST(DustmereFigures, MirroredByTheFacing) {
    for (const Figure& f : figures()) {
        if (!f.mirrors) continue;
        SCOPED_TRACE(f.name);
        const Mesh right = drawn(f.draw, 0, 1), left = drawn(f.draw, 0, -1);
        ASSERT_EQ(right.size(), left.size());
        EXPECT_TRUE(mirrors(right, left));
        EXPECT_TRUE(mirrors(left, right));
    }
}

// The light multiplies every lit colour by the night's and the evening's tints and leaves the
// rest (eyes, hooves, shadows, highlights) as they are.
TEST(DustmereFigures, LitOrLeftAlone) {
    struct Light {
        SceneLight light;
        float r, g, b;
    };
    // At night: the evening's highlights on horse and bison brighten with the warmth alone.
    for (const Light& l : {Light{{1, 0}, 0.58f, 0.67f, 0.92f}}) {
        for (const Figure& f : figures()) {
            SCOPED_TRACE(f.name);
            const Mesh day = drawn(f.draw), lit = drawn(f.draw, 0, 1, l.light);
            ASSERT_EQ(day.size(), lit.size());
            std::size_t tinted = 0;
            for (std::size_t i = 0; i < day.size(); ++i) {
                const Vertex &d = day.vertices[i], &n = lit.vertices[i];
                ASSERT_EQ(d.a, n.a);
                if (!(d.r > 0.01f && d.g > 0.01f && d.b > 0.01f)) continue;
                const bool as_is = std::fabs(n.r - d.r) < 1e-5f && std::fabs(n.g - d.g) < 1e-5f && std::fabs(n.b - d.b) < 1e-5f;
                const bool by_tint = std::fabs(n.r - l.r * d.r) < 1e-4f && std::fabs(n.g - l.g * d.g) < 1e-4f &&
                                     std::fabs(n.b - l.b * d.b) < 1e-4f;
                ASSERT_TRUE(as_is || by_tint) << i << ": " << d.r << " " << d.g << " " << d.b << " -> " << n.r << " " << n.g << " " << n.b;
                tinted += by_tint ? 1 : 0;
            }
            EXPECT_GT(tinted, day.size() / 2);
        }
    }
}

TEST(DustmereFigures, OutlinePassIsAllInk) {
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        const Mesh fill = drawn(f.draw), ink = drawn(f.draw, 1.5f);
        ASSERT_EQ(ink.size(), fill.size());
        for (const Vertex& v : ink.vertices) {
            ASSERT_EQ(v.r, tx::OUTLINE_INK.r);
            ASSERT_EQ(v.g, tx::OUTLINE_INK.g);
            ASSERT_EQ(v.b, tx::OUTLINE_INK.b);
            ASSERT_EQ(v.a, tx::OUTLINE_INK.a);
        }
    }
}

// Random poses, kinds 0 to 20, facings, scales and light: whole triangles, finite points and
// premultiplied colours, whatever the values.
TEST(DustmereFigures, SoundOverRandomPoses) {
    std::mt19937 rng(4117);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f), wide(-3.0f, 3.0f), speed(-20.0f, 300.0f);
    for (int round = 0; round < 400; ++round) {
        PersonPose p;
        for (float* v : {&p.walk_phase, &p.ready, &p.aim, &p.flash, &p.recoil, &p.fall, &p.gaze, &p.tremble, &p.tip_hat, &p.bob,
                         &p.hands_up, &p.sweat, &p.scowl, &p.sit, &p.reins, &p.astride})
            *v = unit(rng);
        p.walk_speed = speed(rng);
        p.aim_angle = wide(rng);
        p.walk_phase = wide(rng) * 100.0f;
        p.anim_time = 604800.0 * static_cast<double>(unit(rng));
        p.blink = static_cast<std::uint8_t>(round % 2);
        p.hat_on = static_cast<std::uint8_t>(round % 3 != 0);
        const auto kind = static_cast<std::uint8_t>(round % 21);
        const float facing = round % 2 == 0 ? 1.0f : -1.0f, scale = 0.3f + 2.0f * std::fabs(unit(rng));
        const SceneLight light{clamp01(unit(rng)), clamp01(unit(rng))};
        const float opacity = clamp01(unit(rng));
        Mesh m;
        Pen pen{m, 0.0f};
        draw_person(pen, 300, 400, facing, scale, p, role_of(kind), light, opacity);
        draw_person_front(m, 0, 300, 400, scale, p, role_of(kind), light.night, light.warmth, opacity);
        draw_hat(m, 0, role_of(kind), PointMap::of(FlyingHatPoint::at(10, 20, wide(rng), scale)), person_palette(role_of(kind)), light.night,
                 light.warmth, scale);
        HorsePose h;
        for (float* v : {&h.head_low, &h.rear, &h.ear, &h.eyes_shut, &h.buck, &h.paw, &h.lie}) *v = unit(rng);
        h.phase = wide(rng) * 100.0f;
        h.speed = speed(rng);
        h.wind = 200.0f * wide(rng);
        h.time = 604800.0 * static_cast<double>(unit(rng));
        const float turn = (0.7f + 0.3f * clamp01(unit(rng))) * facing;
        draw_horse(m, 0, 500, 400, turn, scale, h, horse_coat(static_cast<std::uint32_t>(round)), static_cast<Tack>(round % 3),
                   light.night, light.warmth);
        draw_bison(m, 0, 700, 400, facing, scale, h.phase, h.speed, h.time, unit(rng), light.night, light.warmth);
        expect_sound(m, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
