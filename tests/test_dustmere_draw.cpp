// The town's frame: World::build_mesh over records set up by hand. The rows' order, what goes
// to the lift mesh, the sorts, the turns of people and horses, fades, shadows and the sand.
// Where the frame hands a figure or a piece of art its arguments, the test draws the same
// call directly and compares the triangles, so these tests hold whatever the figures look like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "dustmere_draw_helpers.h"
#include "world_faults.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"
#include "particle_reach.h"

namespace {

using namespace dustmere;
using dustmere_draw_test::expect_sound;

constexpr float W = 1920.0f, H = 1080.0f;
constexpr float GROUND = 1032.0f;

World town(float hour = 12.0f) {
    World w = World::create(W, H, 0x5EED0000);
    tx::set_ground(w, GROUND);
    w.common.inputs.hour = hour;
    w.common.clock = 1000.0;
    return w;
}

std::vector<Vertex> frame(World& w) {
    const Mesh& m = tx::build_frame(w);
    return {m.vertices.begin(), m.vertices.end()};
}

// Bit for bit, so that a NaN position matches itself.
bool same(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof(Vertex)) == 0; }

// Where `part` lies inside `whole`: whole = before + part + after, with `before` and `after`
// the other frame. Returns the start, or SIZE_MAX when the difference is not one block.
std::size_t block_start(const std::vector<Vertex>& whole, const std::vector<Vertex>& without) {
    if (without.size() >= whole.size()) return SIZE_MAX;
    std::size_t p = 0;
    while (p < without.size() && same(whole[p], without[p])) ++p;
    const std::size_t n = whole.size() - without.size();
    for (std::size_t i = p; i < without.size(); ++i)
        if (!same(whole[i + n], without[i])) return SIZE_MAX;
    return p;
}

bool contains(const std::vector<Vertex>& hay, const Mesh& needle) {
    if (needle.empty() || needle.size() > hay.size()) return false;
    for (std::size_t s = 0; s + needle.size() <= hay.size(); ++s) {
        if (!same(hay[s], needle.vertices[0])) continue;
        bool all = true;
        for (std::size_t i = 1; all && i < needle.size(); ++i) all = same(hay[s + i], needle.vertices[i]);
        if (all) return true;
    }
    return false;
}

Person person_at(std::uint32_t id, float x, float y) {
    Person p;
    p.id = id;
    p.x = x;
    p.y = y;
    p.opacity = 1.0f;
    p.fall = 0.9f;  // lying: no shadow, so the person is one block of the frame
    return p;
}

Horse horse_at(std::uint32_t id, float x, float y) {
    Horse h;
    h.id = id;
    h.x = x;
    h.y = y;
    h.state = HorseState::Airborne;  // no shadow
    return h;
}

Particle particle(ParticleKind kind, float x, float y, float depth) {
    Particle p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.depth = depth;
    p.size = 2.0f;
    p.age = 0.5f;
    p.life = 3.0f;
    return p;
}

// One of each thing the frame draws, each its own block of triangles.
struct Item {
    const char* row;
    void (*add)(World&);
};
const Item ITEMS[] = {
    {"vulture", [](World& w) {
         Vulture v;
         v.cx = 300;
         v.cy = 200;
         v.radius_x = 150;
         v.radius_y = 40;
         v.life = 20;
         v.born = 0.0;
         w.vultures.push_back(v);
     }},
    {"far sand", [](World& w) { w.particles.push_back(particle(ParticleKind::BlownSand, 500, 600, 0.5f)); }},
    {"vehicle", [](World& w) {
         Vehicle v;
         v.kind = VehicleKind::Train;
         v.x = 900;
         v.cars = 2;
         w.vehicles.push_back(v);
     }},
    {"sand", [](World& w) {
         for (std::size_t i = 10; i < 40; ++i) w.common.surfaces[0].sand[i] = 6.0f;
     }},
    {"drifters", [](World& w) {
         // Its dust is blowing at the clock of town(); it stands below every star, so that it
         // hides none of them (the frame leaves out stars behind a window).
         const tx::WindowRect r{72, 800, 560, 600, 400};
         w.set_windows(std::span<const tx::WindowRect>(&r, 1));
     }},
    {"campfire", [](World& w) {
         Campfire c;
         c.offset = 1300;
         c.age = 5;
         w.campfire = c;
     }},
    {"prop", [](World& w) {
         ScenerySpot spot;
         spot.x = 1400;
         spot.kind = PropKind::Barrel;
         w.scenery.push_back(spot);
     }},
    {"brawl", [](World& w) {
         Brawl b;
         b.x = 1500;
         b.y = GROUND;
         b.age = 2;
         w.brawl = b;
     }},
    {"horse", [](World& w) { w.horses.push_back(horse_at(5, 700, GROUND)); }},
    {"person", [](World& w) { w.people.push_back(person_at(6, 760, GROUND)); }},
    {"bison", [](World& w) {
         Bison b;
         b.x = 1100;
         b.y = GROUND;
         b.speed = 80;
         w.bison.push_back(b);
     }},
    {"tumbleweed", [](World& w) {
         Tumbleweed t;
         t.x = 1200;
         t.y = GROUND - 15;
         t.radius = 15;
         w.tumbleweeds.push_back(t);
     }},
    {"dust devil", [](World& w) {
         DustDevil d;
         d.x = 1700;
         d.y = GROUND;
         d.age = 5;
         w.dust_devils.push_back(d);
     }},
    {"near particle", [](World& w) { w.particles.push_back(particle(ParticleKind::DustPuff, 400, 900, 1.0f)); }},
    {"tints", [](World& w) { w.storm_timer = 9.0f; }},
};

}  // namespace

// Every row is one block of the frame, in the order of the rows, and the frame is a pure
// function of the record: built twice it is the same.
TEST(DustmereFrame, RowsInOrder) {
    for (const float hour : {12.0f, 18.0f, 23.0f}) {
        auto build = [&](std::size_t skip) {
            World w = town(hour);
            for (std::size_t i = 0; i < std::size(ITEMS); ++i)
                if (i != skip) ITEMS[i].add(w);
            return frame(w);
        };
        const std::vector<Vertex> all = build(SIZE_MAX);
        std::size_t last = 0;
        for (std::size_t i = 0; i < std::size(ITEMS); ++i) {
            const std::size_t start = block_start(all, build(i));
            ASSERT_NE(start, SIZE_MAX) << ITEMS[i].row << " at " << hour;
            EXPECT_GE(start, last) << ITEMS[i].row << " comes before the row above it, at " << hour;
            last = start;
        }
        World w = town(hour);
        for (const Item& item : ITEMS) item.add(w);
        const std::vector<Vertex> first = frame(w), again = frame(w);
        ASSERT_EQ(first.size(), again.size());
        for (std::size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(same(first[i], again[i]));
        expect_sound(w.common.frame, "frame");
        EXPECT_TRUE(w.common.lift.empty());
    }
}

// The empty town by the hour: the sun by day, the stars at night, both at dusk, nothing else.
TEST(DustmereFrame, EmptyTownIsItsSky) {
    for (const float hour : {12.0f, 19.5f, 2.0f}) {
        World w = town(hour);
        Mesh sky;
        draw_sky(sky, W, H, w.common.clock, frame_light(hour, 0.0f));
        const Mesh& m = tx::build_frame(w);
        Mesh tints;
        draw_tints(tints, W, H, frame_light(hour, 0.0f).sky, 0, 0, -1);
        ASSERT_EQ(m.size(), sky.size() + tints.size()) << hour;
        for (std::size_t i = 0; i < sky.size(); ++i) ASSERT_TRUE(same(m.vertices[i], sky.vertices[i]));
    }
}

// What the pointer carries leaves the frame for the lift mesh whole, faded as it would be in
// the frame; a rider goes with its horse.
TEST(DustmereFrame, LiftMesh) {
    World w = town(12.0f);
    Horse h = horse_at(9, 600, 700);
    h.rider = Role::Outlaw;
    h.shot = true;
    h.removal_timer = 1.0f;
    w.horses.push_back(h);
    const std::size_t without = [] {
        World plain = town(12.0f);
        return frame(plain).size();
    }();
    w.common.hold = {dustmere::HoldKind::CarriedHorse, 9};
    const std::vector<Vertex> f = frame(w);
    EXPECT_EQ(f.size(), without);
    // The horse and its rider, faded to half (a shot horse with 1 s left), and nothing else.
    Mesh direct;
    Pen pen{direct, 0.0f};
    HorsePose pose;
    pose.time = 9.0 + w.common.clock;
    const Vec2 saddle = draw_horse(direct, 0, 600, 700, 1, HORSE_DRAW_SCALE, pose, horse_coat(0), Tack::Bare, 0, 0);
    PersonPose rider;
    rider.anim_time = 9.0 + w.common.clock;
    rider.sit = rider.reins = rider.astride = 1.0f;
    rider.hat_on = 1;
    draw_person(pen, saddle.x, saddle.y + 13.9104f - 5.0f, 1, PERSON_SCALE, rider, Role::Outlaw, SkyLight{}, 1.0f);
    tx::fade_tail(direct, 0, 0.5f);
    ASSERT_EQ(w.common.lift.size(), direct.size());
    for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_TRUE(same(w.common.lift.vertices[i], direct.vertices[i])) << i;
    // A held tumbleweed leaves no trace in the frame; the next frame refills the lift mesh.
    World t = town(12.0f);
    Tumbleweed weed;
    weed.x = 300;
    weed.y = 500;
    weed.radius = 12;
    weed.held = true;
    t.tumbleweeds.push_back(weed);
    EXPECT_EQ(frame(t).size(), without);
    Mesh drawn;
    draw_tumbleweed(drawn, 0, 300, 500, 12, 0, 0, 0, 0);
    EXPECT_EQ(t.common.lift.size(), drawn.size());
    t.tumbleweeds.clear();
    frame(t);
    EXPECT_TRUE(t.common.lift.empty());
}

// The sorts: horses and bison by their feet line, ties in list order; people small first, then
// by feet line, a NaN feet line at the end of its group.
TEST(DustmereFrame, DrawListsAreStable) {
    auto order_of = [](World& w, const std::vector<Mesh>& each) {
        const std::vector<Vertex> f = frame(w);
        std::vector<std::size_t> at;
        for (const Mesh& m : each) {
            std::size_t s = SIZE_MAX;
            for (std::size_t i = 0; i + m.size() <= f.size() && s == SIZE_MAX; ++i) {
                bool all = true;
                for (std::size_t k = 0; all && k < m.size(); ++k) all = same(f[i + k], m.vertices[k]);
                if (all) s = i;
            }
            at.push_back(s);
        }
        return at;
    };
    auto person_mesh = [](const World& w, const Person& p) {
        Mesh m;
        Pen pen{m, 0.0f};
        PersonPose pose;
        pose.anim_time = static_cast<double>(p.id) + w.common.clock;
        pose.fall = p.fall;
        pose.hat_on = p.hat_on;
        draw_person(pen, p.x, p.y, p.shown_facing, p.scale * PERSON_SCALE, pose, p.role, SkyLight{}, p.opacity);
        return m;
    };
    World w = town(12.0f);
    Person a = person_at(1, 300, 900), b = person_at(2, 500, 900), small = person_at(3, 700, 950), low = person_at(4, 900, 910),
           lost = person_at(5, 1100, NAN);
    small.small = true;
    for (const Person& p : {a, b, small, low, lost}) w.people.push_back(p);
    std::vector<Mesh> each;
    for (const Person& p : w.people) each.push_back(person_mesh(w, p));
    const std::vector<std::size_t> at = order_of(w, each);
    for (const std::size_t s : at) ASSERT_NE(s, SIZE_MAX);
    EXPECT_LT(at[2], at[0]);  // the small one first, though lower on the screen
    EXPECT_LT(at[0], at[1]);  // a tie keeps the list's order
    EXPECT_LT(at[1], at[3]);
    EXPECT_LT(at[3], at[4]);  // NaN last
    // Horses: equal hoof lines keep their order however often the frame is built.
    World hw = town(12.0f);
    hw.horses.push_back(horse_at(1, 300, 900));
    hw.horses.push_back(horse_at(2, 320, 900));
    hw.horses.push_back(horse_at(3, 340, 850));
    std::vector<Mesh> hm;
    for (const Horse& h : hw.horses) {
        Mesh m;
        HorsePose pose;
        pose.time = static_cast<double>(h.id) + hw.common.clock;
        draw_horse(m, 0, h.x, h.y, 1, HORSE_DRAW_SCALE, pose, horse_coat(0), Tack::Bare, 0, 0);
        hm.push_back(std::move(m));
    }
    for (int round = 0; round < 3; ++round) {
        const std::vector<std::size_t> h_at = order_of(hw, hm);
        EXPECT_LT(h_at[2], h_at[0]);
        EXPECT_LT(h_at[0], h_at[1]);
    }
}

// A person turns through the front view from 0.3 to below 0.66; a hop lifts the figure but not
// its shadow; a turning horse shows its three views with its rider on it, narrowed with the
// side views and face-on on the head-on one (catches the rider who vanished for the turn).
TEST(DustmereFrame, TurnsAndHops) {
    struct Case {
        float timer;
        bool front;
        float facing;  // the facing drawn in profile
    } cases[] = {{-1, false, 1}, {0.0f, false, -1}, {0.29f, false, -1}, {0.3f, true, 0}, {0.65f, true, 0}, {0.66f, false, 1}};
    for (const Case& c : cases) {
        World w = town(12.0f);
        Person p = person_at(3, 400, 900);
        p.facing = 1.0f;
        p.shown_facing = 1.0f;
        p.old_facing = -1.0f;
        p.turn_timer = c.timer;
        p.hop_height = 6.0f;
        w.people.push_back(p);
        Mesh want;
        PersonPose pose;
        pose.anim_time = 3.0 + w.common.clock;
        pose.fall = p.fall;
        pose.hat_on = 1;
        if (c.front) {
            draw_person_front(want, 0, 400, 894, PERSON_SCALE, pose, Role::Sheriff, 0, 0, 1);
        } else {
            Pen pen{want, 0.0f};
            draw_person(pen, 400, 894, c.facing, PERSON_SCALE, pose, Role::Sheriff, SkyLight{}, 1);
        }
        EXPECT_TRUE(contains(frame(w), want)) << c.timer;
    }
    // Standing and hopping, the shadow stays on the feet line.
    World w = town(12.0f);
    Person p = person_at(3, 400, 900);
    p.fall = 0.0f;
    p.hop_height = 8.0f;
    w.people.push_back(p);
    Mesh shadow;
    draw_ground_shadow(Rgba{0.1f, 0.06f, 0.04f, 1.0f}, shadow, 0, 400, 900, 3.4776f, 30.8016f * 0.35f, 0.24f);
    EXPECT_TRUE(contains(frame(w), shadow));
    // The horse: p = 0.3 head-on, 0.66 the new way at 0.7 of its width, the rider on it.
    for (const float progress : {0.1f, 0.3f, 0.66f}) {
        World hw = town(12.0f);
        Horse h = horse_at(4, 500, 900);
        h.facing = -1.0f;
        h.old_facing = 1.0f;
        h.turn_progress = progress;
        h.rider = Role::Sheriff;
        hw.horses.push_back(h);
        HorsePose pose;
        pose.time = 4.0 + hw.common.clock;
        const float e5 = std::sin(PI * progress), e7 = std::sin(PI * clamp01((progress - 0.15f) / 0.7f));
        pose.head_low = std::min(1.0f, 0.3f * e5);
        const float x = 500.0f - 2.0f * e5, y = 900.0f - 3.2f * e7;
        Rider rider;
        rider.pose.anim_time = 4.0 + hw.common.clock;
        rider.pose.sit = rider.pose.reins = rider.pose.astride = 1.0f;
        rider.pose.hat_on = 1;
        Mesh want;
        Pen pen{want, 0.0f};
        const auto side = [&](float facing) {
            const Vec2 saddle = draw_horse(want, 0, x, y, facing, HORSE_DRAW_SCALE, pose, horse_coat(0), Tack::Bare, 0, 0);
            draw_person(pen, saddle.x, saddle.y + RIDER_DROP, facing, PERSON_SCALE, rider.pose, Role::Sheriff, SkyLight{}, 1.0f);
        };
        if (progress < 0.3f) {
            side(1.0f - 0.3f * progress / 0.3f);
        } else if (progress < 0.66f) {
            draw_horse_front(want, x, y, HORSE_DRAW_SCALE, -1.0f, progress, pose, horse_coat(0), SkyLight{}, &rider);
        } else {
            side(-0.7f);
        }
        const std::vector<Vertex> f = frame(hw);
        EXPECT_TRUE(contains(f, want)) << progress;
        World plain = town(12.0f);
        EXPECT_EQ(f.size(), frame(plain).size() + want.size()) << "the horse and its rider, at " << progress;
    }
}

// Fades of horses that are shot or leave along a lane; shadows by the light of the hour.
TEST(DustmereFrame, HorseFadesAndShadows) {
    auto horse_block = [](Horse h) {
        World w = town(12.0f);
        World plain = town(12.0f);
        w.horses.push_back(h);
        const std::vector<Vertex> f = frame(w), p = frame(plain);
        const std::size_t start = block_start(f, p);
        return std::vector<Vertex>(f.begin() + static_cast<std::ptrdiff_t>(start),
                                   f.begin() + static_cast<std::ptrdiff_t>(start + f.size() - p.size()));
    };
    Horse h = horse_at(2, 600, 900);
    const std::vector<Vertex> full = horse_block(h);
    auto alpha_ratio = [&](const std::vector<Vertex>& v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (full[i].a > 0.5f) return v[i].a / full[i].a;
        return -1.0f;
    };
    Horse shot = h;
    shot.shot = true;
    shot.removal_timer = 1.0f;
    EXPECT_NEAR(alpha_ratio(horse_block(shot)), 0.5f, 1e-5);
    shot.removal_timer = 2.0f;
    EXPECT_NEAR(alpha_ratio(horse_block(shot)), 1.0f, 1e-5);
    Horse leaving = h;
    leaving.leaving = true;
    leaving.leave_y = 500.0f;
    leaving.leave_left = 565.0f;
    leaving.leave_right = 1000.0f;
    EXPECT_NEAR(alpha_ratio(horse_block(leaving)), 0.5f, 1e-5);
    leaving.leave_left = 600.0f;
    const std::vector<Vertex> at_end = horse_block(leaving);
    ASSERT_EQ(at_end.size(), full.size());  // still drawn, invisible
    EXPECT_EQ(alpha_ratio(at_end), 0.0f);
    // Shadows: B = 34.776 S for a standing horse; none at S <= 0.05 (night) or in the air.
    for (const auto& [hour, S] : {std::pair{12.0f, 0.35f}, std::pair{18.0f, 1.8f * 1.0f + 0.35f}}) {
        World w = town(hour);
        Horse standing = h;
        standing.state = HorseState::Stand;
        w.horses.push_back(standing);
        Mesh shadow;
        draw_ground_shadow(Rgba{0.1f, 0.06f, 0.04f, 1.0f}, shadow, 0, 600, 900, 14.904f, 34.776f * S, 0.26f);
        EXPECT_TRUE(contains(frame(w), shadow)) << hour;
    }
    World night = town(23.0f), plain_night = town(23.0f);
    Horse standing = h;
    standing.state = HorseState::Stand;
    night.horses.push_back(standing);
    plain_night.horses.push_back(h);
    EXPECT_EQ(frame(night).size(), frame(plain_night).size());
}

// The dunes: none without sand, the last quad clamped to its span's end, the height easing in
// over 5 DIPs at a span's end; a campfire follows its surface and the sand under it.
TEST(DustmereFrame, SandAndCampfire) {
    World bare = town(12.0f), plain = town(12.0f);
    const std::size_t sky = frame(plain).size();
    EXPECT_EQ(frame(bare).size(), sky);
    World w = town(12.0f);
    w.common.surfaces[0].spans = {{100.0f, 107.0f}};
    for (float& c : w.common.surfaces[0].sand) c = 2.0f;  // too shallow for streaks, glints and pebbles
    const std::vector<Vertex> narrow = frame(w);
    ASSERT_EQ(narrow.size(), sky + 2 * (6 + 6));  // two quads, each with its crest line
    float right = 0.0f;
    for (std::size_t i = sky + 12; i < sky + 18; ++i) right = std::max(right, narrow[i].x);  // the second quad
    EXPECT_FLOAT_EQ(right, 107.0f);
    w.common.surfaces[0].spans = {{100.0f, 300.0f}};
    const std::vector<Vertex> wide = frame(w);
    // The first quad starts at the span's end with no height: its top-left corner is on the base.
    EXPECT_FLOAT_EQ(wide[sky + 5].x, 100.0f);
    EXPECT_FLOAT_EQ(wide[sky + 5].y, GROUND + 1.5f);
    // The campfire on sand 8 deep stands 4 lower; on a surface that is gone it is not drawn.
    World fire = town(23.0f);
    for (float& c : fire.common.surfaces[0].sand) c = 8.0f;
    Campfire c;
    c.offset = 500;
    c.age = 3;
    fire.campfire = c;
    Mesh want;
    draw_campfire(want, 500, GROUND - 4.0f, 3, 50, fire.common.clock, frame_light(23.0f, 0).sky);
    EXPECT_TRUE(contains(frame(fire), want));
    World gone = town(23.0f), none = town(23.0f);
    c.surface_id = 1234;
    gone.campfire = c;
    EXPECT_EQ(frame(gone).size(), frame(none).size());
}

// Vultures in the frame: fading in and out, circling either way round, leaving up and away, and
// the landed bird in place at full strength.
TEST(DustmereFrame, Vultures) {
    auto drawn = [](Vulture v, double since_born) {
        World w = town(12.0f);
        v.born = w.common.clock - since_born;
        w.vultures.push_back(v);
        World plain = town(12.0f);
        const std::vector<Vertex> f = frame(w), p = frame(plain);
        const std::size_t start = block_start(f, p);
        EXPECT_NE(start, SIZE_MAX);
        return std::vector<Vertex>(f.begin() + static_cast<std::ptrdiff_t>(start),
                                   f.begin() + static_cast<std::ptrdiff_t>(start + f.size() - p.size()));
    };
    auto flight = [](float x, float y, float heading, float bank, float flap, float fade) {
        Mesh m;
        Pen pen{m, 0.0f};
        draw_vulture(pen, x, y, heading, bank, flap, SkyLight{});
        if (fade < 0.99f) tx::fade_tail(m, 0, fade);
        return std::vector<Vertex>(m.vertices.begin(), m.vertices.end());
    };
    auto same_all = [](const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f || std::fabs(a[i].a - b[i].a) > 1e-5f)
                return false;
        return true;
    };
    Vulture v;
    v.cx = 500;
    v.cy = 200;
    v.radius_x = 150;
    v.radius_y = 40;
    v.angle = 0.5f;
    v.turn_rate = 0.7f;
    v.life = 20;
    const double time = town(12.0f).common.clock;
    const float flap = std::sin(tx::clock_angle(1.4 * time) + v.phase) * 0.35f;
    const float x = 500 + 150 * std::cos(0.5f), y = 200 + 0.32f * 40 * std::sin(0.5f);
    EXPECT_TRUE(same_all(drawn(v, 1.5), flight(x, y, std::atan2(40 * std::cos(0.5f), -150 * std::sin(0.5f)), 0.3f, flap, 0.5f)));
    v.turn_rate = -0.7f;  // the other way round: heading reversed, banked the other way
    EXPECT_TRUE(same_all(drawn(v, 10.0), flight(x, y, std::atan2(-40 * std::cos(0.5f), 150 * std::sin(0.5f)), -0.3f, flap, 1.0f)));
    v.life = 1.5f;
    EXPECT_TRUE(same_all(drawn(v, 10.0), flight(x, y, std::atan2(-40 * std::cos(0.5f), 150 * std::sin(0.5f)), -0.3f, flap, 0.5f)));
    Vulture leaving = v;
    leaving.state = VultureState::Leaving;
    leaving.target_x = 800;
    leaving.target_y = 1000;
    leaving.timer = 1.0f;
    leaving.leave_dir = -1.0f;
    leaving.life = 10.0f;
    EXPECT_TRUE(same_all(drawn(leaving, 30.0), flight(720, 914, PI, -0.1f, 0.6f * std::sin(9.0f), 1.0f)));
    Vulture landed = leaving;
    landed.state = VultureState::Landed;
    landed.life = 0.0f;  // no fade, whatever its timers
    Mesh perched;
    draw_landed_vulture(perched, 800, 1000, -1.0f, time + landed.phase, landed.peck, SkyLight{});
    EXPECT_TRUE(same_all(drawn(landed, 0.0), std::vector<Vertex>(perched.vertices.begin(), perched.vertices.end())));
}

// A vulture in flight lies within VULTURE_REACH of its point at every heading, bank and flap,
// so the frame may leave out one behind a window; stars behind a window are left out too.
// Catches a reach too short, which would cut a wing tip at a window's edge.
TEST(DustmereFrame, VulturesAndStarsBehindAWindowAreLeftOut) {
    for (float heading = -3.2f; heading < 3.3f; heading += 0.4f)
        for (const float bank : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f})
            for (const float flap : {-1.0f, -0.6f, 0.0f, 0.35f, 0.6f, 1.0f}) {
                Mesh m;
                Pen pen{m, 0.0f};
                draw_vulture(pen, 500.0f, 300.0f, heading, bank, flap, SkyLight{});
                for (const Vertex& v : m.vertices)
                    ASSERT_LE(std::max(std::fabs(v.x - 500.0f), std::fabs(v.y - 300.0f)), VULTURE_REACH - 0.5f)
                        << heading << " " << bank << " " << flap;
            }
    World open = town(2.0f), covered = town(2.0f);
    const tx::WindowRect screen{7, -40, -40, W + 80, 0.6f * H + 40};  // over the whole upper half
    covered.set_windows(std::span<const tx::WindowRect>(&screen, 1));
    covered.set_windows(std::span<const tx::WindowRect>(&screen, 1));  // it stood still for two scans
    Vulture v;
    v.cx = 500, v.cy = 200, v.radius_x = 150, v.radius_y = 40, v.life = 20;
    open.vultures = covered.vultures = {v};
    World covered_empty = covered;
    covered_empty.vultures.clear();
    World open_empty = open;
    open_empty.vultures.clear();
    EXPECT_GT(frame(open).size(), frame(open_empty).size());
    EXPECT_EQ(frame(covered).size(), frame(covered_empty).size());
    // Stars lie in the upper half: a cover over it leaves none (no sun at 2:00).
    Mesh sky, hidden;
    draw_sky(sky, W, H, open.common.clock, frame_light(2.0f, 0.0f));
    const std::vector<tx::Cover> covers = txtest::still_covers(std::span<const tx::WindowRect>(&screen, 1));
    draw_sky(hidden, W, H, open.common.clock, frame_light(2.0f, 0.0f), covers);
    EXPECT_GT(sky.size(), 0u);
    EXPECT_EQ(hidden.size(), 0u);
}

// Props pop in over 1.2 s from their birth, stand on the sand lowered by 0.45 of its depth,
// and are not drawn at all while part of their footing is hidden.
TEST(DustmereFrame, Props) {
    auto spot = [](PropKind kind, float x, double born) {
        ScenerySpot s;
        s.x = x;
        s.kind = kind;
        s.born = born;
        s.seed = 3.0f;
        return s;
    };
    World plain = town(12.0f);
    const std::size_t sky = frame(plain).size();
    World w = town(12.0f);
    w.scenery.push_back(spot(PropKind::Cactus, 500, w.common.clock));
    EXPECT_EQ(frame(w).size(), sky);  // placed this instant
    w.scenery[0].born = w.common.clock - 0.6;
    Mesh half;
    draw_cactus(half, 0, 500, GROUND, 0.75f * 0.5f, 0, 3.0f, w.common.clock, SkyLight{});
    EXPECT_TRUE(contains(frame(w), half));
    for (float& c : w.common.surfaces[0].sand) c = 10.0f;
    w.scenery[0].born = 0.0;
    Mesh sunk;
    draw_cactus(sunk, 0, 500, GROUND - 4.5f, 0.75f, 0, 3.0f, w.common.clock, SkyLight{});
    EXPECT_TRUE(contains(frame(w), sunk));
    // A window over the ground line hides one end of the saloon's footing.
    World hidden = town(12.0f), open = town(12.0f);
    for (World* t : {&hidden, &open}) t->scenery.push_back(spot(PropKind::Saloon, 300, 0.0));
    const tx::WindowRect over{9, 350, 900, 400, 300};
    hidden.set_windows(std::span<const tx::WindowRect>(&over, 1));
    World bare = town(12.0f);
    bare.set_windows(std::span<const tx::WindowRect>(&over, 1));
    EXPECT_EQ(frame(hidden).size(), frame(bare).size());
    EXPECT_GT(frame(open).size(), sky + 1000);
}

// Particles split by kind and depth between the far row and the near one; a brawl's cloud is
// gone at 5.7 s; random records make sound frames.
TEST(DustmereFrame, ParticlesBrawlAndRandomRecords) {
    for (const auto& [depth, far] : {std::pair{0.5f, true}, std::pair{0.5001f, false}, std::pair{NAN, false}}) {
        World w = town(12.0f);
        w.particles.push_back(particle(ParticleKind::BlownSand, 200, 200, depth));
        w.tumbleweeds.push_back(Tumbleweed{std::nullopt, 1, 900, 900, 0, 0, 12});
        const std::vector<Vertex> f = frame(w);
        Mesh grain;
        draw_particle(grain, 0, w.particles[0], 0, 0);
        Mesh weed;
        draw_tumbleweed(weed, 0, 900, 900, 12, 0, 0, 0, 0);
        std::size_t grain_at = SIZE_MAX, weed_at = SIZE_MAX;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (grain_at == SIZE_MAX && same(f[i], grain.vertices[0]) && same(f[i + 1], grain.vertices[1])) grain_at = i;
            if (weed_at == SIZE_MAX && same(f[i], weed.vertices[0])) weed_at = i;
        }
        ASSERT_NE(grain_at, SIZE_MAX);
        EXPECT_EQ(grain_at < weed_at, far) << depth;
    }
    World late = town(12.0f), plain = town(12.0f);
    late.brawl = Brawl{GROUND_ID, 500, GROUND, 1, 5.7f, BrawlPhase::Aftermath};
    EXPECT_EQ(frame(late).size(), frame(plain).size());
    // Random records, every kind and field within and beyond its range: whole triangles, finite.
    std::uint64_t state = 99;
    auto r = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<float>(state >> 40) / 16777216.0f;
    };
    for (int round = 0; round < 30; ++round) {
        World w = town(24.0f * r());
        w.noon_timer = 30.0f * r() - 2.0f;
        w.storm_timer = 20.0f * r() - 1.0f;
        w.wind = 400.0f * r() - 200.0f;
        w.doors_swing = r();
        for (float& c : w.common.surfaces[0].sand) c = 12.0f * r();
        for (int k = 0; k < 40; ++k) {
            Particle p = particle(static_cast<ParticleKind>(k % 12), 1920 * r(), 1080 * r(), r());
            p.vx = 600 * r() - 300;
            p.vy = 600 * r() - 300;
            p.age = 4 * r();
            p.angle = 7 * r();
            p.style = static_cast<std::uint8_t>(12 * r());
            w.particles.push_back(p);
        }
        for (int k = 0; k < 4; ++k) {
            Horse h = horse_at(static_cast<std::uint32_t>(10 + k), 1920 * r(), GROUND);
            h.state = static_cast<HorseState>(static_cast<int>(8 * r()));
            h.turn_progress = 1.4f * r() - 0.4f;
            const auto rider = static_cast<std::uint8_t>(4 * r());
            h.rider = rider == 0 ? std::nullopt : std::optional<Role>(role_of(static_cast<std::uint8_t>(rider - 1)));
            h.coat = static_cast<std::uint8_t>(9 * r());
            h.shot = r() < 0.3f;
            h.removal_timer = 3 * r();
            h.speed = 200 * r();
            h.gait_phase = r();
            w.horses.push_back(h);
            Person p = person_at(static_cast<std::uint32_t>(20 + k), 1920 * r(), GROUND);
            p.turn_timer = 1.4f * r() - 0.4f;
            p.fall = r();
            p.role = role_of(static_cast<std::uint8_t>(10 * r()));
            p.opacity = r();
            w.people.push_back(p);
            Vulture v;
            v.state = static_cast<VultureState>(static_cast<int>(4 * r()));
            v.cx = 1920 * r();
            v.cy = 300 * r();
            v.radius_x = 200 * r();
            v.radius_y = 50 * r();
            v.angle = 6 * r() - 3;
            v.turn_rate = r() - 0.5f;
            v.life = 10 * r();
            v.timer = 3 * r();
            v.target_x = 1920 * r();
            v.target_y = GROUND;
            v.peck = r();
            v.leave_dir = r() < 0.5f ? -1.0f : 1.0f;
            w.vultures.push_back(v);
            DustDevil d;
            d.x = 1920 * r();
            d.y = GROUND;
            d.age = 15 * r();
            w.dust_devils.push_back(d);
        }
        Vehicle coach;
        coach.x = 1920 * r();
        coach.dir = r() < 0.5f ? -1.0f : 1.0f;
        coach.distance = 3000 * r();
        w.vehicles.push_back(coach);
        if (r() < 0.5f) w.standoff = Standoff{};
        tx::build_frame(w);
        expect_sound(w.common.frame, "round " + std::to_string(round));
        expect_sound(w.common.lift, "lift");
    }
}

// The frame leaves out a particle wholly off the display or behind a window by its reach:
// every kind's picture, in every style, lies within it at every age, size, speed and angle.
// Catches a reach too short for a kind, which would clip a particle at a window's edge.
TEST(DustmereFrame, ParticlesLieWithinTheirReachAndThoseHiddenAreLeftOut) {
    fixtures::ParticleAxes axes;
    axes.kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    axes.variants = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // the style
    axes.sizes = {0.3f, 2.0f, 9.0f};
    axes.ages = {0.0f, 0.4f, 2.9f};
    axes.speeds = {0.0f, 60.0f, 130.0f, -900.0f};
    axes.angles = {0.0f, 0.8f, 2.4f};
    const std::vector<fixtures::ParticleCase> table = fixtures::particle_table(axes);
    EXPECT_EQ(fixtures::reach_fault(
                  table,
                  [](const fixtures::ParticleCase& c) {
                      Particle p = particle(static_cast<ParticleKind>(c.kind), 500.0f, 400.0f, 0.7f);
                      p.size = c.size, p.age = c.age, p.vx = c.speed, p.vy = -0.7f * c.speed + 30.0f, p.angle = c.angle;
                      p.style = static_cast<std::uint8_t>(c.variant);
                      return p;
                  },
                  [](Mesh& m, const Particle& p) { draw_particle(m, 0.0f, p, 0.3f, 0.6f); },
                  [](const Particle& p) { return particle_reach(p); }, {fixtures::ReachShape::Square, 0.5f}),
              "");
    // In the frame: inside a window it is left out; at the window's edge, on the open desktop
    // or partly on the display it stays; with a NaN place it is drawn as before.
    World w = town(12.0f);
    const tx::WindowRect rect{7, 400, 200, 500, 300};
    w.set_windows(std::span<const tx::WindowRect>(&rect, 1));
    w.set_windows(std::span<const tx::WindowRect>(&rect, 1));  // it stood still for two scans
    const std::size_t none = frame(w).size();
    w.particles = {particle(ParticleKind::Smoke, 0.0f, 0.0f, 1.0f)};
    const float reach = particle_reach(w.particles[0]);
    struct Place {
        float x, y;
        bool drawn;
    };
    const Place places[] = {{650.0f, 350.0f, false},
                            {400.0f + tx::COVER_INSET + reach - 0.5f, 350.0f, true},
                            {400.0f + tx::COVER_INSET + reach + 0.5f, 350.0f, false},
                            {200.0f, 350.0f, true},
                            {-reach - 0.5f, 300.0f, false},
                            {W + reach - 0.5f, 300.0f, true},
                            {NAN, 300.0f, true}};
    for (const Place& at : places) {
        w.particles[0].x = at.x, w.particles[0].y = at.y;
        EXPECT_EQ(frame(w).size() > none, at.drawn) << at.x << ", " << at.y;
    }
}

// The town's frames over an hour of its life under the settings' extremes, a play every five
// minutes and the windows moving, on a clock six days on: every frame is built, whole, finite
// and premultiplied, and stays under the world's bound of a frame. TESSELLUX_SOAK=week
// builds a whole week of frames.
TEST(DustmereFrame, FramesOnAWeekOldClockUnderTheSettingsExtremes) {
    struct Extreme {
        std::uint8_t horses, wind, autoplay;
        float hour, power;
    };
    const Extreme extremes[] = {{8, 2, 1, 18.0f, 1.0f}, {0, 0, 0, 23.0f, 0.5f}, {8, 2, 1, 12.5f, 1.0f}};
    const bool full_week = std::getenv("TESSELLUX_SOAK") != nullptr;
    std::size_t largest = 0;
    for (const Extreme& e : extremes) {
        World w = World::create(W, H, 0x5EED0002);
        tx::set_ground(w, GROUND);
        w.common.inputs.settings[dustmere::Setting::Horses] = e.horses;
        w.common.inputs.settings[dustmere::Setting::Wind] = e.wind;
        w.common.inputs.settings[dustmere::Setting::Autoplay] = e.autoplay;
        w.common.inputs.power_factor = e.power;
        w.common.inputs.idle_secs = 30.0f;
        w.common.inputs.speed = 4.0f;
        w.common.inputs.hour = e.hour;
        std::vector<tx::WindowRect> windows = {{11, 120, 360, 900, 520}, {12, 700, 520, 760, 420}, {13, 1500, 300, 360, 640}};
        w.set_windows(windows);
        if (!full_week) w.common.clock = 6.0 * 86400.0;
        const double seconds = full_week ? 7.0 * 86400.0 : 3600.0;
        const auto frames = static_cast<std::uint64_t>(seconds / (0.1 * 4.0));
        for (std::uint64_t i = 0; i < frames; ++i) {
            if (i % 750 == 0) {
                tx::WindowRect& r = windows[(i / 750) % windows.size()];
                r.x = std::fmod(r.x + 310.0f, 1700.0f);
                w.set_windows(windows);
                w.play(static_cast<std::uint32_t>(1 + (i / 750) % 18));
            }
            w.step(0.1f);
            const Mesh& m = tx::build_frame(w);
            largest = std::max(largest, m.size() + w.common.lift.size());
            if (i % 10 == 0) {
                expect_sound(m, "frame at " + std::to_string(w.common.clock));
                expect_sound(w.common.lift, "lift at " + std::to_string(w.common.clock));
                ASSERT_LE(m.size() + w.common.lift.size(), fixtures::vertex_bound(w));
            }
        }
    }
    std::printf("largest frame: %zu vertices\n", largest);
}
