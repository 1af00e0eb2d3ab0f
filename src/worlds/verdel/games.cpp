// The dog-and-cat games: a chase that may end in a scuffle (or a scuffle that ends in a chase),
// and the window race with its gathering, countdown, run and celebration.
#include "worlds/verdel/games.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using enum PetState;

// With several pets of one kind, the first in the list is the one that plays.
std::optional<std::size_t> first_of_kind(const World& w, PetKind kind) {
    for (std::size_t i = 0; i < w.pets.size(); ++i) {
        if (w.pets[i].kind == kind) return i;
    }
    return std::nullopt;
}

bool in_states(PetState s, std::initializer_list<PetState> states) {
    return std::find(states.begin(), states.end(), s) != states.end();
}

// These states break off a running game in update_game.
bool blocked(const Pet& p) { return in_states(p.state, {Sleep, Carried, Settle}); }

// The cooldown holds back new chases only. Scuffles go by scuffle_cooldown and can begin while
// this one is still running.
void end_game(World& w, float cooldown) {
    w.game.reset();
    w.game_cooldown = cooldown;
}

void begin_chase(World& w, PetKind chaser, GameStart start) {
    Game g;
    g.chaser = chaser;
    g.start = start;
    w.game = g;
}

// No game runs: a scuffle or a chase may start when the pets meet.
void maybe_start_game(World& w, std::size_t dog_i, std::size_t cat_i, float dt) {
    const Pet& dog = w.pets[dog_i];
    const Pet& cat = w.pets[cat_i];
    const Surface* s = w.find_surface(dog.surface);
    // Meeting asks for a ready dog but merely a placed cat; whether the cat is ready is kept apart
    // in cat_free, which both kinds of start test separately.
    const bool meet = s != nullptr && dog.surface == cat.surface && same_span(*s, dog.x, cat.x) && dog.placed &&
                      in_states(dog.state, {Stand, Walk, Run, Sit}) && cat.placed;
    const bool cat_free = in_states(cat.state, {Stand, Walk, Run, Sit});
    const float apart = std::fabs(dog.x - cat.x);
    const bool celebrating = w.race && w.race->phase == RacePhase::Celebrate;
    bool wanted = false;
    if (meet) {
        if (w.scuffle_cooldown <= 0.0f && cat_free && apart < 30.0f && w.ball) {
            const Ball& b = *w.ball;
            if (!b.held && std::fabs(b.x - dog.x) <= 30.0f && std::fabs(b.x - cat.x) <= 30.0f && std::fabs(b.y - dog.y) <= 45.0f) {
                // The cooldown is set before the roll and whatever its result. The one-in-four
                // chance is therefore taken once per 25 to 45 rather than on each frame the pets
                // spend beside the ball.
                w.scuffle_cooldown = 25.0f + 20.0f * w.common.rng.next_f32();
                wanted = w.common.rng.next_f32() < 0.25f || w.provoked;
            } else {
                wanted = w.provoked;
            }
        } else {
            wanted = cat_free && w.provoked && apart < 45.0f;
        }
    }
    // A provocation lasts for one call: it is spent here even if the pets are apart or the lawn is
    // too noisy for a scuffle.
    w.provoked = false;
    const bool quiet = !w.loud && !(w.party_left > 0.0f) && !(w.fireworks_left > 0.0f) && !celebrating && !w.common.inputs.mic_active;
    if (wanted && quiet) {
        start_scuffle(w, dog_i, cat_i);
        // Replaces the shorter cooldown that the ball branch may have set a moment ago.
        w.scuffle_cooldown = 60.0f + 60.0f * w.common.rng.next_f32();
        return;
    }
    if (!meet || !cat_free || !quiet) return;
    // A ball that flies or rolls free rules out a chase; a missing, resting or carried one does
    // not.
    const bool ball_idle = !w.ball || w.ball->state == BallState::Resting || w.ball->carried;
    if (w.treat || w.laser_left > 0.0f || !w.bubbles.empty() || w.common.hold.kind != Hold::None || !ball_idle) return;
    if (w.game_cooldown > 0.0f || !(dog.energy > 0.45f) || !(cat.energy > 0.4f)) return;
    // Scaling the chance by dt makes the average wait about 150 at any frame rate. A dt of 0.015
    // gives 1 in 10000 per frame.
    if (!(w.common.rng.next_f32() < dt / 150.0f)) return;
    if (dog.held || cat.held) return;
    begin_chase(w, w.common.rng.next_f32() >= 0.75f ? PetKind::Cat : PetKind::Dog, GameStart::Fresh);
}

void run_scuffle(World& w, std::size_t dog_i, std::size_t cat_i, float dt) {
    // A copy, because end_scuffle clears w.game.
    const Game g = *w.game;
    const auto point = surface_point(w.common.surfaces, g.window, g.x);
    // The place is looked up afresh on each update, so the fight moves along with its window. If
    // the window is gone, the scuffle ends without a point and end_scuffle falls back on the first
    // pet's position.
    if (!point) {
        end_scuffle(w, dog_i, cat_i, std::nullopt);
        return;
    }
    for (const std::size_t i : {dog_i, cat_i}) {
        Pet& p = w.pets[i];
        const float side = i == dog_i ? -4.0f : 4.0f;
        p.surface = g.window;
        // rel_x is the offset within the surface and x the position on screen; both are set so
        // that they agree.
        p.rel_x = g.x + side;
        p.x = point->x + side;
        p.y = point->y;
    }
    if (g.clock >= 2.6f) {
        end_scuffle(w, dog_i, cat_i, GamePoint{point->x, point->y});
        return;
    }
    // About ten puffs per unit of time: dt = 0.016 gives a chance of 0.16 on a frame. The angles
    // from -2.6 to -0.5 all have a negative sine, so the dust flies upwards.
    if (w.common.rng.next_f32() < 10.0f * dt) {
        const float a = -2.6f + 2.1f * w.common.rng.next_f32();
        const float speed = 80.0f + 80.0f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Puff, point->x, point->y - 18.0f, std::cos(a) * speed, std::sin(a) * speed, 0.5f, 3.5f, 0.0f);
    }
}

void run_chase(World& w, std::size_t dog_i, std::size_t cat_i) {
    const Game g = *w.game;
    const std::size_t chaser_i = g.chaser == PetKind::Cat ? cat_i : dog_i;
    const std::size_t chased_i = chaser_i == dog_i ? cat_i : dog_i;
    Pet& chaser = w.pets[chaser_i];
    Pet& chased = w.pets[chased_i];
    // Home is checked before the catch, so a chased pet that is caught on its own doorstep still
    // gets away. h->x is relative to the surface, hence the added hs->x.
    if (chased.state != Fly) {
        if (const PetHome* h = home_of(w, chased.kind); h != nullptr && h->surface == chased.surface) {
            const Surface* hs = w.find_surface(h->surface);
            if (hs != nullptr && std::fabs(chased.x - (hs->x + h->x)) <= h->half_width) {
                chased.state = Sit;
                chased.timer = 3.0f;
                show(chased, Expression::Heart, 1.5f);
                chaser.state = Sit;
                chaser.timer = 2.5f;
                show(chaser, Expression::Question, 2.0f);
                end_game(w, 20.0f + 20.0f * w.common.rng.next_f32());
                return;
            }
        }
    }
    const bool grounded = !in_states(chaser.state, {Fly, Climb}) && !in_states(chased.state, {Fly, Climb});
    // The first unit of time is a head start in which no catch counts. Without it, a chase that
    // begins with the pets close together would end at once.
    if (grounded && chaser.surface == chased.surface && g.clock > 1.0f &&
        std::hypot(chaser.x - chased.x, chaser.y - chased.y) < 20.0f) {
        // A chase that grew out of a scuffle ends here peacefully, while a fresh one turns into a
        // scuffle. This stops the two from feeding each other endlessly.
        if (g.start == GameStart::AfterScuffle) {
            chaser.state = Sit;
            chaser.timer = 2.0f;
            show(chaser, Expression::Heart, 1.5f);
            show(chased, Expression::Question, 1.5f);
            end_game(w, 15.0f + 15.0f * w.common.rng.next_f32());
        } else {
            start_scuffle(w, chaser_i, chased_i);
        }
        return;
    }
    // A fresh chase may last 9, one after a scuffle 5; after that the chaser gives up.
    if (g.clock > (g.start == GameStart::Fresh ? 9.0f : 5.0f)) {
        show(chaser, Expression::Question, 1.5f);
        end_game(w, 20.0f + 20.0f * w.common.rng.next_f32());
    }
}

}  // namespace

// One step of the games: start one if none runs, otherwise advance its clock and hand over to the
// current mode. Without both a dog and a cat, the game and any pending provocation are dropped.
void update_game(World& w, float dt) {
    const auto dog_i = first_of_kind(w, PetKind::Dog), cat_i = first_of_kind(w, PetKind::Cat);
    if (!dog_i || !cat_i) {
        w.game.reset();
        w.provoked = false;
        return;
    }
    if (!w.game) {
        maybe_start_game(w, *dog_i, *cat_i, dt);
        return;
    }
    w.game->clock += dt;
    Pet& dog = w.pets[*dog_i];
    Pet& cat = w.pets[*cat_i];
    if (!dog.placed || !cat.placed || blocked(dog) || blocked(cat)) {
        // Once the game is dropped, run_scuffle no longer ends the fight for these pets, so they
        // are taken out of the Scuffle state here. A pet that sleeps, settles or is carried keeps
        // its state.
        for (Pet* p : {&dog, &cat}) {
            if (p->state == Scuffle) p->state = Stand;
        }
        end_game(w, 15.0f);
        return;
    }
    switch (w.game->mode) {
    case GameMode::Scuffle: run_scuffle(w, *dog_i, *cat_i, dt); break;
    case GameMode::Chase: run_chase(w, *dog_i, *cat_i); break;
    }
}

// The fight takes place on a's surface, midway between the two. The order of a and b is free here:
// run_chase passes the chaser first, maybe_start_game the dog.
void start_scuffle(World& w, std::size_t a, std::size_t b) {
    Pet& pa = w.pets[a];
    Pet& pb = w.pets[b];
    const Surface* s = w.find_surface(pa.surface);
    const float mid = 0.5f * (pa.x + pb.x);
    const std::uint64_t window = pa.surface;
    // The midpoint is stored relative to the surface, so that run_scuffle can follow a window that
    // moves. The values are positional and must match the order of Game's fields.
    w.game = Game{window, 0.0f, mid - (s != nullptr ? s->x : 0.0f), GameMode::Scuffle, PetKind::Dog, GameStart::Fresh};
    // Clears carrying, climbing, targets and zoomies, so that no earlier plan carries on into the
    // fight.
    for (Pet* p : {&pa, &pb}) {
        p->state = Scuffle;
        p->carrying = false;
        p->expression = Expression::None;
        p->climb_mode = ClimbMode::None;
        p->target.reset();
        p->zoomies = 0;
    }
    // Drawn before the ball test, so the random sequence advances equally with and without a ball.
    const float u = w.common.rng.next_f32();
    if (!w.ball) return;
    Ball& ball = *w.ball;
    const bool lying_close = ball.state == BallState::Resting && ball.surface == window && std::fabs(ball.x - mid) <= 40.0f;
    // A ball in a pet's mouth is knocked loose wherever it is; one on the ground must rest on this
    // surface within 40 of the middle. It goes straight up at 280 with a sideways speed between
    // -140 and 140.
    if (lying_close || ball.carried) {
        ball.carried = false;
        ball.carrier = std::nullopt;
        ball.state = BallState::Flying;
        ball.vx = 280.0f * u - 140.0f;
        ball.vy = -280.0f;
        ball.claim_cooldown = 2.0f;
    }
}

// One roll, f, picks the ending. From 0.75 up it is friendly, with hearts and a gentler throw;
// from 0.45 to 0.75 a chase may follow; below that the pets just part dizzy. So f = 0.6 gives
// dizzy pets and perhaps a chase.
void end_scuffle(World& w, std::size_t a, std::size_t b, std::optional<GamePoint> point) {
    w.game.reset();
    // If a chase follows at once, this long pause stands until end_game overwrites it with that
    // chase's own, or the chase turns into another scuffle.
    w.game_cooldown = 120.0f + 120.0f * w.common.rng.next_f32();
    const GamePoint origin = point ? *point : GamePoint{w.pets[a].x, w.pets[a].y};
    const float f = w.common.rng.next_f32();
    const float c = w.common.rng.next_f32() >= 0.5f ? 1.0f : -1.0f;
    const bool big = f >= 0.75f;
    for (const std::size_t i : {a, b}) {
        Pet& p = w.pets[i];
        // The two get opposite signs, so they fly apart, and the facing set below keeps them
        // looking at each other.
        const float dir = i == a ? -c : c;
        p.state = Fly;
        p.x = origin.x + 6.0f * dir;
        p.y = origin.y;
        p.vx = dir * (110.0f + 60.0f * w.common.rng.next_f32()) * (big ? 0.5f : 1.0f);
        p.vy = -(240.0f + 80.0f * w.common.rng.next_f32()) * (big ? 0.6f : 1.0f);
        p.facing = -dir;
        // The fight costs 0.12 energy with a floor of 0.3: 0.8 becomes 0.68, and 0.35 becomes 0.3.
        p.energy = std::max(p.energy - 0.12f, 0.3f);
        show(p, big ? Expression::Heart : Expression::Dizzy, 2.4f);
        p.origin_ignore = 0.0f;
    }
    for (int i = 0; i < 10; ++i) {
        const float angle = 2.9f * w.common.rng.next_f32() - 3.0f;
        const float speed = 60.0f + 120.0f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Puff, origin.x, origin.y - 16.0f, std::cos(angle) * speed, std::sin(angle) * speed, 0.6f, 4.0f, 0.0f);
    }
    if (big) {
        w.puff(origin.x, origin.y - 30.0f, 6);
    } else if (f >= 0.45f) {
        const float v = w.common.rng.next_f32();
        // v picks the same pet here as the chaser below only if a is the dog and b the cat, which
        // is how run_scuffle passes them.
        show(w.pets[v >= 0.5f ? b : a], Expression::Exclaim, 1.5f);
        // With a third pet, or one that is held or not placed, no chase follows.
        // pet_others.front() in chase_rule thus names the opponent.
        const bool free = w.pets.size() == 2 && std::all_of(w.pets.begin(), w.pets.end(), [](const Pet& p) {
            return p.placed && !p.held;
        });
        if (free) begin_chase(w, v >= 0.5f ? PetKind::Cat : PetKind::Dog, GameStart::AfterScuffle);
    }
    w.scuffles += 1;
}

// Decides for one pet during a chase, so w.game must be set and pet_others must not be empty. It
// returns EndFrame once go_to has sent the pet to another surface, and EndDecision when the pet
// runs or stays where it is.
Outcome chase_rule(World& w, Pet& p, Surface& s) {
    const Pet& other = w.scratch.pet_others.front();
    if (p.kind == w.game->chaser) {
        // While the other pet flies or climbs, the chaser does not follow it across surfaces. It
        // then runs towards the other's x on its own surface, as it does when go_to finds no way.
        if (other.surface != p.surface && other.state != Fly && other.state != Climb) {
            if (Pet::go_to(w, p, other.surface, other.rel_x)) return Outcome::EndFrame;
        }
        run_to(p, s, other.x);
        p.tail_rate = 20.0f;
        if (p.expression == Expression::None) show(p, Expression::Exclaim, 1.2f);
        return Outcome::EndDecision;
    }
    const auto under = span_under(s, p.x, 1.0f);
    // The stretch to flee along is the span underfoot, or the whole surface if there is none, kept
    // 8 from the surface's edges. A surface at 100 that is 400 wide gives 108 to 492.
    const float left = std::max(under ? under->first : s.x, s.x + 8.0f);
    const float right = std::min(under ? under->second : s.x + s.w, s.x + s.w - 8.0f);
    float to = 0.0f;
    // Within 10 of each other, "away" could flip from frame to frame, so the pet takes the side
    // with more room. Farther apart, it runs from the chaser.
    if (std::fabs(other.x - p.x) <= 10.0f) to = std::fabs(right - p.x) >= std::fabs(left - p.x) ? right : left;
    else to = other.x < p.x ? right : left;
    if (const PetHome* h = home_of(w, p.kind); h != nullptr && h->surface == p.surface) {
        const float hx = s.x + h->x;
        // Home wins if the chaser is farther from it than half the gap between the pets. With the
        // chaser at 100 and the pet at 200, a home at 160 is chosen (60 > 50) and one at 140 is
        // not.
        if (reachable(p, s, hx) && std::fabs(hx - other.x) > 0.5f * std::fabs(p.x - other.x)) to = hx;
    }
    // A pet that has reached its goal has nowhere left to run, so on each decision it has a 0.4
    // chance to escape to another window. The game ends only if go_to accepts the jump; otherwise
    // it keeps running here.
    if (std::fabs(to - p.x) <= 6.0f && w.game->clock > 0.5f && w.common.rng.next_f32() < 0.4f) {
        const auto at = random_ledge_point(w, [&](const Surface& c) { return is_window_id(c.id) && c.id != p.surface; });
        if (at && Pet::go_to(w, p, at->surface, at->offset)) {
            end_game(w, 40.0f + 40.0f * w.common.rng.next_f32());
            return Outcome::EndFrame;
        }
    }
    run_to(p, s, to);
    if (p.expression == Expression::None) show(p, Expression::Exclaim, 1.0f);
    return Outcome::EndDecision;
}

// Decides for one pet during a race, while update_race moves the phases on. Without a starting
// spot it returns Continue and leaves the pet alone.
Outcome race_rule(World& w, Pet& p, Surface& s) {
    const Race& r = *w.race;
    const auto spot = race_start_spot(w, r.window, p.kind != PetKind::Dog);
    if (!spot) return Outcome::Continue;
    const auto side = race_goal_point(w, r.window);
    if (r.phase == RacePhase::Gather || r.phase == RacePhase::Countdown) {
        if (p.surface != spot->surface) {
            return Pet::go_to(w, p, spot->surface, spot->offset) ? Outcome::EndFrame : Outcome::EndDecision;
        }
        const bool counting = r.phase == RacePhase::Countdown;
        // The countdown freezes pets where they are. While gathering, a pet that can't walk to its
        // spot waits instead of running against an edge.
        if (counting || std::fabs(spot->x - p.x) <= 8.0f || !reachable(p, s, spot->x)) {
            p.facing = side ? -side->direction : -1.0f;
            p.state = counting ? Crouch : Stand;
            p.tail_rate = 16.0f;
        } else {
            run_to(p, s, spot->x);
            p.tail_rate = 14.0f;
        }
        return Outcome::EndDecision;
    }
    if (p.surface == r.window) return Outcome::EndDecision;
    // The jump is tried before running, so a pet takes off from the first place where it succeeds.
    // Until then it heads for the goal point, or for its start spot if there is no goal.
    if (Pet::jump_to_window(w, p, r.window)) return Outcome::EndFrame;
    const float goal = side ? side->x : spot->x;
    if (reachable(p, s, goal)) {
        run_to(p, s, goal);
        p.tail_rate = 18.0f;
    }
    return Outcome::EndDecision;
}

void update_race(World& w, float dt) {
    if (!w.race) return;
    // end_race clears the record: no branch reads r after it.
    Race& r = *w.race;
    const Surface* win = w.find_surface(r.window);
    // These conditions cancel the race in every phase, the celebration included. They come first
    // because the phases below use win without testing it.
    const bool lost = win == nullptr || !win->seen || win->spans.empty() || w.pets.size() < 2 ||
                      std::any_of(w.pets.begin(), w.pets.end(), [](const Pet& p) { return p.state == Carried || p.state == Scuffle; });
    if (lost) {
        end_race(w);
        return;
    }
    r.clock += dt;
    switch (r.phase) {
    case RacePhase::Gather: {
        const bool gathered = std::all_of(w.pets.begin(), w.pets.end(), [&](const Pet& p) {
            const auto spot = race_start_spot(w, r.window, p.kind != PetKind::Dog);
            // The tolerance of 14 is wider than the 8 at which race_rule halts a pet, so pets that
            // have stopped at their spots do count as gathered.
            return spot && p.state != Fly && p.surface == spot->surface && std::fabs(p.x - spot->x) <= 14.0f;
        });
        if (gathered) {
            r.phase = RacePhase::Countdown;
            r.count = 3;
            r.clock = 0.0f;
            r.tick = 0.0f;
        } else if (r.clock > 12.0f) {
            end_race(w);
        }
        break;
    }
    case RacePhase::Countdown:
        r.tick -= dt;
        // tick starts at 0, so the 3 appears on the first update of this phase, then 2 and 1
        // follow 0.9 apart, and the run begins 0.9 after the 1.
        if (r.tick > 0.0f) break;
        if (r.count < 1) {
            for (Pet& p : w.pets) {
                p.state = Run;
                show(p, Expression::Exclaim, 1.0f);
                burst_particles(w, ParticleKind::Puff, p.x, p.y - 20.0f, 6);
            }
            r.phase = RacePhase::Running;
            r.clock = 0.0f;
        } else {
            w.push_particle(ParticleKind::Number, win->x + 0.5f * win->w, w.common.ground_y - 120.0f, 0.0f, -4.0f, 0.95f, 3.2f,
                            static_cast<float>(r.count));
            r.count -= 1;
            r.tick = 0.9f;
        }
        break;
    case RacePhase::Running: {
        const auto winner = std::find_if(w.pets.begin(), w.pets.end(), [&](const Pet& p) {
            // A pet in mid-jump or climbing doesn't count as arrived, even if its surface is
            // already the window. If two arrive in the same update, the earlier one in the list
            // wins.
            return p.surface == r.window && !in_states(p.state, {Fly, Carried, Climb});
        });
        if (winner == w.pets.end()) {
            if (r.clock > 40.0f) end_race(w);
            break;
        }
        const PetKind kind = winner->kind;
        const float wx = winner->x, wy = winner->y;
        r.winner = kind;
        w.races += 1;
        for (Pet& p : w.pets) {
            // Winning goes by kind, not by pet: if there are more than two, others of the winner's
            // kind dance as well.
            if (p.kind != kind) {
                p.state = Sit;
                p.timer = 3.0f;
                show(p, Expression::Dizzy, 3.0f);
            } else {
                p.state = Activity;
                p.activity = PetActivity::Dance;
                p.timer = 5.0f;
                show(p, Expression::Heart, 3.0f);
                p.winner_timer = 12.0f;
            }
        }
        burst_particles(w, ParticleKind::Sparkle, wx, wy - 30.0f, 6);
        for (int i = 0; i < 30; ++i) {
            const float x = wx + 80.0f * w.common.rng.next_f32() - 40.0f;
            const float vx = 100.0f * w.common.rng.next_f32() - 50.0f;
            const float vy = 80.0f * w.common.rng.next_f32() - 120.0f;
            const float variant = static_cast<float>(w.common.rng.next_u64() % 6);
            w.push_particle(ParticleKind::Confetti, x, wy - 70.0f, vx, vy, 4.0f, 2.0f, variant);
        }
        r.phase = RacePhase::Celebrate;
        r.clock = 0.0f;
        break;
    }
    case RacePhase::Celebrate:
        // Until end_race runs, the Celebrate phase also keeps maybe_start_game from starting
        // anything.
        if (r.clock > 6.0f) end_race(w);
        break;
    }
}

}  // namespace verdel
