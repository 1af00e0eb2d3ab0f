// The snowy fir, plain or dressed for Christmas.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// A parcel standing on the ground line; offset is the distance of its centre from the trunk's
// axis, negative to the left.
struct Present {
    float offset, width, height;  // in tree units
    Colour colour;
};
// The parcels' spans do not overlap: -35.5 to -24.5, -23 to -15, 22.5 to 31.5 and 34.5 to 41.5.
// Keep it so when editing, since they are drawn in list order and a later one would cover an
// earlier one.
constexpr std::array<Present, 4> PRESENTS = {{
    {-30.0f, 11.0f, 9.0f, {0.85f, 0.14f, 0.18f}},
    {27.0f, 9.0f, 12.0f, {0.18f, 0.46f, 0.88f}},
    {38.0f, 7.0f, 7.0f, {0.95f, 0.74f, 0.20f}},
    {-19.0f, 8.0f, 6.0f, {0.20f, 0.62f, 0.34f}},
}};

// t^0.9 at t = 0.25, 0.5, 0.75: the tier's sides bulge slightly.
constexpr float SIDE_T[3] = {0.25f, 0.5f, 0.75f};
// These are precomputed from SIDE_T and must be changed with it. A straight side would be 0.25 of
// the half width at a quarter of the way down; this one is 0.287.
constexpr float SIDE_F[3] = {0.2871746f, 0.5358868f, 0.7718895f};

// Draws one layer of branches, j = 0 being the lowest. Tier 0 has its base 24u above the ground
// and its apex at 60u, while tier 1 starts at 44u, so each apex is tucked behind the tier above
// it.
void tier(Pen p, float x, float y, float u, int j, float night, double time, bool decorated) {
    const float jf = static_cast<float>(j);
    const float base = y - (24.0f + 20.0f * jf) * u;
    const float W = (44.0f - 7.4f * jf) * u, H = (36.0f - 2.0f * jf) * u;
    const float apex = base - H;

    // The rim runs from the apex down the right side, along the hem from right to left, and up the
    // left side. The points number 1 + 3 + 1 + 12 + 1 + 3 = 21 and fill the array exactly; the
    // whole array goes to fan, so a changed count needs a changed size.
    std::array<Vec2, 21> outline;
    std::size_t n = 0;
    outline[n++] = {x, apex};
    for (int i = 0; i < 3; ++i) outline[n++] = {x + W * SIDE_F[i], apex + SIDE_T[i] * H};
    outline[n++] = {x + W, base};
    for (int k = 0; k <= 11; ++k) outline[n++] = {x + (1.0f - 2.0f * static_cast<float>(k) / 11.0f) * W, base + 2.0f * u};
    outline[n++] = {x - W, base};
    for (int i = 2; i >= 0; --i) outline[n++] = {x - W * SIDE_F[i], apex + SIDE_T[i] * H};
    fan(p, {x, base - 0.35f * H}, outline, lit(0.17f, 0.48f, 0.24f, night), lit(0.04f, 0.24f, 0.13f, night));

    const Rgba needle = lit(0.30f, 0.62f, 0.34f, night, 0.55f);
    const float needle_width = 0.8f * std::max(u, 0.8f);
    for (int i = 0; i <= 21; ++i) {
        // The hashes depend only on the needle and the tier, not on time, so the needles keep
        // their places from frame to frame.
        const float h1 = hash01(78.233f * static_cast<float>(i) + 12.9898f * (jf + 9.0f));
        const float h2 = hash01(78.233f * static_cast<float>(i) + 12.9898f * (jf + 3.0f));
        // h1 sets the depth and also the permitted spread: 0.2 W at a quarter of the height, the
        // full W at the base. This keeps the needles' starting points within the tier's outline.
        const Vec2 s{x + (2.0f * h2 - 1.0f) * (0.2f + 0.8f * h1) * W, apex + (0.25f + 0.75f * h1) * H};
        // Needles lean outwards in proportion to their distance from the axis, from none at the
        // centre to 5u at the edge. The lower limit on W keeps the division sound for a tiny tree.
        const Vec2 e{s.x + 5.0f * u * (s.x - x) / std::max(W, 1.0f), s.y + 5.0f * u};
        tx::push_segment(p.mesh, p.outline, s.x, s.y, e.x, e.y, needle_width, needle);
    }

    const Rgba snow_top = lit(1.0f, 1.0f, 1.0f, night, 0.95f), snow_corner = lit(0.95f, 0.97f, 1.00f, night, 0.9f);
    for (const float side : {-1.0f, 1.0f})
        tx::push_tapered_segment(p.mesh, p.outline, x + side, apex + 1.0f, x + side * 0.9f * W, base + u, 1.5f * u, 4.2f * u,
                                 snow_top, snow_corner);
    const Rgba lump = lit(0.98f, 0.99f, 1.00f, night, 0.92f);
    // Every second hem point gets a lump, using the same division into elevenths as the outline.
    for (int i = 1; i <= 11; i += 2)
        tx::push_ellipse(p.mesh, p.outline, x + (1.0f - 2.0f * static_cast<float>(i) / 11.0f) * W, base + 3.0f * u,
                         3.4f * u, 2.0f * u, 0.0f, lump, 10);

    if (!decorated) return;
    const Rgba gold = lit(1.00f, 0.82f, 0.32f, night);
    const float bead = 1.7f * u;
    for (int i = 0; i <= 9; ++i) {
        const float f = static_cast<float>(i) / 9.0f;
        // The garland's ends hang at 0.22 H above the base and the sine lets its middle sag by
        // about 6.5u.
        tx::push_disc(p.mesh, p.outline, x + (1.0f - 2.0f * f) * 0.82f * W, base - 0.22f * H + 6.5f * u * std::sin(PI * f),
                      bead, gold, gold, tx::disc_segments(bead));
    }
    const Rgba highlight{0.85f, 0.85f, 0.85f, 0.85f};
    for (int m = 0; m <= 2; ++m) {
        const float mf = static_cast<float>(m);
        const float h = hash01(78.233f * (mf + 20.0f) + 12.9898f * (5.0f * jf + 1.0f));
        // The middle bulb hangs 5.5u lower than the outer two in the list, which breaks up the
        // row.
        const Vec2 at{x + (2.0f * h - 1.0f) * 0.72f * W, base + 1.5f * u + static_cast<float>(m % 2) * 5.5f * u};
        const float T = 0.65f + 0.35f * wave(2.1 * time + 1.7 * j + 2.3 * m);
        // Tier 0 takes colours 0, 1, 2 and tier 1 takes 3, 4, 0, so the three bulbs of a tier
        // differ.
        const Colour c = LIGHT_COLOURS[static_cast<std::size_t>(m + 3 * j) % 5];
        // The glow skips lit, so night does not dim it, whereas the bulb itself is lit and pulses
        // through T.
        const float g = clamp01(0.3f * T);
        tx::push_disc(p.mesh, p.outline, at.x, at.y, 7.5f * u, Rgba{g * c.r, g * c.g, g * c.b, g * 0.55f}, CLEAR, 24);
        const Rgba bulb = lit(c, night);
        tx::push_disc(p.mesh, p.outline, at.x, at.y, 2.6f * u, shade(0.55f + 0.45f * T, bulb), shade(0.4f, bulb), 12);
        tx::push_disc(p.mesh, p.outline, at.x - 0.8f * u, at.y - 0.9f * u, 0.8f * u, highlight, highlight,
                      tx::disc_segments(0.8f * u));
    }
}

}  // namespace

void draw_tree(Pen p, float x, float y, float scale, float night, double time, bool decorated) {
    const float u = 1.1f * scale;
    {  // trunk, its left side in shade
        const Rgba dark = lit(0.25f, 0.15f, 0.08f, night), light = lit(0.36f, 0.22f, 0.12f, night);
        quad(p, tx::vertex(x - 4.5f * u, y - 6.0f * u, dark), tx::vertex(x + 4.5f * u, y - 6.0f * u, light),
             tx::vertex(x + 4.0f * u, y - 20.0f * u, light), tx::vertex(x - 4.0f * u, y - 20.0f * u, dark));
    }
    if (decorated) {
        // The darker oval reaches 4u further down than the lighter one laid over it, and so shows
        // as a fold in front.
        tx::push_ellipse(p.mesh, p.outline, x, y - 4.0f * u, 22.0f * u, 5.5f * u, 0.0f, lit(0.70f, 0.08f, 0.10f, night), 20);
        tx::push_ellipse(p.mesh, p.outline, x, y - 6.5f * u, 20.0f * u, 4.0f * u, 0.0f, lit(0.86f, 0.14f, 0.16f, night), 20);
    }
    // Bottom to top, so that each tier covers the apex of the one before.
    for (int j = 0; j <= 4; ++j) tier(p, x, y, u, j, night, time, decorated);
    if (!decorated) return;

    {  // the star, as bright by night as by day
        // The top tier's apex is at 132u, so the star's centre sits 10u above it.
        const float sy = y - 142.0f * u;
        const float g = clamp01(0.5f * (0.75f + 0.25f * wave(2.0 * time)));
        tx::push_disc(p.mesh, p.outline, x, sy, 20.0f * u, Rgba{g, g * 0.86f, g * 0.4f, g * 0.55f}, CLEAR, 24);
        star(p, x, sy, 8.5f * u, Rgba{1.0f, 0.95f, 0.6f, 1.0f}, Rgba{0.98f, 0.72f, 0.2f, 1.0f});
    }
    const Rgba ribbon = lit(1.00f, 0.92f, 0.60f, night);
    for (const Present& pr : PRESENTS) {
        const float cx = x + pr.offset * u, hw = pr.width * 0.5f * u, h = pr.height * u;
        const Rgba c = lit(pr.colour, night);
        quad(p, tx::vertex(cx - hw, y, shade(0.8f, c)), tx::vertex(cx + hw, y, shade(0.8f, c)),
             tx::vertex(cx + hw, y - h, shade(1.15f, c)), tx::vertex(cx - hw, y - h, shade(1.15f, c)));
        tx::push_segment(p.mesh, p.outline, cx, y, cx, y - h, 1.4f * u, ribbon);
        tx::push_segment(p.mesh, p.outline, cx - hw, y - 0.55f * h, cx + hw, y - 0.55f * h, 1.4f * u, ribbon);
        tx::push_ellipse(p.mesh, p.outline, cx - 2.0f * u, y - h - 1.5f * u, 2.6f * u, 1.5f * u, -0.5f, ribbon, 8);
        tx::push_ellipse(p.mesh, p.outline, cx + 2.0f * u, y - h - 1.5f * u, 2.6f * u, 1.5f * u, 0.5f, ribbon, 8);
    }
}

}  // namespace snowleaf
