// What the plays and the pointer bring into the world: blown lava bubbles, the gem, the
// marshmallow on its stick, the fireball, the laser dot, and the creatures' mood marks.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

void draw_blown_bubbles(Mesh& m, const World& world, double t) {
    const float glow_phase = phase(0.8, t);
    for (const BlownBubble& b : world.blown_bubbles) {
        // Fades in over the first 0.3 s and out over the last 0.6 s: at an age of 0.15 s in a long
        // life the strength is 0.5. The skin, core and highlight all scale from it, so the bubble
        // vanishes as a whole.
        const float a = std::min(b.age / 0.3f, 1.0f) * tx::clamp01((b.life - b.age) / 0.6f);
        const float k1 = tx::clamp01(0.8f * a), k2 = tx::clamp01(0.9f * a), k3 = tx::clamp01(0.5f * a);
        const float r = b.radius;
        const Vec2 c{b.x, b.y};
        halo(m, c, 2.4f * r, 10, scaled({0.9f, 0.25f, 0.04f, 0.55f}, std::min(0.14f * a, 1.0f)));
        fan(m, c, r, r, 0.0f, 12, scaled({0.18f, 0.04f, 0.03f, 1.0f}, k1), scaled({0.3f, 0.06f, 0.04f, 1.0f}, k2));
        const float g = 0.26f + 0.1f * (0.5f + 0.5f * std::sin(b.phase + glow_phase));
        fan(m, c, 0.62f * r, 0.62f * r, 0.0f, 10, scaled({0.8f, g, 0.05f, 1.0f}, k2), scaled({0.55f, 0.14f, 0.04f, 1.0f}, k3));
        disc(m, {b.x - 0.35f * r, b.y - 0.4f * r}, 0.18f * r, scaled({1.0f, 0.8f, 0.5f, 1.0f}, k1));
    }
}

// The gem stands on its point at (x, y): one triangle below the widest line at y - 4, three facets
// of different brightness above it.
void draw_gem(Mesh& m, const Gem& gem, double t) {
    const float x = gem.x, y = gem.y;
    halo(m, {x, y - 4.0f}, 12.0f, 10, scaled({1.0f, 0.3f, 0.1f, 0.55f}, 0.4f));
    tri(m, {x - 4.5f, y - 4.0f}, {x + 4.5f, y - 4.0f}, {x, y}, {0.55f, 0.05f, 0.08f, 1.0f});
    tri(m, {x - 4.5f, y - 4.0f}, {x, y - 4.0f}, {x - 2.2f, y - 7.4f}, {0.95f, 0.15f, 0.1f, 1.0f});
    tri(m, {x, y - 4.0f}, {x + 4.5f, y - 4.0f}, {x + 2.2f, y - 7.4f}, {0.75f, 0.1f, 0.09f, 1.0f});
    tri(m, {x - 2.2f, y - 7.4f}, {x + 2.2f, y - 7.4f}, {x, y - 4.0f}, {1.0f, 0.65f, 0.4f, 1.0f});
    // The twinkle's phase follows the gem's x so that two gems do not blink together.
    const float s = std::min(std::max(std::sin(phase(5.0, t) + x), 0.0f), 1.0f);
    band(m, {x + 3.0f - s, y - 8.0f}, {x + 3.0f + s, y - 8.0f}, 0.8f, {s, s, 0.9f * s, s});
}

// The position is the foot of the stick; the marshmallow itself sits 4 DIPs to the left and 41
// above it.
void draw_marshmallow(Mesh& m, const Marshmallow& marshmallow, double t) {
    const float x = marshmallow.x, y = marshmallow.y, k = marshmallow.toast;
    band(m, {x, y}, {x - 4.0f, y - 36.0f}, 2.4f, 1.8f, {0.34f, 0.22f, 0.12f, 1.0f}, {0.42f, 0.28f, 0.15f, 1.0f});
    ellipse(m, {x, y}, 4.0f, 1.2f, 8, scaled({0.07f, 0.05f, 0.05f, 1.0f}, 0.7f));
    constexpr Colour RAW{0.96f, 0.92f, 0.82f}, GOLDEN{0.88f, 0.62f, 0.24f}, CHARRED{0.16f, 0.09f, 0.06f};
    // Toasting runs from raw to golden up to 0.8 and from golden to charred up to 1.3. Both
    // branches meet at GOLDEN, so the colour does not jump; 1.05 is halfway to charred, and there
    // the flame below starts from size 0.
    const Colour M = k < 0.8f ? tx::mix(RAW, GOLDEN, tx::clamp01(k / 0.8f))
                              : tx::mix(GOLDEN, CHARRED, tx::clamp01(std::min(2.0f * (k - 0.8f), 1.0f)));
    ellipse(m, {x - 4.0f, y - 41.0f}, 4.4f, 5.6f, 12, premul(M));
    const Colour lifted{M.r + 0.35f * (1.0f - M.r), M.g + 0.35f * (1.0f - M.g), M.b + 0.35f * (0.95f - M.b)};
    ellipse(m, {x - 5.2f, y - 42.6f}, 1.8f, 2.0f, 8, premul(lifted, 0.8f));
    if (k > 0.3f) {
        const float h = tx::clamp01(0.6f * std::min(2.0f * (k - 0.3f), 1.0f));
        ellipse(m, {x - 2.6f, y - 39.8f}, 2.4f, 3.0f, 8, {0.55f * h, 0.28f * h, 0.08f * h, h});
    }
    if (k > 1.05f) draw_flame(m, {x - 4.0f, y - 44.0f}, t + x, 0.5f * std::min(2.0f * (k - 1.05f), 1.0f));
}

void draw_fireball(Mesh& m, const Fireball& fb, double t) {
    const Vec2 Q{fb.x, fb.y};
    const float r = fb.radius;
    const float U = 1.0f + 0.35f * fb.flare;
    const float speed = tx::length({fb.vx, fb.vy});
    // The trail needs a direction, and the limit also keeps the division away from a speed of 0.
    // Its length is speed / 40, so 400 gives 10 DIPs, held at 22 from 880 on and stretched by the
    // flare. It comes before the disc, which covers its broad end.
    if (speed > 60.0f) {
        const Vec2 dir{fb.vx / speed, fb.vy / speed};
        const Vec2 n = Vec2{-dir.y, dir.x} * (0.9f * r);
        const Vec2 tail = Q - dir * (std::min(speed / 40.0f, 22.0f) * U);
        const Rgba hot = scaled({1.0f, 0.5f, 0.08f, 1.0f}, 0.9f);
        m.tri(tx::vertex(Q.x + n.x, Q.y + n.y, hot), tx::vertex(Q.x - n.x, Q.y - n.y, hot),
              tx::vertex(tail.x, tail.y, {1.0f, 0.3f, 0.04f, 0.0f}));
    }
    halo(m, Q, 3.6f * r * U, 14, scaled({1.0f, 0.45f, 0.08f, 0.55f}, tx::clamp01(0.38f * std::min(U, 1.6f))));
    disc(m, Q, r, {0.18f, 0.08f, 0.06f, 1.0f});
    // Four glowing cracks, roughly a quarter turn apart, turn with the ball's spin.
    for (const float offset : {0.0f, 1.6f, 3.2f, 4.8f}) {
        const float a = fb.spin + offset;
        const Vec2 d{std::cos(a), std::sin(a)};
        band(m, Q + d * (0.25f * r), Q + d * (0.95f * r), 1.2f, {1.0f, 0.55f, 0.1f, 1.0f});
    }
    disc(m, Q, 0.45f * r * (0.9f + 0.1f * std::sin(phase(10.0, t))), {1.0f, 0.9f, 0.5f, 1.0f});
    if (fb.flare > 0.0f) {
        const float turn = phase(6.0, t), flick = phase(12.0, t);
        // Three flames about a third of a turn apart circle the ball; only the cosine shows in x,
        // so they seem to pass from side to side along its top.
        for (const float k : {0.0f, 2.1f, 4.2f}) {
            const float b = turn + k;
            const float xk = fb.x + 0.6f * r * std::cos(b);
            tri(m, {xk - 1.4f, fb.y - 0.8f * r}, {xk + 1.4f, fb.y - 0.8f * r}, {xk, fb.y - 2.4f * r - 2.0f * std::sin(b + flick)},
                scaled({1.0f, 0.55f, 0.1f, 1.0f}, 0.9f));
        }
    }
}

void draw_laser(Mesh& m, const World& world, double t) {
    // The dot sits at the pointer, so it also needs a pointer that has been seen; the negated test
    // turns away a timer that is not a number as well.
    if (!(world.laser_timer > 0.0f) || !world.common.pointer.seen) return;
    const Vec2 P{world.common.pointer.x, world.common.pointer.y};
    halo(m, P, 12.0f, 12, scaled({1.0f, 0.2f, 0.1f, 0.55f}, tx::clamp01(0.6f * (0.85f + 0.15f * std::sin(phase(18.0, t))))));
    ellipse(m, P, 2.4f, 2.4f, 10, {1.0f, 0.35f, 0.2f, 1.0f});
    ellipse(m, P, 1.0f, 1.0f, 6, {1.0f, 0.95f, 0.85f, 1.0f});
}

void draw_mood_mark(Mesh& m, const Creature& c) {
    if (!c.active) return;
    // Below 2 the mark floats higher as the mood time shrinks, and below a third it also fades: a
    // time of 1 gives full strength at 52.5 DIPs above the creature, a time of 0 nothing at all.
    const float R = tx::clamp01(3.0f * c.mood_time), B = tx::clamp01(0.5f * c.mood_time);
    const float ax = c.x + 4.0f, ay = c.y - 50.0f - 5.0f * (1.0f - B);
    switch (c.mood) {
        case Mood::None:
        case Mood::Asleep: return;
        // An exclamation mark, a bar over a dot.
        case Mood::Startled: {
            halo(m, {ax, ay}, 9.0f, 10, scaled({1.0f, 0.5f, 0.1f, 0.55f}, tx::clamp01(0.35f * R)));
            const Rgba ink = scaled({1.0f, 0.8f, 0.25f, 1.0f}, R);
            band(m, {ax, ay - 5.0f}, {ax, ay + 1.0f}, 2.2f, ink);
            ellipse(m, {ax, ay + 4.0f}, 1.3f, 1.3f, 6, ink);
            return;
        }
        // A heart: two overlapping discs on top of a triangle that points down, in one ink so the
        // parts read as a single shape.
        case Mood::Happy: {
            halo(m, {ax, ay}, 9.0f, 10, scaled({1.0f, 0.3f, 0.1f, 0.55f}, tx::clamp01(0.3f * R)));
            const Rgba ink = scaled({1.0f, 0.4f, 0.25f, 1.0f}, R);
            ellipse(m, {ax - 2.0f, ay - 1.0f}, 2.6f, 2.6f, 10, ink);
            ellipse(m, {ax + 2.0f, ay - 1.0f}, 2.6f, 2.6f, 10, ink);
            tri(m, {ax - 4.4f, ay - 0.2f}, {ax + 4.4f, ay - 0.2f}, {ax, ay + 5.0f}, ink);
            return;
        }
    }
}

}  // namespace cindral
