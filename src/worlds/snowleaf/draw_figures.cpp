// Snowmen and seasonal trees on the ledges, the one the pointer carries and the one dropping
// onto a ledge; the autumn maple is drawn here.
#include <algorithm>

#include "base/sort.h"
#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// Draws figures upright at their foot point and then deforms the finished vertices. draw_figures
// skips those without support or barely grown and picks the routine by kind; the carried and
// falling ones go through draw_figure_at. Squash, lean and topple act on the tail of the mesh, so
// the start mark must be taken before the figure is drawn, and nothing unrelated may be pushed
// until the transform is done. The maple gathers its leaves in a list lent by the caller, which it
// clears and refills for each tree.
constexpr std::array<std::uint8_t, 6> MAPLE_VARIANTS = {0, 1, 0, 4, 1, 2};

// How far a figure has grown in, t - born seconds after it was made: 0 to 1 over 1.4 s, with a
// slight overshoot on the way.
float grow_in(double since) {
    // Here a runs from -1 to 0, so the cubic gives 0 at birth, 1.025 after 0.7 s, a peak near 1.05
    // at about 0.9 s and 1 from 1.4 s on.
    const float a = clamp01(static_cast<float>(since / 1.4)) - 1.0f;
    return std::max(0.0f, 1.0f + 1.2f * a * a + 2.2f * a * a * a);
}

// A fir or a snowman at (x, y) at the size given, assembled.
void draw_figure_at(Pen p, const Figure& f, float x, float y, float fir_scale, float snowman_scale, float night,
                    double t) {
    if (is_fir(f.kind))
        draw_tree(p, x, y, fir_scale, night, t, f.kind == FigureKind::DecoratedFir);
    else
        draw_snowman(p, x, y, snowman_scale, f.radii, night, t, f.phase, 1.0f);
}

}  // namespace

void draw_maple(Pen p, float x, float y, float g, float phase, float night, double t, std::vector<MapleLeaf>& leaves) {
    tx::push_ellipse(p.mesh, p.outline, x, y - 1.0f, 34.0f * g, 4.0f * g, 0.0f, Rgba{0.009f, 0.0072f, 0.0054f, 0.18f}, 16);
    const float s = 1.2f * g * wave(0.6 * t + phase);
    const Rgba light = lit(0.42f, 0.29f, 0.19f, night), dark = lit(0.20f, 0.13f, 0.09f, night);
    const Vec2 T{x + g + 0.3f * s, y - 36.0f * g};
    {
        const Vec2 trunk[3] = {{x, y}, {x - g, y - 18.0f * g}, T};
        const float widths[3] = {11.0f * g, 8.0f * g, 6.0f * g};
        stroke(p, trunk, widths, light, dark);
    }
    struct Bough {
        float dx, dy, w;
    };
    constexpr Bough BOUGHS[3] = {{-26.0f, -22.0f, 4.5f}, {25.0f, -24.0f, 4.5f}, {2.0f, -34.0f, 4.0f}};
    std::array<Vec2, 9> crown;
    for (int j = 0; j < 3; ++j) {
        const float fj = static_cast<float>(j);
        const Bough& b = BOUGHS[j];
        // Sway adds up outward: the trunk's top moves by 0.3 s, and the three bough tips, with
        // that share included, by 0.8, 1.3 and 1.8 s. The foot stays still.
        const Vec2 B{T.x + b.dx * g + 0.5f * (fj + 1.0f) * s, T.y + b.dy * g};
        const Vec2 M{(T.x + B.x) / 2.0f + 3.0f * g * (fj - 1.0f), (T.y + B.y) / 2.0f + 2.0f * g};
        const Vec2 bough[3] = {T, M, B};
        const float widths[3] = {b.w * g, 0.75f * b.w * g, 0.45f * b.w * g};
        stroke(p, bough, widths, light, dark);
        // Each bough fills three slots of crown, its tip at 3j and its twig ends at 3j + 1 and 3j
        // + 2; the leaf loop hangs nine leaves around each of the nine points.
        crown[3 * j] = B;
        for (int e = 0; e < 2; ++e) {
            const Vec2 end{B.x + (e == 0 ? -10.0f : 10.0f) * g, B.y - 7.0f * g};
            tx::push_tapered_segment(p.mesh, p.outline, M.x, M.y, end.x, end.y, 2.2f * g, g, light, dark);
            crown[3 * j + 1 + e] = end;
        }
    }
    leaves.clear();
    for (int l = 0; l < 9; ++l) {
        const float fl = static_cast<float>(l);
        const Vec2 C = crown[l];
        for (int m = 0; m < 9; ++m) {
            const float fm = static_cast<float>(m);
            // Tint h0 depends on l + m and size h1 on m alone, so both recur from one crown point
            // to the next; h2 and h3 take in l separately, which scatters the clusters
            // differently.
            const float h0 = hash01((fm + fl) * 78.233f + (phase + 3.0f) * 12.9898f);
            const float h1 = hash01((fm + 40.0f) * 78.233f + phase * 12.9898f);
            const float h2 = hash01((fm + 20.0f) * 78.233f + (phase + fl) * 12.9898f);
            const float h3 = hash01(fm * 78.233f + (phase + fl) * 12.9898f);
            const float a = TWO_PI * h3, r = (16.0f * h2 + 6.0f) * g;
            const float f = 1.6f * wave(0.7 * l + t + m);
            leaves.push_back(MapleLeaf{C.x + r * std::cos(a) + f, C.y + 0.8f * r * std::sin(a) - 4.0f * g, (7.0f * h1 + 12.0f) * g,
                                       a + tx::HALF_PI + 0.08f * f, h0, MAPLE_VARIANTS[static_cast<std::size_t>(l + m) % 6]});
        }
    }
    tx::stable_sort_smallest_first(std::span<MapleLeaf>(leaves), [](const MapleLeaf& lf) { return lf.y; });
    for (const MapleLeaf& lf : leaves)
        draw_leaf(p, lf.x, lf.y, lf.size, lf.angle, 0.75f + 0.25f * wave(0.05 * lf.x + 0.9 * t), lf.variant, night, 1.0f,
                  false, lf.tint);
}

void draw_figures(Pen p, const World& w, float night, std::vector<MapleLeaf>& maple_leaves) {
    const double t = w.common.clock;
    const float shake_fast = 2.4f * wave(31.0 * t), shake_slow = 1.2f * wave(9.0 * t);
    for (const Figure& f : w.figures) {
        const Anchor at = w.figure_anchor(f);
        if (at.state != Footing::Supported) continue;
        const double since = t - f.born;
        const float g = grow_in(since);
        if (g <= 0.01f) continue;
        switch (f.kind) {
            case FigureKind::Snowman: {
                const bool standing = f.topple < 0.0f;
                // The wobble builds as topple_timer falls from 2.4 to 0. At 1.2, e is 0.5 and the
                // snowman gets half the slow shake but a quarter of the fast one, so the quick
                // tremor comes in late.
                const float e = clamp01((2.4f - f.topple_timer) / 2.4f);
                const float dx = standing ? e * shake_slow + e * e * shake_fast : 0.0f;
                const std::size_t start = p.mesh.size();
                // A snowman uses g just for the check above; its own growth is the last argument,
                // which runs from 0 to 1 over 2.6 s.
                draw_snowman(p, at.x + dx, at.y, 1.0f, f.radii, night, t, f.phase, clamp01(static_cast<float>(since / 2.6)));
                if (!standing) {
                    const float q = clamp01(f.topple / 0.85f);
                    // The pivot lies toward the base's edge on the falling side. The angle goes
                    // with q squared, so the fall gathers speed: a topple of 0.425 gives 0.225 rad
                    // of the final 0.9.
                    tx::turn_tail(p.mesh, start, 0.9f * q * q * f.topple_dir, {at.x + 0.8f * f.radii[0] * f.topple_dir, at.y});
                }
                break;
            }
            case FigureKind::DecoratedFir: draw_tree(p, at.x, at.y, g, night, t, true); break;
            case FigureKind::PlainFir: draw_tree(p, at.x, at.y, g, night, t, false); break;
            case FigureKind::Maple: draw_maple(p, at.x, at.y, g, f.phase, night, t, maple_leaves); break;
        }
    }
}

void draw_carried_figure(Pen p, const World& w, float night) {
    if (!w.figure_drag) return;
    const FigureDrag& d = *w.figure_drag;
    const float X = d.drawn_pos.x, Y = d.drawn_pos.y + d.grip;
    const std::size_t start = p.mesh.size();
    draw_figure_at(p, d.figure, X, Y, 0.92f, 0.82f, night, w.common.clock);
    const float q = 1.0f + clampf(d.squash, -0.1f, 0.1f);
    // The squash works about the foot, which is grip below the held point, and comes before the
    // lean so that it follows the figure's own axis. The lean then swings the result about the
    // held point.
    tx::scale_tail(p.mesh, start, {X, Y}, 1.0f / std::sqrt(std::max(q, 0.8f)), q);
    tx::turn_tail(p.mesh, start, d.lean, d.drawn_pos);
}

void draw_falling_figure(Pen p, const World& w, float night) {
    if (!w.figure_fall) return;
    const FigureFall& f = *w.figure_fall;
    const float pr = clamp01(f.t / f.duration);
    float e = 1.0f, bounce = 0.0f;
    if (pr < 0.72f) {
        e = pr / 0.72f;
    } else {
        // The last 28% of the time is two hops, the second lower: q = 0.25 lifts the figure by 2.4
        // and q = 0.75 by 0.8.
        const float q = (pr - 0.72f) / 0.28f;
        bounce = std::fabs((1.0f - q) * std::sin(TWO_PI * q) * 3.2f);
    }
    const bool let_go = f.state == FallState::LetGo;
    // A figure let go starts fast and slows down, with 0.875 of the way done at e = 0.5; otherwise
    // it eases at both ends and is halfway there.
    const float eased = let_go ? 1.0f - (1.0f - e) * (1.0f - e) * (1.0f - e) : (3.0f - 2.0f * e) * e * e;
    const float y = f.from_y + (f.to_y - f.from_y) * eased - bounce;
    const float x = f.x + (1.0f - pr) * 2.0f * std::sin(9.0f * pr);
    // A figure let go by the user grows back from its carried size on the way down.
    const float k = pr < 0.72f && let_go ? e : 1.0f;
    const std::size_t start = p.mesh.size();
    draw_figure_at(p, f.figure, x, y, 0.92f + 0.08f * k, 0.82f + 0.18f * k, night, w.common.clock);
    // The landing squash peaks at 0.1 when pr is 0.9 and is back to nothing at 1, so the figure
    // comes to rest undistorted.
    const float o = pr > 0.8f ? 0.1f * std::sin((pr - 0.8f) / 0.2f * PI) : 0.0f;
    const float u = 1.0f - o;
    tx::scale_tail(p.mesh, start, {f.x, y}, 1.0f / std::max(u, 0.5f), u);
    // The shadow waits at the landing height and strengthens as the figure nears: c is 0 from 160
    // away, and at 80 it gives 0.85 R and an alpha of 0.125. It is pushed after scale_tail so the
    // squash leaves it alone.
    const float c = clamp01(1.0f - std::fabs(y - f.to_y) / 160.0f);
    const float R = is_fir(f.figure.kind) ? 32.0f : f.figure.radii[0];
    const float a = clamp01(0.25f * c);
    tx::push_ellipse(p.mesh, p.outline, f.x, f.to_y - 1.0f, (0.3f * c + 0.7f) * R, 3.0f, 0.0f,
                     Rgba{0.05f * a, 0.08f * a, 0.16f * a, a}, 12);
}

}  // namespace snowleaf
