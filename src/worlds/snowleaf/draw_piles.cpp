// What lies on the ledges: the pile of each surface, shaded from its foot to its top and
// rounded where a window ends, with glints on deep snow or leaves lying on autumn piles; and
// the Christmas lights strung along the window tops.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

constexpr Colour SNOW_BASE{0.76f, 0.84f, 0.95f}, SNOW_TOP{0.99f, 0.99f, 1.0f};
constexpr Colour LEAF_BASE{0.42f, 0.22f, 0.10f}, LEAF_TOP{0.80f, 0.42f, 0.12f};
// Premultiplied: (0.82, 0.9, 1.0) at an alpha of 0.8. It goes to the mesh as it is, without the
// night's light.
constexpr Rgba RIM_LINE{0.656f, 0.72f, 0.8f, 0.8f};

constexpr Rgba WIRE{0.09f, 0.225f, 0.126f, 0.9f};

// The quarter-circle roll-off of a span end that is the window's own end: 0 at the end, 1 from
// 12 DIPs in.
float roll_off(float from_end) {
    // Worked through: 3 DIPs in, k is 0.75 and the height 0.66; 6 DIPs in, k is 0.5 and the height
    // 0.87. The rise is steep at the very end and level at 12.
    const float k = 1.0f - clamp01(from_end / 12.0f);
    return std::sqrt(std::max(0.0f, 1.0f - k * k));
}

void glints(Pen p, const Surface& s, float x0, float x1, float base, float night, double t) {
    const float id = static_cast<float>(s.id);
    for (float x = x0 + 4.0f; x < x1 - 4.0f; x += 9.0f) {
        const float d = s.depth_at(x);
        // The draw depends only on x and the window's id, so a glint keeps its place from frame to
        // frame as long as the span starts at the same x.
        const float r = hash01((0.21f * x + 3.0f * id) * 12.9898f + 391.165f);
        if (!(r > 0.82f && d > 2.0f)) continue;
        // The same r sets the phase and the rate of the twinkle, so neighbouring glints don't
        // flash together.
        const float w = wave(20.0f * r + (3.0f * r + 1.5f) * t);
        if (!(w > 0.3f)) continue;
        const float cy = base - 0.7f * d, z = 1.8f * w + 2.0f;
        // By day the alpha is 0.8 of the twinkle, at full night 0.5.
        const float a = clamp01(w * ((1.0f - night) * 0.3f + 0.5f));
        const Rgba c{a, a, a, a};
        tx::push_triangle(p.mesh, p.outline, tx::vertex(x - z, cy, c), tx::vertex(x, cy - z / 4.0f, c), tx::vertex(x + z, cy, c));
        tx::push_triangle(p.mesh, p.outline, tx::vertex(x - z, cy, c), tx::vertex(x, cy + z / 4.0f, c), tx::vertex(x + z, cy, c));
        tx::push_triangle(p.mesh, p.outline, tx::vertex(x, cy - z, c), tx::vertex(x - z / 4.0f, cy, c), tx::vertex(x + z / 4.0f, cy, c));
        tx::push_triangle(p.mesh, p.outline, tx::vertex(x, cy + z, c), tx::vertex(x - z / 4.0f, cy, c), tx::vertex(x + z / 4.0f, cy, c));
    }
}

// Leaves lying on an autumn pile, placed by screen x and the window's id.
void lying_leaves(Pen p, const Surface& s, float x0, float x1, float base, float night) {
    const float id = static_cast<float>(s.id);
    float k = 0.0f;
    // k counts the places tried, shallow ones included, and feeds the hashes. The step at the
    // loop's end stands outside the depth test, so bare stretches are walked over too.
    for (float x = x0 + 2.0f; x < x1 - 2.0f; k += 1.0f) {
        const float d = s.depth_at(x);
        if (d > 1.0f) {
            const float u0 = hash01((k + 4.0f) * 78.233f + (0.11f * x + id) * 12.9898f);
            const float u1 = hash01(k * 78.233f + (0.37f * x + id) * 12.9898f);
            // One number sets several traits together: u1 = 0.5 gives a leaf 1.5 DIPs lower than
            // u1 = 0, of size 11, turn 0.8 and variant 3. The cast keeps the variant within a
            // byte.
            draw_leaf(p, x, base - 0.8f * d + 3.0f * u1, 9.0f + 4.0f * u1, 6.28f * u0, 0.62f + 0.36f * u1,
                      tx::saturate_cast<std::uint8_t>(clampf(6.0f * u1, 0.0f, 255.0f)), night, 1.0f, false, u0);
        }
        x += 4.0f + 3.0f * hash01(12.9898f * x + 704.097f);
    }
}

}  // namespace

void draw_pile(Pen p, const World& w, const Surface& s, float night) {
    // The surface's own season decides, not the world's current one, and any season but winter
    // draws as leaves.
    const bool snow = s.season == Season::Winter;
    const Rgba base_colour = lit(snow ? SNOW_BASE : LEAF_BASE, night), top_colour = lit(snow ? SNOW_TOP : LEAF_TOP, night);
    // The foot lies 1.5 DIPs below the surface's y, so the pile overlaps the ledge instead of
    // hovering on its edge.
    const float base = s.y + 1.5f, left = s.x, right = s.x + s.w;
    // The profile, smoothed over 5 DIPs either side.
    auto smooth = [&](float x) { return 0.25f * s.depth_at(x - 5.0f) + 0.5f * s.depth_at(x) + 0.25f * s.depth_at(x + 5.0f); };
    for (const Span& span : s.spans) {
        const float x0 = span.x0, x1 = span.x1;
        if (x1 - x0 < 6.0f) continue;
        // Only an end within 2 DIPs of the window's own end is rounded. A span that stops
        // elsewhere keeps its full height there, as a straight cut.
        const bool round_left = std::fabs(x0 - left) < 2.0f, round_right = std::fabs(x1 - right) < 2.0f;
        auto height = [&](float x) {
            const float fl = round_left ? roll_off(x - x0) : 1.0f, fr = round_right ? roll_off(x1 - x) : 1.0f;
            // The smaller roll-off is taken, not the product: in the middle of a 10 DIP pile
            // rounded at both ends each side gives 0.81, and so does the pile, where a product
            // would sink it to 0.66.
            return std::min(fl, fr) * smooth(x);
        };
        float x = x0, h0 = height(x0);
        while (x < x1) {
            // The span is walked in columns of 2 DIPs, the last one cut at x1. Each right height
            // becomes the next left height, so neighbouring columns join without a step and no
            // height is worked out twice.
            const float xn = std::min(x + 2.0f, x1);
            const float h1 = height(xn);
            if (h0 + h1 > 0.3f) {
                // Each column runs half a DIP into the next, so no hairline shows between them,
                // but never past the span's end.
                const float xr = std::min(xn + 0.5f, x1);
                const Vertex A = tx::vertex(x, base, base_colour), B = tx::vertex(xr, base, base_colour);
                const Vertex C = tx::vertex(xr, base - h1, top_colour), D = tx::vertex(x, base - h0, top_colour);
                if (p.outline > 0.0f) {
                    quad(p, A, B, C, D);
                    if (snow) tx::push_segment(p.mesh, p.outline, x, base - h0, xn, base - h1, 1.3f, RIM_LINE);
                } else {  // (A, B, C), (A, C, D) and the rim at once: piles are most of a frame's shapes
                    // The count must match what is written below: six vertices for the body and,
                    // on snow, six more for the rim from v + 6 on.
                    Vertex* v = p.mesh.grow(snow ? 12 : 6);
                    v[0] = A;
                    v[1] = B;
                    v[2] = C;
                    v[3] = A;
                    v[4] = C;
                    v[5] = D;
                    if (snow) {
                        const float y0 = base - h0, y1 = base - h1;
                        const float dx = xn - x, dy = y1 - y0;
                        // The floor keeps the length above zero when the last column is almost
                        // without width.
                        const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
                        tx::write_band(v + 6, x, y0, xn, y1, dx, dy, len, 1.3f, 1.3f, RIM_LINE, RIM_LINE);
                    }
                }
            }
            x = xn;
            h0 = h1;
        }
        // The details come after all the columns, so that they lie on top of the pile.
        if (snow)
            glints(p, s, x0, x1, base, night, w.common.clock);
        else
            lying_leaves(p, s, x0, x1, base, night);
    }
}

void draw_lights(Pen p, const World& w, const Surface& s, float night) {
    // Lights hang only in the winter of a Christmas world, and never on the ground's surface.
    if (w.season_now != Season::Winter || !w.christmas() || s.id == GROUND_ID) return;
    const double t = w.common.clock;
    for (const Span& span : s.spans) {
        const float len = span.x1 - span.x0;
        if (!(len >= 40.0f)) continue;
        // m is the number of gaps, so there are m + 1 bulbs, the outer ones 6 DIPs from the span's
        // ends. A span of 100 gives m = 4, a spacing of 22 and bulbs at 6, 28, 50, 72 and 94.
        const int m = tx::saturate_cast<int>(len / 24.0f);
        const float spacing = (len - 12.0f) / static_cast<float>(std::max(m, 1));
        Vec2 prev;
        for (int k = 0; k <= m; ++k) {
            const float xk = span.x0 + 6.0f + static_cast<float>(k) * spacing;
            // A bulb sits 3 DIPs above the snow below it, so the string rises as the pile grows.
            const Vec2 at{xk, s.y - s.depth_at(xk) - 3.0f};
            // The id shifts the colours from window to window: id 7 and bulb 4 give (4 + 2) % 5 =
            // 1. Reducing the id first keeps the sum small.
            const Colour c = LIGHT_COLOURS[(static_cast<std::uint64_t>(k) + s.id % 5) % 5];
            const float tw = wave(1.3 * k + 2.4 * t) * 0.45f + 0.55f;
            if (k >= 1) {
                const Vec2 mid{(prev.x + at.x) / 2.0f, (prev.y + at.y) / 2.0f - 5.0f};
                tx::push_segment(p.mesh, p.outline, prev.x, prev.y, mid.x, mid.y, 0.9f, WIRE);
                tx::push_segment(p.mesh, p.outline, mid.x, mid.y, at.x, at.y, 0.9f, WIRE);
            }
            // The halo follows the twinkle fully and reaches 0.6 of its strength by day. The bulb
            // itself below keeps a base brightness of 0.55 and stays opaque, so it never goes out.
            const float q = clamp01((0.4f * night + 0.6f) * tw * 0.38f);
            tx::push_disc(p.mesh, p.outline, at.x, at.y + 1.5f, 7.0f, Rgba{q * c.r, q * c.g, q * c.b, 0.55f * q}, CLEAR, 24);
            const float v = tw * 0.45f + 0.55f;
            tx::push_ellipse(p.mesh, p.outline, at.x, at.y + 1.6f, 2.0f, 2.8f, 0.0f, Rgba{c.r * v, c.g * v, c.b * v, 1.0f}, 8);
            prev = at;
        }
    }
}

}  // namespace snowleaf
