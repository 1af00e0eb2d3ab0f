// The drake: a red dragon with a long neck, bat wings, back spines, a flame on its tail tip,
// horns and a jaw that opens to breathe fire; standing (or sitting up on its haunch), curled up
// asleep, or pressed flat in fright. It never turns with a tilt: body points in units (u
// forward, v up) land at (x + u facing 1.05, y - v 1.05).
#include <array>
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

// The unit normal of a screen direction turned towards the back: (dy, -dx) / max(|d|, 1),
// flipped while the drake faces left.
Vec2 back_normal(const BodyFrame& T, Vec2 d) {
    // The floor of 1 keeps two coinciding points from dividing by zero; for a step shorter than
    // one DIP the result is then shorter than a unit vector.
    const float len = std::max(tx::length(d), 1.0f);
    const Vec2 n{d.y / len, -d.x / len};
    return T.facing < 0.0f ? -n : n;
}

// What one state asks of the standing figure, in body units and radians. The defaults are the
// four-footed stance: h3, h4 and h5 are the heights of spine points 3 to 5 (haunch, back,
// shoulder), and the neck and head are built on top of h5. The zeros mean no lift, swing, spread
// or open jaw.
struct Pose {
    float bob = 0.0f, raise = 0.0f;
    bool reared = false;
    float tail_shift = 0.0f, h3 = 13.0f, h4 = 14.75f, h5 = 14.5f;
    float tail_drop = 0.0f, tail_swing = 1.0f, tail_phase = 0.0f;
    float leg_swing = 0.0f, spread = 0.0f, beat = 0.0f, jaw = 0.0f, head_angle = 0.0f;
};

// Fills a pose from the state, the walk phase and the clock, keeping nothing between frames, so a
// change of state shows at once, without easing. The head angle comes last because it is made from
// the raise and the jaw.
Pose drake_pose(const Creature& c, double t) {
    using S = CreatureState;
    const S s = c.state;
    Pose p;
    const float dance = phase(9.0, t);
    switch (s) {
        // The absolute sine of twice the walk phase rises four times in one leg cycle, once for
        // each of the four legs, whose offsets lie a quarter cycle apart.
        case S::Stroll: p.bob = 0.8f * std::fabs(std::sin(2.0f * c.walk_phase)); break;
        case S::Run:
        case S::Flee: p.bob = 1.8f * std::fabs(std::sin(2.0f * c.walk_phase)); break;
        case S::Dance: p.bob = 3.5f * std::fabs(std::sin(dance)); break;
        case S::Idle:
        case S::Rest:
        case S::Sleep:
        case S::Airborne:
        case S::Bathe:
        case S::BreatheFire:
        case S::Watch:
        case S::Held:
        case S::Cower:
        case S::Climb: p.bob = 0.25f * std::sin(phase(1.6, t)); break;
    }
    // Sinking is measured in DIPs, so the division turns it into body units: a sink of 1 lowers
    // the body by 11 DIPs on the screen. It goes through the bob, which moves spine points 3 to 8
    // and the hips but leaves the outer tail where it is.
    if (s == S::Bathe) p.bob -= c.sink * 11.0f / BODY_UNIT;
    p.raise = s == S::Run ? -0.2f
              : (s == S::Rest || s == S::Watch) ? 0.6f
              : s == S::Flee ? -0.5f
              : s == S::BreatheFire ? 1.0f
              : s == S::Dance ? 0.3f * std::sin(dance) + 0.3f
              : s == S::Held ? 0.3f
                             : 0.0f;
    p.reared = s == S::Rest || s == S::Watch;
    // Sitting up drops the haunch from 13 to 8 and lifts the shoulder from 14.5 to 17, so the back
    // slopes; draw_standing also swaps the walking legs for a haunch and a propped foreleg.
    if (p.reared) {
        p.tail_shift = -2.0f;
        p.h3 = 8.0f, p.h4 = 13.5f, p.h5 = 17.0f;
    }
    p.tail_drop = s == S::Held ? -1.8f : 0.0f;
    const bool walking = s == S::Stroll || s == S::Run || s == S::Flee;
    p.tail_swing = walking ? 2.6f : 1.0f;
    p.tail_phase = 0.5f * c.walk_phase;
    p.leg_swing = (s == S::Run || s == S::Flee) ? 0.9f : s == S::Stroll ? 0.5f : 0.0f;
    const bool aloft = s == S::Airborne || s == S::Held;
    p.spread = aloft ? 1.0f : s == S::Flee ? 0.5f : (s == S::BreatheFire || s == S::Dance) ? 0.7f : 0.0f;
    p.beat = aloft ? 0.5f * std::sin(phase(16.0, t)) : s == S::Dance ? 0.3f * std::sin(dance) : 0.04f * std::sin(phase(1.2, t));
    // While breathing fire the jaw follows the timer up to a limit: a timer of 0.5 gives 0.9 *
    // 0.65 = 0.585, and from about 0.77 on it stays at 0.9.
    p.jaw = s == S::Flee ? 0.4f : s == S::BreatheFire ? 0.9f * std::min(1.3f * c.fire_timer, 1.0f) : 0.0f;
    // Positive angles lift the snout. At rest the head hangs by 0.28; breathing fire with the jaw
    // at 0.9 gives 0.5 - 0.09 - 0.28 = 0.13, slightly upwards.
    p.head_angle = 0.5f * p.raise - 0.1f * p.jaw - 0.28f;
    return p;
}

// Where a leg joins the body, in body units, and its offset within the walk cycle in radians.
struct Leg {
    float u = 0.0f, hip = 0.0f, offset = 0.0f;
};

// Draws one pair of legs, the first in the darker colour. The caller splits the four legs into a
// far pair drawn before the body and a near pair drawn after it, so that the body lies between
// them.
void draw_drake_legs(Mesh& m, const BodyFrame& T, float walk_phase, CreatureState state, const std::array<Leg, 2>& legs,
                     Rgba first, Rgba second, float swing) {
    const bool aloft = state == CreatureState::Airborne || state == CreatureState::Held;
    for (std::size_t i = 0; i < 2; ++i) {
        const Leg& leg = legs[i];
        const Rgba c = i == 0 ? first : second;
        const Rgba ink = premul({c.r, c.g, c.b}, tx::clamp01(c.a));
        // In the air the walk phase is ignored and the legs hold still: the leg with offset 0
        // reaches forward, the other three trail back. On the ground the swing is zero unless the
        // drake walks, which leaves the legs straight under the hips.
        const float beta = aloft ? (leg.offset < 1.5f ? 0.8f : -0.8f) : swing * std::sin(walk_phase + leg.offset);
        const float s = std::sin(beta);
        const Vec2 hip{leg.u, leg.hip}, knee{leg.u + 3.0f + 4.5f * s, leg.hip - 5.5f};
        // A swung foot rises a little, as on an arc: a hip at 12 puts it at 1 when upright and at
        // about 1.76 for a swing of 0.9. The floor of 0 keeps the feet from going under the ground
        // when a bath lowers the hips.
        const float yf = aloft ? leg.hip - 9.9f : std::max(leg.hip - 11.0f + 2.0f * (1.0f - std::cos(beta)), 0.0f);
        const Vec2 foot{leg.u + 9.35f * s, yf};
        band(m, T(hip), T(knee), 5.6f, 3.8f, ink, ink);
        band(m, T(knee), T(foot), 3.8f, 2.6f, ink, ink);
        tri(m, T(foot), T(foot.x + 2.6f, yf - 0.2f), T(foot.x + 1.0f, yf + 0.8f), {0.9f, 0.8f, 0.6f, 1.0f});
    }
}

// Draws one wing from its root at (A, B): a fan of three skin triangles, then four finger bones
// over it, then the trailing edges. The tips are worked out in body units and mapped afterwards,
// so facing left mirrors them with the rest. The far wing has darker colours.
void draw_drake_wing(Mesh& m, const BodyFrame& T, float A, float B, float spread, float beat, bool far) {
    // The wing is never folded away: a spread of 0 still gives a scale of 1.14, a full spread 1.9,
    // which puts the first tip 22.8 or 38 units above the root when the beat is 0.
    const float z = (0.4f * spread + 0.6f) * 1.9f, w = beat;
    const std::array<Vec2, 5> W = {Vec2{A, B}, {A - 9.0f * z, B + 20.0f * z * (1.0f + w)},
                                   {A - 19.0f * z, B + 15.0f * z * (0.75f + 0.8f * w)}, {A - 24.0f * z, B + 6.0f * z + 8.0f * w},
                                   {A - 20.0f * z, B - 3.0f * z + 6.0f * w}};
    std::array<Vec2, 5> P;
    for (std::size_t i = 0; i < 5; ++i) P[i] = T(W[i]);
    const Rgba root = far ? Rgba{0.3f, 0.04f, 0.05f, 1.0f} : Rgba{0.55f, 0.08f, 0.06f, 1.0f};
    const Rgba tip = far ? Rgba{0.5f, 0.1f, 0.06f, 1.0f} : Rgba{0.95f, 0.35f, 0.1f, 1.0f};
    for (std::size_t k = 1; k <= 3; ++k)
        m.tri(tx::vertex(P[0].x, P[0].y, root), tx::vertex(P[k].x, P[k].y, tip), tx::vertex(P[k + 1].x, P[k + 1].y, tip));
    for (std::size_t k = 1; k <= 4; ++k)
        band(m, P[0], P[k], 2.2f, 0.8f, {0.2f, 0.03f, 0.04f, 1.0f}, {0.35f, 0.05f, 0.05f, 1.0f});
    const Rgba edge = far ? Rgba{0.3f, 0.15f, 0.036f, 0.3f} : Rgba{0.75f, 0.375f, 0.09f, 0.75f};
    for (std::size_t k = 1; k <= 3; ++k) {
        // The middle of each edge is pulled towards the root by 8% of the finger's length, which
        // breaks the straight edge into the shallow notch of a bat wing.
        const Vec2 E = T((W[k] + W[k + 1]) * 0.5f + (W[0] - W[k]) * 0.08f);
        band(m, P[k], E, 1.0f, edge);
        band(m, E, P[k + 1], 1.0f, edge);
    }
}

// Draws back to front, and the order matters because later shapes cover earlier ones: far wing,
// far legs, body with its marks and spines, tail flame, near legs, near wing, head.
void draw_standing(Mesh& m, const World& world, const Creature& c, double t) {
    const BodyFrame T{c.x, c.y, c.facing};
    const Pose p = drake_pose(c, t);
    const float b = p.bob, r = p.raise, e = p.tail_shift, k = p.tail_swing, psi = p.tail_phase, d = p.tail_drop;
    // The spine from tail tip to head. Points 0 to 2 sway with phases one radian apart, so the
    // wave runs out towards the tip; points 3 to 8 ride on the bob instead. The raise moves points
    // 6 to 8 forward and up by growing amounts: with a raise of 1 the head goes from (18.5, 27) to
    // (22.5, 33), before the bob.
    const std::array<Vec2, 9> Q = {Vec2{-34.0f + e, 3.0f + d + 0.5f * k * std::sin(psi)},
                                   {-26.0f + e, 7.0f + 0.7f * k * std::sin(psi + 1.0f)},
                                   {-18.0f + e, 9.5f + 0.45f * k * std::sin(psi + 2.0f)},
                                   {-9.0f + e, p.h3 + b},
                                   {0.0f, p.h4 + b},
                                   {8.0f, p.h5 + b},
                                   {12.5f + 1.5f * r, p.h5 + 5.0f + 3.0f * r + b},
                                   {15.5f + 3.0f * r, p.h5 + 10.0f + 5.0f * r + b},
                                   {18.5f + 4.0f * r, p.h5 + 12.5f + 6.0f * r + b}};
    constexpr std::array<float, 9> RADIUS = {0.5f, 1.8f, 3.2f, 6.2f, 7.0f, 6.4f, 4.0f, 3.2f, 3.4f};
    constexpr Rgba DARK{0.26f, 0.04f, 0.05f, 1.0f}, RED{0.7f, 0.11f, 0.06f, 1.0f};

    draw_drake_wing(m, T, 3.0f, p.h5 + b + 1.0f, p.spread, p.beat, true);
    if (!p.reared)
        draw_drake_legs(m, T, c.walk_phase, c.state, {Leg{-8.0f, p.h3 - 1.0f + b, tx::PI}, Leg{9.0f, p.h3 - 1.5f + b, 1.5f * tx::PI}},
                        DARK, RED, p.leg_swing);

    std::array<float, 9> widths;
    std::array<Rgba, 9> back;
    for (std::size_t i = 0; i < 9; ++i) {
        const float fi = static_cast<float>(i);
        widths[i] = 1.5225f * RADIUS[i];
        back[i] = {0.4f + fi / 37.5f, 0.05f + fi / 187.5f, 0.05f + fi / 1125.0f, 1.0f};
    }
    constexpr Rgba GLOW{1.0f, 0.58f, 0.16f, 1.0f}, NECK{0.63f, 0.31f, 0.105f, 1.0f};
    // The tail's belly warms in steps, one sixth and then one third of the way from DARK to GLOW,
    // before the full glow of the trunk; NECK is the midpoint of the same two colours.
    const std::array<Rgba, 9> belly = {DARK, Rgba{0.383333f, 0.13f, 0.068333f, 1.0f}, Rgba{0.506667f, 0.22f, 0.086667f, 1.0f},
                                       GLOW, GLOW, GLOW, GLOW, NECK, NECK};
    body_stroke(m, T, Q, widths, back, belly);

    std::array<Vec2, 9> S;
    for (std::size_t i = 0; i < 9; ++i) S[i] = T(Q[i]);
    // Offsets from the spine are taken on mapped points, so this distance is in DIPs: 0.525 is
    // half a body unit's 1.05.
    auto half = [&](std::size_t i) { return 0.525f * RADIUS[i]; };
    const float g = tx::clamp01(c.glow);
    const Rgba mark = scaled({1.0f, 0.5f + 0.35f * g, 0.1f + 0.3f * g, 1.0f}, tx::clamp01(0.45f * c.glow + 0.55f));
    // Each segment from point 1 on gets a line along its back side; the four from point 3 to point
    // 7 also get a short bar across the belly side, brighter as the creature glows.
    for (std::size_t i = 2; i <= 8; ++i) {
        const float h = half(i - 1);
        const Vec2 n = back_normal(T, S[i] - S[i - 1]);
        band(m, S[i - 1] + n * (0.55f * h), S[i] + n * (0.5f * h), 0.9f, {0.495f, 0.165f, 0.066f, 0.55f});
        if (i >= 4 && i <= 7) {
            const Vec2 M = (S[i - 1] + S[i]) * 0.5f;
            band(m, M - n * (0.3f * h), M - n * (0.9f * h), 0.7f, mark);
        }
    }
    // Each spine stands across the line between its two neighbouring points, which is why the loop
    // must stop short of both ends of the array. Its base starts at 0.8 of the half width, inside
    // the body, so no gap shows; at point 4 the base lies 2.94 DIPs out and the tip 6.825.
    for (std::size_t i = 2; i <= 6; ++i) {
        const Vec2 along = S[i + 1] - S[i - 1];
        const Vec2 n = back_normal(T, along);
        const float len = std::max(tx::length(along), 1.0f);
        const Vec2 dir = along * (1.0f / len);
        const Vec2 base = S[i] + n * (0.8f * half(i));
        tri(m, base - dir * 1.8f, base + dir * 1.8f, S[i] + n * (half(i) + 3.15f) + Vec2{0.0f, -0.5f}, DARK);
    }
    // Shifting the clock by the position keeps drakes at different places from flickering in step.
    draw_flame(m, S[0], t + 0.1 * static_cast<double>(c.x), 0.5f * c.glow + 0.7f);

    if (!p.reared) {
        draw_drake_legs(m, T, c.walk_phase, c.state, {Leg{-6.0f, p.h3 - 1.0f + b, 0.0f}, Leg{11.0f, p.h3 - 1.5f + b, tx::HALF_PI}},
                        DARK, RED, p.leg_swing);
    } else {
        ellipse(m, T(-8.0f, 6.35f / BODY_UNIT), 5.775f, 4.2f, 12, RED);
        band(m, T(-8.0f, 7.0f), T(-4.0f, 0.0f), 4.0f, 2.4f, DARK, DARK);
        band(m, T(9.0f, p.h5 - 3.0f), T(9.5f, 0.0f), 2.6f, 1.8f, RED, RED);
    }
    draw_drake_wing(m, T, 5.0f, p.h5 + b + 1.5f, p.spread, p.beat, false);

    // The head, in a frame at Q8 turned by the head angle.
    const float a = p.head_angle, o = p.jaw;
    const float ca = std::cos(a), sa = std::sin(a);
    const Vec2 centre = Q[8];
    // Maps head coordinates, hp along the snout and hq towards the crown, through the head's turn
    // and then to the screen. Ellipses take their angle separately: screen y points down and
    // facing mirrors x, so that angle is negated and multiplied by the facing.
    auto H = [&](float hp, float hq) { return T(centre.x + hp * ca - hq * sa, centre.y + hp * sa + hq * ca); };
    const float turned = -a * c.facing;
    constexpr Rgba HORN{0.93f, 0.84f, 0.64f, 1.0f}, HORN_SHADE{0.48f, 0.4f, 0.304f, 0.8f}, HEAD{0.62f, 0.09f, 0.06f, 1.0f};
    tri(m, H(1.0f, 2.6f), H(3.4f, 2.2f), H(-6.0f, 7.6f), HORN);
    band(m, H(1.4f, 2.6f), H(-4.0f, 5.8f), 0.6f, HORN_SHADE);
    tri(m, H(-1.2f, 2.6f), H(1.2f, 2.2f), H(-9.3f, 7.2f), HORN);
    band(m, H(-0.8f, 2.6f), H(-6.2f, 5.6f), 0.6f, HORN_SHADE);
    ellipse(m, H(0.0f, 0.0f), 5.46f, 3.885f, 14, HEAD, turned);
    ellipse(m, H(5.6f, -0.8f), 5.04f, 2.625f, 12, HEAD, turned);
    ellipse(m, H(5.0f, -2.8f - 3.4f * o), 4.41f, 1.365f, 10, {0.704f, 0.364f, 0.116f, 1.0f}, -(a - 0.35f * o) * c.facing);
    // A nearly closed jaw shows no mouth. Past 0.15 the fire inside, its halo and three teeth grow
    // with the opening, drawn over the lower jaw that has just been lowered by 3.4 times the same
    // value.
    if (o > 0.15f) {
        ellipse(m, H(5.2f, -1.8f - 1.6f * o), 3.78f, (1.4f * o + 0.9f) * BODY_UNIT, 10, {1.0f, 0.6f, 0.12f, 1.0f});
        const float j = std::min(0.65f * o, 1.0f);
        halo(m, H(9.0f, -1.6f), 14.0f, 12, {j, 0.55f * j, 0.1f * j, 0.55f * j});
        for (const float tp : {3.8f, 5.5f, 7.2f})
            tri(m, H(tp - 0.4f, -1.0f), H(tp + 0.4f, -1.0f), H(tp, -2.4f - o), {1.0f, 0.97f, 0.9f, 1.0f});
    }
    band(m, H(1.2f, 2.0f), H(4.4f, 1.6f), 1.2f, DARK);
    const Vec2 eye = H(2.8f, 0.7f);
    halo(m, eye, 3.6f, 8, {0.7f, 0.56f, 0.14f, 0.385f});
    ellipse(m, eye, 1.575f, 1.26f, 10, {1.0f, 0.86f, 0.2f, 1.0f});
    ellipse(m, eye + Vec2{0.2f * c.facing, 0.0f}, 0.3675f, 1.155f, 6, {0.15f, 0.02f, 0.02f, 1.0f});
    disc(m, H(9.4f, 0.2f), 0.7f, scaled({1.0f, 0.55f, 0.12f, 1.0f}, 0.6f + 0.4f * std::sin(phase(3.0, t))));

    if (c.state == CreatureState::Bathe) draw_creature_glow(m, world, c, t);
}

void draw_sleeping(Mesh& m, const Creature& c, double t) {
    const BodyFrame T{c.x, c.y, c.facing};
    const float z = 0.5f * std::sin(phase(1.3, t));
    tri(m, T(-2.0f, 14.0f + z), T(-12.0f, 11.0f), T(-14.0f, 17.0f + z), {0.5f, 0.07f, 0.06f, 1.0f});
    // The body is one stroke from the tail tip, where the flame burns, over the back and down to
    // the head, with the last two points tucked back underneath. Breathing lifts points 2 and 3
    // fully and point 4 by half, while the points near the ground stay still.
    const std::array<Vec2, 8> P = {Vec2{-14.0f, 3.0f}, {-17.0f, 7.0f}, {-12.0f, 11.0f + z}, {-2.0f, 12.0f + z},
                                   {8.0f, 9.0f + 0.5f * z}, {14.0f, 4.0f}, {10.0f, 1.2f}, {2.0f, 1.0f}};
    constexpr std::array<float, 8> W = {1.5225f * 1.0f, 1.5225f * 4.0f, 1.5225f * 7.0f, 1.5225f * 8.0f,
                                        1.5225f * 7.0f, 1.5225f * 6.0f, 1.5225f * 3.5f, 1.5225f * 1.6f};
    std::array<Rgba, 8> back, belly;
    for (std::size_t i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        back[i] = {0.4f + 0.0325f * fi, 0.05f + 0.00625f * fi, 0.05f + 0.00125f * fi, 1.0f};
    }
    belly.fill({0.7f, 0.315f, 0.105f, 1.0f});
    body_stroke(m, T, P, W, back, belly);
    draw_flame(m, T(-14.0f, 3.0f), t, 0.45f);
    constexpr Rgba HEAD{0.66f, 0.1f, 0.06f, 1.0f};
    ellipse(m, T(13.0f, 4.2f), 5.25f, 3.15f, 12, HEAD);
    ellipse(m, T(18.0f, 3.0f), 3.78f, 2.1f, 10, HEAD);
    band(m, T(12.0f, 5.6f), T(15.5f, 5.2f), 0.9f, {0.7f, 0.49f, 0.14f, 0.7f});
    tri(m, T(11.0f, 6.5f), T(13.5f, 6.8f), T(7.0f, 9.5f), {0.93f, 0.84f, 0.64f, 1.0f});
    draw_sleep_letters(m, t, T(18.0f, 8.0f), T(26.0f, 24.0f), 1.6f, 0.7f);
}

void draw_flat(Mesh& m, const Creature& c, double t) {
    const BodyFrame T{c.x, c.y, c.facing};
    // A quick tremble of half a unit. It moves one back point and the wing's tip, so the drake
    // shivers without sliding on the ground.
    const float z = 0.5f * std::sin(phase(40.0, t));
    const std::array<Vec2, 6> P = {Vec2{-30.0f, 2.0f}, {-20.0f, 4.0f}, {-9.0f, 6.5f}, {2.0f, 8.0f + z}, {11.0f, 8.5f}, {15.0f, 6.0f}};
    constexpr std::array<float, 6> W = {1.5225f * 0.6f, 1.5225f * 2.4f, 1.5225f * 6.0f,
                                        1.5225f * 7.2f, 1.5225f * 6.0f, 1.5225f * 4.0f};
    std::array<Rgba, 6> back, belly;
    for (std::size_t i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        back[i] = {0.38f + 0.04f * fi, 0.05f + fi / 150.0f, 0.05f + fi / 600.0f, 1.0f};
    }
    belly.fill({0.8f, 0.3f, 0.1f, 1.0f});
    body_stroke(m, T, P, W, back, belly);
    draw_flame(m, T(-30.0f, 2.0f), t, 0.5f);
    tri(m, T(2.0f, 9.0f), T(16.0f, 8.0f), T(6.0f, 17.0f + z), {0.55f, 0.08f, 0.06f, 1.0f});
    tri(m, T(2.0f, 9.0f), T(-10.0f, 7.0f), T(6.0f, 17.0f + z), {0.42f, 0.06f, 0.06f, 1.0f});
    const Vec2 eye = T(16.5f, 5.2f);
    halo(m, eye, 3.0f, 8, {0.7f, 0.56f, 0.14f, 0.385f});
    disc(m, eye, 1.2f, {1.0f, 0.86f, 0.2f, 1.0f});
}

}  // namespace

void draw_drake(Mesh& m, const World& world, const Creature& creature, double t) {
    switch (figure_shape(creature.state)) {
        case FigureShape::Sleeping: draw_sleeping(m, creature, t); return;
        case FigureShape::Flat: draw_flat(m, creature, t); return;
        case FigureShape::Standing: draw_standing(m, world, creature, t); return;
    }
}

}  // namespace cindral
