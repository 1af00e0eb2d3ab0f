// The ball, the treat and the pointer's part in them. The pointer operations themselves are
// members of World (world.h); the per-frame ball and treat steps and the catch run from the
// pet update.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "worlds/verdel/pets.h"

namespace verdel {

struct World;
struct Pet;

enum class BallState : std::uint8_t { Flying = 0, Resting = 1 };
enum class TreatState : std::uint8_t { Falling = 0, Lying = 1 };

// The World's optional ball; it exists while at least one pet does.
struct Ball {
    BallState state = BallState::Flying;
    std::uint64_t surface = 0;    // surface id it rests on (valid while resting)
    float x = 0.0f, y = 0.0f;     // centre, DIPs
    float vx = 0.0f, vy = 0.0f;   // DIPs/s
    float radius = 6.0f;          // DIPs
    float spin = 0.0f;            // roll angle, radians, in [0, 2 pi)
    float rel_x = 0.0f;           // x along `surface` while resting
    float kick_cooldown = 0.0f;   // s until the pointer can kick it again
    float still_time = 0.0f;      // s it has rested without rolling
    float nudge = 0.0f;           // roll direction given after lying still too long: +1, -1, 0 none
    float claim_cooldown = 0.0f;  // s during which no pet may pick it up
    bool held = false;            // held by the pointer
    bool carried = false;         // in a pet's mouth
    bool thrown = false;          // a fast throw or kick that has not touched a surface yet
    std::optional<PetKind> carrier;  // kind of the pet that has it
};

// Whether the point lies within grabbing reach of the ball: its radius and 10 DIPs more.
inline bool in_ball_reach(const Ball& b, float x, float y) {
    const float dx = x - b.x, dy = y - b.y;
    return std::sqrt(dx * dx + dy * dy) < b.radius + 10.0f;
}

// The treat that the treat play drops; gone after 120 s or when eaten.
struct Treat {
    TreatState state = TreatState::Falling;
    std::uint64_t surface = 0;  // surface id it lies on (valid while lying)
    float x = 0.0f, y = 0.0f;   // DIPs
    float vy = 0.0f;            // DIPs/s
    float rel_x = 0.0f;         // x along `surface` while lying
    float age = 0.0f;           // s since it was dropped
    PetKind kind = PetKind::Dog;  // the pet kind it was meant for (the cat's a fish, else a bone)
};

// A new flying ball above the first pet, when there is none and a pet exists.
void make_ball(World& world);

// The ball's motion after all pets have moved (kick, flight, landing, rolling).
void update_ball(World& world, float dt);

// The treat's fall, landing and expiry.
void update_treat(World& world, float dt);

// A pet in flight that does not carry the ball catches it when its mouth is close enough.
void catch_ball(World& world, Pet& pet);

// End of a carrying pet's update: the ball sits in its mouth, or the pet lets go.
void hold_ball_in_mouth(World& world, Pet& pet);

}  // namespace verdel
