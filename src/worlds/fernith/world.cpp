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
    w.width = width;
    w.height = height;
    w.ground_y = height;
    w.rng = tx::rng_seed(seed);
    tx::rng_next_u64(w.rng);
    // The ground's seed comes from the state as it stands, without advancing it.
    std::uint64_t peek = w.rng;
    peek = (peek * tx::RNG_MULTIPLIER) >> 40;
    Surface ground;
    ground.id = GROUND_ID;
    ground.x = 0.0f;
    ground.y = height;
    ground.w = width;
    ground.h = 0.0f;
    ground.born = -1000.0;
    ground.seed = static_cast<float>(peek) * (1.0f / 16777216.0f) * 100.0f;
    ground.seen = 1;
    w.surfaces.push_back(std::move(ground));
    w.relayout();
    return w;
}

std::uint64_t World::next_u64() { return tx::rng_next_u64(rng); }

float World::next_f32() { return tx::rng_next_f32(rng); }

Dino* World::find_dino(std::uint32_t id) {
    return tx::find_by_id(dinos, id);
}

const Dino* World::find_dino(std::uint32_t id) const {
    return tx::find_by_id(dinos, id);
}

void World::set_inputs(const tx::FrameInputs& in) {
    hour = in.hour;
    idle_secs = in.idle_secs;
    speed = in.speed;
    power_factor = in.power_factor;
    focus = in.settings[Setting::Focus];
    dino_count = std::min(in.settings[Setting::Pet], MAX_DINO_COUNT);
    hunting = in.settings[Setting::Wildlife];
    weather = in.settings[Setting::Weather];
    events = in.settings[Setting::Events];
    battery = in.battery;
    on_mains = in.on_mains;
    sound_level = in.sound_level;
    mic_active = in.mic_active;
    autoplay = in.autoplay;
    cpu_load = in.cpu_load;
}

tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Meteors)] = meteors;
    n[static_cast<std::size_t>(Status::Hatched)] = hatched;
    n[static_cast<std::size_t>(Status::Hunts)] = hunts;
    n[static_cast<std::size_t>(Status::Climbs)] = climbs;
    return n;
}

void World::set_pointer_sample(float x, float y, bool on_monitor) {
    if (held != 0) return;
    pointer.sample(x, y, on_monitor, clock, ROW.hover, tx::SampleKind::Hover);
}

// --- surfaces ------------------------------------------------------------------------------

void World::set_windows(std::span<const tx::WindowRect> windows) {
    tx::track_windows_into(surfaces, window_rects, windows, clock, SURFACE_RULES, [&](Surface& s) {
        s.born = clock;
        s.seed = next_f32() * 100.0f;
    });
    relayout();
}

void World::window_closed(std::uint64_t id) {
    std::optional<Surface> removed = tx::take_closed(surfaces, id);
    if (!removed) return;
    const std::size_t n = std::min(removed->plants.size(), MAX_SHED_LEAVES);
    for (std::size_t i = 0; i < n; ++i) {
        const Plant& p = removed->plants[i];
        // The velocity is drawn even when the leaf finds no room.
        const float vx = next_f32() * 220.0f - 110.0f;
        const float vy = next_f32() * 160.0f - 200.0f;
        push_particle(ParticleKind::Leaf, removed->x + p.x, removed->y - 6.0f, vx, vy, 4.0f, 2.0f, p.phase);
    }
}

void World::set_ground(float y) {
    // A line that is no number keeps the last one; the clamp would put it at the monitor's top.
    if (!std::isfinite(y)) return;
    ground_y = tx::clampf(y, 0.0f, height);
    if (Surface* g = find_surface(GROUND_ID)) {
        g->x = 0.0f;
        g->y = ground_y;
        g->w = width;
        g->h = 0.0f;
    }
    relayout();
}

void World::relayout() { tx::expose_all_spans(surfaces, window_rects, width, height, SURFACE_RULES); }

std::optional<Span> span_holding(const Surface& s, float x, float slack) {
    for (const Span& sp : s.spans)
        if (sp.x0 - slack <= x && x <= sp.x1 + slack) return sp;
    return std::nullopt;
}

// --- particles -----------------------------------------------------------------------------

std::size_t World::particle_cap() const {
    return tx::saturate_cast<std::size_t>(1500.0f * tx::clampf(power_factor, 0.4f, 1.0f));
}

bool World::push_particle(ParticleKind kind, float x, float y, float vx, float vy, float life, float size,
                          float variant) {
    if (particles.size() >= particle_cap()) return false;
    Particle p;
    p.spin = next_f32() * 8.0f - 4.0f;
    p.angle = next_f32() * 6.0f;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.life = life;
    p.size = size;
    p.variant = variant;
    p.kind = kind;
    particles.push_back(p);
    return true;
}

}  // namespace fernith
