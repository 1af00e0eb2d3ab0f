// Everything small that moves: each particle's motion by kind, the landings on the free spans
// and their deposit into the 4-DIP pile cells, and the piles themselves, which relax, are
// capped, slide off where a window now covers them, fly off fast windows and are swept up by
// a fast pointer.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// The cap grows with the amount setting: 0 gives 7.2, 1 gives 9 and 3 gives 12.6.
float pile_cap(std::uint8_t amount) { return (0.8f + 0.2f * static_cast<float>(amount)) * 9.0f; }

float landing_amount(ParticleKind k) { return k == ParticleKind::Leaf ? 1.5f : 0.55f; }

// Only a falling petal, leaf or cut half with nearness above 0.5 can land, since y grows downward
// and vy must exceed 0.25. One lifted by an eddy or the pointer therefore passes through a pile
// top until it falls again.
bool can_land(const Particle& p) {
    switch (p.kind) {
        case ParticleKind::Petal:
        case ParticleKind::Leaf:
        case ParticleKind::CutHalf: return p.nearness > 0.5f && p.vy > 0.25f;
        case ParticleKind::SmokePuff:
        case ParticleKind::Spark:
        case ParticleKind::Glow:
        case ParticleKind::Dust: return false;
    }
    return false;
}

bool whirled(ParticleKind k) { return k == ParticleKind::Petal || k == ParticleKind::Leaf || k == ParticleKind::SmokePuff; }

bool pushed(ParticleKind k) { return whirled(k) || k == ParticleKind::Dust; }

// open[i] is 1 where cell i's left end lies in a free span of the seen surface. The spans are
// in increasing x, so one walk along both marks every cell.
void mark_open_cells(const Surface& sf, std::vector<std::uint8_t>& open) {
    // The assign also sizes the list to this surface's pile, so any cell index is valid in it. An
    // unseen surface keeps all zeros, as if it were covered everywhere.
    open.assign(sf.pile.size(), 0);
    if (!sf.seen) return;
    std::size_t k = 0;
    for (std::size_t i = 0; i < open.size() && k < sf.spans.size(); ++i) {
        const float X = sf.x + PILE_CELL * static_cast<float>(i);
        while (k < sf.spans.size() && sf.spans[k].x1 < X) ++k;
        // With 4-DIP cells from x = 0 and a span from 10 to 20, cells 3 to 5 (12, 16, 20) are
        // open, while cell 2 at 8 and cell 6 at 24 are not.
        if (k < sf.spans.size() && sf.spans[k].x0 <= X) open[i] = 1;
    }
}

}  // namespace

// Needs s and clock to be set first. It works out once per step the sines and decay factors that
// update_particle would otherwise compute for each particle.
void StepContext::prepare() {
    auto at = [&](double rate, float& sn, float& cs) {
        const float a = tx::clock_angle(rate * clock);
        sn = std::sin(a);
        cs = std::cos(a);
    };
    at(1.5, petal_sin, petal_cos);
    at(2.3, petal_bsin, petal_bcos);
    at(1.3, leaf_sin, leaf_cos);
    at(2.1, leaf_bsin, leaf_bcos);
    glow_a = tx::clock_angle(0.8 * clock);
    glow_b = tx::clock_angle(0.56 * clock);
    // An exponential factor makes the slowing independent of step length: two half steps multiply
    // to the same factor as one whole step.
    decay_half = std::exp(-1.2f * s);
    decay_fall = std::exp(-3.0f * s);
    decay_smoke = std::exp(-2.0f * s);
    decay_spark = std::exp(-1.8f * s);
    decay_dust = std::exp(-3.0f * s);
    // The limit of 1 keeps a long step from overshooting: with s = 1 the velocity lands on its
    // target instead of swinging past it.
    follow_14 = std::min(1.4f * s, 1.0f);
    follow_15 = std::min(1.5f * s, 1.0f);
    follow_16 = std::min(1.6f * s, 1.0f);
}

// Ages, steers and moves one particle, and returns false when it should be dropped. Velocity is
// final before position changes, which lets move_particles recover the previous height as y - s *
// vy.
bool update_particle(const StepContext& c, Particle& p) {
    const float s = c.s;
    p.age += s;
    if (p.age > p.life) return false;
    const float g = p.nearness;
    // sin(A + phase) and cos(B + phase) from the step's sines and the petal's own.
    const float ps = p.phase_sin, pc = p.phase_cos;
    switch (p.kind) {
        case ParticleKind::Petal: {
            const float a = c.petal_sin * pc + c.petal_cos * ps;
            const float b = c.petal_bcos * pc - c.petal_bsin * ps;
            // The target fall speed stays downward: b + 1 runs from 0 to 2, so at nearness 1 it
            // swings between 33 and 51.
            const float tx_ = (0.8f + 0.4f * g) * c.wind + 34.0f * a, ty = 21.0f + 12.0f * g + 9.0f * (b + 1.0f);
            p.vx += c.follow_15 * (tx_ - p.vx);
            p.vy += c.follow_14 * (ty - p.vy);
            p.angle += p.spin * s * (0.5f + 0.5f * std::fabs(a));
            break;
        }
        case ParticleKind::Leaf: {
            const float a = c.leaf_sin * pc + c.leaf_cos * ps;
            const float b = c.leaf_bcos * pc - c.leaf_bsin * ps;
            const float tx_ = 0.9f * c.wind + 55.0f * a, ty = 34.0f + 12.0f * g + 9.0f * (b + 1.0f);
            p.vx += c.follow_16 * (tx_ - p.vx);
            p.vy += c.follow_15 * (ty - p.vy);
            p.angle += p.spin * s * (0.6f + 0.4f * std::fabs(a));
            break;
        }
        case ParticleKind::CutHalf:
            p.vx = c.decay_half * p.vx + 0.3f * c.wind * s;
            p.vy += 340.0f * s;
            // Only the part of the speed above 60 is damped, so with short steps the fall levels
            // off near 60 + 340 / 3, about 173.
            if (p.vy > 60.0f) p.vy = 60.0f + c.decay_fall * (p.vy - 60.0f);
            p.angle += p.spin * s;
            break;
        case ParticleKind::SmokePuff:
            p.vx *= c.decay_smoke;
            // The target is -12, so smoke eases into a slow rise.
            p.vy += (-12.0f - p.vy) * c.follow_16;
            break;
        case ParticleKind::Spark:
            p.vx *= c.decay_spark;
            p.vy += 150.0f * s;
            break;
        case ParticleKind::Glow:
            // c = 0.8 t + phase; 0.7 c = 0.56 t + 0.7 phase, each clock part reduced on its own.
            p.vx = 14.0f * std::sin(c.glow_a + p.phase) + 0.1f * c.wind;
            p.vy = 9.0f * std::cos(c.glow_b + 0.7f * p.phase) - (p.tint == 1 ? 12.0f : 2.0f);
            break;
        case ParticleKind::Dust:
            p.vx *= c.decay_dust;
            p.vy *= c.decay_dust;
            break;
    }
    if (c.storm > 0.0f && whirled(p.kind)) {
        for (const Vec2 e : c.eddies) {
            const float dx = p.x - e.x, dy = p.y - e.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Skipping anything at 260 or beyond also keeps the base of the fractional power below
            // positive; a negative base would give NaN.
            if (!(r < 260.0f)) continue;
            const float f = c.storm * std::pow(1.0f - r / 260.0f, 1.3f);
            // Avoids dividing by zero at an eddy's centre, where dx and dy are 0 and the particle
            // gets no push.
            const float rr = std::max(r, 1.0f);
            const float nx = dx / rr, ny = dy / rr;
            // A weak pull inward (60) and a much stronger push at right angles to it (620) make
            // the particle circle, clockwise on screen.
            p.vx += s * f * (-60.0f * nx + 620.0f * -ny);
            p.vy += s * f * (-60.0f * ny + 620.0f * nx);
        }
    }
    if (c.pointer_present && c.pointer_speed > 90.0f && pushed(p.kind)) {
        const float dist = std::hypot(p.x - c.pointer_pos.x, p.y - c.pointer_pos.y);
        if (dist < 90.0f) {
            const float k = 1.0f - dist / 90.0f;
            p.vx += 1.44f * k * s * c.pointer_velocity.x;
            // The lift of 240 depends on closeness alone, not on pointer speed: at distance 45, k
            // is 0.5 and the lift is 120 * s.
            p.vy += 0.72f * k * s * c.pointer_velocity.y - 240.0f * k * s;
        }
    }
    p.x += p.vx * s;
    p.y += p.vy * s;
    // There is no upper limit, so a particle blown above the screen lives on and can fall back.
    return p.x >= -260.0f && p.x <= c.right_bound && p.y <= c.height + 20.0f;
}

// Moves all particles against unchanged piles, queues the landings, and deposits them only
// afterwards. The heights stored in the catchers thus stay valid for the whole loop.
void World::move_particles(float s) {
    StepContext c;
    c.s = s;
    c.clock = common.clock;
    c.wind = wind;
    // The storm fades in and out over 2 at each end of a 14-long timer: 13 gives 0.5, 7 gives 1
    // and 1 gives 0.5.
    c.storm = storm_timer <= 0.0f
                  ? 0.0f
                  : tx::clamp01(std::min(storm_timer / 2.0f, (14.0f - storm_timer) / 2.0f));
    const float W = common.width, H = common.height;
    auto sw = [&](double rate, float phase) { return std::sin(tx::clock_angle(rate * common.clock) + phase); };
    c.eddies[0] = {W * (0.18f + 0.14f * sw(0.31, 0.0f)), H * (0.30f + 0.18f * sw(0.37, 0.0f))};
    c.eddies[1] = {W * (0.50f + 0.14f * sw(0.31, 2.0f)), H * (0.40f + 0.18f * sw(0.37, 1.3f))};
    c.eddies[2] = {W * (0.82f + 0.14f * sw(0.31, 4.0f)), H * (0.50f + 0.18f * sw(0.37, 2.6f))};
    c.pointer_present = common.pointer.seen;
    c.pointer_pos = {common.pointer.x, common.pointer.y};
    c.pointer_velocity = common.pointer.velocity;
    c.pointer_speed = tx::length(common.pointer.velocity);
    c.height = common.height;
    // The cull line lies past the right edge of any monitor, however wide.
    c.right_bound = std::max(5000.0f, common.width + 260.0f);
    c.prepare();

    // The surfaces a petal can land on, in list order, each with the band its pile top lies
    // in (down to its deepest cell): most falling petals are nowhere near a top and need no
    // closer look.
    std::vector<StepScratch::Catcher>& catchers = scratch.catchers;
    catchers.clear();
    for (std::size_t k = 0; k < common.surfaces.size(); ++k) {
        const Surface& sf = common.surfaces[k];
        if (!sf.seen || sf.spans.empty()) continue;
        float deepest = 0.0f;
        for (const float v : sf.pile) deepest = std::max(deepest, v);
        catchers.push_back({k, sf.y, sf.y - deepest, sf.x, sf.x + sf.w});
    }

    std::vector<StepScratch::Landing>& landings = scratch.landings;
    landings.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        if (!update_particle(c, p)) continue;
        if (can_land(p)) {
            // The height before this step, needed to tell a particle that crossed the top from one
            // already below it.
            const float y0 = p.y - s * p.vy;
            bool landed = false;
            for (const StepScratch::Catcher& ca : catchers) {
                if (!(y0 <= ca.y + 0.5f && p.y >= ca.highest && ca.x0 <= p.x && p.x <= ca.x1)) continue;
                const Surface& sf = common.surfaces[ca.surface];
                if (!sf.spans_contain(p.x)) continue;
                const float top = sf.y - sf.pile_depth(p.x);
                // With the top at 100, a move from 99.6 to 100.3 lands, but one from 101 to 102
                // falls on past. The first catcher that matches takes the particle.
                if (p.y >= top && y0 <= top + 0.5f) {
                    landings.push_back(StepScratch::Landing{ca.surface, p.x, landing_amount(p.kind)});
                    landed = true;
                    break;
                }
            }
            if (landed) continue;
        }
        // Survivors are packed toward the front in their old order; a landed or expired particle
        // is dropped by not advancing kept.
        if (kept != i) particles[kept] = p;
        ++kept;
    }
    particles.resize(kept);

    const float cap = pile_cap(amount());
    for (const StepScratch::Landing& l : landings) {
        Surface& sf = common.surfaces[l.surface];
        if (sf.pile.empty()) continue;
        const std::size_t last = sf.pile.size() - 1;
        const float u = (l.x - sf.x) / PILE_CELL;
        const std::size_t c_ = u > 0.0f ? std::min(tx::saturate_cast<std::size_t>(std::floor(u)), last) : 0;
        // The test comes before the deposit, so a cell may end above the cap: at cap 7.2, a leaf
        // takes 7.1 to 8.6, and update_piles later halves the excess.
        if (sf.pile[c_] < cap) {
            sf.pile[c_] += l.amount;
        } else if (c_ > 0 && c_ < last) {
            // The parity of 7 * x picks a side without drawing a random number. Half the amount
            // goes to that neighbour if it is free. A full end cell takes nothing, so nb stays in
            // range.
            const std::int32_t t = tx::saturate_cast<std::int32_t>(7.0f * l.x);
            const std::size_t nb = (t & 1) != 0 ? c_ + 1 : c_ - 1;
            if (sf.spans_contain(sf.x + PILE_CELL * static_cast<float>(nb))) sf.pile[nb] += l.amount / 2.0f;
        }
    }
}

// Flings and spills are collected in scratch lists that last until the next call clears them.
void World::update_piles(float s) {
    std::vector<PetalFling>& flings = scratch.flings;
    std::vector<PileSpill>& spills = scratch.spills;
    flings.clear();
    spills.clear();
    // Ages the unseen windows and forgets those gone for 15 minutes, with their piles.
    tx::forget_vanished(common.surfaces, s, SURFACE_RULES);
    const float cap = pile_cap(amount());
    const float decay = std::exp(-6.0f * s);
    const float pointer_speed = tx::length(common.pointer.velocity);
    // With no pointer seen, the position is parked far away so that the sweep test below fails for
    // ordinary surfaces.
    const float px = common.pointer.seen ? common.pointer.x : -10000.0f, py = common.pointer.seen ? common.pointer.y : -10000.0f;
    for (Surface& sf : common.surfaces) {
        sf.velocity = sf.velocity * decay;
        sf.settle_timer = std::max(sf.settle_timer - s, 0.0f);
        std::vector<float>& pile = sf.pile;
        const std::size_t n = pile.size();
        auto cell_x = [&](std::size_t i) { return sf.x + PILE_CELL * static_cast<float>(i); };
        // This list is shared by all surfaces and refilled only on a relaxing step, so free_cell
        // may be asked only when relaxed is true.
        std::vector<std::uint8_t>& open = scratch.open;
        auto free_cell = [&](std::size_t i) { return open[i] != 0; };

        // relaxation
        bool relaxed = false;
        sf.relax_timer += s;
        if (sf.relax_timer > 0.08f) {
            sf.relax_timer = 0.0f;
            relaxed = true;
            mark_open_cells(sf, open);
            if (sf.settle_timer > 0.0f && n >= 3) {
                std::vector<float>& copy = scratch.cells;
                // Smoothing reads from a copy so that a cell already changed does not feed into
                // the next one. A lone cell of 4 between empty ones drops to 2.08.
                copy.assign(pile.begin(), pile.end());
                for (std::size_t j = 1; j + 1 < n; ++j)
                    if (free_cell(j - 1) && free_cell(j) && free_cell(j + 1))
                        pile[j] += 0.24f * (copy[j - 1] - 2.0f * copy[j] + copy[j + 1]);
            }
            // A recently disturbed pile slumps to gentler slopes. At the resting limit 2.4,
            // neighbours of 5 and 1 differ by 4, so 0.64 moves across and leaves 4.36 and 1.64.
            const float limit = sf.settle_timer > 0.0f ? 0.72f : 2.4f;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (!free_cell(i) || !free_cell(i + 1)) continue;
                const float d = pile[i] - pile[i + 1];
                if (std::fabs(d) > limit) {
                    const float m = std::copysign(0.4f * (std::fabs(d) - limit), d);
                    pile[i] -= m;
                    pile[i + 1] += m;
                }
            }
            for (float& v : pile)
                if (v > cap) v = cap + (v - cap) / 2.0f;
        }
        if (!sf.seen) continue;

        // covered cells slide off toward the nearest open stretch
        if (relaxed && !sf.spans.empty() && n > 0) {
            int moved = 0;
            for (std::size_t i = 0; i < n && moved < 14; ++i) {
                const float v = pile[i];
                const float X = cell_x(i);
                if (!(v > 0.6f) || !(X >= 0.0f && X <= common.width) || free_cell(i)) continue;
                float best = 0.0f, dir = -1.0f;
                bool first = true;
                for (const Span& sp : sf.spans) {
                    const bool right = sp.x0 > X;
                    // A covered cell lies outside the spans, so this is the gap to the span's near
                    // edge. For X = 50 with spans 0 to 30 and 60 to 90, the gaps are 20 and 10,
                    // and the spill goes right.
                    const float d = right ? sp.x0 - X : X - sp.x1;
                    if (first || d < best) {
                        best = d;
                        dir = right ? 1.0f : -1.0f;
                        first = false;
                    }
                }
                spills.push_back(PileSpill{X, sf.y - v, v, dir});
                pile[i] = 0.0f;
                sf.settle_timer = std::max(sf.settle_timer, 1.0f);
                ++moved;
            }
        }

        // a fast window throws its petals off
        const float window_speed = tx::length(sf.velocity);
        if (is_window_id(sf.id) && n > 0 && window_speed > 70.0f) {
            // The chance per cell scales with the step: speed 160 gives 6 * s, and from 640 up it
            // stays at 24 * s.
            const float p = std::min(window_speed / 80.0f, 8.0f) * 3.0f * s;
            for (std::size_t i = 0; i < n; ++i) {
                if (!(pile[i] > 0.4f) || !common.rng.chance(p)) continue;
                // Takes half the cell but at least 0.4, and no more than it holds: 2 becomes 1,
                // and 0.5 becomes 0.1.
                pile[i] -= std::min(pile[i], std::max(pile[i] / 2.0f, 0.4f));
                flings.push_back(PetalFling{sf.velocity, cell_x(i), sf.y - pile[i], 1.0f});
            }
        }

        // a fast pointer sweeps a drift up
        if (pointer_speed > 140.0f && sf.y - 50.0f < py && py < sf.y + 14.0f && sf.x - 30.0f < px &&
            px < sf.x + sf.w + 30.0f) {
            const float push = tx::clampf(pointer_speed / 500.0f, 0.4f, 1.4f);
            for (std::size_t i = 0; i < n; ++i) {
                const float X = cell_x(i);
                const float off = std::fabs(X - px);
                if (!(off < 46.0f) || !(pile[i] > 0.5f) || !sf.spans_contain(X)) continue;
                // The share falls to nothing at 46 away. At speed 500, a cell of 4 at distance 23
                // loses 0.7.
                const float take = std::min(pile[i], 0.35f * pile[i] * (1.0f - off / 46.0f) * push);
                pile[i] -= take;
                // The pile shrinks whether or not a petal is thrown; small takes and failed rolls
                // simply thin it.
                if (take > 0.2f && common.rng.chance(0.55f))
                    flings.push_back(PetalFling{common.pointer.velocity, X, sf.y - pile[i], 1.0f});
            }
        }
    }
}

}  // namespace petalune
