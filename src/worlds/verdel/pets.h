// The dog and the cat: their record, their homes and the operations that move them and make
// them decide. World::update_pets (a member of World, world.h) runs them once per frame.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace verdel {

struct World;
struct Surface;

// A field that may name no pet holds an optional kind.
enum class PetKind : std::uint8_t { Dog = 0, Cat = 1 };

enum class PetState : std::uint8_t {
    Stand = 0,
    Walk = 1,      // toward goal_x at 42 DIPs/s
    Run = 2,       // at its kind's run_speed
    Sit = 3,
    Sleep = 4,
    Fly = 5,       // airborne under gravity
    Crouch = 6,
    Stalk = 7,     // creeps at 24 DIPs/s
    Eat = 8,
    Carried = 9,   // held by the pointer
    Scuffle = 10,  // moved by the game
    Activity = 11, // does `activity` until `timer` runs out
    Climb = 12,    // climbs a window's side
    Settle = 13,   // turns on the spot before sleeping
    Wake = 14,     // stretches after sleeping
};

// What a pet does in state Activity (and, as pending_activity, once its walk ends).
enum class PetActivity : std::uint8_t {
    None = 0,
    Dig = 1,           // the dog digs; a flower grows from the hole
    Spin = 2,          // the dog turns on the spot
    RollOver = 3,
    Linger = 4,        // the cat stands a while
    Sniff = 5,
    PlayBow = 6,
    Watch = 7,         // the music, the party or the fireworks
    Dance = 8,
    LookAtFriend = 9,
    Nuzzle = 10,
    WatchBird = 11,
    Bark = 12,
};

// The choices of the idle pick (Pet::choose_action); Pet::history keeps the last four.
enum class IdleAction : std::uint8_t {
    None = 0,             // an empty history entry
    Stroll = 1,           // to a random point of its own surface
    Sit = 2,
    Stand = 3,
    VisitWindow = 4,      // a random point of any window top
    VisitSurface = 5,     // a random point of any other surface
    PlayBow = 6,
    RollOver = 7,
    Zoomies = 8,
    Dig = 9,
    Spin = 10,
    Linger = 11,
    SniffFlower = 12,
    LookAtFriend = 13,    // walks beside the friend and looks at it
    FollowFriend = 14,    // walks behind the friend
    NuzzleFriend = 15,
    ClimbWindow = 16,
    BarkAtBird = 17,
    WatchBird = 18,
    LeapAtButterfly = 19,
    GoHome = 20,          // and looks at the friend there
};

// The sign shown above a pet while its expression_timer runs.
enum class Expression : std::uint8_t {
    None = 0,
    Heart = 1,
    Exclaim = 2,       // !
    Question = 3,      // ?
    Dizzy = 4,         // stars circling its head
    Note = 5,          // a music note
    BatteryEmpty = 6,
    Charging = 7,
};

// How far a pet is in getting onto a window's side.
enum class ClimbMode : std::uint8_t {
    Climbing = 0,      // state Climb: it goes up the side
    FlyingToSide = 1,  // leaping toward the side; climbs when its timer runs out
    None = 2,
};

// What Pet::walk_to_target did.
enum class WalkResult : std::uint8_t {
    Walking = 0,   // it walks toward the target, or arrived and started what follows
    Jumped = 1,    // a jump toward the target's surface started
    NoTarget = 2,
};

// A point on a surface: the surface id and x relative to its left end.
struct PetTarget {
    std::uint64_t surface = 0;
    float x = 0.0f;
};

// What a decision rule asks of the rest of the pet's frame.
enum class Outcome : std::uint8_t {
    Continue = 0,     // the rule did not apply; the next rule runs
    EndDecision = 1,  // the walk step follows
    EndFrame = 2,     // a jump started; the walk step is skipped
};

struct Pet {
    std::optional<PetTarget> target;  // walk target, possibly on another surface
    std::uint64_t climb_surface = 0;  // the window whose side it climbs
    float climb_side = 0.0f;          // -1 left side, +1 right side
    float climb_height = 0.0f;        // DIPs still below the window's top
    ClimbMode climb_mode = ClimbMode::None;
    std::uint64_t surface = 0;        // surface it stands on (or last stood on)
    std::uint64_t origin = 0;         // surface it last jumped from
    float x = 0.0f, y = 0.0f;         // the point between its feet, DIPs
    float vx = 0.0f, vy = 0.0f;       // DIPs/s
    float rel_x = 0.0f;               // along `surface` from its left end
    float goal_x = 0.0f;              // where it walks to along `surface`, same measure
    float facing = 1.0f;              // +1 right, -1 left
    float face = 1.0f;                // drawn mirror factor, eased toward facing by the step
    float tilt = 0.0f;                // drawn rotation, radians, eased by the step
    float leg_phase = 0.0f;           // radians, in [0, 2 pi)
    float tail_phase = 0.0f;          // radians, in [0, 2 pi)
    float tail_rate = 3.0f;           // tail_phase per second
    float timer = 1.0f;               // s left in the current state or activity
    float energy = 1.0f;              // 0..1
    float ball_wait = 0.0f;
    float jump_cooldown = 0.0f;
    float origin_ignore = 0.0f;       // s during which it cannot land back on `origin`
    float expression_timer = 0.0f;
    float deliver_x = 0.0f;           // where it carries the ball
    float stalk_time = 0.0f;          // s the resting pointer has been watched
    std::uint32_t ball_jumps = 0;     // leaps at a resting ball on a higher surface
    std::uint32_t zoomies = 0;        // laps left of a zoomies run
    float greet_cooldown = 8.0f;
    std::array<IdleAction, 4> history{};    // last idle actions, newest first
    float listening = 0.0f;           // 0..1, follows the microphone
    float welcome_timer = 0.0f;
    float speed_factor = 1.0f;        // drawn for a race, else 1
    float winner_timer = 0.0f;        // s the race winner's mark is shown
    float fetch_cooldown = 0.0f;
    PetKind kind = PetKind::Dog;
    bool placed = true;               // stands on a valid point (0 after a fall with nowhere to go)
    bool carrying = false;            // the ball is in its mouth
    bool held = false;                // the user carries it
    bool bed_bound = false;    
    bool sleep_on_arrival = false;    
    Expression expression = Expression::None;
    PetActivity activity = PetActivity::None;          // what it does in state Activity
    PetActivity pending_activity = PetActivity::None;  // started when its walk ends
    PetState state = PetState::Stand;

    Pet clone() const { return *this; }

    // The per-pet update of one frame, on a copy that the caller writes back.
    static void update(World& world, Pet& p, float dt);
    // The state's own step and the decision list; EndFrame when a jump started.
    static Outcome decide(World& world, Pet& p, Surface& surface, float dt);
    // The weighted idle choice; true only when it started a jump.
    static bool choose_action(World& world, Pet& p, Surface& surface);
    // Where a pet of this kind goes to sleep.
    static std::optional<PetTarget> pick_destination(World& world, PetKind kind);
    // Follows `target`.
    static WalkResult walk_to_target(World& world, Pet& p, Surface& surface);
    // Reaches a point on any surface by a jump, a stepping stone or a climb.
    static bool go_to(World& world, Pet& p, std::uint64_t surface, float rel_x);
    static void jump_arc(World& world, Pet& p, std::uint64_t surface, float rel_x);
    static void launch(Pet& p, float x, float y, float t);
    static bool jump_to_window(World& world, Pet& p, std::uint64_t surface);
};

// One home spot per pet kind.
struct PetHome {
    std::uint64_t surface = 0;
    float x = 0.0f;           // relative to the surface's left end
    float half_width = 0.0f;  // dog 21.96, cat 18.3
    PetKind kind = PetKind::Dog;
};

// The windows the pet could climb onto, in surface order: the world's scratch list, good until
// the next call.
std::span<const std::uint64_t> jump_targets(World& world, const Pet& p);

// x lies at least 4 DIPs inside the ends of the pet's seen surface, inside a span, and the walk
// from the pet to x stays within that span.
bool reachable(const Pet& p, const Surface& surface, float x);

// Both absolute x lie in one span of the surface.
bool same_span(const Surface& surface, float a, float b);

std::vector<Pet> clone_pets(std::span<const Pet> pets);

// --- shared by the pet, ball and game files ------------------------------------------------

inline constexpr float PET_GRAVITY = 900.0f;  // DIPs/s^2

// What tells one pet kind from the other in numbers; the pet steps read them here, so a new
// kind is a new row and the compiler names every switch it must join.
struct PetTraits {
    std::uint8_t only_setting;  // the pets setting that shows this kind alone (3 shows both)
    float home_at;              // where its home stands, a share of the monitor's width
    float home_half_width;      // DIPs
    float climb_speed;          // up a window's side, DIPs/s
    float run_speed;            // DIPs/s
    float dance_chance;         // that it dances to music rather than watches
};

constexpr PetTraits pet_traits(PetKind kind) {
    switch (kind) {
        case PetKind::Dog: return {1, 0.1f, 21.96f, 125.0f, 160.0f, 0.4f};
        case PetKind::Cat: return {2, 0.9f, 18.3f, 162.5f, 175.0f, 0.3f};
    }
    return {1, 0.1f, 21.96f, 125.0f, 160.0f, 0.4f};
}

// The span that holds ax, widened by tol on both sides for the test.
std::optional<std::pair<float, float>> span_under(const Surface& s, float ax, float tol);

// The ground or the reserved floor id: where pets spawn and have their homes.
bool is_floor(const Surface& s);

// The home of that kind, or null.
const PetHome* home_of(const World& world, PetKind kind);

// The sign and its timer shown above the pet.
inline void show(Pet& p, Expression expression, float seconds) {
    p.expression = expression;
    p.expression_timer = seconds;
}
// Whether the pet's box (a little ahead of its feet, about its body's height) holds the point:
// what the pointer can grab, and what the overlay takes clicks for.
inline bool in_pet_box(const Pet& p, float x, float y) {
    return std::fabs(x - (p.x + 3.7f * p.facing)) < 25.9f && std::fabs(y - (p.y - 18.5f)) < 20.35f;
}
// Turns toward x when it lies more than 4 DIPs away.
inline void face_x(Pet& p, float x) {
    if (std::fabs(x - p.x) > 4.0f) p.facing = x >= p.x ? 1.0f : -1.0f;
}
// Turns with a leap's velocity when it is faster than 5 DIPs/s sideways.
inline void face_vx(Pet& p, float vx) {
    if (std::fabs(vx) > 5.0f) p.facing = vx >= 0.0f ? 1.0f : -1.0f;
}
// Leaves its surface with the velocity: a pounce, a leap or a hop with no landing held back.
inline void leap(Pet& p, float vx, float vy) {
    p.vx = vx;
    p.vy = vy;
    p.origin_ignore = 0.0f;
    p.origin = p.surface;
    face_vx(p, vx);
    p.state = PetState::Fly;
}
// Runs (or walks) toward the absolute x along the surface it stands on.
void run_to(Pet& p, const Surface& s, float x);
void walk_to(Pet& p, const Surface& s, float x);

// Seconds an activity lasts when it starts from the idle choice or a pending activity.
float activity_seconds(PetActivity activity);
// State Activity with that activity and its timer.
void start_activity(Pet& p, PetActivity activity);

// Loud music, a party or fireworks, or the race winner's celebration.
bool festive(const World& world);
// A race runs and is not yet celebrating its winner.
bool race_in_play(const World& world);
// Something that wakes a sleeping or settling pet.
bool wake_trigger(const World& world, const Pet& p);

}  // namespace verdel
