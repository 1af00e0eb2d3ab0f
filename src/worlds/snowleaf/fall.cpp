// Snow or leaves from the sky, the particle pass over every particle, and what comes to rest:
// flakes, leaves and lumps landing on the piles, raindrops splashing, thrown lumps bursting,
// and the piles growing from the landings.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// The variant goes into the particle unchanged: the droplets of a raindrop splash pass 2, while
// trail and burst puffs keep 0.
Particle puff(float x, float y, float vx, float vy, float size, float life, std::uint8_t variant = 0) {
    Particle p = make_particle(ParticleKind::Puff, x, y, vx, vy, size, life);
    p.variant = variant;
    return p;
}

}  // namespace

// Amount 0 gives a cap of 8, 1 gives 10, and 2 or more gives 12.
float pile_cap(std::uint8_t amount) {
    return (0.8f + 0.2f * static_cast<float>(std::min<std::uint8_t>(amount, 2))) * 10.0f;
}

// Spawning runs on accumulators, so the rate holds at any step length: in winter with w and f at
// 1, a step of 1/60 adds 1.58, which spawns one flake and carries 0.58 into the next step. Only
// the current season's accumulator grows, but both loops run, and a remainder below 1 waits for
// its season to return.
void World::step_sky_fall(float h) {
    // A power factor under 0.2 counts as 0.2, so low power thins the fall without stopping it. A
    // storm multiplies the rate by up to 4 and eases out over its last unit: 0.5 left gives 2.5.
    const float f = tx::clampf(common.inputs.power_factor, 0.2f, 1.0f) * AMOUNT_FACTOR[std::min<std::uint8_t>(intensity(), 2)] *
                    (1.0f + 3.0f * std::min(storm_left, 1.0f));
    const float w = std::min(season_fade, 1.0f);
    if (season_now == Season::Winter)
        snow_acc += h * 95.0f * w * f;
    else
        leaf_acc += h * 11.0f * w * f;
    while (snow_acc >= 1.0f) {
        snow_acc -= 1.0f;
        // Separate declarators fix the order of the draws; as function arguments their order would
        // be unspecified.
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        // The spawn range reaches past both edges and shifts against the wind, so drifting flakes
        // still cover the whole width: at width 1920 it runs from -240 to 2040 in still air, and
        // from -390 to 1890 at wind 100.
        Particle p = make_particle(ParticleKind::Snowflake, r1 * (common.width + 360.0f) - 240.0f - 1.5f * wind_vx, -8.0f,
                                   0.4f * wind_vx, 0.0f, 1.0f + 2.4f * r2, 99.0f);
        p.depth = 0.15f + 0.85f * r2;  // bigger flakes are nearer
        p.phase = tx::TWO_PI * r3;
        push_particle(p);
    }
    while (leaf_acc >= 1.0f) {
        leaf_acc -= 1.0f;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Leaf, r1 * (common.width + 360.0f) - 240.0f - 1.5f * wind_vx, -14.0f,
                                   0.5f * wind_vx, 0.0f, 4.5f + 4.0f * r2, 99.0f);
        // Depth follows the same draw as size, so only leaves larger than about 6 get past the 0.5
        // depth that step_particles asks for a landing.
        p.depth = 0.2f + 0.8f * r2;
        dress_leaf(p, 5.0f);
        push_particle(p);
    }
}

// Landings are only noted in the scratch lists during the pass; their puffs and pile growth follow
// once the particle list has been compacted. New puffs therefore move for the first time in the
// next step.
void World::step_particles(float h) {
    StepScratch& sc = scratch;
    sc.trail.clear();
    sc.splash_points.clear();
    sc.bursts.clear();
    sc.deposits.clear();

    ParticleEnv env;
    env.dt = h;
    env.wind = wind_vx;
    env.set_time(common.clock);
    env.trail = &sc.trail;
    env.storm = STORM.strength(storm_left);
    const float a = tx::clock_angle(0.31 * common.clock), b = tx::clock_angle(0.37 * common.clock);
    // Three swirl centres wander around resting points, 14% of the width and 18% of the height to
    // either side: at width 1000 the first one's x stays between 40 and 320. The phase offsets
    // keep them out of step with each other.
    env.swirls = {Vec2{common.width * (0.18f + 0.14f * std::sin(a)), common.height * (0.3f + 0.18f * std::sin(b))},
                  Vec2{common.width * (0.5f + 0.14f * std::sin(a + 2.0f)), common.height * (0.4f + 0.18f * std::sin(b + 1.3f))},
                  Vec2{common.width * (0.82f + 0.14f * std::sin(a + 4.0f)), common.height * (0.5f + 0.18f * std::sin(b + 2.6f))}};
    if (whirlwind) {
        env.whirl_active = true;
        env.whirl_x = whirlwind->x;
        env.whirl_y = whirlwind->y;
        // The strength rises over the first unit of age, holds at 1 until 7.5 and fades to 0 at
        // 9.5; at 8.5 it is 0.5.
        env.whirl_strength = tx::clampf(std::min(whirlwind->age, 0.5f * (9.5f - whirlwind->age)), 0.0f, 1.0f);
    }
    env.pointer_seen = common.pointer.seen;
    env.pointer_last = {common.pointer.x, common.pointer.y};
    env.pointer_speed = tx::length(common.pointer.velocity);
    env.pointer_vx = common.pointer.velocity.x;
    env.pointer_vy = common.pointer.velocity.y;
    env.floor = common.height;
    // Flakes blown off to the right of a wide monitor are kept until they have crossed it.
    env.right = std::max(5000.0f, common.width + 260.0f);

    // The pass keeps the survivors in place, in their order; nothing adds particles while it
    // runs.
    std::size_t kept = 0;
    // The piles stand still during the pass: a particle above a surface's deepest cell, or
    // already below its ledge line before this step, cannot land there.
    std::vector<float>& deepest = sc.deepest;
    deepest.resize(common.surfaces.size());
    for (std::size_t i = 0; i < common.surfaces.size(); ++i) {
        // A surface without cells keeps 0, so its ledge line alone decides.
        float d = 0.0f;
        for (const float c : common.surfaces[i].cells) d = std::max(d, c);
        deepest[i] = d;
    }
    for (std::size_t k = 0; k < particles.size(); ++k) {
        Particle& p = particles[k];
        // A particle that returns false here is not copied to the kept part and so disappears.
        if (!update_particles(env, p)) continue;
        // Depth above 0.5 is also what build_mesh draws in front of the piles, so particles behind
        // them pass by. The age limit lets lumps thrown up from a pile get clear before they can
        // land.
        const bool lands = (p.kind == ParticleKind::Snowflake || p.kind == ParticleKind::Leaf ||
                            p.kind == ParticleKind::Lump || p.kind == ParticleKind::Raindrop) &&
                           p.depth > 0.5f && p.age > 0.25f;
        bool caught = false;
        if (lands) {
            for (std::size_t i = 0; i < common.surfaces.size(); ++i) {
                const Surface& s = common.surfaces[i];
                if (p.y < s.y - deepest[i] || p.y - p.vy * h > s.y + 0.5f) continue;
                if (!s.seen || !(p.x >= s.x && p.x <= s.x + s.w) || !s.spans_contain(p.x)) continue;
                const float top = s.y - s.depth_at(p.x);
                // A landing is a crossing within this step, with the earlier height worked back
                // from the velocity. With top 500, vy 120 and a step of 1/60, a particle at 501
                // was at 499 and lands; one at 510 was at 508, already below the top, and falls
                // on.
                if (!(p.y >= top && p.y - p.vy * h <= top + 0.5f)) continue;
                caught = true;
                switch (p.kind) {
                    case ParticleKind::Raindrop: sc.splash_points.push_back({p.x, top}); break;
                    // A flake of size 3 adds 0.24 to the pile, while a lump of size 3 that bursts
                    // adds 5.4, since its share grows with the square of its size.
                    case ParticleKind::Snowflake: sc.deposits.push_back({i, p.x, 0.08f * p.size}); break;
                    case ParticleKind::Leaf: sc.deposits.push_back({i, p.x, 1.5f}); break;
                    case ParticleKind::Lump:
                        if (p.variant == 1) {
                            sc.deposits.push_back({i, p.x, 1.5f});
                        } else {
                            sc.bursts.push_back({p.x, top, p.size});
                            sc.deposits.push_back({i, p.x, 0.6f * p.size * p.size});
                        }
                        break;
                    case ParticleKind::Puff:
                    case ParticleKind::Sparkle:
                    case ParticleKind::Mote: break;
                }
                // This leaves the surface loop, so the first match in list order takes the
                // particle and it is never deposited twice.
                break;
            }
        }
        if (!caught) particles[kept++] = p;
    }
    // The cut has to come before the pushes below, or it would remove the new puffs along with the
    // leftovers.
    particles.resize(kept);

    for (const Vec2& sp : sc.splash_points) {
        for (int k = 0; k < 2; ++k) {
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
            push_particle(puff(sp.x, sp.y - 1.0f, -26.0f + 52.0f * r1, -(20.0f + 40.0f * r2), 0.8f + 0.7f * r3,
                               0.25f + 0.2f * r4, 2));
        }
    }
    for (const auto& t : sc.trail) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        push_particle(puff(t[0], t[1], -8.0f + 16.0f * r1, -6.0f + 12.0f * r2, 0.8f * t[2], 0.3f + 0.3f * r3));
    }
    for (const auto& bu : sc.bursts) {
        // A burst of size 3 gives 4 puffs, one of size 10 gives 7.
        const int n = tx::saturate_cast<int>(std::floor(0.4f * bu[2])) + 3;
        for (int k = 0; k < n; ++k) {
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32();
            // Angles from PI to two PI have a sine of zero or less, which is upward here, and the
            // 0.55 flattens the spray.
            const float dir = tx::PI + tx::PI * r1;
            const float v = (0.7f + 0.1f * bu[2]) * (8.0f + 30.0f * r2);
            push_particle(puff(bu[0] - 3.0f + 6.0f * r3, bu[1] - 1.0f, v * std::cos(dir), 0.55f * v * std::sin(dir),
                               3.0f + 3.4f * r4, 0.8f + 0.6f * r5));
        }
    }

    // The piles grow from the landings.
    const float cap = pile_cap(intensity());
    for (const Deposit& d : sc.deposits) {
        Surface& s = common.surfaces[d.surface];
        // A pile of another season still catches the particle but does not grow from it.
        if (s.season != season_now || s.cells.empty()) continue;
        const std::size_t i = s.cell_index(d.x);
        // The cap is tested before the amount is added, so a cell can end above it: 9.9 under a
        // cap of 10 becomes 15.3 after a deposit of 5.4, and then takes no more directly.
        if (s.cells[i] < cap) {
            s.cells[i] += d.amount;
            continue;
        }
        // An end cell has a neighbour on one side only, so what lands on a full one is dropped.
        if (i == 0 || i + 1 >= s.cells.size()) continue;
        // A full cell passes half to a neighbour picked by the landing position's parity.
        const double t = std::trunc(7.0 * static_cast<double>(d.x));
        // At x 100.3 the product truncates to 702, even, and goes left; at 100.5 it is 703, odd,
        // and goes right. Huge values count as odd without being converted.
        const bool odd = t > 2147483648.0 || (tx::saturate_cast<std::int64_t>(t) & 1) != 0;
        const std::size_t n = odd ? i + 1 : i - 1;
        if (s.spans_contain(s.cell_x(n))) s.cells[n] += 0.5f * d.amount;
    }
}

}  // namespace snowleaf
