// The World record's construction, its generator, the inputs and status, the surfaces with
// their visible spans, the particle cap and the night.
#include "worlds/fernith/world.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "base/random.h"

namespace fernith {

World World::create(float width, float height, std::uint64_t seed) {
    World w;
    w.common.start(width, height, seed, [&w](Surface& ground) {
        ground.born = -1000.0;
        ground.seed = w.common.rng.next_f32() * 100.0f;
    });
    // Gives the ground its visible spans at once, so they exist before the first window list
    // arrives.
    w.relayout();
    return w;
}

Dino* World::find_dino(std::uint32_t id) {
    return tx::find_by_id(dinos, id);
}

const Dino* World::find_dino(std::uint32_t id) const {
    return tx::find_by_id(dinos, id);
}

tx::StatusNumbers World::status() const {
    // Value-initialised, so a slot that no Status below fills reads zero.
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Meteors)] = meteors;
    n[static_cast<std::size_t>(Status::Hatched)] = hatched;
    n[static_cast<std::size_t>(Status::Hunts)] = hunts;
    n[static_cast<std::size_t>(Status::Climbs)] = climbs;
    return n;
}

// --- surfaces ------------------------------------------------------------------------------

void World::set_windows(std::span<const tx::WindowRect> windows) {
    // The callback sets up a surface when it appears. Its seed comes from the shared generator, so
    // a new window shifts every later random draw.
    tx::track_windows_into(common.surfaces, common.windows, windows, common.clock, SURFACE_RULES, [&](Surface& s) {
        s.born = common.clock;
        s.seed = common.rng.next_f32() * 100.0f;
    });
    relayout();
}

void World::window_closed(std::uint64_t id) {
    // The surface is taken out whole, so its ferns can still be read below after it has left the
    // list. An unknown id ends here, before anything is drawn.
    std::optional<Surface> removed = tx::take_closed(common.surfaces, id);
    if (!removed) return;
    // A surface with 120 ferns sheds leaves from its first 90 only.
    const std::size_t n = std::min(removed->plants.size(), MAX_SHED_LEAVES);
    for (std::size_t i = 0; i < n; ++i) {
        const Plant& p = removed->plants[i];
        // The velocity is drawn even when the leaf finds no room.
        const float vx = common.rng.next_f32() * 220.0f - 110.0f;
        // Gives -200 to -40 DIPs/s; y grows downwards, so every leaf starts by rising.
        const float vy = common.rng.next_f32() * 160.0f - 200.0f;
        push_particle(ParticleKind::Leaf, removed->x + p.x, removed->y - 6.0f, vx, vy, 4.0f, 2.0f, p.phase);
    }
}

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

// With a span of 100 to 200 and a slack of 5, any x from 95 to 205 matches. Where widened spans
// overlap, the earlier one in the list wins.
std::optional<Span> span_holding(const Surface& s, float x, float slack) {
    for (const Span& sp : s.spans)
        if (sp.x0 - slack <= x && x <= sp.x1 + slack) return sp;
    return std::nullopt;
}

// --- particles -----------------------------------------------------------------------------

std::size_t World::particle_cap() const {
    return tx::saturate_cast<std::size_t>(1500.0f * tx::clampf(common.inputs.power_factor, 0.4f, 1.0f));
}

bool World::push_particle(ParticleKind kind, float x, float y, float vx, float vy, float life, float size,
                          float variant) {
    // Not an equality test: a falling power factor can drop the cap below the current count, say
    // from 1500 to 750 at 0.5. Existing particles stay and new ones are refused until enough have
    // gone.
    if (particles.size() >= particle_cap()) return false;
    Particle p;
    p.spin = common.rng.next_f32() * 8.0f - 4.0f;
    p.angle = common.rng.next_f32() * 6.0f;
    p.start(x, y, vx, vy, size, life);
    p.variant = variant;
    p.kind = kind;
    particles.push_back(p);
    return true;
}

}  // namespace fernith
