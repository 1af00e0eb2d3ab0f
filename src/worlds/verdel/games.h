// The dog-and-cat games: the chase and scuffle, and the window race. Their records are
// World::game and World::race.
#pragma once

#include <cstddef>
#include <optional>

#include "worlds/verdel/pets.h"

namespace verdel {

struct World;
struct Surface;

// A running chase or scuffle goes on, or one starts by chance; the pet update runs it before
// the pets decide.
void update_game(World& world, float dt);

// The race's phases while a race runs, before the pets decide.
void update_race(World& world, float dt);

// Both pets (indexes into world.pets) start tumbling.
void start_scuffle(World& world, std::size_t a, std::size_t b);

// The tumble ends and the pets fly apart from the point (pet a's position when none).
struct GamePoint {
    float x = 0.0f, y = 0.0f;
};
void end_scuffle(World& world, std::size_t a, std::size_t b, std::optional<GamePoint> point);

// The decision list's game rule: the chaser or the chased pet's move.
Outcome chase_rule(World& world, Pet& p, Surface& surface);

// The decision list's race rule: the pets' part in a race that is not celebrating.
Outcome race_rule(World& world, Pet& p, Surface& surface);

}  // namespace verdel
