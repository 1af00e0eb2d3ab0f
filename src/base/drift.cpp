/*
 * Appends the triangles of small ornaments that drift along window ledges: fluff, flames, motes,
 * snow, leaves, dust or petals. draw_drifters walks the spans, places each ornament by hashes of
 * its window and index and by the clock, fades it near the ends and hands it to its style's
 * function, which builds it from the shared glow, stroke, flame and ellipse helpers. Nothing is
 * remembered between frames: position, shape and colour follow from the arguments alone. A budget
 * shared by the spans limits the ornaments, and wide windows get an extra in two styles.
 */
#include "base/drift.h"

#include <algorithm>
#include <cmath>

#include "base/colour.h"
#include "base/math.h"

namespace tx {
namespace {

// Below this alpha a shape shows nothing and is not appended (the flame excepted).
constexpr float INVISIBLE = 0.004f;

// A soft, flattened halo: the centre carries 0.3 of the alpha, the rim is transparent.
void drift_glow(Mesh& m, float x, float y, float radius, Colour c, float a) {
    if (a <= INVISIBLE) return;
    // The colour carries the full alpha but the opacity only 0.3 of it, so under premultiplied
    // blending the halo adds more light than it covers.
    const Rgba centre{c.r * a, c.g * a, c.b * a, 0.3f * a};
    const Rgba clear{};
    const CirclePoints& p = circle_points(12);
    for (int i = 0; i < 12; ++i) {
        m.push(x, y, centre);
        m.push(x + radius * p.cos[i], y + 0.6f * radius * p.sin[i], clear);
        m.push(x + radius * p.cos[i + 1], y + 0.6f * radius * p.sin[i + 1], clear);
    }
}

void drift_stroke(Mesh& m, float x0, float y0, float x1, float y1, float width, Colour c, float a) {
    if (a <= INVISIBLE) return;
    const Rgba k = premul(c, std::min(a, 1.0f));
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps a stroke of no length from dividing by zero; its offsets are then 0 and its
    // triangles empty. For (0, 0) to (10, 0) at width 2 the offset is (0, 1), one DIP to either
    // side.
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
    const float ox = -dy / len * width * 0.5f, oy = dx / len * width * 0.5f;
    m.push(x0 + ox, y0 + oy, k);
    m.push(x0 - ox, y0 - oy, k);
    m.push(x1 + ox, y1 + oy, k);
    m.push(x0 - ox, y0 - oy, k);
    m.push(x1 - ox, y1 - oy, k);
    m.push(x1 + ox, y1 + oy, k);
}

// A flame standing on (x, y): five triangles fanned around an inner point over its outline.
void drift_shape(Mesh& m, float x, float y, float w, float h, float lean, Colour c, float a) {
    const Rgba k = premul(c, clamp01(a));
    const float cx = x + 0.2f * lean, cy = y - 0.3f * h;
    // The foot stays put while the lean moves the shoulders by 0.3 of it and the tip by all of it,
    // so the flame bends instead of sliding. y grows downwards, hence the heights are subtracted.
    const float px[5] = {x - w, x - 0.8f * w + 0.3f * lean, x + lean, x + 0.8f * w + 0.3f * lean, x + w};
    const float py[5] = {y, y - 0.4f * h, y - h, y - 0.4f * h, y};
    for (int i = 0; i < 5; ++i) {
        // The wrap to point 0 gives the fifth triangle, which closes the outline along the foot.
        const int n = (i + 1) % 5;
        m.push(cx, cy, k);
        m.push(px[i], py[i], k);
        m.push(px[n], py[n], k);
    }
}

void drift_ellipse(Mesh& m, float x, float y, float rx, float ry, float angle, Colour c, float a, int n) {
    if (a <= INVISIBLE) return;
    push_ellipse(m, 0.0f, x, y, rx, ry, angle, premul(c, std::min(a, 1.0f)), n);
}

// The rates times the clock that recur in every ornament, reduced once per call.
struct Clock {
    // Kept in double: the product with a rate is reduced to one turn before it becomes a float,
    // which would otherwise lose the fine steps of a clock that has run for long.
    double t;
    explicit Clock(double time) : t(time) {}
    float angle(double rate) const { return clock_angle(rate * t); }
};

// One ornament's hashes: H(k) = hash01(12.9898 (N + 3.17 k) + 78.233 (j + 0.5)).
struct OrnamentHash {
    // n stands for the window and j for the ornament, so each k names one fixed trait that comes
    // out the same every frame. For every style H(0) is the starting place and H(1) the speed; the
    // meaning of the higher k differs by style.
    float n, j;
    float operator()(int k) const {
        return hash01(12.9898f * (n + 3.17f * static_cast<float>(k)) + 78.233f * (j + 0.5f));
    }
};

// The window's own hash for its wide-window extra: G(c) = hash01(12.9898 N + c).
float window_hash(float n, float c) { return hash01(12.9898f * n + c); }

// Two fades multiplied: over 24 DIPs at the window's own ends, which hides the jump when u wraps,
// and over 10 DIPs at the ends of the span. On a width of 200, u = 0.06 is 12 DIPs in and gives
// 0.5; if x is also 5 DIPs inside the span, the result is 0.25. Outside the span it is 0.
float visibility(float u, float x, const LedgeSpan& s) {
    const float e = s.width;
    return clamp01(std::min(u * e, (1.0f - u) * e) / 24.0f) * clamp01(std::min(x - s.x0, s.x1 - x) / 10.0f);
}

float spacing_of(DriftStyle style) {
    switch (style) {
        case DriftStyle::Fluff: return 70.0f;
        case DriftStyle::Flames: return 55.0f;
        case DriftStyle::Motes: return 46.0f;
        case DriftStyle::Snow: return 16.0f;
        case DriftStyle::Leaves: return 60.0f;
        case DriftStyle::Dust: return 15.0f;
        case DriftStyle::Petals: return 42.0f;
    }
    // Reached only by a value that is no enumerator; draw_drifters draws nothing for a spacing of
    // 0.
    return 0.0f;
}

// Each style's ornament: true when it counts against the budget.
bool fluff(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float f, float night) {
    const float y = s.y - (4.0f + 12.0f * H(2)) - 3.5f * std::sin(TWO_PI * H(3) + c.angle(0.9));
    // In the darker half of the night scale the ornaments with a high H(4) turn into blinking
    // lights, while the others stay fluff.
    if (night > 0.5f && H(4) > 0.35f) {
        const float rate = H(5) + 1.4f;
        // Only the part of the sine above 0.2 shines, so the light is dark for more than half of
        // each blink.
        const float blink = clamp01((std::sin(TWO_PI * H(6) + c.angle(rate)) - 0.2f) / 0.8f);
        const float a = f * (night - 0.5f) * 2.0f * smooth(blink);
        drift_glow(m, x, y - 4.0f, 6.0f, {0.75f, 1.0f, 0.45f}, 0.55f * a);
        drift_ellipse(m, x, y - 4.0f, 1.3f, 1.3f, 0.0f, {1.0f, 1.0f, 0.7f}, 0.95f * a, 6);
        // A light that is all but out costs no budget.
        return a > 0.02f;
    }
    const float sway = 0.35f * std::sin(TWO_PI * H(7) + c.angle(1.1));
    // The thread's lower end moves against the sway, close to what turning it by that small angle
    // with the ellipse would give.
    drift_stroke(m, x, y, x - 4.0f * sway, y + 4.0f, 0.5f, {0.85f, 0.82f, 0.7f}, 0.8f * f);
    drift_ellipse(m, x, y, 2.8f, 2.2f, sway, {1.0f, 1.0f, 1.0f}, 0.5f * f, 10);
    drift_ellipse(m, x, y, 1.0f, 1.0f, 0.0f, {1.0f, 1.0f, 0.95f}, 0.85f * f, 6);
    return true;
}

void flame(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float f) {
    const float h4 = H(4), h5 = H(5), h6 = H(6), h7 = H(7);
    const float flicker = std::sin(c.angle(7.0f + 5.0f * H(2)) + TWO_PI * H(3));
    // The flicker scales a base height of 3.5 to 9.5 DIPs by 0.6 to 1.1.
    const float h = (0.85f + 0.25f * flicker) * (3.5f + 6.0f * h4);
    const float y0 = s.y - 0.5f;
    const float w = 1.8f + 1.6f * h5;
    const float lean = 1.5f * std::sin(TWO_PI * h6 + c.angle(2.3));
    // Back to front: the halo, the orange body, then the smaller yellow core, which must come last
    // to stay visible.
    drift_glow(m, x, y0 - 0.4f * h, 1.6f * h, {1.0f, 0.45f, 0.1f}, 0.32f * f);
    drift_shape(m, x, y0, w, h, lean, {1.0f, 0.36f, 0.06f}, 0.85f * f);
    drift_shape(m, x + 0.15f * lean, y0, 0.55f * w, 0.62f * h, 0.8f * lean, {1.0f, 0.82f, 0.32f}, 0.95f * f);
    const float ys = y0 - 0.6f * h;
    // Two sparks, each rising from the flame over its own cycle.
    const float rise[2][4] = {{h4, h5, h6, h7}, {h5, h6, h7, H(8)}};
    // The columns are rate, starting phase, sideways swing and height of rise. The second spark
    // takes the same hashes shifted by one, so it differs from the first at the cost of one more
    // hash.
    for (const auto& q : rise) {
        // p runs from 0 to 1 over about 1.5 to 2.2 seconds; the alpha falls with 1 - p, so the
        // spark is gone when it starts again at the flame.
        const float p = clock_fract((0.45 + 0.2 * q[0]) * c.t + q[1]);
        drift_ellipse(m, x + 3.0f * std::sin(9.0f * q[2] + 7.0f * p), ys - (14.0f + 10.0f * q[3]) * p, 0.9f, 0.9f,
                      0.0f, {1.0f, 0.75f - 0.4f * p, 0.25f}, 0.9f * (1.0f - p) * f, 5);
    }
}

bool mote(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float f, float night) {
    const float cycle = clock_fract(H(2) + 0.07 * c.t);
    // Fades in over the first 0.15 of the cycle and out over the last 0.3, which hides the 20 DIP
    // drop when the cycle wraps.
    const float a = f * smooth(clamp01(cycle / 0.15f)) * (1.0f - smooth(clamp01((cycle - 0.7f) / 0.3f)));
    const float y = s.y - 3.0f - 20.0f * cycle - 2.0f * std::sin(TWO_PI * H(3) + c.angle(1.2));
    const float twinkle = 0.6f + 0.4f * std::sin(TWO_PI * H(5) + c.angle(2.0f + 2.0f * H(4)));
    if (night <= 0.5f) {
        drift_glow(m, x, y, 4.0f, {1.0f, 0.85f, 0.4f}, 0.35f * a * twinkle);
        drift_ellipse(m, x, y, 1.6f, 1.6f, 0.0f, {1.0f, 0.84f, 0.4f}, 0.95f * a * twinkle, 6);
    } else {
        const float k = 0.4f + 0.6f * night;
        drift_glow(m, x, y, 5.0f, {0.7f, 1.0f, 0.5f}, 0.5f * a * twinkle * k);
        drift_ellipse(m, x, y, 1.1f, 1.1f, 0.0f, {0.95f, 1.0f, 0.7f}, 0.9f * a * twinkle * k, 6);
    }
    return a > 0.02f;
}

// Blown snow and blown dust: one procedure with the values of each. presence is the gust's
// strength P, a the ornament's alpha f P.
void blown(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float presence, float a,
           bool snow) {
    const float lift = snow ? 6.0f : 3.5f, bounce = snow ? 3.0f : 1.6f;
    // The absolute value of the sine makes the grain bounce: it turns sharply at the bottom and
    // smoothly at the top.
    const float y = s.y - 1.2f - H(3) * lift - std::fabs(std::sin(20.0f * H(2) + c.angle(3.0))) * bounce;
    const float size = snow ? 2.2f + 2.6f * H(4) : 3.0f + 4.5f * H(4);
    const float h5 = H(5);
    const Colour colour = snow ? Colour{1.0f, 1.0f, 1.0f} : Colour{0.8f + 0.06f * h5, 0.62f + 0.05f * h5, 0.38f};
    // A stronger gust stretches the grain along its flight, from 0.6 up to 1.2 of its size.
    drift_ellipse(m, x, y, (0.6f + 0.6f * presence) * size, snow ? 1.0f : 0.9f, 0.0f, colour,
                  (snow ? 0.9f : 0.85f) * a, 8);
    // Some grains have a smaller one trailing on the left, since snow and dust move to the right.
    if (H(6) > 0.5f) drift_ellipse(m, x - 1.4f * size, y + 0.6f, 0.9f, 0.9f, 0.0f, colour, 0.75f * a, 6);
}

// How far a leaf has been blown by time t, in units of its base rate: the integral of the
// gust g = 0.5 + 0.5 sin(p + 1.7 t) plus 0.4. Taking the integral, not t times the gust of
// the moment, keeps the leaves moving at the gust's pace however long the clock has run.
double gust_travel(float phase, double t) {
    // 0.9 is the constant part, 0.5 + 0.4; the cosine difference is the integral of the sine and
    // makes the travel 0 at t = 0. With phase 0 and 1.7 t = pi, t is 1.85 and the travel 1.66 +
    // 0.59 = 2.25. The rate never falls below 0.4, so a leaf is never blown back.
    return 0.9 * t - (0.5 / 1.7) * (std::cos(phase + clock_angle(1.7 * t)) - std::cos(phase));
}

void leaf(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float f, float gust,
          double travel) {
    static constexpr Colour COLOURS[4] = {
        {0.86f, 0.42f, 0.12f}, {0.76f, 0.22f, 0.12f}, {0.93f, 0.68f, 0.18f}, {0.62f, 0.33f, 0.12f}};
    // Hashes from 0 to 1 give 0 to 3; the clamp keeps the index inside the table at the edges.
    const Colour col = COLOURS[std::min(std::max(static_cast<int>(3.999f * H(6)), 0), 3)];
    // The spin follows the gust the same way (travel without the 0.4 of the calm drift).
    const float theta = TWO_PI * H(5) + clock_angle((2.0 + 4.0 * H(4)) * (travel - 0.4 * c.t));
    const float len = 4.2f + 1.4f * H(7);
    // The hop scales with the gust, so a leaf stays down in a lull.
    const float y = s.y - 2.2f - 5.0f * gust * std::fabs(std::sin(9.0f * H(3) + c.angle(4.2)));
    const float co = std::cos(theta), si = std::sin(theta);
    const float a = std::min(f, 1.0f);
    const Rgba k = premul(col, a);
    const float tx_ = x + len * co, ty = y + len * si;
    const float s1x = x - 0.45f * len * si, s1y = y + 0.45f * len * co;
    const float bx = x - 0.7f * len * co, by = y - 0.7f * len * si;
    const float s2x = x + 0.45f * len * si, s2y = y - 0.45f * len * co;
    // Tip, side, tail, other side and the tip again: the repeated point closes the four triangles
    // around the centre.
    const float ring[5][2] = {{tx_, ty}, {s1x, s1y}, {bx, by}, {s2x, s2y}, {tx_, ty}};
    for (int i = 0; i < 4; ++i) {
        m.push(x, y, k);
        m.push(ring[i][0], ring[i][1], k);
        m.push(ring[i + 1][0], ring[i + 1][1], k);
    }
    const Colour vein{0.6f * col.r, 0.55f * col.g, 0.5f * col.b};
    drift_stroke(m, bx, by, tx_, ty, 0.5f, vein, 0.8f * f);
    // The stalk goes on from the tail, from 0.7 to 1.1 of the length behind the centre and
    // slightly to one side.
    drift_stroke(m, bx, by, x - 1.1f * len * co - 0.1f * len * si, y - 1.1f * len * si + 0.1f * len * co, 0.6f, vein,
                 0.9f * f);
}

void petal(Mesh& m, const Clock& c, const OrnamentHash& H, const LedgeSpan& s, float x, float f) {
    const float y = s.y - 2.0f - 7.0f * (0.5f + 0.5f * std::sin(TWO_PI * H(2) + c.angle(1.3))) - 3.0f * H(3);
    // Squeezes the ellipse's short radius between 0.4 and 2.2 DIPs, which reads as a flat petal
    // turning over in the air.
    const float flutter = std::fabs(std::cos(c.angle(1.6f + 2.6f * H(4)) + TWO_PI * H(5)));
    const float tilt = 0.8f * std::sin(TWO_PI * H(6) + c.angle(0.9));
    const float h7 = H(7);
    drift_ellipse(m, x, y, 3.4f, 0.4f + 1.8f * flutter, tilt, {1.0f, 0.8f + 0.1f * h7, 0.86f + 0.06f * h7}, 0.95f * f,
                  10);
    // The darker spot sits 2.4 DIPs along the tilted long axis and shares the flutter, so it stays
    // on the same end of the petal.
    drift_ellipse(m, x + 2.4f * std::cos(tilt), y + 2.4f * std::sin(tilt), 1.0f, 0.3f + 0.8f * flutter, tilt,
                  {0.93f, 0.58f, 0.68f}, 0.9f * f, 6);
}

// A strokes ring of 14 chords around (cx, cy).
void ring14(Mesh& m, float cx, float cy, float r, float width, Colour col, float a) {
    // Chord i also reads point i + 1, so the table needs a point 14 that closes the ring.
    const CirclePoints& p = circle_points(14);
    for (int i = 0; i < 14; ++i) {
        drift_stroke(m, cx + r * p.cos[i], cy + r * p.sin[i], cx + r * p.cos[i + 1], cy + r * p.sin[i + 1], width, col,
                     a);
    }
}

void tumbleweed(Mesh& m, const Clock& c, const LedgeSpan& s, float n) {
    const float X = s.x, E = s.width, Y = s.y;
    const float D = 6.0f + 2.5f * window_hash(n, 3207.553f);
    const float v = 45.0f + 25.0f * window_hash(n, 3364.019f);
    // One lap is three window widths, so the weed is away for most of it. At E = 300 and v = 45 a
    // lap takes 20 seconds, of which about 7 cross the window. The start 2 D left of the window
    // keeps the wrap out of sight.
    const float x = X - 2.0f * D + 3.0f * E * clock_fract(v * c.t / (3.0 * E) + window_hash(n, 3285.7861f));
    if (x < s.x0 - D || x > s.x1 + D) return;
    const float a = clamp01(std::min(x - s.x0, s.x1 - x) / 10.0f);
    // The hops depend on the place, not the time: the weed touches down every 4.5 D of its way,
    // with its rim half a DIP above the ledge.
    const float yc = Y - D - 0.5f - 7.0f * std::fabs(std::sin(PI * x / (4.5f * D)));
    // Rolling without slipping: moving by one radius D turns it by one radian. With y downwards a
    // growing angle turns clockwise, which fits the way to the right.
    const float roll = x / D;
    // The shadow stays on the ledge while the weed hops, and is drawn first so that it lies
    // beneath.
    drift_ellipse(m, x, Y - 0.5f, 0.8f * D, 1.0f, 0.0f, {0.2f, 0.12f, 0.05f}, 0.18f * a, 10);
    for (int i = 0; i < 7; ++i) {
        const float beta = roll + 0.9f * static_cast<float>(i);
        const float cb = std::cos(beta), sb = std::sin(beta);
        drift_stroke(m, x - D * cb, yc - (0.8f + 0.35f * std::sin(1.7f * beta)) * D * sb, x + D * cb, yc + D * sb, 0.8f,
                     {0.56f, 0.4f, 0.22f}, 0.9f * a);
    }
    ring14(m, x, yc, D, 0.8f, {0.48f, 0.34f, 0.18f}, 0.85f * a);
    ring14(m, x + 0.8f, yc - 0.6f, 0.62f * D, 0.7f, {0.62f, 0.46f, 0.26f}, 0.7f * a);
}

void dragonfly(Mesh& m, const Clock& c, const LedgeSpan& s, float n, float night) {
    const float X = s.x, E = s.width, Y = s.y;
    const double period = 3.2 + 2.0 * window_hash(n, 3989.883f);
    const double cycles = c.t / period;
    const double cycle = std::floor(cycles);
    const float phase = static_cast<float>(cycles - cycle);
    const float k = static_cast<float>(cycle);
    // The resting place is a hash of the cycle's number, between 0.1 and 0.9 of the width. This
    // cycle's target is therefore the next one's start, and the flight joins up without stored
    // state.
    auto hover = [&](float m_) { return X + E * (0.1f + 0.8f * hash01(12.9898f * (n + m_) + 4068.1162f)); };
    const float start = hover(k), target = hover(k + 1.0f);
    // It rests until 0.75 of the cycle, darts until 0.95 and then holds the target: with a period
    // of 4 seconds, 3 seconds of rest and a dart of 0.8. The sine adds a slight waver throughout.
    const float x = start + (target - start) * smooth(clamp01((phase - 0.75f) / 0.2f)) +
                    2.0f * std::sin(c.angle(2.1));
    if (x < s.x0 || x > s.x1) return;
    // Fixed for the whole cycle, so it faces its next target while it still rests.
    const float side = target >= start ? 1.0f : -1.0f;
    const float y = Y - 16.0f - 6.0f * hash01(12.9898f * (n + k) + 4146.349f) + 1.5f * std::sin(c.angle(3.3));
    const float a = clamp01(std::min(x - s.x0, s.x1 - x) / 10.0f) * (1.0f - night);
    // The wing beat, about 7.5 a second, shows as a change of opacity; the wings themselves keep
    // their angles.
    const float beat = 0.35f + 0.25f * std::fabs(std::sin(c.angle(47.0)));
    const float yw = y - 2.2f;
    const Colour wing{0.85f, 0.93f, 1.0f};
    drift_ellipse(m, x, yw, 4.5f, 1.2f, -0.5f * side, wing, beat * a, 8);
    drift_ellipse(m, x + 2.0f * side, yw, 4.5f, 1.2f, -0.25f * side, wing, beat * a, 8);
    drift_ellipse(m, x, yw, 4.5f, 1.2f, 0.5f * side, wing, beat * a, 8);
    drift_ellipse(m, x + 2.0f * side, yw, 4.5f, 1.2f, 0.25f * side, wing, beat * a, 8);
    drift_stroke(m, x - 6.0f * side, y, x + 2.0f * side, y - 0.4f, 1.2f, {0.12f, 0.42f, 0.4f}, 0.95f * a);
    drift_ellipse(m, x + 3.0f * side, y - 0.5f, 1.4f, 1.3f, 0.0f, {0.1f, 0.3f, 0.3f}, 0.95f * a, 6);
}

}  // namespace

// Adds to the mesh without clearing it. Spans are served in the order given from one budget, so
// when it runs out the later windows go bare.
void draw_drifters(Mesh& mesh, std::span<const LedgeSpan> spans, DriftStyle style, double t, float night,
                   float power_factor) {
    const float spacing = spacing_of(style);
    // Written as a negated test so that NaN would be refused too, as with the width below.
    if (!(spacing > 0.0f)) return;
    // Reduced power doubles the spacing. The ornaments that remain keep their index, and with it
    // their hashes and places; only the higher indices go.
    const float d = power_factor < 1.0f ? 2.0f : 1.0f;
    const Clock clock(t);
    int budget = DRIFT_BUDGET;
    for (const LedgeSpan& s : spans) {
        const float E = s.width;
        if (!(E >= 60.0f)) continue;
        // The remainder keeps the number below 7300, where a float still holds a usable fraction
        // for the hashes. Keys that differ by a multiple of 9973 get the same pattern.
        const float n = static_cast<float>(s.key % 9973u) * 0.731f + 0.37f;
        // Fluff on a width of 500 gives 500 / 70, rounded up to 8, or 4 at reduced power. The cap
        // of 60 is applied before the cast, so a huge width cannot overflow the int.
        int count = static_cast<int>(std::min(std::ceil(E / (spacing * d)), 60.0f));
        if (count < 1) count = 1;
        for (int j = 0; j < count; ++j) {
            if (budget == 0) return;
            const OrnamentHash H{n, static_cast<float>(j)};
            const bool is_leaf = style == DriftStyle::Leaves;
            float u = 0.0f;
            float gust = 0.0f;
            double travel = 0.0;
            if (is_leaf) {
                const float gust_phase = TWO_PI * H(2);
                gust = 0.5f + 0.5f * std::sin(gust_phase + clock.angle(1.7));
                travel = gust_travel(gust_phase, t);
                // The base speed of 22 to 52 DIPs a second times the travel, as a share of the
                // width; the small sine makes the leaf waver around that place.
                u = clock_fract(0.012f * std::sin(9.0f * H(8) + clock.angle(0.8)) + H(0) +
                                (22.0 + 30.0 * H(1)) * travel / E);
            } else {
                float v = 0.0f;
                switch (style) {
                    case DriftStyle::Fluff: v = 9.0f + 16.0f * H(1); break;
                    // The one style here whose speed can be negative: its flames go either way.
                    case DriftStyle::Flames: v = (4.0f + 8.0f * H(1)) * (H(9) > 0.5f ? 1.0f : -1.0f); break;
                    case DriftStyle::Motes: v = 6.0f + 12.0f * H(1); break;
                    case DriftStyle::Snow: v = 70.0f + 70.0f * H(1); break;
                    case DriftStyle::Leaves: break;
                    case DriftStyle::Dust: v = 90.0f + 80.0f * H(1); break;
                    case DriftStyle::Petals: v = 16.0f + 26.0f * H(1); break;
                }
                // The place as a fraction of the width, wrapping at the end: v = 20 on a width of
                // 400 crosses in 20 seconds.
                u = clock_fract(v * t / E + H(0));
            }
            const float x = s.x + E * u;
            const float f = visibility(u, x, s);
            // Skipped before anything is drawn, so an ornament hidden at an end costs no budget.
            if (f < 0.02f) continue;
            bool counts = true;
            switch (style) {
                case DriftStyle::Fluff: counts = fluff(mesh, clock, H, s, x, f, night); break;
                case DriftStyle::Flames: flame(mesh, clock, H, s, x, f); break;
                case DriftStyle::Motes: counts = mote(mesh, clock, H, s, x, f, night); break;
                case DriftStyle::Snow:
                case DriftStyle::Dust: {
                    const bool snow = style == DriftStyle::Snow;
                    // The window's part of the phase outweighs the ornament's, so the grains of
                    // one window rise and settle nearly together while other windows have their
                    // own gusts.
                    const float p = 0.6f * H(9) + static_cast<float>(s.key % 97u);
                    const float q = 0.4f * std::sin(2.3f * p + clock.angle(0.17)) +
                                    0.6f * std::sin(clock.angle(0.45) + p) - 0.05f;
                    // Two slow waves of about 37 and 14 seconds make the gust: nothing at q of 0
                    // or less, full strength from 0.5 up. The skip below leaves the budget alone
                    // in a lull.
                    const float presence = smooth(clamp01(2.0f * q));
                    if (presence < 0.02f) continue;
                    const float a = f * presence;
                    if (a < 0.02f) continue;
                    blown(mesh, clock, H, s, x, presence, a, snow);
                    break;
                }
                case DriftStyle::Leaves: leaf(mesh, clock, H, s, x, f, gust, travel); break;
                case DriftStyle::Petals: petal(mesh, clock, H, s, x, f); break;
            }
            if (counts) --budget;
        }
        // The extras are not charged to the budget, but they are lost with the rest once it has
        // run out at an ornament before this point.
        if (E > 260.0f) {
            if (style == DriftStyle::Dust) tumbleweed(mesh, clock, s, n);
            if (style == DriftStyle::Motes && night <= 0.6f) dragonfly(mesh, clock, s, n, night);
        }
    }
}

}  // namespace tx
