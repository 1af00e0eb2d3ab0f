// The meteor that ends an era, in flight and in what its impact leaves. None of it is inked.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

// Where the meteor is and how big and hot it looks this frame.
struct Flight {
    Vec2 P;              // centre
    Vec2 dir;            // unit direction of flight
    float R = 0.0f;      // radius
    float k2 = 0.0f;     // heat
    float k1 = 0.0f;     // fade-in
    float L = 0.0f;      // trail length
    int puffs = 0;       // trail puffs
    bool dive = false;
};

// Places the meteor on a straight line from S, above the screen, to the impact point on the
// ground. p is the share of that line already flown, and size, heat and trail follow from it.
Flight flight_of(const World& w) {
    Flight fl;
    // The start lies 520 to the side, toward the middle of the screen: a target in the right half
    // is approached from the left.
    const float o = w.meteor_x > w.common.width / 2.0f ? -520.0f : 520.0f;
    const Vec2 S{w.meteor_x + o, -90.0f};
    const Vec2 D{w.meteor_x - S.x, w.common.ground_y - S.y};
    // The floor keeps the division below from dividing by zero.
    const float len = std::max(tx::length(D), 0.0001f);
    fl.dir = {D.x / len, D.y / len};
    fl.dive = w.meteor_state == MeteorState::Dive;
    float p = 0.0f;
    if (fl.dive) {
        const float s = clamp01(w.phase_secs / DIVE_SECS);
        // The dive takes over at 0.23, where the approach ends, and speeds up with the square of
        // time. Halfway through, p is 0.4225 and q is 0.25, so the radius is 40.
        p = 0.23f + 0.77f * s * s;
        const float q = clamp01((p - 0.23f) / 0.77f);
        fl.R = 24.0f + 64.0f * q;
        fl.k2 = std::min(0.8f + 0.2f * q, 1.0f);
        fl.k1 = 1.0f;
        fl.L = 320.0f + 520.0f * q;
        fl.puffs = 28;
    } else {
        // Steady flight from 0.03 to 0.23 of the path. The radius reaches 24 at the end, the value
        // the dive starts from.
        p = 0.03f + 0.2f * w.phase_secs / INCOMING_SECS;
        const float q = clamp01(p / 0.23f);
        fl.R = 12.0f + 12.0f * q;
        fl.k2 = 0.72f + 0.2f * q;
        fl.k1 = tx::clampf(w.phase_secs / 3.0f, 0.0f, 1.0f);
        fl.L = 150.0f + 200.0f * q;
        fl.puffs = 20;
    }
    fl.P = {S.x + p * D.x, S.y + p * D.y};
    return fl;
}

// One crack: o is its starting angle, r1 and r2 the distances of its two ends from the centre as
// shares of the radius.
struct Crack {
    float o, r1, r2;
};
constexpr Crack CRACKS[] = {{1.773282f, 0.2417969f, 0.821875f},
                            {5.098952f, 0.1111328f, 0.74375f},
                            {1.92668f, 0.1164063f, 0.8546852f},
                            {5.939574f, 0.225f, 0.5085937f}};

// Lays puffs backward from the meteor. With f they grow wider, sway more, cool and fade.
void trail(Mesh& m, const Flight& fl, double clock) {
    const Vec2 side{-fl.dir.y, fl.dir.x};
    for (int i = 0; i < fl.puffs; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(fl.puffs);
        // The first puff starts 0.8 of a radius behind the centre, so the trail begins under the
        // rock, which is painted later.
        const float along = fl.L * f + 0.8f * fl.R;
        const float sway = wave(6.0 * f + 1.1 * clock) * (22.0f * f + 0.25f * fl.R);
        // The heat reaches zero at f = 0.8; the puffs beyond it are plain grey smoke.
        const float h = std::max(1.0f - 1.25f * f, 0.0f) * fl.k2;
        const float hc = clamp01(h);
        const float white = std::min(2.0f * std::max(h - 0.7f, 0.0f), 1.0f);
        const Colour base{0.3f + 0.7f * hc, 0.26f + 0.29f * hc, 0.24f - 0.1f * hc};
        const Colour c = tx::mix(base, {1.0f, 0.85f, 0.4f}, white);
        // The colour is multiplied by this alpha when the puff is drawn, so the smoke fades
        // without a bright or dark edge.
        const float a = clamp01((1.0f - f) * (0.4f * h + 0.34f) * fl.k1);
        soft_disc(m, fl.P.x - fl.dir.x * along + side.x * sway, fl.P.y - fl.dir.y * along + side.y * sway,
                  (1.2f * f + 0.45f) * fl.R + 4.0f, Rgba{a * c.r, a * c.g, a * c.b, a}, 14);
    }
}

void flames(Mesh& m, const Flight& fl, double clock) {
    const Vec2 d = fl.dir;
    for (int j = 0; j < 19; ++j) {
        const float fj = static_cast<float>(j);
        const float th = 3.0f * (fj / 18.0f - 0.5f);
        const float ct = std::cos(th), st = std::sin(th);
        const Vec2 B{fl.P.x + 0.95f * fl.R * (d.y * ct - d.x * st), fl.P.y + 0.95f * fl.R * (d.x * ct - d.y * st)};
        // Each tongue has a fixed length from its own hash, scaled by the radius and the heat.
        const float len = (2.0f + 3.0f * hash01(12.9898f * fj + 234.699f)) * fl.R * (0.8f * fl.k2 + 0.6f);
        const float sway = 0.12f * fl.R * wave(fj + 7.0 * clock);
        // Five discs make a tongue. From root to tip the radius falls from 0.34 to about 0.13 of R
        // and the brightness to a fifth. Sway is multiplied by t, so the root does not move.
        for (int k = 0; k < 5; ++k) {
            const float t = static_cast<float>(k) / 5.0f;
            const float c = clamp01((1.0f - t) * 0.3f * fl.k2 * fl.k1);
            soft_disc(m, B.x - d.x * len * t + d.y * sway * t, B.y - d.y * len * t - d.x * sway * t,
                      (0.34f - 0.26f * t) * fl.R, Rgba{c, (0.62f - 0.2f * t) * c, 0.16f * c, c}, 12);
        }
    }
}

// Paints from back to front: corona and glow, rock, craters, cracks, bright rim and, in the dive,
// sparks. A later layer covers an earlier one, so the order matters.
void body(Mesh& m, const Flight& fl, double clock) {
    const Vec2 P = fl.P, d = fl.dir;
    const float R = fl.R, k1 = fl.k1, k2 = fl.k2;
    // Corona and glow.
    const float corona = clamp01(0.4f * k2 * k1);
    for (int i = 0; i < 16; ++i) {
        const float fi = static_cast<float>(i);
        // The angle is kept in double, because the clock keeps growing and a float would lose the
        // small steps between frames.
        const double phi = TWO_PI * fi / 16.0f + 0.4 * clock;
        const float pulse = 0.6f + 0.4f * wave(1.7 * fi + 9.0 * clock);
        const float u = (0.3f + 0.5f * hash01(12.9898f * fi + 2425.223f)) * R * pulse * k2;
        soft_disc(m, P.x + 0.97f * R * cowave(phi) - 0.3f * u * d.x, P.y + 0.97f * R * wave(phi) - 0.3f * u * d.y,
                  0.3f * u + 0.3f * R, times(corona, Rgba{1.0f, 0.6f, 0.2f, 0.55f}), 14);
    }
    soft_disc(m, P.x, P.y, (2.0f * k2 + 2.6f) * R, times(clamp01(0.42f * k2 * k1), Rgba{1.0f, 0.5f, 0.15f, 0.55f}), 36);
    ellipse(m, P.x + 0.18f * R * d.x, P.y + 0.18f * R * d.y, 1.2f * R, 1.2f * R, 0.0f,
            times(clamp01(0.55f * k2 * k1), Rgba{1.0f, 0.45f, 0.08f, 1.0f}), 56);
    // The rock with its dark rim.
    const Vec2 C{P.x - 0.18f * R * d.x, P.y - 0.18f * R * d.y};
    solid_disc(m, C.x, C.y, R + 2.6f, times(k1, tx::OUTLINE_INK), 56);
    tx::push_disc(m, 0.0f, C.x, C.y, R, times(k1, Rgba{0.66f, 0.55f, 0.46f, 1.0f}),
                  times(k1, Rgba{0.24f, 0.19f, 0.16f, 1.0f}), 56);
    // Craters that turn with it.
    const float g1 = std::min(0.8f * k1, 1.0f), g0 = std::min(0.35f * k1, 1.0f);
    for (int c = 0; c < 9; ++c) {
        const float fc = static_cast<float>(c);
        // The hash inputs for angle, distance and size differ, so the three do not follow one
        // another. Only the angle moves with the clock.
        const float a = tx::clock_angle(TWO_PI * hash01(12.9898f * fc + 78.233f) + 0.35 * clock);
        const float ca = std::cos(a), sa = std::sin(a);
        const float rho = 0.12f + 0.72f * hash01(12.9898f * fc + 156.466f);
        const float z = (0.09f + 0.2f * hash01(12.9898f * fc + 234.699f)) * R;
        // Craters shrink and flatten toward the edge, with a floor of 0.2. At rho = 0.6, f is
        // 0.64, so v is 0.8 z and the short half axis 0.512 z.
        const float f = std::max(1.0f - rho * rho, 0.2f);
        const float v = z * std::sqrt(f);
        const Vec2 K{P.x + R * rho * ca, P.y + R * rho * sa};
        // Three layers: the dark pit, a paler floor shifted away from the centre, and a light
        // streak on the side toward it.
        ellipse(m, K.x, K.y, v, f * v, a, times(g1, Rgba{0.2f, 0.16f, 0.13f, 1.0f}), 14);
        ellipse(m, K.x + 0.18f * v * ca, K.y + 0.18f * v * f * sa, 0.78f * v, 0.7f * f * v, a,
                times(g1, Rgba{0.36f, 0.3f, 0.25f, 1.0f}), 14);
        ellipse(m, K.x - 0.55f * v * ca, K.y - 0.55f * v * f * sa, 0.4f * v, 0.18f * v, a,
                times(g0, Rgba{0.6f, 0.5f, 0.42f, 1.0f}), 8);
    }
    // Glowing cracks.
    const Rgba crack = times(clamp01(0.7f * k2 * k1), Rgba{1.0f, 0.5f, 0.12f, 1.0f});
    for (const Crack& k : CRACKS) {
        // Cracks turn at 0.21 against the craters' 0.35, so the two slide past each other. The
        // outer end is 0.35 radians further round, which slants the crack.
        const double th = 0.21 * clock + k.o;
        segment(m, P.x + k.r1 * R * cowave(th), P.y + k.r1 * R * wave(th), P.x + k.r2 * R * cowave(th + 0.35),
                P.y + k.r2 * R * wave(th + 0.35), 0.8f + 0.015f * R, crack);
    }
    // The leading half of the rim glows.
    const tx::CirclePoints& ring = tx::circle_points(22);
    for (int i = 0; i < 22; ++i) {
        // The share of the rim direction that points along the flight: 1 straight ahead, 0 at the
        // sides. The back half comes out at zero and is skipped, and both brightness and width
        // grow with f.
        const float f = std::max(ring.cos[i] * d.x + ring.sin[i] * d.y, 0.0f);
        if (!(f > 0.0f)) continue;
        const float h = clamp01(f * k2 * k1);
        // i + 1 reaches 22 here, so the point table has to hold the closing point as well.
        segment(m, P.x + R * ring.cos[i], P.y + R * ring.sin[i], P.x + R * ring.cos[i + 1], P.y + R * ring.sin[i + 1],
                0.8f + 0.12f * R * f, Rgba{h, (0.85f - 0.3f * (1.0f - f)) * h, 0.45f * h, h});
    }
    if (!fl.dive) return;
    for (int i = 0; i < 10; ++i) {
        const float fi = static_cast<float>(i);
        // The 0.29 step spreads the sparks over their cycle. Each flies back by up to 0.35 of the
        // trail length and fades out on the way, so its restart at the rock is the only visible
        // jump.
        const float t = tx::clock_fract(0.29 * fi + 2.6 * clock);
        const float phi = TWO_PI * hash01(12.9898f * fi + 1642.893f);
        const float r = 1.6f + 2.2f * hash01(12.9898f * fi + 391.165f);
        solid_disc(m, P.x + 0.9f * R * std::cos(phi) - 0.35f * fl.L * t * d.x,
                   P.y + 0.9f * R * std::sin(phi) - 0.35f * fl.L * t * d.y, r,
                   times(clamp01(1.0f - t), Rgba{1.0f, 0.6f, 0.22f, 1.0f}), disc_segments(r));
    }
}

// The scar left on the ground. It settles until T = 90: the pit fades from 0.9 to 0.63 and then
// holds, while the glow inside dies away completely.
void crater(Mesh& m, const World& w, float T) {
    const float X = w.meteor_x, g = w.common.ground_y;
    const float v = clamp01(T / 90.0f);
    ellipse(m, X, g + 1.0f, 78.0f, 10.0f, 0.0f, times(clamp01(0.9f * (1.0f - 0.3f * v)), Rgba{0.05f, 0.04f, 0.03f, 1.0f}),
            24);
    const float b = clamp01(0.8f * (1.0f - v) * (0.8f + 0.2f * wave(3.0 * w.common.clock)));
    ellipse(m, X, g - 1.0f, 62.4f, 6.0f, 0.0f, times(b, Rgba{1.0f, 0.45f, 0.08f, 1.0f}), 20);
    const Rgba rock = times(clamp01(0.9f * (1.0f - 0.4f * v)), Rgba{0.2f, 0.16f, 0.13f, 1.0f});
    const tx::CirclePoints& ring = tx::circle_points(14);
    for (int i = 0; i < 14; ++i) {
        const float fi = static_cast<float>(i);
        // The ring is squeezed to 3 high against about 80 wide, so the stones look like a circle
        // seen from low down.
        ellipse(m, X + 1.02f * 78.0f * ring.cos[i], g - 3.0f + 3.0f * ring.sin[i],
                3.0f + 3.0f * hash01(12.9898f * fi + 78.233f), 2.0f + 2.0f * hash01(12.9898f * fi + 156.466f), 0.0f, rock,
                6);
    }
}

// b is 1 for the front moving left and -1 for the one moving right. The first quad trails 120 back
// toward the impact, the second reaches 14 ahead of the front.
void blast_front(Mesh& m, const World& w, float x, float b) {
    if (!(x >= -60.0f && x <= w.common.width + 60.0f)) return;
    const float g = w.common.ground_y;
    // Corners must go round the shape in order, as the quad is split along the line from A to C.
    auto quad = [&](tx::Vertex A, tx::Vertex B, tx::Vertex C, tx::Vertex D) {
        tx::push_triangle(m, 0.0f, A, B, C);
        tx::push_triangle(m, 0.0f, A, C, D);
    };
    const Rgba orange{1.0f, 0.55f, 0.15f, 1.0f};
    quad(tx::vertex(x, g, times(0.7f, orange)), tx::vertex(x + 120.0f * b, g, CLEAR),
         tx::vertex(x + 120.0f * b, g - 120.0f, CLEAR), tx::vertex(x, g - 150.0f, CLEAR));
    quad(tx::vertex(x, g, times(0.9f, orange)), tx::vertex(x - 14.0f * b, g, CLEAR),
         tx::vertex(x - 10.0f * b, g - 105.0f, CLEAR), tx::vertex(x, g - 90.0f, times(0.25f, orange)));
}

void dome(Mesh& m, const World& w, float T) {
    const float X = w.meteor_x, g = w.common.ground_y;
    const float e = 1.0f - std::min(T / 5.0f, 1.0f);
    // Grows fast and then slows: at T = 2.5 the radius is already 187.5 of the full 250, which it
    // reaches at 5.
    const float r = 250.0f * (1.0f - e * e);
    const float a = clamp01(1.0f - T / 6.0f);
    const Rgba centre{a, 0.95f * a, 0.75f * a, a};
    const Rgba rim{1.0f, 0.45f, 0.08f, 0.0f};
    auto rim_point = [&](int k) {
        // Half a turn starting at PI. With y growing downward this is the half above the ground.
        const float th = PI + PI * static_cast<float>(k) / 28.0f;
        return tx::vertex(X + r * std::cos(th), g + 0.9f * r * std::sin(th), rim);
    };
    tx::Vertex prev = rim_point(0);
    for (int k = 1; k <= 28; ++k) {
        const tx::Vertex next = rim_point(k);
        tx::push_triangle(m, 0.0f, tx::vertex(X, g, centre), prev, next);
        prev = next;
    }
    const Rgba core = times(std::min(0.7f * a, 1.0f), Rgba{1.0f, 0.7f, 0.3f, 1.0f});
    tx::push_triangle(m, 0.0f, tx::vertex(X - r / 2.0f, g, core), tx::vertex(X + r / 2.0f, g, core),
                      tx::vertex(X, g - 0.55f * r, core));
}

void ground_glow(Mesh& m, const World& w, float T) {
    const float g = w.common.ground_y;
    // Falls to zero at T = 60, where draw_impact stops calling, so the glow does not end with a
    // jump.
    const Rgba low = times(std::min(0.4f * clamp01(1.0f - T / 60.0f), 1.0f), Rgba{1.0f, 0.42f, 0.1f, 1.0f});
    tx::push_triangle(m, 0.0f, tx::vertex(0.0f, g - 260.0f, CLEAR), tx::vertex(w.common.width, g - 260.0f, CLEAR),
                      tx::vertex(w.common.width, g, low));
    tx::push_triangle(m, 0.0f, tx::vertex(0.0f, g - 260.0f, CLEAR), tx::vertex(w.common.width, g, low), tx::vertex(0.0f, g, low));
}

void mushroom_cloud(Mesh& m, const World& w, float T) {
    const float rise = std::min(T / 16.0f, 1.0f);
    // The height slows toward its full 330: halfway through the rise, at T = 8, it is 247.5.
    const float H = 330.0f * (1.0f - (1.0f - rise) * (1.0f - rise));
    // Full strength until T = 26, gone at 52, which is also the limit in draw_impact.
    const float F = 1.0f - clamp01((T - 26.0f) / 26.0f);
    // A cloud still too low or already faded out is skipped.
    if (!(H >= 4.0f) || !(F > 0.0f)) return;
    const float b = std::max(1.0f - T / 14.0f, 0.0f);
    const float X = w.meteor_x, g = w.common.ground_y;
    const double clock = w.common.clock;

    std::array<Vec2, 9> stem;
    std::array<float, 9> widths;
    std::array<Rgba, 9> colours;
    const float A = std::min(0.88f * F, 1.0f);
    for (int k = 0; k < 9; ++k) {
        const float f = static_cast<float>(k) / 8.0f;
        stem[k] = {X + 7.0f * f * wave(4.0f * f + 0.35 * clock), g - H * f};
        // Widest at the ground: once fully risen, the stem goes from 76 at the foot to about 48 at
        // the cap.
        widths[k] = (1.0f - 0.45f * f) * 62.0f * (0.6f + 0.4f * rise) + 14.0f;
        const float c = clamp01(std::pow(1.0f - f, 1.3f) * b);
        colours[k] = times(A, Rgba{0.34f + 0.61f * c, 0.28f + 0.12f * c, 0.24f - 0.14f * c, 1.0f});
    }
    tx::push_ribbon(m, 0.0f, stem, widths, colours, {}, colours, false);

    const float puff = std::min(0.5f * F, 1.0f);
    for (int i = 0; i < 16; ++i) {
        const float fi = static_cast<float>(i);
        const float e = (fi + 0.5f) / 16.0f;
        // e stays below 1, so the index runs from 0 to 7 and fits the nine widths. Odd puffs go to
        // the left, even ones to the right.
        float offset = 0.42f * widths[static_cast<std::size_t>(8.0f * e)];
        if (i % 2 == 1) offset = -offset;
        const float v = clamp01((1.0f - e) * b);
        soft_disc(m, X + offset + 3.0f * wave(0.8 * clock + i), g - H * e, 16.0f + 10.0f * hash01(12.9898f * fi + 234.699f),
                  times(puff, Rgba{0.36f + 0.54f * v, 0.3f + 0.1f * v, 0.27f - 0.15f * v, 1.0f}), 12);
    }

    // The cap grows with the rise, from 24 to 102, and everything in it is measured in E.
    const float E = 24.0f + 78.0f * rise;
    const float top = g - H;
    soft_disc(m, X, top + 0.3f * E, 1.5f * E, times(std::min(0.5f * b * F, 1.0f), Rgba{1.0f, 0.45f, 0.12f, 0.55f}), 20);
    const float a_rim = std::min(0.1f * F, 1.0f);
    const float billow = std::min(0.86f * F, 1.0f);
    for (int i = 0; i < 11; ++i) {
        const float fi = static_cast<float>(i);
        const double phi = TWO_PI * fi / 11.0f + 0.04 * clock;
        const float s = wave(phi);
        const float wgt = 0.5f + 0.5f * s;
        const float v = clamp01(0.6f * wgt);
        const Colour base{0.28f + 0.34f * v, 0.23f + 0.32f * v, 0.2f + 0.3f * v};
        const Colour c = tx::mix(base, {0.9f, 0.4f, 0.1f}, clamp01(0.6f * (1.0f - wgt) * b));
        tx::push_disc(m, 0.0f, X + 1.15f * E * cowave(phi), top - 0.1f * E + 0.45f * E * s,
                      (0.42f + 0.14f * hash01(12.9898f * fi + 312.932f)) * E, times(billow, Rgba{c.r, c.g, c.b, 1.0f}),
                      times(a_rim, Rgba{0.2f, 0.17f, 0.15f, 1.0f}), 14);
    }
    // Drawn after the ring of billows to close the hole in its middle.
    tx::push_disc(m, 0.0f, X, top - 0.25f * E, 0.9f * E, times(std::min(0.7f * F, 1.0f), Rgba{0.5f, 0.45f, 0.42f, 1.0f}),
                  times(a_rim, Rgba{0.3f, 0.26f, 0.24f, 1.0f}), 18);
}

}  // namespace

void draw_meteor(Mesh& m, const World& w) {
    if (w.meteor_state != MeteorState::Incoming && w.meteor_state != MeteorState::Dive) return;
    // Worked out once and shared, so trail, flames and rock agree on place and size. The trail
    // goes first and the rock last, on top.
    const Flight fl = flight_of(w);
    trail(m, fl, w.common.clock);
    if (fl.k2 > 0.2f) flames(m, fl, w.common.clock);
    body(m, fl, w.common.clock);
}

// A negative since_impact skips everything that depends on T. Each limit below fits how long its
// effect lasts, and the order runs from the ground scar to the flash over the whole screen.
void draw_impact(Mesh& m, const World& w) {
    const float T = w.since_impact;
    if (T >= 0.0f && T < 600.0f) crater(m, w, T);
    if (w.meteor_state == MeteorState::Blast) {
        // Two fronts leave the impact point at the same distance on either side, with opposite
        // signs so that each one's glow trails inward.
        blast_front(m, w, w.meteor_x - w.blast_radius, 1.0f);
        blast_front(m, w, w.meteor_x + w.blast_radius, -1.0f);
    }
    if (T >= 0.0f && T < 6.0f) dome(m, w, T);
    if (T >= 0.0f && T < 60.0f) ground_glow(m, w, T);
    if (T >= 0.0f && T <= 52.0f) mushroom_cloud(m, w, T);
    // Painted last to cover the whole scene. A flash of 1 gives strength 0.8, and from 1.25 on it
    // is capped at full.
    if (w.flash > 0.0f) screen_quad(m, w.common.width, w.common.height, times(std::min(0.8f * w.flash, 1.0f), Rgba{1.0f, 0.92f, 0.72f, 1.0f}),
                                    times(std::min(0.8f * w.flash, 1.0f), Rgba{1.0f, 0.92f, 0.72f, 1.0f}));
}

}  // namespace fernith
