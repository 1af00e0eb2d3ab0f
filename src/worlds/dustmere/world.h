// The frontier town of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of the town's
// scaled clock; speeds DIPs/s. Every random choice draws from the World's own generator in
// program order, so two worlds built with the same seed and fed the same inputs evolve alike
// (seeds that differ only in their lowest bit, monitors 0 and 1, give the same sequence).
// Scenes name the people and horses they use by id, never by their place in a list: ids are
// never reused, and a scene whose person or horse is gone ends or skips it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/math.h"
#include "base/mesh.h"
#include "base/particle.h"
#include "base/pointer.h"
#include "base/random.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "base/world_types.h"
#include "worlds/dustmere/draw_scratch.h"
#include "worlds/dustmere/figures.h"
#include "worlds/dustmere/row.h"

namespace dustmere {

using tx::GROUND_ID;
using tx::Span;
using tx::Vec2;

// --- bounds ---------------------------------------------------------------------------------
inline constexpr std::size_t MAX_PARTICLES = 2600;
inline constexpr std::size_t MAX_PEOPLE = 64;        // spawn_person adds nobody beyond it
inline constexpr std::size_t MAX_TUMBLEWEEDS = 12;
inline constexpr std::size_t MAX_DUST_DEVILS = 8;
inline constexpr std::size_t MAX_VULTURES = 24;
inline constexpr std::size_t MAX_LEAVING_HORSES = 24;  // stampede and rider horses passing through
inline constexpr std::size_t MAX_BISON = 6;          // one herd: the play refuses while any runs
inline constexpr std::size_t MAX_VEHICLES = 2;       // one stagecoach and one train
inline constexpr std::uint8_t MAX_HORSE_SETTING = 8;
// A surface's sand columns: one every 4 DIPs, max(ceil(w / 4), 1) + 2 of them, never more.
inline constexpr std::size_t MAX_SAND_COLUMNS = 16386;
inline constexpr float SAND_STEP = 4.0f;             // DIPs between columns

// --- figure units ---------------------------------------------------------------------------
inline constexpr float PERSON_SCALE = 0.69552f;      // DIPs per figure unit of a townsperson
inline constexpr float HORSE_UNIT = 0.4968f;         // DIPs per horse unit at size 1
inline constexpr float HORSE_DRAW_SCALE = 0.5713201f;  // HORSE_UNIT x 1.15: draw_horse's size at size 1
inline constexpr float SHOULDER_HEIGHT = 34.776f;    // 50 figure units
inline constexpr float CHEST_HEIGHT = 27.8208f;      // 40 figure units
inline constexpr float MUZZLE_REACH = 22.95216f;     // 33 figure units
inline constexpr float CASING_HEIGHT = 33.38496f;    // 48 figure units
inline constexpr float HAT_HEIGHT = 55.6416f;        // 80 figure units
inline constexpr float WALK_OFF_SPEED = 33.12f;      // people leaving the screen, DIPs/s
inline constexpr float STEP_OFF_HOP = 120.0f;        // a person jumping off a window top, DIPs/s up

// The kit's surface numbers for the town: the 0.4 / 0.6 smoothing over at least 1/120 s,
// stretches wider than 2 DIPs, and 15 minutes for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 2.0f, 900.0f};

// A window's top edge, or the ground line (id 0, never removed): the kit's record with the sand
// on it. The kit's `seen` is the window's present flag (always 1 for the ground), `vanish_age`
// its missing seconds, `last_move` the clock of its last report and `velocity` its smoothed
// motion, damped every step.
struct Surface : tx::TrackedSurface {
    // Column i holds the pile height (DIPs) at x + 4 i; sand_columns(w) entries after every
    // change of the surface.
    std::vector<float> sand;
    float relax_timer = 0.0f;  // s since the last relaxation tick, 0..0.08
};

// max(ceil(w / 4), 1) + 2, saturating, at most MAX_SAND_COLUMNS; 3 for a width that is not
// a positive number.
std::size_t sand_columns(float w);
// The pile height at x on a surface, interpolated between its columns; 0 left of its start
// and beyond its last column. Inline: the frame and the landing grains read it thousands of
// times, and a column index truncates in 32 bits (any index past that saturates as before).
inline float sand_depth(const Surface& s, float x) {
    const float p = (x - s.x) / SAND_STEP;
    if (!(p >= 0.0f)) return 0.0f;
    const std::size_t i = p < 2147483648.0f ? static_cast<std::size_t>(static_cast<std::int32_t>(p))
                                            : tx::saturate_cast<std::size_t>(p);
    const float a = i < s.sand.size() ? s.sand[i] : 0.0f;
    const float b = i + 1 < s.sand.size() ? s.sand[i + 1] : 0.0f;
    return a + (p - static_cast<float>(i)) * (b - a);
}

// --- particles ------------------------------------------------------------------------------
enum class ParticleKind : std::uint8_t {
    BlownSand = 0,   // the wind and dust devils; lands in a column when near (depth > 0.5)
    DustPuff = 1,    // drifts with the wind and rises
    SpilledSand = 2, // shed by windows; falls and lands with three puffs
    Smoke = 3,       // locomotive, campfire
    Spark = 4,       // shots, campfire
    Ember = 5,       // campfire flames
    MusicNote = 6,   // the saloon, the brawl, a knock on the doors
    Star = 7,        // the brawl
    Casing = 8,      // shots; lands and lies
    Tracer = 9,      // a bullet's streak
    FlyingHat = 10,  // knocked off; lands and lies 3.5 s
    Debris = 11,     // the brawl: boots and fists
};

// Removed in the first step whose age exceeds life.
struct Particle : tx::ParticleCore {
    float angle = 0.0f;  // radians
    float spin = 0.0f;   // rad/s (stars, casings, hats, debris)
    float depth = 1.0f;  // nearness 0..1: blown sand 0.15..1 (at most 0.5 is far and never lands), else 1
    float phase = 0.0f;  // radians, for wobbles
    // Art variant by kind: puffs 0 dust, 1 gun smoke, 2 steam; notes bit 0 set: no flag; hats
    // the role_byte of the townsperson who lost it; debris 0 a boot, 1 a fist.
    std::uint8_t style = 0;
    ParticleKind kind = ParticleKind::BlownSand;
};

// --- scenery --------------------------------------------------------------------------------
enum class PropKind : std::uint8_t {
    Saloon = 0,
    Cactus = 1,    // variant 0 saguaro, 1 one arm, 2 prickly pear
    Barrel = 2,
    Trough = 3,
    Haystack = 4,  // with a pitchfork
    Skull = 5,
    Wagon = 6,
    Boulder = 7,
};

struct PropInfo {
    PropKind kind = PropKind::Saloon;
    std::uint8_t variant = 0;
    float spacing = 0.0f;    // half-width kept free of other props when placing
    float footprint = 0.0f;  // half-width that must stand on visible ground
};

// The catalogue: the saloon, then the nine smaller props place_scenery shuffles.
inline constexpr PropInfo PROPS[] = {
    {PropKind::Saloon, 0, 82.8f, 79.488f},   {PropKind::Cactus, 0, 26.0f, 10.8f},
    {PropKind::Cactus, 1, 24.0f, 10.8f},     {PropKind::Cactus, 2, 24.0f, 10.8f},
    {PropKind::Barrel, 0, 20.0f, 7.2f},      {PropKind::Trough, 0, 36.0f, 18.0f},
    {PropKind::Haystack, 0, 44.0f, 20.4f},   {PropKind::Skull, 0, 24.0f, 10.8f},
    {PropKind::Wagon, 0, 27.8208f, 25.8336f}, {PropKind::Boulder, 0, 22.0f, 9.6f},
};
// The footprint half-width of a kind (the cactus variants share one).
float prop_footprint(PropKind kind);

// The saloon or a smaller prop on the ground line.
struct ScenerySpot {
    std::uint64_t surface = GROUND_ID;  // the surface it stands on
    float x = 0.0f;                     // centre, offset from that surface's left end
    double born = 0.0;                  // clock at placement + 0.2 s per spot before it; the art pops it in
    float seed = 0.0f;                  // [0, 100) for the art's variations
    PropKind kind = PropKind::Saloon;
    std::uint8_t variant = 0;           // the cactus's 0..2; 0 for the others
};

// Where a spot stands now.
struct Anchor {
    float x = 0.0f, y = 0.0f;  // y: the surface's top less 0.45 of the sand there
    bool on_visible = false;   // both ends of its footprint lie in visible spans
};

// A point of the ground line's spans.
struct GroundPoint {
    std::uint64_t surface = GROUND_ID;
    float offset = 0.0f;  // from the surface's left end
};

// --- townsfolk ------------------------------------------------------------------------------
// The smoothed pose values and their targets are the figure's inputs (the drawing copies them
// into its pose record); scenes write the targets, the person step eases toward them.
struct Person {
    std::uint64_t surface_id = GROUND_ID;  // 0 the ground line
    // s left before a down person is removed: counts down only while down and above 0; -1
    // once run out; 0 when never set.
    float removal_timer = 0.0f;
    float mount_progress = 0.0f;  // 0..1 climbing onto a horse
    float slide_velocity = 0.0f;  // horizontal slide, DIPs/s (knock-backs, jumps)
    float hop_velocity = 0.0f;    // DIPs/s, positive upward
    float hop_height = 0.0f;      // DIPs above the feet line, 0 on the ground
    std::uint32_t id = 0;         // from next_id, shared with horses and tumbleweeds
    float x = 0.0f;               // the feet
    float y = 0.0f;               // feet line, recomputed every step
    float facing = 1.0f;          // +1 right, -1 left: the facing wanted
    float shown_facing = 1.0f;    // the facing the figure shows
    float turn_timer = -1.0f;     // -1 no turn; else the turn's progress 0..1 (a turn takes 0.34 s)
    float old_facing = 1.0f;      // shown facing when the running turn began
    float opacity = 0.0f;         // 0..1
    float scale = 1.0f;           // 1, 0.92 small, 0.86 the kid, or their product
    float speed = 0.0f;           // walking speed now
    float walk_phase = 0.0f;      // 0..1 stride cycle
    float gun = 0.0f;             // follows gun_target
    float aim = 0.0f;             // follows aim_target
    float aim_angle = 0.0f;       // radians, follows aim_angle_target the short way round
    float gun_kick = 0.0f;        // 1 at a shot, decays
    float muzzle_flash = 0.0f;    // 1 at a shot, decays
    float fall = 0.0f;            // 0..1
    float twitch = 0.0f;          // the hand's twitch during a stare-down, +-0.8
    float draw_hover = 0.0f;
    float arm_raise = 0.0f;
    float reach = 0.0f;
    float recoil = 0.0f;
    float duel_glare = 0.0f;
    float duel_stance = 0.0f;
    float blink_timer = 2.0f;     // s to the next blink; eyes shut below 0
    float gun_target = 0.0f;
    float aim_target = 0.0f;
    float aim_angle_target = 0.0f;
    float arm_raise_target = 0.0f;
    float reach_target = 0.0f;
    float recoil_target = 0.0f;
    float duel_stance_target = 0.0f;
    float duel_glare_target = 0.0f;
    float draw_hover_target = 0.0f;
    float fall_target = 0.0f;     // what fall follows while not falling
    float fall_clock = 0.0f;      // s since hit; above 0 while falling
    float target_x = 0.0f;        // where it walks to
    float walk_speed = 29.808f;   // DIPs/s
    float walk_off_clock = 0.0f;  // s spent walking off the screen (walking_off)
    Role role = Role::Sheriff;    // clothes and colours of the figure
    bool alive = true;            // standing; false once down
    bool small = false;           // the smaller middle gunman of a three-way standoff
    bool hat_on = true;
    // Once a scene let it go (send_off): it walks off the screen and is removed beyond it (or
    // fades out after 90 s); the person step owns it from then on.
    bool walking_off = false;
};

// --- horses ---------------------------------------------------------------------------------
enum class HorseState : std::uint8_t {
    Stand = 0,
    Walk = 1,
    Trot = 2,
    Gallop = 3,
    Rear = 4,
    Graze = 5,
    Airborne = 6,  // falling, jumping off a window or carried by the pointer
    Mad = 7,
};

struct Horse {
    std::uint64_t surface_id = GROUND_ID;
    std::uint32_t id = 0;          // from next_id
    float offset_x = 0.0f;         // x less its surface's left end (a leaving horse: its x)
    float x = 0.0f, y = 0.0f;      // the hooves
    float facing = 1.0f;           // +-1: wanted and moved in
    float shown_facing = 1.0f;
    float turn_progress = -1.0f;   // -1 no turn; else 0..1 (a turn takes 0.7 s)
    float old_facing = 1.0f;
    float flee_direction = 1.0f;   // +-1: where a rearing horse gallops off to
    float state_timer = 0.0f;      // s left in the state
    float speed = 0.0f;
    float target_speed = 0.0f;
    float gait_phase = 0.0f;       // 0..1
    float head_lower = 0.0f;       // 0 up .. 1 grazing
    float head_lower_target = 0.0f;
    float rear = 0.0f;             // 0..1
    float twitch = 0.0f;           // 0..3, recomputed each step
    float blink_timer = 2.0f;      // eyes shut below 0
    float air_vx = 0.0f, air_vy = 0.0f;  // airborne velocity; a leaving horse's air_vy is its lane offset
    float target_x = 0.0f;
    float spook_cooldown = 0.0f;
    float size = 1.0f;             // 1..1.12 (stampede 0.96..1.1, the rider's 1.05)
    float dust_timer = 0.0f;
    float kick = 0.0f;             // 0..1, the mad horse's kicks
    float toss = 0.0f;             // 0..1 head toss
    float collapse = 0.0f;         // 0..1, a shot horse
    float removal_timer = 0.0f;    // s before a shot horse goes
    float leave_y = 0.0f;          // lane of a leaving horse; 0 the ground line
    float leave_left = 0.0f, leave_right = 0.0f;  // the lane's x range when leave_y > 0
    float attention = 0.0f;        // 0..1 interest in the pointer
    float nuzzle_time = 0.0f;      // s the pointer rested at its nose
    float follow_cooldown = 0.0f;
    std::uint8_t coat = 0;         // 0..5
    std::optional<Role> rider;     // who sits in the saddle
    HorseState state = HorseState::Stand;
    bool dropped = false;          // once dropped by the pointer: lands on window tops, turns at span ends
    bool saddled = false;
    bool leaving = false;          // passes through along a lane and leaves
    bool shot = false;
    bool vultures_called = false;
};

// Half a horse's length, 46 horse units: 22.85..25.6 DIPs.
inline float horse_half_length(const Horse& h) { return 46.0f * HORSE_UNIT * h.size; }

// --- the standoff ---------------------------------------------------------------------------
enum class StandoffPhase : std::uint8_t { ToMarks = 0, StareDown = 1, Draw = 2, Shots = 3, Aftermath = 4, Finished = 5 };
enum class StandoffOutcome : std::uint8_t { OneWins = 0, AllFall = 1, NobodyFires = 2 };

struct StandoffShot {
    std::uint8_t shooter = 0;  // participant index
    std::uint8_t target = 0;   // participant index
    float time = 0.0f;         // s after the shots phase began
    bool hit = false;          // the shot hits its target
    bool fired = false;        // once due (fired or skipped)
};

struct Standoff {
    std::array<std::uint32_t, 3> participants{};  // person ids: left mark, right mark, middle
    std::uint8_t participant_count = 0;           // 2 (a duel) or 3
    std::array<StandoffShot, 4> shots{};          // the plan, filled at the draw
    std::uint8_t shot_count = 0;
    std::uint64_t surface_id = GROUND_ID;
    float clock = 0.0f;       // s since the phase began
    float centre_x = 0.0f;
    float stare_time = 7.0f;  // 7..10.5 s
    float age = 0.0f;         // s in the aftermath
    bool draw_requested = false;  // once the user pressed a townsperson in phase 0 or 1
    bool tumbleweed_sent = false;
    bool two_way = false;
    StandoffPhase phase = StandoffPhase::ToMarks;
    StandoffOutcome outcome = StandoffOutcome::OneWins;
};

// --- the saloon brawl ------------------------------------------------------------------------
enum class BrawlPhase : std::uint8_t { Cloud = 0, Aftermath = 1 };

struct Brawl {
    std::uint64_t surface_id = GROUND_ID;  // the saloon's surface
    float x = 0.0f;    // the cloud's centre
    float y = 0.0f;    // its feet line, refreshed while the cloud rolls
    float dir = 1.0f;  // rolling direction
    float age = 0.0f;  // s since the start
    BrawlPhase phase = BrawlPhase::Cloud;
};

// --- the fleeing rider ------------------------------------------------------------------------
enum class RiderPhase : std::uint8_t { RunToHorse = 0, Mount = 1, Rear = 2, Chase = 3, Return = 4 };

struct FleeingRider {
    std::uint64_t surface_id = GROUND_ID;       // the saloon's and the waiting horse's
    std::array<std::uint32_t, 2> chasers{};     // person ids, 0 until made
    float timer = 0.0f;                          // s in the phase
    std::uint32_t rider = 0;                     // the rider on foot; after a fall, the fallen rider
    std::uint32_t horse = 0;
    float hit_time = 0.0f;                       // chase time of the fall (0.9..1.5 s); -1 after it
    float saloon_x = 0.0f;                       // the door
    RiderPhase phase = RiderPhase::RunToHorse;
    Role rider_role = Role::Sheriff;
    std::uint8_t chaser_count = 0;               // 1 or 2
    std::uint8_t shots = 0;                      // fired so far in the chase, 0..9
    bool leapt = false;                          // the rider has leapt for the saddle
    bool rider_hit = false;                      // the rider will be shot off
    bool rider_down = false;                     // shot off: the chasers hold their fire
    bool vultures_called = false;                // to the fallen rider
};

// --- the mad horse ------------------------------------------------------------------------------
enum class MadPhase : std::uint8_t { WalkUp = 0, Stroke = 1, GoesMad = 2, Kicked = 3 };

struct MadHorse {
    bool active = false;
    std::uint32_t horse = 0;
    std::uint32_t person = 0;
    float timer = 0.0f;  // s in the phase
    MadPhase phase = MadPhase::WalkUp;
};

// --- things that cross the town -------------------------------------------------------------
enum class VehicleKind : std::uint8_t { Stagecoach = 0, Train = 1 };

inline constexpr float STAGECOACH_LENGTH = 168.912f;
// (cars x 94 + 190) x 0.6.
inline float train_length(std::uint8_t cars) { return (static_cast<float>(cars) * 94.0f + 190.0f) * 0.6f; }

struct Vehicle {
    float x = 0.0f;          // reference point on the ground line; the body trails toward -dir
    float dir = 1.0f;
    float speed = 0.0f;      // 160 the stagecoach, 130 the train
    float distance = 0.0f;   // travelled: turns the wheels
    float age = 0.0f;
    float smoke_timer = 0.0f;  // the train's next puff
    VehicleKind kind = VehicleKind::Stagecoach;
    std::uint8_t cars = 0;   // the train's 2..4
    bool whistled = true;    // the train blows once
    bool is_coach() const { return kind == VehicleKind::Stagecoach; }
    float length() const { return is_coach() ? STAGECOACH_LENGTH : train_length(cars); }
};

struct Bison {
    float x = 0.0f;
    float y = 0.0f;            // feet line, the ground's when made
    float dir = 1.0f;
    float speed = 0.0f;        // 78..98
    float gait_phase = 0.0f;   // 0..1, a cycle per 33.58368 DIPs
    float scale = 1.0f;        // about 1; 0.58 the calf
    float time_offset = 0.0f;  // 0..100, added to the clock by the drawing
    float dust_timer = 0.0f;
    float variant = 0.0f;      // 0..1
};

struct Tumbleweed {
    std::optional<std::uint64_t> surface;  // what it rolls on; none while in the air
    std::uint32_t id = 0;                  // from next_id; the pointer's grab names it
    float x = 0.0f, y = 0.0f;              // centre
    float vx = 0.0f, vy = 0.0f;
    float radius = 0.0f;                   // 11.4..19.2
    float spin = 0.0f;                     // rolling angle, kept in [0, 2 pi)
    float seed = 0.0f;                     // 0..100 for the drawing
    float hop_cooldown = 0.0f;
    double born = 0.0;
    bool held = false;
};

enum class VultureState : std::uint8_t { Circling = 0, Descending = 1, Landed = 2, Leaving = 3 };

struct Vulture {
    float cx = 0.0f, cy = 0.0f;  // centre of its circle
    float radius_x = 0.0f;       // 110..220 when made
    float radius_y = 0.0f;       // 26..50 when made, drawn flattened
    float angle = 0.0f;          // on the circle, radians, kept within one turn either way
    float turn_rate = 0.0f;      // rad/s, either sign
    float phase = 0.0f;          // 0..2 pi
    float life = 0.0f;           // s left circling or leaving; the perch time while landed
    double born = 0.0;
    float target_x = 0.0f, target_y = 0.0f;  // where it comes down
    float timer = 0.0f;          // s in the state (negative delays a descent)
    float leave_dir = 1.0f;      // +-1: the way it flies off; a landed bird's facing
    float peck = 0.0f;           // 0..1 while landed
    float start_cx = 0.0f, start_cy = 0.0f, start_radius_x = 0.0f;  // the circle when the descent began
    VultureState state = VultureState::Circling;
};

struct DustDevil {
    float x = 0.0f, y = 0.0f;  // foot of the whirl
    float age = 0.0f;
    float dir = 1.0f;
    float life = 14.0f;
};

struct Campfire {
    std::uint64_t surface_id = GROUND_ID;
    float offset = 0.0f;      // from the surface's left end: the fire rides its window
    float age = 0.0f;
    float duration = 50.0f;
};


// The town's night level of an hour (taken modulo 24, in f32): 0 by day (7:00 to 18:30), 1 at
// night, rising over 18:30..20:30 and falling over 5:00..7:00. Lights the scene and decides
// the day and night plays, the auto-play's list and the shell's part of the day.
float town_night(float hour);
// The part of the day by that level: night above 0.55, day below 0.3, else in between.
inline bool night_enough(float night) { return night > 0.55f; }
inline bool day_enough(float night) { return night < 0.3f; }

// A lump of sand leaving a surface.
struct Spill {
    float x = 0.0f, y = 0.0f;
    float amount = 0.0f;  // pile height of the lump
    float dir = 1.0f;     // -1 left, +1 right
};

// What the particle phase hands on to the landing and the sand: a puff to make, a deposit.
struct Deposit {
    std::size_t surface = 0;  // index into surfaces
    float x = 0.0f;
    float amount = 0.0f;
};
struct Whirl {
    float x = 0.0f, y = 0.0f, strength = 0.0f;
};

// What the particle phase takes of the frame: the scaled time, the storm level, its three
// vortex centres and the pointer (its position is meaningless while `pointer` is false).
struct ParticleFrame {
    float dt = 0.0f;
    float storm = 0.0f;
    std::array<Vec2, 3> vortices{};
    bool pointer = false;
    Vec2 at;
    Vec2 velocity;
    // What every particle of the frame shares, worked out once (World::step): the clock's angle
    // at the rate of each wobble (radians within one turn); the share of the way a kind eases
    // toward its drift this frame, min(c dt, 1); the part of its speed a kind keeps, e^(-c dt).
    float sand_sway = 0.0f, sand_bob = 0.0f;         // blown sand's sideways and falling wobble
    float note_sway = 0.0f, ember_sway = 0.0f;       // a music note's and an ember's sideways wobble
    float whirl_swirl = 0.0f;                        // the swirl a dust devil gives sand and dust
    float sand_ease_x = 0.0f, sand_ease_y = 0.0f;    // blown sand toward the wind and its fall
    float puff_rise = 0.0f, smoke_drift = 0.0f;      // a dust puff's rise, smoke's drift and rise
    float ember_rise = 0.0f, ember_drift = 0.0f;     // an ember's rise and its drift with the wind
    float note_rise = 0.0f;                          // a music note's rise
    float puff_keep = 1.0f, spill_keep = 1.0f;       // a dust puff's and spilled sand's speed
    float spark_keep = 1.0f, star_keep = 1.0f;       // a spark's and a star's speed
    float tumble_keep = 1.0f;                        // a casing's, a flying hat's and debris's speed
};

// Where horses keep out of a standoff or a brawl: [left, right] on that surface.
struct FightZone {
    std::uint64_t surface = GROUND_ID;
    float left = 0.0f, right = 0.0f;
};

// The step's lists of one frame, kept for their storage so that a steady frame allocates
// nothing.
struct StepScratch {
    std::vector<Spill> spills;
    std::vector<Vec2> puffs;             // sand shaken or brushed off
    std::vector<std::array<float, 3>> trails;  // x, y, size
    std::vector<Vec2> impacts;
    std::vector<Deposit> deposits;
    std::vector<Whirl> whirls;
    std::vector<float> devil_notes;      // x of devils that spook horses this frame
    std::vector<float> old_sand;         // a resized surface's columns
};

// What the pointer holds from the press that took it to the release.
enum class HoldKind : std::uint8_t {
    None,
    Tumbleweed,    // a tumbleweed taken, which follows the pointer
    PressedHorse,  // a horse pressed by the nose, which the pointer leads
    CarriedHorse,  // a horse lifted by the pointer
};

// What a town reads until the shell writes its inputs: the golden hour, three horses, a breeze
// and auto-play.
inline tx::FrameInputs town_inputs() {
    tx::FrameInputs in;
    in.hour = 17.6f;
    in.settings[Setting::Horses] = 3;
    in.settings[Setting::Wind] = 1;
    in.settings[Setting::Autoplay] = 1;
    return in;
}

struct World {
    using Common = tx::WorldCommon<Surface, HoldKind>;
    static constexpr const tx::WorldRow& ROW = dustmere::ROW;

    // Lists and scenes.
    std::vector<Particle> particles;        // at most MAX_PARTICLES
    std::vector<Person> people;             // at most MAX_PEOPLE
    std::vector<Horse> horses;              // the herd (at most 8), scene horses, up to 24 leaving
    std::vector<Tumbleweed> tumbleweeds;    // at most MAX_TUMBLEWEEDS
    std::vector<Vulture> vultures;          // at most MAX_VULTURES
    std::vector<Vehicle> vehicles;          // at most one of each kind
    std::vector<DustDevil> dust_devils;     // at most MAX_DUST_DEVILS
    std::vector<Bison> bison;               // at most MAX_BISON
    std::vector<ScenerySpot> scenery;       // the saloon first when it fits, at most seven
    std::vector<std::uint32_t> brawlers;    // person ids of the brawl's aftermath: winner, loser
    std::optional<Campfire> campfire;
    std::optional<Standoff> standoff;
    std::optional<Brawl> brawl;
    std::optional<FleeingRider> fleeing_rider;
    MadHorse mad_horse;
    Vec2 pointer_down_pos;                         // the pointer at the horse press
    double pointer_down_time = 0.0;                // clock at the horse press

    // The common record (base/world_common.h). Its inputs are what the shell writes with each
    // window scan (the pointer comes through sample_hover and pointer_move). The town reads the
    // hour (the light and the day and night plays), the idle time, the pace (speed: 0.7 calm, 1
    // natural, 1.5 lively), the power factor, the matching wallpaper's sky on this monitor, and
    // the horses (0..8), wind (0 calm, 1 breezy, 2 strong) and auto-play settings.
    Common common = Common::with_inputs(town_inputs());
    std::optional<Vec2> pointer;        // the cursor on this monitor; none while it is elsewhere
    // The velocity of the pointer (`common.pointer.velocity`, DIPs/s of world time; 0 while it
    // is elsewhere) and the clock of its last sample (`common.pointer.time`): at most one sample
    // a world step, 0.5 old + 0.5 new over max(dt, 1/240 s).
    std::uint64_t sampled_at_step = ~std::uint64_t{0};  // `steps` at the last velocity sample; all ones: none yet
    tx::SampleKind last_sample = tx::SampleKind::Move;  // the kind of that sample

    // The town.
    std::uint64_t steps = 0;      // steps taken
    float time_scale = 1.0f;      // 1, or toward 0.38 while a standoff draws
    float wind = 0.0f;            // DIPs/s, positive to the right
    float wind_dir = 1.0f;        // +-1: gusts and sandstorms
    float gust_timer = 0.0f;      // s left of the gust
    float storm_timer = 0.0f;     // s left of the sandstorm (18 when started)
    float noon_timer = 0.0f;      // s left of high noon (26 when started)
    float sand_budget = 0.0f;     // blown grains owed
    std::uint32_t next_id = 1;    // the last id given; incremented before each use
    float doors_swing = 0.0f;     // 0..1 the saloon doors
    float doors_clock = 0.0f;     // s since they were set swinging (held below 60)
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    float scenery_timer = 0.0f;
    float horse_timer = 0.0f;
    float tumbleweed_timer = 25.0f;
    float music_timer = 0.0f;
    std::uint32_t standoffs = 0;  // shown in the tray's status line, summed over monitors
    std::uint32_t brawls = 0;
    std::uint32_t trains = 0;
    std::uint32_t stagecoaches = 0;  // not shown
    std::uint32_t gusts = 0;         // gust and sandstorm plays, not shown

    StepScratch scratch;          // the step's reused lists
    DrawScratch draw_scratch;     // build_mesh's reused lists

    // --- construction and lookups --------------------------------------------------------
    // The town of one monitor: the ground line alone, no sand, nothing under way. Cannot fail.
    static World create(float width, float height, std::uint64_t seed);

    Surface* find_surface(std::uint64_t id);
    const Surface* find_surface(std::uint64_t id) const;
    // The first present surface with that id that has a visible span, or null.
    const Surface* visible_surface(std::uint64_t id) const;
    // Whether what stands at xa on surface a and at xb on surface b share one exposed stretch,
    // and so can see and reach each other: a scene's two parties that do not are parted.
    bool one_stretch(std::uint64_t a, float xa, std::uint64_t b, float xb) const;
    Person* find_person(std::uint32_t id);
    const Person* find_person(std::uint32_t id) const;
    Horse* find_horse(std::uint32_t id);
    const Horse* find_horse(std::uint32_t id) const;
    Tumbleweed* find_tumbleweed(std::uint32_t id);

    // --- surfaces and sand ------------------------------------------------------------------
    // The monitor's window list, topmost first: surfaces follow, resample and shed; relayout,
    // then the shed sand flies.
    void set_windows(std::span<const tx::WindowRect> windows);
    // The window with that id moved dx along: the people standing on its top go with it, as
    // its horses and its sand do, and so do the brawl and the fleeing rider's door there. An
    // exit off the screen a person walks to stays where it is.
    void ride_window(std::uint64_t id, float dx);
    // The window vanished: its surface goes and its sand spills (unless it had been missing 2 s).
    void window_closed(std::uint64_t id);
    // The ground's sand follows its width.
    void refit_ground(Surface& ground);
    void relayout();
    // Up to 150 grains of spilled sand from the lumps, in order.
    void spill_sand(std::span<const Spill> spills);
    // The feet line at x on the present surface with that id: its top less half the sand;
    // `fallback` when there is none.
    float stand_y_at(std::uint64_t id, float x, float fallback) const;
    // Adds landed sand to the column under x (half to a neighbour over the cap of 22).
    void deposit_sand(Surface& s, float x, float amount);

    // --- particles --------------------------------------------------------------------------
    // Appends a particle below the cap (age 0, depth 1) after drawing its angle, spin and phase;
    // at the cap the draws are taken and nothing is added.
    void push_particle(ParticleKind kind, float x, float y, float vx, float vy, float size, float life,
                       std::uint8_t style);
    // Appends a particle written out whole, below the cap; draws nothing.
    bool add_particle(const Particle& p);
    // n dust puffs of strength k about (x, y).
    void dust_puffs(float x, float y, int n, float k);

    // --- scenery ----------------------------------------------------------------------------
    void place_scenery();
    std::optional<GroundPoint> random_ground_point(float margin);
    std::optional<Anchor> spot_anchor(const ScenerySpot& spot) const;
    // The first saloon spot, or null.
    const ScenerySpot* saloon() const;
    // The anchor of the first saloon when both ends of its footprint stand on visible spans.
    std::optional<Anchor> visible_saloon() const;

    // --- inputs and the pointer ---------------------------------------------------------------
    std::uint8_t setting(Setting key) const { return common.inputs.settings[key]; }
    // The cursor with each window scan, also while holding: what is held follows it.
    void sample_hover(float x, float y, bool on_monitor);
    // A move with the button down: the cursor is on this monitor.
    void pointer_move(float x, float y);
    // True when it took a tumbleweed or pressed a horse.
    bool pointer_down(float x, float y);
    void pointer_up(float x, float y);
    // Something a press would take or knock is under the point (always while holding).
    bool hit_test(float x, float y) const;
    // A tumbleweed held or a horse carried.
    bool holds_something() const {
        return common.hold.kind == HoldKind::Tumbleweed || common.hold.kind == HoldKind::CarriedHorse;
    }
    bool holds(HoldKind kind, std::uint32_t id) const { return common.hold.holds(kind, id); }
    Vec2 pointer_velocity() const { return common.pointer.velocity; }

    // --- the frame ------------------------------------------------------------------------------
    // dt clamped to [0, 0.1] (NaN to 0), times the pace and the time scale.
    void step(float dt);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();
    // The stages of step after the wind and the blown sand.
    void particle_phase(const ParticleFrame& f);
    // One particle's motion; false when it is to go.
    bool update_particle(Particle& p, const ParticleFrame& f);
    // Whether a near grain falling through a visible top this step lands there (its deposit
    // and its impact are noted for after the pass).
    // `above[i]`, for the first surfaces, lies surely above surface i's sand (its top edge less
    // its deepest column and a DIP): a grain higher than that cannot land there.
    bool land_grain(const Particle& p, float dt, std::span<const float> above = {});
    void sand_upkeep(float dt);

    // --- the town ---------------------------------------------------------------------------------
    // In its fixed order: scenery, horses, people, the standoff, the brawl, tumbleweeds,
    // vultures, dust devils, vehicles, bison, the scenes, the campfire, the saloon, auto-play.
    void simulate(float dt);

    // Townsfolk. A new person stands alive and invisible at x; its id, or 0 when MAX_PEOPLE live.
    std::uint32_t spawn_person(Role role, std::uint64_t surface_id, float x, float facing, bool small);
    void remove_person(std::uint32_t id);
    // Within 60 DIPs of the screen's sides: where a person walking off is still seen.
    bool on_screen(float x) const;
    // The seen window top a person stands on; null on the ground or a window not listed.
    const Surface* window_top_under(const Person& p) const;
    // Lets a living person go: it walks off the screen, on its way and at its pace when it
    // already walks toward a side, else to the nearer side (over the nearer end of a window top,
    // then along the ground) at WALK_OFF_SPEED.
    void send_off(Person& p);
    // What a scene that lets a person go leaves of it: a living one on the screen walks off and
    // one off it is removed; a down one without a removal time gets 26 s.
    void release_person(std::uint32_t id);
    void step_person(Person& p, float dt);
    bool person_gone(const Person& p) const;

    // The standoff, and the shots and hats every scene shares.
    bool start_standoff(bool duel);
    void plan_shots(Standoff& so);
    void fire_planned(const Standoff& so, const StandoffShot& shot);
    void end_standoff(const Standoff& so);
    void step_standoff(float dt);
    // The shooter turns to f, aims at angle a and fires: smoke, sparks, a casing; the muzzle point.
    Vec2 fire_from(Person& shooter, float f, float a, int smoke, int sparks);
    void add_tracer(Vec2 from, Vec2 to);
    // people[shooter] fires at (tx, ty).
    void fire_shot(std::size_t shooter, float tx, float ty);
    // people[person] goes down and its hat flies toward dir.
    void knock_hat_off(std::size_t person, float dir);

    // The scenes.
    void step_brawl(float dt);
    void end_brawl();
    bool start_fleeing_rider();
    void step_fleeing_rider(float dt);
    void end_rider_chase(const FleeingRider& fr);
    bool start_mad_horse();
    void step_mad_horse(float dt);

    // Horses.
    void horse_upkeep(float dt);
    bool step_horse(Horse& h, float dt);
    void space_horses();
    bool scene_horse(std::uint32_t id) const;
    std::size_t leaving_horses() const;
    std::optional<FightZone> fight_zone() const;
    // The horse rears facing source_x, then gallops away from it.
    void bolt(Horse& h, float source_x);
    // bolt, when nothing holds the horse back (leaving, shot, ridden, rearing, airborne, mad
    // or cooling down); true when it did. Every cause of fright goes through it.
    bool spook_horse(Horse& h, float source_x);
    void spook_horses_near(float source_x, float radius);

    // What crosses and circles the town.
    bool step_vehicle(float dt, Vehicle& v);
    bool step_bison(float dt, Bison& b);
    // One tumbleweed rolling in with the wind, at x or from off-screen upwind (x outside
    // [-200, width + 200]); false when MAX_TUMBLEWEEDS roll already (its draws are taken).
    bool spawn_tumbleweeds(float x);
    bool step_tumbleweed(float dt, Tumbleweed& t);
    void step_tumbleweeds(float dt);
    // n circling vultures, and n that come down beside a body at (x, y); none past MAX_VULTURES.
    void spawn_vultures(int n);
    void gather_vultures(float x, float y, int n);
    void step_vultures(float dt);
    void step_dust_devils(float dt);
    void step_campfire(float dt);
    void step_saloon(float dt);
    void step_autoplay(float dt);

    // The pointer at (x, y), on this monitor or not: at most one velocity sample a step.
    void pointer_sample(float x, float y, bool on_monitor, tx::SampleKind kind);

    // --- plays --------------------------------------------------------------------------------
    // Ids FIRST_PLAY..LAST_PLAY; false when the play cannot run now (and for any other id).
    bool play(std::uint32_t id);
    static std::span<const tx::PlayInfo> play_table();

    // --- the rest of the world contract (base/world_api.h) -------------------------------------
    // The town has no action of its own: the menu's "Blow the sand off" runs
    // Play::BlowTheSandOff on every monitor (shell data).
    void world_action() {}
    tx::StatusNumbers status() const;
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }
};

static_assert(tx::WorldCore<World>);

}  // namespace dustmere
