// The Christmas sleigh across the sky: three galloping reindeer, the sleigh with its sack and
// presents, and Santa waving. A fixed drawing in a frame that faces the direction of travel;
// only the bob, the gallop and the wave move.
#include <algorithm>
#include <initializer_list>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// Colours as the vertices take them (premultiplied), before the night tint.
constexpr Rgba FUR{0.56f, 0.37f, 0.22f, 1.0f};
constexpr Rgba FUR_DARK{0.30f, 0.19f, 0.11f, 1.0f};
constexpr Rgba CREAM{0.88f, 0.76f, 0.60f, 1.0f};
constexpr Rgba HOOF{0.08f, 0.06f, 0.05f, 1.0f};
constexpr Rgba ANTLER{0.82f, 0.72f, 0.54f, 1.0f};
constexpr Rgba TINE{0.84f, 0.74f, 0.56f, 1.0f};
constexpr Rgba GOLD{0.95f, 0.76f, 0.28f, 1.0f};
// GOLD at an alpha of 0.7, already multiplied in.
constexpr Rgba HARNESS{0.665f, 0.532f, 0.196f, 0.7f};
constexpr Rgba RUNNER_SHADE{0.70f, 0.50f, 0.15f, 1.0f};
constexpr Rgba SLEIGH_RED{0.86f, 0.12f, 0.14f, 1.0f};
constexpr Rgba SLEIGH_RIM{0.50f, 0.04f, 0.08f, 1.0f};
constexpr Rgba COAT_RED{0.86f, 0.11f, 0.13f, 1.0f};
constexpr Rgba COAT_DARK{0.52f, 0.05f, 0.09f, 1.0f};
constexpr Rgba FUR_WHITE{0.90f, 0.92f, 0.97f, 1.0f};
constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba SKIN{0.93f, 0.64f, 0.54f, 1.0f};

// The figure's frame: u forward along the travel, v down, about the bobbing anchor.
struct Frame {
    // A Frame is cheap to copy and has no state beyond its placement; reindeer() copies the
    // sleigh's and moves the copy. The pen's mesh is shared, so all figures add to it in call
    // order.
    Pen p;
    float x, yb, dir, night;
    // Only u is mirrored: with dir = -1, u = 30 lies 30 DIPs to the left. v is the same both ways.
    Vec2 at(float u, float v) const { return {x + dir * u, yb + v}; }
    Vec2 at(Vec2 uv) const { return at(uv.x, uv.y); }
    // The drawing methods below use colours as given, so the caller has to tint them. Parts passed
    // untinted, such as the antlers, eyes and red nose, keep their full colour at night.
    Rgba tint(Rgba c) const { return tx::night_tint(c, night); }

    // The rim may have at most 16 points, the size of the array, and nothing checks it; the
    // sleigh's body and the beard use all 16. The qualified call is needed because the member's
    // name hides the free function.
    void fan(Vec2 centre, std::initializer_list<Vec2> rim, Rgba c0, Rgba c1) const {
        std::array<Vec2, 16> pts;
        std::size_t n = 0;
        for (const Vec2 q : rim) pts[n++] = at(q);
        snowleaf::fan(p, at(centre), std::span<const Vec2>(pts.data(), n), c0, c1);
    }
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ca, Rgba cb, Rgba cc, Rgba cd) const {
        snowleaf::quad(p, vtx(at(a), ca), vtx(at(b), cb), vtx(at(c), cc), vtx(at(d), cd));
    }
    void segment(Vec2 a, Vec2 b, float w, Rgba c) const {
        const Vec2 s = at(a), e = at(b);
        tx::push_segment(p.mesh, p.outline, s.x, s.y, e.x, e.y, w, c);
    }
    void tapered(Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) const {
        const Vec2 s = at(a), e = at(b);
        tx::push_tapered_segment(p.mesh, p.outline, s.x, s.y, e.x, e.y, w0, w1, c0, c1);
    }
    void disc(Vec2 c, float r, Rgba c0, Rgba c1, int n) const {
        const Vec2 s = at(c);
        tx::push_disc(p.mesh, p.outline, s.x, s.y, r, c0, c1, n);
    }
    // Mirroring reverses the sense of a rotation, so the angle has to change sign with dir.
    void ellipse(Vec2 c, float rx, float ry, float angle, Rgba colour, int n) const {
        const Vec2 s = at(c);
        tx::push_ellipse(p.mesh, p.outline, s.x, s.y, rx, ry, angle * dir, colour, n);
    }
};

// Reindeer i in its own frame: placed along the line ahead of the sleigh, bouncing.
void reindeer(const Frame& F, int i, double clock) {
    const float fi = static_cast<float>(i);
    // Never negative, so the bounce only lifts. The 0.8 x i puts the three animals out of step,
    // and the legs below use the same offset to stay with their own body.
    const float bounce = 2.0f * std::fabs(wave(6.0 * clock + 0.8 * i));
    Frame R = F;
    // The animals stand 58, 100 and 142 DIPs ahead of the sleigh, each 3.5 higher than the one
    // behind, so the team climbs.
    R.x = F.x + F.dir * (58.0f + 42.0f * fi);
    R.yb = F.yb - 3.5f * fi - bounce;

    // The trace is drawn in the sleigh's frame, so it doesn't bounce. It ends 6 DIPs short of the
    // animal's centre: at 52, 94 and 136.
    F.segment({30.0f, -2.0f}, {52.0f + 42.0f * fi, -6.0f - 3.5f * fi}, 0.9f, HARNESS);

    const Rgba fur_dark = R.tint(FUR_DARK);
    // The first two entries are the hind legs and the last two the front ones; the test leg < 2
    // below relies on that order.
    constexpr float HIPS[4] = {-11.0f, -8.0f, 10.0f, 7.0f};
    constexpr float PHASES[4] = {0.0f, 1.7f, 0.8f, 2.6f};
    for (int leg = 0; leg < 4; ++leg) {
        const double a = 6.0 * clock + 0.8 * i + PHASES[leg];
        // The lift runs a quarter turn ahead of the swing and is cut at 0, so a foot rises for
        // part of the stride and stays at ground height for the rest.
        const float sa = wave(a), lift = std::max(wave(a + tx::HALF_PI), 0.0f);
        const float hu = HIPS[leg];
        const bool hind = leg < 2;
        const Vec2 hip{hu, -4.0f};
        const Vec2 knee{hu + (hind ? -2.5f : 3.5f) + 4.0f * sa, 3.0f - 2.5f * lift};
        const Vec2 foot{hu + (hind ? -6.0f : 8.0f) + 9.0f * sa, 9.5f - 6.5f * lift};
        // Both parts are 2.4 wide at the knee, so the leg narrows without a step.
        R.tapered(hip, knee, 4.0f, 2.4f, fur_dark, fur_dark);
        R.tapered(knee, foot, 2.4f, 1.5f, fur_dark, fur_dark);
        // The hoof: an ellipse fan laid out in the figure's frame, so it mirrors with it.
        const bool ink = R.p.outline > 0.0f;
        // These vertices are written directly, so the outline pass has to be done by hand: the
        // radii grow by the outline's width and the colour becomes the ink.
        const float rx = 1.7f + (ink ? R.p.outline : 0.0f), ry = 1.1f + (ink ? R.p.outline : 0.0f);
        const Rgba hoof = ink ? tx::OUTLINE_INK : HOOF;
        const tx::CirclePoints& c8 = tx::circle_points(8);
        const Vec2 centre = R.at(foot.x, foot.y + 0.4f);
        // Eight triangles of three vertices. The loop reads the circle's points up to index 8, the
        // one that closes the ring.
        Vertex* v = R.p.mesh.grow(24);
        for (int m = 0; m < 8; ++m) {
            *v++ = vtx(centre, hoof);
            *v++ = vtx(R.at(foot.x + rx * c8.cos[m], foot.y + 0.4f + ry * c8.sin[m]), hoof);
            *v++ = vtx(R.at(foot.x + rx * c8.cos[m + 1], foot.y + 0.4f + ry * c8.sin[m + 1]), hoof);
        }
    }

    R.fan({1.0f, -10.0f},
          {{-16, -8.5f}, {-14, -14}, {-7, -15.8f}, {1, -15}, {8, -16.8f}, {13.5f, -15}, {16, -10}, {14.5f, -3.5f},
           {9, -0.2f}, {1, -1.2f}, {-7, -0.2f}, {-13.5f, -2.5f}},
          R.tint({0.616f, 0.407f, 0.242f, 1.0f}), R.tint({0.315f, 0.1995f, 0.1155f, 1.0f}));
    R.fan({1.0f, -1.4f}, {{-8, -2.6f}, {0, -3}, {9, -2.6f}, {10, -0.8f}, {1, -1}, {-8, -0.2f}},
          R.tint({0.836f, 0.722f, 0.570f, 0.95f}), R.tint({0.4752f, 0.4104f, 0.324f, 0.6f}));
    R.fan({-10.0f, -6.0f}, {{-14.5f, -9.5f}, {-8, -12}, {-4.5f, -6.5f}, {-8, -1.5f}, {-13.5f, -3.5f}},
          R.tint({0.09f, 0.057f, 0.033f, 0.3f}), R.tint({0.015f, 0.0095f, 0.0055f, 0.05f}));
    R.fan({15.0f, -15.0f}, {{9, -16}, {15, -9}, {22, -17}, {19, -23.5f}}, R.tint({0.588f, 0.3885f, 0.231f, 1.0f}), fur_dark);
    R.fan({24.0f, -20.5f}, {{18.5f, -23}, {23.5f, -24.5f}, {27.5f, -21.5f}, {30, -19}, {29, -16.8f}, {24.5f, -16.5f}, {20.5f, -17.5f}},
          R.tint({0.6048f, 0.3996f, 0.2376f, 1.0f}), fur_dark);
    R.fan({28.0f, -18.5f}, {{26, -20}, {30, -19}, {29, -16.8f}, {25.5f, -17.5f}}, R.tint(CREAM),
          R.tint({0.792f, 0.684f, 0.54f, 1.0f}));

    const Vec2 nose{29.8f, -18.6f};
    // Only the foremost animal, i = 2, has the red nose. It is not tinted, and its wide halo has
    // less alpha than red, so it shines in the dark.
    if (i < 2) {
        R.disc(nose, 1.4f, {0.10f, 0.07f, 0.05f, 1.0f}, {0.10f, 0.07f, 0.05f, 1.0f}, 6);
    } else {
        R.disc(nose, 2.2f, {1.0f, 0.18f, 0.16f, 1.0f}, {1.0f, 0.18f, 0.16f, 1.0f}, 10);
        R.disc(nose, 10.0f, {0.6f, 0.09f, 0.072f, 0.33f}, CLEAR, 24);
    }
    R.disc({24.2f, -21.0f}, 1.0f, {0.05f, 0.03f, 0.02f, 1.0f}, {0.05f, 0.03f, 0.02f, 1.0f}, 6);
    R.disc({24.5f, -21.3f}, 0.35f, {0.9f, 0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.9f, 0.9f}, 6);
    tx::push_triangle(R.p.mesh, R.p.outline, vtx(R.at(19, -23), fur_dark), vtx(R.at(16.5f, -28), fur_dark),
                      vtx(R.at(22, -24), R.tint(FUR)));

    for (int k = 0; k < 2; ++k) {
        const float fk = static_cast<float>(k);
        // The second antler is four fifths as long and starts leaning further back, so it shows
        // behind the first.
        const float s = k == 0 ? 1.0f : 0.8f;
        const float a0 = -tx::HALF_PI - 0.35f * (1.0f + 0.7f * fk);
        Vec2 P{20.5f + 1.2f * fk, -24.0f};
        // Each antler is a chain: a piece starts where the last ended and bends 0.2 radians
        // further back, with a tine branching off a full radian beyond it. P has to move on only
        // after the tine is drawn from Q.
        for (int j = 0; j < 4; ++j) {
            const float fj = static_cast<float>(j);
            const float aj = a0 - 0.2f * fj;
            const Vec2 Q = P + 5.2f * s * Vec2{std::cos(aj), std::sin(aj)};
            R.tapered(P, Q, 1.7f - 0.3f * fj, 1.3f - 0.3f * fj, ANTLER, ANTLER);
            R.tapered(Q, Q + 4.0f * s * Vec2{std::cos(aj - 1.0f), std::sin(aj - 1.0f)}, 1.1f, 0.4f, TINE, TINE);
            P = Q;
        }
    }
    R.fan({-17.0f, -7.5f}, {{-15.5f, -10}, {-20, -7.5f}, {-15.5f, -5.5f}}, R.tint(CREAM),
          R.tint({0.704f, 0.608f, 0.48f, 0.8f}));
    R.segment({9, -14}, {10.5f, -1}, 1.8f, {0.72f, 0.10f, 0.12f, 1.0f});
    R.disc({10.5f, -0.4f}, 1.5f, {1.0f, 0.85f, 0.30f, 1.0f}, {1.0f, 0.85f, 0.30f, 1.0f}, 10);
}

void sleigh(const Frame& F) {
    const Rgba gold = F.tint(GOLD);
    {  // the runner, straight and curling up at the front
        std::array<Vec2, 15> pts;
        std::array<float, 15> widths;
        for (int n = 0; n < 15; ++n) {
            const float t = static_cast<float>(n) / 14.0f;
            // Level up to t = 0.82, then a parabola: the point at t = 0.857 rises 0.64 DIPs and
            // the last one 15, which puts the runner's tip at (42, -2).
            const float q = (t - 0.82f) / 0.18f;
            const float lift = t > 0.82f ? 15.0f * q * q : 0.0f;
            pts[n] = F.at(-30.0f + 72.0f * t, 13.0f - lift);
            widths[n] = 2.2f;
        }
        stroke(F.p, pts, widths, gold, F.tint(RUNNER_SHADE));
    }
    F.segment({-16, 13}, {-14, 3}, 1.6f, gold);
    F.segment({22, 13}, {22, 3}, 1.6f, gold);
    // The outline goes along the outside of the hull and back along its inner edge, so the order
    // of the points matters.
    F.fan({0.0f, -2.0f},
          {{-34, -22}, {-36, -14}, {-30, -4}, {-22, 5}, {-6, 8}, {14, 7}, {28, 0}, {36, -9}, {35, -17}, {30, -18},
           {28, -10}, {14, -4}, {-4, -5}, {-20, -10}, {-26, -20}, {-30, -25}},
          F.tint(SLEIGH_RED), F.tint(SLEIGH_RIM));
    // The gold trim repeats six points of the hull's inner edge above; the two have to be changed
    // together.
    constexpr Vec2 TRIM[6] = {{30, -18}, {28, -10}, {14, -4}, {-4, -5}, {-20, -10}, {-26, -20}};
    for (int k = 0; k < 5; ++k) F.segment(TRIM[k], TRIM[k + 1], 1.6f, gold);
    F.segment({-26, -9}, {26, -1}, 1.2f, F.tint({0.9f, 0.828f, 0.54f, 0.9f}));
    // The sack is a dark ellipse with a smaller, lighter one shifted up and back, which leaves a
    // shaded edge at the front and below.
    F.ellipse({-17, -12}, 10.0f, 8.5f, 0.2f, F.tint({0.50f, 0.30f, 0.16f, 1.0f}), 14);
    F.ellipse({-18, -13}, 8.4f, 7.0f, 0.2f, F.tint({0.66f, 0.42f, 0.22f, 1.0f}), 14);
    struct Box {
        float u, v;
        Rgba base;
    };
    for (const Box b : {Box{-20, -22, {0.2f, 0.6f, 0.4f, 1}}, Box{-14, -21, {0.2f, 0.45f, 0.9f, 1}},
                        Box{-23, -19, {0.9f, 0.7f, 0.2f, 1}}}) {
        // Corners as seen on screen, whichever way the sleigh faces.
        const Vec2 c = F.at(b.u, b.v);
        const Rgba low = F.tint(b.base), high = shade(1.2f, low);
        // Only the centre went through the frame, so each present keeps its left and right on
        // screen; it is 6 DIPs square and lighter at the top.
        snowleaf::quad(F.p, tx::vertex(c.x - 3, c.y, low), tx::vertex(c.x + 3, c.y, low), tx::vertex(c.x + 3, c.y - 6, high),
                       tx::vertex(c.x - 3, c.y - 6, high));
    }
}

void santa(const Frame& F, double clock) {
    // This single value moves the waving arm; the rest of Santa keeps still within the frame.
    const float s = wave(4.0 * clock);
    const Rgba coat_dark = F.tint(COAT_DARK), coat_red = F.tint(COAT_RED);
    const Rgba white = F.tint(WHITE), fur_white = F.tint(FUR_WHITE);
    F.fan({3, -17}, {{-7.5f, -9}, {-6.5f, -19}, {-3, -25}, {0.5f, -26.5f}, {5.5f, -26.5f}, {9, -25}, {12.5f, -19}, {13.5f, -9}},
          F.tint({0.9632f, 0.1232f, 0.1456f, 1.0f}), coat_dark);
    // Two triangles make the coat's fur strip. The belt and buckle come later, so they cross over
    // it.
    tx::push_triangle(F.p.mesh, F.p.outline, vtx(F.at(1.5f, -9), fur_white), vtx(F.at(4.5f, -9), fur_white),
                      vtx(F.at(4.2f, -26), white));
    tx::push_triangle(F.p.mesh, F.p.outline, vtx(F.at(1.5f, -9), fur_white), vtx(F.at(4.2f, -26), white),
                      vtx(F.at(1.8f, -26), white));
    const Rgba belt = F.tint({0.07f, 0.06f, 0.06f, 1.0f});
    F.quad({-7.2f, -14.5f}, {13.2f, -14.5f}, {13, -11.5f}, {-7, -11.5f}, belt, belt, belt, belt);
    const Rgba gold = F.tint(GOLD), inner = F.tint({0.10f, 0.08f, 0.06f, 1.0f});
    F.quad({0.4f, -11}, {5.6f, -11}, {5.6f, -15}, {0.4f, -15}, gold, gold, gold, gold);
    // The dark inner quad leaves a gold border of 1.2 DIPs at the sides and 1 above and below, so
    // it has to follow the gold one.
    F.quad({1.6f, -12}, {4.4f, -12}, {4.4f, -14}, {1.6f, -14}, inner, inner, inner, inner);

    // The hand swings about three times as far as the elbow: s = 1 puts them at (21.5, -32.5) and
    // (17.3, -20), s = -1 at (16.5, -29.5) and (15.7, -20).
    const Vec2 shoulder{10, -23}, elbow{16.5f + 0.8f * s, -20}, hand{19 + 2.5f * s, -31 - 1.5f * s};
    F.tapered(shoulder, elbow, 6.0f, 5.2f, coat_red, coat_red);
    F.tapered(elbow, hand, 5.2f, 4.2f, coat_red, coat_dark);
    // The cuff sits 88% of the way from elbow to hand, and the mitten and thumb are offsets from
    // the hand, so all of them follow the wave without values of their own.
    const Vec2 c = elbow + 0.88f * (hand - elbow);
    F.segment({c.x - 2.4f, c.y + 0.6f}, {c.x + 2.4f, c.y - 0.6f}, 3.0f, fur_white);
    F.fan(hand + Vec2{0, -3}, {hand + Vec2{-2.4f, -0.5f}, hand + Vec2{-2.6f, -4.5f}, hand + Vec2{0.2f, -6.2f},
                               hand + Vec2{2.6f, -4.5f}, hand + Vec2{2.4f, -0.5f}},
          white, fur_white);
    F.fan(hand + Vec2{3.2f, -2.4f},
          {hand + Vec2{2.2f, -3.2f}, hand + Vec2{4.8f, -3.6f}, hand + Vec2{4.2f, -1.4f}, hand + Vec2{2.0f, -1.2f}}, white,
          fur_white);

    F.fan({3, -30}, {{-1.6f, -33.5f}, {-2.2f, -30}, {-1, -27}, {1.5f, -25.8f}, {4.5f, -25.8f}, {7, -27}, {8.2f, -30}, {7.6f, -33.5f}, {3, -35}},
          F.tint({1.03f, 0.832f, 0.7072f, 1.0f}), F.tint(SKIN));
    // Premultiplied and fading to clear, so the blush blends into the skin drawn before it.
    for (const Vec2 at : {Vec2{-0.4f, -29}, Vec2{6.4f, -29}}) F.disc(at, 2.4f, {0.5f, 0.225f, 0.225f, 0.5f}, CLEAR, 24);
    const Rgba eye{0.08f, 0.08f, 0.14f, 1.0f};
    for (const Vec2 at : {Vec2{1, -31.6f}, Vec2{5, -31.6f}}) F.disc(at, 0.8f, eye, eye, 6);
    F.segment({-0.4f, -33.2f}, {2.2f, -33.6f}, 1.0f, white);
    F.segment({3.8f, -33.6f}, {6.4f, -33.2f}, 1.0f, white);
    F.disc({4.2f, -29.8f}, 1.6f, F.tint({1.0f, 0.6f, 0.52f, 1.0f}), F.tint({0.9f, 0.42f, 0.38f, 1.0f}), 10);
    // The head is layered from back to front: face, features, beard, moustache, hat band, hat,
    // bobble. The beard covers the chin, so it has to come after the face.
    F.fan({3, -24},
          {{-2.6f, -31}, {-3.4f, -27}, {-3.2f, -23}, {-1.6f, -20.2f}, {0, -21.8f}, {1.4f, -18.8f}, {3, -20.6f}, {4.6f, -18.8f},
           {6, -21.8f}, {7.6f, -20.2f}, {9.2f, -23}, {9.4f, -27}, {8.6f, -31}, {6.6f, -28.2f}, {3, -27.4f}, {-0.6f, -28.2f}},
          white, F.tint({0.864f, 0.8832f, 0.9312f, 1.0f}));
    F.fan({3, -28}, {{-2, -28.4f}, {0.6f, -29.8f}, {3, -28.8f}, {5.4f, -29.8f}, {8, -28.4f}, {6.6f, -26.2f}, {3, -27.4f}, {-0.6f, -26.2f}},
          white, fur_white);
    F.fan({3, -35.6f}, {{-3.4f, -34}, {9.4f, -34}, {9.8f, -36.6f}, {6, -37.4f}, {0, -37.4f}, {-3.8f, -36.6f}}, white, fur_white);
    F.fan({3, -41}, {{-2.6f, -36.8f}, {8.6f, -36.8f}, {7.6f, -41.5f}, {4, -45}, {-1.5f, -46}, {-6.5f, -43}, {-5, -40}, {-2, -41.5f}},
          F.tint({0.946f, 0.121f, 0.143f, 1.0f}), coat_dark);
    // The bobble is placed by hand at the hat's drooping end and has to be moved along with the
    // hat's points.
    F.disc({-6.8f, -41.8f}, 2.6f, white, fur_white, 10);
}

}  // namespace

void draw_sleigh(Pen p, float x, float y, float dir, double clock, float night) {
    // The bob is part of the frame's anchor, so the reindeer, sleigh and Santa rise and fall as
    // one.
    const Frame F{p, x, y + 1.5f * wave(1.3 * clock), dir, night};
    const float g = clamp01(0.1f + 0.08f * night);
    // The warm halo comes first, to lie behind all the figures. Its strength grows from 0.1 by day
    // to 0.18 at full night.
    tx::push_disc(p.mesh, p.outline, x, F.yb, 110.0f, Rgba{g, 0.88f * g, 0.5f * g, 0.55f * g}, CLEAR, 24);
    for (int i = 0; i < 3; ++i) reindeer(F, i, clock);
    sleigh(F);
    santa(F, clock);
}

}  // namespace snowleaf
