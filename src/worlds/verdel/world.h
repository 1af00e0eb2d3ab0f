// The lawn world of one monitor: its record and every operation on it. The shell owns one
// World per monitor and touches it only from the UI thread; nothing in it is shared or locked.
// Positions are DIPs from the monitor's top-left, y down; times are seconds of world time.
// Every random choice draws from the World's own generator in a fixed order, so a World built
// with the same seed and fed the same inputs behaves the same.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "base/drift.h"
#include "base/math.h"
#include "base/mesh.h"
#include "base/particle.h"
#include "base/pointer.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "base/world_types.h"
#include "worlds/verdel/ball.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/row.h"

namespace verdel {

// The kit's ids: the ground line, and the id that never names a window, which parts of the
// world treat as a floor beside the ground.
using tx::GROUND_ID;
using tx::RESERVED_ID;
using tx::is_window_id;
using tx::Span;
using tx::Vec2;

inline constexpr std::size_t MAX_PARTICLES = 900;
inline constexpr std::size_t MAX_FRUITS = 16;
inline constexpr std::size_t MAX_BUBBLES = 40;
// Crumbs lying at once: eight feed-birds plays' worth. Crumbs no bird finds (at night, with the
// wildlife off, on a covered ledge) would otherwise pile up for as long as autoplay runs.
inline constexpr std::size_t MAX_CRUMBS = 48;
// A window surface not listed for this long is forgotten with its grass (12 hours).
inline constexpr float VANISH_LIMIT = 43200.0f;

// The lawn's surfaces follow their windows with the kit's smoothing, keep every exposed
// stretch however narrow, and wait 12 hours for a window that went away.
inline constexpr tx::SurfaceRules SURFACE_RULES{0.4f, 0.6f, 1.0 / 120.0, 0.0f, VANISH_LIMIT};

// The head a blade may carry; the garden file keeps it as this number.
enum class Flower : std::uint8_t {
    None = 0,
    Daisy = 1,   // eight petals round a centre
    Puff = 2,    // a round puff
    Clover = 3,  // four round petals
};
inline constexpr std::uint8_t FLOWER_KINDS = 4;

struct Blade {
    float x = 0.0f;              // relative to the surface's x
    float height = 0.0f;         // full-grown height, DIPs
    float growth = 0.0f;         // 0..1
    float age = 0.0f;            // s of grass time, held at a day
    float colour = 0.0f;         // -1..1, shade parameter of the drawing
    float phase = 0.0f;          // 0..2pi, sway phase
    float lean = 0.0f;           // -0.22..0.22 rad
    float bend = 0.0f;           // -1..1, current bend
    float bend_velocity = 0.0f;  // per s
    Flower flower = Flower::None;
};

// The plants; the garden file keeps the kind as this number.
enum class PlantKind : std::uint8_t {
    AppleTree = 0,    // ground; bears red fruit
    Conifer = 1,      // ground
    BlossomTree = 2,  // ground
    Bush = 3,         // windows; grows twice as fast
    CitrusTree = 4,   // windows; bears oranges or lemons by its phase
};
inline constexpr std::uint8_t PLANT_KINDS = 5;

inline constexpr bool bears_fruit(PlantKind kind) {
    return kind == PlantKind::AppleTree || kind == PlantKind::CitrusTree;
}

struct Plant {
    float x = 0.0f;           // relative to the surface's x
    float growth = 0.0f;      // 0..1 (0.02 or 0.03 when new)
    float size = 0.0f;        // full size, DIPs
    float phase = 0.0f;       // 0..100, shape and ripening variation
    float fruit_timer = 0.0f; // s toward the next fruit
    PlantKind kind = PlantKind::AppleTree;
};

// A window's top edge, or the ground line (id 0, always first in World::surfaces): the kit's
// record with the lawn on it.
struct Surface : tx::TrackedSurface {
    std::vector<Blade> blades;
    std::vector<Plant> plants;
    float spawn_credit = 0.0f;  // fractional credit of the blade-spawning rule

    Surface clone() const { return *this; }
};

// The most blades a surface grows or roots: 0.6 a DIP of its width. A loaded garden may carry
// more; nothing adds to those, and they stay until a mow or their window's going.
inline std::size_t blade_cap(const Surface& s) {
    return tx::saturate_cast<std::size_t>(std::floor(0.6f * std::max(s.w, 0.0f)));
}

// The most plants a surface grows: one per 320 DIPs of the ground, at most 4; one per 300 DIPs
// of a window at least 250 wide, at most 2.
inline std::size_t max_plants(const Surface& s) {
    const float w = std::max(s.w, 0.0f);
    if (s.id == GROUND_ID) return std::min<std::size_t>(tx::saturate_cast<std::size_t>(std::floor(w / 320.0f)), 4);
    if (w >= 250.0f) return std::min<std::size_t>(tx::saturate_cast<std::size_t>(std::floor(w / 300.0f)), 2);
    return 0;
}

// A new blade's full height for the draw u: base + range * u^2, shorter on windows than on the
// ground.
inline float blade_height(const Surface& s, float u) {
    return s.id == GROUND_ID ? 7.0f + 15.0f * u * u : 4.0f + 9.0f * u * u;
}

enum class ParticleKind : std::uint8_t {
    Fluff = 0,     // grass bits shed by a fast window, seed fluff; roots blades where it lands
    Clipping = 1,  // mown or dropped grass
    Firefly = 2,
    Petal = 3,
    Sparkle = 4,   // fountain bursts, puffs of pats
    Puff = 5,      // dust, sparkle circles
    Number = 6,    // shows the value in `variant`
    Drop = 7,      // water, dirt
    Seed = 8,      // roots a flowering blade where it lands
    Note = 9,
    Confetti = 10,
    Rocket = 11,   // bursts into sparks at the end of its life
    Spark = 12,
};

// Goes once age >= life.
struct Particle : tx::ParticleCore {
    float angle = 0.0f;
    float spin = 0.0f;     // rad/s
    float variant = 0.0f;  // the shade, colour index or number the drawing uses
    ParticleKind kind = ParticleKind::Fluff;
};

enum class FruitColour : std::uint8_t { Red = 0, Orange = 1, Yellow = 2 };

struct Fruit {
    bool resting = false;         // 0 free (flying or falling), 1 lying on a surface
    std::uint64_t surface_id = 0; // valid while resting
    float x = 0.0f, y = 0.0f;     // centre
    float vx = 0.0f, vy = 0.0f;
    float radius = 3.0f;
    float angle = 0.0f;           // roll angle
    float offset = 0.0f;          // x relative to the surface while resting
    float age = 0.0f;
    float kick_cooldown = 0.0f;
    FruitColour colour = FruitColour::Red;
};

// A soap bubble of the bubbles play (at most 40).
struct Bubble {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float radius = 0.0f;
    float age = 0.0f, life = 0.0f;
    float phase = 0.0f;  // wobble phase
};

enum class FlyerKind : std::uint8_t { ShootingStar = 0, Flock = 1 };

// Something crossing the sky: a flock of seven birds, or a shooting star.
struct SkyFlyer {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float age = 0.0f, life = 0.0f;
    float phase = 0.0f;
    FlyerKind kind = FlyerKind::ShootingStar;
};

// Bird food that the feed-birds play lays on a surface.
struct Crumb {
    std::uint64_t surface = 0;  // id of the surface it lies on
    float offset = 0.0f;        // x relative to the surface's left end
    std::uint8_t bites = 4;     // bites left; dropped at 0
};

enum class CritterKind : std::uint8_t { Butterfly = 0, Bee = 1, Ladybird = 2, Grasshopper = 3, Bird = 4 };

// What a critter is doing; each kind uses some of the states:
// - butterfly, bee: Flying, Resting (on a flower), Leaving;
// - ladybird: Flying (to a spot), Crawling (on the grass; Resting is the same), Airborne
//   (falling), Leaving (Swooping is the same);
// - grasshopper: Resting, Airborne (a hop), Leaving;
// - bird: Flying (in, to a spot or a pet), Resting (perched; Crawling and Airborne are the same),
//   Swooping (at a pet), Leaving.
enum class CritterState : std::uint8_t {
    Flying = 0,
    Resting = 1,
    Crawling = 2,
    Airborne = 3,
    Leaving = 4,
    Swooping = 5,
};

// A butterfly's wings; the other insects draw no colour of their own.
enum class WingColour : std::uint8_t { Orange, Blue, Yellow, White };

// A bird's feathers, and with them its marks: the cardinal's crest and mask, the jay's crest,
// the goldfinch's cap. The cardinal, the jay and the kingfisher are the bold ones.
enum class Plumage : std::uint8_t {
    Sparrow,
    Robin,
    Tit,
    Cardinal,
    Jay,
    Goldfinch,
    Greenfinch,
    Kingfisher,
    Bluebird,
};
inline constexpr std::size_t PLUMAGE_COUNT = 9;

// Whether a bird of this plumage swoops at pets.
constexpr bool bold_by_nature(Plumage p) {
    switch (p) {
        case Plumage::Cardinal:
        case Plumage::Jay:
        case Plumage::Kingfisher: return true;
        case Plumage::Sparrow:
        case Plumage::Robin:
        case Plumage::Tit:
        case Plumage::Goldfinch:
        case Plumage::Greenfinch:
        case Plumage::Bluebird: return false;
    }
    return false;
}

struct Critter {
    std::uint64_t home = 0;              // surface it belongs to
    std::uint64_t perch = RESERVED_ID;   // butterfly and bee: index of the flowered blade it visits
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float target_x = 0.0f, target_y = 0.0f;
    float offset = 0.0f;                 // x relative to home's left end
    float timer = 0.0f;                  // meaning by kind and state
    float age = 0.0f, lifespan = 0.0f;   // it leaves once age > lifespan
    float facing = 1.0f;                 // +1 or -1
    float shown_facing = 1.0f;           // eased toward facing by the step
    float phase = 0.0f;                  // wing or leg animation
    float phase2 = 0.0f;                 // insects: flight wobble; bird: next small action
    float pose = 0.0f;                   // ladybird: tumble angle; bird: peck
    float pose2 = 0.0f;                  // bird: hop
    float scare = 0.0f;                  // insects: s before it can be scared again
    float swoop_cooldown = 0.0f;         // bird
    float song_timer = 6.0f;             // bird: s to the next song, seed or ride decision
    WingColour wings = WingColour::Orange;  // butterfly
    Plumage plumage = Plumage::Sparrow;     // bird
    CritterState state = CritterState::Flying;
    CritterKind kind = CritterKind::Butterfly;
    std::optional<PetKind> rider_of;      // bird: the pet kind it rides or flies to
    bool dead = false;                   // left the screen; removed at the end of the update
    bool bold = false;                   // bird: swoops at pets
    bool after_treat = false;            // bird: flies to a lying treat
    bool carries_treat = false;          // bird: took the treat
};

// What the pointer holds between its press and its release.
enum class Hold : std::uint8_t {
    None = 0,
    BallHeld = 1,
    PetPressed = 2,  // pressed on a pet that has not moved yet: a release pats it
    PetCarried = 3,
};

enum class GameMode : std::uint8_t { Chase = 0, Scuffle = 1 };

// How a game began: it decides what a chase's catch does and how long the chase may run.
enum class GameStart : std::uint8_t {
    AfterScuffle = 0,  // the chase a scuffle ended in: a catch ends it; it gives up after 5 s
    Fresh = 1,         // by chance or by the play: a catch starts a scuffle; it gives up after 9 s
};

// The chase or scuffle of the dog and the cat (World::game).
struct Game {
    std::uint64_t window = 0;           // scuffle: the surface it happens on
    float clock = 0.0f;                 // s since it started
    float x = 0.0f;                     // scuffle: its point relative to window's left end
    GameMode mode = GameMode::Chase;
    PetKind chaser = PetKind::Dog;      // pet kind that chases
    GameStart start = GameStart::Fresh;

    bool operator==(const Game&) const = default;
};

enum class RacePhase : std::uint8_t { Gather = 0, Countdown = 1, Running = 2, Celebrate = 3 };

// The window race of the pets (World::race).
struct Race {
    std::uint64_t window = 0;           // the window the pets race onto
    float clock = 0.0f;                 // s in the current phase
    std::int32_t count = 0;             // countdown: the next number shown; the run starts below 1
    float tick = 0.0f;                  // countdown: s to the next number
    RacePhase phase = RacePhase::Gather;
    std::optional<PetKind> winner;      // the winner's kind once one arrived

    bool operator==(const Race&) const = default;
};

// The step's lists of one frame, kept in the world for their storage so that a steady frame
// allocates nothing and a world owns all it holds.
struct LandingEvent {
    std::size_t surface = 0;
    float x = 0.0f;
    bool seed = false;  // a seed roots a flower; a grass bit roots plain blades
};
struct SeedSpot {
    std::uint64_t surface = 0;
    float offset = 0.0f;
};
struct PetalTip {
    Vec2 at;
    Flower flower = Flower::None;
};
// Lists the step fills and empties within one frame, kept in the World only for their storage.
struct StepScratch {
    std::vector<Pet> pet_others;       // copies of the other pets while one pet is updated
    std::vector<LandingEvent> landings;
    std::vector<Vec2> bursts;
    std::vector<Fruit> fruit_requests;
    std::vector<SeedSpot> seeds;
    std::vector<PetalTip> petal_tips;
    std::vector<std::uint64_t> climbable;  // the windows a deciding pet could climb (jump_targets)
};

// Lists build_mesh fills and empties within one frame, kept in the World only for their storage.
struct DrawScratch {
    std::vector<tx::LedgeSpan> ledge_spans;  // the window tops the fluff drifts along
};

struct World {
    using Common = tx::WorldCommon<Surface, Hold>;
    static constexpr const tx::WorldRow& ROW = verdel::ROW;

    std::optional<Ball> ball;
    std::optional<Treat> treat;
    std::vector<Particle> particles;   // at most MAX_PARTICLES
    std::vector<Critter> critters;
    std::vector<Pet> pets;
    std::vector<PetHome> homes;
    std::vector<Fruit> fruits;         // at most MAX_FRUITS
    std::vector<Bubble> bubbles;       // at most MAX_BUBBLES
    std::vector<SkyFlyer> sky_flyers;
    std::vector<Crumb> crumbs;         // at most MAX_CRUMBS, oldest first
    float rain = 0.0f;                 // intensity 0..1
    float shower_left = 0.0f;          // s of shower left
    float rainbow_left = 0.0f;
    float bubbles_left = 0.0f;
    float laser_left = 0.0f;
    float events_left = 0.0f;          // s to the next chance event
    float party_left = 0.0f;
    float fireworks_left = 0.0f;
    float next_rocket = 0.0f;
    tx::AutoPlay autoplay = tx::AutoPlay::starting(AUTOPLAY);
    bool was_raining = false;          // the rain rose above 0.5
    bool events_armed = false;         // events_left has been set
    std::vector<std::uint64_t> new_window_ids;  // the newest window first seen after the clock passed 5 s (at most 1)
    float excitement = 0.0f;           // the pets' excitement from sound, 0..4
    float last_idle = 0.0f;            // idle_secs of the previous frame
    float yawn_timer = 0.0f;
    float explore_cooldown = 0.0f;
    bool loud = false;                 // excitement above 1.5
    bool battery_cheered = false;    
    std::optional<bool> last_on_mains;  // on_mains of the previous frame; none before the first
    tx::PointerHistory pointer_history;  // the samples of the drag that runs
    StepScratch scratch;
    DrawScratch draw_scratch;
    float press_x = 0.0f, press_y = 0.0f;  // press point; while carrying, pointer minus pet

    // The common record (base/world_common.h). Its inputs are what the shell wrote with the last
    // window scan, settings bytes included (by Setting); before the first scan the lawn's own:
    // every setting 0 but focus, pet (a dog), wildlife and events on, and no auto-play.
    Common common = Common::with_inputs(tx::inputs_before_first_scan<Setting>(
        {{Setting::Focus, 1}, {Setting::Pet, 1}, {Setting::Wildlife, 1}, {Setting::Events, 1}}));

    std::optional<Game> game;          // the chase or scuffle that runs, if any
    std::optional<Race> race;          // the race that runs, if any (with its celebration)

    float game_cooldown = 20.0f;       // s before a chance chase
    float scuffle_cooldown = 0.0f;     // s before a chance scuffle
    // Status counters; the garden file keeps all but streak_run.
    std::uint32_t catches = 0, streak_run = 0, streak = 0, fetches = 0, pats = 0, treats_eaten = 0,
                  bubbles_popped = 0, scuffles = 0;
    std::uint32_t critter_events = 0;  // bird swoops that reached a pet
    std::uint32_t treats_stolen = 0;
    std::uint32_t races = 0;           // races finished with a winner
    bool provoked = false;             // a tease happened; the next close meeting may scuffle

    // The first surface with that id, or null.
    Surface* find_surface(std::uint64_t id) { return tx::find_surface(std::span<Surface>(common.surfaces), id); }
    const Surface* find_surface(std::uint64_t id) const {
        return tx::find_surface(std::span<const Surface>(common.surfaces), id);
    }

    // --- construction ---------------------------------------------------------------------
    // The lawn of one monitor of width x height DIPs: the ground surface alone, every list
    // empty. Cannot fail.
    static World create(float width, float height, std::uint64_t seed);

    // --- surfaces and spans ---------------------------------------------------------------
    // The monitor's window list, topmost first; ends with relayout.
    void set_windows(std::span<const tx::WindowRect> windows);
    // The window left the tracker's list: its surface goes, its grass flies off as clippings.
    void window_closed(std::uint64_t id);
    // Recomputes the spans of every surface.
    void relayout();
    void mow();
    void blades_to_particles(Surface& surface);
    // Appends one particle unless MAX_PARTICLES are alive (dropped silently).
    void push_particle(ParticleKind kind, float x, float y, float vx, float vy, float life, float size,
                       float variant);
    // A random absolute x on the surface's spans, at least margin from both ends of the surface.
    std::optional<float> random_span_x(const Surface& surface, float margin);

    // --- inputs and the pointer -----------------------------------------------------------
    std::uint8_t setting(Setting key) const { return common.inputs.settings[key]; }
    void pointer_down(float x, float y);
    void pointer_move(float x, float y);
    void pointer_up(float x, float y);
    // Whether a press at (x, y) would take the ball or a pet.
    bool hit_test(float x, float y) const;

    // --- the frame ------------------------------------------------------------------------
    // dt is clamped to [0, 0.1].
    void step(float dt);
    // The frame's triangles into common.frame and what is carried into common.lift (both
    // emptied by tx::build_frame).
    void build_mesh();

    // --- pets, ball and treat -------------------------------------------------------------
    void update_pets(float dt);
    // n small sparkles at (x, y).
    void puff(float x, float y, std::uint64_t n);

    // --- plays and wildlife ---------------------------------------------------------------
    // Play ids FIRST_PLAY..LAST_PLAY (see Play); other ids do nothing and return true. Only the
    // window race can refuse.
    bool play(std::uint32_t id);
    // A flock entering from a side (enter) or a shooting star.
    void spawn_flyer(bool enter);
    // A seed takes root as a flowering blade on surfaces[surface_index] at absolute x, while
    // that surface holds fewer blades than its blade_cap; on a full surface it does nothing and
    // takes no draw.
    void root_seed(std::size_t surface_index, float x);
    void update_wildlife(float dt);

    // --- the garden -----------------------------------------------------------------------
    // The "GRS4" record of every surface with its grass and plants, and the kept counters.
    std::vector<std::uint8_t> save_garden() const;
    // Replaces the surfaces and kept counters with the record's; false and no change when the
    // bytes are not one whole, valid record.
    bool load_garden(std::span<const std::uint8_t> bytes);

    // --- the rest of the world contract (base/world_api.h) -----------------------------------
    static std::span<const tx::PlayInfo> play_table();
    void world_action() { mow(); }
    tx::StatusNumbers status() const;
    std::vector<std::uint8_t> save_world_file() const { return save_garden(); }
    bool load_world_file(std::span<const std::uint8_t> bytes) { return load_garden(bytes); }
};

static_assert(tx::WorldCore<World>);

// The night level of an hour: 1 until 05:00, 0 from 07:00 to 18:00, 1 from 21:00, smooth between.
float night_level(float hour);

// The windows whose side a pet at its position could climb, in surface order, into `out`.
void climb_candidates(const World& world, const Pet& pet, std::vector<std::uint64_t>& out);

// The height on a window's side where a pet whose feet are at pet_y starts to climb; none when
// the window is too short to climb or the start lies more than 240 DIPs above the feet.
std::optional<float> climb_start(const Surface& window, float pet_y);

// Whether a side point of a window (x - 4 or x + w + 4) is a place to leap to from pet_x.
bool climb_side_usable(const World& world, float side_x, float pet_x);

// Writes the garden through "<name>.tmp" and a rename, creating the folder first.
std::error_code write_garden_file(const World& world, const std::filesystem::path& path);

}  // namespace verdel
