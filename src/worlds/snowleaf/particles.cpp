// Everything small that flies: the particle constructors, the motion of one particle in a
// step (wind, storm eddies, the whirlwind, the wake of a fast pointer), and the yeti's
// snowballs in flight with their hit test against standing snowmen.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

// Turns shed leaves, snow and thrown balls into motion and reports what has ended. The spawners
// draw from the shared generator common.rng, build a Particle and pass it to push_particle, which
// enforces the cap. update_particles advances one particle from the readings in ParticleEnv, whose
// clock angles come from set_time, and answers whether the particle lives on. update_thrown_balls
// moves the balls itself but leaves its results in scratch.splashes and scratch.hits, so drawing a
// splash or toppling a snowman is up to whoever reads those lists after the call.
Particle make_particle(ParticleKind kind, float x, float y, float vx, float vy, float size, float life) {
    Particle p;
    p.start(x, y, vx, vy, size, life);
    p.depth = 1.0f;
    p.kind = kind;
    return p;
}

// Spin is centred on zero: a spin_range of 10 and a draw of 0.2 give 10 * (0.2 - 0.5) = -3. The
// four draws have a fixed order, and changing it shifts the values that later users of the shared
// generator receive.
void World::dress_leaf(Particle& p, float spin_range) {
    p.angle = tx::TWO_PI * common.rng.next_f32();
    p.spin = spin_range * (common.rng.next_f32() - 0.5f);
    p.variant = static_cast<std::uint8_t>(common.rng.next_u64() % 6);
    p.phase = tx::TWO_PI * common.rng.next_f32();
}

// At the cap the new particle is dropped without notice and the ones in flight stay. The caller's
// random draws have been spent by then either way.
void World::push_particle(const Particle& p) {
    if (particles.size() < MAX_PARTICLES) particles.push_back(p);
}

void World::spawn_fall_particle(float x, float y, bool leaf, float vx, float vy, float jitter) {
    if (leaf) {
        // Drawn into named values first, because C++ leaves the evaluation order of function
        // arguments open and the sequence would then depend on the compiler.
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        // The leaf keeps half the speed of what shed it; a jitter of 1 adds up to 50 px/s to
        // either side and 20 to 110 px/s upwards, since y grows downwards. The life of 99 seconds
        // leaves it to the bounds test in update_particles to end a leaf that falls sooner.
        Particle p = make_particle(ParticleKind::Leaf, x, y, 0.5f * vx + jitter * (100.0f * r1 - 50.0f),
                                   0.5f * vy - jitter * (90.0f * r2 + 20.0f), 4.5f + 3.5f * r3, 99.0f);
        dress_leaf(p, 10.0f);
        push_particle(p);
        return;
    }
    // Limits what a puff inherits: at 2000 px/s it takes 0.14 * 500 = 70 px/s, not 280.
    const float cvx = tx::clampf(vx, -500.0f, 500.0f), cvy = tx::clampf(vy, -500.0f, 500.0f);
    // These two results are discarded, yet the calls advance the shared generator, so removing
    // them changes each random value drawn afterwards.
    common.rng.next_f32();
    common.rng.next_f32();
    const float r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32(), r6 = common.rng.next_f32();
    push_particle(make_particle(ParticleKind::Puff, x, y, 0.14f * cvx + jitter * (52.0f * r3 - 26.0f),
                                0.14f * cvy - jitter * (40.0f * r4 + 8.0f), 2.6f + 2.6f * r5, 0.9f + 0.8f * r6));
}

// Moves off like a shed leaf but ends up as a Lump of size 2.4 to 4.0. Size matters beyond
// drawing: update_particles lets only lumps above 2.6 leave a trail.
void World::spawn_snow_lump(float x, float y, float vx, float vy, float jitter) {
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
    Particle p = make_particle(ParticleKind::Lump, x, y, 0.5f * vx + jitter * (100.0f * r1 - 50.0f),
                               0.5f * vy - jitter * (90.0f * r2 + 20.0f), 2.4f + 1.6f * r3, 99.0f);
    p.phase = tx::TWO_PI * r4;
    p.variant = 1;
    push_particle(p);
}

namespace {

// The factor that eases towards a target at `rate` per second without overshooting it.
float ease(float rate, float h) { return std::min(rate * h, 1.0f); }

}  // namespace

// Must run before the particles of a step are updated. The products are formed from the double
// clock once per step, and each particle then merely adds its own phase to the shared angle.
void ParticleEnv::set_time(double clock) {
    time = clock;
    flake_sway = tx::clock_angle(1.1 * clock);
    leaf_sway = tx::clock_angle(1.3 * clock);
    leaf_bob = tx::clock_angle(2.1 * clock);
    mote_sway = tx::clock_angle(0.7 * clock);
    mote_bob = tx::clock_angle(0.5 * clock);
    whirl_turn = tx::clock_angle(4.2 * clock);
}

// Returns false when the particle is to be removed. The pull of its kind comes first, then storm,
// whirlwind and pointer add to the velocity, and the position moves last, so it uses the speed
// just computed.
bool World::update_particles(const ParticleEnv& env, Particle& p) {
    const float h = env.dt;
    p.age += h;
    if (p.age > p.life) return false;
    switch (p.kind) {
        case ParticleKind::Snowflake: {
            // Depth scales both wind and fall: at depth 1 a flake follows 0.85 of the wind and
            // sinks towards 62 px/s, at depth 0 it follows 0.35 and sinks towards 28.
            const float tvx = 14.0f * std::sin(env.flake_sway + p.phase) + (0.35f + 0.5f * p.depth) * env.wind;
            p.vx += (tvx - p.vx) * ease(1.4f, h);
            p.vy += (28.0f + 34.0f * p.depth - p.vy) * ease(1.2f, h);
            break;
        }
        case ParticleKind::Leaf: {
            const float s = std::sin(env.leaf_sway + p.phase);
            p.vx += (55.0f * s + 0.9f * env.wind - p.vx) * ease(1.6f, h);
            const float tvy = 34.0f + 9.0f * (std::cos(env.leaf_bob + p.phase) + 1.0f) + 12.0f * p.depth;
            p.vy += (tvy - p.vy) * ease(1.5f, h);
            // The leaf turns at 0.6 to 1.0 of its spin, slowest where the sideways sway crosses
            // zero.
            p.angle = tx::angle_remainder(p.angle + (0.6f + 0.4f * std::fabs(s)) * p.spin * h);
            break;
        }
        case ParticleKind::Puff:
            p.vx *= std::exp(-1.6f * h);
            p.vy += (14.0f - p.vy) * ease(1.5f, h);
            break;
        case ParticleKind::Lump:
            // Gravity with a terminal speed: from rest the lump reaches 230 px/s after about 0.6
            // seconds.
            p.vy = std::min(p.vy + 380.0f * h, 230.0f);
            p.vx *= std::exp(-1.5f * h);
            // A trail point is due whenever 3.5 * age passes a whole number, about every 0.29
            // seconds whatever the step length. Going from age 0.28 to 0.29 takes the product from
            // 0.98 to 1.015, so one point is added.
            if (p.size > 2.6f && env.trail != nullptr &&
                std::floor(3.5f * p.age) != std::floor(3.5f * (p.age - h)))
                env.trail->push_back({p.x, p.y, p.size});
            break;
        case ParticleKind::Raindrop: p.vx += (0.25f * env.wind - p.vx) * ease(2.0f, h); break;
        case ParticleKind::Sparkle:
            p.vx *= std::exp(-0.9f * h);
            p.vy += 26.0f * h;
            break;
        case ParticleKind::Mote:
            // Set outright instead of eased, so a mote carries no momentum. Its vertical speed
            // stays between -6 and 0, which makes it drift upwards.
            p.vx = 7.0f * std::sin(env.mote_sway + p.phase);
            p.vy = 3.0f * std::sin(2.0f * p.phase + env.mote_bob) - 3.0f;
            break;
    }
    const bool airy = p.kind == ParticleKind::Snowflake || p.kind == ParticleKind::Leaf || p.kind == ParticleKind::Puff;
    if (airy && env.storm > 0.0f) {
        for (const Vec2& e : env.swirls) {
            const float dx = p.x - e.x, dy = p.y - e.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (!(d < 260.0f)) continue;
            const float k = env.storm * std::pow(1.0f - d / 260.0f, 1.3f);
            // Keeps the division defined at the eddy's centre, where the direction becomes zero
            // and the particle gets no push.
            const float m = std::max(d, 1.0f);
            const float ux = dx / m, uy = dy / m;
            // The 400 part acts at right angles to the line from the centre and the 60 part pulls
            // inwards. For a particle 130 px to the right, k is about 0.41 of the storm: it is
            // driven mainly downwards and slightly left.
            p.vx += (-400.0f * uy - 60.0f * ux) * k * h;
            p.vy += (400.0f * ux - 60.0f * uy) * k * h;
        }
    }
    if (p.kind == ParticleKind::Leaf && env.whirl_active) {
        const float ax = std::fabs(p.x - env.whirl_x);
        if (ax < 200.0f && env.whirl_y - 360.0f < p.y && p.y < env.whirl_y + 14.0f) {
            const float k = (1.0f - ax / 200.0f) * env.whirl_strength;
            const float dy = env.whirl_y - p.y;
            const float wobble = std::sin(0.025f * dy + env.whirl_turn + p.phase);
            // The wobble widens with height, from 30 px at the foot to about 109 px at 360 px up,
            // which gives the column its funnel shape.
            p.vx += (env.whirl_x + wobble * (0.22f * dy + 30.0f) - p.x) * k * h * 9.0f;
            p.vy += (-115.0f - p.vy) * std::min(2.4f * h * k, 1.0f);
            p.angle = tx::angle_remainder(p.angle + 6.0f * h * k);
        }
    }
    if (airy && env.pointer_seen && env.pointer_speed > 90.0f) {
        const float dx = p.x - env.pointer_last.x, dy = p.y - env.pointer_last.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist < 90.0f) {
            const float k = 1.0f - dist / 90.0f;
            p.vx += env.pointer_vx * 0.12f * k * 12.0f * h;
            p.vy += (0.06f * env.pointer_vy - 20.0f) * k * 12.0f * h;
        }
    }
    p.x += p.vx * h;
    p.y += p.vy * h;
    // There is no upper bound: a particle blown above the screen stays alive and can fall back in.
    return !(p.x < -260.0f || p.x > env.right || p.y > env.floor + 20.0f);
}

// The predicate moves each ball as well as judging it, which works because std::erase_if applies
// it exactly once per element. BallHit keeps an index into figures, so the hits must be used
// before that list changes.
void World::update_thrown_balls(float h) {
    scratch.splashes.clear();
    scratch.hits.clear();
    std::erase_if(thrown_balls, [&](ThrownBall& b) {
        b.age += h;
        b.vy += THROW_GRAVITY * h;
        b.x += h * b.vx;
        b.y += h * b.vy;
        b.spin = tx::angle_remainder(b.spin + h * b.vx / std::max(b.radius, 3.0f));
        const float rr = 0.7f * b.radius;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const Figure& f = figures[i];
            if (f.built != 1 || f.kind != FigureKind::Snowman || !(f.topple < 0.0f)) continue;
            const Anchor a = figure_anchor(f);
            if (a.state != Footing::Supported) continue;  // undrawn, it is not there to hit
            const float r0 = f.radii[0], r1 = f.radii[1], r2 = f.radii[2];
            // Centres of the three body balls, counted up from the foot. With radii 10, 7 and 5
            // they lie 9.2, 22.8 and 32.4 px above the anchor; neighbours overlap because the
            // spacing is 0.8 of the summed radii.
            const float c0 = a.y - 0.92f * r0;
            const float c1 = c0 - 0.8f * (r0 + r1);
            const float c2 = c1 - 0.8f * (r1 + r2);
            const float dx = b.x - a.x;
            const auto near = [&](float c, float rk) {
                const float dy = b.y - c;
                return dx * dx + dy * dy < (rr + rk) * (rr + rk);
            };
            if (near(c0, r0) || near(c1, r1) || near(c2, r2)) {
                const float d = std::signbit(b.vx) ? -1.0f : 1.0f;
                scratch.splashes.push_back(Splash{b.x, b.y, d});
                scratch.hits.push_back(BallHit{i, d});
                return true;
            }
        }
        // Only a falling ball can land, so one that starts near its floor level may still rise
        // first. The zero direction tells a ground splash from a hit, which carries -1 or 1.
        if (b.vy > 0.0f && b.y >= b.floor_y - 1.0f) {
            scratch.splashes.push_back(Splash{b.x, b.floor_y - 2.0f, 0.0f});
            return true;
        }
        return !(-50.0f < b.x && b.x < common.width + 50.0f && b.age < 6.0f);
    });
}

}  // namespace snowleaf
