// The dinosaurs: the five species and their constants, the numbered states and intents, the
// Dino record, its egg, the small records through which dinosaurs act on each other within a
// frame (a blow, a warning, a met pair, the view of another), the big fight, the remains of a
// dead dinosaur, the drawn pose, and the body measures every part of the world shares.
// Coordinates are DIPs of the monitor, y down; a dinosaur's x, y is the point between its feet
// on the top edge of the surface it stands on. Times are seconds.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "base/climb.h"
#include "base/surfaces.h"

namespace fernith {

using tx::Span;
using tx::Vec2;

// A surface id that names no surface: `left_surface` of a dinosaur that left none.
inline constexpr std::uint64_t NO_SURFACE = 0xFFFFFFFFFFFFFFFEull;

enum class Species : std::uint8_t {
    TRex = 0,         // big predator, shown as "T. rex"
    Longneck = 1,     // the tallest plant eater; a grown one (growth above 0.5) lives on the ground line
    Triceratops = 2,  // plant eater that stands its ground and fights back
    Pteranodon = 3,   // the flyer: perches on window tops, flies between them, eats carrion
    Raptor = 4,       // the smallest and fastest predator
};
inline constexpr std::size_t SPECIES_COUNT = 5;

inline constexpr std::size_t species_index(Species s) { return static_cast<std::size_t>(s); }

// The order in which the plan, the population upkeep and the clutch take the species; slot i
// of World::nest_deficit_secs is POPULATION_ORDER[i].
inline constexpr std::array<Species, SPECIES_COUNT> POPULATION_ORDER = {
    Species::TRex, Species::Longneck, Species::Triceratops, Species::Raptor, Species::Pteranodon};

// The constants of one species; one table for the simulation and the drawing.
struct SpeciesTraits {
    float body_length = 0.0f;     // DIPs at full size: spacing, fights, nests, hit boxes
    float body_height = 0.0f;     // DIPs at full size: hit boxes, drawing, the carried hang
    float walk_speed = 0.0f;      // DIPs/s
    float run_speed = 0.0f;       // DIPs/s: chases, fleeing, fights
    float climb_speed = 0.0f;     // DIPs/s up a window's side; 0 never climbs
    float growth_secs = 0.0f;     // seconds of growth time from growth 0 to 1
    float hunger_rate = 0.0f;     // hunger gained per second
    float food_reach = 0.0f;      // eating distance at full size
    float bite_reach = 0.0f;      // attack distance
    float hunt_damage = 0.0f;     // health a hunting bite takes at full size
    float counter_damage = 0.0f;  // health a counter-attack blow takes at full size
    float roam_chance = 0.0f;     // chance per decision to roam to another window top
    float gravity = 0.0f;         // DIPs/s^2 for falls and jumps
    std::uint8_t roam_attempts = 0;  // tries of one roam
    float jump_height = 0.0f;     // DIPs: a jump rises at most sqrt(scale) x this + 25
    float climb_rise = 0.0f;      // DIPs: a climb's leap rises at most sqrt(scale) x this + 120
    bool eats_meat = false;       // hunts, feeds on carcasses and dropped meat
    bool eats_plants = false;     // grazes ferns and dropped fern bundles
    // The drawing's: the lying figure's half length and hump height (also the skeleton's).
    float lying_length = 0.0f;
    float lying_hump = 0.0f;
};

inline constexpr std::array<SpeciesTraits, SPECIES_COUNT> SPECIES = {{
    // TRex
    {112.0f, 64.0f, 34.0f, 118.0f, 40.0f, 1500.0f, 0.004f, 112.0f, 46.0f, 0.3f, 0.165f, 0.18f, 850.0f, 4, 45.0f,
     40.5f, true, false, 50.0f, 15.0f},
    // Longneck
    {150.0f, 120.0f, 20.0f, 52.0f, 0.0f, 1800.0f, 0.006f, 0.0f, 60.0f, 0.2f, 0.11f, 0.12f, 700.0f, 16, 72.0f, 64.8f,
     false, true, 70.0f, 22.0f},
    // Triceratops
    {88.0f, 44.0f, 28.0f, 92.0f, 32.0f, 1100.0f, 0.006f, 88.0f, 40.0f, 0.24f, 0.132f, 0.18f, 850.0f, 4, 55.0f, 49.5f,
     false, true, 42.0f, 15.0f},
    // Pteranodon
    {70.0f, 26.0f, 30.0f, 60.0f, 0.0f, 800.0f, 0.006f, 70.0f, 20.0f, 0.04f, 0.022f, 0.12f, 850.0f, 16, 0.0f, 0.0f,
     false, false, 20.0f, 8.0f},
    // Raptor
    {52.0f, 30.0f, 55.0f, 185.0f, 105.0f, 700.0f, 0.004f, 52.0f, 26.0f, 0.11f, 0.0605f, 0.35f, 850.0f, 4, 190.0f,
     171.0f, true, false, 24.0f, 9.0f},
}};

inline constexpr const SpeciesTraits& traits(Species s) { return SPECIES[species_index(s)]; }

// A dinosaur's state; every part that animates, moves or draws a dinosaur switches on it.
enum class DinoState : std::uint8_t {
    Idle = 0,      // standing; its behaviour decides what is next
    Walk = 1,
    Run = 2,       // chase, stampede, a passer crossing the screen
    Graze = 3,     // eating ferns or a fern bundle
    Feed = 4,      // tearing at a carcass or meat (a Pteranodon also while perched on a carcass)
    Asleep = 5,
    Airborne = 6,  // jumping, falling, thrown or dropped: vx, vy and gravity
    Climb = 7,     // clinging to a window's side and climbing up
    Roar = 8,      // roar_secs opens the jaw
    Bite = 9,      // lunging bite (strike_secs 0.6)
    Charge = 10,   // charging or ramming; the fighters' charge and shove
    Recoil = 11,   // knocked back, or cowering
    Fly = 12,      // Pteranodon in the air
    Perch = 13,    // Pteranodon resting on a window top
    Flee = 14,     // running from `threat`
    Hatch = 15,    // just hatched, wobbling for 1.2 s
    Alert = 16,    // startled or watching, head up
    Carried = 17,  // held by the pointer
};

// What a dinosaur's behaviour pursues, with the payload each uses.
enum class Intent : std::uint8_t {
    None = 0,
    EatFood = 1,      // graze ferns or go to a dropped food item: graze_x
    Hunt = 2,         // target = the prey's id
    FeedCarcass = 3,  // target = the carcass's id
    FightBack = 4,    // target = the attacker's id; spar
    WalkTo = 5,       // target_x, target_surface
    Follow = 6,       // target = the mate's id
};

inline bool is_one_of(DinoState s, std::initializer_list<DinoState> states) {
    for (const DinoState t : states)
        if (s == t) return true;
    return false;
}

// The pose a state calls for: plain numbers that the drawing turns into limbs, head and tail.
struct Pose {
    float stride = 0.0f;  // leg swing length; 0 keeps the feet planted
    float lift = 0.0f;    // how high a foot rises in its swing
    float phase = 0.0f;   // walk cycle angle, radians, kept in [0, 4 pi) (sin of it and of half of it hold)
    float bob = 0.0f;     // up-and-down offset of the body
    float breath = 0.0f;  // small wave that ripples neck and tail
    float head = 0.0f;    // head pitch: positive up, negative down
    float jaw = 0.0f;     // jaw opening 0..1
    float crouch = 0.0f;  // how far the body sinks and the eyes narrow
    float reach = 0.0f;   // forward stretch of the neck and head
    float lunge = 0.0f;   // shift of the whole body along its facing
    float sleep = 0.0f;   // 1 asleep, else 0; eased, it fades the sleeping figure
    bool asleep = false;    // in the asleep state
    bool dangling = false;  // the legs hang (airborne or carried)
};

// A place on a surface: the surface and an x relative to its left edge.
struct Spot {
    std::uint64_t surface = 0;
    float offset = 0.0f;
};

struct Dino {
    std::optional<Spot> perch;       // the Pteranodon's chosen place to land or rest
    std::optional<float> graze_x;    // absolute x of the fern it has chosen to eat
    Pose pose;                       // drawn this frame, eased toward its state's pose
    std::optional<tx::WallClimb> climb;  // the leap at a window's side and the climb up it
    Intent intent = Intent::None;
    bool spar = false;               // its counter-attacks cannot kill
    std::uint32_t target = 0;        // id of the dinosaur or carcass its intent is about
    float target_x = 0.0f;           // Intent::WalkTo: the absolute x of the destination
    std::uint64_t target_surface = 0;  // Intent::WalkTo: the destination's surface
    std::uint64_t surface = 0;       // the surface it stands on (0 the ground line)
    Vec2 threat;                     // the point it flees from
    std::uint64_t left_surface = NO_SURFACE;  // the surface it last jumped or was knocked off
    Vec2 flight_target;              // where a flying Pteranodon steers to
    std::uint32_t id = 0;            // unique within the World
    float growth = 0.0f;             // 0..1; adult at 0.35, may lay at 0.75
    float x = 0.0f, y = 0.0f;        // feet, absolute
    float vx = 0.0f, vy = 0.0f;      // DIPs/s while airborne or flying
    float offset = 0.0f;             // x relative to its surface's left edge
    float facing = 1.0f;             // +1 right, -1 left
    float state_secs = 0.0f;         // countdown of the current state (Intent::WalkTo lets it run below 0)
    double gait = 0.0;               // animation phase; grows with time and motion for days
    float health = 1.0f;             // 0..1; 0 dead
    float hunger = 0.0f;             // 0..1
    float energy = 0.0f;             // 0..1; falls while awake, rises while asleep
    float fear_secs = 0.0f;          // seconds of fleeing left
    float jump_cooldown = 0.0f;
    float no_catch_secs = 0.0f;      // while above 0 it falls through left_surface
    float attack_cooldown = 0.0f;
    float roar_secs = 0.0f;          // jaw opening of a roar
    float since_hurt = 9.0f;         // s since the last blow, held at a day
    float lay_cooldown = 0.0f;       // may go below 0
    float bite_secs = 0.0f;          // interval timer between mouthfuls
    float hunt_secs = 0.0f;          // time on the current hunt or counter-attack
    float think_secs = 1.0f;         // countdown to the next decision
    float alert = 0.0f;              // 0..1 head-up amount
    float neck = 1.0f;               // 1 upright, down to -0.72 lowered
    float neck_target = -0.72f;      // neck height to reach while grazing
    float seek_secs = 0.0f;          // time spent walking to food
    float strike_secs = 0.0f;        // countdown of the bite or ram animation
    float shove = 0.0f;              // sideways slide speed after a blow, DIPs/s
    float pass_speed = 0.0f;         // a passer's speed across the screen
    float limp_secs = 0.0f;
    float facing_smooth = 1.0f;      // facing eased for drawing
    float tilt = 0.0f;               // body tilt for drawing: +-pi/2 while climbing
    float glide = 0.0f;              // eased speed along its surface, DIPs/s
    float appear = 0.0f;             // 0..1 fade-in
    float fright_secs = 0.0f;        // time since its current flight began
    float squash = 0.0f;             // seconds of landing squash left
    bool passing = false;            // runs across the screen and is removed past the edge
    bool in_fight = false;           // one of the two fighters of the big fight
    bool locked = false;             // horns or jaws locked with the opponent
    bool posed = false;              // `pose` holds a pose
    bool meteor_roared = false;      // roared at the coming meteor
    Species species = Species::TRex;
    DinoState state = DinoState::Idle;
};

struct Egg {
    std::uint64_t surface = 0;  // the surface it lies on
    float offset = 0.0f;        // x relative to that surface's left edge
    float x = 0.0f, y = 0.0f;   // kept on the surface's top edge
    float hatch_secs = 0.0f;    // until it hatches
    float age = 0.0f;           // since it was laid
    float wobble = 0.0f;        // 0..1, rises over its last 9 s
    float phase = 0.0f;         // 0..100, drawing variation
    Species species = Species::TRex;
};

// A blow queued by one dinosaur's behaviour, applied in the next creature update.
struct Hit {
    std::uint32_t target = 0;    // the dinosaur hit
    float amount = 0.0f;         // health removed
    float from_x = 0.0f;         // x of the attacker
    std::uint32_t attacker = 0;
    bool lethal = false;         // false: never takes health below 0.18
};

// A hunter's warning to its prey.
struct Alarm {
    std::uint32_t prey = 0;
    float from_x = 0.0f;
};

// Two dinosaurs that met; they do not meet again until secs runs out.
struct MetPair {
    std::uint32_t a = 0, b = 0;
    float secs = 0.0f;
};

// Another dinosaur as one sees it during the frame's pass (passers have none).
struct DinoView {
    std::uint64_t surface = 0;
    Span span;                 // the visible span of its surface that holds its x (1 DIP slack), else x -+ 1
    std::uint32_t id = 0;
    float growth = 0.0f;
    float x = 0.0f, y = 0.0f;
    float health = 0.0f;
    float length = 0.0f;       // its body length
    DinoState state = DinoState::Idle;
    Species species = Species::TRex;
};

enum class FightPhase : std::uint8_t {
    Advance = 0,  // advance and roar
    Charge = 1,
    Shove = 2,
    Recover = 3,
    None = 255,   // no fight
};

// The big fight between two dinosaurs (World::fight).
struct Fight {
    std::uint32_t a = 0;         // id of the first fighter
    std::uint32_t b = 0;         // id of the second
    float clock = 0.0f;          // seconds in the current phase
    float roll = 0.0f;           // below 0.4 the first wins, below 0.8 the second, else a draw
    float stamina_a = 1.0f;
    float stamina_b = 1.0f;
    float roar_at = -1.0f;       // `clock` when this bout's roars began; -1 before
    float drift = 0.0f;          // how far the locked pair has been pushed from clash_x
    float dust_secs = 0.0f;      // to the next burst of debris while locked
    float drift_dir = 0.0f;      // +1 the first fighter pushes, -1 the second
    float clash_x = 0.0f;        // where they met
    std::uint8_t bouts_done = 0;
    std::uint8_t bouts = 2;      // 2 or 3
    FightPhase phase = FightPhase::None;
};

// The remains of a dead dinosaur (at most MAX_CARCASSES).
struct Carcass {
    std::uint64_t surface = 0;  // the surface it lies on
    std::uint32_t id = 0;       // the dinosaur it was; a feeding dinosaur's target
    float offset = 0.0f;        // x relative to that surface's left edge
    float x = 0.0f, y = 0.0f;
    float growth = 0.0f;        // of the dead dinosaur (its drawn size)
    float meat = 0.0f;          // left; 0.4 + 0.6 scale when made
    float age = 0.0f;           // since death
    float facing = 1.0f;
    Species species = Species::TRex;
};

// A rectangle in which a press hits a dinosaur: |px - x| < half_width, top < py < bottom.
struct BodyBox {
    float x = 0.0f;
    float half_width = 0.0f;
    float top = 0.0f, bottom = 0.0f;
    bool contains(float px, float py) const { return std::abs(px - x) < half_width && top < py && py < bottom; }
};

// --- body metrics ------------------------------------------------------------------------
// Growth outside [0, 1] (and NaN) counts as the nearest end in every size measure.

// The size factor (0.7 s + 0.3) x 0.62 with s = clamp(growth, 0, 1)^0.8: 0.186 newborn, 0.62 adult.
float size_scale(float growth);
// scale x the species' body length.
float body_length(float growth, Species species);
// The walkable range on the span [lo, hi]: lo + half and hi - half with half = min(length / 2,
// (hi - lo) / 2), so on a span shorter than the body both are its middle.
float range_min(float growth, Species species, float lo, float hi);
float range_max(float growth, Species species, float lo, float hi);
// Along a surface, DIPs/s: (1.15 - 0.15 growth) x sqrt(scale) x the species' speed (the growth
// not clamped in the first factor), x 0.6 walking and x 0.5 running while it limps.
float walk_speed(const Dino& d);
float run_speed(const Dino& d);
// Where a press hits it; none for a dead dinosaur.
std::optional<BodyBox> body_box(const Dino& d);
// The pose of its state at the animation time t (the world clock).
Pose pose_for_state(const Dino& d, double t);

// sin(a) of a clock- or gait-driven angle in radians, reduced in double first.
float wave(double a);

inline bool eats_meat(Species s) { return traits(s).eats_meat; }
inline bool eats_plants(Species s) { return traits(s).eats_plants; }

}  // namespace fernith
