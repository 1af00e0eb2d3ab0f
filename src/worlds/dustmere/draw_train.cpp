// The steam train: its own stretch of track, the locomotive with turning rods, the tender and
// a row of cars (boxcar, passenger car, flatcar with barrels, again). Units of 0.6 DIPs, u
// forward, v down, mirrored for a leftward train.
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// The cars behind the engine, in turn.
enum class Car : std::uint8_t { Boxcar, Passenger, Flatcar };

constexpr float UNIT = 0.6f;

}  // namespace

// The centre is that of the wheel draw_train puts at u = -34, v = -14 with radius 14, so these
// three numbers must stay equal in both functions. Dividing by the 8.4 DIP radius rolls it without
// slip: about 52.8 DIPs of travel make one full turn.
Vec2 train_crank_pin(float x, float y, float dir, float distance) {
    // It follows the first driving wheel as the screen shows it, mirrored or not.
    const float theta = dir * distance / (UNIT * 14.0f);
    // The pin circles at 4.2 DIPs, which is 7 units or half the wheel's radius. Its orbit takes no
    // dir of its own, since theta already turns the other way for a mirrored train.
    return {x - 34.0f * UNIT * dir + 4.2f * std::cos(theta), y - 14.0f * UNIT + 4.2f * std::sin(theta)};
}

void draw_train(Mesh& m, float outline, float x, float y, float dir, float distance, std::uint8_t cars, float night,
                float warmth) {
    const Sketch s{m, outline, Place{x, y, UNIT, dir, 1.0f}};
    // Daylight colours pass through here to follow night and warmth. The glows bypass it, so that
    // darkness does not dim them.
    auto tinted = [&](float r, float g, float b) { return tint(rgb(r, g, b), night, warmth); };
    const Rgba iron = tinted(0.13f, 0.12f, 0.13f), grey = tinted(0.22f, 0.22f, 0.25f);
    const Rgba brass = tinted(0.9f, 0.7f, 0.28f), steel = tinted(0.72f, 0.72f, 0.76f);
    // Rolling without slip makes small wheels turn faster: 8.4 DIPs of travel is 1 radian for a
    // radius of 14 units and 2 radians for a radius of 7.
    auto wheel_angle = [&](float r) { return dir * distance / (UNIT * r); };
    auto wheel = [&](float u, float v, float r, unsigned spokes) {
        const Vec2 c = s.p.at(u, v);
        draw_train_wheel(m, outline, c.x, c.y, r * UNIT, wheel_angle(r), night, warmth, spokes);
    };
    // A car takes 94 units, 88 of body and 6 of coupling, and 190 covers engine and tender. With 3
    // cars the last one ends at u = -460 and the track at -472; with none it still runs 10 past
    // the tender.
    const float L = 94.0f * static_cast<float>(cars) + 190.0f;

    // track under the train, travelling with it
    s.box(-L, 24.0f, 1.0f, 4.0f, tinted(0.3f, 0.2f, 0.12f), tinted(0.18f, 0.12f, 0.08f));
    s.line(24.0f, 1.0f, -L, 1.0f, 1.2f, tinted(0.52f, 0.52f, 0.56f));

    // the locomotive
    s.box(-108.0f, -2.0f, -27.0f, -20.0f, grey, iron);
    {
        static constexpr Vec2 CATCHER[] = {{-2, -22}, {22, -4}, {22, 0}, {-2, 0}};
        s.fan({8, -10}, CATCHER, shade(1.4f, grey), iron);
        // The bars converge towards the tip: 4.5 units apart at the back, 0.75 at the front.
        for (int k = 0; k < 5; ++k) {
            const float fk = static_cast<float>(k);
            s.line(-2.0f, -20.0f + 4.5f * fk, 22.0f, -4.0f + 0.75f * fk, 0.8f, shade(1.8f, iron));
        }
    }
    {
        static constexpr Vec2 BOILER[] = {{-100, -48}, {-70, -52}, {-30, -52}, {-6, -50},
                                          {-2, -46},   {-2, -30},  {-6, -27},  {-100, -27}};
        s.fan({-50, -40}, BOILER, tinted(0.45f, 0.465f, 0.51f), tinted(0.12f, 0.12f, 0.14f));
    }
    s.quad({-22, -51}, {-2, -49}, {-2, -30}, {-22, -28}, shade(1.2f, iron), shade(1.2f, iron), iron, iron);
    for (const float u : {-82.0f, -62.0f, -42.0f}) s.line(u, -51.5f, u, -27.5f, 2.0f, brass);
    {
        // The highlight's channels are scaled by its own alpha g, which grows from 0.3 to 0.55 as
        // warmth goes from 0 to 1.
        const float g = 0.3f + 0.25f * warmth;
        s.line(-98, -48, -6, -50, 1.6f, Rgba{g, 0.9f * g, 0.7f * g, g});
    }
    {
        static constexpr Vec2 DOME[] = {{-76, -52}, {-60, -52}, {-62, -60}, {-66, -64}, {-72, -64}, {-74, -60}};
        s.fan({-68, -58}, DOME, shade(1.3f, brass), shade(0.7f, brass));
        static constexpr Vec2 STACK[] = {{-19, -51}, {-7, -51}, {-5, -68}, {0, -74}, {-26, -74}, {-21, -68}};
        s.fan({-13, -62}, STACK, shade(1.9f, iron), iron);
        s.line(-27, -74.5f, 1, -74.5f, 2.4f, shade(2.2f, iron));
    }
    {
        static constexpr Vec2 CAB[] = {{-112, -76}, {-76, -76}, {-76, -27}, {-112, -27}};
        s.fan({-94, -50}, CAB, tinted(0.39f, 0.286f, 0.208f), tinted(0.16f, 0.1f, 0.07f));
        s.box(-116.0f, -72.0f, -80.0f, -76.0f, shade(2.0f, iron), shade(1.4f, iron));
        s.box(-104.0f, -84.0f, -68.0f, -48.0f, tinted(0.95f, 0.74f, 0.34f), tinted(0.78f, 0.52f, 0.2f));
        // Centred on the cab window above, and still faintly present by day: the factor runs from
        // 0.22 to 0.52 at full night.
        s.glow(-94.0f, -58.0f, 24.0f, times(0.22f + 0.3f * night, Rgba{1.0f, 0.6f, 0.2f, 0.55f}));
    }
    s.box(-9.0f, -1.0f, -58.0f, -51.0f, shade(1.6f, iron), iron);
    // The lamp's halo sits ahead of its box and doubles in radius from day to full night, 18 to
    // 36.
    s.glow(1.0f, -55.0f, 18.0f + 18.0f * night, times(0.5f + 0.3f * night, Rgba{1.0f, 0.9f, 0.6f, 0.55f}));
    s.disc(-46.0f, -57.0f, 3.2f, shade(1.3f, brass), shade(0.7f, brass), 10);
    // The centres are 28 units apart, twice the radius, so neighbouring rims just meet. The side
    // rod below relies on this spacing and on the three wheels sharing one angle.
    for (const float u : {-34.0f, -62.0f, -90.0f}) wheel(u, -14.0f, 14.0f, 10);
    wheel(-12.0f, -7.0f, 7.0f, 6);
    wheel(4.0f, -7.0f, 7.0f, 6);
    {
        const Vec2 pin = train_crank_pin(x, y, dir, distance);
        // The side rod runs 33.6 DIPs back, or 56 units, from the wheel at -34 to the one at -90.
        // Both pins have the same phase, so it stays level while it circles.
        tx::push_segment(m, outline, pin.x, pin.y, pin.x - 33.6f * dir, pin.y, 2.0f * UNIT, steel);
        // This end of the second rod stays fixed to the engine, so the rod tilts as the pin goes
        // round.
        const Vec2 cross = s.p.at(-14.0f, -20.0f);
        tx::push_segment(m, outline, pin.x, pin.y, cross.x, cross.y, 2.2f * UNIT, steel);
    }
    // Drawn after the rods so that it covers the fixed end at (-14, -20).
    s.box(-30.0f, -8.0f, -25.0f, -15.0f, tinted(0.33f, 0.33f, 0.375f), grey);

    // the tender with its firewood
    {
        static constexpr Vec2 TENDER[] = {{-180, -42}, {-116, -42}, {-116, -20}, {-180, -20}};
        s.fan({-148, -31}, TENDER, tinted(0.312f, 0.208f, 0.143f), tinted(0.12f, 0.08f, 0.06f));
        const Rgba log_centre = tinted(0.62f, 0.44f, 0.26f), log_rim = tinted(0.34f, 0.22f, 0.12f);
        for (int k = 0; k < 9; ++k) {
            // Logs of radius 3.2 at steps of 7 run from -175 to -119, inside the tender's walls at
            // -180 and -116.
            const float u = -175.0f + 7.0f * static_cast<float>(k);
            s.disc(u, -45.0f, 3.2f, log_centre, log_rim, 8);
            s.disc(u, -50.0f, 3.2f, log_centre, log_rim, 8);
        }
        wheel(-160.0f, -8.0f, 8.0f, 8);
        wheel(-132.0f, -8.0f, 8.0f, 8);
        s.line(-116, -26, -108, -26, 2.0f, iron);
    }

    // the cars
    for (unsigned i = 0; i < cars; ++i) {
        // The first car spans -272 to -184 and the second -366 to -278, which leaves the 6 unit
        // gap that the coupling at the loop's end bridges.
        const float left = -272.0f - 94.0f * static_cast<float>(i), right = left + 88.0f;
        const float mid = (left + right) * 0.5f;
        // The 3 must match the number of Car values. Five cars come out as boxcar, passenger,
        // flatcar, boxcar, passenger.
        switch (static_cast<Car>(i % 3)) {
            case Car::Boxcar: {
                const Vec2 rim[] = {{left, -44}, {right, -44}, {right, -14}, {left, -14}};
                s.fan({mid, -29}, rim, tinted(0.672f, 0.24f, 0.168f), tinted(0.3f, 0.1f, 0.07f));
                for (int k = 0; k < 18; ++k) {
                    // Dividing by 17 for 18 lines puts one on each end of the body.
                    const float u = left + 88.0f * static_cast<float>(k) / 17.0f;
                    s.line(u, -44, u, -14, 0.6f, at_alpha(rgb(0.12f, 0.04f, 0.03f), 0.35f));
                }
                s.box(left + 30.0f, left + 58.0f, -40.0f, -16.0f, tinted(0.42f, 0.14f, 0.1f), tinted(0.28f, 0.08f, 0.06f));
                s.line(left - 2.0f, -45.0f, right + 2.0f, -45.0f, 2.6f, shade(1.4f, iron));
                break;
            }
            case Car::Passenger: {  // its windows brighten against the night's darkening
                const Vec2 rim[] = {{left, -48}, {right, -48}, {right, -14}, {left, -14}};
                s.fan({mid, -31}, rim, tinted(0.375f, 0.425f, 0.3f), tinted(0.14f, 0.16f, 0.11f));
                s.line(left - 2.0f, -49.0f, right + 2.0f, -49.0f, 3.0f, shade(1.4f, iron));
                const float lift = 0.95f + 0.15f * night;
                for (int k = 0; k < 5; ++k) {
                    const float u0 = left + 8.0f + 15.5f * static_cast<float>(k);
                    s.box(u0, u0 + 10.0f, -40.0f, -26.0f, tinted(0.95f * lift, 0.76f * lift, 0.4f * lift),
                          tinted(0.8f, 0.55f, 0.22f));
                    // At the threshold the glow's factor is just 0.05, so it comes in without a
                    // visible jump.
                    if (night > 0.2f) s.glow(u0 + 5.0f, -33.0f, 14.0f, times(0.25f * night, Rgba{1.0f, 0.7f, 0.3f, 0.55f}));
                }
                break;
            }
            case Car::Flatcar: {  // with barrels
                s.box(left, right, -16.0f, -12.0f, tinted(0.3f, 0.22f, 0.14f), iron);
                for (int k = 0; k < 4; ++k) {
                    // Barrels stand 19 apart on bases 16 wide, with their feet at v = -16, the top
                    // of the deck.
                    const float o = 19.0f * static_cast<float>(k);
                    s.quad({left + 5.0f + o, -34}, {left + 19.0f + o, -34}, {left + 20.0f + o, -16}, {left + 4.0f + o, -16},
                           tinted(0.54f, 0.36f, 0.22f), tinted(0.54f, 0.36f, 0.22f), tinted(0.36f, 0.22f, 0.12f),
                           tinted(0.36f, 0.22f, 0.12f));
                    s.line(left + 4.0f + o, -26.0f, left + 20.0f + o, -26.0f, 1.4f, tinted(0.2f, 0.2f, 0.2f));
                }
                break;
            }
        }
        for (const float du : {12.0f, 24.0f, 64.0f, 76.0f}) wheel(left + du, -7.0f, 7.0f, 6);
        s.line(right, -22, right + 6.0f, -22, 2.0f, iron);
    }
}

}  // namespace dustmere
