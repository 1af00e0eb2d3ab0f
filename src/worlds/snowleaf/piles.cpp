// Keeping the piles plausible each step: settling, melting an old season's pile, spilling what
// lies under a covering window towards the open stretch, shaking a fast-dragged window, the
// brush of a fast pointer, forgetting windows unseen for 15 minutes, and the particles all
// this sheds.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// +1 when the exposed span nearest to x lies to its right, -1 to its left (the earlier span on
// equal distances).
float toward_open(const Surface& s, float x) {
    // With spans 0 to 100 and 300 to 400, x = 180 is 80 px from the left one and 120 px from the
    // right one, so the answer is -1. Without spans it is 1. The caller asks only about covered
    // positions; inside a span the distance would turn negative.
    float best = 0.0f, dir = 1.0f;
    bool found = false;
    for (const Span& sp : s.spans) {
        float d = 0.0f, side = 0.0f;
        if (sp.x0 >= x) {
            d = sp.x0 - x;
            side = 1.0f;
        } else {
            d = x - sp.x1;
            side = -1.0f;
        }
        if (!found || d < best) {
            best = d;
            dir = side;
            found = true;
        }
    }
    return dir;
}

}  // namespace

// Walks the surfaces and changes their cells, but only notes what falls off in scratch.shed and
// scratch.spills. The particles are made at the end from those copied values, so it does not
// matter that a surface may have been forgotten in between.
void World::step_piles(float h) {
    StepScratch& sc = scratch;
    sc.shed.clear();
    sc.spills.clear();
    const float cap = pile_cap(intensity());
    const bool seen = common.pointer.seen;
    // An unseen pointer is parked far outside, so the brush test below fails without a check of
    // its own.
    const float px = seen ? common.pointer.x : -10000.0f, py = seen ? common.pointer.y : -10000.0f;
    const float pointer_speed = tx::length(common.pointer.velocity);

    for (Surface& s : common.surfaces) {
        // Window speed halves about every 0.12 seconds, so the shaking dies out soon after a drag
        // ends.
        const float decay = std::exp(-6.0f * h);
        s.velocity = s.velocity * decay;
        std::vector<float>& c = s.cells;
        const std::size_t n = c.size();
        const bool leaf = s.season == Season::Autumn;

        if (s.season != season_now) {
            // The old season's pile melts away, dropping bits as it goes.
            float sum = 0.0f;
            for (std::size_t i = 0; i < n; ++i) {
                // The constant 1.2 lets a cell reach zero in finite time; a purely proportional
                // loss would only approach it. A cell of depth 4 melts at 7.2 px per second.
                c[i] = std::max(0.0f, c[i] - h * (1.2f + 1.5f * c[i]));
                sum += c[i];
                if (c[i] > 1.0f && common.rng.next_f32() < 1.5f * h)
                    sc.shed.push_back(ShedPiece{s.cell_x(i), s.y - c[i], 0.0f, 0.0f, leaf, 0.7f});
            }
            // The surface joins the new season only once its whole pile has almost gone. Until
            // then the continue below keeps the old pile out of settling, spilling, shaking and
            // brushing.
            if (sum < 0.5f) s.season = season_now;
            continue;
        }

        s.jolt = std::max(s.jolt - h, 0.0f);
        s.relax_timer += h;
        // Cells under a covering window neither give nor receive in the passes below. A surface
        // not currently seen counts as exposed throughout.
        const auto exposed = [&](std::size_t i) { return !s.seen || s.spans_contain(s.cell_x(i)); };
        bool settled = false;
        // Settling runs at most once per 0.08 seconds. The timer restarts from zero, so a long
        // step yields a single pass and no burst of catching up.
        if (s.relax_timer > 0.08f) {
            s.relax_timer = 0.0f;
            settled = true;
            float limit = 2.6f;
            if (s.jolt > 0.0f) {
                limit = 0.78f;
                // Smoothing reads the depths from before the pass. Working in place would feed
                // each changed cell into its right neighbour and make the pile creep to one side.
                std::vector<float>& copy = sc.cells;
                copy.assign(c.begin(), c.end());
                for (std::size_t j = 1; j + 1 < n; ++j)
                    if (exposed(j - 1) && exposed(j) && exposed(j + 1))
                        c[j] += 0.24f * (copy[j - 1] + copy[j + 1] - 2.0f * copy[j]);
            }
            // Moves 0.4 of the excess over the limit downhill and keeps the total. Depths 8 and 3
            // with limit 2.6 exchange 0.4 * 2.4 = 0.96 and become 7.04 and 3.96. Writing i + 1 <
            // n, not i < n - 1, keeps an empty pile from wrapping the unsigned size.
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (!exposed(i) || !exposed(i + 1)) continue;
                const float d = c[i] - c[i + 1];
                if (!(std::fabs(d) > limit)) continue;
                const float m = 0.4f * (std::fabs(d) - limit) * (d < 0.0f ? -1.0f : 1.0f);
                c[i] -= m;
                c[i + 1] += m;
            }
            // Depth above the cap is halved away per pass and not handed to neighbours: with a cap
            // of 10, 14 becomes 12, then 11.
            for (float& v : c)
                if (v > cap) v -= 0.5f * (v - cap);
        }
        if (!s.seen) continue;

        // Covered spill, right after a settle pass.
        if (settled && !s.spans.empty()) {
            // At most 14 cells empty per pass, so a covered pile drains over several passes. Each
            // spill also keeps the jolt at one second or more, which lowers the slope limit for
            // the passes that follow.
            int spilled = 0;
            for (std::size_t i = 0; i < n && spilled < 14; ++i) {
                const float x = s.cell_x(i);
                if (!(c[i] > 0.6f) || !(x >= 0.0f && x <= common.width) || s.spans_contain(x)) continue;
                sc.spills.push_back(CoveredSpill{x, s.y - c[i], c[i], toward_open(s, x), leaf});
                c[i] = 0.0f;
                ++spilled;
                s.jolt = std::max(s.jolt, 1.0f);
            }
        }

        // A window dragged fast shakes its pile off.
        const float speed = tx::length(s.velocity);
        if (is_window_id(s.id) && speed > 70.0f) {
            // The chance grows with speed up to 640 px/s: at 160 px/s a cell sheds about 6 times a
            // second, at the ceiling about 24.
            const float chance = std::min(speed / 80.0f, 8.0f) * 3.0f * h;
            for (std::size_t i = 0; i < n; ++i) {
                if (!(c[i] > 0.4f) || !(common.rng.next_f32() < chance)) continue;
                // Takes half the cell, but at least 0.4 and not more than it holds, so thin
                // remains vanish quickly: a depth of 0.6 loses 0.4.
                const float m = std::min(c[i], std::max(0.5f * c[i], 0.4f));
                c[i] -= m;
                sc.shed.push_back(ShedPiece{s.cell_x(i), s.y - c[i], s.velocity.x, s.velocity.y, leaf, 1.0f});
            }
        }

        // A fast pointer brushes the pile.
        const float needed = leaf ? 140.0f : 380.0f;
        // The n > 0 test is needed because the cell loop below includes its upper index and would
        // touch a cell even in an empty pile.
        if (pointer_speed > needed && s.y - 50.0f < py && py < s.y + 14.0f && s.x - 30.0f < px && px < s.x + s.w + 30.0f &&
            n > 0) {
            const float k = leaf ? 0.35f : 0.08f;
            const float chance = leaf ? 0.55f : 0.28f;
            const float pace = tx::clampf(pointer_speed / 500.0f, 0.4f, 1.4f);
            const std::size_t lo = s.cell_index(px - 46.0f), hi = s.cell_index(px + 46.0f);
            for (std::size_t i = lo; i <= hi; ++i) {
                const float x = s.cell_x(i);
                const float off = std::fabs(x - px);
                if (!(off < 46.0f) || !(c[i] > 0.5f) || !exposed(i)) continue;
                // The bite fades to nothing 46 px from the pointer. Right under a pointer at 500
                // px/s, a leaf cell of depth 10 loses 3.5, a snow cell 0.8.
                const float m = std::min(c[i], k * c[i] * (1.0f - off / 46.0f) * pace);
                c[i] -= m;
                if (m > 0.2f && common.rng.next_f32() < chance)
                    sc.shed.push_back(ShedPiece{x, s.y - c[i], common.pointer.velocity.x, common.pointer.velocity.y, leaf, 1.0f});
            }
        }
    }

    // Kept outside the loop above, because removing surfaces there would invalidate the iteration
    // and the reference s.
    tx::forget_vanished(common.surfaces, h, SURFACE_RULES);

    for (const ShedPiece& p : sc.shed) {
        if (p.leaf)
            spawn_fall_particle(p.x, p.y, true, p.vx, p.vy, p.jitter);
        else
            spawn_snow_lump(p.x, p.y, p.vx, p.vy, p.jitter);
    }
    // One budget serves all spills of the step. Once it is used up, the remaining spills show no
    // particles, though their cells are already empty.
    int budget = SPILL_BUDGET;
    for (const CoveredSpill& sp : sc.spills) {
        // One piece per 1.5 px of depth, rounded up and limited to 3: depth 2 gives 2 pieces,
        // depth 6 gives 3.
        const int pieces = std::min(tx::saturate_cast<int>(std::ceil(sp.amount / 1.5f)), 3);
        for (int k = 0; k < pieces && budget > 0; ++k, --budget) {
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
            const float vx = 0.3f * wind_vx + sp.dir * (25.0f + 80.0f * r1), vy = -(25.0f + 80.0f * r2);
            if (sp.leaf) {
                Particle p = make_particle(ParticleKind::Leaf, sp.x, sp.y, vx, vy, 7.0f + 4.0f * r3, 99.0f);
                dress_leaf(p, 12.0f);
                push_particle(p);
            } else {
                Particle p = make_particle(ParticleKind::Lump, sp.x, sp.y, vx, vy, 2.4f + 1.6f * r3, 99.0f);
                p.phase = tx::TWO_PI * common.rng.next_f32();
                p.variant = 1;
                push_particle(p);
            }
        }
        if (budget <= 0) break;
    }
}

}  // namespace snowleaf
