// A window pool's edges: drips hanging under the window's top edge until they fall, and during
// a flood the falls pouring down the window's sides, left out where a window surely hides them.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

// The colours cool towards dark red as the brightness b falls. A drip is skipped while its x lies
// outside the pool's spans, since there is no edge there for it to hang from.
void draw_drips(Mesh& m, const Surface& pool, float b) {
    const float k = tx::clamp01(1.0f - b);
    const Rgba top_colour = mix_rgba({0.8f, 0.2f, 0.05f, 1.0f}, {0.22f, 0.05f, 0.04f, 1.0f}, k);
    const Rgba hot_colour = mix_rgba({0.96f, 0.46f, 0.09f, 1.0f}, {0.5f, 0.1f, 0.05f, 1.0f}, k);
    const Rgba highlight = scaled({1.0f, 0.85f, 0.55f, 1.0f}, 0.85f);
    for (const Drip& drip : pool.drips) {
        const float X = pool.x + drip.x;
        if (!pool.spans_contain(X)) continue;
        const float L = drip.length;
        const float grown = tx::clamp01(L / drip.max_length);
        // As the drip lengthens, the drop swells from 1.4 to 2.9 DIPs while its neck thins from
        // 3.2 to 1.6. The neck ends half a radius above the drop's centre, so the drop hides the
        // joint.
        const float r = 1.4f + 1.5f * grown;
        const float T = pool.y + L;
        band(m, {X, pool.y}, {X, T - 0.5f * r}, 3.2f - 1.6f * grown, 1.5f, top_colour, hot_colour);
        ellipse(m, {X, T}, r, 1.25f * r, 10, hot_colour);
        disc(m, {X - 0.3f * r, T - 0.4f * r}, 0.28f * r, highlight);
    }
}

void draw_fall(Mesh& m, const World& world, const Surface& pool, float b, int side, double t,
               std::span<const tx::Cover> covers) {
    const float head = pool.fall_head[static_cast<std::size_t>(side)];
    const float tail = pool.fall_tail[static_cast<std::size_t>(side)];
    // Head and tail are the two ends of the stream as fractions of its path. Nothing shows until
    // the head has started, nor, below, once the tail has come within half a DIP of it.
    if (!(head > 0.0f)) return;
    const float top = pool.y + 8.0f;
    // The path ends at the window's bottom or the ground, whichever is higher: a window at y 100
    // that is 300 high, with the ground at 1000, gives 400 - 108 = 292. The floor of 1 covers a
    // window that leaves no room.
    const float length = std::max(std::min(pool.y + pool.h, world.common.ground_y) - top, 1.0f);
    const float yb = top + length * tx::smooth(std::min(head, 1.0f));
    const float ya = top + length * tx::smooth(tx::clamp01(tail));
    if (yb - ya < 0.5f) return;
    const float d = side == 0 ? -1.0f : 1.0f;
    const float xe = side == 0 ? pool.x : pool.x + pool.w;
    const float wobble_phase = phase(2.0, t) + pool.phase + (side == 0 ? 0.0f : 3.1f);
    // The negative rate makes the bright bands run down the stream.
    const float pulse_phase = phase(-9.0, t);
    const Rgba E = premul(tx::mix({0.07f, 0.03f, 0.03f}, {0.3f, 0.05f, 0.035f}, b));
    const Rgba C = premul(tx::mix({0.3f, 0.07f, 0.05f}, {0.8f, 0.2f, 0.05f}, b));
    const Rgba hot = lava_hot(b);
    // At full brightness the stream is at most 4.4 + 0.6 = 5 DIPs wide. It narrows by up to 30%
    // over the first 400 DIPs, and the sine makes its outer side waver.
    auto width = [&](float y) {
        const float fade = 1.0f - 0.3f * std::min(std::max((y - pool.y) / 400.0f, 0.0f), 1.0f);
        return (0.75f + 0.25f * b) * 4.4f * fade + 0.6f * std::sin(0.05f * y + wobble_phase);
    };
    auto lit = [&](float y) {
        const float p = std::min(0.45f * (0.5f + 0.5f * std::sin(0.09f * y + pulse_phase)), 1.0f);
        return mix_rgba(hot, {1.0f, 0.62f, 0.18f, 1.0f}, p);
    };
    auto quad = [&](const tx::Vertex& a, const tx::Vertex& b2, const tx::Vertex& c, const tx::Vertex& e) {
        m.tri(a, b2, c);
        m.tri(a, c, e);
    };
    for (float y0 = ya; y0 < yb;) {
        const float y1 = std::min(y0 + 4.0f, yb);
        if (!(y1 > y0)) break;  // no progress in float steps of 4 DIPs
        // A segment reaches at most 7 DIPs to the side of the window's edge.
        if (!tx::box_covered(xe - 8.0f, y0, xe + 8.0f, y1, covers)) {
            const float w0 = width(y0), w1 = width(y1);
            const Rgba p0 = lit(y0), p1 = lit(y1);
            // Across its width the stream runs from a dark inner side to the lit outer side, then
            // fades to clear within one more DIP to soften the rim. Neighbouring segments work out
            // the same width and colour at their shared y, so they join without a step.
            const tx::Vertex e0 = tx::vertex(xe, y0, E), e1 = tx::vertex(xe, y1, E);
            const tx::Vertex c0 = tx::vertex(xe + d * w0 * 0.5f, y0, C), c1 = tx::vertex(xe + d * w1 * 0.5f, y1, C);
            const tx::Vertex l0 = tx::vertex(xe + d * w0, y0, p0), l1 = tx::vertex(xe + d * w1, y1, p1);
            const tx::Vertex o0 = tx::vertex(xe + d * (w0 + 1.0f), y0, CLEAR), o1 = tx::vertex(xe + d * (w1 + 1.0f), y1, CLEAR);
            quad(e0, c0, c1, e1);
            quad(c0, l0, l1, c1);
            quad(l0, o0, o1, l1);
        }
        y0 = y1;
    }
    const float we = width(yb);
    const Vec2 end{xe + d * we * 0.5f, yb};
    const float splash = 1.6f * we + 1.0f;
    if (tx::box_covered(end.x - splash, end.y - 4.0f, end.x + splash, end.y + 2.0f, covers)) return;
    // A stream still on its way ends in a rounded tip; once it has arrived, a flat puddle with a
    // hot middle takes its place.
    if (head < 1.0f) {
        ellipse(m, end, 0.5f * we, 0.7f * we, 10, hot);
    } else {
        ellipse(m, end + Vec2{0.0f, -1.0f}, 1.6f * we, 2.2f, 12, C);
        ellipse(m, end + Vec2{0.0f, -1.5f}, 0.9f * we, 1.2f, 10, hot);
    }
}

}  // namespace

void draw_pool_edges(Mesh& m, const World& world, const Surface& pool, double t, std::span<const tx::Cover> covers) {
    const float b = pool_brightness(world, pool);
    draw_drips(m, pool, b);
    draw_fall(m, world, pool, b, 0, t, covers);
    draw_fall(m, world, pool, b, 1, t, covers);
}

}  // namespace cindral
