// The dinosaur world of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of world time.
// Every random choice draws from the World's own generator in program order, so two worlds
// built with the same seed and fed the same inputs evolve identically.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/colour.h"
#include "base/cover.h"
#include "base/drift.h"
#include "base/mesh.h"
#include "base/particle.h"
#include "base/pointer.h"
#include "base/random.h"
#include "base/sort.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "base/world_types.h"
#include "worlds/fernith/dino.h"
#include "worlds/fernith/row.h"

namespace fernith {

// The kit's ids: the ground line, and the id that never names a window.
using tx::GROUND_ID;
using tx::RESERVED_ID;
using tx::is_window_id;

inline constexpr std::size_t MAX_FERNS = 120;         // on one surface
inline constexpr std::size_t MAX_SHED_LEAVES = 90;    // leaves of one closed window
inline constexpr std::size_t MAX_CARCASSES = 24;
// Food lying at once, the oldest making room: nothing eats what the plays drop while no
// dinosaur of its kind lives, and it never spoils.
inline constexpr std::size_t MAX_FOOD = 24;
// Living dinosaurs that are not passing, plus eggs: spawns, eggs and the flyover refuse at it.
// The plan never needs more than 42; only runaway clutches meet it, and it bounds a frame's cost.
inline constexpr std::size_t MAX_DINOS_AND_EGGS = 64;
inline constexpr std::uint8_t MAX_DINO_COUNT = 40;    // the largest dinosaur count setting
inline constexpr std::size_t STAMPEDE_HERD = 11;      // the runners of one stampede, passing beside the cap
// A dinosaur below the screen with no spot to go to waits there, falling no faster than this.
inline constexpr float TERMINAL_SPEED = 900.0f;       // DIPs/s

// The window tops follow their windows with the 0.4 / 0.6 smoothing, keep stretches wider than
// 2 DIPs, and wait 15 minutes for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 2.0f, 900.0f};

enum class PlantKind : std::uint8_t {
    Fern = 0,
    Horsetail = 1,
    Cycad = 2,
    Tree = 3,  // a large bare tree that only the ground grows
};

struct Plant {
    float x = 0.0f;       // offset from the surface's left edge
    float growth = 0.0f;  // 0..1
    float size = 0.0f;    // full height, DIPs
    float phase = 0.0f;   // 0..100, sway
    PlantKind kind = PlantKind::Fern;
};

// A window's top edge, or the ground line (id 0, never removed): the kit's record with the
// ferns on it. The kit's `seen` is the window's live flag, `vanish_age` its missing seconds,
// `last_move` its last update and `velocity` its smoothed motion.
struct Surface : tx::TrackedSurface {
    std::vector<Plant> plants;   // the ferns, at most MAX_FERNS
    double born = 0.0;           // clock when it appeared; -1000 for the ground
    float seed = 0.0f;           // 0..100 drawing variation
    float scorch = 0.0f;         // burn mark 0..1 left by a blast
    float shake = 0.0f;          // 0..1
    float fern_budget = 0.0f;    // fractional number of ferns due to sprout
    bool seeded = false;         // once the first ferns were placed
};

enum class ParticleKind : std::uint8_t {
    Dust = 0,    // spawns, landings, remains, debris impacts, blast fronts: slows and drifts up
    Smoke = 1,   // meteor trail, impact, aftermath: drifts with a slow sideways wobble
    Spark = 2,   // meteor trail, impact: rises and sways quickly
    Flame = 3,   // burning ferns, aftermath fires: rises and slows
    Debris = 4,  // impact debris: falls, bursts into dust on the first surface it hits
    Leaf = 5,    // fern leaves: flutters down, at most 55 DIPs/s
    Glow = 6,    // the impact shock wave; creature flashes: slows
    Shell = 7,   // egg-shell fragments: as a leaf
    Streak = 8,  // creature effects (blood, fight debris): slows
    Scrap = 9,   // scraps of a carcass: falls slowly and turns
};

// Removed once age is no longer below life.
struct Particle : tx::ParticleCore {
    float angle = 0.0f;
    float spin = 0.0f;     // rad/s
    float variant = 0.0f;  // 0..100 for drawing; a shed fern leaf keeps the fern's phase
    ParticleKind kind = ParticleKind::Dust;
};

enum class FoodKind : std::uint8_t { Ferns = 0, Meat = 1 };

// Ferns or meat dropped by a play.
struct Food {
    bool landed = false;           // resting on a surface
    std::uint64_t surface_id = 0;  // that surface
    float x = 0.0f, y = 0.0f;
    float vy = 0.0f;
    float offset = 0.0f;           // x relative to the surface's left edge while landed
    float amount = 1.0f;           // 1 when dropped; eaten down to 0
    FoodKind kind = FoodKind::Ferns;
};

enum class MeteorState : std::uint8_t {
    Calm = 0,
    Incoming = 1,    // INCOMING_SECS
    Dive = 2,        // DIVE_SECS
    Blast = 3,       // until the blast wave passes the screen's far side
    Aftermath = 4,   // AFTERMATH_SECS
    Repopulate = 5,  // the new era's eggs are laid
};

inline constexpr float INCOMING_SECS = 26.0f;   // the meteor's approach
inline constexpr float DIVE_SECS = 5.0f;        // its dive to the impact
inline constexpr float AFTERMATH_SECS = 34.0f;  // fires and darkness after the blast
inline constexpr float BLAST_SPEED = 950.0f;    // DIPs/s the blast wave widens

// What the pointer can hold between a press and its release.
enum class Held : std::uint8_t { None, Dino };

// What a press at a point would meet (World::hit_kind).
enum class HitKind : std::uint8_t { Nothing = 0, Food = 1, Dino = 2 };

// A point on the ledges: a surface, the offset from its left edge, and the absolute point.
struct LedgePoint {
    std::uint64_t surface = 0;
    float offset = 0.0f;
    float x = 0.0f, y = 0.0f;
};

// An edible fern of a surface: its index in the surface's plants, its absolute x and its top.
struct FernPick {
    std::size_t index = 0;
    float x = 0.0f;
    float top = 0.0f;
};

// One window top a frightened dinosaur could escape to. `spans` views the surface's own spans:
// valid until the surfaces change.
struct LedgeChoice {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // the surface's rectangle; y its top
    std::uint64_t id = 0;
    float visible_length = 0.0f;  // the sum of its span lengths, in span order from -0.0
    std::span<const Span> spans;
};

// The state of one search for window tops away from a threat.
struct LedgesAwayFrom {
    std::span<const Surface> surfaces;
    std::size_t next = 0;       // the next surface to look at
    std::uint64_t skip = 0;     // the surface the dinosaur stands on
    float x = 0.0f, y = 0.0f;   // the dinosaur
    float away_x = 0.0f;        // the threat's x
};

// The next surface of the search, in list order, that is live, has a visible span, is not the
// skipped one, whose middle lies less than 500 DIPs from the dinosaur's x and whose top less
// than 200 DIPs below its feet, and whose middle is strictly farther from away_x than the
// dinosaur is; none when the surfaces are exhausted (and on every later call).
std::optional<LedgeChoice> next_ledge_away_from(LedgesAwayFrom& search);

// The inputs of a world the shell has not yet given any: the settings' initial bytes, the
// signals of FrameInputs, no auto-play.
inline tx::FrameInputs initial_inputs() {
    tx::FrameInputs in;
    in.settings = tx::initial_settings(SETTINGS_KEYS);
    in.autoplay = false;
    return in;
}

// The step's lists of one frame, kept for their storage so that a steady frame allocates
// nothing.
struct StepScratch {
    std::vector<DinoView> views;           // the frame's pass sees the other dinosaurs through them
    std::vector<Hit> hits_in_use;          // the pending blows while they are applied
    std::vector<Alarm> alarms_in_use;      // the pending warnings the same way
    std::vector<Vec2> noted_points;        // burning ferns, landed debris
    std::vector<float> pushes;             // the sideways push on each dinosaur by its neighbours
    std::vector<float> lengths;            // the body length of each dinosaur, for the pair passes
    std::vector<tx::NearPair> near_pairs;
};

// build_mesh's lists, the same way.
struct DrawScratch {
    std::vector<const Dino*> dinos;
    std::vector<const Surface*> surfaces;
    std::vector<const Plant*> plants;
    std::vector<tx::LedgeSpan> drift_spans;
    std::vector<tx::Cover> covers;
};

struct World {
    using Common = tx::WorldCommon<Surface, Held>;
    static constexpr const tx::WorldRow& ROW = fernith::ROW;

    std::vector<Particle> particles;       // at most particle_cap()
    std::vector<Dino> dinos;
    std::vector<Egg> eggs;
    std::vector<Carcass> carcasses;        // at most MAX_CARCASSES, oldest first
    std::vector<Food> food;                // dropped by the food plays, at most MAX_FOOD, oldest first
    std::vector<Hit> pending_hits;         // queued during a frame's pass, applied in the next update
    std::vector<Alarm> pending_alarms;     // the same for the hunters' warnings
    std::vector<MetPair> pair_cooldowns;
    Fight fight;                           // phase None: no fight
    std::uint32_t next_dino_id = 0;
    std::array<float, SPECIES_COUNT> nest_deficit_secs{};  // by POPULATION_ORDER slot: how long short of the plan
    float drag_moves = 0.0f;               // pointer moves since the press
    float stampede_secs = 0.0f;            // left of the running stampede
    float stampede_dir = 0.0f;             // +1 or -1
    float population_check_secs = 0.0f;    // to the next population check
    std::uint32_t fights_ended = 0;        // big fights that ended with an outcome
    bool populated = false;                // once the first population was placed
    std::optional<Species> last_winner;    // of the last big fight; none before or after a draw
    std::uint8_t last_dino_count = 0;      // the count the population was last adjusted to
    std::vector<Species> era_queue;        // still to arrive in the new era, taken from the end
    float phase_secs = 0.0f;               // in the current meteor_state, held at a day
    float era_secs = 0.0f;                 // age of the current era (while calm), held at a day
    float era_length = 0.0f;               // rolled when not positive
    float meteor_x = 0.0f;                 // the impact point
    float meteor_secs = 0.0f;              // flight time of the incoming meteor, for drawing
    float flash = 0.0f;                    // impact flash 0..1
    float darkness = 0.0f;                 // sky dimming 0..1 after an impact
    float blast_radius = 0.0f;
    float since_impact = -1.0f;            // s since the last impact, held at a day; -1 before the first
    float screen_shake = 0.0f;             // 0..1; build_mesh displaces every vertex by it
    float arrival_secs = 0.0f;             // to the next egg while repopulating
    float aftermath_secs = 0.0f;
    MeteorState meteor_state = MeteorState::Calm;
    float rain = 0.0f;                     // 0..1
    float storm_secs = 0.0f;               // of storm left
    float next_storm_secs = 0.0f;          // to the next automatic storm
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    float lightning = 0.0f;                // flash 0..1
    float bolt_x = 0.0f;                   // of the last bolt
    float bolt_seed = 0.0f;                // 0..100, shapes the last bolt
    std::uint32_t meteors = 0;             // impacts (tray status)
    std::uint32_t hatched = 0;             // eggs hatched (tray status)
    std::uint32_t hunts = 0;               // kills by a blow (tray status)
    std::uint32_t fights = 0;              // big fights started by the T. rex vs Triceratops play
    std::uint32_t deaths = 0;              // killed by a blow or the blast
    std::uint32_t climbs = 0;              // climbs onto window tops (tray status)

    // The common record (base/world_common.h). Its pointer is the shell's cursor sample:
    // `velocity` is the pointer velocity the throw uses, `time` the clock at the last sample,
    // `x`, `y` and `seen` the pointer over this monitor. Its inputs are what the shell hands the
    // world with each window scan, kept whole: the world reads the hour, the user's idle time, the pace, the power factor (it scales the
    // particle cap), the call flag (automatic meteors, storms and auto-play wait through one),
    // auto-play and its setting bytes from it. Before the first scan: the settings' initial
    // bytes and no auto-play.
    Common common = Common::with_inputs(initial_inputs());
    // The dinosaur count setting, 0..MAX_DINO_COUNT.
    std::uint8_t dino_count() const { return std::min(common.inputs.settings[Setting::Pet], MAX_DINO_COUNT); }
    // The user at work or on a call: the world's own events wait.
    bool user_busy() const { return common.inputs.idle_secs < 8.0f || common.inputs.mic_active; }


    StepScratch scratch;                   // the step's lists of one frame
    DrawScratch draw_scratch;              // build_mesh's lists of one frame

    // The first surface with that id, or null.
    Surface* find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }
    const Surface* find_surface(std::uint64_t id) const {
        return tx::find_surface(std::span<const Surface>(common.surfaces), id);
    }
    Dino* find_dino(std::uint32_t id);
    const Dino* find_dino(std::uint32_t id) const;

    // --- construction and the generator ---------------------------------------------------
    // The world of one monitor of width x height DIPs: the ground surface alone, every list
    // empty, nothing under way. Cannot fail.
    static World create(float width, float height, std::uint64_t seed);

    // --- surfaces and particles -----------------------------------------------------------
    // The monitor's window list, topmost first; ends with relayout.
    void set_windows(std::span<const tx::WindowRect> windows);
    // The window vanished: its surface goes and up to 90 of its ferns fall as leaves.
    void window_closed(std::uint64_t id);
    // Recomputes the spans of every surface.
    void relayout();
    // trunc(1500 x clamp(power_factor, 0.4, 1)): 600..1500.
    std::size_t particle_cap() const;
    // Adds one particle unless the cap is reached (then nothing is drawn from the generator);
    // draws its spin and then its angle. True when it was added.
    bool push_particle(ParticleKind kind, float x, float y, float vx, float vy, float life, float size,
                       float variant = 0.0f);
    // A random point on the ledges of the live surfaces with spans that `keep` accepts,
    // weighted by visible length, at least 6 DIPs inside its surface's ends; none when there is
    // no such stretch.
    template <class Keep>
    std::optional<LedgePoint> pick_ledge_point(Keep&& keep);

    // --- inputs and the pointer -----------------------------------------------------------
    // Takes the smallest living dinosaur whose body box holds the point; true when it did.
    bool pointer_down(float x, float y);
    // Counts the move; from the third on the held dinosaur hangs under the pointer, and the
    // pointer's velocity is sampled for the throw.
    void pointer_move(float x, float y);
    // Lets go: a throw after more than 2 moves, else a click that makes it call.
    void pointer_up(float x, float y);
    // Food within 14 DIPs, else a dinosaur's body box, else nothing.
    HitKind hit_kind(float x, float y) const;
    // Whether a press there would take something: a dinosaur (food takes no press).
    bool hit_test(float x, float y) const { return hit_kind(x, y) == HitKind::Dino; }
    // A dinosaur of that species calls at x: a T. rex frightens the plant eaters, Pteranodons
    // and Raptors near it; every call raises dust above the ground line.
    void dino_call(float x, Species species);

    // --- the frame ------------------------------------------------------------------------
    // dt is clamped to [0, 0.1] (NaN gives 0).
    void step(float dt);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();

    // --- era and population ---------------------------------------------------------------
    // The meteor sets off: incoming from now, its impact point within the middle half of the
    // monitor.
    void start_meteor();
    void queue_new_era();
    // Clears the creatures, food and ferns and starts the repopulation.
    void new_era();
    // A place on the visible ledges where such a dinosaur fits; up to 12 tries.
    std::optional<Spot> find_spawn_spot(Species species, float growth);
    // Adds one dinosaur at a spawn spot; false without one or at MAX_DINOS_AND_EGGS.
    bool spawn_dino(Species species, float growth);
    // Lays one egg at a spawn spot; false without one, beside another egg, or at the cap.
    bool place_egg(Species species, float hatch_secs);
    // Living dinosaurs that are not passing, plus eggs (what MAX_DINOS_AND_EGGS bounds).
    std::size_t population() const;
    // Removes dinos[index] by moving the last one into its place; a held one is let go.
    void remove_dino_swap(std::size_t index);

    // --- plays ----------------------------------------------------------------------------
    // Ids FIRST_PLAY..LAST_PLAY (see Play); any other id does nothing and gives true.
    bool play(std::uint32_t id);
    static std::span<const tx::PlayInfo> play_table();
    void drop_food(FoodKind kind);
    // Whether a living dinosaur eats food of that kind.
    bool has_eater(FoodKind kind) const;
    void stampede();
    // Play 6: the first adult T. rex against the first adult Triceratops on the ground line.
    bool start_fight();
    bool lay_clutch();
    bool pteranodon_flyover();

    // --- creatures ------------------------------------------------------------------------
    void update_creatures(float dt, float grow_dt);
    // The big fight between the dinosaurs a and b begins: the outcome's roll and the bouts. A
    // fight that still runs is abandoned first.
    void begin_fight(Dino& a, Dino& b);
    void advance_fight(float dt);
    // The fight ends with its outcome (end_fight), or without one, its fighters freed and idle
    // (abandon_fight: a fighter carried away, its window gone, a new fight begun).
    void end_fight();
    void abandon_fight();
    void apply_hit(const Hit& hit);
    void handle_encounter();
    void flee(Dino& d, std::uint64_t surface, float lo, float hi, std::span<const DinoView> views, float dt);
    void behave(Dino& d, float lo, float hi, std::span<const DinoView> views, bool busy, float dt);
    void leave_carcass(const Dino& d, bool spray);
    void kick_dust(Dino& d, float dt, bool running);
    // Flight, falls and climbs.
    void pteranodon_flight(Dino& d, float dt);
    void airborne_motion(Dino& d, float dt);
    void climb_motion(Dino& d, float dt);
    // Routes over window tops.
    bool roam(Dino& d);
    bool leap_to(Dino& d, std::uint64_t surface, float local_x);

    // --- the rest of the world contract (base/world_api.h) -----------------------------------
    void world_action() { new_era(); }
    tx::StatusNumbers status() const;
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }
};

static_assert(tx::WorldCore<World>);

// The kit's night factor of the hour (0 by day, 1 at night), the one every world shares.
using tx::night_factor;

// The absolute point `offset` along the surface with that id, when it is live and the point
// lies on one of its spans (ends included).
inline std::optional<Vec2> surface_point(std::span<const Surface> surfaces, std::uint64_t id, float offset) {
    return tx::surface_point(surfaces, id, offset);
}

// The span of the surface that holds the absolute x with `slack` DIPs beyond either end (the
// first such), or none.
std::optional<Span> span_holding(const Surface& s, float x, float slack);

// How many of `species` the plan holds for the dinosaur count (0..40); the sum is the count.
std::uint64_t population_plan(std::uint8_t count, Species species);

// The offset of that surface nearest to local_x on which a dinosaur can land (14 DIPs inside
// a span's ends); none when the surface is missing, not live or has no span.
std::optional<float> landing_spot(std::span<const Surface> surfaces, std::uint64_t id, float local_x);

// The carcass a meat-eater should feed on, by id.
std::optional<std::uint32_t> find_carcass(const World& world, const Dino& d);
// The herd mate to follow.
std::optional<DinoView> find_follow_target(std::span<const DinoView> views, const Dino& d);
// The edible fern of a surface nearest to near_x.
std::optional<FernPick> nearest_fern(std::span<const Surface> surfaces, std::uint64_t id, float near_x,
                                     bool tall_only);

template <class Keep>
std::optional<LedgePoint> World::pick_ledge_point(Keep&& keep) {
    const auto p = tx::random_ledge_point(std::span<const Surface>(common.surfaces), common.rng, 6.0f, 0.0f,
                                          [&](const Surface& s) { return !s.spans.empty() && keep(s); });
    if (!p) return std::nullopt;
    const auto at = surface_point(common.surfaces, p->surface, p->offset);
    if (!at) return std::nullopt;
    return LedgePoint{p->surface, p->offset, at->x, at->y};
}

}  // namespace fernith
