// The World record's construction, its generator, the inputs and status, the surfaces with
// their sand columns and visible spans, and spilled sand.
#include "worlds/dustmere/world.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "base/random.h"

namespace dustmere {

std::size_t sand_columns(float w) {
    // The division runs in double, so ceil sees the width over 4 without float rounding. A width
    // of 10 gives 2.5, then 3, and 5 columns in the end, at offsets 0 to 16: the right edge still
    // has a column on both sides to interpolate between.
    const double cols = std::ceil(static_cast<double>(w) / SAND_STEP);
    // fmax returns its other argument for a NaN, so a NaN width counts as one column here, as zero
    // and negative widths do.
    const std::size_t n = tx::saturate_cast<std::size_t>(std::fmax(cols, 1.0));
    // The cap is applied before the two extra columns are added, so the sum can neither overflow
    // nor pass MAX_SAND_COLUMNS.
    return std::min(n, MAX_SAND_COLUMNS - 2) + 2;
}

float prop_footprint(PropKind kind) {
    for (const PropInfo& p : PROPS)
        if (p.kind == kind) return p.footprint;
    // A kind without a row in PROPS gets no width at all.
    return 0.0f;
}

float town_night(float hour) {
    float h = std::fmod(hour, 24.0f);
    // fmod keeps the sign of its argument, so an hour of -1 arrives here as -1 and becomes 23.
    if (h < 0.0f) h += 24.0f;
    if (h >= 7.0f && h < 18.5f) return 0.0f;
    // Two hours of dusk, so half a unit per hour: 19.5 gives 0.5. Dawn mirrors it, 5.5 giving
    // 0.75.
    if (h >= 18.5f && h < 20.5f) return (h - 18.5f) * 0.5f;
    if (h >= 5.0f && h < 7.0f) return 1.0f - (h - 5.0f) * 0.5f;
    // A NaN hour fails every comparison above and ends up here as full night.
    return 1.0f;
}

World World::create(float width, float height, std::uint64_t seed) {
    World w;
    // The columns need the ground's width, so they are made while the common record starts;
    // relayout follows because lookups such as visible_surface reject a surface without spans.
    w.common.start(width, height, seed, [width](Surface& ground) { ground.sand.assign(sand_columns(width), 0.0f); });
    w.relayout();
    return w;
}

Surface* World::find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }
const Surface* World::find_surface(std::uint64_t id) const {
    return tx::find_surface(std::span<const Surface>(common.surfaces), id);
}

const Surface* World::visible_surface(std::uint64_t id) const {
    for (const Surface& s : common.surfaces)
        if (s.id == id && s.seen && !s.spans.empty()) return &s;
    return nullptr;
}

bool World::one_stretch(std::uint64_t a, float xa, std::uint64_t b, float xb) const {
    // Two different surfaces never share a stretch, even where they overlap in x.
    const Surface* s = a == b ? visible_surface(a) : nullptr;
    if (s == nullptr) return false;
    const float lo = std::fmin(xa, xb), hi = std::fmax(xa, xb);
    // Both points must fit the same span, with 1 DIP of slack at its ends. With spans 0..300 and
    // 500..900, 100 and 299 share one; 100 and 600 do not.
    for (const Span& sp : s->spans)
        if (sp.x0 - 1.0f <= lo && hi <= sp.x1 + 1.0f) return true;
    return false;
}

// The pointer leads into the people vector, so adding or removing a person can invalidate it; keep
// the id across such calls.
Person* World::find_person(std::uint32_t id) {
    return tx::find_by_id(people, id);
}
const Person* World::find_person(std::uint32_t id) const {
    return tx::find_by_id(people, id);
}
Horse* World::find_horse(std::uint32_t id) {
    return tx::find_by_id(horses, id);
}
const Horse* World::find_horse(std::uint32_t id) const {
    return tx::find_by_id(horses, id);
}
Tumbleweed* World::find_tumbleweed(std::uint32_t id) {
    return tx::find_by_id(tumbleweeds, id);
}

tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Standoffs)] = standoffs;
    n[static_cast<std::size_t>(Status::Brawls)] = brawls;
    n[static_cast<std::size_t>(Status::Trains)] = trains;
    const float night = town_night(common.inputs.hour);
    // Night is tested first and the gap between the thresholds reports 0: at 19:30 the level is
    // 0.5 and gives 0, at 19:45 it is 0.625 and gives 2.
    n[static_cast<std::size_t>(Status::DayPart)] = night_enough(night) ? 2u : (day_enough(night) ? 1u : 0u);
    return n;
}

// --- surfaces --------------------------------------------------------------------------------

namespace {

// Columns resized to the surface's width; the new ones empty.
void fit_columns(Surface& s) { s.sand.resize(sand_columns(s.w), 0.0f); }

}  // namespace

void World::set_windows(std::span<const tx::WindowRect> list) {
    std::vector<Spill>& spills = scratch.spills;
    // The list keeps its storage between calls and window_closed fills the same one, so old lumps
    // must go first.
    spills.clear();
    tx::track_windows_into(
        common.surfaces, common.windows, list, common.clock, SURFACE_RULES,
        [&](Surface& s) { s.sand.assign(sand_columns(s.w), 0.0f); },
        [&](Surface& s, const tx::WindowRect& before, bool was_listed) {
            // A window listed again after an absence is where it now is: its people went down
            // to the ground line's height meanwhile and stay where they stood.
            if (was_listed) ride_window(s.id, s.x - before.x);
            float total = 0.0f;
            for (const float v : s.sand) total += v;
            // Without a real change of width, or with next to no sand, the cheaper branch below is
            // enough.
            if (std::fabs(s.w - before.w) > 0.5f && total > 0.5f) {
                // Resampled onto the new columns; what now lies beyond either end is shed.
                std::vector<float>& old = scratch.old_sand;
                old.assign(s.sand.begin(), s.sand.end());
                Surface was;
                // Only x and the columns are filled in, which is all that sand_depth reads.
                was.x = before.x;
                was.sand.swap(old);
                s.sand.assign(sand_columns(s.w), 0.0f);
                for (std::size_t j = 0; j < s.sand.size(); ++j) {
                    const float at = s.x + SAND_STEP * static_cast<float>(j);
                    // Columns outside the old extent stay at 0. If a window goes from x 100 to
                    // 140, its new column 0 takes the depth at old column 10.
                    if (at >= before.x && at <= before.x + before.w) s.sand[j] = sand_depth(was, at);
                }
                for (std::size_t k = 0; k < was.sand.size(); ++k) {
                    const float v = was.sand[k];
                    const float at = before.x + SAND_STEP * static_cast<float>(k);
                    // Heights up to 0.6 make no lump; past the new ends that sand simply
                    // disappears.
                    if (!(v > 0.6f)) continue;
                    if (at < s.x) spills.push_back({at, before.y - v, v, -1.0f});
                    else if (at > s.x + s.w) spills.push_back({at, before.y - v, v, 1.0f});
                }
                // Hands the storage back to the scratch list for the next resize.
                old.swap(was.sand);
            } else {
                // Columns count from the left edge, so a moved window carries its sand without any
                // copying.
                fit_columns(s);
            }
        });
    relayout();
    spill_sand(spills);
}

void World::ride_window(std::uint64_t id, float dx) {
    if (dx == 0.0f) return;
    for (Person& p : people) {
        if (p.surface_id != id) continue;
        p.x += dx;
        // A target on the screen is a place on the window and moves with it; the exits send_off
        // sets, -80 and width + 80, fail this test.
        if (p.target_x >= 0.0f && p.target_x <= common.width) p.target_x += dx;
    }
    if (brawl && brawl->surface_id == id) brawl->x += dx;
    if (fleeing_rider && fleeing_rider->surface_id == id) fleeing_rider->saloon_x += dx;
}

void World::window_closed(std::uint64_t id) {
    std::optional<Surface> removed = tx::take_closed(common.surfaces, id);
    if (!removed) return;
    std::vector<Spill>& spills = scratch.spills;
    spills.clear();
    for (std::size_t k = 0; k < removed->sand.size(); ++k) {
        const float v = removed->sand[k];
        // Even columns fly left and odd ones right, so the pile bursts both ways.
        if (v > 0.6f)
            spills.push_back({removed->x + SAND_STEP * static_cast<float>(k), removed->y - v, v, k % 2 == 0 ? -1.0f : 1.0f});
    }
    spill_sand(spills);
}

void World::refit_ground(Surface& ground) { fit_columns(ground); }

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

float World::stand_y_at(std::uint64_t id, float x, float fallback) const {
    // Being seen is enough here; a top wholly covered by other windows still gives a height. With
    // 10 DIPs of sand the feet stand 5 above the bare edge.
    for (const Surface& s : common.surfaces)
        if (s.id == id && s.seen) return s.y - 0.5f * sand_depth(s, x);
    return fallback;
}

void World::deposit_sand(Surface& s, float x, float amount) {
    const std::size_t n = s.sand.size();
    if (n == 0) return;
    const float p = (x - s.x) / SAND_STEP;
    // Sand left of the surface goes to the first column, and sand past its end to the last.
    const std::size_t k = std::min(p > 0.0f ? tx::saturate_cast<std::size_t>(p) : std::size_t{0}, n - 1);
    // The height is tested before adding, so a column can end above 22 by up to one deposit.
    if (s.sand[k] < 22.0f) {
        s.sand[k] += amount;
        return;
    }
    // A full column at either end drops the grain, which also keeps k - 1 and k + 1 in range
    // below.
    if (k == 0 || k + 1 >= n) return;
    // The position picks the side, so no random draw is used: x 10.0 gives 70, even, the left
    // neighbour; x 10.2 gives 71, odd, the right one.
    const std::int32_t parity = tx::saturate_cast<std::int32_t>(7.0f * x);
    s.sand[(parity & 1) != 0 ? k + 1 : k - 1] += 0.5f * amount;
}

void World::spill_sand(std::span<const Spill> spills) {
    // All lumps share this budget, so in a large spill the later ones may throw nothing.
    int budget = 150;
    for (const Spill& sp : spills) {
        if (!(sp.amount > 0.0f)) continue;
        // One grain per 1.6 DIPs of height, rounded up: a lump of 4 throws 3, and anything above
        // 6.4 throws 5.
        const int n = std::min(tx::saturate_cast<int>(std::ceil(sp.amount / 1.6f)), 5);
        for (int g = 0; g < n && budget > 0; ++g, --budget) {
            // Each draw is its own step in a fixed order; reordering them would change what a
            // given seed produces.
            const float speed_ = 60.0f + 170.0f * common.rng.next_f32();
            const float rise = 70.0f + 200.0f * common.rng.next_f32();
            const float bx = 0.3f * wind + speed_ * sp.dir, by = -rise;
            const float ox = 6.0f * common.rng.next_f32() - 3.0f, oy = 3.0f * common.rng.next_f32() - 2.0f;
            const float fx = 0.6f + 0.4f * common.rng.next_f32(), fy = 0.5f + 0.5f * common.rng.next_f32();
            const float size = 1.1f + 1.5f * common.rng.next_f32();
            const float phase = tx::TWO_PI * common.rng.next_f32();
            Particle p;
            p.x = sp.x + ox;
            p.y = sp.y + oy;
            p.vx = bx * fx;
            p.vy = by * fy;
            p.size = size;
            p.life = 99.0f;
            p.phase = phase;
            p.kind = ParticleKind::SpilledSand;
            add_particle(p);
        }
    }
}

// --- particles -------------------------------------------------------------------------------

bool World::add_particle(const Particle& p) {
    // A full list refuses the newcomer and leaves the older particles alone.
    if (particles.size() >= MAX_PARTICLES) return false;
    particles.push_back(p);
    return true;
}

void World::push_particle(ParticleKind kind, float x, float y, float vx, float vy, float size, float life,
                          std::uint8_t style) {
    Particle p;
    p.angle = tx::TWO_PI * common.rng.next_f32();
    p.spin = 8.0f * common.rng.next_f32() - 4.0f;
    p.phase = tx::TWO_PI * common.rng.next_f32();
    p.start(x, y, vx, vy, size, life);
    p.style = style;
    p.kind = kind;
    add_particle(p);
}

void World::dust_puffs(float x, float y, int n, float k) {
    for (int i = 0; i < n; ++i) {
        const float vx = (2.0f * common.rng.next_f32() - 1.0f) * 40.0f * k + 0.1f * wind;
        const float vy = -(5.0f + 29.0f * common.rng.next_f32()) * k;
        // Strength scales the speeds fully but the size only in part: at k 0.5 a puff has half the
        // speed and 0.8 of the size. The wind's share ignores k.
        const float size = (2.2f + 2.8f * common.rng.next_f32()) * (0.6f + 0.4f * k);
        const float ox = 8.0f * common.rng.next_f32() - 4.0f;
        const float life = 0.5f + 0.6f * common.rng.next_f32();
        push_particle(ParticleKind::DustPuff, x + ox, y, vx, vy, size, life, 0);
    }
}

}  // namespace dustmere
