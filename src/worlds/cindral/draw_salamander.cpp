// The salamander: a dark, long-tailed newt with a glowing belly, spots and gills, standing,
// curled up asleep, or pressed flat in fright. Shapes are laid out in body units (u forward,
// v up) and land on the screen through the body frame, which turns with the tilt while the
// salamander climbs; radii and widths stay screen-aligned DIPs.
#include <array>
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

constexpr Rgba DARK{0.11f, 0.09f, 0.14f, 1.0f};

// How far the state and the clock move a standing body off its neutral layout. Lengths are in body
// units and phases in radians; the defaults leave it still.
struct Pose {
    float bob = 0.0f, raise = 0.0f, tail_phase = 0.0f, tail_swing = 0.0f, leg_swing = 0.0f;
};

Pose standing_pose(const Creature& c, double t) {
    using S = CreatureState;
    Pose p;
    const S s = c.state;
    const float dance = phase(9.0, t);
    // The absolute sine bounces twice a turn and never dips below the neutral height; other states
    // breathe by 0.2 either way.
    p.bob = s == S::Dance ? 3.0f * std::fabs(std::sin(dance)) : 0.2f * std::sin(phase(1.5, t));
    // Bathing lowers the spine and hips, but the feet stay at v 0, since the leg code plants them
    // without the bob.
    if (s == S::Bathe) p.bob -= c.sink * 9.0f / BODY_UNIT;
    p.raise = (s == S::Rest || s == S::Watch) ? 5.0f : s == S::Dance ? 2.0f * std::sin(dance) + 2.0f : s == S::Held ? 4.0f : 0.0f;
    const bool quick = s == S::Run || s == S::Flee || s == S::Climb;
    // The tail's wave takes its phase from the walk and not from the clock, so it moves only while
    // walk_phase does, at half the rate outside the quick states.
    p.tail_phase = quick ? c.walk_phase : 0.5f * c.walk_phase;
    p.tail_swing = (quick || s == S::Stroll) ? 2.8f : 0.9f;
    p.leg_swing = quick ? 0.9f : s == S::Stroll ? 0.5f : 0.0f;
    return p;
}

// Draws hip to knee to foot to toe. The offset is the leg's place in the stride and, off the
// ground, also picks which way it hangs.
void draw_salamander_leg(Mesh& m, const BodyFrame& T, const Creature& c, const Pose& pose, float u, float hip,
                         float offset, Rgba colour) {
    const bool dangling = c.state == CreatureState::Airborne || c.state == CreatureState::Held;
    // Of the offsets passed, 0, half pi, pi and one and a half pi, only 0 is under 1.5 and swings
    // forward.
    const float angle = dangling ? (offset < 1.5f ? 0.9f : -0.9f) : pose.leg_swing * std::sin(c.walk_phase + offset);
    const float s = std::sin(angle);
    const Vec2 H = T(u, hip), K = T(u + 3.2f + 3.0f * s, hip - 2.4f);
    // The foot swings further than the knee, 5.5 against 3 units. With the angle at 0 it stands at
    // u + 1, with the toe at u + 4.
    const float fu = u + 1.0f + 5.5f * s;
    const float foot_v = dangling ? hip - 5.0f : 0.0f, toe_v = dangling ? hip - 5.2f : 0.4f;
    const Vec2 F = T(fu, foot_v), toe = T(fu + 3.0f, toe_v);
    const Rgba ink = premul({colour.r, colour.g, colour.b}, tx::clamp01(colour.a));
    band(m, H, K, 4.4f, 3.2f, ink, ink);
    band(m, K, F, 3.2f, 2.2f, ink, ink);
    band(m, F, toe, 1.4f, ink);
}

void draw_standing(Mesh& m, const World& world, const Creature& c, double t) {
    const BodyFrame T = salamander_frame(c);
    const Pose pose = standing_pose(c, t);
    const float a = pose.bob, r = pose.raise, k = pose.tail_swing, ph = pose.tail_phase;
    // The spine runs from the tail's tip at 0 to the head at 7, and the spots, stripe and gills
    // below index into it. A growing phase sends the wave towards the tip; the third point swings
    // half as far, and from the fourth on only bob and raise move the points. At a swing of 2.8
    // the tip's v spans -0.3 to 5.3.
    const std::array<Vec2, 8> P = {Vec2{-31.0f, 2.5f + k * std::sin(ph)},
                                   {-23.0f, 4.5f + k * std::sin(ph + 1.2f)},
                                   {-15.0f, 6.5f + 0.5f * k * std::sin(ph + 2.4f)},
                                   {-8.0f, 7.5f + a},
                                   {0.0f, 8.0f + a},
                                   {8.0f, 8.0f + 0.4f * r + a},
                                   {13.5f, 9.0f + 0.9f * r + a},
                                   {18.0f, 10.0f + r + a}};
    constexpr std::array<float, 8> R = {0.5f, 1.6f, 3.0f, 4.8f, 5.4f, 5.0f, 4.2f, 4.4f};
    const float hip = 7.0f + a;

    constexpr Rgba FAR_LEG{0.165f, 0.125f, 0.18f, 1.0f};
    // The far legs go in before the body, which then covers their hips; the near pair is drawn
    // after it. Each far leg is pi from the near leg beside it, so the two swing in opposition.
    draw_salamander_leg(m, T, c, pose, -8.0f, hip, tx::PI, FAR_LEG);
    draw_salamander_leg(m, T, c, pose, 9.0f, hip, 1.5f * tx::PI, FAR_LEG);

    std::array<float, 8> widths;
    std::array<Rgba, 8> back, belly;
    for (std::size_t i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        widths[i] = 1.785f * R[i];
        // The back starts at DARK on the tail's tip and goes an eighth of the way to FAR_LEG's
        // colour with each point, reaching seven eighths at the head.
        back[i] = {0.11f + 0.006875f * fi, 0.09f + 0.004375f * fi, 0.14f + 0.005f * fi, 1.0f};
        belly[i] = (i >= 3 && i <= 6) ? Rgba{0.911f, 0.441f, 0.104f, 1.0f} : Rgba{0.466f, 0.246f, 0.124f, 1.0f};
    }
    body_stroke(m, T, P, widths, back, belly);

    draw_salamander_leg(m, T, c, pose, -6.0f, hip, 0.0f, DARK);
    draw_salamander_leg(m, T, c, pose, 11.0f, hip, tx::HALF_PI, DARK);

    const float g = tx::clamp01(c.glow);
    const Rgba spot_hue{1.0f, 0.5f + 0.35f * g, 0.1f + 0.3f * g, 1.0f};
    const float pulse = phase(2.2, t);
    // The tail's tip and the head's point get no spot. Each spot is one radian ahead of the one
    // before, so the brightness, 0.4 to 1, ripples along the back.
    for (int i = 1; i <= 6; ++i) {
        const float n = 0.7f + 0.3f * std::sin(pulse + static_cast<float>(i));
        const Vec2 S = T(P[i].x, P[i].y + 0.34f * R[i]);
        const float d = tx::clamp01(0.35f * n * (0.5f + 0.5f * c.glow));
        halo(m, S, 4.2f, 8, {d, 0.65f * d, 0.12f * d, 0.55f * d});
        disc(m, S, 1.2075f * (1.0f - 0.06f * static_cast<float>(i)), scaled(spot_hue, tx::clamp01(n)));
    }
    const Rgba stripe = scaled(spot_hue, tx::clamp01(0.35f + 0.4f * c.glow));
    // The last pass joins points 6 and 7, the end of the array, so the loop can't run further.
    for (int i = 1; i <= 6; ++i)
        band(m, T(P[i].x, P[i].y - 0.2f * R[i]), T(P[i + 1].x, P[i + 1].y - 0.2f * R[i + 1]), 0.7f, stripe);

    const Vec2 tip = T(P[0].x, P[0].y);
    halo(m, tip, 7.0f, 8, {0.55f, 0.2475f, 0.044f, 0.3025f});
    disc(m, tip, 1.3f, {0.9f, 0.765f, 0.36f, 0.9f});

    // Still in body units: each use below adds its offset first and then goes through T, so the
    // head turns with the tilt.
    const Vec2 neck = P[7];
    const Vec2 G = T(neck.x - 0.5f, neck.y + 1.0f);
    const float sway = phase(3.0, t);
    const float betas[3] = {-0.1f, 0.45f, 0.95f};
    for (int j = 0; j < 3; ++j) {
        const float fj = static_cast<float>(j), beta = betas[j];
        // The minus on the cosine points the gills backwards. An angle of 0.95 ends about 7.4
        // units behind the neck and 7.2 above it, before the sway.
        const Vec2 E = T(neck.x - 3.0f - 7.5f * std::cos(beta), neck.y + 1.5f + 7.0f * std::sin(beta) + 0.5f * std::sin(sway + fj));
        band(m, G, E, 1.8f, 0.6f, {1.0f, 0.38f + 0.14f * fj, 0.1f, 1.0f}, {1.0f, 0.85f, 0.4f, 1.0f});
        disc(m, E, 1.3f, {1.0f, 0.8f, 0.35f, 1.0f});
        halo(m, E, 5.0f, 8, {0.35f, 0.175f, 0.035f, 0.1925f});
    }

    // Drawn after the gills, so the head lies over their roots.
    ellipse(m, T(neck.x + 1.0f, neck.y), 6.09f, 3.465f, 14, DARK);
    ellipse(m, T(neck.x + 6.0f, neck.y - 0.5f), 3.99f, 2.415f, 12, {0.22f, 0.16f, 0.22f, 1.0f});
    band(m, T(neck.x + 4.5f, neck.y - 1.6f), T(neck.x + 9.2f, neck.y - 1.2f), 0.7f, {0.8f, 0.4f, 0.08f, 0.8f});
    const Vec2 Q = T(neck.x + 3.2f, neck.y + 1.5f);
    halo(m, Q, 4.0f, 8, {0.75f, 0.6f, 0.15f, 0.4125f});
    ellipse(m, Q, 1.995f, 1.68f, 10, {1.0f, 0.86f, 0.2f, 1.0f});
    // The pupil's shift is added after T, in screen DIPs, so it must carry the facing itself.
    ellipse(m, Q + Vec2{0.3f * c.facing, 0.0f}, 0.42f, 1.575f, 6, {0.12f, 0.02f, 0.02f, 1.0f});

    if (c.state == CreatureState::Bathe) draw_creature_glow(m, world, c, t);
}

void draw_sleeping(Mesh& m, const Creature& c, double t) {
    const BodyFrame T = salamander_frame(c);
    const float s = std::sin(phase(1.4, t));
    // Only the two highest points take the breath. The spots below add the same 0.4 * s, which
    // keeps them at a fixed height on the moving back.
    const std::array<Vec2, 8> P = {Vec2{-6.0f, 2.0f}, {-14.0f, 3.5f},       {-14.0f, 8.0f}, {-5.0f, 9.0f + 0.4f * s},
                                   {5.0f, 7.0f + 0.4f * s}, {11.0f, 3.5f}, {8.0f, 1.5f},   {0.0f, 1.5f}};
    constexpr std::array<float, 8> W = {1.785f * 1.0f, 1.785f * 3.0f, 1.785f * 5.0f, 1.785f * 6.0f,
                                        1.785f * 5.6f, 1.785f * 4.0f, 1.785f * 2.4f, 1.785f * 1.0f};
    std::array<Rgba, 8> back, belly;
    back.fill(DARK);
    belly.fill({0.555f, 0.285f, 0.12f, 1.0f});
    body_stroke(m, T, P, W, back, belly);
    const Rgba spot = scaled({1.0f, 0.6f, 0.15f, 1.0f}, tx::clamp01(0.7f + 0.3f * s));
    disc(m, T(-9.0f, 10.0f + 0.4f * s), 1.1f, spot);
    disc(m, T(-2.0f, 10.5f + 0.4f * s), 1.1f, spot);
    disc(m, T(4.0f, 8.5f + 0.4f * s), 1.1f, spot);
    halo(m, T(-6.0f, 2.0f), 6.0f, 8, {0.4f, 0.18f, 0.032f, 0.22f});
    // The head sits by the spine's sixth point, not at its end: the last two points taper back
    // beneath the body.
    ellipse(m, T(12.0f, 3.0f), 5.25f, 2.94f, 12, DARK);
    band(m, T(11.0f, 4.2f), T(14.0f, 4.0f), 0.9f, {0.7f, 0.49f, 0.14f, 0.7f});
    draw_sleep_letters(m, t, T(16.0f, 6.0f), T(24.0f, 20.0f), 1.5f, 0.6f);
}

void draw_flat(Mesh& m, const Creature& c, double t) {
    const BodyFrame T = salamander_frame(c);
    // A fast tremble that moves just the fourth spine point, by 0.4 units.
    const float w = std::sin(phase(40.0, t));
    const std::array<Vec2, 6> P = {Vec2{-28.0f, 1.5f}, {-18.0f, 3.0f}, {-8.0f, 4.5f},
                                   {2.0f, 5.0f + 0.4f * w}, {10.0f, 4.5f}, {15.0f, 3.5f}};
    constexpr std::array<float, 6> W = {1.785f * 0.5f, 1.785f * 2.0f, 1.785f * 4.6f,
                                        1.785f * 5.4f, 1.785f * 4.6f, 1.785f * 3.8f};
    std::array<Rgba, 6> back, belly;
    back.fill(DARK);
    belly.fill({0.555f, 0.285f, 0.12f, 1.0f});
    body_stroke(m, T, P, W, back, belly);
    for (const float u : {-8.0f, 0.0f, 8.0f}) disc(m, T(u, 7.2f), 1.0f, {0.9f, 0.54f, 0.135f, 0.9f});
    const Vec2 eye = T(15.5f, 4.2f);
    halo(m, eye, 3.4f, 8, {0.7f, 0.56f, 0.14f, 0.385f});
    disc(m, eye, 1.3f, {1.0f, 0.86f, 0.2f, 1.0f});
}

}  // namespace

// Every pose draws through this frame. A tilt either way shifts the origin by up to 6 DIPs in y,
// in full from a quarter turn: an eighth of a turn gives 3. Tilts of 0.05 or less shift nothing
// unless it is climbing.
BodyFrame salamander_frame(const Creature& c) {
    const float th = c.tilt;
    const bool lifted = std::fabs(th) > 0.05f || c.state == CreatureState::Climb;
    const float lift = lifted ? 6.0f * std::min(std::fabs(th) / tx::HALF_PI, 1.0f) : 0.0f;
    return BodyFrame{c.x, c.y + lift, c.facing, std::cos(th), std::sin(th)};
}

void draw_salamander(Mesh& m, const World& world, const Creature& creature, double t) {
    // With no default, a compiler can warn when a new FigureShape has no case here.
    switch (figure_shape(creature.state)) {
        case FigureShape::Sleeping: draw_sleeping(m, creature, t); return;
        case FigureShape::Flat: draw_flat(m, creature, t); return;
        case FigureShape::Standing: draw_standing(m, world, creature, t); return;
    }
}

}  // namespace cindral
