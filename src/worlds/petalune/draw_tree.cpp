// The cherry blossom art: the five-petal flower, the cluster, the tree on the ground line and
// the branches in the two upper corners. Every shape is a hash of its seed, so a tree keeps
// its form from frame to frame and only sways. The tree and the branches are some 50 000
// vertices a frame, most of them blossoms: a cluster works out its shaded colours once and
// each flower turns a fixed rim by one sine and cosine.
#include <cmath>

#include "base/sort.h"
#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

// A flower's colours, premultiplied: centre and rim of its tint, and its heart.
struct BlossomPaint {
    Rgba centre, rim, heart;
};
BlossomPaint blossom_paint(std::uint8_t tint, float night, float alpha) {
    const TintPair& pair = petal_tint(tint);
    const float a = tx::clamp01(alpha);
    return {premul(night_shade(pair.light, night), a), premul(night_shade(pair.dark, night), a),
            premul(night_shade(Colour{0.8f, 0.22f, 0.38f}, night), a)};
}

Rgba faded(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a * k}; }

// The five paints a cluster's flowers use (tints 0 to 4), worked out once a cluster.
struct ClusterPaints {
    BlossomPaint tint[5];
    ClusterPaints(float night, float alpha) {
        for (std::uint8_t i = 0; i < 5; ++i) tint[i] = blossom_paint(i, night, alpha);
    }
    // The paints with every colour and opacity times k.
    ClusterPaints(const ClusterPaints& full, float k) {
        for (std::size_t i = 0; i < 5; ++i) {
            const BlossomPaint& p = full.tint[i];
            tint[i] = {faded(p.centre, k), faded(p.rim, k), faded(p.heart, k)};
        }
    }
};

// Fifteen rim points of a unit flower: the petal tips at radius 1 and the five notches
// between them at 0.62, from angle 0.
struct BlossomRim {
    float x[15], y[15];
    BlossomRim() {
        for (int i = 0; i < 15; ++i) {
            const float r = i % 3 == 0 ? 0.62f : 1.0f;
            const float a = static_cast<float>(i) * (tx::TWO_PI / 15.0f);
            x[i] = r * std::cos(a);
            y[i] = r * std::sin(a);
        }
    }
};
const BlossomRim& blossom_rim() {
    static const BlossomRim rim;
    return rim;
}

// The corner branch's fade toward the display: full strength above y 38, 12 % of it below
// y 92, on each vertex by its own y.
struct CornerFade {
    static float factor(float u) { return 1.0f - 0.88f * u * u * (3.0f - 2.0f * u); }
    void operator()(tx::Vertex& v) const {
        if (!(v.y > 38.0f)) return;
        const float k = factor(std::min((v.y - 38.0f) * (1.0f / 54.0f), 1.0f));
        v.r *= k, v.g *= k, v.b *= k, v.a *= k;
    }
    // Whether every vertex between y0 and y1 takes one factor, and which: a shape wholly above
    // the fade or wholly in its foot (a DIP of slack for the rounding of y - 38 by 54) is
    // faded by colouring it so.
    static bool uniform(float y0, float y1, float& k) {
        if (y1 <= 38.0f) k = 1.0f;
        else if (y0 >= 93.0f) k = factor(1.0f);
        else return false;
        return true;
    }
};
struct NoFade {
    void operator()(tx::Vertex&) const {}
    static bool uniform(float, float, float& k) {
        k = 1.0f;
        return true;
    }
};

constexpr CornerFade corner_fade;
constexpr NoFade no_fade;

// A flower turned by the angle whose cosine and sine are given (a cluster has them already).
// `fade` is applied to each distinct corner once, before the fan repeats it.
template <class Fade>
void flower(Mesh& m, float outline, const BlossomPaint& paint, float x, float y, float size, float cos_turn,
            float sin_turn, Fade fade) {
    const BlossomRim& unit = blossom_rim();
    const float c = size * cos_turn, s = size * sin_turn;
    auto rim = [&](int i) {
        tx::Vertex v = tx::vertex(x + unit.x[i] * c - unit.y[i] * s, y + unit.x[i] * s + unit.y[i] * c, paint.rim);
        fade(v);
        return v;
    };
    tx::Vertex centre = tx::vertex(x, y, paint.centre);
    tx::Vertex h0 = tx::vertex(x - 0.2f * size, y + 0.12f * size, paint.heart);
    tx::Vertex h1 = tx::vertex(x + 0.2f * size, y + 0.12f * size, paint.heart);
    tx::Vertex h2 = tx::vertex(x, y - 0.22f * size, paint.heart);
    fade(centre), fade(h0), fade(h1), fade(h2);
    if (outline > 0.0f) {
        std::array<tx::Vertex, 15> ring;
        for (int i = 0; i < 15; ++i) ring[i] = rim(i);
        push_fan(m, outline, centre, ring);
        tx::push_triangle(m, outline, h0, h1, h2);
        return;
    }
    tx::Vertex* v = write_fan<15>(m.grow(48), centre, rim);
    v[0] = h0, v[1] = h1, v[2] = h2;
}

// hash01(78.233 k + 12.9898 seed): the keyed variation of one shape.
struct SeedHash {
    float base;
    explicit SeedHash(float seed) : base(12.9898f * seed) {}
    float operator()(float k) const { return tx::hash01(78.233f * k + base); }
};

// The part of the plane a drawing shows on: a corner branch hangs over the display's top
// corners, partly past them, and what falls outside is not drawn; nor what lies wholly inside
// one of the covers, the windows in front of the overlay.
struct View {
    float left = -INFINITY, right = INFINITY, top = -INFINITY;
    std::span<const Cover> covers;
    // Whether a shape within radius r of (x, y) can show.
    bool sees(float x, float y, float r) const {
        return !(x + r < left || x - r > right || y + r < top) && !hidden(covers, x - r, y - r, x + r, y + r);
    }
};

// The view of what lies within radius r of (x, y): only the covers that overlap that square
// can hide a part of it (all of them, should more than a few).
struct NearView {
    View view;
    std::array<Cover, 16> near;
    NearView(const View& whole, float x, float y, float r) : view(whole) {
        std::size_t n = 0;
        for (const Cover& c : whole.covers) {
            if (c.x1 < x - r || c.x0 > x + r || c.y1 < y - r || c.y0 > y + r) continue;
            if (n == near.size()) return;
            near[n++] = c;
        }
        view.covers = std::span<const Cover>(near.data(), n);
    }
};

template <class Fade>
void cluster(Mesh& m, float outline, const ClusterPaints& paints, float x, float y, float size, float squash,
             float seed, double t, float night, float alpha, const View& whole, Fade fade) {
    const SeedHash h(seed);
    const float sway = 0.9f * std::sin(phase(0.8, t, seed));
    const float a = tx::clamp01(alpha);
    // Discs reach 1.13 sizes out, flowers 0.92 sizes and their own 5.6.
    const float reach = 1.13f * std::fabs(size) + 5.6f;
    if (!whole.sees(x + sway, y, reach)) return;
    const NearView near(whole, x + sway, y, reach);
    const View& view = near.view;
    static constexpr Colour PINKS[3] = {{0.93f, 0.52f, 0.68f}, {0.97f, 0.62f, 0.76f}, {0.88f, 0.44f, 0.62f}};
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        const float theta = tx::TWO_PI * h(fi);
        const float d = std::sqrt(h(fi + 30.0f)) * size * 0.55f;
        const float cx = x + sway + d * std::cos(theta), cy = y + d * std::sin(theta) * squash;
        const float radius = (0.34f + 0.24f * h(fi + 60.0f)) * size;
        if (!view.sees(cx, cy, std::fabs(radius))) continue;
        const Colour pink = night_shade(PINKS[i % 3], night);
        const Rgba centre = premul(shaded(pink, 0.96f), a), rim = premul(shaded(pink, 0.82f), a);
        const float extent = std::fabs(radius) + 0.01f;
        float k = 1.0f;
        if (fade.uniform(cy - extent, cy + extent, k)) {
            tx::push_disc(m, outline, cx, cy, radius, faded(centre, k), faded(rim, k), 12);
        } else {
            const std::size_t start = m.size();
            tx::push_disc(m, outline, cx, cy, radius, centre, rim, 12);
            tx::transform_tail(m, start, fade);
        }
    }
    // The flowers' paints where the fade is one factor over a whole flower.
    const ClusterPaints low(paints, CornerFade::factor(1.0f));
    const int count = std::max(0, tx::saturate_cast<int>(std::floor(1.15f * size)) + 6);
    const float height = std::max(size * squash, 1.0f);
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        const float theta = tx::TWO_PI * h(fi + 100.0f);
        const float d = std::sqrt(h(fi + 130.0f)) * size * 0.92f;
        const float cos_theta = std::cos(theta), sin_theta = std::sin(theta);
        const float dx = d * cos_theta, dy = d * sin_theta * squash;
        const float flower_size = 3.2f + 2.4f * h(fi + 190.0f);
        if (!view.sees(x + sway + dx, y + dy, flower_size)) continue;
        // Light from the upper left.
        const float shade = tx::clamp01(-0.6f * dy / height - 0.25f * dx / size + 0.5f * h(fi + 160.0f));
        const std::uint8_t tint = shade > 0.62f ? 1 : shade > 0.35f ? (i % 2 == 0 ? 0 : 3) : shade > 0.08f ? 2 : 4;
        const float fy = y + dy, extent = std::fabs(flower_size) + 0.01f;
        float k = 1.0f;
        if (!fade.uniform(fy - extent, fy + extent, k))
            flower(m, outline, paints.tint[tint], x + sway + dx, fy, flower_size, cos_theta, sin_theta, fade);
        else
            flower(m, outline, (k == 1.0f ? paints : low).tint[tint], x + sway + dx, fy, flower_size, cos_theta,
                   sin_theta, no_fade);
    }
}

Rgba bark(float night) { return premul(night_shade(BARK, night)); }
Rgba bark_shade(float night) { return premul(night_shade(BARK_SHADE, night)); }

// A blossom place of a corner branch.
struct Tip {
    Vec2 at;
    float size = 0.0f;
};
// At most 11 tips from the depth-3 limb and 5 from the depth-2 one.
struct Tips {
    std::array<Tip, 16> items;
    std::size_t size = 0;
    void add(Vec2 at, float tip_size) {
        if (size < items.size()) items[size++] = {at, tip_size};
    }
};

void branch_limb(Mesh& m, float outline, Vec2 from, float angle, float length, float width, int depth, float seed,
                 double t, float night, Tips& tips) {
    const float base = 12.9898f * seed;
    auto h = [&](float k) { return tx::hash01(k + base); };
    const float sway = 0.03f * std::max(4.0f - static_cast<float>(depth), 1.0f) * std::sin(phase(0.55, t, 2.3 * seed));
    const float bend = 0.7f * (h(78.233f) - 0.5f);
    static constexpr float ALONG[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    static constexpr float TAPER[5] = {1.0f, 0.8875f, 0.775f, 0.6625f, 0.55f};
    std::array<Vec2, 5> P;
    std::array<float, 5> widths;
    P[0] = from;
    for (int k = 1; k < 5; ++k) {
        const float phi = angle + (bend + sway) * ALONG[k - 1];
        P[k] = P[k - 1] + (length / 4.0f) * Vec2{std::cos(phi), std::sin(phi)};
    }
    for (int k = 0; k < 5; ++k) widths[k] = std::max(width * TAPER[k], 0.9f);
    stroke(m, outline, P, widths, bark(night), bark_shade(night));
    if (depth <= 0) {
        tips.add(P[4], 15.0f + 8.0f * h(704.09705f));
        return;
    }
    if (depth >= 2 && h(4693.98f) > 0.35f) tips.add(P[2], 11.0f);
    branch_limb(m, outline, P[4], angle + 0.32f + 0.3f * h(6258.64f), length * 0.74f, width * 0.66f, depth - 1,
                2.1f * seed + 0.3f, t, night, tips);
    branch_limb(m, outline, P[4], angle - 0.34f - 0.3f * h(6336.873f), length * 0.66f, width * 0.6f, depth - 1,
                2.9f * seed + 0.7f, t, night, tips);
}

// The branch with its fade: the wood's vertices faded after it is drawn, each blossom's
// corners as they are written (the ink pass, which is drawn around every shape, fades as a
// whole afterwards).
void branch(Mesh& m, float outline, float width, float side, double t, float alpha, float night,
            std::span<const Cover> covers) {
    const bool ink = outline > 0.0f;
    const std::size_t start = m.size();
    const bool left = side > 0.0f;
    const float x0 = left ? -30.0f : width + 30.0f;
    Tips tips;
    branch_limb(m, outline, {x0, 4.0f}, left ? 0.3f : tx::PI - 0.3f, 120.0f, 12.0f, 3, side + 3.0f, t, night, tips);
    branch_limb(m, outline, {x0, -14.0f}, left ? 0.8f : tx::PI - 0.8f, 80.0f, 8.0f, 2, 2.0f * side + 8.0f, t, night,
                tips);
    if (!ink) tx::transform_tail(m, start, corner_fade);
    const std::span<Tip> order(tips.items.data(), tips.size);
    tx::stable_sort_smallest_first(order, [](const Tip& tip) { return tip.at.y; });
    const ClusterPaints paints(night, alpha);
    // An outline grows every shape by its width.
    const View view{-outline, width + outline, -outline, ink ? std::span<const Cover>() : covers};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const float x = order[i].at.x, y = order[i].at.y + 4.0f, size = 1.15f * order[i].size;
        const float seed = side + 2.9f * static_cast<float>(i) + 11.0f;
        if (ink) cluster(m, outline, paints, x, y, size, 0.85f, seed, t, night, alpha, view, no_fade);
        else cluster(m, outline, paints, x, y, size, 0.85f, seed, t, night, alpha, view, corner_fade);
    }
    if (ink) tx::transform_tail(m, start, corner_fade);
}

}  // namespace

void draw_blossom(Mesh& m, float outline, float x, float y, float size, float rotation, std::uint8_t tint, float night,
                  float alpha) {
    flower(m, outline, blossom_paint(tint, night, alpha), x, y, size, std::cos(rotation), std::sin(rotation), no_fade);
}

void draw_blossom_cluster(Mesh& m, float outline, float x, float y, float size, float squash, float seed, double t,
                          float night, float alpha) {
    cluster(m, outline, ClusterPaints(night, alpha), x, y, size, squash, seed, t, night, alpha, View{}, no_fade);
}

void draw_blossom_tree(Mesh& m, float outline, float x, float y, float s, double t, float night, float seed,
                       std::span<const Cover> covers) {
    const SeedHash h(seed);
    const float w = 1.2f * s * std::sin(phase(0.5, t, seed));
    const Rgba lit = bark(night), shade = bark_shade(night);

    tx::push_ellipse(m, outline, x + 6.0f, y - 1.0f, 62.0f * s, 5.0f * s, 0.0f, Rgba{0.0225f, 0.009f, 0.015f, 0.15f}, 20);
    const Vec2 crown{x + s + 0.3f * w, y - 58.0f * s};
    {
        const Vec2 trunk[4] = {{x - s, y + 1.0f}, {x - 5.0f * s, y - 20.0f * s}, {x + 4.0f * s, y - 40.0f * s}, crown};
        const float widths[4] = {24.0f * s, 16.0f * s, 12.5f * s, 10.5f * s};
        stroke(m, outline, trunk, widths, lit, shade);
    }
    tx::push_triangle(m, outline, tx::vertex(x - 6.0f * s, y, shade), tx::vertex(x - 20.0f * s, y + 1.0f, shade),
                      tx::vertex(x - 8.0f * s, y - 12.0f * s, shade));
    tx::push_triangle(m, outline, tx::vertex(x + 6.0f * s, y, shade), tx::vertex(x + 20.0f * s, y + 1.0f, shade),
                      tx::vertex(x + 8.0f * s, y - 12.0f * s, shade));
    {
        static constexpr float MARK_Y[5] = {5.0f, 14.5f, 24.0f, 33.5f, 43.0f};
        const Rgba mark = premul(night_shade(BARK_SHADE, night), 0.55f);
        for (int k = 0; k < 5; ++k) {
            const float mx = x - 4.0f * s + 8.0f * s * h(static_cast<float>(k)), my = y - MARK_Y[k] * s;
            tx::push_segment(m, outline, mx, my, mx + s, my - 5.0f * s, 0.9f, mark);
        }
    }

    // The clusters wait until all the wood is drawn; list A (the crown and the branches' middle
    // clusters) before list B (the twigs' and the branch ends').
    struct Queued {
        Vec2 at;
        float size, squash, seed;
    };
    std::array<Queued, 6> list_a;
    std::array<Queued, 30> list_b;
    std::array<Vec2, 25> sprays;
    std::size_t na = 0, nb = 0, ns = 0;
    list_a[na++] = {{x + s + 1.3f * w, y - 84.0f * s}, 30.0f * s, 0.72f, seed + 1.0f};

    struct MainBranch {
        float angle, length, width;
    };
    static constexpr MainBranch BRANCHES[5] = {
        {-2.78f, 84.0f, 6.6f}, {-2.2f, 74.0f, 6.0f}, {-1.6f, 62.0f, 5.2f}, {-0.94f, 74.0f, 6.0f}, {-0.36f, 84.0f, 6.6f}};
    static constexpr float TAPER[5] = {1.0f, 0.825f, 0.65f, 0.475f, 0.3f};
    for (int b = 0; b < 5; ++b) {
        const MainBranch& mb = BRANCHES[b];
        const float fb = static_cast<float>(b);
        const float curl = mb.angle < -1.57f ? 0.1f : -0.1f;
        const float bend = (0.2f * fb + 0.5f) * w;
        std::array<float, 5> theta{};
        theta[1] = mb.angle + 0.18f * (h(7.0f * fb) - 0.5f);
        for (int k = 2; k <= 4; ++k)
            theta[k] = theta[k - 1] + 0.18f * (h(7.0f * fb + static_cast<float>(k - 1)) - 0.5f) +
                       curl * static_cast<float>(k - 1) / 3.0f;
        std::array<Vec2, 5> P;
        std::array<float, 5> widths;
        Vec2 q = crown;
        P[0] = crown;
        for (int k = 1; k <= 4; ++k) {
            q = q + (mb.length * s / 4.0f) * Vec2{std::cos(theta[k]), std::sin(theta[k])};
            P[k] = {q.x + bend * static_cast<float>(k) / 4.0f, q.y};
        }
        for (int k = 0; k < 5; ++k) widths[k] = 1.15f * s * std::max(mb.width * TAPER[k], 1.3f);
        stroke(m, outline, P, widths, lit, shade);

        for (int j = 0; j < 2; ++j) {
            const float fj = static_cast<float>(j);
            const Vec2 from = P[2 + j];
            const float spread = 0.55f + 0.25f * h(fb + 5.0f * fj);
            const float len = (0.36f - 0.06f * fj) * mb.length * s;
            for (const float dir : {-1.0f, 1.0f}) {
                if (h(11.0f * fb + 3.0f * fj + dir) < 0.28f) continue;
                const float a = theta[4] + dir * spread;
                const Vec2 u{std::cos(a), std::sin(a)};
                const Vec2 tip = from + len * u + Vec2{0.0f, 3.0f * s};
                const Vec2 twig[3] = {from, from + (len / 2.0f) * u - Vec2{0.0f, 2.0f * s}, tip};
                const float twig_widths[3] = {3.2f * s, 2.2f * s, 1.2f * s};
                stroke(m, outline, twig, twig_widths, lit, shade);
                list_b[nb++] = {{tip.x, tip.y - s}, s * (12.0f + 4.0f * h(fb + dir)), 0.8f, 4.0f * fb + seed + fj + dir};
                if (h(13.0f * fb + fj + dir) > 0.5f) sprays[ns++] = tip;
            }
        }
        list_a[na++] = {{P[2].x, P[2].y - 2.0f * s}, 17.0f * s, 0.8f, seed + 3.1f * fb};
        list_b[nb++] = {{P[3].x, P[3].y - s}, 19.0f * s, 0.78f, seed + 5.3f * fb};
        list_b[nb++] = {{P[4].x, P[4].y - s}, 21.0f * s, 0.78f, seed + 7.7f * fb};
        sprays[ns++] = P[4];
    }

    const ClusterPaints paints(night, 1.0f);
    const View view{.covers = outline > 0.0f ? std::span<const Cover>() : covers};
    for (std::size_t i = 0; i < na; ++i)
        cluster(m, outline, paints, list_a[i].at.x, list_a[i].at.y, list_a[i].size, list_a[i].squash, list_a[i].seed, t,
                night, 1.0f, view, no_fade);
    for (std::size_t i = 0; i < nb; ++i)
        cluster(m, outline, paints, list_b[i].at.x, list_b[i].at.y, list_b[i].size, list_b[i].squash, list_b[i].seed, t,
                night, 1.0f, view, no_fade);

    const Rgba stalk0 = premul(night_shade(BARK, night), 0.9f), stalk1 = premul(night_shade(BARK_SHADE, night), 0.9f);
    for (std::size_t j = 0; j < ns; ++j) {
        const Vec2 p = sprays[j];
        const float sigma = std::sin(phase(1.2, t, static_cast<double>(j)));
        tx::push_tapered_segment(m, outline, p.x, p.y + 3.0f * s, p.x + sigma, p.y + 14.0f * s, 1.0f, 0.5f, stalk0,
                                 stalk1);
        flower(m, outline, paints.tint[0], p.x, p.y + 7.0f * s, 3.2f, 1.0f, 0.0f, no_fade);
        flower(m, outline, paints.tint[1], p.x + sigma / 2.0f, p.y + 10.5f * s, 3.2f, std::cos(1.0f), std::sin(1.0f), no_fade);
        flower(m, outline, paints.tint[2], p.x + sigma, p.y + 14.0f * s, 3.2f, std::cos(2.0f), std::sin(2.0f), no_fade);
    }
}

void draw_corner_branch(Mesh& m, float outline, float width, float side, double t, float alpha, float night,
                        std::span<const Cover> covers) {
    branch(m, outline, width, side, t, alpha, night, covers);
}

}  // namespace petalune
