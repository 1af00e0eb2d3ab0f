// What the plays start in the sky and the air: flyers crossing with the sleigh's sparkles, the
// leaf whirlwind, the rain, the motes of the golden hour, and the maples dropping leaves.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

// Turns plays that are running into particles, one stage per play, called by World::step with a
// step time h of at most 0.4 s. The flyers, the whirlwind, the rain and the golden hour count down
// or age here and end here; the maples shed for as long as it is autumn. New particles go through
// push_particle, and step_particles runs later in the same step. Steady emitters add rate times h
// to an accumulator and spawn one particle per whole unit, so the rate does not depend on the
// frame rate.
void World::step_flyers(float h) {
    std::vector<std::array<float, 3>>& sources = scratch.sparkle_sources;
    sources.clear();
    for (Flyer& f : flyers) {
        f.age += h;
        f.x += f.vx * h;
        switch (f.kind) {
            case FlyerKind::ShootingStar: f.y += 150.0f * h; break;
            case FlyerKind::Sleigh: {
                f.y += 12.0f * std::sin(0.8f * f.age) * h;
                const float s = f.vx < 0.0f ? -1.0f : 1.0f;
                // The sparkles start 70 DIPs behind the sleigh, whichever way it flies.
                sources.push_back({f.x - 70.0f * s, f.y + 12.0f, f.vx});
                break;
            }
            case FlyerKind::Geese: break;
        }
    }
    std::erase_if(flyers, [&](const Flyer& f) {
        const bool keep = f.x > -400.0f && f.x < common.width + 400.0f && f.y < common.height && f.age < 80.0f &&
                          (f.kind != FlyerKind::ShootingStar || f.age <= 1.6f);
        return !keep;
    });
    for (const auto& src : sources) {
        // A chance per step, so at most one sparkle per sleigh: about 0.67 at h = 1/60, and
        // certain from h = 0.025 up.
        if (!(common.rng.next_f32() < 40.0f * h)) continue;
        // Separate declarations fix the order of the draws; as arguments of one call their order
        // would be unspecified, and equal seeds could give different worlds.
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Sparkle, src[0], src[1], 24.0f * r1 - 12.0f - 0.1f * src[2],
                                   22.0f * r2 - 8.0f, 1.5f + 1.5f * r3, 0.8f + 0.8f * r4);
        p.phase = tx::TWO_PI * r5;
        p.variant = 1;
        push_particle(p);
    }
}

// Leaves fly for the first 6 s; until 9.5 s it only drifts on, and then it is not stored again.
void World::step_whirlwind(float h) {
    if (!whirlwind) return;
    const Whirlwind wind = *whirlwind;
    whirlwind.reset();
    const float age = wind.age + h;
    // A speed, not a position: 22 / 0.7 makes it sway about 31 DIPs to either side.
    const float x = wind.x + 22.0f * std::sin(tx::clock_angle(0.7 * common.clock)) * h;
    if (age < 6.0f) {
        whirl_acc += 16.0f * h;
        while (whirl_acc >= 1.0f) {
            whirl_acc -= 1.0f;
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
            Particle p = make_particle(ParticleKind::Leaf, x - 18.0f + 36.0f * r1, wind.y - 3.0f, -30.0f + 60.0f * r2,
                                       -(40.0f + 80.0f * r3), 6.0f + 3.5f * r4, 99.0f);
            p.age = 0.3f;
            dress_leaf(p, 16.0f);
            push_particle(p);
        }
        for (Surface& s : common.surfaces) {
            if (!s.seen || !(x >= s.x && x <= s.x + s.w) || !(std::fabs(s.y - wind.y) < 2.0f)) continue;
            // Without cells, size() - 1 below would wrap around.
            if (s.cells.empty()) break;
            const std::size_t i = s.cell_index(x);
            const std::size_t lo = i >= 6 ? i - 6 : 0, hi = std::min(i + 6, s.cells.size() - 1);
            // Thins up to 13 cells around the foot. With h at most 0.4 the factor stays at 0.76 or
            // more, so no depth turns negative.
            for (std::size_t c = lo; c <= hi; ++c) s.cells[c] *= 1.0f - 0.6f * h;
            break;
        }
    }
    if (age < 9.5f) whirlwind = Whirlwind{x, wind.y, age};
}

void World::step_rain(float h) {
    if (!(rain_left > 0.0f)) return;
    rain_left = std::max(rain_left - h, 0.0f);
    const float e = RAIN.strength(rain_left);
    // At full strength and power, h = 1/60 gives 5 drops. With 19 s or 1.5 s left the strength is
    // 0.5, which halves that.
    rain_acc += 300.0f * h * e * tx::clampf(common.inputs.power_factor, 0.3f, 1.0f);
    while (rain_acc >= 1.0f) {
        rain_acc -= 1.0f;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
        // The 80 DIP margins and the shift against the wind let slanted drops reach the upwind
        // side: a wind of 200 starts them between -200 and width - 40.
        Particle p = make_particle(ParticleKind::Raindrop, r1 * (common.width + 160.0f) - 80.0f - 0.6f * wind_vx, -12.0f,
                                   0.25f * wind_vx, 560.0f + 360.0f * r2, 1.0f, 99.0f);
        p.depth = 0.15f + 0.85f * r2;  // nearer drops fall faster
        push_particle(p);
    }
}

void World::step_golden(float h) {
    if (!(golden_left > 0.0f)) return;
    golden_left = std::max(golden_left - h, 0.0f);
    golden_acc += 5.0f * h;
    while (golden_acc >= 1.0f) {
        golden_acc -= 1.0f;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Mote, 0.8f * common.width * r1, 20.0f + r2 * (0.8f * common.height - 20.0f), 0.0f, 0.0f,
                                   0.8f + 0.9f * r3, 3.0f + 2.5f * r4);
        p.phase = tx::TWO_PI * r5;
        p.variant = 1;
        push_particle(p);
    }
}

void World::step_maples(float h) {
    if (season_now != Season::Autumn) return;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].kind != FigureKind::Maple) continue;
        const Anchor a = figure_anchor(figures[i]);
        if (a.state != Footing::Supported) continue;
        // Drawn only for a supported maple, so the others use up no random numbers; on average 1.2
        // leaves a second each.
        if (!(common.rng.next_f32() < 1.2f * h)) continue;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Leaf, a.x - 30.0f + 60.0f * r1, a.y - (55.0f + 40.0f * r2),
                                   -10.0f + 20.0f * r3, 10.0f, 7.0f + 3.0f * r4, 99.0f);
        dress_leaf(p, 6.0f);
        push_particle(p);
    }
}

}  // namespace snowleaf
