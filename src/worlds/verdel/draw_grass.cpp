// The grass of one surface: its plants (broadleaf trees, the conifer, bushes), then its
// blades, each flowered blade with its head. The heaviest layer of the frame: a grown lawn
// has thousands of blades, so the blade loop takes one sine-cosine pair per blade and derives
// its other angles from it, and works out four blades at once (base/wide.h).
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/wide.h"
#include "worlds/verdel/draw.h"

namespace verdel {
namespace {

// sin x for the wind, within 4e-6 of std::sin for |x| < 1e6: taken into [-pi, pi], folded
// onto [0, pi/2] and a polynomial there, without branches. Written once for one value (float)
// and four (F4), so the four-at-a-time blades get the same bits as the one-by-one ones.
// Always inlined: out of line, the call would cost a third of the sine.
template <class T>
[[gnu::always_inline]] inline T wind_sin_near(T x) {
    namespace w = tx::wide;
    constexpr float INV_TWO_PI = 0.15915494f;
    constexpr float ROUND = 12582912.0f;  // 1.5 x 2^23: adding and removing it rounds to a whole number
    const T whole = (x * T(INV_TWO_PI) + T(ROUND)) - T(ROUND);
    const T r = x - T(TWO_PI) * whole;
    const T a = w::abs(r);
    const T f = w::min(T(PI) - a, a);  // sin(pi - a) = sin a
    const T f2 = f * f;
    const T s = f * (T(1.0f) + f2 * (T(-1.0f / 6.0f) + f2 * (T(1.0f / 120.0f) + f2 * (T(-1.0f / 5040.0f) + f2 * T(1.0f / 362880.0f)))));
    return w::copysign(s, r);
}

// The grass takes three of these per blade each frame, where the library sine's full precision
// buys nothing visible; outside the polynomial's range it is the library's.
inline float wind_sin(float x) { return std::fabs(x) < 1.0e6f ? wind_sin_near(x) : std::sin(x); }

// The wind at absolute x and phase for one time scale tau (the clock for blades, 0.6 times it
// for plants): 0.09 sin(0.013 x + 1.1 tau) + 0.045 sin(2.3 tau + phase)
// + 0.22 max(0, sin(-0.0016 x + 0.33 tau))^3, its time terms reduced once a frame.
struct Wind {
    float a1, a2, a3;
    explicit Wind(double tau)
        : a1(tx::clock_angle(1.1 * tau)), a2(tx::clock_angle(2.3 * tau)), a3(tx::clock_angle(0.33 * tau)) {}
    float operator()(float x, float phase) const {
        const float wave = std::max(0.0f, wind_sin(-0.0016f * x + a3));
        return 0.09f * wind_sin(0.013f * x + a1) + 0.045f * wind_sin(a2 + phase) + 0.22f * wave * wave * wave;
    }
};

bool visible(const Surface& s, float offset, float x) { return offset <= s.w && s.spans_contain(x); }

// A plant's fixed variation: h(n) = hash01(78.233 n + 12.9898 seed).
struct PlantHash {
    float seed;
    float operator()(float n) const { return tx::hash01(n * 78.233f + seed * 12.9898f); }
};

Colour scaled(Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k, c.a}; }
// A palette colour as a vertex colour, its alpha limited to [0, 1] first.
tx::Rgba flat(Colour c) { return premul(c, tx::clamp01(c.a)); }

// An ellipse fan whose centre and rim colours differ.
void shaded_ellipse(tx::Mesh& m, float x, float y, float rx, float ry, tx::Rgba centre, tx::Rgba rim, int n) {
    const tx::CirclePoints& p = tx::circle_points(n);
    for (int i = 0; i < n; ++i) {
        m.push(x, y, centre);
        m.push(x + rx * p.cos[i], y + ry * p.sin[i], rim);
        m.push(x + rx * p.cos[i + 1], y + ry * p.sin[i + 1], rim);
    }
}

void quad(tx::Mesh& m, const tx::Vertex& a, const tx::Vertex& b, const tx::Vertex& c, const tx::Vertex& d) {
    m.tri(a, b, c);
    m.tri(a, c, d);
}

// --- flower heads ---------------------------------------------------------------------------

// sin and cos of 2 pi n / 8 and of n pi / 2 + 0.4, the petal angles without the sway.
struct PetalAngles {
    float c8[8], s8[8], c4[4], s4[4];
    PetalAngles() {
        for (int n = 0; n < 8; ++n) {
            c8[n] = std::cos(TWO_PI * static_cast<float>(n) / 8.0f);
            s8[n] = std::sin(TWO_PI * static_cast<float>(n) / 8.0f);
        }
        for (int n = 0; n < 4; ++n) {
            c4[n] = std::cos(static_cast<float>(n) * PI * 0.5f + 0.4f);
            s4[n] = std::sin(static_cast<float>(n) * PI * 0.5f + 0.4f);
        }
    }
};
const PetalAngles& petal_angles() {
    static const PetalAngles angles;
    return angles;
}

// A head grows the mesh once and writes its petals and fans straight into it.
void flower_head(tx::Mesh& m, const Palette& pal, Flower kind, float px, float py, float ce, float se) {
    const PetalAngles& pa = petal_angles();
    switch (kind) {
        case Flower::Daisy: {
            const tx::Rgba petal = flat(pal[4]);
            tx::Vertex* v = m.grow(8 * 6 + 10 * 3);
            for (int n = 0; n < 8; ++n) {
                const float c = pa.c8[n] * ce - pa.s8[n] * se, s = pa.s8[n] * ce + pa.c8[n] * se;
                const float qx = px + 4.2f * s, qy = py - 4.2f * c;
                const tx::Vertex a = tx::vertex(px + 0.95f * c, py + 0.95f * s, petal);
                const tx::Vertex b = tx::vertex(qx + 0.38f * c, qy + 0.38f * s, petal);
                const tx::Vertex q = tx::vertex(qx - 0.38f * c, qy - 0.38f * s, petal);
                const tx::Vertex d = tx::vertex(px - 0.95f * c, py - 0.95f * s, petal);
                v[0] = a, v[1] = b, v[2] = q, v[3] = a, v[4] = q, v[5] = d;
                v += 6;
            }
            tx::write_fan(v, px, py, 1.5f, flat(pal[5]), flat(pal[5]), 10);
            break;
        }
        case Flower::Puff: {
            const Colour puff = pal[6];
            const Colour light = mix(puff, Colour{1.0f, 1.0f, 1.0f, puff.a}, 0.35f);
            tx::Vertex* v = m.grow(3 * (8 + 6));
            v = tx::write_fan(v, px, py - 1.0f, 2.9f, flat(puff), flat(scaled(puff, 0.85f)), 8);
            tx::write_fan(v, px, py, 1.3f, flat(light), flat(puff), 6);
            break;
        }
        case Flower::Clover: {
            const Colour petal = pal[7];
            const tx::Rgba centre = flat(petal), rim = flat(scaled(petal, 0.8f));
            tx::Vertex* v = m.grow(3 * (4 * 7 + 6));
            for (int n = 0; n < 4; ++n) {
                const float c = pa.c4[n] * ce - pa.s4[n] * se, s = pa.s4[n] * ce + pa.c4[n] * se;
                v = tx::write_fan(v, px + 2.2f * s, py - 2.2f * c, 2.6f, centre, rim, 7);
            }
            tx::write_fan(v, px, py, 1.2f, flat(pal[8]), flat(pal[8]), 6);
            break;
        }
        case Flower::None: break;
    }
}

// --- blades -----------------------------------------------------------------------------------

// Two quads and the tip triangle.
constexpr std::size_t BLADE_VERTICES = 15;

struct BladeFrame {
    const Palette& pal;
    const Surface& s;
    Wind wind;
    float flower_time;  // 1.3 t, reduced
    float root_scale;   // half-width factor of this surface's blades
};

// Writes the blade's vertices at out and its tip point; false, and nothing written, for a blade
// too short to show.
bool blade_vertices(const BladeFrame& f, const Blade& b, tx::Vertex* v, float& tip_x, float& tip_y) {
    const float X = f.s.x + b.x, Y = f.s.y;
    const float growth = tx::clamp01(b.growth);
    const float g = std::sqrt(growth) * std::sqrt(std::sqrt(growth));  // growth^0.75
    const float L = b.height * g;
    if (!(L >= 0.6f)) return false;
    const float hw = (0.55f + 0.45f * g) * f.root_scale;
    const float bend = b.lean + b.bend + std::min(L / 24.0f, 1.2f) * f.wind(X, b.phase);
    // The three segment angles are 0.225, 0.675 and 1.125 times the bend: one sine-cosine
    // pair and its powers (cos 3a + i sin 3a = (cos a + i sin a)^3, and so on).
    float c1, s1;
    const float a = 0.225f * bend;
    if (std::fabs(a) < 0.5f) {  // always, but for a corrupt bend: short series, exact to 1e-7 here
        const float a2 = a * a;
        s1 = a * (1.0f + a2 * (-1.0f / 6.0f + a2 * (1.0f / 120.0f + a2 * (-1.0f / 5040.0f))));
        c1 = 1.0f + a2 * (-0.5f + a2 * (1.0f / 24.0f + a2 * (-1.0f / 720.0f + a2 * (1.0f / 40320.0f))));
    } else {
        c1 = std::cos(a);
        s1 = std::sin(a);
    }
    const float c2 = c1 * c1 - s1 * s1, s2 = 2.0f * c1 * s1;
    const float c3 = c2 * c1 - s2 * s1, s3 = s2 * c1 + c2 * s1;
    const float c5 = c3 * c2 - s3 * s2, s5 = s3 * c2 + c3 * s2;
    const float seg = L / 3.0f;
    const float x1 = X + s1 * seg, y1 = Y - c1 * seg;
    const float x2 = x1 + s3 * seg, y2 = y1 - c3 * seg;
    const float x3 = x2 + s5 * seg, y3 = y2 - c5 * seg;
    const float w1 = hw * (1.0f - 0.8f / 3.0f), w2 = hw * (1.0f - 1.6f / 3.0f);

    // Colours along the blade at 0, 1/3, 2/3 and 1 of its length, premultiplied.
    const Colour& root = f.pal[0];
    Colour tip = f.pal[1];
    if (growth < 0.4f) tip = mix(tip, f.pal[2], tx::clamp01(1.0f - 2.5f * growth));
    if (b.colour > 0.75f) tip = mix(tip, f.pal[3], 2.0f * (b.colour - 0.75f));
    const float shade = 1.0f + 0.12f * b.colour;
    const float r0 = root.r * shade, g0 = root.g * shade, b0 = root.b * shade;
    const float dr = tip.r * shade - r0, dg = tip.g * shade - g0, db = tip.b * shade - b0, da = tip.a - root.a;
    auto at = [&](float t) {
        const float al = tx::clamp01(root.a + da * t);
        return tx::Rgba{(r0 + dr * t) * al, (g0 + dg * t) * al, (b0 + db * t) * al, al};
    };
    const tx::Rgba k0 = at(0.0f), k1 = at(1.0f / 3.0f), k2 = at(2.0f / 3.0f), k3 = at(1.0f);
    const tx::Vertex l0 = tx::vertex(X - hw, Y, k0), r0v = tx::vertex(X + hw, Y, k0);
    const tx::Vertex l1 = tx::vertex(x1 - c1 * w1, y1 - s1 * w1, k1), r1 = tx::vertex(x1 + c1 * w1, y1 + s1 * w1, k1);
    const tx::Vertex l2 = tx::vertex(x2 - c3 * w2, y2 - s3 * w2, k2), r2 = tx::vertex(x2 + c3 * w2, y2 + s3 * w2, k2);
    v[0] = l0, v[1] = r0v, v[2] = r1, v[3] = l0, v[4] = r1, v[5] = l1;
    v[6] = l1, v[7] = r1, v[8] = r2, v[9] = l1, v[10] = r2, v[11] = l2;
    v[12] = l2, v[13] = r2, v[14] = tx::vertex(x3, y3, k3);

    tip_x = x3;
    tip_y = y3;
    return true;
}

void draw_flowered_blade(tx::Mesh& m, const BladeFrame& f, const Blade& b) {
    const std::size_t start = m.size();
    float x, y;
    if (!blade_vertices(f, b, m.grow(BLADE_VERTICES), x, y)) {
        m.vertices.resize(start);
        return;
    }
    const float e = 0.15f * std::sin(b.phase + f.flower_time);
    flower_head(m, f.pal, b.flower, x, y, std::cos(e), std::sin(e));
}

// --- blades four at a time ----------------------------------------------------------------------
//
// The same arithmetic as blade_vertices, operation for operation in the same order, on four
// blades in the lanes of the processor's vector registers: every vertex comes out bit for bit
// as the one-by-one path writes it (tests compare the two). A group any of whose lanes would
// leave the fast sine's range or the short series (a corrupt record) goes the one-by-one way.
// Measured against every blade one by one: 25 % fewer instructions in verdel's week-old frame
// by day (3.56 M against 2.67 M).

using tx::wide::F4;
using tx::wide::M4;

struct Wind4 {
    F4 a1, a2, a3;
    explicit Wind4(const Wind& w) : a1(w.a1), a2(w.a2), a3(w.a3) {}
    // Clears `in_range` in a lane whose sine arguments the one-lane wind hands to the library.
    F4 operator()(F4 x, F4 phase, M4& in_range) const {
        namespace w = tx::wide;
        const F4 t1 = F4(0.013f) * x + a1, t2 = a2 + phase, t3 = F4(-0.0016f) * x + a3;
        const F4 near(1.0e6f);
        in_range = (w::abs(t1) < near) & (w::abs(t2) < near) & (w::abs(t3) < near);
        const F4 wave = w::max(wind_sin_near(t3), F4(0.0f));
        const F4 s1 = wind_sin_near(t1);
        const F4 s2 = wind_sin_near(t2);
        const F4 cube = F4(0.22f) * wave * wave * wave;
        return F4(0.09f) * s1 + F4(0.045f) * s2 + cube;
    }
};

// Four blades worked out: the points of each, the colours of each at 0, 1/3, 2/3 and 1 of its
// length, and which lanes are drawn.
struct BladeGroup {
    F4 lo[7], hi[7];  // points l0 r0 l1 r1 l2 r2 tip: lanes 0 and 1 as pairs in lo, 2 and 3 in hi
    F4 colour[4][4];  // [lane][k]
    float tip_x[4], tip_y[4];
    int drawn;        // bit per lane
};

inline F4 lanes(const Blade* const* b, float Blade::*field) {
    return tx::wide::set(b[0]->*field, b[1]->*field, b[2]->*field, b[3]->*field);
}

inline void set_point(BladeGroup& g, int i, F4 x, F4 y) {
    g.lo[i] = tx::wide::interleave_low(x, y);
    g.hi[i] = tx::wide::interleave_high(x, y);
}

// False when a lane needs the one-by-one path.
bool blade_group(const BladeFrame& f, const Wind4& wind, const Blade* const* b, BladeGroup& out) {
    namespace w = tx::wide;
    const F4 X = F4(f.s.x) + lanes(b, &Blade::x), Y(f.s.y);
    const F4 growth = w::clamp01(lanes(b, &Blade::growth));
    const F4 root_growth = w::sqrt(growth);
    const F4 g = root_growth * w::sqrt(root_growth);
    const F4 L = lanes(b, &Blade::height) * g;
    out.drawn = w::bits(L >= F4(0.6f));
    if (out.drawn == 0) return true;
    const F4 hw = (F4(0.55f) + F4(0.45f) * g) * F4(f.root_scale);
    M4 in_range;
    const F4 gust = wind(X, lanes(b, &Blade::phase), in_range);
    const F4 reach = w::min(F4(1.2f), L / F4(24.0f));
    const F4 bend = lanes(b, &Blade::lean) + lanes(b, &Blade::bend) + reach * gust;
    const F4 a = F4(0.225f) * bend;
    in_range = in_range & (w::abs(a) < F4(0.5f));
    if ((w::bits(in_range) & out.drawn) != out.drawn) return false;
    const F4 a2 = a * a;
    const F4 s1 = a * (F4(1.0f) + a2 * (F4(-1.0f / 6.0f) + a2 * (F4(1.0f / 120.0f) + a2 * F4(-1.0f / 5040.0f))));
    const F4 c1 = F4(1.0f) + a2 * (F4(-0.5f) + a2 * (F4(1.0f / 24.0f) + a2 * (F4(-1.0f / 720.0f) + a2 * F4(1.0f / 40320.0f))));
    const F4 c2 = c1 * c1 - s1 * s1, s2 = F4(2.0f) * c1 * s1;
    const F4 c3 = c2 * c1 - s2 * s1, s3 = s2 * c1 + c2 * s1;
    const F4 c5 = c3 * c2 - s3 * s2, s5 = s3 * c2 + c3 * s2;
    const F4 seg = L / F4(3.0f);
    const F4 x1 = X + s1 * seg, y1 = Y - c1 * seg;
    const F4 x2 = x1 + s3 * seg, y2 = y1 - c3 * seg;
    const F4 x3 = x2 + s5 * seg, y3 = y2 - c5 * seg;
    const F4 w1 = hw * F4(1.0f - 0.8f / 3.0f), w2 = hw * F4(1.0f - 1.6f / 3.0f);
    set_point(out, 0, X - hw, Y);
    set_point(out, 1, X + hw, Y);
    set_point(out, 2, x1 - c1 * w1, y1 - s1 * w1);
    set_point(out, 3, x1 + c1 * w1, y1 + s1 * w1);
    set_point(out, 4, x2 - c3 * w2, y2 - s3 * w2);
    set_point(out, 5, x2 + c3 * w2, y2 + s3 * w2);
    set_point(out, 6, x3, y3);
    w::store(out.tip_x, x3);
    w::store(out.tip_y, y3);

    // Colours: channel by channel (0 red .. 3 alpha), four blades a value.
    const Colour& root = f.pal[0];
    const Colour &tip0 = f.pal[1], &sprout = f.pal[2], &dry = f.pal[3];
    const F4 colour = lanes(b, &Blade::colour);
    const M4 young = growth < F4(0.4f);
    const F4 t_young = w::clamp01(F4(1.0f) - F4(2.5f) * growth);
    const M4 dried = colour > F4(0.75f);
    const F4 t_dry = F4(2.0f) * (colour - F4(0.75f));
    const F4 shade = F4(1.0f) + F4(0.12f) * colour;
    const float tip_c[4] = {tip0.r, tip0.g, tip0.b, tip0.a};
    const float sprout_c[4] = {sprout.r, sprout.g, sprout.b, sprout.a}, dry_c[4] = {dry.r, dry.g, dry.b, dry.a};
    F4 tip[4];
    for (int c = 0; c < 4; ++c) {
        const F4 t0(tip_c[c]);
        const F4 t = w::select(young, t0 + (F4(sprout_c[c]) - t0) * t_young, t0);
        tip[c] = w::select(dried, t + (F4(dry_c[c]) - t) * t_dry, t);
    }
    const F4 r0 = F4(root.r) * shade, g0 = F4(root.g) * shade, b0 = F4(root.b) * shade;
    const F4 dr = tip[0] * shade - r0, dg = tip[1] * shade - g0, db = tip[2] * shade - b0, da = tip[3] - F4(root.a);
    const float along[4] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        const F4 t(along[k]);
        const F4 al = w::clamp01(F4(root.a) + da * t);
        F4 r = (r0 + dr * t) * al, gg = (g0 + dg * t) * al, bb = (b0 + db * t) * al, aa = al;
        w::transpose(r, gg, bb, aa);
        out.colour[0][k] = r;
        out.colour[1][k] = gg;
        out.colour[2][k] = bb;
        out.colour[3][k] = aa;
    }
    return true;
}

// Writes the 15 vertices of the group's blade in `lane`.
template <int LANE>
void write_blade(const BladeGroup& g, tx::Vertex* v) {
    F4 p[7];
    for (int i = 0; i < 7; ++i) {
        const F4 half = LANE < 2 ? g.lo[i] : g.hi[i];
        p[i] = LANE % 2 == 0 ? half : tx::wide::high_pair(half);
    }
    const F4* k = g.colour[LANE];
    using tx::put_vertex;
    put_vertex(v + 0, p[0], k[0]), put_vertex(v + 1, p[1], k[0]), put_vertex(v + 2, p[3], k[1]);
    put_vertex(v + 3, p[0], k[0]), put_vertex(v + 4, p[3], k[1]), put_vertex(v + 5, p[2], k[1]);
    put_vertex(v + 6, p[2], k[1]), put_vertex(v + 7, p[3], k[1]), put_vertex(v + 8, p[5], k[2]);
    put_vertex(v + 9, p[2], k[1]), put_vertex(v + 10, p[5], k[2]), put_vertex(v + 11, p[4], k[2]);
    put_vertex(v + 12, p[4], k[2]), put_vertex(v + 13, p[5], k[2]), put_vertex(v + 14, p[6], k[3]);
}

void write_lane(const BladeGroup& g, int lane, tx::Vertex* v) {
    switch (lane) {
        case 0: write_blade<0>(g, v); break;
        case 1: write_blade<1>(g, v); break;
        case 2: write_blade<2>(g, v); break;
        default: write_blade<3>(g, v); break;
    }
}

// Draws the blades b[0..n) (n at most 4) in order; flowered ones get their heads. The
// flowerless go straight into out (room for n blades) and the count written is returned;
// flowered blades grow the mesh themselves (out unused).
std::size_t draw_blades(tx::Mesh& m, const BladeFrame& f, const Wind4& wind4, const Blade* const* b, std::size_t n,
                        bool flowered, tx::Vertex* out, bool one_by_one) {
    std::size_t drawn = 0;
    if (!one_by_one) {
        const Blade* group[4] = {b[0], b[std::min<std::size_t>(1, n - 1)], b[std::min<std::size_t>(2, n - 1)],
                                 b[std::min<std::size_t>(3, n - 1)]};
        BladeGroup g;
        if (blade_group(f, wind4, group, g)) {
            for (std::size_t i = 0; i < n; ++i) {
                if ((g.drawn >> i & 1) == 0) continue;
                const int lane = static_cast<int>(i);
                if (!flowered) {
                    write_lane(g, lane, out + drawn++ * BLADE_VERTICES);
                    continue;
                }
                write_lane(g, lane, m.grow(BLADE_VERTICES));
                const float e = 0.15f * std::sin(b[i]->phase + f.flower_time);
                flower_head(m, f.pal, b[i]->flower, g.tip_x[i], g.tip_y[i], std::cos(e), std::sin(e));
            }
            return drawn;
        }
    }
    float tip_x, tip_y;
    for (std::size_t i = 0; i < n; ++i) {
        if (flowered) draw_flowered_blade(m, f, *b[i]);
        else drawn += blade_vertices(f, *b[i], out + drawn * BLADE_VERTICES, tip_x, tip_y);
    }
    return drawn;
}

// --- plants -----------------------------------------------------------------------------------

struct PlantColours {
    tx::Rgba shadow, trunk_light, trunk_mid, trunk_dark, bark, crown_base;
    tx::Rgba outer_c, outer_r, inner_c, inner_r, high_c, high_r, speckle;
};

PlantColours plant_colours(PlantKind kind, float n) {
    auto c = [n](float r, float g, float b, float a = 1.0f) { return premul(night_remap({r, g, b, a}, n)); };
    PlantColours p;
    p.shadow = c(0.04f, 0.1f, 0.04f, 0.3f);
    p.trunk_light = c(0.56f, 0.4f, 0.26f);
    p.trunk_mid = c(0.42f, 0.28f, 0.17f);
    p.trunk_dark = c(0.3f, 0.19f, 0.11f);
    p.bark = c(0.2f, 0.12f, 0.07f, 0.55f);
    p.crown_base = c(0.077f, 0.049f, 0.028f);
    if (kind == PlantKind::BlossomTree) {
        p.outer_c = c(0.885f, 0.61f, 0.725f);
        p.outer_r = c(0.82f, 0.52f, 0.65f);
        p.inner_c = c(0.965f, 0.748f, 0.833f);
        p.inner_r = c(0.95f, 0.7f, 0.8f);
        p.high_c = c(1.0f, 0.867f, 0.914f);
        p.high_r = c(0.972f, 0.772f, 0.85f);
        p.speckle = c(1.0f, 0.882f, 0.924f, 0.55f);
    } else {
        p.outer_c = c(0.195f, 0.475f, 0.17f);
        p.outer_r = c(0.15f, 0.4f, 0.14f);
        p.inner_c = c(0.294f, 0.595f, 0.23f);
        p.inner_r = c(0.24f, 0.55f, 0.2f);
        p.high_c = c(0.449f, 0.715f, 0.335f);
        p.high_r = c(0.321f, 0.618f, 0.245f);
        p.speckle = c(0.507f, 0.745f, 0.405f, 0.55f);
    }
    return p;
}

// The trunk's centre line bends with the sway toward the crown, which stands K to the side.
struct Trunk {
    float X, Y, height, half0, K;
    float cx(float q) const { return X + K * q * q; }
    float half(float q) const { return half0 * (1.0f - 0.45f * q); }
    float y(float q) const { return Y - height * q; }
};

void draw_trunk(tx::Mesh& m, const Trunk& t, const PlantColours& pc, const PlantHash& h) {
    const tx::Rgba bands[3] = {pc.trunk_light, pc.trunk_mid, pc.trunk_dark};
    for (int i = 0; i < 6; ++i) {
        const float q0 = static_cast<float>(i) / 6.0f, q1 = static_cast<float>(i + 1) / 6.0f;
        const float c0 = t.cx(q0), c1 = t.cx(q1), h0 = t.half(q0), h1 = t.half(q1);
        const float y0 = t.y(q0), y1 = t.y(q1);
        for (int b = 0; b < 3; ++b) {
            const float f0 = -1.0f + 2.0f * static_cast<float>(b) / 3.0f, f1 = f0 + 2.0f / 3.0f;
            quad(m, tx::vertex(c0 + f0 * h0, y0, bands[b]), tx::vertex(c0 + f1 * h0, y0, bands[b]), tx::vertex(c1 + f1 * h1, y1, bands[b]),
                 tx::vertex(c1 + f0 * h1, y1, bands[b]));
        }
    }
    // Three bark lines from 5 % of the trunk up to between 55 % and 95 % of it.
    for (int k = 0; k < 3; ++k) {
        const float across = -0.55f + 0.5f * static_cast<float>(k) + 0.2f * (h(70.0f + k) - 0.5f);
        const float top = 0.55f + 0.4f * h(73.0f + k);
        constexpr int LINKS = 4;
        float qa = 0.05f;
        for (int i = 0; i < LINKS; ++i) {
            const float qb = 0.05f + (top - 0.05f) * static_cast<float>(i + 1) / LINKS;
            band(m, t.cx(qa) + across * t.half(qa), t.y(qa), t.cx(qb) + across * t.half(qb), t.y(qb), 0.6f, pc.bark);
            qa = qb;
        }
    }
}

void draw_bush(tx::Mesh& m, const Plant& p, float X, float Y, float I, float K, float n, const PlantHash& h) {
    const float s = 0.45f * I, k = 0.3f * K;
    const tx::Rgba even = premul(night_remap({0.24f, 0.55f, 0.2f}, n));
    const tx::Rgba odd = premul(night_remap({0.15f, 0.4f, 0.14f}, n));
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        const float r = (0.6f + 0.2f * h(fi + 3.0f)) * s;
        const float x = X + k + 0.55f * s * (fi - 2.0f) + 0.3f * s * (h(fi) - 0.5f);
        const float y = Y - s * (0.55f + 0.35f * h(fi + 9.0f)) * (1.0f - 0.15f * std::fabs(fi - 2.0f));
        disc(m, x, y, r, i % 2 == 0 ? even : odd);
    }
    disc(m, X + k - 0.3f * s, Y - s, 0.35f * s, premul(night_remap({0.42f, 0.7f, 0.3f}, n)));
    if (p.growth > 0.7f) {
        const tx::Rgba blossom = premul(night_remap({0.85f, 0.15f, 0.2f}, n));
        for (int i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            const float x = X + k + s * (1.3f * (h(30.0f + fi) - 0.5f));
            const float y = Y - s * (0.75f + 0.3f * h(33.0f + fi));
            fan(m, x, y, 1.3f, blossom, 6);
        }
    }
}

void draw_conifer(tx::Mesh& m, float X, float Y, float I, float K, float n) {
    const tx::Rgba shade[3] = {premul(night_remap({0.13f, 0.4f, 0.22f}, n)),
                               premul(night_remap({0.105f, 0.34f, 0.19f}, n)),
                               premul(night_remap({0.08f, 0.28f, 0.16f}, n))};
    const tx::Rgba rib = premul(night_remap({0.2f, 0.52f, 0.3f}, n));
    const tx::Rgba under = premul(night_remap({0.06f, 0.21f, 0.12f}, n));
    for (int k = 0; k < 5; ++k) {
        const float fk = static_cast<float>(k);
        const float hw = I * 0.3f * (1.0f - 0.72f * fk / 4.0f) + 1.5f;
        const float yb = Y - 0.22f * I - 0.15f * I * fk;
        const float th = (0.3f - 0.03f * fk) * I;
        const float yt = yb - th;
        const float cb = X + K * (0.22f + 0.15f * fk), ct = X + K * (0.22f + 0.15f * fk + 0.3f - 0.03f * fk);
        // The shadow under the tier, its two halves, the drooping fringe of its lower needles
        // and the upper needles at its tip.
        tri(m, cb - 0.9f * hw, yb, cb + 0.9f * hw, yb, cb, yb + 0.12f * th, under);
        tri(m, ct, yt, cb - hw, yb, cb, yb, shade[1]);
        tri(m, ct, yt, cb, yb, cb + hw, yb, shade[1]);
        for (int i = 0; i < 4; ++i) {
            const float xa = cb - hw + 0.5f * hw * static_cast<float>(i), xb = xa + 0.5f * hw;
            tri(m, xa, yb - 0.22f * th, xb, yb - 0.22f * th, 0.5f * (xa + xb), yb + 0.06f * th, shade[0]);
        }
        const float ym = yb - 0.5f * th, cm = 0.5f * (cb + ct);
        tri(m, ct, yt, cm - 0.45f * hw, ym, cm, ym + 0.06f * th, shade[2]);
        tri(m, ct, yt, cm, ym + 0.06f * th, cm + 0.45f * hw, ym, shade[2]);
        band(m, ct, yt + 0.1f * th, cb, yb - 0.05f * th, 1.0f, rib);
    }
}

void draw_broadleaf(tx::Mesh& m, const Plant& p, const Trunk& trunk, float I, const PlantColours& pc, float n,
                    const PlantHash& h, double clock) {
    const float N = 0.36f * I;
    const float seed = p.phase;
    const float cx = trunk.cx(1.0f), cy = trunk.y(1.0f) - 0.85f * N;
    // Side limbs toward the crown.
    for (int i = 0; i < 3; ++i) {
        const float q = 0.6f + 0.13f * static_cast<float>(i);
        const float lean = -0.8f + 0.8f * static_cast<float>(i) + 0.35f * (h(50.0f + i) - 0.5f);
        const float bx = trunk.cx(q), by = trunk.y(q);
        const float len = 0.55f * N;
        tx::push_tapered_segment(m, 0.0f, bx, by, bx + len * std::sin(lean), by - len * std::cos(lean), 2.5f, 2.5f,
                                 pc.trunk_mid, pc.trunk_dark);
    }
    ellipse(m, cx, cy + 0.55f * N, 0.9f * N, 0.26f * N, 0.0f, pc.crown_base, 14);
    const float rustle = tx::clock_angle(2.1 * clock);
    const float spin7 = 5.0f * seed, spin6 = 3.0f * seed + 0.4f;
    for (int j = 0; j < 7; ++j) {
        const float fj = static_cast<float>(j);
        const float a = TWO_PI * fj / 7.0f + spin7;
        const float d = (0.55f + 0.2f * h(fj)) * N;
        const float x = cx + std::cos(a) * d * 1.25f + 0.3f * std::sin(1.7f * fj + rustle + 3.0f * seed);
        const float y = cy + std::sin(a) * d * 0.8f + 0.14f * N;
        push_puff(m, x, y, (0.58f + 0.17f * h(fj + 5.0f)) * N, pc.outer_c, pc.outer_r, seed + fj);
    }
    for (int j = 0; j < 6; ++j) {
        const float fj = static_cast<float>(j);
        const float a = TWO_PI * fj / 6.0f + spin6;
        const float d = (0.32f + 0.22f * h(fj + 20.0f)) * N;
        const float x = cx + std::cos(a) * d * 1.2f + 0.5f * std::sin(1.7f * (fj + 20.0f) + rustle + 3.0f * seed);
        const float y = cy + std::sin(a) * d * 0.75f - 0.06f * N;
        push_puff(m, x, y, (0.48f + 0.14f * h(fj + 25.0f)) * N, pc.inner_c, pc.inner_r, seed + 20.0f + fj);
    }
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        const float a = (1.05f + 0.5f * h(40.0f + fi)) * PI;
        const float d = (0.2f + 0.28f * h(43.0f + fi)) * N;
        tx::push_disc(m, 0.0f, cx + std::cos(a) * d, cy + std::sin(a) * d, (0.26f + 0.13f * h(46.0f + fi)) * N,
                      pc.high_c, pc.high_r, 14);
    }
    for (int i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        const float a = (1.0f + 0.7f * h(60.0f + fi)) * PI;
        const float d = 0.85f * N * h(63.0f + fi);
        disc(m, cx + std::cos(a) * d, cy + std::sin(a) * d, 0.8f + 0.6f * h(66.0f + fi), pc.speckle);
    }
    // The discs the crown carries: apples, oranges, blossoms.
    int count = 0;
    float radius = 0.0f;
    bool blossom = false;
    Colour colour;
    if (p.kind == PlantKind::AppleTree && p.growth > 0.8f) {
        count = 4, radius = 1.8f, colour = {0.86f, 0.18f, 0.14f};
    } else if (p.kind == PlantKind::CitrusTree && p.growth > 0.8f && tx::saturate_cast<long long>(std::floor(seed)) % 2 == 0) {
        count = 5, radius = 2.2f, colour = {0.98f, 0.58f, 0.1f};
    } else if (p.kind == PlantKind::BlossomTree) {
        count = 14, radius = 1.5f, blossom = true;
    }
    const tx::Rgba pink = premul(night_remap({0.95f, 0.55f, 0.7f}, n));
    const tx::Rgba white = premul(night_remap({1.0f, 0.97f, 0.98f}, n));
    const tx::Rgba fruit = premul(night_remap(colour, n));
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        const float a = TWO_PI * h(80.0f + fi);
        const float d = N * (blossom ? 1.05f : 0.8f) * std::sqrt(h(100.0f + fi));
        const tx::Rgba c = blossom ? (i % 3 == 0 ? pink : white) : fruit;
        fan(m, cx + std::cos(a) * d * 1.1f, cy + std::sin(a) * d * 0.75f + 0.1f * N, radius, c, 10);
    }
}

void draw_plant(tx::Mesh& m, const Surface& s, const Plant& p, float n, const Wind& wind, double clock) {
    const float X = s.x + p.x, Y = s.y;
    const float growth = tx::clamp01(p.growth);
    const float G = std::pow(growth, 0.8f);
    const float I = p.size * (0.12f + 0.88f * G);
    const float K = I * 0.12f * wind(X, p.phase);
    const PlantHash h{p.phase};
    if (p.kind == PlantKind::Bush) {
        draw_bush(m, p, X, Y, I, K, n, h);
        return;
    }
    const PlantColours pc = plant_colours(p.kind, n);
    const bool conifer = p.kind == PlantKind::Conifer;
    const float spread = conifer ? 0.32f : 0.5f;
    shaded_ellipse(m, X + 0.3f * K, Y, spread * I, 0.07f * I + 1.0f, pc.shadow, CLEAR, 16);
    const Trunk trunk{X, Y, (conifer ? 0.34f : 0.48f) * I, 0.055f * I + 1.0f, K * (conifer ? 0.22f : 1.0f)};
    draw_trunk(m, trunk, pc, h);
    if (conifer) draw_conifer(m, X, Y, I, K, n);
    else draw_broadleaf(m, p, trunk, I, pc, n, h, clock);
}

}  // namespace

void push_puff(tx::Mesh& m, float x, float y, float radius, tx::Rgba centre, tx::Rgba rim, float seed) {
    // A crown has a dozen of these: the whole puff grows the mesh once, and the small discs'
    // directions come from the grass's own sine.
    tx::Vertex* v = tx::write_fan(m.grow(3 * (14 + 5 * 8)), x, y, radius, centre, rim, 14);
    const PlantHash h{seed};
    for (int j = 0; j < 5; ++j) {
        const float fj = static_cast<float>(j);
        const float a = TWO_PI * h(fj);
        const float d = (0.78f + 0.2f * h(fj + 7.0f)) * radius;
        const float cx = x + wind_sin(a + 0.5f * PI) * d, cy = y + wind_sin(a) * d * 0.85f;
        v = tx::write_fan(v, cx, cy, (0.3f + 0.14f * h(fj + 3.0f)) * radius, rim, rim, 8);
    }
}

void draw_surface_grass(tx::Mesh& m, const Palette& palette, const Surface& s, double clock, float power_factor) {
    draw_surface_grass(m, palette, s, clock, power_factor, false);
}

void draw_surface_grass(tx::Mesh& m, const Palette& palette, const Surface& s, double clock, float power_factor,
                        bool one_by_one) {
    if (!s.seen || s.spans.empty()) return;
    const Wind plant_wind(0.6 * clock);
    for (const Plant& p : s.plants) {
        if (!visible(s, p.x, s.x + p.x)) continue;
        draw_plant(m, s, p, palette.night, plant_wind, clock);
    }
    const BladeFrame frame{palette, s, Wind(clock), tx::clock_angle(1.3 * clock),
                           s.id == GROUND_ID ? 1.35f : 1.1f};
    const Wind4 wind(frame.wind);
    const bool thin = power_factor < 0.75f;
    // The flowerless blades, a batch of them at a time: the mesh grows once per batch and the
    // batch stays in the cache while its vertices are written; they are worked out in fours.
    constexpr std::size_t BATCH = 32;
    const Blade* four[4];
    std::size_t i = 0;
    while (i < s.blades.size()) {
        const std::size_t base = m.size();
        tx::Vertex* out = m.grow(BATCH * BLADE_VERTICES);
        std::size_t drawn = 0;
        while (i < s.blades.size() && drawn + 4 <= BATCH) {
            std::size_t n = 0;
            for (; i < s.blades.size() && n < 4; ++i) {
                const Blade& b = s.blades[i];
                if (b.flower == Flower::None && !(thin && i % 2 == 1) && visible(s, b.x, s.x + b.x)) four[n++] = &b;
            }
            if (n > 0) drawn += draw_blades(m, frame, wind, four, n, false, out + drawn * BLADE_VERTICES, one_by_one);
        }
        m.vertices.resize(base + drawn * BLADE_VERTICES);
    }
    std::size_t n = 0;
    for (const Blade& b : s.blades) {
        if (b.flower == Flower::None || !visible(s, b.x, s.x + b.x)) continue;
        four[n++] = &b;
        if (n == 4) draw_blades(m, frame, wind, four, std::exchange(n, 0), true, nullptr, one_by_one);
    }
    if (n > 0) draw_blades(m, frame, wind, four, n, true, nullptr, one_by_one);
}

}  // namespace verdel
