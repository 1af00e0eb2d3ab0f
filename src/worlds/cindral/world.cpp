// The World record's construction, its generator, the inputs and the status numbers.
#include "worlds/cindral/world.h"

#include <cmath>

#include "base/math.h"
#include "base/random.h"

namespace cindral {

World World::create(float width, float height, std::uint64_t seed) {
    World world;
    world.width = width;
    world.height = height;
    world.ground_y = height;
    world.rng = tx::rng_seed(seed);
    Surface floor;
    floor.id = GROUND_ID;
    floor.y = height;
    floor.w = width;
    floor.fill = 0.55f;
    const std::size_t n = std::min(std::max(tx::saturate_cast<std::size_t>(std::ceil(width / COLUMN_STEP)), std::size_t{1}), MAX_COLUMNS);
    floor.heights.assign(n + 1, 1.0f);
    floor.phase = 100.0f * world.rand();
    world.surfaces.push_back(std::move(floor));
    world.relayout();
    return world;
}

float World::rand() { return tx::rng_next_f32(rng); }
std::uint64_t World::rand_index(std::uint64_t n) { return tx::rng_next_u64(rng) % (n > 0 ? n : 1); }

Surface* World::find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(surfaces), id); }
const Surface* World::find_surface(std::uint64_t id) const { return tx::find_surface(std::span<const Surface>(surfaces), id); }

std::size_t World::particle_cap() const { return 0; }
void World::set_windows(std::span<const tx::WindowRect>) {}
void World::window_closed(std::uint64_t) {}
void World::set_ground(float) {}
void World::relayout() {}
void World::set_inputs(const tx::FrameInputs&) {}
void World::set_pointer_sample(float, float, bool) {}
bool World::pointer_down(float, float) { return false; }
void World::pointer_move(float, float) {}
void World::pointer_up(float, float) {}
bool World::hit_test(float, float) const { return false; }
bool World::holding() const { return false; }
bool World::play(std::uint32_t) { return true; }
std::span<const tx::PlayInfo> World::play_table() {
    static constexpr tx::PlayInfo PLAYS[] = {{3, true, tx::NEEDS_NOTHING}};
    return PLAYS;
}
void World::cool_and_reset() {}
tx::StatusNumbers World::status() const { return {}; }
void World::step(float) {}

}  // namespace cindral
