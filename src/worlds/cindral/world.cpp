// The World record's construction, the inputs and the status numbers; the pools
// kept in step with the desktop's windows (leading a dragged window, resampled and spilling when
// one shrinks, spilling when one closes); the operations on pools and spans the rest shares.
#include "worlds/cindral/world.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "base/random.h"
#include "worlds/cindral/pools.h"

namespace cindral {

std::size_t column_count(float w) {
    const std::size_t n = std::max(tx::saturate_cast<std::size_t>(std::ceil(w / COLUMN_STEP)), std::size_t{1});
    return std::min(n, MAX_COLUMNS) + 1;
}

World World::create(float width, float height, std::uint64_t seed) {
    World world;
    world.common.start(width, height, seed, [&world, width](Surface& floor) {
        floor.fill = 0.55f;
        floor.heights.assign(column_count(width), 1.0f);
        floor.phase = 100.0f * world.common.rng.next_f32();
    });
    world.relayout();
    return world;
}

Surface* World::find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }

const Surface* World::find_surface(std::uint64_t id) const {
    return tx::find_surface(std::span<const Surface>(common.surfaces), id);
}

std::size_t World::particle_cap() const {
    return tx::saturate_cast<std::size_t>(PARTICLE_CAP * tx::clampf(common.inputs.power_factor, 0.4f, 1.0f));
}

tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Eruptions)] = eruptions;
    n[static_cast<std::size_t>(Status::Meteors)] = meteors;
    n[static_cast<std::size_t>(Status::Spills)] = spills;
    n[static_cast<std::size_t>(Status::BatCatches)] = bat_catches;
    return n;
}

// --- pools and window sync -------------------------------------------------------------------

namespace {

// The columns of a pool whose window changed from `before` to its new rectangle, resampled
// from the old ones: where the old pool did not reach a column starts shallow (0.3), and the
// lava of an edge that moved inwards heaps up at that end.
void resample_columns(Surface& s, const tx::WindowRect& before, std::vector<float>& old, float left, float right) {
    old.assign(s.heights.begin(), s.heights.end());
    const std::size_t n = column_count(s.w);
    s.heights.resize(n);
    const float shift = s.x - before.x;
    for (std::size_t k = 0; k < n; ++k) {
        const float g = COLUMN_STEP * static_cast<float>(k) + shift;
        if (g < 0.0f || g > before.w) {
            s.heights[k] = 0.3f;
            continue;
        }
        const float q = g / COLUMN_STEP;
        const std::size_t i = tx::saturate_cast<std::size_t>(std::floor(q));
        const std::size_t last = old.empty() ? 0 : old.size() - 1;
        const float a = old.empty() ? 1.0f : old[std::min(i, last)];
        const float b = old.empty() ? 1.0f : old[std::min(i + 1, last)];
        s.heights[k] = a + (b - a) * (q - static_cast<float>(i));
    }
    if (n > 3) {
        if (right > 0.0f)
            for (std::size_t k = n - 3; k < n; ++k) s.heights[k] = std::min(s.heights[k] + std::min(0.05f * right, 0.9f), 2.0f);
        if (left > 0.0f)
            for (std::size_t k = 0; k < 3; ++k) s.heights[k] = std::min(s.heights[k] + std::min(0.05f * left, 0.9f), 2.0f);
    }
}

// Each 7 DIPs the counter holds is one spill of that side; counts them and keeps the rest.
std::size_t take_spill_units(float& counter) {
    std::size_t units = 0;
    while (counter >= 7.0f && units < 4096) {
        counter -= 7.0f;
        ++units;
    }
    if (counter >= 7.0f) counter = std::isfinite(counter) ? std::fmod(counter, 7.0f) : 0.0f;
    return units;
}

}  // namespace

void World::set_windows(std::span<const tx::WindowRect> list) {
    const float bright = brightness();
    const std::size_t record_limit = particle_cap();
    scratch.spills.clear();
    tx::track_windows_into(
        common.surfaces, common.windows, list, common.clock, SURFACE_RULES,
        [&](Surface& s) {
            s.heights.assign(column_count(s.w), 1.0f);
            s.phase = 100.0f * common.rng.next_f32();
            // The greeting looks at the newest only; a display scanned but not stepped (paused,
            // covered) would otherwise keep an id for every window it saw open.
            if (common.clock > 5.0) new_windows.assign(1, s.id);
        },
        [&](Surface& s, const tx::WindowRect& before, bool was_listed) {
            if (!was_listed) return;  // back after an absence: the new rectangle as it is
            const float change = std::fabs(s.w - before.w);
            if (change > 0.3f) {
                const float right = std::max((before.x + before.w) - (s.x + s.w), 0.0f);
                const float left = std::max(s.x - before.x, 0.0f);
                resample_columns(s, before, scratch.heights, left, right);
                s.spill_left += left;
                s.spill_right += right;
                const float level = tx::clamp01(s.fill * bright);
                const std::size_t first = scratch.spills.size();
                for (std::size_t n = take_spill_units(s.spill_left); n > 0; --n)
                    if (level > 0.12f && scratch.spills.size() < record_limit)
                        scratch.spills.push_back(SpillRecord{before.x, s.x, s.y, level, true});
                for (std::size_t n = take_spill_units(s.spill_right); n > 0; --n)
                    if (level > 0.12f && scratch.spills.size() < record_limit)
                        scratch.spills.push_back(SpillRecord{s.x + s.w, before.x + before.w, s.y, level, false});
                if (scratch.spills.size() > first) ++spills;
            }
            if (change < 0.3f) {
                // A moved window's lava runs ahead of it by up to 28 DIPs on each axis.
                s.lead = {tx::clampf(0.04f * s.velocity.x, -28.0f, 28.0f), tx::clampf(0.04f * s.velocity.y, -28.0f, 28.0f)};
                s.x += s.lead.x;
                s.y += s.lead.y;
            }
        });
    relayout();
    for (const SpillRecord& rec : scratch.spills) {
        const float lo = std::min(rec.x_a, rec.x_b), hi = std::max(rec.x_a, rec.x_b);
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        spawn(ParticleKind::Drop, lo + r1 * (hi - lo), rec.y - 1.0f, (6.0f + 28.0f * r2) * (rec.left ? -1.0f : 1.0f),
              26.0f * r3, 6.0f, (0.5f + 0.5f * rec.level) * (1.6f + 1.4f * r4));
    }
}

void World::window_closed(std::uint64_t id) {
    const std::optional<Surface> removed = tx::take_closed(common.surfaces, id);
    if (!removed) return;
    // The lava spills over the whole top edge as it lay on the monitor, covered parts included.
    const tx::Span edge = tx::visible_stretch(*removed, common.width);
    const float length = edge.x1 - edge.x0;
    if (!(length > 0.0f)) return;
    ++spills;
    const std::size_t n = std::min<std::size_t>(std::max<std::size_t>(tx::saturate_cast<std::size_t>(std::floor(length / 18.0f)), 8), 120);
    for (std::size_t i = 0; i < n; ++i) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        spawn(ParticleKind::Drop, edge.x0 + r1 * length, removed->y, 180.0f * r2 - 90.0f + 0.3f * removed->velocity.x,
              60.0f * r3 - 60.0f, 6.0f, (1.6f + 1.1999999f * r4) * (removed->fill + 0.5f));
    }
}

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

// --- "Cool & reset" ----------------------------------------------------------------------------

void World::cool_and_reset() {
    for (Surface& s : common.surfaces) {
        s.fill = s.id == GROUND_ID ? 0.2f : 0.0f;
        s.drips.clear();
        s.ripples.clear();
        s.fall_head = {};
        s.fall_tail = {};
        s.falling = {};
        s.slosh = 0.0f;
    }
    flood = 0.0f;
    flood_timer = 0.0f;
    heat_boost = 0.0f;
    meteor_timer = 0.0f;
    eruption.state = EruptionState::Idle;
    particles.clear();
    bats.clear();
    for (Creature& c : creatures) {
        c.state = CreatureState::Idle;
        c.timer = 1.0f;
        c.alert = 0.0f;
        // Idle where it is: no climb, flight or trip left over for a later fall to finish.
        c.climb.reset();
        c.flight_target.reset();
        c.flying = false;
        c.travelling = false;
        c.vx = 0.0f;
        c.vy = 0.0f;
    }
    if (common.hold.kind == Hold::Fireball) common.hold.clear();
    fireball.reset();
    gem.reset();
    laser_timer = 0.0f;
    chase_timer = 0.0f;
}

// --- shared operations -----------------------------------------------------------------------

float pool_brightness(const World& world, const Surface& pool) { return tx::clamp01(world.brightness() * pool.fill); }

bool on_spans(const Surface& s, float x, float slack) {
    for (const Span& sp : s.spans)
        if (sp.x0 - slack <= x && x <= sp.x1 + slack) return true;
    return false;
}

float visible_width(const Surface& s) {
    float v = 0.0f;
    for (const Span& sp : s.spans) v += sp.x1 - sp.x0;
    return v;
}

float span_offer_total(const Surface& s, float inset) {
    float total = 0.0f;
    for (const Span& sp : s.spans) total += std::max(0.0f, (sp.x1 - sp.x0) - 2.0f * inset);
    return total;
}

std::optional<float> pick_in_spans(const Surface& s, float inset, float p) {
    for (const Span& sp : s.spans) {
        const float offer = std::max(0.0f, (sp.x1 - sp.x0) - 2.0f * inset);
        if (offer >= p) return sp.x0 + inset + p;
        p -= offer;
    }
    return std::nullopt;
}

float clamp_or_middle(float v, float lo, float hi) { return lo > hi ? 0.5f * (lo + hi) : tx::clampf(v, lo, hi); }

std::optional<float> nearest_standable_x(std::span<const Surface> surfaces, std::uint64_t id, float x) {
    const Surface* s = tx::find_surface(surfaces, id);
    if (s == nullptr || s->spans.empty()) return std::nullopt;
    std::optional<float> best;
    float best_distance = 0.0f;
    for (const Span& sp : s->spans) {
        const float lo = sp.x0 + 8.0f, hi = std::max(sp.x1 - 8.0f, lo);
        const float candidate = tx::clampf(x, lo, hi) - s->x;
        const float distance = std::fabs(s->x + candidate - x);
        if (!best || distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

std::optional<float> grab_height(const Surface& s, float y) {
    const float lo = s.y + 25.0f, hi = s.y + s.h - 6.0f;
    if (!(lo <= hi)) return std::nullopt;  // a window lower than 31 DIPs offers no grip
    const float g = tx::clampf(y - 60.0f, lo, hi);
    if (y - g > 150.0f || g < s.y + 10.0f) return std::nullopt;
    return g;
}

bool is_reachable_window(const Surface& s, float cx, float cy, float world_width) {
    if (!s.seen || !is_window_id(s.id) || s.spans.empty()) return false;
    if (!(s.y < cy - 80.0f) || !grab_height(s, cy)) return false;
    const auto usable = [&](float e) { return e >= 8.0f && e <= world_width - 8.0f && std::fabs(e - cx) <= 520.0f; };
    return usable(s.x - 4.0f) || usable(s.x + s.w + 4.0f);
}

}  // namespace cindral
