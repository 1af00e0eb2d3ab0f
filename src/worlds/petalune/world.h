// The blossom world of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of world time (the
// frame time clamped to 0.1 s and multiplied by the pace). Every random choice draws from the
// World's own generator in program order, so two worlds built with the same seed and fed the
// same inputs evolve identically; a list that is full drops a new item, but its draws are made.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <span>
#include <vector>

#include "base/colour.h"
#include "base/lists.h"
#include "base/math.h"
#include "base/mesh.h"
#include "base/particle.h"
#include "base/pointer.h"
#include "base/random.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "base/world_types.h"
#include "worlds/petalune/draw_scratch.h"
#include "worlds/petalune/row.h"

namespace petalune {

using tx::GROUND_ID;
using tx::RESERVED_ID;
using tx::is_window_id;
using tx::Span;
using tx::Vec2;
using tx::night_factor;

// Window tops follow their windows with the 0.4 / 0.6 smoothing, keep stretches wider than
// 2 DIPs, and wait 15 minutes for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 2.0f, 900.0f};

inline constexpr float PILE_CELL = 4.0f;               // DIPs of edge per pile cell
// A pile has ceil(w / 4) cells (at least 1) plus 2; a window wider than the largest monitor
// setup could show gets no more than this (a 65536-DIP edge).
inline constexpr std::size_t MAX_PILE_CELLS = 16386;
inline constexpr std::size_t MAX_PARTICLES = 2000;
inline constexpr std::size_t MAX_NINJAS = 4;           // the plays and the residents keep to it
inline constexpr std::size_t MAX_SHURIKENS = 30;
inline constexpr std::size_t MAX_RINGS = 24;
inline constexpr std::size_t MAX_AFTERIMAGES = 48;
inline constexpr std::size_t MAX_MASKS = 3;
// Not capped by adding but by the plays: 7 cranes (refused while one flies) and at most 4 + 9
// lanterns (refused above 4).
inline constexpr std::size_t MAX_FLYERS = 20;
// About nine marchers enter a parade, which is refused while one is left.
inline constexpr std::size_t MAX_MARCHERS = 10;
// Slash marks live 0.35 s; a slash makes one, a staged duel's strike two.
inline constexpr std::size_t MAX_SLASHES = 24;
inline constexpr std::size_t MAX_SPOTS = 5;            // one item of each scenery kind

inline constexpr float STICK_TIME = 8.0f;              // s a shuriken stays in a frame
inline constexpr float SHURIKEN_SPEED = 780.0f;        // DIPs/s
// The bell post's id among the shuriken's solid rectangles: -6, never a window handle.
inline constexpr std::uint64_t BELL_POST_ID = static_cast<std::uint64_t>(-6);

// Sky petals a second at full fade and power, by `amount` (values above 2 count as 2).
inline constexpr float AMOUNT_RATE[] = {0.45f, 1.0f, 2.1f};

// The kit's generator; some colour and kind choices take the low bits of the state word after
// a step (next_state) instead of a float.
using tx::Rng;

// --- surfaces and piles ---------------------------------------------------------------------

// A window's top edge, or the ground line (id 0, first in the list, never removed). The kit's
// `seen` is the window's listed flag, `vanish_age` its unseen seconds, `last_move` the clock
// of its last update and `velocity` its smoothed motion (DIPs/s).
struct Surface : tx::TrackedSurface {
    // Drift height (DIPs above the edge) of each 4-DIP cell from the left edge: cell i covers
    // x + 4i .. x + 4i + 4. ceil(w / 4) (at least 1, at most MAX_PILE_CELLS - 2) plus 2 cells.
    std::vector<float> pile;
    float relax_timer = 0.0f;   // s since the pile last relaxed
    float settle_timer = 0.0f;  // s of soft settling left (1.8 after a resize)

    // The pile depth at the absolute x: linear between cells, 0 left of the surface and past
    // the last cell.
    float pile_depth(float ax) const;
    // Where something standing at x rests on the surface with that id: its top minus half the
    // pile depth there. None when no surface has the id.
    static std::optional<float> depth_at(std::span<const Surface> surfaces, std::uint64_t id, float x);
    // Gives the surface the rectangle and resamples its pile at the same screen position; the
    // cells that fall outside the new extent are appended to `spills`. Starts the settling.
    void resize_pile(const tx::WindowRect& rect, std::vector<struct PileSpill>& spills);
};

// The number of pile cells of an edge w DIPs wide: ceil(w / 4), at least 1, plus 2, at most
// MAX_PILE_CELLS (saturating for huge or non-finite widths).
std::size_t pile_cells(float w);

// A pile portion that has to leave a surface, off its left (dir -1) or right (+1) edge.
struct PileSpill {
    float x = 0.0f, y = 0.0f;
    float amount = 0.0f;
    float dir = 0.0f;
};

// A petal thrown off a pile by a moving window or the pointer.
struct PetalFling {
    Vec2 vel;
    float x = 0.0f, y = 0.0f;
    float scale = 1.0f;
};

// A free span where ninjas may stand (absolute x).
struct Ledge {
    std::uint64_t surface = 0;
    float x0 = 0.0f, x1 = 0.0f;
};

// --- particles ------------------------------------------------------------------------------

enum class ParticleKind : std::uint8_t {
    Petal = 0,      // flutters toward a wind-driven target velocity; lands
    Leaf = 1,       // wider, faster flutter; lands
    CutHalf = 2,    // half of a cut petal or leaf: falls with gravity; lands
    SmokePuff = 3,  // slows sideways, rises
    Spark = 4,      // slows sideways, falls
    Glow = 5,       // fireflies, parade motes, mask shards: hovers and drifts up
    Dust = 6,       // slows to rest
};

// Removed once age exceeds life; a life of 99 lasts until it lands or leaves.
struct Particle : tx::ParticleCore {
    float angle = 0.0f, spin = 0.0f;  // rad, rad/s
    float nearness = 1.0f;        // 0.2 far .. 1 near; only above 0.5 lands and is drawn in front
    float phase = 0.0f;           // flutter phase, rad
    // Colour variant: petals 0..5, leaves 6 or 7, cut halves a petal's tint or a leaf's + 16,
    // smoke 0 or 1 (lighter, pinker), glows 1 the faster-rising colour, sparks 1 lantern embers.
    std::uint8_t tint = 0;
    ParticleKind kind = ParticleKind::Petal;
    // sin and cos of `phase`, kept by World::push_particle so that a frame's flutter of two
    // thousand petals needs no trigonometry per petal.
    float phase_sin = 0.0f, phase_cos = 1.0f;
};

// --- sky objects ----------------------------------------------------------------------------

enum class FlyerKind : std::uint8_t { Crane = 0, Lantern = 1 };

// A paper crane or a sky lantern crossing the sky (the paper cranes and sky lanterns plays).
struct Flyer {
    Vec2 pos;
    Vec2 vel;             // DIPs/s
    float age = 0.0f;     // s; negative: not yet released
    float phase = 0.0f;   // rad
    FlyerKind kind = FlyerKind::Crane;
};

// --- ninjas ---------------------------------------------------------------------------------

enum class NinjaState : std::uint8_t {
    Idle = 0,        // standing; thinks when its time is up
    Run = 1,         // to walk_target along its ledge, up to 170 DIPs/s
    Sneak = 2,       // the same at 54 DIPs/s
    Crouch = 3,      // before a planned leap
    Airborne = 4,    // leap, drop, throw by the pointer, fall off a ledge
    Land = 5,        // crouching after a landing
    Throw = 6,       // throwing shuriken
    Slash = 7,       // one sword slash
    Vanish = 8,      // gone in smoke, waiting to reappear
    Reappear = 9,    // fading in at a new place
    Held = 10,       // carried by the pointer
    Rest = 11,       // seated under the blossom tree; moves like Idle
    Hit = 12,        // struck by a shuriken
    Startled = 13,   // frightened; ends in a smoke bomb
    DuelSeek = 14,   // going for its foe
    DuelBout = 15,   // sword bout with its foe
    GoToSpot = 16,   // walking to a scenery goal
    BellStrike = 17, // striking the temple bell
    WallSlide = 18,  // sliding down, or climbing, the side of its window
    StagedDuel = 19, // the staged duel of the ninja duel play
};

// What each state lets a ninja do or have done to it (bits of STATE_TRAITS).
enum StateTrait : std::uint16_t {
    AT_EASE = 1 << 0,     // a guest whose stay is over may leave
    OFF_LEDGE = 1 << 1,   // moves by its own code, without the ledge test
    NOTICES = 1 << 2,     // watches the pointer and can be startled by it
    SLOW_POSE = 1 << 3,   // eases its pose at rate 14 (else 36)
    CALM = 1 << 4,        // free to throw (a volley, at masks); a drop-in's victim in it turns to fight
    STRIKABLE = 1 << 5,   // a shuriken can strike it
    SEEKS = 1 << 6,       // an intruder in it looks for a defender
    DEFENDS = 1 << 7,     // can be an intruder's defender, or a drop-in's victim
    BUSY = 1 << 8,        // a foe in it is waited for
    UNSTARTLED = 1 << 9,  // the smoke bomb passes it by
    UNSEEN = 1 << 10,     // fading: no press takes it
};
struct StateRow {
    NinjaState state;
    std::uint16_t traits;
};
inline constexpr std::uint16_t STANDING = AT_EASE | NOTICES | CALM | STRIKABLE | SEEKS | DEFENDS;
inline constexpr std::uint16_t ASIDE = OFF_LEDGE | SLOW_POSE | BUSY | UNSTARTLED;
inline constexpr StateRow STATE_TRAITS[] = {
    {NinjaState::Idle, STANDING | SLOW_POSE},
    {NinjaState::Run, STANDING},
    {NinjaState::Sneak, STANDING | SLOW_POSE},
    {NinjaState::Crouch, NOTICES | SLOW_POSE | STRIKABLE | SEEKS | DEFENDS | BUSY},
    {NinjaState::Airborne, OFF_LEDGE | SEEKS | BUSY | UNSTARTLED},
    {NinjaState::Land, NOTICES | SLOW_POSE | CALM | STRIKABLE | SEEKS | DEFENDS},
    {NinjaState::Throw, STRIKABLE | SEEKS | DEFENDS},
    {NinjaState::Slash, STRIKABLE | DEFENDS},
    {NinjaState::Vanish, ASIDE | UNSEEN},
    {NinjaState::Reappear, ASIDE | UNSEEN},
    {NinjaState::Held, ASIDE},
    {NinjaState::Rest, STANDING | SLOW_POSE},
    {NinjaState::Hit, SLOW_POSE},
    {NinjaState::Startled, BUSY | UNSTARTLED},
    {NinjaState::DuelSeek, STRIKABLE | SEEKS},
    {NinjaState::DuelBout, 0},
    {NinjaState::GoToSpot, CALM | DEFENDS},
    {NinjaState::BellStrike, CALM | DEFENDS},
    {NinjaState::WallSlide, OFF_LEDGE},
    {NinjaState::StagedDuel, BUSY | UNSTARTLED},
};
constexpr bool rows_in_state_order() {
    for (std::size_t i = 0; i < std::size(STATE_TRAITS); ++i)
        if (static_cast<std::size_t>(STATE_TRAITS[i].state) != i) return false;
    return std::size(STATE_TRAITS) == static_cast<std::size_t>(NinjaState::StagedDuel) + 1;
}
static_assert(rows_in_state_order());
inline bool state_has(NinjaState s, std::uint16_t trait) {
    return (STATE_TRAITS[static_cast<std::size_t>(s)].traits & trait) != 0;
}

// A standing spot: a surface and the x offset from its left edge.
struct LedgeSpot {
    std::uint64_t surface = 0;
    float offset = 0.0f;
};

// A planned leap: the landing spot, its absolute y and the flight time.
struct JumpPlan {
    std::uint64_t surface = 0;
    float offset = 0.0f;
    float land_y = 0.0f;
    float flight_time = 0.0f;  // s
};

// The goal of GoToSpot: a surface and an absolute point on it.
struct ErrandTarget {
    std::uint64_t surface = 0;
    float x = 0.0f, y = 0.0f;
};

enum class Errand : std::uint8_t { None = 0, Tree = 1, Bell = 2, BellStruck = 3 };

enum class Eyes : std::uint8_t { Open = 0, Closed = 1, Wide = 2, Narrowed = 3 };

// The thirteen pose values a ninja keeps eased (figure units: x forward, y down, origin at the
// feet, one unit drawn as 1.15 DIPs; angles in radians).
struct PoseValues {
    Vec2 near_foot, far_foot, near_hand, far_hand;
    Vec2 hip;                  // root of the torso
    float torso_tilt = 0.0f;   // from vertical; positive leans forward
    float head_tilt = 0.0f;    // added to the torso tilt for the head
    float blade_angle = 0.0f;  // the sword in the hand, y down, for a ninja facing right
};

// A ninja's pose by its state: the values and four flags always taken fresh.
struct NinjaPose : PoseValues {
    Eyes eyes = Eyes::Open;
    bool blade_drawn = false;         // the sword in the near hand
    bool blade_sheathed = true;       // the sheathed sword across the back
    bool held_limbs = false;          // the elbows bend the other way (while held)
};

struct World;

using tx::keep_if;
using tx::sign_of;
// A phase that only feeds sine and cosine, kept within one turn so that it never grows coarse.
inline float wrap_turn(float phase) {
    const float r = std::fmod(phase, tx::TWO_PI);
    return r < 0.0f ? r + tx::TWO_PI : r;
}

struct Ninja {
    std::optional<LedgeSpot> walk_target;     // where Run and Sneak go; a leap's landing spot
    std::optional<LedgeSpot> leap_plan;       // Crouch: the landing spot; Vanish: the reappear spot
    std::optional<ErrandTarget> errand_target;  // the goal of GoToSpot
    std::optional<std::uint32_t> staged_partner;  // the partner's id in the staged duel
    std::optional<std::uint32_t> foe;         // the opponent's id in a duel
    std::optional<float> slide_plan;          // a WallSlide at the end of the run, its side (-1, +1)
    std::uint64_t surface = 0;                // the surface it stands or last stood on
    std::array<Vec2, 9> scarf{};              // the anchor at the neck and 8 trailing links
    Vec2 grab_target;                         // the pointer while Held (set by pointer_move)
    Vec2 throw_target;                        // where the next shuriken is aimed
    std::uint32_t id = 0;                     // unique within the world
    float offset = 0.0f;                      // x offset along its surface from the left edge
    Vec2 pos;                                 // the feet
    Vec2 vel;                                 // DIPs/s; in Crouch: (flight time, landing y)
    float facing = 1.0f;                      // +1 right, -1 left
    float state_time = 0.0f, state_len = 0.0f;  // s in the state, its planned length (99 open)
    float stride = 0.0f;                      // walk cycle phase, kept within [0, 2 pi)
    float spin = 0.0f, spin_rate = 0.0f;      // body rotation (rad) and its speed; in Crouch
                                              // spin_rate 1 asks for a somersault
    float alpha = 0.0f;                       // 0..1
    float flutter_phase = 0.0f;               // 0..100, the scarf's flutter
    float throw_clock = 0.0f;                 // 0..1: progress of Throw, Slash and StagedDuel
    float head_turn = 0.0f;                   // -1..1 toward the pointer
    float blink = 0.0f;                       // the eyes are shut while below 0
    float stay_time = 0.0f;                   // s a guest has left (0 for residents)
    float held_time = 0.0f;                   // s since it was grabbed
    float alert = 0.0f;                       // the mark over the head, 0..1
    float throw_count = 0.0f;                 // step counter of the action; 1 marks a pending
                                              // staged duel, 5 a smoke bomb firing
    float walk_speed = 0.0f;                  // DIPs/s along the ledge
    float pose_facing = 1.0f;                 // facing eased with rate 12
    PoseValues pose;                          // eased toward pose_for_state once pose_ready
    float attention = 0.0f;                   // 0..1 interest in the pointer
    float startle_guard = 0.0f;               // s it cannot be startled
    std::array<float, 2> duel_marks{};        // own and partner's start offsets of the staged duel
    float seek_time = 0.0f;                   // s with a foe
    float throw_cooldown = 0.0f;              // s before it may throw at a mask or its foe
    float lean = 0.0f;                        // bout push
    float slide_side = 1.0f;                  // WallSlide: -1 left edge, +1 right edge
    float slide_y = 0.0f;                     // height on the wall
    float slide_depth = 0.0f;                 // how far down it slides
    float flee_time = 0.0f, clash_cooldown = 0.0f;  // s, falling to 0
    bool guest = false;                       // a visitor that leaves when stay_time runs out
    bool pose_ready = false;                  // pose has been set once
    bool guardian = false;                    // the first resident of the world
    bool intruder = false;                    // came to attack (the drop-in)
    NinjaState state = NinjaState::Reappear;
    std::uint8_t outfit = 0;                  // drawn as outfit mod 3
    std::uint8_t shots = 0;                   // shuriken still to throw in Throw
    bool duel_loser = false;                  // the staged-duel fighter that loses
    std::uint8_t bout = 0;                    // bout counter of a sword fight
    Errand errand = Errand::None;             // the guardian's errand
    bool climbing = false;                    // WallSlide: climbing back up, not going down

    void enter(NinjaState s, float time, float len) {
        state = s;
        state_time = time;
        state_len = len;
    }
    // A state left with nothing to go on (its bell, foe, partner or goal gone; a choice that
    // found no way) gives way to a short Idle on its own time: Idle ends by the clock, and the
    // time and length the state before left (an open 99 s) would keep it standing there.
    void stand_idle() { enter(NinjaState::Idle, 0.0f, 0.5f); }
    // Hit and Startled start their step counter afresh: a count the state before left behind
    // (a volley's five stars) would read as a smoke bomb already fired, and nothing else ends
    // Startled.
    void enter_fright(NinjaState s, float time, float len) {
        enter(s, time, len);
        throw_count = 0.0f;
    }
    // The pose for the ninja's state, timers and the world clock; no side effects.
    NinjaPose pose_for_state(double clock) const;
    // What is drawn: pose_for_state with the eased values once the pose is ready.
    NinjaPose shown_pose(double clock) const {
        NinjaPose p = pose_for_state(clock);
        if (pose_ready != 0) static_cast<PoseValues&>(p) = pose;
        return p;
    }
    // Sets the ninja flying to the plan: a ballistic arc under gravity 1500 (with one full
    // somersault over the flight when flip).
    void leap(const World& w, const JumpPlan& plan, bool flip);
    // Smoke, then Vanish to reappear at the spot (or at a spot picked then).
    void vanish(World& w, std::optional<LedgeSpot> reappear);
    // Starts a WallSlide down the left (-1) or right (+1) side of its window.
    void slide_down(World& w, float side);
    // Moves the scarf: anchored at the neck, each link exactly 5 DIPs from the one before.
    void update_scarf(float wind, float dt, double clock);

    // The decisions and moves that need the world (the ninja is w.ninjas[n]).
    static void think(World& w, std::size_t n);
    // One step toward a goal; true on arrival.
    static bool walk_toward(World& w, std::size_t n, float gx, float gy, std::uint64_t gs, float dt);
    // Plans a run to a corner of its window and a WallSlide down it; true when planned.
    static bool plan_wall_slide(World& w, std::size_t n);
};

// --- shuriken and effects -------------------------------------------------------------------

struct Shuriken {
    bool stuck = false;          // in a window frame or the bell post
    std::uint64_t stuck_id = 0;  // that window (or BELL_POST_ID)
    Vec2 stuck_at;               // offset from that rectangle's top-left corner
    Vec2 pos;
    Vec2 vel;                    // DIPs/s
    float spin = 0.0f;           // rad
    float age = 0.0f;            // s since thrown; removed at 20
    // 0 while it has never stuck; 0.001 when it sticks, then counts up; after it comes loose
    // a non-zero value marks a falling shuriken.
    float stuck_time = 0.0f;
    std::uint32_t last_id = 0;   // the thrower, later the last deflector: it cannot be struck
};

// A sword streak, removed at age 0.35 s.
struct SlashMark {
    float x = 0.0f, y = 0.0f;
    float angle = 0.0f;
    float age = 0.0f;
    float direction = 1.0f;  // +1 or -1
};

// The expanding ring of a blow or a strike, removed at age 0.26 s.
struct ImpactRing {
    float x = 0.0f, y = 0.0f;
    float age = 0.0f;
    float size = 0.0f;   // the ring's scale
    float angle = 0.0f;
};

// A copy of a fast ninja, removed at age 0.2 s.
struct Afterimage {
    Ninja ninja;
    float age = 0.0f;
};

// --- masks ----------------------------------------------------------------------------------

enum class MaskKind : std::uint8_t { Oni = 0, Kitsune = 1, Tengu = 2, Hannya = 3 };

// Where a mask is drawn (Mask::position).
struct MaskPlace {
    bool present = false;
    float x = 0.0f, y = 0.0f;  // centre
    float g = 0.0f;            // size: the face's radius scale, 24 at rest
    float e = 0.0f;            // rise: 0 hidden, 1 fully up
    float j = 0.0f;            // jump 0..1
};

// A mask peeking over a window's top edge.
struct Mask {
    std::uint64_t surface = 0;
    float x = 0.0f;      // centre's offset from the surface's x
    float age = 0.0f;    // s since it appeared
    float hold = 0.0f;   // s it stays up after rising (4..6.5; 0 after a jump)
    float poke = 0.0f;   // 0 untouched; else s since it was poked or scared
    float bob = 0.0f;    // sin(0.9 age + phase): the face's look
    float phase = 0.0f;  // 0..100
    MaskKind kind = MaskKind::Oni;

    // One frame; false removes the mask. A scare by the pointer adds its point to `scares`.
    bool advance(const World& w, float dt, std::vector<Vec2>& scares);
    // Where it is drawn; not present without a seen surface of its id.
    MaskPlace position(const World& w) const;
};

// A mask on a pole with a hanging lantern, marching across the sky.
struct Marcher {
    float x = 0.0f;
    float y = 0.0f;       // row y, before the bob
    float vx = 0.0f;      // +82 or -82 DIPs/s
    float phase = 0.0f;   // bob phase, rad; drawn at y + 5 sin(phase)
    float seed = 0.0f;    // 0..100: lantern flicker and brightness
    MaskKind kind = MaskKind::Oni;
};

// --- scenery --------------------------------------------------------------------------------

enum class SceneryKind : std::uint8_t { BlossomTree = 0, Pagoda = 1, ToriiGate = 2, StoneLantern = 3, TempleBell = 4 };
inline constexpr std::size_t SCENERY_KINDS = 5;

// Half the footprint of each kind, DIPs, before any scaling.
inline constexpr float SCENERY_HALF_WIDTH[SCENERY_KINDS] = {84.0f, 40.0f, 46.0f, 14.0f, 18.0f};
inline constexpr float scenery_half_width(SceneryKind k) { return SCENERY_HALF_WIDTH[static_cast<std::size_t>(k)]; }

struct ScenerySpot {
    std::uint64_t surface_id = 0;  // in practice the ground line
    float x_offset = 0.0f;         // the item's centre from the surface's left x
    double born = 0.0;             // clock when it appeared: the start of its grow-in
    float seed = 0.0f;             // 0..100; the bell has 1
    SceneryKind kind = SceneryKind::BlossomTree;
};

enum class AnchorStatus : std::uint8_t {
    Covered = 0,   // the surface is there but the footprint is not on free spans
    Standing = 1,
    Missing = 2,   // no present surface with the spot's id (x and y meaningless)
};

// Where a spot stands now.
struct SpotAnchor {
    float x = 0.0f, y = 0.0f;
    AnchorStatus status = AnchorStatus::Missing;
};

// A standing item of a kind: its surface and anchor.
struct SpotAt {
    std::uint64_t surface = 0;
    float x = 0.0f, y = 0.0f;
};

// The grow-in scale of an item born at `born`: 0 to 1 over 1.4 s with a small overshoot.
float grow_in(double clock, double born);

// --- plays ----------------------------------------------------------------------------------

// An aim of World::find_throw_target.
struct Aim {
    float facing = 1.0f;
    Vec2 at;
};

// What update_particle reads, taken once per step before the particle pass; prepare() works
// out what follows from the time step and the clock.
struct StepContext {
    float s = 0.0f;          // the step's scaled time
    double clock = 0.0;
    // From prepare(): the flutter clocks' sines and cosines, the decays and the approach rates.
    float petal_sin = 0.0f, petal_cos = 1.0f;  // of 1.5 t
    float petal_bsin = 0.0f, petal_bcos = 1.0f;  // of 2.3 t
    float leaf_sin = 0.0f, leaf_cos = 1.0f;    // of 1.3 t
    float leaf_bsin = 0.0f, leaf_bcos = 1.0f;  // of 2.1 t
    float glow_a = 0.0f, glow_b = 0.0f;        // 0.8 t and 0.56 t as angles
    float decay_half = 1.0f, decay_fall = 1.0f, decay_smoke = 1.0f, decay_spark = 1.0f, decay_dust = 1.0f;
    float follow_14 = 0.0f, follow_15 = 0.0f, follow_16 = 0.0f;  // min(rate x s, 1)
    void prepare();
    float wind = 0.0f;
    float storm = 0.0f;      // the storm envelope e, 0..1
    std::array<Vec2, 3> eddies{};
    bool pointer_present = false;
    Vec2 pointer_pos;
    Vec2 pointer_velocity;
    float pointer_speed = 0.0f;
    float height = 0.0f;
    float right_bound = 5000.0f;  // particles past it leave: max(5000, width + 260)
};

// Moves p by one step; false when it is to be removed.
bool update_particle(const StepContext& c, Particle& p);

// The smoothing of one frame, computed once per creature update: an ease is the fraction
// 1 - e^(-a dt) by which a value moves toward its target with rate a per second, a brake the
// factor e^(-a dt) a speed keeps. Rates per second beside each use.
struct Rates {
    float attention = 0.0f;      // 6: the interest in the pointer
    float walk_speed = 0.0f;     // 7: a run's or a walk's speed toward its pace
    float seek_speed = 0.0f;     // 9: the run at a foe toward 235 DIPs/s
    float facing = 0.0f;         // 12: the drawn facing toward the facing
    float slow_pose = 0.0f;      // 14: the pose in the states that ease it slowly
    float bout_lean = 0.0f;      // 16: a fighter's push back to its place
    float slide_to_wall = 0.0f;  // 22: a wall slider onto its wall
    float quick_pose = 0.0f;     // 36: the pose in every other state
    float slide_speed = 0.0f;    // 6: a wall slide's speed toward 130 DIPs/s
    float seek_brake = 1.0f;     // 8: a seeker waiting for its busy foe
    float idle_brake = 1.0f;     // 9: an idle ninja's drift
    float arrive_brake = 1.0f;   // 10: a walker at its goal, a bell striker
    float land_brake = 1.0f;     // 12: a landing's and a crouch's slide
    static Rates of(float dt);
};

// Scratch lists of the step, kept for their storage so that a steady frame allocates nothing.
// None of them holds anything between two calls that use it.
struct StepScratch {
    std::vector<PileSpill> spills;
    std::vector<PetalFling> flings;
    struct Landing {
        std::size_t surface = 0;
        float x = 0.0f;
        float amount = 0.0f;
    };
    std::vector<Landing> landings;
    struct Catcher {
        std::size_t surface = 0;
        float y = 0.0f, highest = 0.0f;  // the edge, and the highest its pile can reach
        float x0 = 0.0f, x1 = 0.0f;
    };
    std::vector<Catcher> catchers;   // the surfaces a falling petal may land on this step
    std::vector<Vec2> points;         // lantern embers, parade trails, stick points
    std::vector<Vec2> scares;         // masks scared this frame
    std::vector<float> cells;         // a pile's copy while it diffuses
    std::vector<std::uint8_t> open;   // a pile's cells that lie on free spans
    std::vector<Particle> halves;     // a blade cut's halves
    std::vector<Ledge> ledges;
    struct Candidate {
        std::uint64_t surface = 0;
        float x = 0.0f, y = 0.0f;
        float facing = 1.0f;
        float value = 0.0f;
    };
    std::vector<Candidate> candidates;
    std::vector<std::pair<float, float>> intervals;  // find_sky_band
    struct Solid {
        std::uint64_t id = 0;
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };
    std::vector<Solid> solids;        // the shuriken pass's windows and bell post
    std::vector<Solid> anchors;       // surfaces' top-left corners (w, h unused)
    enum class TargetKind : std::uint8_t { Mask, Marcher };
    struct Target {
        std::size_t index = 0;        // in the masks or the marchers
        Vec2 at;
        TargetKind kind = TargetKind::Mask;
        float radius = 0.0f;
    };
    std::vector<Target> targets;
    std::vector<Target> target_hits;
    bool bell_struck = false;         // a shuriken stuck in the bell post this frame
    struct Strike {
        std::uint32_t id = 0;
        float x = 0.0f, y = 0.0f;
        bool deflected = false;
    };
    std::vector<Strike> strikes;
    struct NinjaTarget {
        std::uint32_t id = 0;
        Vec2 pos;
        NinjaState state = NinjaState::Idle;
    };
    std::vector<NinjaTarget> ninja_targets;
    std::vector<std::size_t> picks;   // indices of ninjas, ledges or spans a choice is made from
    std::vector<std::array<float, 2>> old_anchors;  // a new temple
};

// What the pointer can hold.
enum class Hold : std::uint8_t { None, Ninja };

// The paper lanterns' setting.
enum class LanternMode : std::uint8_t { Automatic, Always, Off };
// The setting's byte: 1 always, 2 off, anything else automatic at night.
constexpr LanternMode lantern_mode_of(std::uint8_t setting) {
    if (setting == 1) return LanternMode::Always;
    if (setting == 2) return LanternMode::Off;
    return LanternMode::Automatic;
}

// What a world knows of its inputs before the first scan: the afternoon, normal petals,
// ninjas on, auto-play on.
inline tx::FrameInputs default_inputs() {
    tx::FrameInputs in;
    in.hour = 14.0f;
    in.settings[Setting::Intensity] = 1;
    in.settings[Setting::Ninjas] = 1;
    in.autoplay = true;
    return in;
}

struct World {
    using Common = tx::WorldCommon<Surface, Hold>;
    static constexpr const tx::WorldRow& ROW = petalune::ROW;

                                           // all bits set; zero-size entries kept
    std::vector<Particle> particles;       // at most MAX_PARTICLES
    float fade = 1.0f;                     // scene visibility 0..1
    float wind = 0.0f;                     // horizontal, DIPs/s
    float gust_timer = 0.0f;               // s of gust left
    float gust_dir = 1.0f;                 // +1 or -1
    float storm_timer = 0.0f;              // s of petal storm left
    float petal_budget = 0.0f;             // fractional sky petals owed
    float firefly_budget = 0.0f;
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    std::vector<ScenerySpot> spots;        // tree, pagoda, gate, lantern, then the bell
    float scenery_timer = 0.0f;            // s since the spots were last checked
    float bell_glow = 0.0f;                // 0..1, how hard the bell was last struck
    std::vector<Flyer> flyers;             // cranes and sky lanterns, at most MAX_FLYERS
    std::vector<Ninja> ninjas;             // at most MAX_NINJAS
    std::uint32_t next_ninja_id = 1;
    float ninja_spawn_timer = 2.5f;        // s to the next resident check, not below 0
    std::vector<Shuriken> shurikens;       // at most MAX_SHURIKENS
    std::vector<SlashMark> slashes;
    std::vector<ImpactRing> rings;         // at most MAX_RINGS
    std::vector<Afterimage> afterimages;   // at most MAX_AFTERIMAGES
    float afterimage_timer = 0.0f;
    std::vector<Mask> masks;               // at most MAX_MASKS
    float mask_peek_timer = 40.0f;         // s to the next idle peek
    std::vector<Marcher> marchers;
    float parade_timer = 0.0f;             // s of the parade left (15 at its start)
    float marcher_countdown = 0.0f;        // s to the next marcher
    float parade_y = 150.0f;               // the parade's row
    // The shell's cursor sample: `seen` is pointer_present, (x, y) pointer_pos, `velocity`
    // pointer_velocity (0.5 old + 0.5 new over max(dt, 1/240 s)) and `time` pointer_sample_time.
    std::uint32_t gusts = 0;               // event counters (the shell sums the first three)
    std::uint32_t fly_pasts = 0;
    std::uint32_t shuriken_thrown = 0;
    std::uint32_t blow_offs = 0;
    std::uint8_t pile_mode = 1;            // the pile style; 1, never written by the shell

    // The common record (base/world_common.h); its inputs are the frame inputs of the last
    // window scan, the settings by the row's slots.
    Common common = Common::with_inputs(default_inputs());
    // The settings the world reads, from their bytes.
    std::uint8_t amount() const { return common.inputs.settings[Setting::Intensity]; }  // 0 light, 1 normal, 2 heavy
    bool ninjas_on() const { return common.inputs.settings[Setting::Ninjas] != 0; }
    LanternMode lantern_mode() const { return lantern_mode_of(common.inputs.settings[Setting::Lanterns]); }
    DrawScratch draw;                      // the drawing's scratch
    StepScratch scratch;                   // the step's scratch
    Rates rates;                           // of the current creature update

    // --- construction -----------------------------------------------------------------------
    // The world of one monitor of width x height DIPs: the ground line alone, no scenery yet.
    static World create(float width, float height, std::uint64_t seed);

    Surface* find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }
    const Surface* find_surface(std::uint64_t id) const {
        return tx::find_surface(std::span<const Surface>(common.surfaces), id);
    }
    // The first surface with that id that is seen, or null.
    const Surface* find_seen_surface(std::uint64_t id) const;
    Ninja* find_ninja(std::uint32_t id);
    const Ninja* find_ninja(std::uint32_t id) const;

    // --- surfaces and piles -----------------------------------------------------------------
    // The monitor's windows, topmost first; ends with relayout and the spills of resized piles.
    void set_windows(std::span<const tx::WindowRect> rects);
    // The window vanished: its surface goes, and its petals fall when it was seen within 2 s.
    void window_closed(std::uint64_t id);
    // The ground's pile follows its width.
    void refit_ground(Surface& ground);
    // Recomputes the free spans of every surface.
    void relayout();
    // Turns spills into flying petals, at most 90 a call.
    void shed_moved_pile(std::span<const PileSpill> spills);
    // Appends p unless the list is full.
    void push_particle(const Particle& p);
    // One petal or leaf at the point with that velocity, with its fixed sequence of draws.
    void spawn_petal(float x, float y, float vx, float vy);
    // Kicks petals off the pile of surface `id` at x (push: the kicker's facing).
    void kick_pile(std::uint64_t id, float x, float push, std::uint64_t count, float strength);
    // Where ninjas may stand: spans wider than 70 on seen window tops below y 24, else every
    // span of the ground line. Fills `out`.
    void ninja_ledges(std::vector<Ledge>& out) const;

    // --- inputs and the pointer -------------------------------------------------------------
    // New frame inputs: while the ninjas are off the ninjas, their effects, the masks and the
    // parade are emptied and nothing is carried.
    void inputs_changed(const tx::FrameInputs& before);
    // A press: grabs a ninja or pokes a mask; true when it did.
    bool pointer_down(float x, float y);
    // A move while pressed: the carried ninja follows it.
    void pointer_move(float x, float y);
    // The release: a poke or a throw of the carried ninja.
    void pointer_up(float x, float y);
    bool hit_test(float x, float y) const;

    // --- the frame --------------------------------------------------------------------------
    // dt is the real frame time; the step clamps it to [0, 0.1] and applies the pace.
    void step(float dt);
    // Where the wind is heading: a gentle breeze, a gust (91 DIPs/s at once, 260 at its middle,
    // fading out over its 6 s) and a storm's 110 until its last second, in the last gust's way.
    float wind_target() const;
    // A gust of the kit's length, to either side.
    void start_gust();
    // The stages of the step, in its order (s: the step's scaled time).
    void step_autoplay(float s);
    void step_flyers(float s);
    void check_scenery(float s);
    void shed_tree_petals(float s);
    void spawn_sky_petals(float s);
    void spawn_fireflies(float s);
    void step_masks(float s);
    void step_parade(float s);
    // The particles and the piles of the frame: every particle moves, lands or stays, and the
    // landings deposit; then every pile decays, relaxes, spills its covered cells and is thrown off
    // moving windows and swept by the pointer (filling scratch.flings and scratch.spills).
    void move_particles(float s);
    void update_piles(float s);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();

    // --- creatures --------------------------------------------------------------------------
    // One frame of the ninjas, shuriken and effects; nothing while the ninjas are off.
    void update_creatures(float dt);
    // Appends a ninja standing on that surface, entering by Reappear; nothing without the surface.
    void spawn_ninja(std::uint64_t surface_id, float x_offset, std::uint8_t outfit, bool guest);
    std::optional<LedgeSpot> pick_spot();
    // A spot more than 320 DIPs from the pointer when one turns up in 16 tries.
    std::optional<LedgeSpot> pick_spot_away();
    std::optional<JumpPlan> pick_leap_target(std::uint64_t surface, float x, float y);
    std::optional<JumpPlan> pick_leap_toward(std::uint64_t surface, float x, float y, float gx, float gy);
    // The nearest visible mask or marcher in sight from the feet at (x, y).
    std::optional<Aim> find_throw_target(float x, float y) const;
    void start_bout(std::size_t a, std::size_t b);
    // Cuts petals and leaves within 56 DIPs of the point in halves.
    void blade_cut(float x, float y);
    void puff_smoke(float x, float y, int n, float scale, bool flip_allowed);
    void burst_sparks(float x, float y, int n, float scale);
    // One shuriken's frame; false removes it.
    bool step_shuriken(Shuriken& s, float dt);
    // Removes ninjas[i], keeping the order; a carried one is let go.
    void remove_ninja(std::size_t i);
    // The passes of update_creatures and the states' own frames (the ninja is ninjas[i]).
    void top_up_residents(float dt);
    bool update_ninja(std::size_t i, float dt);  // false: remove it
    void ease_pose(Ninja& n, float dt);
    void idle_frame(std::size_t i, float dt);
    void run_frame(std::size_t i, float dt);
    void crouch_frame(std::size_t i);
    bool airborne_frame(std::size_t i, float dt);
    bool vanish_frame(std::size_t i);
    void reappear_frame(std::size_t i);
    void held_frame(std::size_t i, float dt);
    void wall_slide_frame(std::size_t i, float dt);
    void throws_at_masks();
    void action_frame(std::size_t i, float dt);  // Throw, Slash, Hit, Startled, GoToSpot, BellStrike
    void throw_frame(std::size_t i);
    void slash_frame(std::size_t i);
    void startled_frame(std::size_t i);
    void errand_frame(std::size_t i, float dt);       // GoToSpot
    void bell_strike_frame(std::size_t i, float dt);
    void duel_seek_frame(std::size_t i, float dt);
    void duel_passes(float dt);
    void shuriken_pass(float dt);
    void age_effects(float dt);
    // The ninja drops off its ledge: Airborne, falling with a spin.
    void drop(Ninja& n);
    // The ninja leaves StagedDuel other than by the duel's script: neither it nor its partner
    // keeps the pairing, so neither waits for the other.
    void leave_staged(Ninja& n);
    void push_ring(const ImpactRing& r);
    // n Dust particles, each drawing its x (unless x.span is 0), vx, vy, size, life and phase in
    // that order, every value base + span * r.
    struct Lin {
        float base = 0.0f, span = 0.0f;
    };
    void kick_up_dust(int n, Lin x, float y, Lin vx, Lin vy, Lin size, Lin life);

    // --- masks ------------------------------------------------------------------------------
    bool mask_peek();
    bool mask_parade();

    // --- scenery ----------------------------------------------------------------------------
    // Places the whole set anew on the ground line.
    void place_scenery();
    SpotAnchor spot_anchor(const ScenerySpot& spot) const;
    // The first spot of the kind when it stands.
    std::optional<SpotAt> spot_of_kind(SceneryKind kind) const;

    // --- plays ------------------------------------------------------------------------------
    // Ids FIRST_PLAY..LAST_PLAY; false when refused (and for any other id).
    bool play(std::uint32_t id);
    static std::span<const tx::PlayInfo> play_table();
    bool ninja_drop_in();
    bool shuriken_volley();
    bool smoke_bomb();
    bool ninja_duel();
    // The row between y0 and y1 least covered by windows.
    float find_sky_band(float y0, float y1);

    // --- the rest of the world contract (base/world_api.h) -----------------------------------
    void world_action() {}
    tx::StatusNumbers status() const;
    // The drifts' depth on this monitor in percent of the pile cap, 0..100.
    std::uint32_t drift_percent() const;
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }
};

static_assert(tx::WorldCore<World>);

// The span of the surface that holds the absolute x within `slack` DIPs beyond its ends (the
// first such), or none.
std::optional<Span> span_holding(const Surface& s, float x, float slack);

}  // namespace petalune
