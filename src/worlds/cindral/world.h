// The lava world of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of the world clock
// `time`. Every random choice draws from the World's own generator in a fixed order, so a World
// built with the same seed and fed the same inputs behaves the same.
//
// The pools are the kit's tracked surfaces (base/surfaces.h) with the lava on them, so the
// kit's names hold for the kit's fields: `id` is the pool's window id (0 the floor pool),
// `seen` is 1 while the window is listed ("present"), `velocity` the smoothed window motion,
// `vanish_age` the time the window has been missing, `last_move` the world time of its last
// report, and `lead` how far x, y run ahead of the listed window while it is dragged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/climb.h"
#include "base/colour.h"
#include "base/cover.h"
#include "base/drift.h"
#include "base/mesh.h"
#include "base/particle.h"
#include "base/pointer.h"
#include "base/random.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "base/world_types.h"
#include "worlds/cindral/row.h"

namespace cindral {

using tx::GROUND_ID;
using tx::is_window_id;
using tx::RESERVED_ID;
using tx::Span;
using tx::Vec2;

// --- numbers every part of the world shares -----------------------------------------------

// The particle list holds at most PARTICLE_CAP × clamp(power_factor, 0.4, 1) particles.
inline constexpr float PARTICLE_CAP = 1400.0f;
inline constexpr std::size_t MAX_DRIPS = 8;      // per pool
inline constexpr std::size_t MAX_RIPPLES = 10;   // per pool
inline constexpr std::size_t MAX_PARTY_SPOTS = 4;
// spawn_bats never takes the flock above this many, whoever asks for bats.
inline constexpr std::size_t MAX_BATS = 16;
// The periods the summed phases are kept within: the walk's (the legs and the bob take the sine
// of it and of twice it, the tails of half of it) and the wing beat's (the wings take its sine,
// the flight's bob that of 0.4 of it).
inline constexpr float WALK_PERIOD = 4.0f * tx::PI;
inline constexpr float FLAP_PERIOD = 10.0f * tx::PI;
// Pools keep one depth column every COLUMN_STEP DIPs of their width, plus one, but never more
// than MAX_COLUMNS (a window far wider than any desktop keeps a bounded list).
inline constexpr float COLUMN_STEP = 12.0f;
inline constexpr std::size_t MAX_COLUMNS = 4096;
// A creature's prev_ledge when it did not jump from anywhere (a throw, a fall).
inline constexpr std::uint64_t NO_LEDGE = ~std::uint64_t{0} - 1;

// The pools follow their windows with the kit's smoothing, drop exposed stretches of 2 DIPs or
// less and wait 15 minutes for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 2.0f, 900.0f};

// --- the pools -----------------------------------------------------------------------------

// A drip hanging under a window's top edge.
struct Drip {
    float x = 0.0f;           // from the pool's left edge, DIPs
    float length = 0.0f;      // DIPs below the ledge; 0.5 at birth
    float max_length = 0.0f;  // it falls off as a drop at this length
};

// A ripple running along a pool.
struct Ripple {
    float x = 0.0f;         // absolute, DIPs
    float age = 0.0f;       // s; gone at 2.6
    float strength = 0.0f;  // 0.4..3.5
};

// One lava pool: a window's top edge or the floor pool on the ground line (id 0, always first
// in World::surfaces and never removed). x, y are the window's top-left, led ahead of a dragged
// window by `lead`; w, h its size as listed.
struct Surface : tx::TrackedSurface {
    std::vector<Drip> drips;      // at most MAX_DRIPS
    std::vector<Ripple> ripples;  // at most MAX_RIPPLES
    // Depth multipliers, column i at x + COLUMN_STEP × i: 1 the normal depth, within 0.25..2.
    std::vector<float> heights;
    std::array<float, 2> fall_head{};   // left, right: progress 0..1 of a lava fall's front
    std::array<float, 2> fall_tail{};   // left, right: progress of its end
    std::array<bool, 2> falling{};      // left, right: lava is still pouring over that end
    float spill_left = 0.0f;   // DIPs the left edge moved inwards and not yet spilled
    float spill_right = 0.0f;  // the same for the right edge
    float fill = 0.0f;         // how full, 0..1
    float slosh = 0.0f;        // 0..1
    float phase = 0.0f;        // 0..100, the pool's own pattern
    float drip_acc = 0.0f;     // accumulates toward the next drip (a unit a drip)
    float tilt = 0.0f;         // -1.4..1.4; positive raises the right end
    float tilt_velocity = 0.0f;
    float hit_cooldown = 0.0f; // s before it can be bumped again
};

// --- particles -----------------------------------------------------------------------------

enum class ParticleKind : std::uint8_t {
    Drop = 0,    // a drop of lava: falls and lands with a small splash
    Ember = 1,   // a glowing spark: floats upward, sways
    Smoke = 2,   // a puff: drifts and slows
    Bomb = 3,    // a heavy glowing rock under gravity; lands with a big splash
    Flash = 4,   // a short glow at a point
    Cinder = 5,  // bat food: drifts down, sways and spins
    Bolt = 6,    // volcanic lightning hanging down from its point
};

// The `extra` of a particle by kind.
inline constexpr float EMBER_WHITE_HOT = 1.0f;  // Ember: a white-hot spark (else 0)
inline constexpr float BOMB_LAVA = 0.0f;        // Bomb: a lava bomb
inline constexpr float BOMB_METEOR = 1.0f;      //       a meteor
inline constexpr float BOMB_ROCKET = 2.0f;      //       a firework rocket; bursts at the top

// Removed once age >= life.
struct Particle : tx::ParticleCore {
    float phase = 0.0f;          // radians: sway phase, or the angle of a Bomb or a Cinder
    float spin = 0.0f;           // rad/s, turns a Bomb's or a Cinder's phase
    float extra = 0.0f;          // by kind, see above; a Bolt's shape seed 0..100
    ParticleKind kind = ParticleKind::Drop;
};

// --- the volcano and the sky ---------------------------------------------------------------

enum class EruptionState : std::uint8_t { Idle = 0, Erupting = 1 };

// Rumbling until 3.5 s, a rising blast until 7 s, the full blast until 7 + hold, a fade of
// 4.5 s, then idle.
struct Eruption {
    EruptionState state = EruptionState::Idle;
    float x = 0.0f;        // the crater's x when it began
    float elapsed = 0.0f;  // s since it began
    float hold = 0.0f;     // s of full blast, 11..16
};

// Seconds into an eruption at which the blast begins, and the fade after it.
inline constexpr float ERUPTION_BLAST_AT = 7.0f;
inline constexpr float ERUPTION_FADE = 4.5f;

struct ShootingStar {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float age = 0.0f, life = 0.0f;
};

// A floating lava bubble of the bubbles play.
struct BlownBubble {
    float x = 0.0f, y = 0.0f;  // centre
    float radius = 0.0f;
    float vy = 0.0f;           // negative: it rises
    float age = 0.0f, life = 0.0f;
    float phase = 0.0f;
};

// A place on a pool where the party's lava fountains play.
struct PartySpot {
    std::uint64_t window_id = 0;  // 0 the floor pool
    float local_x = 0.0f;         // from the pool's left edge
};

// --- the play objects and the pointer ------------------------------------------------------

enum class FireballState : std::uint8_t { Flying = 0, Resting = 1 };

struct Fireball {
    FireballState state = FireballState::Flying;
    std::uint64_t window_id = 0;  // the pool it rests on (while resting)
    float x = 0.0f, y = 0.0f;     // centre
    float vx = 0.0f, vy = 0.0f;
    float radius = 6.0f;
    float spin = 0.0f;            // rolling angle, radians, in [0, 2 pi)
    float local_x = 0.0f;         // from its pool's left edge while resting
    float flare = 0.0f;           // s of flare left after a kick
    float ground_time = 0.0f;     // s it has rested, held at a day; 0 while flying or held
    float cooldown = 0.0f;        // s before it may be kicked again; runs below 0
    bool held = false;            // the pointer holds it
};

enum class GemState : std::uint8_t { Falling = 0, Resting = 1 };

struct Gem {
    GemState state = GemState::Falling;
    std::uint64_t window_id = 0;  // while resting
    float x = 0.0f, y = 0.0f;
    float vy = 0.0f;
    float local_x = 0.0f;
};

struct Marshmallow {
    std::uint64_t window_id = 0;
    float local_x = 0.0f;         // the stick's spot from the pool's left edge
    float x = 0.0f, y = 0.0f;     // the spot on screen
    float toast = 0.0f;           // how roasted; the drake's fire raises it
    float age = 0.0f;             // s; gone at 90
};

// What the pointer holds between a press that took something and the release.
enum class Hold : std::uint8_t { None = 0, Creature = 1, Fireball = 2 };

// --- the creatures -------------------------------------------------------------------------

enum class CreatureKind : std::uint8_t { Drake = 0, Salamander = 1 };

enum class CreatureState : std::uint8_t {
    Idle = 0,         // stands; at the end of `timer` it chooses an activity
    Stroll = 1,       // walks to walk_target at 40 DIPs/s
    Run = 2,          // runs after a goal
    Rest = 3,         // stands longer (timer)
    Sleep = 4,        // (timer)
    Airborne = 5,     // jumps, flies, falls or is thrown; timer: a window leap's flight time
    Flee = 6,         // runs away from an alarm
    Bathe = 7,        // sinks into the lava and comes up again (timer)
    BreatheFire = 8,  // (timer)
    Watch = 9,        // looks at something (timer)
    Dance = 10,       // hops to music, a party or fireworks (timer)
    Held = 11,        // carried by the pointer
    Cower = 12,       // pressed flat in fright (timer when set with one)
    Climb = 13,       // clings to a window side and climbs up
};

// The mark above a creature, faded out over mood_time.
enum class Mood : std::uint8_t { None = 0, Happy = 1, Startled = 2, Asleep = 3 };

// What a creature does on reaching its walk_target.
enum class Arrival : std::uint8_t { None = 0, BreatheFire = 1, Bathe = 2, Rest = 3, Watch = 4 };

// The activities a standing creature chooses among (the codes its `recent` keeps).
enum class Activity : std::uint8_t {
    Wander = 0,
    Rest = 1,
    StrollToMiddle = 2,  // the drake: then breathes fire
    Patrol = 3,          // then bathes
    Visit = 5,           // the other creature
    WatchBats = 6,
    LeapUp = 9,          // the salamander: onto a higher window's side
    Fly = 10,            // the drake: to another window or the floor
};

// A drake's flight: the ledge and the x on that pool where it ends.
struct FlightTarget {
    std::uint64_t target_ledge = 0;
    float target_x = 0.0f;  // from the target pool's left edge
};

struct Creature {
    std::optional<FlightTarget> flight_target;  // only during a drake's flight
    std::optional<tx::WallClimb> climb;         // a salamander's, only while Airborne (leaping) or Climb
    std::uint64_t ledge = 0;          // window id of the pool it stands or last stood on (0 the floor)
    float alarm_x = 0.0f, alarm_y = 0.0f;  // the last alarm that frightened it
    std::uint64_t prev_ledge = NO_LEDGE;   // the ledge it last jumped or was thrown from
    float x = 0.0f, y = 0.0f;         // the point between the feet
    float vx = 0.0f, vy = 0.0f;       // while airborne, DIPs/s
    float local_x = 0.0f;             // from its pool's left edge
    float heading = 1.0f;             // +1 or -1: the way it wants to face
    float facing = 1.0f;              // drawn facing, eased toward heading by the step
    float tilt = 0.0f;                // body rotation, radians, eased by the step
    float timer = 0.0f;               // s left in the state (meaning by state)
    float walk_phase = 0.0f;          // gait phase, radians, in [0, WALK_PERIOD)
    float energy = 0.0f;              // 0..1
    float alert = 0.0f;               // s of fright left
    float mood_time = 0.0f;           // s the mood mark still shows
    float fire_timer = 0.0f;          // 0..1 while breathing fire
    float glow = 0.0f;                // 0..1
    float sink = 0.0f;                // 0..1 while bathing
    float walk_target = 0.0f;         // from its pool's left edge
    float jump_cooldown = 0.0f;
    float reland_block = 0.0f;        // s during which a fall cannot end on prev_ledge
    float air_time = 0.0f;            // s since the current flight began, held at a day
    CreatureKind kind = CreatureKind::Drake;
    bool active = true;               // only active creatures are picked, frightened or drawn
    bool held = false;                // the pointer carries it
    bool flying = false;              // a drake's flight (reduced gravity)
    bool travelling = false;          // a trip an activity chose; the landing ends it with a rest
    Mood mood = Mood::None;
    Arrival arrival = Arrival::None;
    CreatureState state = CreatureState::Idle;
    std::array<std::optional<Activity>, 3> recent{};  // the last three choices, newest first
};

enum class BatState : std::uint8_t { Wander = 0, Perched = 1, Homing = 2, Flee = 3 };

struct Bat {
    std::uint64_t perch_window = 0;  // the pool it perches on or heads for (0 before the first perch)
    float target_x = 0.0f, target_y = 0.0f;
    float x = 0.0f, y = 0.0f;        // body centre while flying, hanging point while perched
    float vx = 0.0f, vy = 0.0f;      // the figure looks the way vx points
    float perch_x = 0.0f;            // from the perch pool's left edge
    float flap = 0.0f;               // wing-beat angle, radians, in [0, FLAP_PERIOD)
    float brightness = 0.4f;         // glow
    float timer = 0.0f;              // s left in the state; runs below 0
    float swerve = 0.0f;             // weave phase; while homing 1 a perch, 0 food
    BatState state = BatState::Wander;
};

// --- the plays -----------------------------------------------------------------------------

// --- what the step keeps for one frame ----------------------------------------------------
// Lists the step fills and empties within one frame, kept in the World only for their storage.

struct SpillRecord {
    float x_a = 0.0f, x_b = 0.0f;  // the strip the edge moved across
    float y = 0.0f;
    float level = 0.0f;            // the pool's glow
    bool left = false;
};

struct Landing {
    float x = 0.0f, y = 0.0f;  // the point and the surface's top line
    float size = 0.0f;
    ParticleKind kind = ParticleKind::Drop;
};

struct Bump {
    std::size_t i = 0, j = 0;  // the earlier and the later pool in surfaces
    float x = 0.0f, y = 0.0f;
    float strength = 0.0f;
    float sign = 1.0f;
};

// How a creature saw itself at the start of the creature update.
struct CreatureSnapshot {
    std::uint64_t ledge = 0;
    float x = 0.0f, y = 0.0f;
    CreatureKind kind = CreatureKind::Drake;
    CreatureState state = CreatureState::Idle;
};

struct StepScratch {
    std::vector<SpillRecord> spills;
    std::vector<Vec2> points;        // fall points of drips; trail points of bubbles
    std::vector<Vec2> bursts;        // rocket bursts; bubble bursts
    std::vector<Landing> landings;
    std::vector<Bump> bumps;
    std::vector<float> heights;      // a copy of a pool's columns (smoothing, resampling)
    std::vector<std::uint64_t> ids;  // reachable windows
    std::vector<CreatureSnapshot> snapshot;
};

// Lists build_mesh fills and empties within one frame, kept in the World only for their storage.
struct DrawScratch {
    std::vector<std::uint32_t> pool_order;   // indices into surfaces, in the order pools are drawn
    std::vector<tx::LedgeSpan> ledge_spans;  // the visible window tops the embers drift along
    std::vector<tx::Cover> covers;           // what this frame's windows surely hide, for the particles
};

// --- the world -------------------------------------------------------------------------------

struct World {
    using Common = tx::WorldCommon<Surface, Hold>;
    static constexpr const tx::WorldRow& ROW = cindral::ROW;

    std::optional<Marshmallow> marshmallow;
    std::optional<Fireball> fireball;
    std::optional<Gem> gem;
    std::vector<Creature> creatures;  // at most one of each kind
    std::vector<Bat> bats;            // at most MAX_BATS
    tx::PointerHistory cursor_history;  // the samples of the drag that runs, at most 16
    float laser_timer = 0.0f;       // s of laser left
    float chase_timer = 0.0f;       // s of chase left
    float drag_moves = 0.0f;        // pointer moves since the last press
    float bat_timer = 0.0f;         // s until the next wild bat may come
    float encounter_timer = 0.0f;   // s until the drake and the salamander may meet
    float tag_cooldown = 0.0f;      // s before the chase may swap roles again
    CreatureKind chaser_kind = CreatureKind::Drake;
    bool salamander_lives = false;   // some creature is the salamander (each creature update)
    std::vector<Particle> particles; // at most the particle cap
    std::vector<std::uint64_t> new_windows;  // the newest window first seen after 5 s, not yet noticed (at most 1)
    Eruption eruption;
    float heat = 0.0f;              // 0..1
    float dim = 0.0f;               // 0..1; the lava's brightness is 1 - 0.9 dim
    float cool_timer = 0.0f;        // s of cooling to stone left
    float flood = 0.0f;             // 0..1
    float flood_timer = 0.0f;       // s of flood left
    float heat_boost = 0.0f;        // extra heat from plays and events
    float rumble = 0.0f;            // ground shake of an eruption
    float meteor_timer = 0.0f;      // s of meteor shower left
    float ash = 0.0f;               // ash in the sky
    float blast_timer = 0.0f;       // 70 at an eruption's first blast, counts down
    float music = 0.0f;             // s of sound heard, 0..4
    float last_idle = 0.0f;         // idle_secs at the previous step
    float lightning_timer = 0.0f;   // s to the next bolt of an eruption's blast
    float volcano_x = 0.0f;         // the crater's x on the floor line
    float eruption_timer = 0.0f;    // s to the next automatic eruption
    bool music_on = false;          // music above 1.5
    bool volcano_placed = false;
    std::optional<bool> last_on_mains;  // on_mains at the last battery reading; none before the first
    std::vector<ShootingStar> shooting_stars;
    std::vector<BlownBubble> blown_bubbles;
    std::vector<PartySpot> party_spots;  // at most MAX_PARTY_SPOTS
    float event_timer = 0.0f;       // s to the next surprise event
    float bubble_timer = 0.0f;      // s of extra bubbles left
    float party_timer = 0.0f;       // s of party left
    float fireworks_timer = 0.0f;   // s of fireworks left
    float firework_launch = 0.0f;   // s to the next rocket
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    float ashfall_timer = 0.0f;     // s of surprise ashfall left
    bool events_started = false;    // event_timer has its first value
    // Status counters.
    std::uint32_t eruptions = 0;    // eruptions started
    std::uint32_t meteors = 0;      // meteors due during meteor showers
    std::uint32_t spills = 0;       // closed windows whose pool spilled, resizes that spilled
    std::uint32_t bat_catches = 0;  // cinders the bats caught

    // The common record (base/world_common.h). Its inputs are what the shell wrote with the last
    // window scan, settings bytes included (by Setting); before the first scan the world's own: every setting 0 but focus, both companions,
    // wildlife and events on, and no auto-play.
    Common common = Common::with_inputs(tx::inputs_before_first_scan<Setting>(
        {{Setting::Focus, 1}, {Setting::Pet, 3}, {Setting::Wildlife, 1}, {Setting::Events, 1}}));


    StepScratch scratch;            // the step's lists of one frame
    DrawScratch draw_scratch;       // build_mesh's lists of one frame

    // --- construction ---------------------------------------------------------------------
    // The lava world of one monitor of width x height DIPs: the floor pool alone (fill 0.55),
    // every list empty. Cannot fail.
    static World create(float width, float height, std::uint64_t seed);

    // The first pool with that window id, or null.
    Surface* find_surface(std::uint64_t id);
    const Surface* find_surface(std::uint64_t id) const;
    // 1 - 0.9 dim.
    float brightness() const { return 1.0f - 0.9f * dim; }
    std::size_t particle_cap() const;

    // --- pools and window sync ------------------------------------------------------------
    // The monitor's window list, topmost first: pools follow, lead, resize and spill; ends with
    // relayout, then throws the spilled drops.
    void set_windows(std::span<const tx::WindowRect> list);
    // A window vanished: its pool goes, and its lava spills over the on-screen top edge.
    void window_closed(std::uint64_t id);
    void relayout();

    // --- inputs, the pointer and the hold -------------------------------------------------
    std::uint8_t setting(Setting key) const { return common.inputs.settings[key]; }
    // True when the press took the fireball or a creature.
    bool pointer_down(float x, float y);
    void pointer_move(float x, float y);
    void pointer_up(float x, float y);
    // Whether a press at (x, y) would take something: the test of pointer_down, changing nothing.
    bool hit_test(float x, float y) const;
    // A creature or the fireball held, while what the hold names is there.
    bool holds_something() const;

    // --- plays and the world action ---------------------------------------------------------
    // Play ids of the Play enum; false only where a play refuses. Other ids do nothing: true.
    bool play(std::uint32_t id);
    static std::span<const tx::PlayInfo> play_table();
    // "Cool & reset": pools emptied (the floor pool to 0.2), floods, meteors, particles and bats
    // gone, the eruption idle, the creatures idle where they are (a held one stays held), the
    // fireball and the gem gone, the laser and the chase over.
    void cool_and_reset();
    void world_action() { cool_and_reset(); }
    tx::StatusNumbers status() const;
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }

    // --- the frame --------------------------------------------------------------------------
    // dt is clamped to [0, 0.1] (NaN to 0).
    void step(float dt);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();

    // --- operations the stages share --------------------------------------------------------
    // Appends the particle below the cap, else drops it. Draws nothing.
    void add_particle(const Particle& p);
    // Below the cap draws spin (8 r - 4) then phase (6 r) and adds the particle; at the cap
    // draws nothing. The order every particle of the world takes its last two draws in.
    void spawn(ParticleKind kind, float x, float y, float vx, float vy, float life, float size, float extra = 0.0f);
    // Starts an eruption unless one runs.
    void erupt();
    // Something landed in the lava at (x, y): the pool there fills and sloshes, sparks fly.
    void splash(float x, float y, float strength, bool big);
    // Frightens the creatures within radius and scatters the bats within 1.3 radius.
    void alarm(float x, float y, float radius, float strength);
    void spawn_ember(float x, float y, float vx, float vy, float life);
    // Half the time an ember at (x, y - 2).
    void spawn_ember_maybe(float x, float y);
    // n bats from the screen sides, never more than MAX_BATS in all.
    void spawn_bats(std::size_t n);

    // --- the stages of step, in their order --------------------------------------------------
    float flow_step(float dt) const;
    void forget_vanished_pools(float dt);
    bool climate(float dt);  // true while the flood is on this frame
    void pool_pass(float dt, float flow, bool flood_on);
    void pool_embers(float dt);
    void volcano_stage(float dt);
    void meteor_stage(float dt);
    void pool_bumps(float dt);
    void reactions(float dt);
    void ash_stage(float dt);
    void surprise_events(float dt);
    void shooting_star_stage(float dt);
    void bubble_stage(float dt);
    void party_stage(float dt);
    void fireworks_stage(float dt);
    void autoplay_stage(float dt);
    // Auto-play's busy test, and whether the scene allows a play now (its creatures, the night).
    bool autoplay_busy() const;
    bool autoplay_allows(const tx::PlayDef& p) const;
    // The plays auto-play would choose among now, in the table's order, the last one left out;
    // at most out.size() of them. Returns their number.
    std::size_t autoplay_candidates(std::span<std::uint8_t> out) const;
    void update_creatures(float dt);
    void particle_stage(float dt);
    void smooth_creatures(float dt);

    // --- the creature update's parts --------------------------------------------------------
    void companion_sync();
    void marshmallow_motion(float dt);
    void greet_new_window();
    void fireball_motion(float dt);
    void gem_motion(float dt);
    void update_creature(std::size_t index, float dt);
    void encounter(float dt);
    void update_bats(float dt);

    // Jumps of Creature c (an entry of creatures); false and no change when they cannot start.
    bool jump_to_window(Creature& c, std::uint64_t id);
    bool jump_to_point(Creature& c, std::uint64_t id, float local_x);
    // The window ids the salamander can leap to, in surfaces order (into scratch.ids).
    const std::vector<std::uint64_t>& reachable_surfaces(const Creature& c);
    void breathe_fire(Creature& c, float dt);
    void on_fireball(Creature& c);
};

static_assert(tx::WorldCore<World>);

// --- shared pure operations ----------------------------------------------------------------

// The kit's night factor of the hour (0 by day, 1 at night), the one every world shares.
using tx::night_factor;

// A pool's glow: clamp((1 - 0.9 dim) × fill, 0, 1).
float pool_brightness(const World& world, const Surface& pool);

// A random standing point on the seen pools with spans that `keep` accepts, uniform by visible
// length, as an x from the pool's left edge kept 6 DIPs inside its ends (a pool narrower than
// 12 gives 6). One draw when there is visible length, none otherwise.
struct LedgePoint {
    std::uint64_t window_id = 0;
    float local_x = 0.0f;
};
template <class Keep>
std::optional<LedgePoint> random_ledge_point(World& world, Keep&& keep);

// The point of the pool `id` nearest to x that stands 8 DIPs inside one of its spans (a span
// shorter than 16 gives its x0 + 8), as an x from the pool's left edge; none without spans.
std::optional<float> nearest_standable_x(std::span<const Surface> surfaces, std::uint64_t id, float x);

// Whether a salamander standing at (cx, cy) can leap onto the pool's window side.
bool is_reachable_window(const Surface& s, float cx, float cy, float world_width);

// The grab height on a window's side for feet at y: clamp(y - 60, top + 25, top + h - 6);
// none for a window lower than 31 DIPs (the range is empty) or a grab more than 150 DIPs up
// or less than 10 below the top.
std::optional<float> grab_height(const Surface& s, float y);

// Whether absolute x lies on one of the spans widened by `slack` at each end.
bool on_spans(const Surface& s, float x, float slack = 0.0f);

// The number of depth columns of a pool w DIPs wide: max(ceil(w / 12), 1) + 1, at most
// MAX_COLUMNS + 1.
std::size_t column_count(float w);

// The summed width of a pool's visible spans.
float visible_width(const Surface& s);

template <class Keep>
std::optional<LedgePoint> random_ledge_point(World& world, Keep&& keep) {
    const auto p = tx::random_ledge_point(std::span<const Surface>(world.common.surfaces), world.common.rng, 0.0f, 0.0f,
                                          [&](const Surface& s) { return !s.spans.empty() && keep(s); });
    if (!p) return std::nullopt;
    const Surface* s = world.find_surface(p->surface);
    const float w = s != nullptr ? s->w : 0.0f;
    return LedgePoint{p->surface, tx::clampf(p->offset, 6.0f, w - 6.0f > 6.0f ? w - 6.0f : 6.0f)};
}

}  // namespace cindral
