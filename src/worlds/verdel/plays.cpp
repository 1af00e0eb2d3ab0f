#include "worlds/verdel/plays.h"

namespace verdel {

bool World::play(std::uint32_t) { return true; }
void World::spawn_flyer(bool) {}
void World::root_seed(std::size_t, float) {}
void drop_treat(World&) {}
bool start_window_race(World&) { return false; }
void end_race(World& world) { world.race_state = 255; }
std::optional<SurfacePoint> race_start_spot(const World&, std::uint64_t, bool) { return std::nullopt; }
std::optional<SidePoint> race_goal_point(const World&, std::uint64_t) { return std::nullopt; }
void burst_particles(World&, ParticleKind, float, float, std::size_t) {}
std::optional<Vec2> nearest_bubble(std::span<const Bubble>, float, float) { return std::nullopt; }
std::optional<Vec2> surface_point(std::span<const Surface>, std::uint64_t, float) { return std::nullopt; }
void step_timed_plays(World&, float) {}

}  // namespace verdel
