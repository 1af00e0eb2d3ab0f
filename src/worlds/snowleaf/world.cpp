// The World record's construction, its generator, inputs and status, and the surfaces: the
// window tops with their piles, their exposed spans and the questions the rest of the world
// asks about ledges.
#include "worlds/snowleaf/world.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"

namespace snowleaf {

// Builds the world and keeps its surfaces in step with the desktop's windows, then answers where
// things can lie, stand, land or be scooped. Window changes come in through set_windows and
// window_closed, which carry piles along, cut them into clumps or spill them as particles. Every
// pile must hold cell_count(w) cells, and relayout has to follow a change of windows, because the
// queries below trust the exposed spans it computes. Most queries skip surfaces whose window is
// not listed at the moment.
World World::create(float width, float height, std::uint64_t seed) {
    World w;
    w.common.start(width, height, seed, [width](Surface& ground) {
        ground.cells.assign(cell_count(width), 0.0f);
        ground.season = Season::Winter;
    });
    // The season is decided by the first inputs, from the real month and settings: a
    // world built in July must not start as winter and then fade into autumn.
    w.relayout();
    return w;
}

tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Gusts)] = gusts;
    n[static_cast<std::size_t>(Status::FlyBys)] = fly_bys;
    n[static_cast<std::size_t>(Status::ShootingStars)] = shooting_stars;
    n[static_cast<std::size_t>(Status::Season)] = season_bit(season_now);
    n[static_cast<std::size_t>(Status::Christmas)] = christmas() ? 1 : 0;
    return n;
}

bool World::holds_something() const {
    // A figure already let go is in figure_fall and does not count as held.
    return !common.hold.empty() || figure_drag.has_value() || hand.state != HandState::Empty;
}

// --- piles ---------------------------------------------------------------------------------

std::size_t cell_count(float w) {
    // Width 1000 gives 250 + 2 = 252 cells, width 0 gives 3. The two extra cells let depth_at
    // interpolate right up to the far edge. The limit is applied before adding 2, so a saturated
    // count cannot overflow.
    const double cells = std::ceil(static_cast<double>(w) / CELL_WIDTH);
    const std::size_t n = std::max<std::size_t>(tx::saturate_cast<std::size_t>(cells), 1);
    return std::min(n, MAX_CELLS - 2) + 2;
}

std::size_t Surface::cell_index(float ax) const {
    // This 0 is no valid index, so callers test for an empty pile before using it.
    if (cells.empty()) return 0;
    const std::size_t i = tx::saturate_cast<std::size_t>(std::floor((ax - x) / CELL_WIDTH));
    return std::min(i, cells.size() - 1);
}

float Surface::pile_sum() const {
    float sum = 0.0f;
    for (const float c : cells) sum += c;
    return sum;
}

// The pile keeps its place on the screen, not in the window: when the left edge moves from 0 to
// 100, new cell 0 takes the depth of old cell 25. Cells outside the old rectangle start bare, and
// old cells deeper than 0.6 outside the new one become clumps.
void Surface::resize_pile(const tx::WindowRect& before, std::vector<Clump>& out) {
    const std::vector<float> old = std::move(cells);
    const float old_x = before.x, old_w = before.w;
    cells.assign(cell_count(w), 0.0f);
    // The old pile's depth at p, sampled as depth_at samples it.
    const auto old_depth = [&](float p) {
        const float f = (p - old_x) / CELL_WIDTH;
        // Written as a negation so that a NaN also ends here, before the cast.
        if (!(f >= 0.0f)) return 0.0f;
        const std::size_t i = tx::saturate_cast<std::size_t>(f);
        if (i >= old.size()) return 0.0f;
        const float c1 = i + 1 < old.size() ? old[i + 1] : 0.0f;
        return old[i] + (f - static_cast<float>(i)) * (c1 - old[i]);
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float p = cell_x(i);
        if (old_x <= p && p <= old_x + old_w) cells[i] = old_depth(p);
    }
    const bool leaf = season == Season::Autumn;
    for (std::size_t j = 0; j < old.size(); ++j) {
        if (!(old[j] > 0.6f)) continue;
        const float t = old_x + CELL_WIDTH * static_cast<float>(j);
        float dir = 0.0f, distance = 0.0f, cx = 0.0f;
        if (t < x) {
            dir = -1.0f;
            distance = x - t;
            cx = x - 4.0f;
        } else if (t > x + w) {
            dir = 1.0f;
            distance = t - (x + w);
            cx = x + w + 4.0f;
        } else {
            continue;
        }
        // Farther cells go later, with a small stagger between neighbours. Narrowing 0..400 to
        // 0..300 puts cell 80 at 320, 20 DIPs out: 0.08 + 20 / 56 gives about 0.44 s. The delay
        // stays below 0.72 s.
        const float stagger = std::fmod(0.037f * static_cast<float>(j), 0.12f);
        out.push_back(Clump{cx, y, old[j], dir, stagger + std::min(distance / 56.0f, 0.6f), leaf});
    }
    jolt = 1.8f;
}

// --- surfaces ------------------------------------------------------------------------------

Surface* World::find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }

const Surface* World::find_surface(std::uint64_t id) const {
    return tx::find_surface(std::span<const Surface>(common.surfaces), id);
}

// The pointer goes into common.surfaces, so it is good only until that list changes.
const Surface* World::find_live(std::uint64_t id) const {
    for (const Surface& s : common.surfaces)
        if (s.id == id && s.seen) return &s;
    return nullptr;
}

Surface* World::find_live(std::uint64_t id) {
    for (Surface& s : common.surfaces)
        if (s.id == id && s.seen) return &s;
    return nullptr;
}

// Clumps are gathered in scratch while the surfaces are being tracked and join the world's list
// afterwards.
void World::set_windows(std::span<const tx::WindowRect> windows) {
    std::vector<Clump>& collected = scratch.clumps;
    collected.clear();
    tx::track_windows_into(
        common.surfaces, common.windows, windows, common.clock, SURFACE_RULES,
        [&](Surface& s) {
            s.cells.assign(cell_count(s.w), 0.0f);
            s.season = season_now;
        },
        [&](Surface& s, const tx::WindowRect& before, bool) {
            // Only a real change of width with something on the ledge is resampled. Otherwise the
            // cells stay as they are, and since they count from the window's left edge, the pile
            // travels with a moved window.
            if (std::fabs(s.w - before.w) > 0.5f && s.pile_sum() > 0.5f)
                s.resize_pile(before, collected);
            else
                s.cells.resize(cell_count(s.w), 0.0f);
        });
    relayout();
    for (const Clump& c : collected) {
        // Clumps past the limit are dropped; their depth has already left the pile.
        if (clumps.size() >= MAX_CLUMPS) break;
        clumps.push_back(c);
    }
}

void World::window_closed(std::uint64_t id) {
    std::optional<Surface> gone = tx::take_closed(common.surfaces, id);
    if (!gone) return;
    // Trimming to 1900 leaves 300 places below MAX_PARTICLES, more than the 260 pieces spilled
    // below. With too few flakes and puffs to remove, the list stays longer.
    if (particles.size() > SPILL_TRIM) {
        // The oldest flakes and puffs make room for the pile.
        std::size_t excess = particles.size() - SPILL_TRIM;
        // The counter is captured by reference because the algorithm may copy the predicate.
        std::erase_if(particles, [&](const Particle& p) {
            if (excess == 0) return false;
            if (p.kind != ParticleKind::Snowflake && p.kind != ParticleKind::Puff) return false;
            --excess;
            return true;
        });
    }
    int budget = 260;
    for (std::size_t i = 0; i < gone->cells.size() && budget > 0; ++i) {
        const float depth = gone->cells[i];
        if (!(depth >= 0.6f)) continue;
        // Leaving out about one cell in ten breaks up the even row of pieces.
        if (!(common.rng.next_f32() < 0.9f)) continue;
        --budget;
        const float cx = gone->cell_x(i);
        if (!(cx >= 0.0f && cx <= common.width)) continue;
        // The pile's own season decides, not the one in force: snow may still lie there after a
        // change.
        if (gone->season == Season::Autumn)
            spawn_fall_particle(cx, gone->y - depth, true, 0.0f, 0.0f, 2.6f);
        else
            spawn_snow_lump(cx, gone->y - depth, 0.0f, 0.0f, 2.6f);
    }
}

// Reads common.width, which must already be the new one; depths stay at their cell and added cells
// are bare.
void World::refit_ground(Surface& ground) { ground.cells.resize(cell_count(common.width), 0.0f); }

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

std::optional<std::size_t> World::pile_at(float x, float y) const {
    for (std::size_t i = 0; i < common.surfaces.size(); ++i) {
        const Surface& s = common.surfaces[i];
        if (!s.seen || s.season != season_now || !(x >= s.x && x <= s.x + s.w) || !s.spans_contain(x)) continue;
        const float d = s.depth_at(x);
        // For a top at 500 and a depth of 10, y may lie between 474 and 506. The returned index
        // holds until the surface list changes.
        if (d >= 1.5f && s.y - d - 16.0f <= y && y <= s.y + 6.0f) return i;
    }
    return std::nullopt;
}

float World::floor_at(float x, float y) const {
    const Surface* ground = find_surface(GROUND_ID);
    float answer = ground != nullptr ? ground->y : common.height;
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !(x >= s.x && x <= s.x + s.w) || !s.spans_contain(x)) continue;
        const float top = s.y - 0.4f * s.depth_at(x);
        // Smaller y is higher, so min picks the highest top. From y = 800 a top at 720 counts and
        // one at 700 does not.
        if (top >= y - 90.0f) answer = std::min(answer, top);
    }
    return answer;
}

// The squirrel asks this at the end of its stretch: true makes it leap, false turns it back. dir
// must be +1 or -1, as it scales the probe distances.
bool World::ledge_ahead(std::span<const Surface> surfaces, float x, float y, float dir, std::uint64_t exclude_id) {
    for (const Surface& s : surfaces) {
        if (!s.seen || s.id == exclude_id || !(s.y > y + 12.0f && s.y < y + 460.0f)) continue;
        for (int k = 50; k <= 170; k += 20) {
            const float px = x + dir * static_cast<float>(k);
            if (px >= s.x && px <= s.x + s.w && s.spans_contain(px)) return true;
        }
    }
    return false;
}

// Tests the points half a width either side of the centre. At offset 30 on a window at x = 100, a
// snowman needs 112 and 148 exposed, while a tree needs 92 and 168 and is unsupported, 92 being
// off the window. When the state is Gone, x and y mean nothing.
Anchor World::figure_anchor(const Figure& f) const {
    const Surface* s = find_live(f.surface_id);
    if (s == nullptr) return Anchor{};
    const float x = s->x + f.offset;
    const float half = f.kind == FigureKind::Snowman ? SNOWMAN_HALF : 38.0f;
    const bool supported = s->spans_contain(x - half) && s->spans_contain(x + half);
    return Anchor{x, s->y - 0.4f * s->depth_at(x), supported ? Footing::Supported : Footing::Unsupported};
}

std::optional<World::SnowmanOn> World::snowman_on(std::uint64_t surface_id) const {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        if (f.built != 1 || f.kind != FigureKind::Snowman || !(f.topple < 0.0f) || f.surface_id != surface_id) continue;
        const Anchor a = figure_anchor(f);
        // Other snowmen with this surface id would have no live surface either, so the search can
        // end.
        if (a.state == Footing::Gone) return std::nullopt;
        return SnowmanOn{i, a.x, f.radii[0]};
    }
    return std::nullopt;
}

std::optional<std::size_t> World::nearest_loose_ball(std::uint64_t surface_id, float x, float lo, float hi) const {
    std::optional<std::size_t> best;
    float best_d = 0.0f;
    for (std::size_t i = 0; i < snowballs.size(); ++i) {
        const Snowball& b = snowballs[i];
        if (b.stacked || b.airborne || b.surface_id != surface_id || !(b.radius > 5.0f)) continue;
        // With lo = 100 and hi = 300 the centre must lie strictly between 120 and 280; a stretch
        // of 40 or less yields none.
        if (!(lo + 20.0f < b.x && b.x < hi - 20.0f)) continue;
        const float d = std::fabs(b.x - x);
        // The strict comparison keeps the earlier ball on a tie.
        if (!best || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

// Balls are named by id, as in the yeti's carry and target, because indices shift when the list
// loses one.
Snowball* World::find_ball(std::uint32_t id) {
    return tx::find_by_id(snowballs, id);
}

}  // namespace snowleaf
