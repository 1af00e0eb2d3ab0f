// The sky: ash clouds along the top, ash falling over everything, and shooting stars. The
// clouds and flakes are placed by the hash from their number and the clock, never stored.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {
// Clouds and falling ash show from this much ash in the sky.
constexpr float ASH_SHOWS = 0.02f;
}  // namespace

void draw_ash_clouds(Mesh& m, const World& world) {
    // Written as a negated comparison so that a NaN ash draws nothing either.
    if (!(world.ash >= ASH_SHOWS)) return;
    const float A = std::min(0.5f * world.ash, 1.0f), K = std::min(0.12f * world.ash, 1.0f);
    // The fraction is taken from the double clock, so the drift stays smooth however long the
    // clock has run.
    const float drift = tx::clock_fract(0.003 * world.common.clock);
    for (int i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        const float h1 = tx::hash01(12.9898f * fi + 234.699f), h2 = tx::hash01(12.9898f * fi + 547.631f);
        const float r = 130.0f + 60.0f * h1;
        // Clouds wrap from 200 DIPs past the right edge to 200 before the left. The radius is at
        // most 190, so the jump is out of sight; a larger one would show it.
        const float x = tx::fract(0.15f * fi + drift) * (world.common.width + 400.0f) - 200.0f;
        // Centres lie 23 to 55 DIPs above the top edge, so only the undersides show.
        const float y = 32.0f * h2 - 55.0f;
        halo(m, {x, y}, r, 28, {0.12f * A, 0.1f * A, 0.11f * A, A});
        halo(m, {x + 0.2f * r, y + 26.0f}, 0.6f * r, 20, scaled({0.8f, 0.28f, 0.08f, 0.55f}, K));
    }
}

void draw_shooting_stars(Mesh& m, const World& world) {
    for (const ShootingStar& s : world.shooting_stars) {
        // Fades in over the first 0.3 of age and out over the last 0.6: a life of 1 at age 0.7
        // gives 0.5.
        const float a = tx::clamp01(std::min(std::min(s.age / 0.3f, 1.0f), std::max((s.life - s.age) / 0.6f, 0.0f)));
        // The floor keeps a motionless star from dividing by zero.
        const float speed = std::max(tx::length({s.vx, s.vy}), 0.0001f);
        const Vec2 head{s.x, s.y}, dir{s.vx / speed, s.vy / speed};
        const Vec2 n = Vec2{-dir.y, dir.x} * 1.6f;
        const Vec2 tail = head - dir * 110.0f;
        const Rgba bright = scaled({1.0f, 0.9f, 0.5f, 1.0f}, a);
        m.tri(tx::vertex(head.x + n.x, head.y + n.y, bright), tx::vertex(head.x - n.x, head.y - n.y, bright),
              tx::vertex(tail.x, tail.y, {1.0f, 0.3f, 0.04f, 0.0f}));
        halo(m, head, 11.0f, 10, scaled({1.0f, 0.55f, 0.12f, 0.55f}, 0.6f * a));
    }
}

void draw_falling_ash(Mesh& m, const World& world) {
    if (!(world.ash >= ASH_SHOWS)) return;
    // Power below 0.5 thins the ash no further: at an ash of 1 there are 85 to 170 flakes for
    // powers of 0.5 to 1. Flakes hash from their index, so a changed count leaves the lower ones
    // in place.
    const int count = tx::saturate_cast<int>(std::max(world.common.inputs.power_factor, 0.5f) * world.ash * 170.0f);
    const float F = std::min(0.6f * world.ash, 1.0f), E = std::min(0.85f * world.ash, 1.0f);
    const float H = world.common.height + 60.0f;
    const double t = world.common.clock;
    const float sway = phase(0.7, t), turn = phase(0.8, t);
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        const double speed = 60.0 + 70.0 * tx::hash01(12.9898f * fi + 78.233f);
        double fall = std::fmod(static_cast<double>(tx::hash01(12.9898f * fi + 156.466f) * H) + speed * t, H);
        // fmod keeps the sign of its input, so a negative clock needs this to stay within 0 to H.
        if (fall < 0.0) fall += H;
        // Flakes wrap 30 DIPs outside the screen, above and below, where the jump is hidden.
        const float y = static_cast<float>(fall) - 30.0f;
        const float x = tx::hash01(12.9898f * fi + 234.699f) * (world.common.width + 120.0f) - 60.0f + 16.0f * std::sin(sway + fi);
        // Every seventh flake, from the first, is a round glowing ember; the rest are grey
        // ellipses that turn.
        if (i % 7 != 0) {
            const float q = 1.0f + 1.5f * tx::hash01(12.9898f * fi + 391.165f);
            ellipse(m, {x, y}, q, 0.65f * q, 6, {0.5f * F, 0.47f * F, 0.47f * F, F}, fi + turn);
        } else {
            disc(m, {x, y}, 1.3f, {E, 0.55f * E, 0.15f * E, E});
        }
    }
}

}  // namespace cindral
