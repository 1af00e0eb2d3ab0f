// The World record's construction, its generator, the inputs, and the surfaces with their
// walkable spans.
#include "worlds/verdel/world.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "base/random.h"

namespace verdel {

// relayout follows start because the spans depend on the surfaces and the size that start has just
// been given.
World World::create(float width, float height, std::uint64_t seed) {
    World world;
    world.common.start(width, height, seed, [](Surface&) {});
    world.relayout();
    return world;
}

// Returns 0 by day and 1 at night, with smooth ramps from 18 to 21 and from 5 to 7. At 19 t is a
// third and the level about 0.26; at 6 it is 0.5.
float night_level(float hour) {
    float h = std::fmod(hour, 24.0f);
    // fmod keeps the sign of its input, so an hour of -1 becomes 23 here.
    if (h < 0.0f) h += 24.0f;
    if (!(h >= 0.0f && h < 24.0f)) h = 0.0f;  // NaN or rounding up to 24
    if (h >= 12.0f) {
        const float t = tx::clamp01((h - 18.0f) / 3.0f);
        return t * t * (3.0f - 2.0f * t);
    }
    const float t = tx::clamp01((h - 5.0f) / 2.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Blades and flowers are added up over covered surfaces too, so the numbers do not drop when a
// window hides some grass.
tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    for (const Surface& s : common.surfaces) {
        n[static_cast<std::size_t>(Status::Blades)] += s.blades.size();
        for (const Blade& b : s.blades) n[static_cast<std::size_t>(Status::Flowers)] += b.flower != Flower::None ? 1 : 0;
    }
    n[static_cast<std::size_t>(Status::Catches)] = catches;
    n[static_cast<std::size_t>(Status::Fetches)] = fetches;
    n[static_cast<std::size_t>(Status::BubblesPopped)] = bubbles_popped;
    n[static_cast<std::size_t>(Status::Scuffles)] = scuffles;
    n[static_cast<std::size_t>(Status::Streak)] = streak;
    return n;
}

bool World::hit_test(float x, float y) const {
    if (ball && in_ball_reach(*ball, x, y)) return true;
    for (const Pet& p : pets)
        if (in_pet_box(p, x, y)) return true;
    return false;
}

// The spans are laid out again after the tracking, since a window that moved, opened or closed can
// cover or free parts of the others.
void World::set_windows(std::span<const tx::WindowRect> windows) {
    tx::track_windows_into(common.surfaces, common.windows, windows, common.clock, SURFACE_RULES, [&](Surface& s) {
        // The pets look at the newest only; a display scanned but not stepped (paused, covered)
        // would otherwise keep an id for every window it saw open.
        if (common.clock > 5.0) new_window_ids.assign(1, s.id);
    });
    relayout();
}

void World::window_closed(std::uint64_t id) {
    std::optional<Surface> removed = tx::take_closed(common.surfaces, id);
    if (!removed) return;
    // Its grass flies off over the whole on-screen width, also where another window covered it.
    removed->spans.assign(1, tx::visible_stretch(*removed, common.width));
    // blades_to_particles ignores an unseen surface, so a covered window's grass would otherwise
    // disappear without clippings.
    removed->seen = true;
    blades_to_particles(*removed);
}

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

// The clippings are made before the blades are cleared because they copy position, size and colour
// from them. A covered surface loses its grass without any.
void World::mow() {
    for (Surface& s : common.surfaces) {
        if (s.seen) blades_to_particles(s);
        s.blades.clear();
        s.plants.clear();
        s.spawn_credit = 0.0f;
    }
}

void World::blades_to_particles(Surface& s) {
    if (particles.size() >= MAX_PARTICLES || s.blades.empty() || !s.seen) return;
    // Indexes of the qualifying blades; a mow of a full lawn has at most a few thousand.
    std::vector<std::uint32_t> picked;
    for (std::size_t i = 0; i < s.blades.size(); ++i) {
        const Blade& b = s.blades[i];
        if (b.growth > 0.2f && s.spans_contain(s.x + b.x)) picked.push_back(static_cast<std::uint32_t>(i));
    }
    if (picked.empty()) return;
    const std::size_t n = picked.size();
    // Both counts are at least 1 here, as the full and empty cases have returned, so the step
    // never divides by zero.
    const std::size_t m = std::min(MAX_PARTICLES - particles.size(), n);
    const std::size_t k = std::min<std::size_t>(m, 400);
    const float step = static_cast<float>(n) / static_cast<float>(k);
    for (std::size_t j = 0; j < k; ++j) {
        // Clippings are spread evenly over the blades instead of taken from the first 400. With
        // 1000 blades the step is 2.5, so j 1 takes index 2 and j 3 index 7. The limit n - 1
        // guards against rounding past the end.
        const std::size_t idx = std::min(tx::saturate_cast<std::size_t>(std::floor(static_cast<float>(j) * step)), n - 1);
        const Blade& b = s.blades[picked[idx]];
        const float u1 = common.rng.next_f32(), u2 = common.rng.next_f32(), u3 = common.rng.next_f32();
        Particle p;
        p.x = s.x + b.x;
        p.y = s.y - 0.5f * b.height * b.growth;
        p.vx = 140.0f * u1 - 70.0f;
        p.vy = 140.0f * u2 - 160.0f;
        p.life = 6.0f;
        p.angle = b.lean;
        p.spin = 12.0f * u3 - 6.0f;
        p.size = tx::clampf(b.height * b.growth * 0.6f, 4.0f, 12.0f);
        p.variant = b.colour;
        p.kind = ParticleKind::Clipping;
        particles.push_back(p);
    }
}

void World::push_particle(ParticleKind kind, float x, float y, float vx, float vy, float life, float size,
                          float variant) {
    // When the list is full the particle is dropped before the draws, so the random sequence
    // depends on how many particles exist.
    if (particles.size() >= MAX_PARTICLES) return;
    const float u1 = common.rng.next_f32(), u2 = common.rng.next_f32();
    Particle p;
    p.start(x, y, vx, vy, size, life);
    p.variant = variant;
    p.kind = kind;
    p.spin = 8.0f * u1 - 4.0f;
    p.angle = 6.0f * u2;
    particles.push_back(p);
}

std::optional<float> World::random_span_x(const Surface& s, float margin) { return tx::random_span_x(s, margin, common.rng); }

// Aims 110 above the pet, kept within the window's side. For a pet at 900 and a window from 700 to
// 1100 that is 790. A window from 400 to 600 gives 594, which is 306 away and over the limit of
// 240, so there is no start.
std::optional<float> climb_start(const Surface& window, float pet_y) {
    const float lo = window.y + 25.0f, hi = window.y + window.h - 6.0f;
    if (hi < lo) return std::nullopt;
    const float c = tx::clampf(pet_y - 110.0f, lo, hi);
    // c >= lo keeps it at least 25 DIPs below the top, so the 10-DIP rule always holds.
    if (!(pet_y - c <= 240.0f)) return std::nullopt;
    return c;
}

bool climb_side_usable(const World& world, float side_x, float pet_x) {
    return side_x >= 6.0f && side_x <= world.common.width - 6.0f && std::fabs(side_x - pet_x) <= 520.0f;
}

// Refills the caller's list with windows whose top is more than 50 above the pet and that offer a
// start height. One usable side is enough, measured 4 outside the window's edge.
void climb_candidates(const World& world, const Pet& pet, std::vector<std::uint64_t>& out) {
    out.clear();
    for (const Surface& s : world.common.surfaces) {
        if (!s.seen || !is_window_id(s.id) || s.spans.empty()) continue;
        if (!(s.y < pet.y - 50.0f) || !climb_start(s, pet.y)) continue;
        if (climb_side_usable(world, s.x - 4.0f, pet.x) || climb_side_usable(world, s.x + s.w + 4.0f, pet.x))
            out.push_back(s.id);
    }
}

}  // namespace verdel
