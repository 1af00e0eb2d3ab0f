// A horse from the side, moved only by its pose: the gait blends stand, walk, trot and gallop;
// rearing turns the whole figure about the hind hooves, bucking pitches the trunk about the
// forehand, lying down kneels and then stretches out. The far legs go behind the trunk, the
// near legs in front of it, the neck, head and tack last.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/figure_kit.h"
#include "worlds/dustmere/figures.h"

namespace dustmere {

using namespace figure;

namespace {

// R(t) about a pivot.
Vec2 turned(Vec2 p, Vec2 pivot, float c, float s) {
    // Cosine and sine are passed in so that one pair serves many points and a caller can turn the
    // other way by negating s. With y downward a positive angle turns clockwise on screen: for c =
    // 0, s = 1 a point 10 right of the pivot goes 10 below it.
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

// The three frames of one call: the figure frame placed (reared, mirrored, scaled), the body
// frame carried by the trunk (sway, bob, breath, kneel, pitch) and the head frame at the poll.
struct HorseFrames {
    // The defaults leave points unturned, so draw_horse fills the reared and pitched parts just
    // when the pose needs them. Both flags spare the unneeded turn.
    float x = 0.0f, y = 0.0f, facing = 1.0f, scale = 1.0f;
    float rear_c = 1.0f, rear_s = 0.0f;
    bool reared = false;
    float sway_c = 1.0f, sway_s = 0.0f;
    float lower = 0.0f;  // bob - 8 + 9 kneel + 12 down
    float breath = 0.0f;
    float pitch_c = 1.0f, pitch_s = 0.0f;
    bool pitched = false;
    // Given in body coordinates, so the head follows whatever moves the trunk.
    Vec2 poll;
    float head_c = 1.0f, head_s = 0.0f;

    Vec2 place(Vec2 p) const {
        // The pivot is on the ground at the hind hooves, and the negated sine lifts the forehand.
        // It happens before mirroring, so a horse facing either way rears backward: at 0.5 radians
        // the point (20, 0) rises by 50 * 0.48 = 24 units.
        if (reared) p = turned(p, {-30.0f, 0.0f}, rear_c, -rear_s);
        return {x + p.x * facing * scale, y + p.y * scale};
    }
    // A body-frame point in the figure frame, before placing.
    Vec2 body(Vec2 p) const {
        // Sway turns about (0, -34), so heights are first taken from there. A resting hip at -31
        // gives v = 3 and ends at 3 - 34 - 8 = -39, the -8 coming from lower.
        const float py = p.y + 34.0f;
        const float u = p.x * sway_c - py * sway_s, v = p.x * sway_s + py * sway_c;
        // Breathing stretches downward from v = -22, which is height -56, just above the back. The
        // belly at -21.5 has v = 12.5 and so moves most, 34.5 * 0.012 = 0.41 units at full breath.
        Vec2 q{u, v - 34.0f + lower + (v + 22.0f) * breath};
        // The pivot is the ground below the forehand, so a positive pitch throws up the rump
        // behind it. It follows the sway and lowering, which it therefore carries along.
        if (pitched) q = turned(q, {20.0f, 0.0f}, pitch_c, pitch_s);
        return q;
    }
    Vec2 body_point(Vec2 p) const { return place(body(p)); }
    // The head is turned about the poll first, then goes through the body frame and the placing,
    // so sway, buck and rearing reach it without further code.
    Vec2 head_point(Vec2 p) const { return body_point({poll.x + p.x * head_c - p.y * head_s, poll.y + p.x * head_s + p.y * head_c}); }
};

// These three small callables let the same drawing helpers work in any of the frames. They hold a
// pointer and copy nothing, so the HorseFrames must outlive them and be filled in before a point
// is asked for.
struct Placed {
    const HorseFrames* f;
    Vec2 operator()(Vec2 p) const { return f->place(p); }
};
struct Body {
    const HorseFrames* f;
    Vec2 operator()(Vec2 p) const { return f->body_point(p); }
};
struct Head {
    const HorseFrames* f;
    Vec2 operator()(Vec2 p) const { return f->head_point(p); }
};

constexpr Rgba HOOF{0.12f, 0.09f, 0.07f, 1.0f};

// One leg from its figure-frame polyline (hip, stifle, hock, hoof for a hind leg; hip, knee,
// hoof for a fore leg), placed, with its hoof along the last segment.
void draw_horse_leg(Mesh& m, float o, const HorseFrames& f, std::span<const Vec2> leg, bool fore, Rgba U, Rgba lower) {
    const float S = f.scale;
    // Room for four joints, the most a leg has; a longer span would write past the end. The joints
    // are placed here, so everything below works in placed coordinates and scales its widths by S.
    std::array<Vec2, 4> p;
    for (std::size_t i = 0; i < leg.size(); ++i) p[i] = f.place(leg[i]);
    // Each bone is a stroke of its own, so the colour can change sharply at the joint where a sock
    // begins. The dots added afterwards cover the seams between bones.
    const auto bone = [&](Vec2 a, Vec2 b, float w0, float w1, Rgba a0, Rgba a1, Rgba side_b) {
        const std::array<Vec2, 2> pts{a, b};
        stroke(m, o, pts, std::array<float, 2>{w0, w1}, std::array<Rgba, 2>{a0, a1}, std::array<Rgba, 2>{side_b, side_b});
    };
    Vec2 end, from;
    if (!fore) {
        bone(p[0], p[1], 12.0f * S, 9.0f * S, shade(1.08f, U), U, shade(0.8f, U));
        bone(p[1], p[2], 9.0f * S, 5.6f * S, U, shade(0.95f, U), shade(0.8f, U));
        bone(p[2], p[3], 5.0f * S, 4.0f * S, lower, lower, shade(0.78f, lower));
        dot(m, o, p[2].x, p[2].y, 3.0f * S, shade(0.95f, U));
        from = p[2];
        end = p[3];
    } else {
        bone(p[0], p[1], 8.6f * S, 5.4f * S, shade(1.06f, U), U, shade(0.8f, U));
        bone(p[1], p[2], 5.4f * S, 4.2f * S, lower, lower, shade(0.78f, lower));
        dot(m, o, p[1].x, p[1].y, 0.62f * 5.4f * S, shade(0.92f, U));
        from = p[1];
        end = p[2];
    }
    const Vec2 dv = end - from;
    // The floor of 0.01 avoids a division by zero when the last joint and the hoof coincide.
    const float len = std::max(length(dv), 0.01f);
    const Vec2 d = dv * (1.0f / len), n{-d.y, d.x};
    const Vec2 A = end + (1.9f * S) * n, B = end - (1.9f * S) * n;
    // The hoof continues the last bone, 2.6 long and flaring from 3.8 wide at the top to 5.6 at
    // the sole. Built from d and n, it tilts with the leg.
    const Vec2 D = A + (0.9f * S) * n + (2.6f * S) * d, C = B - (0.9f * S) * n + (2.6f * S) * d;
    tx::push_triangle(m, o, tx::vertex(B.x, B.y, HOOF), tx::vertex(A.x, A.y, HOOF), tx::vertex(D.x, D.y, HOOF));
    tx::push_triangle(m, o, tx::vertex(B.x, B.y, HOOF), tx::vertex(D.x, D.y, HOOF), tx::vertex(C.x, C.y, HOOF));
}

// The fraction of v in [0, 1), less 1 past a half: the shorter way round the cycle.
float wrap_half(float v) {
    // For example 0.75 gives -0.25 and -0.38 stays -0.38, while exactly one half stays 0.5.
    const float f = fract(v);
    return f > 0.5f ? f - 1.0f : f;
}

// The gait's blends and what they move: the trunk's bob and sway, and each hoof's place in
// its cycle, then moved by rearing, bucking, pawing and lying down.
struct HorseGait {
    // The three blends overlap rather than exclude one another: a galloping horse still has its
    // walk and trot blends raised, and the formulas below rely on that.
    float walk, trot, gallop;
    float bob, kneel, down, sway, pitch;
    std::array<Vec2, 4> hooves;
};

// Both horse_hooves and draw_horse call this, so the hooves reported to a caller are those that
// are drawn. It depends on nothing but the pose.
HorseGait horse_gait(const HorsePose& pose) {
    const double t = pose.time;
    const auto wave = [t](double rate, float shift = 0.0f) { return std::sin(tx::clock_angle(rate * t) + shift); };
    HorseGait g;
    // The arguments run from 0 to 1 between speeds 4 and 30 for the walk, 55 and 100 for the trot,
    // 130 and 200 for the gallop.
    g.walk = ss((pose.speed - 4.0f) / 26.0f);
    g.trot = ss((pose.speed - 55.0f) / 45.0f);
    g.gallop = ss((pose.speed - 130.0f) / 70.0f);
    const float walk = g.walk, trot = g.trot, gallop = g.gallop, fast = std::max(trot, gallop);
    // The share of the cycle a hoof spends on the ground: 0.75 walking, 0.6 at a full trot, 0.36
    // at a full gallop. It thus stays off 0 and 1, which the two divisions by stance and 1 -
    // stance below need.
    const float stance = tx::lerp(0.75f - 0.15f * trot, 0.36f, gallop);
    // Half the length of a step. The walk's 13 is cancelled as fast reaches 1, so the values are
    // 13, 18 and 26 for full walk, trot and gallop; lift goes 5, 9 and 15 in the same way.
    const float stride = 13.0f * walk + (8.0f * gallop + 18.0f - 13.0f * walk) * fast;
    const float lift = 5.0f * walk + (6.0f * gallop + 9.0f - 5.0f * walk) * fast;
    const float cycle = fract(pose.phase);
    // The trunk bobs twice a cycle, but once when the gallop dominates. Walking gives at most 0.4
    // * 2.6 = 1.04 units.
    g.bob = -2.6f * std::max(trot, 0.4f * walk) * std::sin(TWO_PI * (gallop > 0.5f ? 1.0f : 2.0f) * cycle);
    // One value drives two stages: the first half of lie kneels and the second stretches out. At
    // 0.75 kneel is 1 and down is 0.5.
    g.kneel = clamp01(2.0f * pose.lie);
    g.down = clamp01(2.0f * pose.lie - 1.0f);
    // A positive sway dips the forehand, so kneeling adds 0.16 and the front goes down first.
    // Stretching out takes 0.26 away again, ending at -0.10.
    g.sway = 0.05f * gallop * std::sin(TWO_PI * cycle) + 0.16f * g.kneel - 0.26f * g.down;
    g.pitch = 0.62f * pose.buck;
    const float pitch_c = std::cos(g.pitch), pitch_s = std::sin(g.pitch);

    // A walk of four beats, a trot of diagonal pairs, a gallop with its beats spread.
    constexpr float GALLOP_AT[4] = {0.0f, 0.12f, 0.52f, 0.64f};
    // Hooves are ordered near hind, far hind, near fore, far fore. Walking gives 0, 0.5, 0.25,
    // 0.75; a full trot shifts the fore legs by a quarter to 0.5 and 0, so each lands with the
    // opposite hind leg.
    const float bases[4] = {0.0f, 0.5f, fract(0.25f + 0.25f * trot), fract(0.75f + 0.25f * trot)};
    const float paw_wave = wave(7.0), scrabble = std::fabs(wave(9.0));
    for (std::size_t i = 0; i < 4; ++i) {
        const bool fore = i >= 2;
        const float fi = static_cast<float>(i);
        // The offset moves to its gallop value the short way round. The far fore leg goes from 0
        // at a trot to 0.64 by stepping back 0.36, so half way it is at 0.82 and not at 0.32.
        const float offset = fract(bases[i] + gallop * wrap_half(GALLOP_AT[i] - bases[i]));
        const float c = fract(offset + pose.phase);
        float u = 0.0f, lh = 0.0f;
        if (c < stance) {
            // On the ground the hoof slides evenly from 1 to -1, front to back under the trunk. In
            // the air it returns from -1 to 1 along a sine arc, so position and height meet
            // without a jump at both ends.
            u = 1.0f - 2.0f * c / stance;
        } else {
            const float s = (c - stance) / (1.0f - stance);
            u = 2.0f * s - 1.0f;
            lh = -lift * std::sin(PI * s);
        }
        Vec2 hoof{(fore ? 20.0f : -23.0f) + u * stride, lh};
        if (pose.rear > 0.01f) {
            if (fore) {
                const float sw = wave(6.0, fi);
                // Rearing draws the fore hooves toward (30, -30), where they paddle; fi shifts the
                // sine so that the two are out of step. The blend replaces the gait's place, so at
                // rear = 1 nothing of the stride is left.
                hoof.x += (3.0f * sw + 30.0f - hoof.x) * pose.rear;
                hoof.y += (-1.5f * sw - 30.0f - hoof.y) * pose.rear;
            } else {
                // The hind hooves gather near x = -30, the point about which place() turns the
                // reared figure, so they stay close to the ground.
                hoof.x += ((i == 0 ? -29.0f : -26.0f) - hoof.x) * 0.9f * pose.rear;
            }
        }
        if (!fore && pose.buck > 0.01f) {
            // The hind hooves turn with the same pitch and pivot as the trunk, then kick a further
            // 9 or 12 back and 2 up. Without the shared turn the legs would trail behind the
            // rising rump.
            const Vec2 kicked = turned(hoof, {20.0f, 0.0f}, pitch_c, pitch_s);
            hoof = toward(hoof, {kicked.x - (i == 1 ? 12.0f : 9.0f), kicked.y - 2.0f}, pose.buck);
        }
        if (i == 2 && pose.paw > 0.01f) {
            // Only the near fore leg paws. It reaches up to 5 forward through the whole wave but
            // is lifted, up to 13, just in the positive half, so the other half scrapes the
            // ground.
            hoof.x += (0.5f + 0.5f * paw_wave) * 5.0f * pose.paw;
            hoof.y -= std::max(paw_wave, 0.0f) * 13.0f * pose.paw;
        }
        if (pose.lie > 0.01f) {
            if (fore) {
                // The fore hooves fold under at (24, -9) while kneeling and then slide out ahead.
                // The order matters, since the second blend starts from the folded place.
                hoof = toward(hoof, {24.0f, -9.0f}, g.kneel);
                hoof = toward(hoof, {38.0f + 4.0f * (fi - 2.0f), -3.0f - 2.0f * (fi - 2.0f)}, g.down);
            } else {
                // Down is 0 for the first half of lie, so the hind hooves keep their place while
                // the horse kneels. The scrabbling dies out as down reaches 1.
                hoof = toward(hoof, {-44.0f - 4.0f * fi, -3.0f - 2.0f * fi - 3.0f * scrabble * (1.0f - g.down)}, g.down);
            }
        }
        hoof.y -= 1.0f;
        g.hooves[i] = hoof;
    }
    return g;
}

// A sine at rate (Hz times 2 pi, see tx::clock_angle) of the horse's clock, shifted.
float wave_at(double t, double rate, float shift = 0.0f) { return std::sin(tx::clock_angle(rate * t) + shift); }

// The coat's colours as one horse is lit, and the coat's own opacities.
struct HorseInk {
    Rgba B, M, P;  // body, mane, pale belly
    // Clamped copies of the coat's alphas. The translucent overlays multiply their own opacity by
    // these, so a fainter coat gets fainter patches and shading.
    float body_a = 1.0f, mane_a = 1.0f, pale_a = 1.0f;
};

// The tail, lifted by speed and temper, swaying and bent by the wind w, with two strands.
void draw_tail(Mesh& m, float o, const Body& Bd, const HorsePose& pose, const HorseInk& ink, float w, float S) {
    const double t = pose.time;
    const auto wave = [t](double rate, float shift) { return wave_at(t, rate, shift); };
    const Rgba M = ink.M;
    const float mane_a = ink.mane_a;
    std::array<Vec2, 8> tail;
    // The strongest cause wins and they are not added up, so a horse that bucks at speed does not
    // lift its tail beyond 1.
    const float lift_t = std::max({ss((pose.speed - 20.0f) / 150.0f), 0.4f * pose.rear, 0.9f * pose.buck, 0.7f * pose.paw});
    // The root lies inside the trunk's outline. As the tail is drawn first, the trunk covers the
    // joint.
    tail[0] = Bd({-30.0f, -44.0f});
    {
        Vec2 q{-34.0f, -43.0f};
        tail[1] = Bd(q);
        // The angle is measured from straight down, positive toward the rear. At rest it is 0.22,
        // nearly hanging; at full lift it is 1.30, nearly level.
        float a = 1.08f * lift_t + 0.22f;
        const float swing = 0.11f * lift_t + 0.05f;
        for (int k = 0; k < 6; ++k) {
            // The angle builds up from link to link, so the wind and the bend of 0.04 curl the
            // tail more toward its tip. Shifting the wave by 0.9 a link makes the swing travel
            // along it.
            a += wave(3.2, 0.9f * static_cast<float>(k)) * swing + w + 0.04f;
            q = q + Vec2{-8.0f * std::sin(a), 8.0f * std::cos(a)};
            // q advances in body units and is converted point by point. Going on from the
            // converted point would apply the frames twice.
            tail[static_cast<std::size_t>(k) + 2] = Bd(q);
        }
    }
    {
        std::array<float, 8> widths{5.0f, 6.0f, 8.0f, 9.0f, 9.0f, 7.0f, 4.5f, 1.5f};
        for (float& v : widths) v *= S;
        std::array<Rgba, 8> a, b;
        for (std::size_t k = 0; k < 8; ++k) {
            a[k] = k % 2 == 0 ? M : shade(1.1f, M);
            b[k] = shade(0.7f, M);
        }
        stroke(m, o, tail, widths, a, b);
        std::array<Rgba, 7> strand_a, strand_b;
        strand_a.fill(at_alpha(shade(1.5f, M), clamp01(0.55f * mane_a)));
        strand_b.fill(CLEAR);
        for (const float g : {-1.0f, 1.0f}) {
            std::array<Vec2, 7> pts;
            std::array<float, 7> sw;
            for (std::size_t k = 1; k < 8; ++k) {
                // The strands spread from the middle line in placed units, 0.56 at k = 1 and 3.92
                // at the tip, both times S. They skip the hidden root, hence the index k - 1.
                pts[k - 1] = tail[k] + Vec2{0.0f, 0.56f * static_cast<float>(k) * g * S};
                sw[k - 1] = 0.28f * widths[k];
            }
            stroke(m, o, pts, sw, strand_a, strand_b);
        }
    }

}

// The trunk, pinto patches, belly, the light along the back, shoulder and haunch.
void draw_trunk(Mesh& m, float o, const Body& Bd, const HorseCoat& coat, const HorseInk& ink, float glow, float S) {
    const Rgba B = ink.B, M = ink.M, P = ink.P;
    const float body_a = ink.body_a, mane_a = ink.mane_a, pale_a = ink.pale_a;
    // The outline runs from the croup along the back to the chest and returns under the belly. The
    // pinto patches reuse it as their shape, so changing a point here alters them too.
    constexpr std::array<Vec2, 15> TRUNK = {{{-31.0f, -46.0f},
                                             {-22.0f, -50.5f},
                                             {-12.0f, -49.5f},
                                             {0.0f, -48.5f},
                                             {10.0f, -51.5f},
                                             {18.0f, -50.0f},
                                             {24.5f, -43.0f},
                                             {27.0f, -33.5f},
                                             {23.0f, -25.5f},
                                             {13.0f, -22.0f},
                                             {1.0f, -21.5f},
                                             {-11.0f, -23.5f},
                                             {-21.0f, -27.0f},
                                             {-31.0f, -32.0f},
                                             {-36.0f, -39.0f}}};
    fan(m, o, Bd, {-2.0f, -38.0f}, TRUNK, shade(1.12f, B), shade(0.8f, B));
    if (coat.patches != 0) {
        struct Patch {
            Vec2 c;
            float s, t;
        };
        constexpr Patch PATCHES[3] = {{{-14.0f, -39.0f}, 0.62f, 0.4f}, {{8.0f, -35.0f}, 0.5f, -0.5f}, {{-26.0f, -34.0f}, 0.4f, 1.0f}};
        const Rgba pc = at_alpha(M, clamp01(0.95f * mane_a)), pr = at_alpha(shade(0.8f, M), clamp01(0.95f * mane_a));
        for (const Patch& p : PATCHES) {
            const float c = std::cos(p.t), s = std::sin(p.t);
            std::array<Vec2, 15> rim;
            for (std::size_t i = 0; i < TRUNK.size(); ++i) {
                const float dx = TRUNK[i].x - p.c.x, dy = TRUNK[i].y - p.c.y;
                // A patch is the trunk's outline taken about the patch's centre, turned by t,
                // shrunk by s and flattened to 0.8 in height. The first one is thus 0.62 of the
                // trunk's size, turned by 0.4.
                rim[i] = {p.c.x + (dx * c - dy * s) * p.s, p.c.y + (dx * s + dy * c) * p.s * 0.8f};
            }
            fan(m, o, Bd, p.c, rim, pc, pr);
        }
    }
    soft_fan(m, o, Bd, {0.0f, -26.0f},
             {Vec2{-14.0f, -25.0f}, {-2.0f, -22.5f}, {12.0f, -23.0f}, {22.0f, -27.0f}, {14.0f, -30.0f}, {0.0f, -29.5f}, {-14.0f, -30.5f}},
             at_alpha(P, clamp01(0.55f * pale_a)));
    {
        // The light grows with glow, from 0.3 at none to 0.55 at glow 1, and the lower green and
        // blue make it warm. The ribbon follows the trunk's top points slightly above them and is
        // clear on its other side.
        const float h = clamp01(0.25f * glow + 0.3f);
        const Rgba sheen{h, 0.86f * h, 0.6f * h, h};
        ribbon<Body, 6>(m, o, Bd, {Vec2{-30.0f, -46.5f}, {-22.0f, -50.8f}, {-12.0f, -49.8f}, {0.0f, -48.8f}, {10.0f, -51.8f}, {17.0f, -50.5f}},
                        {1.0f * S, 2.4f * S, 2.6f * S, 2.6f * S, 2.4f * S, 1.2f * S}, {sheen, sheen, sheen, sheen, sheen, sheen},
                        {CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, CLEAR});
    }
    soft_fan(m, o, Bd, {14.0f, -38.0f}, {Vec2{8.0f, -46.0f}, {19.0f, -44.0f}, {22.0f, -34.0f}, {14.0f, -27.0f}, {8.0f, -33.0f}},
             at_alpha(shade(1.1f, B), clamp01(0.35f * body_a)));
    soft_fan(m, o, Bd, {-22.0f, -38.0f}, {Vec2{-31.0f, -44.0f}, {-20.0f, -47.0f}, {-12.0f, -38.0f}, {-18.0f, -29.0f}, {-30.0f, -34.0f}},
             at_alpha(shade(1.12f, B), clamp01(0.3f * body_a)));

}

// The neck from the withers to the poll (at neck angle neck_a), and the mane along it.
void draw_neck(Mesh& m, float o, const Body& Bd, const HorseFrames& f, const HorsePose& pose, const HorseInk& ink, float neck_a,
               float w) {
    const double t = pose.time;
    const auto wave = [t](double rate, float shift) { return wave_at(t, rate, shift); };
    const Rgba B = ink.B, M = ink.M;
    const float nc = std::cos(neck_a), ns = std::sin(neck_a), S = f.scale;
    const Vec2 poll = f.poll;
    // The neck's direction is (nc, -ns), so the points multiplied by nc and ns swing with the neck
    // angle while the last ones stay on the chest. The centre lies midway from withers to poll, 4
    // lower, to remain inside as the neck turns.
    fan(m, o, Bd, {(poll.x + 18.0f) / 2.0f, (poll.y - 46.0f) / 2.0f + 4.0f},
        {Vec2{18.0f, -46.0f}, {17.0f + 5.0f * nc, -49.0f - 5.0f * ns}, {18.0f + 14.0f * nc, -46.0f - 14.0f * ns - 2.0f * (1.0f - pose.head_low)},
         poll, {poll.x - 2.0f + 4.0f * std::max(neck_a - 0.5f, 0.0f), poll.y + 7.0f}, {poll.x - 6.0f * nc + 1.0f, poll.y + 11.0f + 5.0f * ns},
         {24.0f, -30.0f}, {22.0f, -38.0f}},
        shade(1.1f, B), shade(0.78f, B));
    {
        const float blown = ss((pose.speed - 10.0f) / 160.0f);
        const float back = 2.6f * blown;
        std::array<Vec2, 5> mane;
        for (int k = 0; k < 5; ++k) {
            const float tk = static_cast<float>(k) / 4.0f;
            const float wk = wave(3.0, static_cast<float>(k)) * (2.5f * blown + 0.8f) + w;
            // The lock points run from the poll at tk = 0 to the withers at tk = 1. Speed pushes
            // the poll end back by the full amount and the withers end by half.
            mane[static_cast<std::size_t>(k)] = {poll.x + tk * (18.0f - poll.x) - 2.0f - (1.0f - tk / 2.0f) * back + 0.25f * wk,
                                                 poll.y + tk * (-46.0f - poll.y) - 2.5f - 1.5f * std::sin(PI * tk) + 0.3f * (1.0f - tk) * wk};
        }
        const Rgba a = shade(1.12f, M), b = shade(0.72f, M);
        ribbon<Body, 5>(m, o, Bd, mane, {3.0f * S, 6.5f * S, 7.5f * S, 6.5f * S, 4.0f * S}, {a, a, a, a, a}, {b, b, b, b, b});
    }

}

// Head, muzzle, jaw, nostril, eye, ear, forelock.
void draw_head(Mesh& m, float o, const Head& Hd, const HorsePose& pose, const HorseInk& ink, float facing, float S, float night,
               float glow) {
    const Rgba B = ink.B, M = ink.M;
    const float body_a = ink.body_a;
    fan(m, o, Hd, {8.0f, 3.0f},
        {Vec2{-1.0f, -3.0f}, {6.0f, -3.2f}, {14.0f, -0.5f}, {20.0f, 3.4f}, {22.5f, 6.2f}, {21.8f, 9.4f}, {17.0f, 10.4f}, {11.0f, 9.2f},
         {6.0f, 8.2f}, {1.0f, 5.6f}, {-2.0f, 1.0f}},
        shade(1.12f, B), shade(0.8f, B));
    // The darker muzzle repeats three points of the head's outline, (22.5, 6.2), (21.8, 9.4) and
    // (17, 10.4), so that their edges coincide. Change both together.
    fan(m, o, Hd, {19.5f, 7.0f}, {Vec2{16.0f, 3.4f}, {20.5f, 3.4f}, {22.5f, 6.2f}, {21.8f, 9.4f}, {17.0f, 10.4f}, {16.0f, 7.0f}},
        lit(0.3f, 0.2f, 0.17f, night, glow), lit(0.18f, 0.12f, 0.1f, night, glow));
    soft_fan(m, o, Hd, {8.0f, 7.5f}, {Vec2{1.0f, 5.6f}, {6.0f, 8.2f}, {11.0f, 9.2f}, {14.0f, 6.0f}, {7.0f, 4.0f}},
             at_alpha(shade(0.7f, B), clamp01(0.5f * body_a)));
    disc(m, o, Hd, {20.4f, 5.6f}, 0.9f * S, Rgba{0.0475f, 0.0285f, 0.0285f, 0.95f}, Rgba{0.0475f, 0.0285f, 0.0285f, 0.95f});
    const Vec2 eye = Hd({9.0f, 0.8f});
    if (pose.eyes_shut < 0.5f) {
        tx::push_disc(m, o, eye.x, eye.y, 1.7f * S, Rgba{0.12f, 0.07f, 0.05f, 1.0f}, Rgba{0.02f, 0.01f, 0.01f, 1.0f}, 8);
        // The highlight is offset after the eye has been placed, so facing has to be applied by
        // hand to keep it toward the nose.
        dot(m, o, eye.x + 0.4f * facing, eye.y - 0.5f, 0.5f * S, Rgba{0.9f, 0.9f, 0.9f, 0.9f});
    } else {
        tx::push_segment(m, o, eye.x - 1.4f * S, eye.y, eye.x + 1.4f * S, eye.y, 0.8f * S, Rgba{0.05f, 0.03f, 0.02f, 1.0f});
    }
    {
        // The ear's value shifts its tip along the head, forward when positive, while the base
        // stays put. The front corner takes the coat's colour and blends the ear into the head.
        const Vec2 a = Hd({-1.5f, -3.0f}), tip = Hd({pose.ear - 3.0f, -11.0f}), b = Hd({2.5f, -4.2f});
        tx::push_triangle(m, o, tx::vertex(a.x, a.y, M), tx::vertex(tip.x, tip.y, shade(1.2f, M)), tx::vertex(b.x, b.y, B));
    }
    {
        const Rgba b = shade(0.7f, M);
        ribbon<Head, 3>(m, o, Hd, {Vec2{1.0f, -3.2f}, {4.5f, -1.5f}, {7.0f, 3.0f}}, {2.8f * S, 2.4f * S, 0.8f * S}, {M, M, M}, {b, b, b});
    }

}

// The tack: a bridle on any tacked horse, then the harness of a coach horse or the saddle.
void draw_tack(Mesh& m, float o, const Head& Hd, const Body& Bd, Tack tack, float S, float night, float glow) {
    if (tack != Tack::Bare) {
        const Rgba strap = lit(0.3f, 0.17f, 0.09f, night, glow);
        // The bridle uses the head frame and the rest of the tack the body frame, so the straps
        // follow a lowered head while the saddle or harness stays with the trunk.
        line(m, o, Hd, {6.0f, 8.0f}, {8.5f, -2.0f}, 0.9f * S, strap);
        line(m, o, Hd, {15.0f, 8.8f}, {14.5f, 0.0f}, 0.9f * S, strap);
        line(m, o, Hd, {20.0f, 5.2f}, {20.0f, 5.3f}, 0.9f * S, strap);
    }
    if (tack == Tack::Harness) {
        const Rgba K = lit(0.2f, 0.12f, 0.07f, night, glow), brass = lit(0.9f, 0.72f, 0.3f, night, glow);
        fan(m, o, Bd, {21.0f, -37.0f}, {Vec2{19.0f, -47.0f}, {25.5f, -42.0f}, {27.0f, -33.0f}, {22.0f, -27.0f}, {16.0f, -31.0f}, {15.0f, -41.0f}},
            shade(1.6f, K), K);
        line(m, o, Bd, {19.5f, -47.0f}, {23.0f, -28.0f}, 1.1f * S, brass);
        line(m, o, Bd, {19.0f, -33.0f}, {-30.0f, -34.0f}, S, shade(1.3f, K));
        line(m, o, Bd, {-4.0f, -49.0f}, {-4.0f, -26.0f}, S, K);
        disc(m, o, Bd, {19.0f, -47.0f}, 1.2f * S, brass, brass);
    } else if (tack == Tack::Saddle) {
        const Rgba blanket = lit(0.72f, 0.18f, 0.16f, night, glow), leather = lit(0.42f, 0.24f, 0.12f, night, glow);
        // Blanket, trim, saddle, then the strap and its stirrup are laid on in that order. The
        // strap ends at -33, where the stirrup's bar crosses it.
        fan(m, o, Bd, {-2.0f, -46.0f}, {Vec2{-14.0f, -49.0f}, {8.0f, -50.0f}, {10.0f, -38.0f}, {-12.0f, -37.0f}}, blanket,
            shade(0.7f, blanket));
        line(m, o, Bd, {-13.0f, -43.0f}, {9.0f, -44.0f}, 1.2f * S, lit(0.95f, 0.8f, 0.35f, night, glow));
        fan(m, o, Bd, {-2.0f, -51.0f},
            {Vec2{-14.0f, -50.0f}, {-9.0f, -55.0f}, {-1.0f, -53.5f}, {5.0f, -56.5f}, {9.0f, -52.0f}, {7.0f, -48.5f}, {-12.0f, -47.5f}},
            shade(1.2f, leather), shade(0.8f, leather));
        line(m, o, Bd, {-1.0f, -47.0f}, {0.0f, -33.0f}, 1.2f * S, leather);
        line(m, o, Bd, {-2.5f, -33.0f}, {2.5f, -33.0f}, 1.1f * S, lit(0.7f, 0.7f, 0.72f, night, glow));
        line(m, o, Bd, {6.0f, -37.0f}, {6.0f, -23.0f}, 1.2f * S, shade(0.8f, leather));
    }
}

}  // namespace

// The order is near hind, far hind, near fore, far fore, in figure units. The turn of rearing, the
// mirroring and the scale are applied by HorseFrames::place and are not included.
std::array<Vec2, 4> horse_hooves(const HorsePose& pose) { return horse_gait(pose).hooves; }

// The pose is turned into hooves and frames first, the legs are solved between them, and then the
// parts are added from back to front.
Vec2 draw_horse(Mesh& m, float o, float x, float y, float facing, float scale, const HorsePose& pose,
                const HorseCoat& coat, Tack tack, float night, float glow) {
    const double t = pose.time;
    const auto wave = [t](double rate, float shift = 0.0f) { return std::sin(tx::clock_angle(rate * t) + shift); };
    const float S = scale;
    const HorseGait g = horse_gait(pose);
    const float walk = g.walk, kneel = g.kneel, down = g.down, sway = g.sway, pitch = g.pitch, bob = g.bob;

    HorseFrames f;
    f.x = x;
    f.y = y;
    f.facing = facing;
    f.scale = scale;
    // rear serves as the angle in radians here, while horse_gait uses the same value as a blend
    // weight.
    if (pose.rear > 0.001f) {
        f.reared = true;
        f.rear_c = std::cos(pose.rear);
        f.rear_s = std::sin(pose.rear);
    }
    f.sway_c = std::cos(sway);
    f.sway_s = std::sin(sway);
    f.lower = bob - 8.0f + 9.0f * kneel + 12.0f * down;
    // The depth of breath halves from 0.012 to 0.006 as the walk sets in, so it is plainest on a
    // standing horse.
    f.breath = (1.0f - 0.5f * walk) * 0.012f * wave(1.7);
    const float pitch_c = std::cos(pitch), pitch_s = std::sin(pitch);
    if (std::fabs(pitch) > 0.001f) {
        f.pitched = true;
        f.pitch_c = pitch_c;
        f.pitch_s = pitch_s;
    }
    const float neck_a = 1.08f - 2.04f * pose.head_low, nc = std::cos(neck_a), ns = std::sin(neck_a);
    // The neck is 25 long from the withers at (18, -46). With the head up the angle 1.08 puts the
    // poll near (29.8, -68); with head_low at 1 it is -0.96 and the poll drops to about (32.3,
    // -25.5).
    f.poll = {18.0f + 25.0f * nc, -46.0f - 25.0f * ns};
    // With y downward a positive angle points the nose down: from 0.82 with the head up to 1.5,
    // almost straight down, when grazing height is reached.
    const float head_angle = 0.82f + 0.68f * pose.head_low;
    f.head_c = std::cos(head_angle);
    f.head_s = std::sin(head_angle);
    const Placed F{&f};
    const Body Bd{&f};
    const Head Hd{&f};

    // Colours: the coat and the tack lit; shadow, hooves, highlight, nostril and eye not.
    const HorseInk ink{lit(coat.body, night, glow),   lit(coat.mane, night, glow),  lit(coat.pale, night, glow),
                       clamp01(coat.body.a),          clamp01(coat.mane.a),         clamp01(coat.pale.a)};
    const Rgba B = ink.B, M = ink.M;
    const bool white_socks = coat.patches != 0 || coat.socks != 0;
    // The far legs start from the unlit coat colour, darkened so they recede behind the near ones;
    // blue is cut a little less than red and green. Their alpha is fixed at 1.
    const Rgba far_upper = tint(Rgba{0.72f * coat.body.r, 0.72f * coat.body.g, 0.74f * coat.body.b, 1.0f}, night, glow);
    const Rgba near_lower = white_socks ? lit(0.93f, 0.91f, 0.86f, night, glow) : M;
    const Rgba far_lower = white_socks ? lit(0.7f, 0.68f, 0.64f, night, glow) : shade(0.8f, M);

    // The legs from the hips the trunk carries to the hooves of the pose: the hind hock bends
    // back, the fore knee forward.
    constexpr Vec2 HIPS[4] = {{-24.0f, -31.0f}, {-22.0f, -31.0f}, {18.0f, -31.0f}, {20.0f, -31.0f}};
    std::array<std::array<Vec2, 4>, 4> legs;
    for (std::size_t i = 0; i < 4; ++i) {
        // The hip goes through the body frame and the hoof does not, so a swaying or bobbing trunk
        // moves over planted feet. Rearing reaches both later, when the leg is placed.
        const Vec2 hoof = g.hooves[i], hip = f.body(HIPS[i]);
        if (i < 2) {
            const Vec2 stifle = hip + Vec2{6.0f, 6.0f};
            // The two bones are 15 long and the reach is held to 29.99, just short of the full 30,
            // so the joint stays defined. The target lies 2 above the hoof. The fore leg has bones
            // of 19 and 19.5 and the opposite bend sign.
            const Vec2 hock = limb_joint(stifle, hoof + Vec2{0.0f, -2.0f}, Limb{15.0f, 15.0f, 0.01f, 29.99f, 1.0f});
            legs[i] = {hip, stifle, hock, hoof};
        } else {
            // A fore leg has three joints; the empty fourth fills the array and is left out of the
            // span below.
            legs[i] = {hip, limb_joint(hip, hoof, Limb{19.0f, 19.5f, 0.51f, 38.49f, -1.0f}), hoof, {}};
        }
    }
    const auto leg = [&](int i, bool near) {
        const bool fore = i >= 2;
        draw_horse_leg(m, o, f, std::span<const Vec2>(legs[static_cast<std::size_t>(i)].data(), fore ? 3 : 4), fore,
                       near ? B : far_upper, near ? near_lower : far_lower);
    };

    // The ground shadow (not while reared up), the far legs.
    if (pose.rear < 0.4f)
        soft_fan(m, o, F, {0.0f, 1.5f}, {Vec2{-34.0f, 1.5f}, {-14.0f, 3.5f}, {14.0f, 3.5f}, {30.0f, 1.5f}, {14.0f, -0.5f}, {-14.0f, -0.5f}},
                 Rgba{0.015f, 0.009f, 0.006f, 0.3f});
    // Odd numbers are the far legs and must come before the trunk, even ones are the near legs and
    // come after it.
    leg(1, false);
    leg(3, false);

    // The tail, the trunk, the near legs in front of it, the neck, the head and the tack.
    const float w = clampf(pose.wind * 0.0012f, -0.1f, 0.1f);
    draw_tail(m, o, Bd, pose, ink, w, S);
    draw_trunk(m, o, Bd, coat, ink, glow, S);
    leg(0, true);
    leg(2, true);
    draw_neck(m, o, Bd, f, pose, ink, neck_a, w);
    draw_head(m, o, Hd, pose, ink, facing, S, night, glow);
    draw_tack(m, o, Hd, Bd, tack, S, night, glow);
    // The returned point lies at about the height of the saddle's seat, in the same coordinates as
    // x and y. It has been through the body frame and the placing, so it moves with the bob, the
    // buck and the rearing.
    return Bd({-1.0f, -52.0f});
}

}  // namespace dustmere
