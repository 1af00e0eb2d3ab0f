// The bare branches that reach into the display's upper corners: recursive limbs that sway,
// with snow, lumps, icicles and berries in winter and leaves at the twig tips in autumn.
#include <algorithm>

#include "base/sort.h"
#include "worlds/snowleaf/draw.h"

namespace snowleaf {

// Grows a swaying branch by recursion. draw_branch empties the state's leaf and ornament lists and
// starts two limbs; draw_limb strokes its own wood at once, adds trimmings to those lists and
// calls itself with a smaller depth. The lists are drawn after both limbs are done, so they lie
// over the wood. draw_corner_branch wraps this and dims the vertices just added. The first depth
// must not be negative, since reaching depth 0 is what ends the recursion.
void draw_limb(Pen p, BranchState& s, float x, float y, float angle, float length, float thickness, int depth,
               float seed) {
    // The hash keys below are multiples of 78.233 added to S, 391.165 being five of them, so
    // separate choices get separate draws. They depend on seed alone: a limb keeps its shape from
    // frame to frame, and time enters only through wave.
    const float S = 12.9898f * seed;
    const float sway = wave(2.3 * seed + 0.55 * s.time);
    // Later generations swing more: the factor is 0.035 at depth 3, 0.07 at depth 2 and 0.14 at
    // depth 0.
    const float bend = static_cast<float>(std::max(4 - depth, 1)) * 0.035f * sway;
    const float curl = (hash01(S + 78.233f) - 0.5f) * 0.7f;

    std::array<Vec2, 5> pts;
    pts[0] = {x, y};
    for (int k = 1; k <= 4; ++k) {
        // Each quarter takes the angle at its own middle, t = 0.125, 0.375, 0.625 and 0.875, so
        // the turn of bend + curl is spread evenly along the limb.
        const float t = 0.125f + 0.25f * static_cast<float>(k - 1);
        const float a = angle + (bend + curl) * t;
        pts[k] = pts[k - 1] + 0.25f * length * Vec2{std::cos(a), std::sin(a)};
    }
    std::array<float, 5> widths;
    constexpr float TAPER[4] = {1.0f, 0.8875f, 0.775f, 0.6625f};
    for (int k = 0; k < 4; ++k) widths[k] = std::max(0.9f, thickness * TAPER[k]);
    widths[4] = std::max(0.55f * thickness, 0.9f);

    const float a = clamp01(s.fade);
    stroke(p, pts, widths, lit(0.40f, 0.28f, 0.19f, s.night, a), lit(0.18f, 0.12f, 0.09f, s.night, a));

    if (!s.winter) {
        if (depth == 0) {
            const int n = 4 + static_cast<int>(3.0f * hash01(S + 391.165f));
            for (int i = 0; i < n; ++i) {
                const float fi = static_cast<float>(i);
                auto h = [&](float k) { return hash01(78.233f * (fi + k) + S); };
                const float d = (h(10) - 0.5f) * 3.2f + angle + tx::HALF_PI + 0.18f * wave(seed + 1.1 * s.time + i);
                const float r = 4.0f + 9.0f * h(20);
                s.leaves.push_back(BranchLeaf{pts[4].x + 0.5f * r * std::cos(d), pts[4].y + 0.5f * r * std::sin(d),
                                              13.0f + 6.0f * h(30), d + tx::HALF_PI,
                                              tx::saturate_cast<std::uint8_t>(clampf(6.0f * h(40), 0.0f, 255.0f)), h(50)});
            }
            return;
        }
    } else {
        // Snow settles on limbs less than 60 degrees from level and thicker than 1.6: an angle of
        // 0.3 has a cosine of 0.96 and passes, while 1.2 has 0.36 and stays bare.
        if (std::fabs(std::cos(angle)) > 0.5f && thickness > 1.6f) {
            std::array<Vec2, 5> snow;
            std::array<float, 5> snow_widths;
            for (int k = 0; k < 5; ++k) {
                snow[k] = {pts[k].x, pts[k].y - 0.5f * widths[k]};
                snow_widths[k] = 0.78f * widths[k];
            }
            stroke(p, snow, snow_widths, lit(1.0f, 1.0f, 1.0f, s.night, a), lit(0.80f, 0.88f, 0.98f, s.night, a));
            constexpr float LUMP_KEYS[4] = {625.864f, 704.097f, 782.33f, 860.563f};
            for (int k = 1; k <= 4; ++k)
                if (hash01(S + LUMP_KEYS[k - 1]) > 0.4f)
                    s.ornaments.push_back({pts[k].x, pts[k].y - 0.7f * widths[k], OrnamentKind::Lump});
        }
        if (depth == 0) {
            s.ornaments.push_back({pts[4].x, pts[4].y, OrnamentKind::Icicle});
            if (hash01(S + 234.699f) > 0.8f) s.ornaments.push_back({pts[4].x, pts[4].y, OrnamentKind::Berry});
            return;
        }
    }

    // Depth 1 gets no side twigs, just the two limbs from its tip. A depth 2 limb therefore comes
    // to at most 1 + 4 * 3 = 13 limbs, and a depth 3 one to 1 + 4 * 13 = 53.
    if (depth >= 2) {
        if (hash01(S + 4693.98f) > 0.35f)
            draw_limb(p, s, pts[2].x, pts[2].y, angle + 0.5f + 0.4f * hash01(S + 5476.31f), length / 2.0f, thickness / 2.0f,
                      depth - 1, 1.7f * seed);
        if (hash01(S + 4772.213f) > 0.35f)
            draw_limb(p, s, pts[2].x, pts[2].y, angle - 0.5f - 0.4f * hash01(S + 5554.543f), length / 2.0f, thickness / 2.0f,
                      depth - 1, 1.7f * seed + 3.1f);
    }
    draw_limb(p, s, pts[4].x, pts[4].y, angle + 0.32f + 0.3f * hash01(S + 6258.64f), 0.74f * length, 0.66f * thickness,
              depth - 1, 2.1f * seed + 0.3f);
    draw_limb(p, s, pts[4].x, pts[4].y, angle - 0.34f - 0.3f * hash01(S + 6336.873f), 0.66f * length, 0.6f * thickness,
              depth - 1, 2.9f * seed + 0.7f);
}

void draw_branch(Pen p, BranchState& s, float width, float side) {
    s.leaves.clear();
    s.ornaments.clear();
    // The sign of side picks the corner, and its value also feeds the seeds, so left and right
    // grow differently. Both limbs start 30 outside the edge, which hides their cut ends.
    const bool left = side > 0.0f;
    const float x0 = left ? -30.0f : width + 30.0f;
    draw_limb(p, s, x0, 4.0f, left ? 0.3f : PI - 0.3f, 120.0f, 12.0f, 3, 3.0f + side);
    draw_limb(p, s, x0, -14.0f, left ? 0.8f : PI - 0.8f, 80.0f, 8.0f, 2, 2.0f * side + 8.0f);

    // Leaves lower down are drawn later and overlap those above; the stable sort keeps leaves of
    // equal height in the order they were added.
    tx::stable_sort_smallest_first(std::span<BranchLeaf>(s.leaves), [](const BranchLeaf& l) { return l.y; });
    for (const BranchLeaf& l : s.leaves) {
        const float turn = std::max(0.5f + 0.5f * wave(0.05 * l.x + 0.8 * s.time), 0.45f);
        draw_leaf(p, l.x, l.y, l.size, l.angle, turn, l.variant, s.night, s.fade, false, l.tint);
    }
    for (const BranchOrnament& o : s.ornaments) switch (o.kind) {
            case OrnamentKind::Lump: draw_heap(p, o.x, o.y, 5.5f, 0.07f * o.y + 0.13f * o.x, s.night, s.fade); break;
            case OrnamentKind::Icicle: {
                draw_heap(p, o.x, o.y - 0.5f, 7.0f, 0.05f * o.y + 0.11f * o.x, s.night, s.fade);
                const float l = clamp01(0.85f * s.fade);
                tx::push_tapered_segment(p.mesh, p.outline, o.x, o.y, o.x + 0.5f, o.y + 11.0f, 2.2f, 0.4f,
                                         Rgba{0.85f * l, 0.94f * l, l, l}, CLEAR);
                break;
            }
            case OrnamentKind::Berry: {
                const float m = clamp01(s.fade), c = clamp01(0.8f * s.fade);
                tx::push_disc(p.mesh, p.outline, o.x + 2.0f, o.y + 3.0f, 3.2f, Rgba{0.85f * m, 0.08f * m, 0.12f * m, m},
                              Rgba{0.5f * m, 0.03f * m, 0.08f * m, m}, 10);
                tx::push_disc(p.mesh, p.outline, o.x + 1.0f, o.y + 2.0f, 0.9f, Rgba{c, 0.8f * c, 0.8f * c, c},
                              Rgba{c, 0.8f * c, 0.8f * c, c}, 6);
                break;
            }
        }
}

void draw_corner_branch(Pen p, BranchState& s, float width, float side) {
    // The mark is taken before drawing so that what the mesh already held is not dimmed.
    const std::size_t start = p.mesh.size();
    draw_branch(p, s, width, side);
    tx::transform_tail(p.mesh, start, [](Vertex& v) {
        if (v.y <= 38.0f) return;  // full strength up there
        // A smoothstep takes f from 1 at y = 38 to 0.12 at y = 92 and below; halfway, at 65, o is
        // 0.5 and f is 0.56. Colour shrinks along with alpha because the vertices carry
        // premultiplied colour.
        const float o = clamp01((v.y - 38.0f) / 54.0f);
        const float f = 1.0f - 0.88f * o * o * (3.0f - 2.0f * o);
        v.r *= f;
        v.g *= f;
        v.b *= f;
        v.a *= f;
    });
}

}  // namespace snowleaf
