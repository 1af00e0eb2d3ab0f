// One frame of the world: the surfaces age, ferns sprout and grow along the visible ledges, the
// meteor and era cycle runs, the weather and auto-play come and go, the dinosaurs live their
// frame, and the particles fly and land.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/autoplay.h"
#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum MeteorState;

struct FernShape {
    PlantKind kind = PlantKind::Fern;
    float size = 0.0f;
};

// The kind and full size of a new fern from its shape draw u and size draw v.
FernShape fern_shape(const Surface& s, float u, float v) {
    if (s.id != GROUND_ID) {
        if (u < 0.55f) return {PlantKind::Fern, (12.0f + 8.0f * v) * 0.8f};
        if (u < 0.78f) return {PlantKind::Horsetail, (18.0f + 12.0f * v) * 0.8f};
        return {PlantKind::Cycad, (22.0f + 16.0f * v) * 0.8f};
    }
    if (u < 0.42f) return {PlantKind::Fern, 12.0f + 8.0f * v};
    if (u < 0.6f) return {PlantKind::Horsetail, 18.0f + 12.0f * v};
    if (u >= 0.9f && s.w > 500.0f) return {PlantKind::Tree, 70.0f + 40.0f * v};
    return {PlantKind::Cycad, 22.0f + 16.0f * v};
}

bool fern_near(const Surface& s, float x) {
    return std::any_of(s.plants.begin(), s.plants.end(), [&](const Plant& p) { return std::fabs(p.x - x) < 12.0f; });
}

// The fern count a surface grows toward: one per 38 DIPs, at least 2, at most MAX_FERNS.
std::size_t fern_target(float w) {
    const std::size_t n = tx::saturate_cast<std::size_t>(w / 38.0f);
    return std::min(std::max<std::size_t>(n, 2), MAX_FERNS);
}

// Where the meteor is at progress p of its path from 520 DIPs to the side down to the impact.
Vec2 meteor_point(const World& w, float p) {
    const float x0 = w.meteor_x > w.common.width / 2.0f ? w.meteor_x - 520.0f : w.meteor_x + 520.0f;
    return {x0 + (w.meteor_x - x0) * p, (w.common.ground_y + 90.0f) * p - 90.0f};
}

// --- the stages of a frame -------------------------------------------------------------

// Window tops slow their remembered motion, scorch marks fade and shakes settle; windows gone
// for long are forgotten.
void age_surfaces(World& w, float dt) {
    const float slow = std::exp(-6.0f * dt);
    for (Surface& s : w.common.surfaces) {
        s.velocity = {s.velocity.x * slow, s.velocity.y * slow};
        s.scorch = std::max(s.scorch - 0.004f * dt, 0.0f);
        s.shake = std::max(s.shake - 1.2f * dt, 0.0f);
    }
    tx::forget_vanished(w.common.surfaces, dt, SURFACE_RULES);
}

// A surface seen for the first time gets its first ferns at once, the ground's the larger.
void seed_ferns(World& w, Surface& s, std::size_t target, float hi) {
    s.seeded = true;
    const bool ground = s.id == GROUND_ID;
    const auto tries = tx::saturate_cast<std::size_t>(static_cast<float>(target) * (ground ? 0.85f : 0.5f));
    for (std::size_t i = 0; i < tries; ++i) {
        const float u1 = w.common.rng.next_f32(), u2 = w.common.rng.next_f32(), u3 = w.common.rng.next_f32(), u4 = w.common.rng.next_f32(),
                    u5 = w.common.rng.next_f32();
        const float x = 4.0f + u1 * (hi - 4.0f);
        if (fern_near(s, x)) continue;
        const FernShape shape = fern_shape(s, u3, u4);
        s.plants.push_back(
            Plant{x, ground ? 0.5f + 0.5f * u2 : 0.15f + 0.45f * u2, shape.size, 100.0f * u5, shape.kind});
    }
}

// Growth time g (faster in the rain) grows the ferns and sprouts new ones toward the target,
// half of them beside an existing fern.
void sprout_ferns(World& w, Surface& s, std::size_t target, float hi, float g) {
    for (Plant& p : s.plants) p.growth = std::min(p.growth + g / 300.0f, 1.0f);
    if (s.plants.size() >= target) {
        s.fern_budget = 0.0f;
        return;
    }
    s.fern_budget += static_cast<float>(target) * g / 480.0f;
    // Sprouts stop at the target, however much budget a fast frame brought.
    while (s.fern_budget >= 1.0f && s.plants.size() < target) {
        s.fern_budget -= 1.0f;
        float x = 0.0f;
        if (!s.plants.empty() && w.common.rng.next_f32() < 0.5f) {
            const Plant& near = s.plants[w.common.rng.index(s.plants.size())];
            x = near.x + 80.0f * w.common.rng.next_f32() - 40.0f;
        } else {
            x = 4.0f + w.common.rng.next_f32() * (hi - 4.0f);
        }
        x = tx::clampf(x, 4.0f, hi);
        if (fern_near(s, x)) continue;
        const float u = w.common.rng.next_f32(), v = w.common.rng.next_f32();
        const FernShape shape = fern_shape(s, u, v);
        s.plants.push_back(Plant{x, 0.02f, shape.size, 100.0f * w.common.rng.next_f32(), shape.kind});
    }
    if (s.plants.size() >= target) s.fern_budget = 0.0f;
}

void grow_ferns(World& w, float growth_dt) {
    for (Surface& s : w.common.surfaces) {
        if (!s.seen) continue;
        const std::size_t target = fern_target(s.w);
        const float hi = std::max(s.w - 4.0f, 5.0f);
        if (!s.seeded) seed_ferns(w, s, target, hi);
        if (growth_dt > 0.0f) sprout_ferns(w, s, target, hi, (1.0f + 1.5f * w.rain) * growth_dt);
    }
}

// The trail the meteor leaves on its way down: now and then a spark and a puff of smoke.
struct Trail {
    float spark_rate = 0.0f;    // sparks per second
    float spark_spread = 0.0f;  // DIPs/s: a spark's sideways speed lies within half of it either way
    float spark_fall = 0.0f;    // DIPs/s: the range of a spark's downward speed above spark_least
    float spark_least = 0.0f;   // DIPs/s
    float spark_life = 0.0f, spark_size = 0.0f;
    float smoke_rate = 0.0f;    // puffs per second
    float smoke_least = 0.0f;   // DIPs/s: a puff's downward speed lies 12 above it
    float smoke_life = 0.0f, smoke_size = 0.0f;
};

// Sparse while it approaches, thick in the dive.
constexpr Trail INCOMING_TRAIL{.spark_rate = 30.0f, .spark_spread = 60.0f, .spark_fall = 70.0f, .spark_least = 20.0f,
                               .spark_life = 1.6f, .spark_size = 1.8f, .smoke_rate = 10.0f, .smoke_least = -4.0f,
                               .smoke_life = 6.0f, .smoke_size = 8.0f};
constexpr Trail DIVE_TRAIL{.spark_rate = 40.0f, .spark_spread = 80.0f, .spark_fall = 80.0f, .spark_least = -20.0f,
                           .spark_life = 1.0f, .spark_size = 1.6f, .smoke_rate = 30.0f, .smoke_least = -6.0f,
                           .smoke_life = 7.0f, .smoke_size = 9.0f};

void trail_particles(World& w, Vec2 at, const Trail& t, float dt) {
    if (w.common.rng.next_f32() < t.spark_rate * dt && w.particles.size() < w.particle_cap()) {
        const float vx = t.spark_spread * w.common.rng.next_f32() - 0.5f * t.spark_spread;
        const float vy = t.spark_fall * w.common.rng.next_f32() + t.spark_least;
        w.push_particle(ParticleKind::Spark, at.x, at.y, vx, vy, t.spark_life, t.spark_size);
    }
    if (w.common.rng.next_f32() < t.smoke_rate * dt && w.particles.size() < w.particle_cap()) {
        const float vx = 16.0f * w.common.rng.next_f32() - 8.0f, vy = 12.0f * w.common.rng.next_f32() + t.smoke_least;
        w.push_particle(ParticleKind::Smoke, at.x, at.y, vx, vy, t.smoke_life, t.smoke_size);
    }
}

// Each state of the meteor and era cycle for one frame; each moves the cycle on itself.
void meteor_calm(World& w, float dt) {
    w.era_secs = tx::count_up(w.era_secs, dt);
    if (!(w.era_length > 0.0f)) w.era_length = 840.0f + 600.0f * w.common.rng.next_f32();
    w.darkness = std::max(w.darkness - 0.05f * dt, 0.0f);
    const bool calm_user = w.common.inputs.idle_secs >= 8.0f && !w.common.inputs.mic_active;
    if (w.common.inputs.settings[Setting::Events] == 1 && w.era_secs > w.era_length && calm_user && w.dino_count() != 0)
        w.start_meteor();
}

void meteor_incoming(World& w, float dt) {
    w.meteor_secs = w.phase_secs;
    const Vec2 at = meteor_point(w, w.phase_secs / INCOMING_SECS * 0.2f + 0.03f);
    trail_particles(w, at, INCOMING_TRAIL, dt);
    w.screen_shake = std::max(w.screen_shake, w.phase_secs / INCOMING_SECS * 0.15f + 0.05f);
    if (w.phase_secs >= INCOMING_SECS) {
        w.meteor_state = Dive;
        w.phase_secs = 0.0f;
    }
}

// The impact at the meteor's point: the flash, the shake, and debris, sparks and smoke
// thrown up from the ground line.
void impact(World& w) {
    w.meteor_state = Blast;
    w.phase_secs = 0.0f;
    w.flash = 1.0f;
    w.blast_radius = 0.0f;
    w.since_impact = 0.0f;
    w.screen_shake = 1.0f;
    w.meteors += 1;
    const float x = w.meteor_x, ground = w.common.ground_y;
    for (int i = 0; i < 40 && w.particles.size() < w.particle_cap(); ++i) {
        const float a = 0.4f + 2.3f * w.common.rng.next_f32(), sp = 150.0f + 470.0f * w.common.rng.next_f32();
        const float size = 1.6f + 2.6f * w.common.rng.next_f32(), variant = 100.0f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Debris, x, ground - 4.0f, sp * std::cos(a), -sp * std::sin(a), 6.0f, size,
                        variant);
    }
    for (int i = 0; i < 26 && w.particles.size() < w.particle_cap(); ++i) {
        const float vx = 440.0f * w.common.rng.next_f32() - 220.0f, vy = -(60.0f + 240.0f * w.common.rng.next_f32());
        const float life = 1.2f + 1.8f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Spark, x, ground - 6.0f, vx, vy, life, 2.0f);
    }
    for (int i = 0; i < 16 && w.particles.size() < w.particle_cap(); ++i) {
        const float vx = 240.0f * w.common.rng.next_f32() - 120.0f, vy = -(30.0f + 100.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Smoke, x, ground - 6.0f, vx, vy, 5.0f, 10.0f);
    }
    w.push_particle(ParticleKind::Glow, x, ground - 10.0f, 0.0f, 0.0f, 0.8f, 160.0f);
    for (Surface& s : w.common.surfaces) s.shake = 1.0f;
}

void meteor_dive(World& w, float dt) {
    w.screen_shake = std::max(w.screen_shake, 0.2f);
    const float t = tx::clamp01(w.phase_secs / DIVE_SECS);
    const Vec2 at = meteor_point(w, 0.77f * t * t + 0.23f);
    trail_particles(w, at, DIVE_TRAIL, dt);
    if (w.phase_secs >= DIVE_SECS) impact(w);
}

// The blast wave widens from the impact: what it passes over this frame dies, the ferns it
// covers burn, the surfaces it reaches are scorched.
void meteor_blast(World& w, float dt) {
    const float r0 = w.blast_radius, r1 = r0 + BLAST_SPEED * dt;
    w.blast_radius = r1;
    w.darkness = std::min(w.darkness + 0.5f * dt, 1.0f);
    w.screen_shake = std::max(w.screen_shake, 0.7f);
    auto struck = [&](float x) {
        const float d = std::fabs(x - w.meteor_x);
        return r0 <= d && d < r1;
    };
    for (std::size_t i = 0; i < w.dinos.size();) {
        if (!struck(w.dinos[i].x)) {
            ++i;
            continue;
        }
        const Dino dead = w.dinos[i];
        w.remove_dino_swap(i);
        w.leave_carcass(dead, true);
        w.deaths += 1;
    }
    std::erase_if(w.eggs, [&](const Egg& e) { return struck(e.x); });
    std::vector<Vec2>& burning = w.scratch.noted_points;
    burning.clear();
    for (Surface& s : w.common.surfaces) {
        for (std::size_t i = 0; i < s.plants.size();) {
            const float ax = s.x + s.plants[i].x;
            if (!(std::fabs(ax - w.meteor_x) < r1)) {
                ++i;
                continue;
            }
            burning.push_back({ax, s.y});
            if (i + 1 != s.plants.size()) s.plants[i] = s.plants.back();
            s.plants.pop_back();
        }
        if (std::fabs(s.x + s.w / 2.0f - w.meteor_x) < s.w / 2.0f + r1) {
            s.scorch = 1.0f;
            s.shake = 1.0f;
        }
    }
    const std::size_t flames = std::min<std::size_t>(burning.size(), 40);
    for (std::size_t i = 0; i < flames && w.particles.size() < w.particle_cap(); ++i) {
        const float vy = -(30.0f + 60.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Flame, burning[i].x, burning[i].y - 6.0f, 0.0f, vy, 2.4f, 3.0f);
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float xf = w.meteor_x + side * r1;
        if (!(xf > -20.0f && xf < w.common.width + 20.0f) || !(w.common.rng.next_f32() < 40.0f * dt)) continue;
        if (w.particles.size() >= w.particle_cap()) continue;
        const float vx = side * (20.0f + 60.0f * w.common.rng.next_f32()), vy = -(10.0f + 80.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Dust, xf, w.common.ground_y - 4.0f, vx, vy, 1.8f, 6.0f);
    }
    if (r1 > std::max(w.common.width, 1.0f) + 300.0f) {
        w.meteor_state = Aftermath;
        w.phase_secs = 0.0f;
        w.aftermath_secs = 0.0f;
    }
}

// Fires and smoke on the ledges while the sky stays dark, then the new era is queued.
void meteor_aftermath(World& w, float dt) {
    w.darkness = w.phase_secs < 22.0f ? 1.0f : std::max(1.0f - (w.phase_secs - 22.0f) / 30.0f, 0.45f);
    w.aftermath_secs += dt;
    auto anywhere = [](const Surface&) { return true; };
    if (w.common.rng.next_f32() < 9.0f * dt && w.particles.size() < w.particle_cap()) {
        if (const auto p = w.pick_ledge_point(anywhere)) {
            const float vy = -(25.0f + 35.0f * w.common.rng.next_f32()), life = 1.0f + 1.2f * w.common.rng.next_f32();
            w.push_particle(ParticleKind::Flame, p->x, p->y - 3.0f, 0.0f, vy, life, 3.2f);
        }
    }
    if (w.common.rng.next_f32() < 6.0f * dt && w.particles.size() < w.particle_cap()) {
        if (const auto p = w.pick_ledge_point(anywhere)) {
            const float vx = 20.0f * w.common.rng.next_f32() - 10.0f;
            w.push_particle(ParticleKind::Smoke, p->x, p->y - 4.0f, vx, -30.0f, 4.0f, 6.0f);
        }
    }
    if (w.phase_secs >= AFTERMATH_SECS) {
        w.meteor_state = Repopulate;
        w.phase_secs = 0.0f;
        w.queue_new_era();
    }
}

// The new era's eggs are laid one by one; the cycle is calm again once the last is laid.
void meteor_repopulate(World& w, float dt) {
    w.darkness = std::max(w.darkness - 0.03f * dt, 0.0f);
    w.arrival_secs -= dt;
    if (!(w.arrival_secs <= 0.0f)) return;
    if (!w.era_queue.empty()) {
        const Species s = w.era_queue.back();
        w.era_queue.pop_back();
        w.place_egg(s, 30.0f + 45.0f * w.common.rng.next_f32());
        w.arrival_secs = 0.7f + 1.1f * w.common.rng.next_f32();
    } else if (w.phase_secs > 6.0f) {
        w.meteor_state = Calm;
        w.phase_secs = 0.0f;
        w.era_secs = 0.0f;
        w.era_length = 0.0f;
        w.nest_deficit_secs.fill(0.0f);
    }
}

void step_meteor(World& w, float dt) {
    w.phase_secs = tx::count_up(w.phase_secs, dt);
    w.flash = std::max(w.flash - 0.55f * dt, 0.0f);
    w.screen_shake = std::max(w.screen_shake - 0.5f * dt, 0.0f);
    if (w.since_impact >= 0.0f) w.since_impact = tx::count_up(w.since_impact, dt);
    switch (w.meteor_state) {
    case Calm: meteor_calm(w, dt); break;
    case Incoming: meteor_incoming(w, dt); break;
    case Dive: meteor_dive(w, dt); break;
    case Blast: meteor_blast(w, dt); break;
    case Aftermath: meteor_aftermath(w, dt); break;
    case Repopulate: meteor_repopulate(w, dt); break;
    }
}

// The rain eases toward the weather setting's (or a storm's) amount; lightning in heavy
// rain; with automatic weather a storm now and then while the user is away.
void step_weather(World& w, float dt) {
    const std::uint8_t weather = w.common.inputs.settings[Setting::Weather];
    w.storm_secs = std::max(w.storm_secs - dt, 0.0f);
    float target = w.storm_secs > 0.0f ? 0.85f : 0.0f;
    if (weather == 1) target = 1.0f;
    if (weather == 2) target = 0.0f;
    w.rain += std::min(0.4f * dt, 1.0f) * (target - w.rain);
    w.lightning = std::max(w.lightning - 3.5f * dt, 0.0f);
    if (w.rain > 0.5f && w.common.rng.next_f32() < 0.16f * dt) {
        w.lightning = 1.0f;
        w.bolt_x = 0.1f * w.common.width + 0.8f * w.common.width * w.common.rng.next_f32();
        w.bolt_seed = 100.0f * w.common.rng.next_f32();
    }
    const bool calm_user = w.common.inputs.idle_secs >= 8.0f && !w.common.inputs.mic_active;
    if (weather == 0 && w.common.inputs.settings[Setting::Events] == 1 && calm_user) {
        w.next_storm_secs -= dt;
        if (!(w.next_storm_secs > 0.0f)) {
            w.storm_secs = 40.0f + 40.0f * w.common.rng.next_f32();
            w.next_storm_secs = 420.0f + 420.0f * w.common.rng.next_f32();
        }
    }
}

// Now and then a play of its own while the user is away, never the last one again.
void step_autoplay(World& w, float dt) {
    // Food for nobody would only heap up: while no dinosaur of its kind lives, auto-play leaves
    // it out (the menu's play still drops it).
    const auto allows = [&](const tx::PlayDef& p) {
        if (p.id == play_id(Play::TossFerns)) return w.has_eater(FoodKind::Ferns);
        if (p.id == play_id(Play::DropMeat)) return w.has_eater(FoodKind::Meat);
        return true;
    };
    tx::step_autoplay<PLAYS>(
        w.autoplay, AUTOPLAY, w.common.inputs, w.common.rng, dt,
        [&] { return w.common.inputs.mic_active || w.meteor_state != Calm || !w.common.hold.empty(); }, allows,
        [&](std::uint8_t id) { w.play(id); });
}

// One particle's own motion for one frame, by its kind.
void move_particle(Particle& p, double clock, float dt) {
    switch (p.kind) {
    case ParticleKind::Dust:
        p.vx *= std::exp(-1.6f * dt);
        p.vy = p.vy * std::exp(-1.4f * dt) - 8.0f * dt;
        break;
    case ParticleKind::Smoke:
        p.vx = static_cast<float>(std::sin(static_cast<double>(p.angle) + 1.3 * clock)) * 14.0f * dt +
               p.vx * std::exp(-0.8f * dt);
        p.vy *= std::exp(-0.5f * dt);
        break;
    case ParticleKind::Spark:
        p.vx += static_cast<float>(std::sin(3.0 * static_cast<double>(p.angle) + 4.0 * clock)) * 50.0f * dt;
        p.vy = (p.vy - 18.0f * dt) * std::exp(-0.4f * dt);
        break;
    case ParticleKind::Flame:
        p.vy = (p.vy - 30.0f * dt) * std::exp(-dt);
        p.vx *= std::exp(-dt);
        break;
    case ParticleKind::Debris:
        p.vy += 700.0f * dt;
        p.angle += p.spin * dt;
        break;
    case ParticleKind::Leaf:
    case ParticleKind::Shell:
        p.vy = std::min(p.vy + 40.0f * dt, 55.0f);
        p.vx = static_cast<float>(std::sin(2.0 * clock + static_cast<double>(p.angle))) * 22.0f * dt +
               p.vx * std::exp(-0.8f * dt);
        p.angle += p.spin * dt;
        break;
    case ParticleKind::Glow:
    case ParticleKind::Streak: {
        const float k = std::exp(-3.0f * dt);
        p.vx *= k;
        p.vy *= k;
        break;
    }
    case ParticleKind::Scrap:
        p.vy += 520.0f * dt;
        p.angle += p.spin * dt;
        break;
    }
}

// The particles fly; debris that lands on a surface bursts into dust, and whatever leaves the
// screen goes.
void step_particles(World& w, float dt) {
    std::vector<Vec2>& landed = w.scratch.noted_points;
    landed.clear();
    const float floor_y = std::max(w.common.height, w.common.ground_y) + 30.0f;
    for (Particle& p : w.particles) {
        p.age += dt;
        move_particle(p, w.common.clock, dt);
        const float old_y = p.y;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        if (p.kind == ParticleKind::Debris && p.vy > 0.0f) {
            if (const Surface* s = tx::crossed_surface(std::span<const Surface>(w.common.surfaces), p.x, old_y, p.y, 0.0f,
                                                       tx::CrossRule::Topmost)) {
                landed.push_back({p.x, s->y});
                p.age = p.life;
            }
        }
        if (p.y > floor_y || p.x < -80.0f || p.x > w.common.width + 80.0f) p.age = p.life;
    }
    std::erase_if(w.particles, [](const Particle& p) { return !(p.life > p.age); });
    for (const Vec2& at : landed) {
        for (int i = 0; i < 3 && w.particles.size() < w.particle_cap(); ++i) {
            const float vx = 80.0f * w.common.rng.next_f32() - 40.0f, vy = -(10.0f + 40.0f * w.common.rng.next_f32());
            w.push_particle(ParticleKind::Dust, at.x, at.y - 1.0f, vx, vy, 1.0f, 3.0f);
        }
    }
}

}  // namespace

void World::start_meteor() {
    meteor_state = Incoming;
    phase_secs = 0.0f;
    meteor_secs = 0.0f;
    meteor_x = 0.25f * common.width + 0.5f * common.width * common.rng.next_f32();
}

void World::step(float dt) {
    dt = tx::clampf(dt, 0.0f, 0.1f);
    common.clock += dt;
    // Growth waits while the user is away, where the focus setting asks it to.
    const float pace = common.inputs.speed;
    const bool growing = common.inputs.settings[Setting::Focus] != 1 || common.inputs.idle_secs < 180.0f;
    const float growth_dt = pace > 0.0f && growing ? pace * dt : 0.0f;
    age_surfaces(*this, dt);
    grow_ferns(*this, growth_dt);
    step_meteor(*this, dt);
    step_weather(*this, dt);
    step_autoplay(*this, dt);
    update_creatures(dt, growth_dt);
    step_particles(*this, dt);
}

}  // namespace fernith
