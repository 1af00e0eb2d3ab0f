// The eleven plays, their per-frame part inside the step, and the small operations the pets
// and the wildlife share with them (bursts, rooting seeds, bubbles, surface points, the race
// spots).
#include "worlds/verdel/plays.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/math.h"
#include "worlds/verdel/wildlife.h"

namespace verdel {

namespace {

using tx::TWO_PI;

// The ball is thrown from the screen edge farther from the first pet and aimed 60 DIPs short of
// it, on the thrower's side. With no pets, the middle of the bottom edge stands in. A held ball
// returns before anything changes, so the carrying flags stay too.
void throw_ball(World& world) {
    float px = world.common.width / 2.0f, py = world.common.height;
    bool right = false;
    if (!world.pets.empty()) {
        px = world.pets.front().x;
        py = world.pets.front().y;
        right = px > world.common.width / 2.0f;
    }
    const float sx = right ? 10.0f : world.common.width - 10.0f;
    const float tx_ = right ? px - 60.0f : px + 60.0f;
    if (world.ball) {
        Ball& b = *world.ball;
        if (b.held) return;
        const float sy = std::max(py - 250.0f, 20.0f);
        const float ty = py - 40.0f;
        b.state = BallState::Flying;
        b.x = sx;
        b.y = sy;
        // Reaches the target in 1.3 s under the ball's gravity of 900 DIPs/s^2.
        b.vx = (tx_ - sx) / 1.3f;
        // The drop under gravity over the flight is 0.5 * 900 * 1.3^2 = 760.5, so the start speed
        // has to make up the rest. From sy 750 to ty 960 this gives (210 - 760.5) / 1.3, about
        // -423, which is upward. Changing the flight time means changing all three constants.
        b.vy = (ty - sy - 760.5f) / 1.3f;
        b.carried = false;
        b.thrown = true;
        b.nudge = 0.0f;
    }
    for (Pet& p : world.pets) p.carrying = false;
    if (world.ball) world.ball->carrier = std::nullopt;
}

// Drops up to six crumbs, then calls up to four birds to them. Window ledges are tried first and
// other ledges serve when no window offers a stretch; with no ledge at all the pass is skipped.
void feed_birds(World& world) {
    for (int pass = 0; pass < 6; ++pass) {
        std::optional<SurfacePoint> spot = random_ledge_point(
            world, [](const Surface& s) { return is_window_id(s.id); });
        if (!spot) spot = random_ledge_point(world, [](const Surface&) { return true; });
        if (!spot) continue;
        // The oldest crumb makes room for the new one.
        if (world.crumbs.size() >= MAX_CRUMBS) world.crumbs.erase(world.crumbs.begin());
        world.crumbs.push_back(Crumb{spot->surface, spot->offset, 4});
    }
    for (int call = 0; call < 4; ++call) {
        // Counted again for each bird, because crumbs with no bites left must not be chosen. The
        // zero check also protects the modulo below.
        std::size_t fed = 0;
        for (const Crumb& c : world.crumbs) fed += c.bites != 0 ? 1 : 0;
        if (fed == 0) continue;
        std::size_t pick = world.common.rng.next_u64() % fed;
        const Crumb* chosen = nullptr;
        for (const Crumb& c : world.crumbs) {
            if (c.bites == 0) continue;
            // Walks to the pick-th uneaten crumb. As pick is below fed, the loop always finds one
            // and chosen is not null afterwards.
            if (pick-- == 0) {
                chosen = &c;
                break;
            }
        }
        // Surface and offset are copied out first, so the call below doesn't depend on a pointer
        // into the crumb list. The bird lands within 6 DIPs of the crumb.
        const std::uint64_t surface = chosen->surface;
        const float offset = chosen->offset + 12.0f * world.common.rng.next_f32() - 6.0f;
        spawn_bird(world, surface, offset, 1.6f);
    }
}

void scatter_seeds(World& world) {
    if (world.particles.size() >= MAX_PARTICLES) {
        // Takes the same 120 draws as the 40 seeds with three each below, so the random sequence
        // goes on alike whether or not there was room. Keep the two counts in step.
        for (int i = 0; i < 120; ++i) world.common.rng.next_f32();
        return;
    }
    for (int i = 0; i < 40; ++i) {
        // Drawn into named values because C++ leaves the evaluation order of call arguments open;
        // here the order is fixed. The seeds start between 60 and 5 DIPs above the top edge.
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
        world.push_particle(ParticleKind::Seed, u1 * world.common.width, 55.0f * u2 - 60.0f, 30.0f * u3 - 15.0f, 20.0f,
                            40.0f, 1.6f, 0.0f);
    }
}

// At night three shooting stars appear. By day u picks a shower of 40 to 80 seconds in 40% of the
// cases and a flock otherwise. The draw is taken at night too, though unused there.
void surprise(World& world) {
    const float u = world.common.rng.next_f32();
    if (night_level(world.common.inputs.hour) > 0.5f) {
        for (int i = 0; i < 3; ++i) world.spawn_flyer(false);
    } else if (u >= 0.6f) {
        world.shower_left = 40.0f + 40.0f * world.common.rng.next_f32();
    } else {
        world.spawn_flyer(true);
    }
}

// Needs exactly two pets, both placed and not held; otherwise nothing happens. A game already
// running is replaced by a fresh one.
void start_chase(World& world) {
    if (world.pets.size() != 2) return;
    for (const Pet& p : world.pets) {
        if (!p.placed || p.held) return;
    }
    world.game = Game{0, 0.0f, 0.0f, GameMode::Chase, PetKind::Dog, GameStart::Fresh};
}

// The side of a window with room for the race: its point just outside the frame and the
// direction toward it.
std::optional<SidePoint> free_side(const World& world, const Surface& s) {
    const float left = s.x - 4.0f, right = s.x + s.w + 4.0f;
    // Room is counted up to 6 DIPs from the monitor's edge. For a window at x 100, 800 wide, on a
    // monitor of 1920, left is 96 with 90 of room and right is 904 with 1010, so the right side
    // wins.
    const float left_room = left - 6.0f, right_room = (world.common.width - 6.0f) - right;
    if (left_room > 50.0f && left_room >= right_room) return SidePoint{left, -1.0f};
    // Reached when the left side is too tight or the right is roomier. If left had more than 50
    // but less than the right, this test passes as well, so no usable side is missed. Equal room
    // goes to the left.
    if (right_room > 50.0f) return SidePoint{right, 1.0f};
    return std::nullopt;
}

}  // namespace

std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

// False comes back just from a window race that can't start; unknown ids and the other plays
// report true even when they had no effect. The timed plays set their time instead of adding to
// it, so a repeat restarts the countdown, while the laser toggles.
bool World::play(std::uint32_t id) {
    const std::optional<Play> play = play_of(id);
    if (!play) return true;  // not a play: nothing happens
    switch (*play) {
        case Play::GiveTreat: drop_treat(*this); return true;
        case Play::ThrowBall: throw_ball(*this); return true;
        case Play::BlowBubbles: bubbles_left = 15.0f; return true;
        case Play::Laser: laser_left = laser_left > 0.0f ? 0.0f : 30.0f; return true;
        case Play::FeedBirds: feed_birds(*this); return true;
        case Play::ScatterSeeds: scatter_seeds(*this); return true;
        case Play::Surprise: surprise(*this); return true;
        case Play::Chase: start_chase(*this); return true;
        case Play::Party: party_left = 14.0f; return true;
        case Play::Fireworks: fireworks_left = 16.0f; return true;
        case Play::WindowRace: return start_window_race(*this);
    }
    return true;
}

// There is one treat at a time: a new one replaces the old but keeps its surface value. Without
// pets it falls around the middle, with the dog's kind.
void drop_treat(World& world) {
    PetKind kind = PetKind::Dog;
    float px = world.common.width / 2.0f;
    if (!world.pets.empty()) {
        const Pet& p = world.pets[world.common.rng.next_u64() % world.pets.size()];
        kind = p.kind;
        px = p.x;
    }
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
    const float d = 80.0f + 180.0f * u2;
    // u1 picks the side, u2 the distance of 80 to 260 DIPs. The clamp can bring it closer: for a
    // pet at 1850 on a width of 1920, 100 to the right gives 1950, held at 1900.
    const float x = tx::clampf(u1 < 0.5f ? px + d : px - d, 20.0f, world.common.width - 20.0f);
    Treat t;
    if (world.treat) t.surface = world.treat->surface;
    t.state = TreatState::Falling;
    t.x = x;
    t.y = -10.0f;
    t.kind = kind;
    world.treat = t;
}

// Every refusal comes before the first change, so a false result leaves the world as it was.
bool start_window_race(World& world) {
    if (world.pets.size() < 2 || world.race || world.game) return false;
    const Surface* best = nullptr;
    for (const Surface& s : world.common.surfaces) {
        if (!s.seen || !is_window_id(s.id) || s.spans.empty()) continue;
        if (!(world.common.ground_y - s.y >= 100.0f)) continue;
        // The same room rule as in free_side, with its 4 and 6 DIP margins written out. The two
        // must agree, or a window could be chosen that has no goal point.
        const float left_room = s.x - 10.0f;
        const float right_room = (world.common.width - 6.0f) - (s.x + s.w + 4.0f);
        if (!(left_room > 50.0f || right_room > 50.0f)) continue;
        // Y grows downward, so the smallest y is the highest window. The strict comparison keeps
        // the first of equally high ones.
        if (!best || s.y < best->y) best = &s;
    }
    if (!best) return false;
    // The race keeps the window's id, not the pointer, and the surface is looked up again when a
    // goal is needed.
    world.race = Race{best->id, 0.0f, 3, 0.0f, RacePhase::Gather, std::nullopt};
    for (Pet& p : world.pets) {
        const float u = world.common.rng.next_f32();  // taken for every pet, so the others' factors stay the same
        // A carried or scuffling pet keeps its state, speed and target untouched; the draw above
        // has still been taken for it.
        if (p.state == PetState::Carried || p.state == PetState::Scuffle) continue;
        // Pets resting or busy are stood up, while those already standing or moving keep their
        // state. All states are listed without a default, so a compiler can warn when a new one is
        // added.
        switch (p.state) {
            case PetState::Sleep:
            case PetState::Eat:
            case PetState::Activity:
            case PetState::Settle:
            case PetState::Wake: p.state = PetState::Stand; break;
            case PetState::Stand:
            case PetState::Walk:
            case PetState::Run:
            case PetState::Sit:
            case PetState::Fly:
            case PetState::Crouch:
            case PetState::Stalk:
            case PetState::Carried:
            case PetState::Scuffle:
            case PetState::Climb: break;
        }
        p.target.reset();
        p.zoomies = 0;
        p.carrying = false;
        // Gives each racer its own pace between 0.94 and 1.10; end_race sets it back to 1.
        p.speed_factor = 0.94f + 0.16f * u;
        p.energy = std::max(p.energy, 0.7f);
        p.expression = Expression::Exclaim;
        p.activity = PetActivity::None;
        p.expression_timer = 1.2f;
    }
    // The ball has its own record of being carried, which has to be cleared along with the pets'
    // flags above.
    if (world.ball) {
        world.ball->carried = false;
        world.ball->carrier = std::nullopt;
    }
    return true;
}

void end_race(World& world) {
    world.race.reset();
    for (Pet& p : world.pets) {
        p.speed_factor = 1.0f;
        if (p.state == PetState::Crouch) p.state = PetState::Stand;
    }
}

// Worked out anew on each call from the window's present place, so the goal follows a window that
// moves. Empty when the window is gone or neither side has room.
std::optional<SidePoint> race_goal_point(const World& world, std::uint64_t window) {
    const Surface* s = world.find_surface(window);
    if (!s) return std::nullopt;
    return free_side(world, *s);
}

std::optional<SurfacePoint> race_start_spot(const World& world, std::uint64_t window, bool far) {
    const std::optional<SidePoint> side = race_goal_point(world, window);
    if (!side) return std::nullopt;
    // A monitor narrower than 48 DIPs has no room for the spot; the clamp then keeps 24.
    const float x = tx::clampf(side->x + side->direction * (far ? 160.0f : 120.0f), 24.0f, world.common.width - 24.0f);
    // The reserved surface is preferred to the ground. Each must be seen and walkable at x, and
    // the offset returned counts from that surface's own left end.
    if (const Surface* floor = world.find_surface(RESERVED_ID); floor && floor->seen && floor->spans_contain(x))
        return SurfacePoint{floor->id, x, x - floor->x};
    if (const Surface* ground = world.find_surface(GROUND_ID); ground && ground->seen && ground->spans_contain(x))
        return SurfacePoint{ground->id, x, x - ground->x};
    return std::nullopt;
}

void burst_particles(World& world, ParticleKind kind, float x, float y, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Drawn for sparkles too, which don't use them. A sparkle takes six draws and other kinds
        // four, so reordering them changes all later random results.
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
        Vec2 v;
        if (kind == ParticleKind::Sparkle) {
            const float u3 = world.common.rng.next_f32(), u4 = world.common.rng.next_f32();
            v = {60.0f * u3 - 30.0f, 35.0f * u4 - 70.0f};
        } else {
            const float speed = 50.0f + 80.0f * u2;
            // Spreads the directions evenly around the circle, each turned by up to 0.6 radians.
            // With count 8, particle 2 starts from a quarter turn. A count of 0 never gets here,
            // so the division holds.
            const float a = 0.6f * u1 + TWO_PI * static_cast<float>(i) / static_cast<float>(count);
            v = {speed * std::cos(a), speed * std::sin(a)};
        }
        const float u5 = world.common.rng.next_f32(), u6 = world.common.rng.next_f32();
        const float size = 2.4f + (3.6f - 2.4f) * u6;
        world.push_particle(kind, x, y, v.x, v.y, 0.7f + 0.7f * u5, size, 0.0f);
    }
}

std::optional<Vec2> nearest_bubble(std::span<const Bubble> bubbles, float x, float y) {
    const Bubble* best = nullptr;
    for (const Bubble& b : bubbles) {
        const float dx = std::fabs(b.x - x), above = y - b.y;
        // All limits are exclusive. For y 1000 a bubble must lie between 810 and 980.
        if (!(dx < 140.0f && above > 20.0f && above < 190.0f)) continue;
        if (!best || dx < std::fabs(best->x - x)) best = &b;
    }
    if (!best) return std::nullopt;
    return Vec2{best->x, best->y};
}

// With enter set, a flock comes in from 80 DIPs outside a side edge; otherwise a shooting star
// appears inside the upper sky. In both, u1 picks the direction and u2 the phase.
void World::spawn_flyer(bool enter) {
    const float u1 = common.rng.next_f32(), u2 = common.rng.next_f32();
    SkyFlyer f;
    if (enter) {
        const float u3 = common.rng.next_f32(), u4 = common.rng.next_f32(), u5 = common.rng.next_f32();
        const float speed = 90.0f + 40.0f * u4;
        f.x = u1 < 0.5f ? -80.0f : common.width + 80.0f;
        f.y = 40.0f + (0.35f * common.height - 40.0f) * u3;
        f.vx = u1 < 0.5f ? speed : -speed;
        f.vy = 16.0f * u5 - 8.0f;
        // Sized for the slowest flock, 90 DIPs a second: it covers the width plus 200, more than
        // the width plus 160 from one outside point to the other. Raising the 80 DIP margin or
        // lowering the speed needs a longer life.
        f.life = (common.width + 200.0f) / 90.0f;
        f.kind = FlyerKind::Flock;
    } else {
        const float u3 = common.rng.next_f32(), u4 = common.rng.next_f32(), u5 = common.rng.next_f32(), u6 = common.rng.next_f32(), u7 = common.rng.next_f32();
        const float speed = 500.0f + 300.0f * u5;
        f.x = 0.1f * common.width + (0.9f * common.width - 0.1f * common.width) * u3;
        f.y = 10.0f + (0.3f * common.height - 10.0f) * u4;
        f.vx = u1 < 0.5f ? speed : -speed;
        f.vy = 150.0f + 150.0f * u6;
        f.life = 0.8f + 0.6f * u7;
        f.kind = FlyerKind::ShootingStar;
    }
    f.phase = 100.0f * u2;
    sky_flyers.push_back(f);
}

void World::root_seed(std::size_t surface_index, float x) {
    if (surface_index >= common.surfaces.size()) return;
    Surface& s = common.surfaces[surface_index];
    // The lawn's own cap: the pets, birds and seeds plant all day, for as long as the garden
    // is kept, and an uncapped lawn would grow without end.
    if (s.blades.size() >= blade_cap(s)) return;
    const float u1 = common.rng.next_f32(), u2 = common.rng.next_f32(), u3 = common.rng.next_f32(), u4 = common.rng.next_f32();
    const std::uint64_t r5 = common.rng.next_u64();
    Blade b;
    // Blades are stored relative to the surface, so they move with it. The inner max keeps the
    // upper bound from falling below 2 on a surface narrower than 4 DIPs.
    b.x = tx::clampf(x - s.x, 2.0f, std::max(s.w - 2.0f, 2.0f));
    b.height = blade_height(s, u1);
    b.growth = 0.15f;
    b.colour = 2.0f * u2 - 1.0f;
    b.phase = TWO_PI * u3;
    b.lean = 0.44f * u4 - 0.22f;
    // Gives 1 to 3, so a rooted seed never gets the flower with value 0.
    b.flower = static_cast<Flower>(1 + r5 % 3);
    s.blades.push_back(b);
}

void step_timed_plays(World& world, float dt) {
    // Bubbles are blown near the first pet (or anywhere) while the play runs.
    world.bubbles_left = std::max(world.bubbles_left - dt, 0.0f);
    // A chance of 3 * dt per step gives about three bubbles a second at usual frame rates. The
    // draw comes last, so none is taken when the play is off or the list is full.
    if (world.bubbles_left > 0.0f && world.bubbles.size() < MAX_BUBBLES && world.common.rng.next_f32() < 3.0f * dt) {
        float u[8];
        // All eight values are drawn up front, though u[0] serves just without pets and u[1] just
        // with them, so the number of draws is the same in both cases.
        for (float& v : u) v = world.common.rng.next_f32();
        const float base = world.pets.empty() ? u[0] * world.common.width : world.pets.front().x + 440.0f * u[1] - 220.0f;
        Bubble b;
        b.x = tx::clampf(base, 10.0f, world.common.width - 10.0f);
        b.y = world.common.ground_y - (10.0f + 30.0f * u[2]);
        b.vx = 20.0f * u[3] - 10.0f;
        b.vy = -(35.0f + 35.0f * u[4]);
        b.radius = 5.0f + 6.0f * u[5];
        b.life = 7.0f + 5.0f * u[6];
        b.phase = 10.0f * u[7];
        world.bubbles.push_back(b);
    }
    // Bubbles drift and pop on the pointer or a pet's snout.
    if (!world.bubbles.empty()) {
        constexpr std::size_t MAX_SNOUTS = 8;
        Vec2 snouts[MAX_SNOUTS];
        std::size_t n_snouts = 0;
        for (const Pet& p : world.pets) {
            // The snout is taken 18 DIPs ahead in the facing direction and 20 above the pet's
            // point. Pets beyond the array's size pop no bubbles.
            if (n_snouts < MAX_SNOUTS) snouts[n_snouts++] = {p.x + 18.0f * p.facing, p.y - 20.0f};
        }
        const double t = world.common.clock;
        // Survivors are moved to the front in their old order. kept never runs ahead of i, so no
        // bubble is overwritten before it has been read.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < world.bubbles.size(); ++i) {
            Bubble b = world.bubbles[i];
            b.age += dt;
            // A sideways sway, shifted per bubble by its phase, with drag. The exponential makes
            // the damping the same for one long step as for two half steps.
            b.vx = (b.vx + 20.0f * dt * static_cast<float>(std::sin(b.phase + 1.3 * t))) * std::exp(-0.8f * dt);
            b.x += b.vx * dt;
            b.y += b.vy * dt;
            bool popped = false;
            if (world.common.pointer.seen) {
                const float dx = world.common.pointer.x - b.x, dy = world.common.pointer.y - b.y;
                popped = std::sqrt(dx * dx + dy * dy) < b.radius + 4.0f;
            }
            for (std::size_t k = 0; !popped && k < n_snouts; ++k) {
                const float dx = snouts[k].x - b.x, dy = snouts[k].y - b.y;
                popped = std::sqrt(dx * dx + dy * dy) < b.radius + 7.0f;
            }
            if (popped) {
                world.bubbles_popped += 1;
                // Eight drops leave the rim at 45 degree steps, flying outward.
                for (int j = 0; j < 8; ++j) {
                    const float a = TWO_PI * static_cast<float>(j) / 8.0f;
                    world.push_particle(ParticleKind::Drop, b.x + b.radius * std::cos(a), b.y + b.radius * std::sin(a),
                                        60.0f * std::cos(a), 60.0f * std::sin(a), 0.35f, 1.0f, 1.0f);
                }
                continue;
            }
            // A bubble that leaves the top or reaches its age limit vanishes quietly, without
            // drops and without counting as popped.
            if (b.y < -20.0f || b.age >= b.life) continue;
            world.bubbles[kept++] = b;
        }
        world.bubbles.resize(kept);
    }
    world.party_left = std::max(world.party_left - dt, 0.0f);
    world.fireworks_left = std::max(world.fireworks_left - dt, 0.0f);
    // Party confetti falls from the top edge.
    if (world.party_left > 0.0f && world.common.rng.next_f32() < 22.0f * dt * world.common.inputs.power_factor) {
        // Drawn before the room check, so a full particle list doesn't shift the random sequence.
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
        const std::uint64_t r4 = world.common.rng.next_u64();
        // The check also ensures that back() below is the piece just added and not some other
        // particle.
        if (world.particles.size() < MAX_PARTICLES) {
            // Confetti spins faster than the common rule: its own spin replaces the drawn one.
            world.push_particle(ParticleKind::Confetti, u1 * world.common.width, -8.0f, 40.0f * u2 - 20.0f, 30.0f, 12.0f,
                                2.0f, static_cast<float>(r4 % 6));
            world.particles.back().spin = 16.0f * u3 - 8.0f;
        }
    }
    // Fireworks: a rocket rises from the bottom edge now and then and bursts at its end.
    if (world.fireworks_left > 0.0f) {
        // Runs down only during the show and keeps its remainder for the next one. At 0.7 to 1.4
        // seconds apart, 16 seconds bring about 15 rockets, at most one per step.
        world.next_rocket -= dt;
        if (world.next_rocket <= 0.0f) {
            world.next_rocket = 0.7f + 0.7f * world.common.rng.next_f32();
            const float u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32(), u4 = world.common.rng.next_f32(), u5 = world.common.rng.next_f32();
            world.push_particle(ParticleKind::Rocket, 0.15f * world.common.width + (0.85f * world.common.width - 0.15f * world.common.width) * u2,
                                world.common.height - 4.0f, 40.0f * u5 - 20.0f, -(380.0f + 90.0f * u3), 0.9f + 0.35f * u4,
                                2.0f, 0.0f);
        }
    }
}

}  // namespace verdel
