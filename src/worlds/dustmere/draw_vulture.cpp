// Vultures: in flight a small model of two wings, a tail, a body and a bald head, banked,
// turned to its heading, flapped and seen from below; on the ground a profile that stands and
// pecks. And the tumbleweed, a ball of sixteen twigs that turn with its spin.
#include <array>
#include <cmath>
#include <span>

#include "base/sort.h"
#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

constexpr float VIEW = 0.84f;                                  // model units to DIPs
// These must remain the cosine and sine of one angle: screen() projects with them, and build_wing
// uses the same pair to tell which face of a wing is seen.
constexpr float TILT_COS = 0.8525245f, TILT_SIN = 0.52268726f;  // the view from below, 31.5 degrees

// A point of the model: u runs forward from tail to beak, h up, and s sideways, negative for the
// left wing and positive for the right.
struct Point3 {
    float u, h, s;
};

// The model's pose: banked about the body axis, turned to the heading, projected.
struct Flight {
    // Where the model's origin lands on the screen, in DIPs.
    float x, y;
    // Sines and cosines are worked out once per bird, because dozens of points go through
    // turned().
    float cb, sb;  // bank
    float ch, sh;  // heading
    // (X, h', Z) of a model point: Z grows toward the viewer.
    std::array<float, 3> turned(Point3 p) const {
        // The bank comes first, while the body still lies along u; turning first would roll the
        // bird about a screen axis instead of its own. A positive bank lowers the wing on the s >
        // 0 side. At a heading of a quarter turn, u ends up as Z and the beak points at the
        // viewer.
        const float s1 = p.s * cb + p.h * sb, h1 = p.h * cb - p.s * sb;
        return {p.u * ch - s1 * sh, h1, p.u * sh + s1 * ch};
    }
    // Screen y grows downward, hence the minus. Seen from below, nearer points stand higher: a Z
    // of 10 lifts a point by about 4.4 DIPs.
    Vec2 screen(const std::array<float, 3>& t) const {
        return {x + VIEW * t[0], y - VIEW * (TILT_COS * t[1] + TILT_SIN * t[2])};
    }
    Vec2 at(Point3 p) const { return screen(turned(p)); }
};

// One wing, projected once: its outline, its primaries and which side faces the viewer.
struct Wing {
    // Runs from the root along the leading edge to the tip at index 3, then back along the
    // trailing edge to index 7. draw_wing picks the trailing edge by these indices.
    std::array<Vec2, 8> outline;
    // Entry k of one array belongs with entry k of the other: the two ends of one primary.
    std::array<Vec2, 5> base, tip;
    bool upper = false;
    // Mean Z of the outline, the key by which draw_vulture orders the parts.
    float depth = 0.0f;
};

// K is -1 for the left wing and 1 for the right and mirrors s alone; c is the flap's lift in model
// units. Both wings must be built before anything is drawn, as their depths decide the order.
Wing build_wing(const Flight& f, float K, float c) {
    // The share of c grows from nothing at the root to 0.9 near the tip, so the wing bends as it
    // beats instead of swinging like a board. With c = 5 the tip rises from 1.6 to 6.1 while the
    // root stays at 0.6.
    const std::array<Point3, 8> P = {{{1.5f, 0.6f, 1.5f * K},
                                      {3.5f, 1.0f + 0.1f * c, 9.0f * K},
                                      {2.0f, 1.4f + 0.45f * c, 18.0f * K},
                                      {-0.5f, 1.6f + 0.9f * c, 26.0f * K},
                                      {-4.5f, 1.0f + 0.9f * c, 25.0f * K},
                                      {-7.0f, 0.6f + 0.6f * c, 17.0f * K},
                                      {-8.0f, 0.4f + 0.3f * c, 8.0f * K},
                                      {-6.0f, 0.2f, 1.5f * K}}};
    Wing w;
    std::array<std::array<float, 3>, 8> t;
    float z = 0.0f;
    for (std::size_t i = 0; i < P.size(); ++i) {
        t[i] = f.turned(P[i]);
        w.outline[i] = f.screen(t[i]);
        z += t[i][2];
    }
    w.depth = z / 8.0f;
    // Two edges from the leading root, to outline points 2 and 5, span the wing's plane. Their
    // cross product gives its normal.
    const std::array<float, 3> a = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
    const std::array<float, 3> b = {t[5][0] - t[0][0], t[5][1] - t[0][1], t[5][2] - t[0][2]};
    // The normal's X part is left out because the viewing direction has none.
    float nh = a[2] * b[0] - a[0] * b[2], nz = a[0] * b[1] - a[1] * b[0];
    // The mirrored wing winds the other way, so the raw normal may point down. Flipping it to
    // point up makes it stand for the upper face on both wings, provided the bird is not rolled
    // past vertical.
    if (nh < 0.0f) {
        nh = -nh;
        nz = -nz;
    }
    // The dot product with the direction to the viewer. For a level wing nz is near 0 and nh
    // positive, so the result is negative and the underside shows.
    w.upper = TILT_COS * nz - TILT_SIN * nh > 0.0f;
    for (int k = 0; k < 5; ++k) {
        const float fk = static_cast<float>(k);
        // The roots step outward along the hand of the wing; the fifth, at u = -4.5 and s = 25,
        // lies beside outline point 4. The tips below reach s = 31, past the outline's 26, and so
        // fringe the wing.
        w.base[static_cast<std::size_t>(k)] = f.at({1.0f - 1.375f * fk, 1.4f + 0.8f * c, (18.0f + 1.75f * fk) * K});
        w.tip[static_cast<std::size_t>(k)] = f.at({-3.0f - 1.375f * fk, 1.2f + c, (24.0f + 1.75f * fk) * K});
    }
    return w;
}

// draw_vulture fills this by position, so a change in the order of the fields must be made there
// too.
struct VultureColours {
    Rgba A, B, C, ruff, D, beak;
};

void draw_wing(Mesh& m, float o, const Wing& w, const VultureColours& col) {
    const Rgba base = w.upper ? shade(1.5f, col.A) : shade(1.3f, col.B);
    Vec2 mid{};
    // Adding an eighth of each point gives the centre of the fan; the factor is tied to the eight
    // outline points.
    for (const Vec2 p : w.outline) mid = mid + p * 0.125f;
    fan(m, o, mid, w.outline, shade(1.1f, base), shade(0.75f, base));
    // These hold for the upper face; the underside replaces them below.
    Rgba root = shade(0.9f, base), end = at_alpha(shade(0.7f, base), 0.6f);
    if (!w.upper) {
        // The pale band along the trailing edge and the pale primaries of the underside.
        const Rgba band = at_alpha(col.C, 0.8f);
        // Joins points 4 to 7, the trailing edge. The last i is 6, so i + 1 stays inside the
        // array.
        for (std::size_t i = 4; i < 7; ++i)
            tx::push_segment(m, o, w.outline[i].x, w.outline[i].y, w.outline[i + 1].x, w.outline[i + 1].y,
                             3.2f * VIEW, band);
        root = at_alpha(shade(0.8f, col.C), 0.9f);
        end = at_alpha(shade(0.6f, col.C), 0.5f);
    }
    for (std::size_t k = 0; k < 5; ++k)
        tx::push_tapered_segment(m, o, w.base[k].x, w.base[k].y, w.tip[k].x, w.tip[k].y, 2.4f * VIEW, 0.5f * VIEW,
                                 root, end);
}

// Works from tail to beak in a fixed order, so each joint is covered by the next part. Its points
// go through f.at, which makes the body bank and turn with the wings.
void draw_vulture_body(Mesh& m, float o, const Flight& f, const VultureColours& col) {
    const Vec2 t0 = f.at({-8, 0, 0}), t1 = f.at({-15, 0, -3.5f}), t2 = f.at({-16, 0, 0}), t3 = f.at({-15, 0, 3.5f});
    const Rgba tail = shade(1.2f, col.A);
    tx::push_triangle(m, o, tx::vertex(t0.x, t0.y, tail), tx::vertex(t1.x, t1.y, col.B), tx::vertex(t2.x, t2.y, col.B));
    tx::push_triangle(m, o, tx::vertex(t0.x, t0.y, tail), tx::vertex(t2.x, t2.y, col.B), tx::vertex(t3.x, t3.y, col.B));
    const std::array<Vec2, 4> spine = {f.at({-9, 0, 0}), f.at({-4, 0.5f, 0}), f.at({1, 0.7f, 0}), f.at({6, 0.9f, 0})};
    const std::array<float, 4> widths = {2.6f * VIEW, 4.4f * VIEW, 4.6f * VIEW, 3.4f * VIEW};
    const Rgba a = shade(1.4f, col.A);
    const std::array<Rgba, 4> side_a = {a, a, a, a}, side_b = {col.B, col.B, col.B, col.B};
    stroke(m, o, spine, widths, side_a, side_b);
    const Vec2 ruff = f.at({7, 1.1f, 0}), head = f.at({9.5f, 1.4f, 0}), beak = f.at({12, 0.9f, 0});
    dot(m, o, ruff.x, ruff.y, 2.6f * VIEW, col.ruff);
    tx::push_segment(m, o, ruff.x, ruff.y, head.x, head.y, 1.5f * VIEW, shade(0.8f, col.D));
    tx::push_disc(m, o, head.x, head.y, 1.9f * VIEW, shade(1.15f, col.D), shade(0.7f, col.D), 8);
    tx::push_segment(m, o, head.x, head.y, beak.x, beak.y, 1.1f * VIEW, col.beak);
}

enum class VulturePart : std::uint8_t { LeftWing, RightWing, Body };
struct PartOrder {
    float depth;
    VulturePart part;
};

}  // namespace

void draw_vulture(Pen& pen, float x, float y, float heading, float bank, float flap, const SkyLight& light) {
    const VultureColours col{tint(rgb(0.17f, 0.14f, 0.12f), light), tint(rgb(0.09f, 0.08f, 0.08f), light),
                             tint(rgb(0.62f, 0.6f, 0.58f), light),  tint(rgb(0.5f, 0.44f, 0.38f), light),
                             tint(rgb(0.82f, 0.36f, 0.3f), light),  tint(rgb(0.9f, 0.78f, 0.5f), light)};
    const Flight f{x, y, std::cos(bank), std::sin(bank), std::cos(heading), std::sin(heading)};
    // A flap of 1 lifts the wingtip by 4.5 model units, about 3.2 DIPs in level flight.
    const float c = 5.0f * flap;
    const Wing left = build_wing(f, -1.0f, c), right = build_wing(f, 1.0f, c);
    // Far parts first: the nearer wing covers the body, the body the farther wing.
    std::array<PartOrder, 3> order = {{{left.depth, VulturePart::LeftWing},
                                       {right.depth, VulturePart::RightWing},
                                       {0.0f, VulturePart::Body}}};
    // Level at heading 0, the depths are -13.25 for the left wing, 0 for the body and 13.25 for
    // the right, which is then drawn last. Seen head on, both wings average about -2.4 and the
    // body comes last.
    tx::stable_sort_smallest_first(std::span<PartOrder>(order), [](const PartOrder& p) { return p.depth; });
    for (const PartOrder& p : order) {
        switch (p.part) {
            case VulturePart::LeftWing: draw_wing(pen.mesh, pen.outline, left, col); break;
            case VulturePart::RightWing: draw_wing(pen.mesh, pen.outline, right, col); break;
            case VulturePart::Body: draw_vulture_body(pen.mesh, pen.outline, f, col); break;
        }
    }
}

void draw_landed_vulture(Mesh& m, float x, float y, float facing, double clock, float peck, const SkyLight& light) {
    // The factor 0.9 shrinks u here, but at() adds v unchanged. Heights must therefore come in
    // already scaled, as the head and neck do with their own 0.9.
    const float a = 0.9f * facing;
    auto at = [&](float u, float v) { return Vec2{x + u * a, y + v}; };
    auto seg = [&](Vec2 p, Vec2 q, float w, Rgba c) { tx::push_segment(m, 0.0f, p.x, p.y, q.x, q.y, w, c); };
    const Rgba K = tint(rgb(0.16f, 0.13f, 0.12f), light), M = tint(rgb(0.24f, 0.19f, 0.16f), light);
    const Rgba legs = tint(rgb(0.62f, 0.5f, 0.46f), light), neck = tint(rgb(0.78f, 0.36f, 0.3f), light);
    const float p = peck;
    tx::push_ellipse(m, 0.0f, x, y + 0.5f, 10.8f, 1.98f, 0.0f, Rgba{0.014f, 0.0084f, 0.0056f, 0.28f}, 12);
    // Legs go before the body, which hides their tops at -7.2. The feet rest at v = 0, the y
    // passed in.
    seg(at(-1, -7.2f), at(-0.5f, 0), 1.44f, legs);
    seg(at(-0.5f, 0), at(3, 0), 1.08f, legs);
    seg(at(3, -7.2f), at(4.1f, 0), 1.44f, legs);
    seg(at(4.1f, 0), at(7, 0), 1.08f, legs);
    auto fan_at = [&](Vec2 centre, std::span<const Vec2> rim, Rgba cc, Rgba rc) {
        // Room for eight rim points, and nothing checks the count; the longest rim here has seven.
        std::array<Vec2, 8> placed;
        for (std::size_t i = 0; i < rim.size(); ++i) placed[i] = at(rim[i].x, rim[i].y);
        fan(m, 0.0f, at(centre.x, centre.y), std::span<const Vec2>(placed.data(), rim.size()), cc, rc);
    };
    static constexpr Vec2 TAIL[] = {{-9, -10.8f}, {-9, -4.5f}, {-21, -1.8f}, {-20, -4.5f}};
    fan_at({-12, -7.2f}, TAIL, shade(0.9f, K), shade(0.6f, K));
    static constexpr Vec2 BODY[] = {{-13, -7.2f}, {-10, -14.4f}, {-2, -18}, {6, -16.2f}, {10, -10.8f}, {7, -6.3f}, {-3, -4.5f}};
    fan_at({-1, -10.8f}, BODY, shade(1.5f, K), shade(0.7f, K));
    static constexpr Vec2 WING[] = {{-12, -8.1f}, {-8, -15.3f}, {0, -16.2f}, {6, -11.7f}, {2, -7.2f}, {-6, -5.4f}, {-17, -3.6f}};
    fan_at({-3, -10.8f}, WING, shade(1.25f, M), shade(0.7f, M));
    static constexpr std::array<std::array<Vec2, 2>, 5> FEATHERS = {{{{{-4, -7.2f}, {-1, -11.7f}}},
                                                                     {{{-7, -6.525f}, {-4.25f, -10.575f}}},
                                                                     {{{-10, -5.85f}, {-7.5f, -9.45f}}},
                                                                     {{{-13, -5.175f}, {-10.75f, -8.325f}}},
                                                                     {{{-16, -4.5f}, {-14, -7.2f}}}}};
    for (const auto& fe : FEATHERS) seg(at(fe[0].x, fe[0].y), at(fe[1].x, fe[1].y), 0.63f, at_alpha(shade(1.7f, M), 0.6f));
    // The head bobs while raised and comes down 1.35 further forward to peck.
    const float h = 0.9f * ((1.0f - p) * -22.5f - 3.5f + 0.5f * wave(2.3 * clock) * (1.0f - p));
    // With peck at 0 the head is at u = 15.5, about 23.4 above the ground; at 1 it is at u = 17,
    // 3.15 above it, and the bob has faded out.
    const Vec2 head = at(15.5f + 1.5f * p, h);
    {
        // The neck ends at the head's own point, so the two cannot part. Its middle drops from
        // 17.1 to 6.3 above the ground as the bird pecks, while its base keeps swaying.
        const std::array<Vec2, 3> pts = {at(7, 0.9f * (-14.0f + 0.4f * wave(1.6 * clock))),
                                         at(13.5f - 2.0f * (1.0f - p), 0.9f * (-7.0f - 12.0f * (1.0f - p))), head};
        const std::array<float, 3> widths = {3.24f, 2.34f, 2.34f};
        const std::array<Rgba, 3> A = {neck, neck, neck}, B = {shade(0.7f, neck), shade(0.7f, neck), shade(0.7f, neck)};
        stroke(m, 0.0f, pts, widths, A, B);
    }
    {
        // Covers the place where the neck leaves the body.
        const Vec2 r = at(8, -12.15f);
        tx::push_ellipse(m, 0.0f, r.x, r.y, 4.14f, 3.06f, 0.5f, tint(rgb(0.86f, 0.82f, 0.74f), light), 12);
    }
    tx::push_disc(m, 0.0f, head.x, head.y, 2.07f, shade(1.1f, neck), shade(1.1f, neck), 10);
    {
        // Beak and eye are offsets from the head, mirrored by a, and so follow it through bob and
        // peck.
        auto hp = [&](float du, float dv) { return Vec2{head.x + du * a, head.y + dv}; };
        const std::array<Vec2, 4> rim = {hp(1, -1.08f), hp(5.8f, 0.36f), hp(6, 2.34f), hp(2, 1.44f)};
        fan(m, 0.0f, hp(2, 0.18f), rim, tint(rgb(0.8f, 0.74f, 0.55f), light), tint(rgb(0.45f, 0.4f, 0.3f), light));
        const Vec2 eye = hp(0.4f, -0.54f);
        const Rgba e{0.05f, 0.03f, 0.03f, 1.0f};
        tx::push_disc(m, 0.0f, eye.x, eye.y, 0.495f, e, e, 6);
    }
}

void draw_tumbleweed(Mesh& m, float outline, float x, float y, float R, float spin, float seed, float night,
                     float warmth) {
    const Rgba light = tint(rgb(0.72f, 0.58f, 0.36f), night, warmth), dark = tint(rgb(0.5f, 0.38f, 0.22f), night, warmth);
    tx::push_disc(m, outline, x, y, 0.95f * R, at_alpha(light, 0.16f), at_alpha(light, 0.05f), 14);
    // The floor of 0.8 keeps the twigs visible on a small ball: at R = 10 the factor alone would
    // give 0.7.
    const float w = std::max(0.07f * R, 0.8f);
    const Rgba pale = times(0.95f, shade(1.15f, light)), deep = times(0.9f, dark);
    const float E = seed * 12.9898f;
    for (int i = 0; i < 16; ++i) {
        // The numbers depend on the twig, the slot k and the seed, so a weed keeps its shape from
        // frame to frame.
        auto h = [&](float k) { return hash01((static_cast<float>(i) + k) * 78.233f + E); };
        // Twigs turn at different shares of spin, so the tangle shifts as it rolls. For the same
        // reason spin must be a running total: wrapped at a full turn, a twig at 0.7 would jump.
        const float theta = h(80.0f) * TWO_PI + (0.7f + 0.3f * h(40.0f)) * spin;
        const float F = 2.2f + 2.4f * h(120.0f);
        const float cx = x + 0.5f * (h(5.0f) - 0.5f) * R, cy = y + 0.5f * (h(9.0f) - 0.5f) * R;
        const float M = (0.55f + 0.45f * h(0.0f)) * R, q = 0.8f + 0.2f * h(20.0f);
        // Six of the sixteen twigs, 0, 3 and so on to 15, are pale.
        const Rgba c = i % 3 == 0 ? pale : deep;
        Vec2 prev{cx + M * std::cos(theta), cy + M * q * std::sin(theta)};
        // Nine chords approximate the arc of F radians, each starting where the last one ended.
        for (int k = 1; k <= 9; ++k) {
            const float t = theta + F * static_cast<float>(k) / 9.0f;
            const Vec2 p{cx + M * std::cos(t), cy + M * q * std::sin(t)};
            tx::push_segment(m, outline, prev.x, prev.y, p.x, p.y, w, c);
            prev = p;
        }
    }
}

}  // namespace dustmere
