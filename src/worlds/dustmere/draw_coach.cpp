// The stagecoach: a team of four, the red coach swaying and bouncing on its straps over four
// spoked wheels, luggage on the roof, the driver and the guard on the box. Coach units of
// 0.69552 DIPs, u forward (toward the horses), v down, mirrored for a leftward coach.
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

constexpr float S = 0.69552f;           // DIPs per coach unit
constexpr float FIGURE = 0.78f * S;     // the figures on the box
constexpr float TEAM_SIZE = 0.95f * S;  // the horses

struct TeamHorse {
    float u, v;
    std::uint32_t coat;
    float shade;
};
// Far pair first, so the near pair covers them.
constexpr std::array<TeamHorse, 4> TEAM = {{{232, -3, 2, 0.74f}, {136, -3, 0, 0.74f}, {222, 3, 1, 1.0f}, {126, 3, 4, 1.0f}}};

struct Trunk {
    float u0, u1, v_bottom, v_top;
    Vec2 centre;
    Rgba colour;
};
constexpr std::array<Trunk, 3> TRUNKS = {{{-40, -16, -96, -110, {-28, -103}, {0.375f, 0.2475f, 0.15f, 1.0f}},
                                          {-6, 10, -96, -106, {2, -101}, {0.465f, 0.375f, 0.255f, 1.0f}},
                                          {14, 34, -96, -108, {24, -102}, {0.3f, 0.195f, 0.12f, 1.0f}}}};

// The carriage frame is the place itself; the body turns by the sway about (0, -34) and bounces.
struct Body {
    Place carriage;
    float c = 1.0f, s = 0.0f, bounce = 0.0f;
    // A body point in coach units of the carriage.
    Vec2 units(float u, float v) const {
        return {u * c - (v + 34.0f) * s, u * s + (v + 34.0f) * c - 34.0f + bounce};
    }
    Vec2 at(float u, float v) const { return carriage.at(units(u, v)); }
};

// The body's shapes: every point turned with the body, widths in coach units.
struct BodySketch {
    const Body& b;
    Mesh& m;
    float o;
    void line(float u0, float v0, float u1, float v1, float w, Rgba c) const {
        const Vec2 p = b.at(u0, v0), q = b.at(u1, v1);
        tx::push_segment(m, o, p.x, p.y, q.x, q.y, w * S, c);
    }
    void fan(Vec2 centre, std::span<const Vec2> rim, Rgba cc, Rgba rc) const {
        std::array<Vec2, 16> placed;
        for (std::size_t i = 0; i < rim.size() && i < placed.size(); ++i) placed[i] = b.at(rim[i].x, rim[i].y);
        dustmere::fan(m, o, b.at(centre.x, centre.y), std::span<const Vec2>(placed.data(), rim.size()), cc, rc);
    }
    void box(float u0, float u1, float top, float bottom, Rgba ct, Rgba cb) const {
        quad(m, o, b.at(u0, top), b.at(u1, top), b.at(u1, bottom), b.at(u0, bottom), ct, ct, cb, cb);
    }
    void disc(float u, float v, float r, Rgba cc, Rgba rc, int n) const {
        const Vec2 p = b.at(u, v);
        tx::push_disc(m, o, p.x, p.y, r * S, cc, rc, n);
    }
};

// The four horses in harness, far pair first; answers each one's collar, where its traces
// and the reins meet it.
std::array<Vec2, 4> draw_team(Mesh& m, float o, const Place& carriage, float dir, float stride, const SkyLight& light,
                              double clock) {
    std::array<Vec2, 4> collar{};
    for (std::size_t i = 0; i < TEAM.size(); ++i) {
        const TeamHorse& t = TEAM[i];
        HorseCoat coat = horse_coat(t.coat);
        if (t.shade < 1.0f)
            for (tx::Colour* c : {&coat.body, &coat.mane, &coat.pale}) *c = {c->r * t.shade, c->g * t.shade, c->b * t.shade, 1.0f};
        HorsePose pose;
        pose.phase = fract(stride + 0.11f * static_cast<float>(i));
        pose.speed = 150.0f;
        pose.time = clock + static_cast<double>(i);
        const Vec2 hoof = carriage.at(t.u, t.v);
        draw_horse(m, o, hoof.x, hoof.y, dir, TEAM_SIZE, pose, coat, Tack::Harness, light.night, light.warmth);
        collar[i] = carriage.at(t.u + 22.0f * 0.95f, t.v - 36.0f * 0.95f);
    }
    return collar;
}

}  // namespace

void draw_stagecoach(Pen& pen, float x, float y, float dir, float distance, const SkyLight& light, double clock) {
    Mesh& m = pen.mesh;
    const float o = pen.outline;
    auto tinted = [&](float r, float g, float b) { return tint(rgb(r, g, b), light); };
    const Rgba wood = tinted(0.3f, 0.19f, 0.11f), leather = tinted(0.15f, 0.09f, 0.06f);
    const Rgba red = tinted(0.72f, 0.13f, 0.11f), dark_red = tinted(0.36f, 0.05f, 0.06f);
    const Rgba yellow = tinted(0.9f, 0.68f, 0.24f), gold = tinted(0.96f, 0.78f, 0.32f);

    // motion from the distance and the clock
    const float stride = fract(distance / 70.0f);
    const float sway = 0.018f * std::sin(0.045f * distance);
    const float bounce = -1.2f * std::fabs(std::sin(0.09f * distance));
    const float rear_angle = dir * distance / (24.0f * S), front_angle = dir * distance / (16.5f * S);

    const Place carriage{x, y, S, dir, 1.0f};
    const Sketch car{m, o, carriage};
    const Body body{carriage, std::cos(sway), std::sin(sway), bounce};
    const BodySketch bs{body, m, o};

    // the team, each horse's collar noted for the traces and the reins
    const std::array<Vec2, 4> collar = draw_team(m, o, carriage, dir, stride, light, clock);
    // pole and traces
    car.taper({40, -17}, {136, -30}, 3.2f, 2.4f, shade(1.3f, wood), wood);
    car.line(136, -30, 232, -32, 1.6f, shade(1.2f, wood));
    {
        const Vec2 hitch = carriage.at(44.0f, -22.0f);
        const Rgba trace = at_alpha(shade(1.5f, leather), 0.9f);
        for (const Vec2 c : collar) tx::push_segment(m, o, c.x, c.y, hitch.x, hitch.y, 0.9f * S, trace);
    }
    // the reach: the body's copy shows behind the carriage's as the body moves
    bs.line(-42, -24, 42, -16.5f, 3.0f, shade(0.8f, yellow));
    car.line(-42, -24, 42, -16.5f, 3.2f, shade(0.75f, yellow));
    // far wheels, three units behind the near ones
    auto wheel = [&](float u, float v, float r, float angle, Rgba colour) {
        const Vec2 c = carriage.at(u, v);
        draw_wheel(m, o, c.x, c.y, r * S, angle, colour, light.night, light.warmth, 14);
    };
    wheel(-45.0f, -24.0f, 24.0f, rear_angle, shade(0.62f, yellow));
    wheel(39.0f, -16.5f, 16.5f, front_angle, shade(0.62f, yellow));
    // the thoroughbraces from the running gear up to the body
    {
        const std::array<float, 3> widths = {3.4f * S, 3.4f * S, 3.4f * S};
        const std::array<Rgba, 3> a = {shade(1.8f, leather), shade(1.8f, leather), shade(1.8f, leather)};
        const std::array<Rgba, 3> b = {leather, leather, leather};
        for (const float side : {-1.0f, 1.0f}) {
            const Vec2 p0 = carriage.at(42.0f * side, side < 0.0f ? -22.0f : -14.5f);
            const Vec2 p2 = body.at(34.0f * side, -33.0f);
            const Vec2 p1{(p0.x + p2.x) * 0.5f + 6.0f * S * dir * side, (p0.y + p2.y) * 0.5f + 2.0f * S};
            const std::array<Vec2, 3> pts = {p0, p1, p2};
            stroke(m, o, pts, widths, a, b);
        }
    }
    // body, roof and trim
    {
        static constexpr Vec2 SHELL[] = {{-48, -42}, {-44, -34}, {-20, -31}, {20, -31},  {44, -34},
                                         {48, -42},  {47, -72},  {44, -91},  {-44, -91}, {-47, -72}};
        bs.fan({0, -60}, SHELL, shade(1.25f, red), dark_red);
        static constexpr Vec2 ROOF[] = {{-52, -91}, {-30, -96}, {0, -97.5f}, {30, -96}, {52, -91}, {50, -88}, {-50, -88}};
        bs.fan({0, -92}, ROOF, shade(1.7f, wood), shade(0.8f, wood));
        bs.line(-46, -68, 46, -68, 1.1f, gold);
        bs.line(-47, -46, 47, -46, 1.4f, gold);
    }
    // door and window with the passenger
    {
        static constexpr Vec2 DOOR[] = {{-17, -87}, {15, -87}, {15, -38}, {-17, -38}};
        bs.fan({-1, -62}, DOOR, red, shade(1.3f, dark_red));
        static constexpr Vec2 WINDOW[] = {{-12, -82}, {10, -82}, {10, -62}, {-12, -62}};
        bs.fan({-1, -72}, WINDOW, tinted(0.1f, 0.1f, 0.14f), tinted(0.04f, 0.04f, 0.06f));
        bs.disc(-3.0f, -70.0f, 4.0f, tinted(0.3f, 0.22f, 0.18f), tinted(0.18f, 0.12f, 0.1f), 10);
        bs.line(-7, -76, 1, -76, 2.0f, tinted(0.48f, 0.36f, 0.2f));
        bs.box(-12.0f, 10.0f, -82.0f, -78.0f, shade(2.2f, leather), leather);
        bs.disc(11.0f, -54.0f, 1.5f, gold, gold, 6);
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 a = DOOR[i], b = DOOR[(i + 1) % 4];
            bs.line(a.x, a.y, b.x, b.y, 1.3f, shade(0.85f, gold));
        }
    }
    // The lettering goes on the door's lower panel, after the door so that it shows, centred on
    // its anchor whichever way the coach runs: words are never mirrored.
    {
        const Vec2 anchor = body.at(-1.0f, -43.0f);
        draw_stroke_text(m, o, "STAGE", anchor.x - 13.455f * S, anchor.y - 3.25f * S, 6.5f * S, 1.0f * S, gold);
    }
    // luggage and the roof rail
    for (const Trunk& t : TRUNKS) {
        const Rgba c = tint(t.colour, light);
        const Vec2 rim[] = {{t.u0, t.v_bottom}, {t.u1, t.v_bottom}, {t.u1, t.v_top}, {t.u0, t.v_top}};
        bs.fan(t.centre, rim, shade(1.6f, c), c);
        bs.line(t.u0, t.centre.y, t.u1, t.centre.y, 1.0f, leather);
    }
    for (int k = 0; k < 9; ++k) {
        const float u = -46.0f + 11.5f * static_cast<float>(k);
        bs.line(u, -96, u, -102, 0.8f, shade(2.0f, wood));
    }
    bs.line(-48, -102, 46, -102, 1.2f, shade(2.0f, wood));
    // boots, seat and footboard
    {
        static constexpr Vec2 REAR_BOOT[] = {{-48, -52}, {-70, -56}, {-72, -38}, {-48, -36}};
        bs.fan({-60, -46}, REAR_BOOT, shade(2.4f, leather), leather);
        bs.line(-58, -55, -60, -37, 1.0f, shade(2.0f, wood));
        static constexpr Vec2 FRONT_BOOT[] = {{46, -58}, {72, -58}, {74, -37}, {46, -35}};
        bs.fan({60, -47}, FRONT_BOOT, shade(2.4f, leather), leather);
        bs.box(40.0f, 82.0f, -64.0f, -58.0f, red, dark_red);
        bs.box(66.0f, 86.0f, -43.0f, -40.0f, shade(1.8f, wood), wood);
    }
    // the lamp, its corners offset from its turned centre; its glow shows by day too
    {
        const Vec2 c = body.at(46.0f, -76.0f);
        auto corner = [&](float du, float dv) { return Vec2{c.x + du * S * dir, c.y + dv * S}; };
        quad(m, o, corner(-2.5f, -3.0f), corner(2.5f, -3.0f), corner(2.8f, 3.5f), corner(-2.8f, 3.5f),
             tinted(0.9f, 0.7f, 0.28f), tinted(0.9f, 0.7f, 0.28f), tinted(1.0f, 0.85f, 0.5f), tinted(1.0f, 0.85f, 0.5f));
        const float k = clamp01(0.25f + 0.4f * light.night);
        tx::push_disc(m, o, c.x, c.y, (12.0f + 10.0f * light.night) * S, times(k, Rgba{1.0f, 0.78f, 0.35f, 0.55f}),
                      CLEAR, 24);
    }
    // Guard and driver on the box. A seated figure's origin lies 20 of its units below its
    // hips, so it goes that far under the cushion's top for the hips to rest on it.
    const Vec2 guard_seat = body.at(48.0f, -64.0f), driver_seat = body.at(70.0f, -64.0f);
    const float seat_drop = 20.0f * FIGURE + 1.0f;
    {
        PersonPose guard;
        guard.anim_time = clock + 1.3;
        guard.sit = 1.0f;
        guard.hat_on = true;
        draw_person(pen, guard_seat.x, guard_seat.y + seat_drop, dir, FIGURE, guard, Role::Sheriff, light, 1.0f);
        PersonPose driver;
        driver.anim_time = clock;
        driver.sit = 1.0f;
        driver.reins = 1.0f;
        driver.hat_on = true;
        draw_person(pen, driver_seat.x, driver_seat.y + seat_drop, dir, FIGURE, driver, Role::Rancher, light, 1.0f);
    }
    // reins to the leaders' heads and the whip, from the driver's hands on the reins
    {
        const Vec2 hand{driver_seat.x + 14.0f * FIGURE * dir, driver_seat.y + seat_drop - 35.0f * FIGURE};
        const Rgba rein = at_alpha(shade(2.0f, leather), 0.9f);
        for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
            const Vec2 head{collar[i].x + 12.0f * 0.95f * S * dir, collar[i].y - 6.0f * 0.95f * S};
            tx::push_segment(m, o, hand.x, hand.y, head.x, head.y, 0.7f * S, rein);
        }
        const Vec2 tip{hand.x + 30.0f * S * dir, hand.y - 14.0f * S + 3.0f * wave(5.0 * clock)};
        tx::push_segment(m, o, hand.x, hand.y, tip.x, tip.y, 0.8f * S, shade(2.0f, wood));
    }
    // near wheels, over the body, the boots and the straps
    wheel(-42.0f, -24.0f, 24.0f, rear_angle, yellow);
    wheel(42.0f, -16.5f, 16.5f, front_angle, yellow);
}

}  // namespace dustmere
