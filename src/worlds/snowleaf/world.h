// The two-season world of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of world time.
// Every random choice draws from the World's own generator in program order, so two worlds
// built with the same seed and fed the same calls evolve identically.
//
// The surfaces are the kit's tracked surfaces (base/surfaces.h) with a pile on them, so the
// kit's names hold for the kit's fields: `seen` is the window's live flag (1 while listed,
// always 1 for the ground), `vanish_age` the seconds it has gone unlisted, `last_move` the
// world clock when it was last listed and `velocity` its smoothed motion. The free pointer is
// the kit's PointerTrack: `pointer.velocity`, `pointer.x`/`y` (the last sample), `pointer.seen`
// (1 while that sample lay on this monitor) and `pointer.time` (the clock at that sample).
#pragma once

#include <algorithm>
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
#include "worlds/snowleaf/draw_state.h"
#include "worlds/snowleaf/row.h"

namespace snowleaf {

using tx::GROUND_ID;
using tx::is_window_id;
using tx::Span;
using tx::Vec2;

// --- numbers every part of the world shares -----------------------------------------------

inline constexpr std::size_t MAX_PARTICLES = 2200;
// A closed window's spill first thins the flakes and puffs down to this many.
inline constexpr std::size_t SPILL_TRIM = 1900;
inline constexpr std::size_t MAX_CLUMPS = 240;
// Loose snowballs: the most the list holds, in flight included (see World::make_room_for_ball).
inline constexpr std::size_t MAX_SNOWBALLS = 48;
// The most loose balls that lie about, on a ledge or on another ball. The yeti rolls balls all
// winter and a ball carrying another never melts: without this a week-old desktop had two dozen
// stacks on the taskbar and the window tops. Past it the oldest ball or stack melts back
// (World::thin_loose_balls), top ball first, which leaves a yeti's play: a few balls and a stack
// or two.
inline constexpr std::size_t LOOSE_BALLS = 6;
// A ball at rest for less than this, s, has just landed: the thinning leaves it, and the stack
// it tops, to the last, so that a ball the user or the yeti puts on a stack is seen there.
inline constexpr float JUST_LANDED = 5.0f;
// A ball's rest counts up to this, s, and stops there rather than growing all week: only its
// order among the others counts, and past an hour no order that matters.
inline constexpr float LONGEST_REST = 3600.0f;
inline constexpr std::size_t MAX_FOLLOWERS = 3;
// A pile keeps one cell per CELL_WIDTH DIPs of its surface, plus two; never more than
// MAX_CELLS (a 65 536-DIP window), however wide a window claims to be.
inline constexpr float CELL_WIDTH = 4.0f;
inline constexpr std::size_t MAX_CELLS = 16386;
// Covered cells spilled in one step, over every surface.
inline constexpr int SPILL_BUDGET = 170;
// The surface id of a ball just let go from the hand: it belongs to no surface yet.
inline constexpr std::uint64_t NO_SURFACE = ~std::uint64_t{0} - 1;
// Gravity of the yeti's thrown balls, DIPs/s².
inline constexpr float THROW_GRAVITY = 760.0f;

// The window tops follow their windows with the 0.4 / 0.6 smoothing over at least 1/120 s,
// keep stretches wider than 2 DIPs, and wait 15 minutes for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 2.0f, 900.0f};

// Seasons, in the codes every list of the world uses.
enum class Season : std::uint8_t { Autumn = 1, Winter = 2 };
inline constexpr std::uint8_t season_bit(Season s) { return static_cast<std::uint8_t>(s); }
static_assert(season_bit(Season::Autumn) == AUTUMN_ONLY && season_bit(Season::Winter) == WINTER_ONLY,
              "a play's modes are its seasons");

// --- plays -----------------------------------------------------------------------------------

// The fall-rate factor of the amount setting (light, normal, heavy; more counts as heavy).
inline constexpr std::array<float, 3> AMOUNT_FACTOR{0.45f, 1.0f, 2.1f};
// The yeti's facial moods, picked among eight with equal chances.
inline constexpr std::array<std::uint8_t, 8> MOODS{0, 1, 0, 5, 3, 5, 0, 6};

// A play that lasts `seconds`, fading in over its first `fade_in` seconds and out over its last
// `fade_out`: the blizzard's veil, the golden hour's glow, the rain.
struct Fading {
    float seconds = 1.0f, fade_in = 1.0f, fade_out = 1.0f;

    // 0..1 with `left` seconds of it to run (0 when it is over).
    float strength(float left) const { return tx::clamp01(std::min(left / fade_out, (seconds - left) / fade_in)); }
    // The seconds left once it is asked for again with `left` to run: the whole of it when it is
    // over; while it runs, as long as it may last without fading in anew, so that a repeat
    // keeps its strength (or turns a fading one back up from where it is) instead of blanking
    // it for a frame.
    float restarted(float left) const { return std::max(left, seconds - fade_in * std::min(left / fade_out, 1.0f)); }
};
inline constexpr Fading STORM{14.0f, 2.0f, 2.0f};
inline constexpr Fading GOLDEN_HOUR{26.0f, 3.0f, 4.0f};
inline constexpr Fading RAIN{20.0f, 2.0f, 3.0f};


// --- surfaces ------------------------------------------------------------------------------

// A window's top edge, or the ground line (id 0, first in the list, never removed), with the
// pile on it: one depth per CELL_WIDTH DIPs, cell i at x + 4i.
struct Surface : tx::TrackedSurface {
    std::vector<float> cells;       // depths, DIPs; cell_count(w) of them
    float relax_timer = 0.0f;       // s since the last settle pass
    float jolt = 0.0f;              // s of loose settling left after a resize or a covered spill
    Season season = Season::Winter; // what the pile is: the season in force when it was made

    // The pile's depth at the absolute x: linear between cells, 0 left of the surface and past
    // the last cell. Inline: the piles' drawing samples it three times a column.
    float depth_at(float ax) const {
        const float f = (ax - x) / CELL_WIDTH;
        if (!(f >= 0.0f)) return 0.0f;
        const std::size_t n = cells.size();
        if (!(f < static_cast<float>(n))) return 0.0f;
        const std::size_t i = static_cast<std::size_t>(f);
        const float c0 = cells[i];
        const float c1 = i + 1 < n ? cells[i + 1] : 0.0f;
        return c0 + (f - static_cast<float>(i)) * (c1 - c0);
    }
    // Resamples the pile after the window changed from `before` to its current rectangle (x,
    // y, w, h already the new ones): returns through `out` the clumps that hung over the new
    // edges, in cell order, and sets the jolt.
    void resize_pile(const tx::WindowRect& before, std::vector<struct Clump>& out);
    // The cell under the absolute x, limited to [0, last] (0 for an empty pile).
    std::size_t cell_index(float ax) const;
    // The x of cell i.
    float cell_x(std::size_t i) const { return x + CELL_WIDTH * static_cast<float>(i); }
    float pile_sum() const;
};

// max(ceil(w / 4), 1) + 2, computed saturating and bounded by MAX_CELLS.
std::size_t cell_count(float w);
// The depth a cell grows to by direct landings: 8, 10 or 12 DIPs for the amount setting 0, 1,
// 2 (more counts as 2). Settling pulls fuller cells back towards it.
float pile_cap(std::uint8_t amount);

// A piece of a pile that hung over a resized window's new edge and tumbles off after `delay`.
struct Clump {
    float x = 0.0f;       // 4 DIPs outside the new edge it went over
    float y = 0.0f;       // the window's new top
    float amount = 0.0f;  // the cell's depth
    float dir = 0.0f;     // -1 over the left edge, +1 over the right edge
    float delay = 0.0f;   // s
    bool leaf = false;      // on a leaf pile
};

// A snowman stands supported where its surface is exposed this far either side of its centre,
// DIPs (a tree 38).
inline constexpr float SNOWMAN_HALF = 18.0f;

// Where something stands on a surface (World::figure_anchor).
enum class Footing : std::uint8_t {
    Unsupported = 0,  // its surface is there but an end hangs over no exposed span
    Supported = 1,
    Gone = 2,         // no live surface has its id
};
struct Anchor {
    float x = 0.0f, y = 0.0f;
    Footing state = Footing::Gone;
};

// --- particles and thrown balls --------------------------------------------------------------

enum class ParticleKind : std::uint8_t {
    Snowflake = 0,
    Leaf = 1,
    Puff = 2,     // a puff of powder
    Lump = 3,     // a lump of snow; variant 1 shed by a pile, 0 thrown (it bursts on landing)
    Raindrop = 4,
    Sparkle = 5,
    Mote = 6,     // a floating mote of the golden hour (drawn as a sparkle)
};

// Removed once age exceeds life.
struct Particle : tx::ParticleCore {
    float angle = 0.0f;          // radians (leaves)
    float spin = 0.0f;           // rad/s (leaves)
    float depth = 0.0f;          // 0 far .. 1 near: nearer ones fall faster, drawn stronger
    float phase = 0.0f;          // radians
    std::uint8_t variant = 0;    // look: leaves 0..5; lumps 1 shed, 0 thrown; puffs 2 splash
    ParticleKind kind = ParticleKind::Snowflake;
};

// A particle of the kind at (x, y) moving at (vx, vy), near (depth 1), of that size and life;
// its look (angle, spin, phase, variant) 0.
Particle make_particle(ParticleKind kind, float x, float y, float vx, float vy, float size, float life);

// A snowball in flight, thrown by the yeti.
struct ThrownBall {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float radius = 0.0f;
    float spin = 0.0f;     // rolling angle, radians, within one turn
    float floor_y = 0.0f;  // where it splashes
    float age = 0.0f;      // s in flight
};

// --- the pointer ---------------------------------------------------------------------------

enum class HandState : std::uint8_t {
    Hanging = 0,  // held, hanging from the pointer
    Resting = 1,  // held, resting on a pile
    Empty = 2,
};

// What the pointer holds: a snowball being rolled or a handful of leaves.
struct Hand {
    float target_radius = 0.0f;  // the snowball's true radius (0 for leaves)
    float radius = 0.0f;         // the radius shown, easing towards target_radius
    std::uint32_t leaf_count = 0;
    float x = 0.0f, y = 0.0f;    // the pointer point, written by pointer_move while held
    float ball_x = 0.0f, ball_y = 0.0f;  // where the held thing is
    float roll = 0.0f;           // rolling angle, radians, within one turn
    float seed = 0.0f;           // look seed
    bool snow = false;           // a snowball; leaves else
    HandState state = HandState::Empty;
};

enum class FigureKind : std::uint8_t {
    Snowman = 0,
    DecoratedFir = 1,  // the Christmas tree
    PlainFir = 2,
    Maple = 3,
};
inline constexpr bool is_fir(FigureKind k) { return k == FigureKind::DecoratedFir || k == FigureKind::PlainFir; }

// A snowman or a seasonal tree standing on a surface.
struct Figure {
    std::uint64_t surface_id = 0;
    float offset = 0.0f;       // x of its centre from the surface's left edge
    double born = 0.0;         // clock when it was made; the art grows it in from then
    float phase = 0.0f;        // 0..100, idle motion
    std::array<float, 3> radii{13.0f, 9.5f, 7.2f};  // snowman: base, middle, head
    float topple_timer = 1e9f; // s until a standing snowman topples by itself
    float topple = -1.0f;      // -1 standing; 0 .. 0.85 while toppling
    float topple_dir = 1.0f;   // +1 or -1, the side it falls to
    float last_x = 0.0f, last_y = 0.0f;  // where it last stood supported, from when it was made
    FigureKind kind = FigureKind::Snowman;
    bool built = false;        // assembled from balls, or a fir the user has carried
};

// The figure the pointer carries.
struct FigureDrag {
    std::uint64_t from_surface = 0;
    Figure figure;
    Vec2 drawn_pos;            // where it is drawn, easing to target_pos
    float grip = 0.0f;         // from the pointer down to its foot: at most 40 (110 a fir)
    Vec2 target_pos;           // the pointer point
    float lean = 0.0f;         // radians
    float squash = 0.0f;
    float from_offset = 0.0f;
};

enum class FallState : std::uint8_t {
    LetGo = 0,    // let go by the user
    Vanished = 1, // its ledge went away
};

// A figure dropping onto a ledge.
struct FigureFall {
    Figure figure;          // already re-homed to its landing place
    float x = 0.0f;         // landing x
    float from_y = 0.0f, to_y = 0.0f;
    float t = 0.0f;         // s fallen
    float duration = 0.0f;  // s
    float lean = 0.0f;      // the carried figure's lean when let go; 0 after a vanished ledge
    FallState state = FallState::LetGo;
};

// What a press takes into the pointer's hold: the yeti or the squirrel (one of each at most,
// so the hold's id stays 0). A snowball, leaves and figures are the hand's and the drags'.
enum class Held : std::uint8_t { None = 0, Yeti = 1, Squirrel = 2 };

// --- sky and visitors ------------------------------------------------------------------------

enum class FlyerKind : std::uint8_t { ShootingStar = 0, Sleigh = 1, Geese = 2 };

struct Flyer {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f;
    float age = 0.0f;
    FlyerKind kind = FlyerKind::ShootingStar;
};

struct Whirlwind {
    float x = 0.0f, y = 0.0f;  // y stays the surface's top it started on
    float age = 0.0f;          // s; over at 9.5
};

enum class SquirrelState : std::uint8_t {
    Run = 0,
    Pause = 1,
    Airborne = 2,  // a leap, a fall, or flung by the pointer
    Landed = 3,    // moves as Run
    Dig = 4,
    Alert = 5,
};

struct Squirrel {
    std::uint64_t surface = 0;
    float x_off = 0.0f;       // x from the surface's left edge
    float facing = 1.0f;      // +1 right, -1 left
    float state_time = 0.0f;
    Vec2 pos;                 // feet
    Vec2 vel;                 // while airborne
    float target_x = 0.0f;    // where the current run ends
    float run_speed = 82.0f;
    float flee_left = 0.0f;
    float dig_timer = 0.0f;
    SquirrelState state = SquirrelState::Run;
    std::uint8_t stops = 0;   // runs completed (saturates)
};

enum class YetiState : std::uint8_t {
    Appear = 0,
    Walk = 1,
    Dig = 2,
    Roll = 3,        // rolling a snowball
    CloseIn = 4,     // on the snowman
    WindUp = 5,
    Throw = 6,
    Laugh = 7,
    Dance = 8,
    FadeOut = 9,
    Tumble = 10,
    Wave = 11,       // at the cursor
    Toss = 12,       // snow
    RollTarget = 13, // only as next_state: roll the snowball named by target
    Drowsy = 14,     // low battery
    Listen = 15,     // microphone
    Scoop = 16,      // a snowball to throw
    Rest = 17,
    Watch = 18,      // the throw
    WalkOff = 19,
    Away = 20,       // off screen, then walking back
};

// Hand offsets of the yeti, DIPs from its body.
enum YetiHand : std::size_t { LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3 };

struct Yeti {
    std::optional<std::uint32_t> carry;   // the id of the snowball it pushes
    std::optional<std::uint32_t> target;  // the id of a snowball it walks to
    std::uint64_t surface_id = 0;
    std::array<float, 4> hands{-14.5f, -17.0f, 14.5f, -17.0f};  // by YetiHand
    float offset = 0.0f;         // x from its surface's left edge
    float x = 0.0f, y = 0.0f;    // feet
    float facing = 1.0f;
    float timer = 0.0f;          // s in the current state (yeti seconds)
    float walk_phase = 0.0f;     // 0..1
    float walk_speed = 0.0f;
    float target_x = 0.0f;       // away: negative while waiting off screen
    float presence = 0.0f;       // 0..1 fade
    float sway_phase = 0.0f;     // 0..100
    float tick = 0.0f;           // periodic actions; away: the wait
    float crouch = 0.0f;         // 0..1
    float lean = 0.0f;
    float mouth = 0.4f;          // above 0.5 drawn open
    float look = 0.0f;           // head turn -1..1
    float bounce = 0.0f;
    float tumble = 0.0f;         // radians while tumbling
    float cooldown = 6.0f;       // s until the cursor can make it wave again
    float mood_timer = 2.0f;
    float held_ball = 0.0f;      // radius of the snowball in its hands, 0 none
    float vy = 0.0f;             // walking off or back
    bool wants_ball = false;
    bool relocate = false;       // on fading out, reappear elsewhere
    bool leave_after = false;    // depart after the current laugh
    YetiState state = YetiState::Appear;
    YetiState next_state = YetiState::Walk;  // on arriving at target_x
    std::uint8_t acts = 0;       // behaviours finished on this surface
    std::uint8_t tosses = 0;
    std::uint8_t mood = 0;       // 0, 1, 3, 5, 6 or 7 (7 sleepy, 5 singing)
    std::uint8_t throws = 0;     // at the current snowman
};

// Where a flung yeti comes down.
struct YetiDrop {
    std::uint64_t surface = 0;
    float fall_speed = 0.0f;
    float x_off = 0.0f;     // from the surface's left edge
    float target_y = 0.0f;  // landing y
};

struct TrailPoint {
    float distance = 0.0f;  // walked since the departure
    float x = 0.0f, y = 0.0f;
};

struct Follower {
    float x = 0.0f, y = 0.0f;  // feet
    float scale = 1.0f;        // ±1: direction and the art's mirror
    float speed = 0.0f;        // DIPs/s along the trail
    float step_phase = 0.0f;   // 0..1
    float variant = 0.0f;      // 0..100
    float distance = 0.0f;     // along the trail; negative while waiting behind its start
};

// Loose snowballs.
struct Snowball {
    bool stacked = false;        // resting on the ball below_id
    std::uint32_t below_id = 0;
    std::uint64_t surface_id = NO_SURFACE;
    std::uint32_t id = 0;
    float x = 0.0f, y = 0.0f;    // centre
    float vx = 0.0f, vy = 0.0f;
    float radius = 0.0f;         // 0 or below: to be removed
    float offset = 0.0f;         // x from its surface's left edge while lying on it
    float spin = 0.0f;           // rolling angle, radians, within one turn
    float age = 0.0f;            // s lying on a surface
    float rest = 0.0f;           // s since it last came to rest, on a ledge or on a ball, to LONGEST_REST
    bool airborne = false;
    std::uint8_t level = 0;      // 0 on a surface, 1 on one ball, 2 on two
};

// --- the step's scratch --------------------------------------------------------------------

// What World::update_particles reads, built once a step.
struct ParticleEnv {
    float dt = 0.0f;
    float wind = 0.0f;
    double time = 0.0;
    // The clock's phases the motion sways by, reduced once a step (set_time): 1.1 t for
    // flakes, 1.3 t and 2.1 t for leaves, 0.7 t and 0.5 t for motes, 4.2 t for the whirlwind.
    float flake_sway = 0.0f, leaf_sway = 0.0f, leaf_bob = 0.0f, mote_sway = 0.0f, mote_bob = 0.0f, whirl_turn = 0.0f;
    std::vector<std::array<float, 3>>* trail = nullptr;  // (x, y, size) of lump trails
    float storm = 0.0f;                                    // 0..1
    std::array<Vec2, 3> swirls{};
    bool whirl_active = false;
    float whirl_x = 0.0f, whirl_y = 0.0f, whirl_strength = 0.0f;
    bool pointer_seen = false;
    Vec2 pointer_last;
    float pointer_speed = 0.0f;
    float pointer_vx = 0.0f, pointer_vy = 0.0f;
    float floor = 0.0f;   // particles more than 20 DIPs below it go
    float right = 0.0f;   // and those beyond this x

    void set_time(double clock);
};

struct ShedPiece {
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
    bool leaf = false;
    float jitter = 0.0f;
};

struct CoveredSpill {
    float x = 0.0f, y = 0.0f, amount = 0.0f, dir = 0.0f;
    bool leaf = false;
};

struct Deposit {
    std::size_t surface = 0;
    float x = 0.0f, amount = 0.0f;
};

struct Splash {
    float x = 0.0f, y = 0.0f, d = 0.0f;
};

struct BallHit {
    std::size_t figure = 0;
    float d = 0.0f;
};

// The working lists of one step, kept for their storage so that a steady frame allocates
// nothing; each is emptied where it is filled.
struct StepScratch {
    std::vector<std::array<float, 3>> trail;
    std::vector<Vec2> splash_points;
    std::vector<std::array<float, 3>> bursts;
    std::vector<Deposit> deposits;
    std::vector<ShedPiece> shed;
    std::vector<CoveredSpill> spills;
    std::vector<float> cells;  // a pile's cells before a loose settle pass
    std::vector<float> deepest;  // each surface's deepest cell during the particle pass
    std::vector<std::array<float, 3>> sparkle_sources;  // x, y and the sleigh's vx
    std::vector<Snowball> melt;
    std::vector<std::array<float, 3>> spray;
    std::vector<Splash> splashes;
    std::vector<BallHit> hits;
    std::vector<Clump> clumps;
    std::vector<std::size_t> marks;
    std::vector<Figure> figures;
    std::vector<std::uint32_t> thinned;
};

// The three balls of a snowman, raised by the loose-ball passes.
struct Assembly {
    std::uint32_t base = 0, middle = 0, head = 0;
    bool raised = false;
};

// --- the world -------------------------------------------------------------------------------

// The inputs of a world the shell has not yet given any: a December afternoon, the settings'
// initial bytes, the signals of FrameInputs.
inline tx::FrameInputs initial_inputs() {
    tx::FrameInputs in;
    in.hour = 14.0f;
    in.month = 12;
    in.settings = tx::initial_settings(SETTINGS_KEYS);
    return in;
}

struct World {
    using Common = tx::WorldCommon<Surface, Held>;
    static constexpr const tx::WorldRow& ROW = snowleaf::ROW;

    std::optional<YetiDrop> yeti_drop;     // a flung yeti's landing
    std::optional<Squirrel> squirrel;      // autumn
    std::vector<Particle> particles;       // at most MAX_PARTICLES
    std::vector<Figure> figures;           // standing snowmen and seasonal trees
    std::vector<Snowball> snowballs;       // at most MAX_SNOWBALLS
    std::vector<Flyer> flyers;             // at most one of a kind
    std::vector<Follower> followers;       // at most MAX_FOLLOWERS
    std::vector<TrailPoint> yeti_trail;    // the departing yeti's path
    std::vector<ThrownBall> thrown_balls;
    std::vector<Clump> clumps;             // at most MAX_CLUMPS
    std::optional<Whirlwind> whirlwind;
    std::optional<Yeti> yeti;              // winter
    Hand hand;
    std::optional<FigureDrag> figure_drag;
    std::optional<FigureFall> figure_fall;
    // The shell's samples of the free cursor (see the head of this file).
    Vec2 poke_pos;                         // the pressed point while something is held
    std::uint32_t gusts = 0;               // the gust, storm, blow-off and whirlwind plays (tray status, wrapping)
    std::uint32_t fly_bys = 0;             // sleighs and geese
    std::uint32_t shooting_stars = 0;

    // The common record (base/world_common.h). Its inputs are what the shell hands the world
    // with each window scan, kept whole: the world reads the hour, the month, the user's idle time, the pace, the power factor, the
    // battery, the sound and the call, auto-play, the matching wallpaper's sky and its setting
    // bytes from it. Before the first scan: a December afternoon with the settings' initial
    // bytes.
    Common common = Common::with_inputs(initial_inputs());
    // The amount setting: 0 light, 1 normal, 2 heavy.
    std::uint8_t intensity() const { return common.inputs.settings[Setting::Intensity]; }

    float season_fade = 1.0f;              // 0 right after a season change, 1 four seconds later
    float wind_vx = 0.0f;                  // DIPs/s, positive to the right
    float gust_left = 0.0f;
    float gust_dir = 1.0f;                 // +1 or -1
    float storm_left = 0.0f;
    std::uint32_t next_ball_id = 1;
    float rain_left = 0.0f;
    float golden_left = 0.0f;
    float yeti_timer = 6.0f;               // to the yeti's next visit
    float squirrel_timer = 5.0f;
    float rain_acc = 0.0f, whirl_acc = 0.0f, golden_acc = 0.0f, snow_acc = 0.0f, leaf_acc = 0.0f;
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    float tree_check_timer = 0.0f;
    bool season_ready = false;             // once the season was first decided
    Season season_now = Season::Winter;    // the season in force

    DrawScratch draw_scratch;              // build_mesh's lists of one frame
    StepScratch scratch;                   // the step's

    // --- construction and the generator ---------------------------------------------------
    // The world of one monitor: the ground line alone, winter until the first inputs
    // decide the season. Cannot fail.
    static World create(float width, float height, std::uint64_t seed);

    // --- surfaces ---------------------------------------------------------------------------
    void set_windows(std::span<const tx::WindowRect> windows);
    // The window closed: its surface goes and its pile falls (unless hidden 2 s or more).
    void window_closed(std::uint64_t id);
    // The ground's cells follow its width.
    void refit_ground(Surface& ground);
    void relayout();
    Surface* find_surface(std::uint64_t id);
    const Surface* find_surface(std::uint64_t id) const;
    // The first live surface with that id.
    const Surface* find_live(std::uint64_t id) const;
    Surface* find_live(std::uint64_t id);
    // The pile under a point the pointer may scoop: the first live surface of the season in
    // force holding x on a span, with a depth of 1.5 or more there and y within its reach.
    std::optional<std::size_t> pile_at(float x, float y) const;
    // Where a runner at (x, y) stands: the highest pile top at x at most 90 DIPs above y, or
    // the ground line.
    float floor_at(float x, float y) const;
    // A lower ledge ahead: a live surface other than exclude_id whose top lies 12..460 DIPs
    // below y, exposed at one of x + dir * 50, 70, ..., 170.
    static bool ledge_ahead(std::span<const Surface> surfaces, float x, float y, float dir, std::uint64_t exclude_id);
    Anchor figure_anchor(const Figure& f) const;
    // The first standing built snowman on that surface: its index, anchor x and base radius.
    struct SnowmanOn {
        std::size_t index = 0;
        float x = 0.0f;
        float radius = 0.0f;
    };
    std::optional<SnowmanOn> snowman_on(std::uint64_t surface_id) const;
    // Index of the free resting ball (radius above 5) on that surface strictly inside
    // (lo + 20, hi - 20) nearest to x.
    std::optional<std::size_t> nearest_loose_ball(std::uint64_t surface_id, float x, float lo, float hi) const;

    // --- seasons ----------------------------------------------------------------------------
    // With new inputs: decides the season, and keeps the fir in step with Christmas.
    void inputs_changed(const tx::FrameInputs& before);
    void apply_settings();
    void ensure_tree();
    struct TreeSpot {
        std::uint64_t surface = 0;
        float offset = 0.0f;
    };
    std::optional<TreeSpot> pick_tree_spot();
    bool christmas() const { return christmas_in_force(common.inputs.settings[Setting::Xmas], common.inputs.month); }

    // --- particles --------------------------------------------------------------------------
    void push_particle(const Particle& p);
    void spawn_fall_particle(float x, float y, bool leaf, float vx, float vy, float jitter);
    void spawn_snow_lump(float x, float y, float vx, float vy, float jitter);
    // A leaf's look, in this order of draws: angle 2πr, spin (r - 0.5) × spin_range, a variant
    // by six, phase 2πr.
    void dress_leaf(Particle& p, float spin_range);
    // Moves one particle by one step; false when it is to go.
    static bool update_particles(const ParticleEnv& env, Particle& p);
    // Flies the thrown balls once; fills scratch.splashes and scratch.hits.
    void update_thrown_balls(float h);

    // --- the pointer ------------------------------------------------------------------------
    // The row's hover rule samples the cursor while something is held too: a frozen velocity
    // would fling the squirrel or a ball with the speed of the approach, and keep brushing the
    // pile where the press began.
    bool pointer_down(float x, float y);
    void pointer_move(float x, float y);
    void pointer_up(float x, float y);
    bool hit_test(float x, float y) const;
    // The hold, a figure dragged or the hand's snow.
    bool holds_something() const;
    std::optional<std::size_t> figure_at(float x, float y) const;
    // At the ball cap, melts back the oldest ball that carries none (true when there is room).
    bool make_room_for_ball();
    // The balls at rest on a ledge or on another ball.
    std::size_t lying_balls() const;
    // While more than LOOSE_BALLS - room balls lie about, one gives itself back to the pile:
    // the lone ball that has lain longest, else the top ball of the stack whose top has lain
    // longest; a ball that has just landed (JUST_LANDED), or a stack it tops, only when no
    // other is left. A stack gives up one ball a call, so that two big balls never melt into
    // one spot at once.
    void thin_loose_balls(std::size_t room);

    // --- plays and visitors -----------------------------------------------------------------
    bool play(std::uint32_t id);
    static std::span<const tx::PlayInfo> play_table();
    void start_gust();
    bool spawn_flyer(FlyerKind kind);
    bool squirrel_dash();
    bool yeti_mischief();
    struct EntryPoint {
        std::uint64_t surface = 0;
        float x = 0.0f;
        float surface_x = 0.0f;
    };
    std::optional<EntryPoint> yeti_entry_point(bool exclude, std::uint64_t exclude_id);
    void yeti_depart(Yeti& y);

    // --- the frame --------------------------------------------------------------------------
    void step(float dt);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();

    // The stages of the step, in their order, on the step time h.
    void step_time_and_wind(float h);
    void step_autoplay(float h);
    void step_flyers(float h);
    void step_tree_check(float h);
    void step_visit_timers(float h);
    void step_whirlwind(float h);
    void step_rain(float h);
    void step_golden(float h);
    void step_maples(float h);
    void step_squirrel(float h);
    void step_sky_fall(float h);
    void step_particles(float h);
    void step_piles(float h);
    void step_hand(float h);
    void step_snowballs(float h);
    void step_figures(float h);
    void detach_figure(Figure f);
    // Ends a fall: the figure joins `figures` noting where it landed, so that one whose ledge
    // went during the fall drops on from there (and not from where it stood before).
    void land(const FigureFall& fall);
    void step_carried_and_falling(float h);
    void step_yeti(float h);
    // The yeti walking off the screen, waiting away and walking back (states 19 and 20);
    // false when it is to go.
    bool yeti_away(Yeti& y, float h);
    void step_followers(float h);
    void step_thrown_and_clumps(float h);

    // Breaks a toppled snowman into three loose balls.
    void break_snowman(const Figure& f);
    // Spreads a melted ball back into the pile it lay on.
    void melt_back(const Snowball& b);
    Snowball* find_ball(std::uint32_t id);

    // --- the rest of the world contract (base/world_api.h) -----------------------------------
    void world_action() {}
    tx::StatusNumbers status() const;
    std::vector<std::uint8_t> save_world_file() const { return {}; }
    bool load_world_file(std::span<const std::uint8_t>) { return false; }
};

static_assert(tx::WorldCore<World>);

}  // namespace snowleaf
