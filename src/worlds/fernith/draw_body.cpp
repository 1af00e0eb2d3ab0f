// The pieces the figures are built from: the body ribbon along a spine, back stripes, two-tone
// limbs, the two kinds of leg, teeth and the eye. Each maps local units through the frame.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

// The longest spine or limb of any figure.
constexpr std::size_t MAX_POINTS = 12;

constexpr Rgba TOOTH{0.96f, 0.93f, 0.82f, 1.0f};
constexpr Rgba CLAW{0.16f, 0.12f, 0.09f, 1.0f};
// Premultiplied like the rest: 0.68, 0.629, 0.51 is the straight colour 0.8, 0.74, 0.6 times its
// alpha 0.85. A change of alpha has to rescale the other three components too.
constexpr Rgba NAIL{0.68f, 0.629f, 0.51f, 0.85f};
constexpr Rgba SHEEN{0.18f, 0.18f, 0.171f, 0.18f};

// The negated test sends zero, negative and NaN widths to the fill pass.
bool fill_pass(float outline) { return !(outline > 0.0f); }

// The unit normal of the stretch a -> b toward side A of the ribbons (the back), its length
// raised to at least `floor`.
Vec2 back_normal(Vec2 a, Vec2 b, bool flip, float floor) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The floor keeps the division below defined when two points coincide; the normal then comes
    // out as zero and the offsets built on it vanish.
    const float len = std::max(std::sqrt(dx * dx + dy * dy), floor);
    // Screen y grows downward. A stretch (10, 0) gives (0, -1), which points up; its mirrored twin
    // (-10, 0) gives (0, -1) only through the flipped form, so the back stays on top whichever way
    // the figure faces.
    return flip ? Vec2{-dy / len, dx / len} : Vec2{dy / len, -dx / len};
}

// How a kind of leg swings: its foot's rest ahead of the hip without a stride, its stride and
// lift factors, and where it hangs while dangling (ahead for a phase offset below 1.5, else
// behind).
struct LegSwing {
    float rest, swing, raise, ahead, behind, hang;
};
constexpr LegSwing BIPED_SWING{2.0f, 0.5f, 1.0f, 8.0f, -6.0f, 5.0f};
constexpr LegSwing COLUMN_SWING{0.0f, 0.4f, 0.6f, 6.0f, -6.0f, 4.0f};

// The foot's offset ahead of the hip and its lift in this frame of the walk cycle.
Vec2 foot_step(const Pose& pose, float offset, const LegSwing& k) {
    // Dangling is tested first, so a hanging leg ignores stride and phase altogether.
    if (pose.dangling) return {offset < 1.5f ? k.ahead : k.behind, k.hang};
    // Without this case a standing leg would still take its lift from wherever the phase stopped,
    // and a biped would lose its rest offset of 2.
    if (pose.stride == 0.0f) return {k.rest, 0.0f};
    const float p = offset + pose.phase;
    // The sine is cut at 0, so the foot is raised for half of the cycle and stays at ground height
    // for the other half. With stride 10 and lift 4, a biped's foot is 5 ahead at p = 0 and lifted
    // by 4 at p = pi/2; a column leg gets 4 and 2.4.
    return {k.swing * pose.stride * std::cos(p), k.raise * std::max(std::sin(p), 0.0f) * pose.lift};
}

void taper_local(Mesh& m, float o, const BodyFrame& f, Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) {
    const Vec2 p = f.at(a), q = f.at(b);
    tx::push_tapered_segment(m, o, p.x, p.y, q.x, q.y, w0 * f.scale, w1 * f.scale, c0, c1);
}

}  // namespace

HeadFrame head_frame(Vec2 pivot, float angle, float k) {
    HeadFrame h;
    h.pivot = pivot;
    h.angle = angle;
    h.k = k;
    // HeadFrame::point reads only these two, not the angle, so a later change to the angle needs a
    // new frame.
    h.cos_a = std::cos(angle);
    h.sin_a = std::sin(angle);
    return h;
}

void draw_body(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> spine, std::span<const float> widths,
               const DinoPalette& p, std::size_t lo, std::size_t hi) {
    // Points past the shorter span or past MAX_POINTS are dropped, which keeps the fixed arrays in
    // bounds.
    const std::size_t n = std::min({spine.size(), widths.size(), MAX_POINTS});
    Vec2 pts[MAX_POINTS];
    float W[MAX_POINTS];
    Rgba A[MAX_POINTS], C[MAX_POINTS], B[MAX_POINTS];
    const Rgba back = ink(p.back), flank = ink(p.flank);
    const Rgba pale = ink(tx::mix(p.flank, p.belly, 0.55f)), belly = ink(p.belly);
    for (std::size_t i = 0; i < n; ++i) {
        pts[i] = f.at(spine[i]);
        W[i] = widths[i] * f.scale;
        A[i] = back;
        C[i] = flank;
        B[i] = i >= lo && i <= hi ? belly : pale;
    }
    // A negative facing mirrors the points and would swap the ribbon's sides, putting the belly
    // colour on top; the flip undoes that.
    const bool flip = f.facing < 0.0f;
    tx::push_ribbon(m, outline, {pts, n}, {W, n}, {A, n}, {C, n}, {B, n}, flip);
    if (!fill_pass(outline)) return;
    // Starting at 2 leaves the first stretch without sheen. The line runs 0.29 of the full width
    // from the spine: at width 10 that is 2.9 out of the 5 to the edge.
    for (std::size_t i = 2; i < n; ++i) {
        const Vec2 nrm = back_normal(pts[i - 1], pts[i], flip, 0.01f);
        tx::push_tapered_segment(m, 0.0f, pts[i - 1].x + nrm.x * 0.29f * W[i - 1], pts[i - 1].y + nrm.y * 0.29f * W[i - 1],
                                 pts[i].x + nrm.x * 0.29f * W[i], pts[i].y + nrm.y * 0.29f * W[i], 2.2f * f.scale,
                                 2.2f * f.scale, SHEEN, SHEEN);
    }
}

void draw_back_stripes(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> spine,
                       std::span<const float> widths, const DinoPalette& p, std::size_t first, std::size_t last,
                       float strength) {
    const std::size_t n = std::min(spine.size(), widths.size());
    // The sizes are unsigned, so n - 2 below would wrap to a huge index for fewer than two points.
    // The cap on `last` then keeps i + 1 inside the spine.
    if (n < 2) return;
    last = std::min(last, n - 2);
    // The stripe's opacity saturates: strength 0.5 gives 0.65, while 0.7 would give 0.91 and is
    // held at 0.85.
    const Rgba mark = ink(p.mark, std::min(strength * 1.3f, 0.85f));
    const bool flip = f.facing < 0.0f;
    for (std::size_t i = first; i <= last; ++i) {
        const Vec2 a = f.at(spine[i]), b = f.at(spine[i + 1]);
        const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        const Vec2 nrm = back_normal(a, b, flip, 0.01f);
        // Half the width at the stretch's first point. For a scaled width of 20 the stripe starts
        // 9.8 above the middle and ends 1 below it, fully transparent there.
        const float h = widths[i] * f.scale * 0.5f;
        tx::push_tapered_segment(m, outline, mid.x + nrm.x * 0.98f * h, mid.y + nrm.y * 0.98f * h, mid.x - nrm.x * 0.1f * h,
                                 mid.y - nrm.y * 0.1f * h, 3.0f * f.scale, f.scale, mark, CLEAR);
    }
}

void draw_limb(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> points, std::span<const float> widths,
               Colour a, Colour b) {
    const std::size_t n = std::min({points.size(), widths.size(), MAX_POINTS});
    Vec2 pts[MAX_POINTS];
    float W[MAX_POINTS];
    Rgba A[MAX_POINTS], B[MAX_POINTS];
    const Rgba ca = ink(a), cb = ink(b);
    for (std::size_t i = 0; i < n; ++i) {
        pts[i] = f.at(points[i]);
        W[i] = widths[i] * f.scale;
        A[i] = ca;
        B[i] = cb;
    }
    // The centre colours are left empty, since a limb has only its two edge tones; the flip keeps
    // `a` on the same edge when the figure is mirrored.
    tx::push_ribbon(m, outline, {pts, n}, {W, n}, {A, n}, {}, {B, n}, f.facing < 0.0f);
}

void draw_biped_leg(Mesh& m, float outline, const BodyFrame& f, const Pose& pose, const BipedLeg& leg) {
    const auto [dx, lift] = foot_step(pose, leg.phase_offset, BIPED_SWING);
    Vec2 hip = leg.hip;
    const Vec2 ankle{hip.x + dx - 1.0f, leg.ankle_height + lift};
    const Vec2 foot{hip.x + dx, 0.8f + lift};
    const float L = leg.thigh + leg.shin;
    const float reach = L - 0.4f;
    // A foot out of reach lowers this leg's own copy of the hip until the distance is exactly
    // `reach`, 0.4 short of a straight leg. With reach 20 and the ankle 12 away sideways, the hip
    // ends 16 above it. The max keeps the root real when the sideways distance alone exceeds the
    // reach.
    if (tx::length({hip.x - ankle.x, hip.y - ankle.y}) > reach)
        hip.y = ankle.y + std::sqrt(std::max(reach * reach - (hip.x - ankle.x) * (hip.x - ankle.x), 0.0f));
    const float d = tx::clampf(tx::length({ankle.x - hip.x, ankle.y - hip.y}), 0.001f, L - 0.01f);
    // Law of cosines for the angle at the hip between the thigh and the line to the ankle. The
    // clamp keeps acos from returning NaN when the lengths form no triangle.
    const float bend = std::acos(
        tx::clampf((d * d + leg.thigh * leg.thigh - leg.shin * leg.shin) / (2.0f * leg.thigh * d), -1.0f, 1.0f));
    // Adding the bend turns the thigh forward. Two bones of 10 with the ankle 17.32 straight below
    // bend by 30 degrees, so the knee lies 5 ahead of the hip.
    const float angle = std::atan2(ankle.y - hip.y, ankle.x - hip.x) + bend;
    const Vec2 knee{hip.x + leg.thigh * std::cos(angle), hip.y + leg.thigh * std::sin(angle)};
    const auto& w = leg.widths;
    // Neighbouring bones share a joint and its width, so the three separate ribbons meet without a
    // step.
    const Vec2 bones[3][2] = {{hip, knee}, {knee, ankle}, {ankle, foot}};
    for (int i = 0; i < 3; ++i) {
        const float bw[2] = {w[static_cast<std::size_t>(i)], w[static_cast<std::size_t>(i) + 1]};
        draw_limb(m, outline, f, bones[i], bw, leg.leg, leg.dark);
    }
    struct Toe {
        float k, y;
    };
    const Rgba toe_colour = ink(leg.leg);
    for (const Toe t : {Toe{1.0f, 0.2f}, Toe{0.85f, 1.6f}, Toe{0.7f, 0.0f}}) {
        const Vec2 tip{foot.x + leg.toe * t.k, t.y + lift};
        taper_local(m, outline, f, foot, tip, 1.1f * w[3], 0.6f * w[3], toe_colour, toe_colour);
        // The claw's offsets are fixed local units: it grows with the figure but not with
        // `leg.toe`.
        const Vec2 a = f.at(tip), b = f.at(tip.x + 1.8f, tip.y - 0.9f), c = f.at(tip.x - 0.2f, tip.y - 1.0f);
        tx::push_triangle(m, outline, tx::vertex(a.x, a.y, CLAW), tx::vertex(b.x, b.y, CLAW), tx::vertex(c.x, c.y, CLAW));
    }
}

void draw_quad_leg(Mesh& m, float outline, const BodyFrame& f, const Pose& pose, const QuadLeg& leg) {
    const auto [dx, lift] = foot_step(pose, leg.phase_offset, COLUMN_SWING);
    const float L = leg.length;
    // The two bones together are slightly longer than the leg: length 20 gives 10 and 10.1, with R
    // = 20.09.
    const float u = 0.5f * L, v = u + 0.1f, R = u + v - 0.01f;
    Vec2 hip = leg.hip;
    if (L < hip.y - lift) hip.y = L + lift;
    const Vec2 foot{hip.x + dx, 1.5f + lift};
    // The clamp affects only the knee. The limb is still drawn to the true foot, so a very long
    // step stretches the shin instead of detaching the foot.
    const float d = tx::clampf(tx::length({foot.x - hip.x, foot.y - hip.y}), 0.001f, R);
    // Only 0.35 of the solved bend is used, so the knee stays nearly straight and the drawn shin
    // need not measure exactly v.
    const float angle = std::atan2(foot.y - hip.y, foot.x - hip.x) +
                        0.35f * std::acos(tx::clampf((d * d + u * u - v * v) / (2.0f * u * d), -1.0f, 1.0f));
    const Vec2 knee{hip.x + u * std::cos(angle), hip.y + u * std::sin(angle)};
    const Vec2 pts[3] = {hip, knee, foot};
    const float widths[3] = {leg.top_width, (leg.top_width + leg.bottom_width) / 2.0f, leg.bottom_width};
    draw_limb(m, outline, f, pts, widths, leg.a, leg.b);
    const Vec2 pad = f.at(hip.x + dx + 1.2f, 1.3f + lift);
    tx::push_ellipse(m, outline, pad.x, pad.y, leg.foot * f.scale, 0.42f * leg.foot * f.scale, -f.tilt,
                     ink(tx::mix(leg.b, leg.a, 0.3f)), 10);
    const float r = 0.9f * f.scale;
    for (const float k : {0.25f, 0.53f, 0.81f}) {
        const Vec2 c = f.at(hip.x + dx + k * leg.foot, 0.6f + lift);
        tx::push_disc(m, outline, c.x, c.y, r, NAIL, NAIL, disc_segments(r));
    }
}

void draw_teeth(Mesh& m, float outline, const BodyFrame& f, Vec2 start, Vec2 end, int count, float size,
                float direction) {
    // `start` and `end` are already on the screen, so the teeth need the body's axes there:
    // forward before mirroring, and down. Without tilt they are (1, 0) and (0, 1).
    const Vec2 e{f.cos_tilt, -f.sin_tilt};
    const Vec2 down{f.sin_tilt, f.cos_tilt};
    for (int i = 0; i < count; ++i) {
        // Teeth sit at the middle of equal slots: four fall at 0.125, 0.375, 0.625 and 0.875. A
        // count of 0 draws nothing and never divides.
        const float r = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const Vec2 base{start.x + (end.x - start.x) * r, start.y + (end.y - start.y) * r};
        // The largest tooth is at 0.4 of the row; at 0.875 the size drops to about 0.83.
        const float u = size * f.scale * (1.0f - 0.35f * std::fabs(r - 0.4f));
        const Vec2 tip{base.x + e.x * f.facing * 0.15f * u + down.x * 1.7f * u * direction,
                       base.y + e.y * f.facing * 0.15f * u + down.y * 1.7f * u * direction};
        tx::push_triangle(m, outline, tx::vertex(base.x - e.x * u / 2.0f, base.y - e.y * u / 2.0f, TOOTH),
                          tx::vertex(base.x + e.x * u / 2.0f, base.y + e.y * u / 2.0f, TOOTH), tx::vertex(tip.x, tip.y, TOOTH));
    }
}

void draw_eye(Mesh& m, float outline, Vec2 centre, float size, Colour iris, const BodyFrame& f) {
    const float r = 1.25f * size;
    // Offsets turn with the tilt but are neither scaled nor mirrored, so those that should follow
    // the facing multiply by it themselves.
    auto at = [&](float ox, float oy) {
        return Vec2{centre.x + f.cos_tilt * ox - f.sin_tilt * oy, centre.y - (f.sin_tilt * ox + f.cos_tilt * oy)};
    };
    if (f.eyes_closed) {
        const Vec2 a = at(-1.05f * r, 0.1f * r), b = at(1.05f * r, 0.1f * r);
        tx::push_segment(m, outline, a.x, a.y, b.x, b.y, 0.5f * r, Rgba{0.18f, 0.11f, 0.08f, 1.0f});
        return;
    }
    const float angle = -f.tilt;
    tx::push_ellipse(m, outline, centre.x, centre.y, 1.15f * r, 1.2f * r, angle, Rgba{1.0f, 1.0f, 0.96f, 1.0f}, 14);
    // Iris and pupil shift toward the facing side, the pupil further, and slide through the centre
    // as a turning figure passes 0.
    const Vec2 ic = at(0.26f * r * f.facing, 0.05f * r);
    tx::push_ellipse(m, outline, ic.x, ic.y, 0.8f * r, 0.88f * r, angle, ink(iris), 12);
    const Vec2 pc = at(0.338f * r * f.facing, 0.05f * r);
    tx::push_ellipse(m, outline, pc.x, pc.y, 0.46f * r, 0.6f * r, angle, Rgba{0.07f, 0.04f, 0.03f, 1.0f}, 10);
    // The highlight keeps to the same side of the eye in both directions: -0.096 r at facing 1 and
    // -0.304 r at -1.
    const Vec2 hc = at(-0.2f * r + 0.104f * r * f.facing, 0.36f * r);
    const Rgba white{1.0f, 1.0f, 1.0f, 1.0f};
    tx::push_disc(m, outline, hc.x, hc.y, 0.26f * r, white, white, disc_segments(0.26f * r));
    const Vec2 b0 = at(-1.2f * r, 0.8f * r), b1 = at(1.2f * r, 0.9f * r);
    // The closed lid's colour at alpha 0.9, premultiplied.
    tx::push_segment(m, outline, b0.x, b0.y, b1.x, b1.y, 0.3f * r, Rgba{0.162f, 0.099f, 0.072f, 0.9f});
}

}  // namespace fernith
