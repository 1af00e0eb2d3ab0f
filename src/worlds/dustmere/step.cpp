// One frame of the town: its own time (the pace and a standoff's slow motion), the wind with
// its gusts, high noon and sandstorms, the blown sand, the particles and the sand on the
// surfaces; then the town's simulation.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/lists.h"
#include "base/math.h"
#include "base/wind.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

namespace {

// Both tables are indexed by the wind setting. The wind value scales the swell plus its lean, so a
// sum of 0.35 at level 1 gives a base of 13.3.
constexpr float LEVEL_WIND[3] = {18.0f, 38.0f, 74.0f};
constexpr float LEVEL_SAND[3] = {0.5f, 1.0f, 2.0f};

}  // namespace

// The order matters: the timers run down first because the wind and the sand rate read them, the
// wind is eased before new grains take their speed from it, and the whirls and vortices are
// gathered before the particles move. Puffs made by the sand upkeep first move in the next frame.
void World::step(float frame_dt) {
    // The town's time: paced, clamped, slowed while a standoff draws.
    const float d = tx::clampf(frame_dt, 0.0f, 0.1f);
    // The pace never reaches zero, and with the frame capped at 0.1 s one step covers at most 0.4
    // s before slow motion.
    const float pace = tx::clampf(common.inputs.speed, 0.01f, 4.0f);
    const float sdt = pace * d;
    bool slow = false;
    if (standoff)
        slow = standoff->phase == StandoffPhase::Draw || (standoff->phase == StandoffPhase::Shots && standoff->clock < 0.9f);
    // The easing gets the paced time, not the slowed one, so slow motion doesn't delay its own
    // start or end.
    time_scale = follow(time_scale, slow ? 0.38f : 1.0f, 9.0f, sdt);
    const float dt = time_scale * sdt;
    common.clock += dt;
    ++steps;

    gust_timer = std::fmax(gust_timer - dt, 0.0f);
    storm_timer = std::fmax(storm_timer - dt, 0.0f);
    noon_timer = std::fmax(noon_timer - dt, 0.0f);
    const float storm_t = storm_timer;
    // A trapezoid over an 18 s storm whose timer counts down: 17 s left gives 0.5, 9 s gives 1,
    // and 1 s gives 0.5 again. Wind strength therefore takes 2 s to build and 2 s to fade.
    const float storm = storm_t > 0.0f ? tx::clampf(std::fmin(0.5f * storm_t, 0.5f * (18.0f - storm_t)), 0.0f, 1.0f) : 0.0f;
    const float dir = tx::sign_of(wind_dir);
    // Capped at 2 because it indexes the three-entry tables.
    const std::size_t level = std::min<std::size_t>(setting(Setting::Wind), 2);

    // The wind.
    {
        // The swell leans the way the last gust blew; a sandstorm blows harder and longer than
        // the kit's storm, so the town keeps its own.
        float base = (tx::wind_swell(common.clock, 0.7f, 0.3f) + 0.35f * dir) * LEVEL_WIND[level];
        // High noon calms the base only; a gust or a storm, added below, still blows at full
        // strength.
        if (noon_timer > 0.0f) base *= 0.2f;
        const float gust = tx::gust_envelope(gust_timer) * wind_dir * tx::GUST_SPEED;
        const float target = base + gust + 230.0f * wind_dir * storm;
        wind = tx::ease_wind(wind, target, 1.1f, dt);
    }

    // Blown sand from the sky and the upwind edge.
    {
        float m = 1.0f;
        // Sand thickens to ten times the usual rate. It builds over the first 2 s but thins over
        // the last 3 s: with 17 s or 1.5 s left the factor is 5.5.
        if (storm_t > 0.0f) m = 1.0f + 9.0f * std::fmin(std::fmin(1.0f, std::fmax(0.0f, (18.0f - storm_t) / 2.0f)), storm_t / 3.0f);
        const float rate = 32.0f * LEVEL_SAND[level] * m * std::fmin(1.0f, std::fmax(0.3f, common.inputs.power_factor));
        // Fractions of a grain carry over between frames. At 32 grains a second and 60 frames,
        // each frame adds 0.53, so a grain appears about every second frame and the rate doesn't
        // depend on the frame rate.
        sand_budget += rate * dt;
        while (sand_budget >= 1.0f) {
            sand_budget -= 1.0f;
            // Five draws per grain whichever way it enters, so both branches advance the generator
            // equally. r1 sets size and depth together, making near grains the larger ones.
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32();
            Particle p;
            if (r2 < 0.5f) {
                p.x = r3 * (common.width + 450.0f) - 300.0f;
                p.y = -6.0f;
            } else {
                // The upwind side: wind blowing left brings grains in from beyond the right edge,
                // in the lower three quarters of the height.
                p.x = wind < 0.0f ? common.width + 80.0f : -80.0f;
                p.y = 0.25f * common.height + r3 * 0.75f * common.height;
            }
            p.vx = 0.8f * wind;
            p.vy = 4.0f + 18.0f * r4;
            p.size = 0.7f + 1.4f * r1;
            p.life = 99.0f;
            p.depth = 0.15f + 0.85f * r1;
            p.phase = tx::TWO_PI * r5;
            p.kind = ParticleKind::BlownSand;
            add_particle(p);
        }
    }

    // The particles: whirls of the dust devils, the storm's vortices, the pointer.
    ParticleFrame in;
    in.dt = dt;
    in.storm = storm;
    {
        std::vector<Whirl>& whirls = scratch.whirls;
        whirls.clear();
        // Strength grows over the devil's first second and fades over its last two: with a life of
        // 10, age 9 gives 0.5.
        for (const DustDevil& dd : dust_devils)
            whirls.push_back({dd.x, dd.y, tx::clampf(std::fmin(dd.age, (dd.life - dd.age) / 2.0f), 0.0f, 1.0f)});
        // The product is taken in double, so a long-running clock keeps its precision until
        // clock_angle has turned it into an angle.
        const auto wave = [&](double rate, float offset) { return std::sin(tx::clock_angle(rate * common.clock + offset)); };
        in.vortices[0] = {common.width * (0.18f + 0.14f * wave(0.31, 0.0f)), common.height * (0.4f + 0.18f * wave(0.37, 0.0f))};
        in.vortices[1] = {common.width * (0.5f + 0.14f * wave(0.31, 2.0f)), common.height * (0.5f + 0.18f * wave(0.37, 1.3f))};
        in.vortices[2] = {common.width * (0.82f + 0.14f * wave(0.31, 4.0f)), common.height * (0.6f + 0.18f * wave(0.37, 2.6f))};
        in.pointer = pointer.has_value();
        // The far-off point only fills the field; particles check in.pointer before using it.
        in.at = pointer.value_or(Vec2{-10000.0f, -10000.0f});
        in.velocity = common.pointer.velocity;
        in.sand_bob = tx::clock_angle(common.clock);
        in.sand_sway = tx::clock_angle(0.9 * common.clock);
        in.note_sway = tx::clock_angle(2.0 * common.clock);
        in.ember_sway = tx::clock_angle(3.0 * common.clock);
        in.whirl_swirl = tx::clock_angle(5.0 * common.clock);
        // These factors depend on dt alone, so they are worked out once here instead of for each
        // particle. The exponential ones multiply up correctly: two short frames damp as much as
        // one of their combined length.
        in.sand_ease_x = kstep(1.6f, dt);
        in.sand_ease_y = kstep(1.2f, dt);
        in.puff_rise = kstep(1.3f, dt);
        in.smoke_drift = kstep(0.8f, dt);
        in.ember_rise = kstep(2.0f, dt);
        in.ember_drift = kstep(3.0f, dt);
        in.note_rise = kstep(1.5f, dt);
        in.puff_keep = std::exp(-1.4f * dt);
        in.spill_keep = std::exp(-0.5f * dt);
        in.spark_keep = std::exp(-0.6f * dt);
        in.star_keep = std::exp(-1.5f * dt);
        in.tumble_keep = std::exp(-0.3f * dt);
    }
    particle_phase(in);
    sand_upkeep(dt);
    simulate(dt);
}

// --- particles -------------------------------------------------------------------------------

bool World::update_particle(Particle& p, const ParticleFrame& f) {
    const float dt = f.dt;
    p.age += dt;
    // False tells the caller's keep_if to drop the particle; here that means its time is up, at
    // the end that it has left the field.
    if (p.age > p.life) return false;
    const float W = wind;
    switch (p.kind) {
        case ParticleKind::BlownSand:
            // Near grains follow the wind fully at depth 1, while depth 0.15 aims for about 62% of
            // it, which gives the sand its parallax.
            p.vx += f.sand_ease_x * (9.0f * std::sin(f.sand_sway + p.phase) + (0.45f * p.depth + 0.55f) * W - p.vx);
            p.vy += f.sand_ease_y * ((1.0f + 0.2f * std::sin(f.sand_bob + p.phase)) * (10.0f + 14.0f * p.depth) - p.vy);
            break;
        case ParticleKind::DustPuff:
            p.vx = p.vx * f.puff_keep + 0.4f * W * dt;
            p.vy += f.puff_rise * (-8.0f - p.vy);
            break;
        case ParticleKind::SpilledSand:
            p.vy += 720.0f * dt;
            p.vx *= f.spill_keep;
            // Leaves a trail point when the age crosses a multiple of 1/26 s, at most one a frame.
            // From 0.03 to 0.05 s the floor goes from 0 to 1, so one is left. It is only noted
            // here, since the particle list is being filtered.
            if (std::floor(26.0f * (p.age - dt)) != std::floor(26.0f * p.age)) scratch.trails.push_back({p.x, p.y, p.size});
            break;
        case ParticleKind::Smoke:
            p.vx += f.smoke_drift * (0.5f * W - p.vx);
            p.vy += f.smoke_drift * (-22.0f - p.vy);
            p.size += 7.0f * dt;
            break;
        case ParticleKind::Spark:
            p.vy += 90.0f * dt;
            p.vx *= f.spark_keep;
            break;
        case ParticleKind::Ember:
            p.vy += f.ember_rise * (-46.0f - p.vy);
            p.vx += f.ember_drift * (0.2f * W + 12.0f * std::sin(f.ember_sway + p.phase) - p.vx);
            p.size *= 1.0f - 0.9f * dt;
            break;
        case ParticleKind::MusicNote:
            // Set outright instead of eased, so notes sway rightward regardless of the wind.
            p.vx = 16.0f + 12.0f * std::sin(f.note_sway + p.phase);
            p.vy += f.note_rise * (-26.0f - p.vy);
            break;
        case ParticleKind::Star:
            p.vx *= f.star_keep;
            p.vy *= f.star_keep;
            // remainder keeps the angle within half a turn of zero, so a long spin loses no
            // precision.
            p.angle = std::remainder(p.angle + p.spin * dt, tx::TWO_PI);
            break;
        case ParticleKind::Casing:
        case ParticleKind::FlyingHat:
        case ParticleKind::Debris:
            p.vy += 820.0f * dt;
            p.vx *= f.tumble_keep;
            p.angle = std::remainder(p.angle + p.spin * dt, tx::TWO_PI);
            break;
        case ParticleKind::Tracer: break;
    }
    const bool sand_or_dust =
        p.kind == ParticleKind::BlownSand || p.kind == ParticleKind::DustPuff || p.kind == ParticleKind::SpilledSand;
    if (sand_or_dust) {
        for (const Whirl& w : scratch.whirls) {
            const float dx = std::fabs(p.x - w.x);
            // The funnel reaches 150 to each side, and from 300 above its foot to 10 below; y
            // grows downward. The negated test also skips a NaN position.
            if (!(dx < 150.0f && w.y - 300.0f < p.y && p.y < w.y + 10.0f)) continue;
            const float k = (1.0f - dx / 150.0f) * w.strength;
            const float h = w.y - p.y;
            const float swirl = std::sin(0.03f * h + f.whirl_swirl + p.phase);
            // The pull is toward a swaying axis, not the foot itself. The sway widens with height:
            // 18 at the foot, 40 at 100 above it.
            p.vx += (w.x + swirl * (0.22f * h + 18.0f) - p.x) * k * dt * 8.0f;
            // The share is capped at 1, so a long frame can't carry the speed past the -130 it
            // aims for.
            p.vy += std::fmin(2.4f * dt * k, 1.0f) * (-130.0f - p.vy);
        }
    }
    if (p.kind == ParticleKind::BlownSand && f.storm > 0.0f) {
        for (const Vec2& c : f.vortices) {
            const float ddx = p.x - c.x, ddy = p.y - c.y;
            const float dist = std::sqrt(ddx * ddx + ddy * ddy);
            if (!(dist < 260.0f)) continue;
            // The distance test above keeps the base of pow positive. Halfway out, at 130, a full
            // storm gives a weight of about 0.41.
            const float w = f.storm * std::pow(1.0f - dist / 260.0f, 1.3f);
            // Dividing by at least 1 avoids a division by zero at the centre, where the push
            // simply fades out.
            const float ux = ddx / std::fmax(dist, 1.0f), uy = ddy / std::fmax(dist, 1.0f);
            // Mostly a sideways push of 360, with 50 inward: a grain right of the centre is driven
            // down and slightly left, so it circles instead of flying off.
            p.vx += (-360.0f * uy - 50.0f * ux) * w * dt;
            p.vy += (360.0f * ux - 50.0f * uy) * w * dt;
        }
    }
    if ((p.kind == ParticleKind::BlownSand || p.kind == ParticleKind::DustPuff) && f.pointer &&
        tx::length(f.velocity) > 90.0f) {
        const float dist = std::hypot(f.at.x - p.x, f.at.y - p.y);
        if (dist < 90.0f) {
            const float near = 1.0f - dist / 90.0f;
            p.vx += 0.12f * near * f.velocity.x * dt * 12.0f;
            // The constant 14 lifts sand even when the pointer moves purely sideways.
            p.vy += (0.06f * near * f.velocity.y - 14.0f * near) * dt * 12.0f;
        }
    }
    // Kept for the landing test, which needs to know whether the particle came from above the top.
    const float old_y = p.y;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    if ((p.kind == ParticleKind::Casing || p.kind == ParticleKind::FlyingHat || p.kind == ParticleKind::Debris) &&
        p.vy > 0.0f) {
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(s.x <= p.x && p.x <= s.x + s.w) || !s.spans_contain(p.x)) continue;
            // Things rest half sunk in the sand, 2 above that line.
            const float top = s.y - 0.5f * sand_depth(s, p.x) - 2.0f;
            // Only a fall through the top counts, so nothing snaps up from below. The slack of 1
            // lets a resting piece be caught again next frame, after gravity has pulled it down,
            // even if the top has risen slightly.
            if (!(p.y >= top && old_y <= top + 1.0f)) continue;
            p.y = top;
            p.vx = 0.0f;
            p.vy = 0.0f;
            p.spin = 0.0f;
            if (p.kind == ParticleKind::FlyingHat) {
                // It lies 3.5 s from its first landing: caught again every frame it rests,
                // it keeps that end instead of putting it off.
                p.angle = 0.12f * std::sin(p.phase);
                p.life = std::fmin(p.life, p.age + 3.5f);
            }
            break;
        }
    }
    // There is no upper limit, so sparks and casings thrown above the view can fall back. The side
    // margin of 320 leaves room for grains that start at -300.
    return p.x >= -320.0f && p.x <= common.width + 320.0f && p.y <= common.height + 40.0f;
}

// Returns true when the grain has landed and should go. It changes no surface and only notes the
// deposit, so the heights in above stay valid for the whole pass.
bool World::land_grain(const Particle& p, float dt, std::span<const float> above) {
    if (p.kind != ParticleKind::BlownSand && p.kind != ParticleKind::SpilledSand) return false;
    // Far grains blow past in front of no surface: of the blown ones, about 59% start deeper than
    // 0.5. The age limit keeps fresh grains from landing at once.
    if (!(p.depth > 0.5f && p.age > 0.25f && p.vy > 0.0f)) return false;
    for (std::size_t i = 0; i < common.surfaces.size(); ++i) {
        // Surfaces past the end of above have no noted height and go straight to the full test.
        if (i < above.size() && p.y < above[i]) continue;  // the one test most grains in the air fail
        const Surface& s = common.surfaces[i];
        if (!s.seen || !(s.x <= p.x && p.x <= s.x + s.w) || !s.spans_contain(p.x)) continue;
        const float top = s.y - sand_depth(s, p.x);
        // Rebuilds the height before this frame's move, which works because update_particle has
        // just moved the grain with the same speed and dt. With the top at 500, a grain now at 502
        // falling 240 a second was at 498 a 60th earlier, so it lands.
        if (!(p.y >= top && p.y - dt * p.vy <= top + 0.5f)) continue;
        const bool spilled = p.kind == ParticleKind::SpilledSand;
        // Spilled sand counts by area, blown sand by width: size 2 leaves 2.4 or 0.76.
        scratch.deposits.push_back({i, p.x, spilled ? 0.6f * p.size * p.size : 0.38f * p.size});
        if (spilled) scratch.impacts.push_back({p.x, top});
        return true;
    }
    return false;
}

void World::particle_phase(const ParticleFrame& f) {
    // These lists are filled during the pass and used up below it. The whirls are not cleared
    // here, because step has already filled them for this frame.
    scratch.trails.clear();
    scratch.impacts.clear();
    scratch.deposits.clear();
    // Each particle moves, and a near grain falling through a top becomes sand in its column;
    // landing reads only the particle and the surfaces, so one pass does both.
    // Where each surface's sand surely ends above, for the landing test of every grain. A NaN
    // column never lands a grain (its top compares false), so fmax may pass over it.
    constexpr std::size_t NOTED = 64;
    // Left uninitialised; the span below covers just the entries the loop writes.
    std::array<float, NOTED> above;
    const std::size_t noted = std::min(common.surfaces.size(), NOTED);
    for (std::size_t i = 0; i < noted; ++i) {
        float deepest = 0.0f;
        for (const float v : common.surfaces[i].sand) deepest = std::fmax(deepest, v);
        // The extra 1 keeps this height clear above the real top, so rounding can't make the quick
        // test reject a landing grain. A surface at 600 with 12 of sand gives 587.
        above[i] = common.surfaces[i].y - deepest - 1.0f;
    }
    const std::span<const float> tops(above.data(), noted);
    // Moving comes first, and a particle dropped there is not tested for landing. New particles
    // wait until the pass is over, since adding to the list while it is filtered would disturb it.
    tx::keep_if(particles, [&](Particle& p) { return update_particle(p, f) && !land_grain(p, f.dt, tops); });

    for (const std::array<float, 3>& tr : scratch.trails) {
        const float vx = 16.0f * common.rng.next_f32() - 8.0f;
        const float vy = 12.0f * common.rng.next_f32() - 6.0f;
        const float life = 0.3f + 0.3f * common.rng.next_f32();
        push_particle(ParticleKind::DustPuff, tr[0], tr[1], vx, vy, 0.9f * tr[2], life, 0);
    }
    for (const Vec2& at_top : scratch.impacts) {
        for (int i = 0; i < 3; ++i) {
            // Angles from half a turn to a full one have a negative sine, so the three puffs burst
            // upward from the top.
            const float theta = tx::PI + tx::PI * common.rng.next_f32();
            const float sp = 20.0f + 50.0f * common.rng.next_f32();
            Particle q;
            q.size = 1.6f + 1.6f * common.rng.next_f32();
            q.life = 0.4f + 0.4f * common.rng.next_f32();
            q.angle = tx::TWO_PI * common.rng.next_f32();
            q.spin = 8.0f * common.rng.next_f32() - 4.0f;
            q.phase = tx::TWO_PI * common.rng.next_f32();
            q.x = at_top.x;
            q.y = at_top.y - 1.0f;
            q.vx = sp * std::cos(theta);
            q.vy = sp * std::sin(theta);
            q.kind = ParticleKind::DustPuff;
            add_particle(q);
        }
    }
    // The noted indices still fit, as surfaces are only removed later, in sand_upkeep.
    for (const Deposit& dep : scratch.deposits) deposit_sand(common.surfaces[dep.surface], dep.x, dep.amount);
}

// --- the sand on the surfaces ----------------------------------------------------------------

void World::sand_upkeep(float dt) {
    std::vector<Vec2>& puffs = scratch.puffs;
    std::vector<Spill>& spills = scratch.spills;
    puffs.clear();
    spills.clear();
    const Vec2 pv = common.pointer.velocity;
    const float pointer_speed = tx::length(pv);
    const Vec2 at = pointer.value_or(Vec2{-10000.0f, -10000.0f});
    // A surface's velocity falls to about a third in a sixth of a second, so shaking stops soon
    // after the drag unless it is set anew.
    const float damping = std::exp(-6.0f * dt);
    for (Surface& s : common.surfaces) {
        s.velocity = s.velocity * damping;
        if (!s.seen) continue;  // its missing time grows below
        const std::size_t n = s.sand.size();
        const float left = s.x;
        const auto column_x = [&](std::size_t k) { return left + SAND_STEP * static_cast<float>(k); };
        // Anything left of the surface, or NaN, gives column 0, and anything past the right end
        // gives the last. It needs at least one column, as n - 1 would wrap around.
        const auto column_at = [&](float x) {
            const float p = (x - left) / SAND_STEP;
            return std::min(p > 0.0f ? tx::saturate_cast<std::size_t>(p) : std::size_t{0}, n - 1);
        };
        const bool window = s.id != GROUND_ID;

        // Settling: one random visible point a frame fills, faster in a strong wind.
        if (window && !s.spans.empty()) {
            float total = 0.0f;
            for (const Span& sp : s.spans) total += sp.x1 - sp.x0;
            // Picks a point evenly over the combined visible length. With spans of 100 and 300 and
            // u at 150, the first is passed, u becomes 50, and the point lies 50 into the second.
            float u = common.rng.next_f32() * std::fmax(total, 1.0f);
            for (const Span& sp : s.spans) {
                const float len = sp.x1 - sp.x0;
                if (len >= u) {
                    const std::size_t k = column_at(sp.x0 + u);
                    // Settling stops at 19.8, below the 22 where relaxation starts trimming. A
                    // wind of 60 doubles the amount, to about 0.73 in a 60th of a second.
                    if (s.sand[k] < 19.8f) s.sand[k] += (1.0f + std::fabs(wind) / 60.0f) * 22.0f * dt;
                    break;
                }
                u -= len;
            }
        }

        // Relaxation into dunes, and what a higher window squeezes out.
        s.relax_timer += dt;
        if (s.relax_timer > 0.08f) {
            s.relax_timer = 0.0f;
            for (std::size_t k = 0; k + 1 < n; ++k) {
                const float dd = s.sand[k] - s.sand[k + 1];
                if (std::fabs(dd) > 2.4f) {
                    // Moves 40% of the excess slope to the lower neighbour, so the pair keeps its
                    // total: a difference of 7.4 moves 2 and leaves 3.4. The sweep runs left to
                    // right on already changed columns.
                    const float m = (std::fabs(dd) - 2.4f) * 0.4f * tx::sign_of(dd);
                    s.sand[k] -= m;
                    s.sand[k + 1] += m;
                }
            }
            // Heaps above 22 lose half their excess each pass, 30 becoming 26; this sand is gone,
            // not moved.
            for (float& c : s.sand)
                if (c > 22.0f) c -= 0.5f * (c - 22.0f);
            // A fully covered surface has no span to spill toward, so it keeps its sand.
            if (!s.spans.empty()) {
                int taken = 0;
                // At most 14 columns empty in one pass; the rest wait for the next, which spreads
                // a large spill over time.
                for (std::size_t k = 0; k < n && taken < 14; ++k) {
                    const float v = s.sand[k];
                    const float x = column_x(k);
                    if (!(v > 0.6f) || !(x >= 0.0f && x <= common.width) || s.spans_contain(x)) continue;
                    const Span* nearest = nullptr;
                    float best = 0.0f;
                    for (const Span& sp : s.spans) {
                        const float dist = x < sp.x0 ? sp.x0 - x : x - sp.x1;
                        if (nearest == nullptr || dist < best) {
                            nearest = &sp;
                            best = dist;
                        }
                    }
                    // The last value is the direction to the nearest visible stretch, 1 for right
                    // and -1 for left, so the sand comes out on the open side.
                    spills.push_back({x, s.y - v, v, x < nearest->x0 ? 1.0f : -1.0f});
                    s.sand[k] = 0.0f;
                    ++taken;
                }
            }
        }

        // A window dragged fast shakes its sand off.
        if (window) {
            const float sp = tx::length(s.velocity);
            if (sp > 70.0f) {
                // Chance for each column this frame: a speed of 160 gives 0.1 in a 60th of a
                // second, and speeds over 640 add nothing more.
                const float p = std::fmin(sp / 80.0f, 8.0f) * dt * 3.0f;
                for (std::size_t k = 0; k < n; ++k) {
                    const float v = s.sand[k];
                    if (!(v > 0.4f)) continue;
                    if (common.rng.next_f32() < p) {
                        // Half the column goes, but at least 0.4 and never more than it holds: 10
                        // drops to 5, 0.6 to 0.2.
                        s.sand[k] = v - std::fmin(v, std::fmax(0.5f * v, 0.4f));
                        puffs.push_back({column_x(k), s.y - s.sand[k]});
                    }
                }
            }
        }

        // A fast pointer brushes the sand away.
        if (pointer_speed > 140.0f && s.y - 50.0f < at.y && at.y < s.y + 14.0f && s.x - 30.0f < at.x &&
            at.x < s.x + s.w + 30.0f) {
            const float b = tx::clampf(pointer_speed / 500.0f, 0.4f, 1.4f);
            const std::size_t k0 = column_at(at.x - 46.0f), k1 = column_at(at.x + 46.0f);
            for (std::size_t k = k0; k <= k1; ++k) {
                const float X = column_x(k);
                const float dx = std::fabs(X - at.x);
                const float v = s.sand[k];
                if (!(dx < 46.0f) || !(v > 0.5f) || !s.spans_contain(X)) continue;
                // Strongest under the pointer and zero at 46 to either side. Halfway out, a column
                // of 10 with b at 1 loses 1.75.
                const float take = std::fmin(v, (1.0f - dx / 46.0f) * 0.35f * v * b);
                s.sand[k] = v - take;
                if (take > 0.2f && common.rng.chance(0.55f)) puffs.push_back({X, s.y - s.sand[k]});
            }
        }
    }
    // Runs after the loop because removing surfaces would invalidate its references. The puffs and
    // spills hold plain coordinates, so they outlive a surface removed here.
    tx::forget_vanished(common.surfaces, dt, SURFACE_RULES);
    for (const Vec2& q : puffs) {
        // Puffs carry a fifth of the pointer's sideways speed, including those shaken off a
        // dragged window.
        const float vx = 80.0f * common.rng.next_f32() - 40.0f + 0.2f * pv.x;
        const float vy = -(20.0f + 70.0f * common.rng.next_f32());
        const float size = 2.0f + 2.5f * common.rng.next_f32();
        const float life = 0.6f + 0.6f * common.rng.next_f32();
        push_particle(ParticleKind::DustPuff, q.x, q.y, vx, vy, size, life, 0);
    }
    spill_sand(spills);
}

}  // namespace dustmere
