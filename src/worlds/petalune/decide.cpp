// What an idle ninja does next, and the moves and effects the ninjas and the plays share:
// standing spots and leap targets, walking to a goal, planning a wall slide, finding something
// to throw at, pairing two fighters, cutting petals, smoke and sparks.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// Longer for far leaps, for drops and, more, for climbs.
float leap_time(float x, float y, float tx_, float ty) {
    // y grows downward, so ty - y is a drop and y - ty a climb. A level leap of 190 DIPs takes 190
    // / 950 + 0.48 = 0.68 s; a climb of 130 adds 0.2 s, the same as a drop of 280. The clamp keeps
    // the result between 0.5 and 1.2 s.
    return tx::clampf(std::fabs(tx_ - x) / 950.0f + 0.48f + std::max(ty - y, 0.0f) / 1400.0f +
                          std::max(y - ty, 0.0f) / 650.0f,
                      0.5f, 1.2f);
}

// Whether the line from a to t runs clear of every window, sampled every 8 DIPs up to 93 % of
// the way.
bool line_of_sight(std::span<const tx::WindowRect> windows, Vec2 a, Vec2 t) {
    // The floor of 1 keeps the division by g below defined when both points coincide.
    const float g = std::max(std::hypot(t.x - a.x, t.y - a.y), 1.0f);
    const float steps = std::floor(g / 8.0f);
    // The start point is not tested, and a line shorter than 16 DIPs gets no sample at all, so it
    // counts as clear.
    for (float i = 1.0f; i < steps; i += 1.0f) {
        const float u = 8.0f * i / g;
        // The end is left out so that a target touching a window can still be seen. At 200 DIPs
        // the last sample is number 23, at 0.92 or 184 DIPs; number 24 would be at 0.96.
        if (u > 0.93f) break;
        const Vec2 p = a + (t - a) * u;
        // The top edge starts 1 DIP lower, so a line that runs exactly along a window's top is not
        // blocked by it.
        for (const tx::WindowRect& r : windows)
            if (r.x <= p.x && p.x <= r.x + r.w && r.y + 1.0f <= p.y && p.y <= r.y + r.h) return false;
    }
    return true;
}

// The candidate range of a ledge: 16 DIPs inside its ends, at least 1 DIP long.
struct Range {
    float lo = 0.0f, hi = 0.0f;
};
// On a short ledge the second bound wins: from 100 to 120 the range is 116 to max(104, 117) = 117,
// so hi stays above lo.
Range landing_range(const Ledge& l) { return {l.x0 + 16.0f, std::max(l.x1 - 16.0f, l.x0 + 17.0f)}; }

// The think table: what an idle ninja may do, by weight.
enum class Choice : std::uint8_t { Run, Sneak, Leap, Throw, Slash, Meditate, BackFlip, Vanish, WallSlide };
// Weights are relative and need no fixed total: on the ground with no petals near they add up to
// 97, on a window top to 125.
struct ChoiceRow {
    Choice choice;
    float weight;
    float near_petals;  // the weight instead, while a petal is in reach of the blade (0: the same)
    float on_window;    // the weight instead, on a window top (0: the same); the ground line gives 0
};
inline constexpr ChoiceRow THINK_TABLE[] = {
    {Choice::Run, 18.0f, 0.0f, 0.0f},     {Choice::Sneak, 10.0f, 0.0f, 0.0f},   {Choice::Leap, 22.0f, 0.0f, 0.0f},
    {Choice::Throw, 20.0f, 0.0f, 0.0f},   {Choice::Slash, 7.0f, 22.0f, 0.0f},   {Choice::Meditate, 6.0f, 0.0f, 0.0f},
    {Choice::BackFlip, 9.0f, 0.0f, 0.0f}, {Choice::Vanish, 5.0f, 0.0f, 0.0f},   {Choice::WallSlide, 0.0f, 0.0f, 28.0f},
};
// While the user is on a call the ninjas only sneak and meditate.
inline constexpr ChoiceRow QUIET_TABLE[] = {{Choice::Sneak, 14.0f, 0.0f, 0.0f}, {Choice::Meditate, 30.0f, 0.0f, 0.0f}};

}  // namespace

// --- the choice -----------------------------------------------------------------------------

namespace {

// A fleeing ninja's leap to the spot farthest from its attacker at (ax, ay), among two tries on
// every ledge within reach; true when it crouches for it.
bool leap_away(World& w, std::size_t idx, float ax, float ay) {
    Ninja& n = w.ninjas[idx];
    const float x = n.pos.x, y = n.pos.y;
    // This refills a scratch list that pick_spot and the leap pickers also use, so none of them
    // may be called while the loop below walks it.
    w.ninja_ledges(w.scratch.ledges);
    bool found = false;
    StepScratch::Candidate best;
    for (const Ledge& l : w.scratch.ledges) {
        const Range rg = landing_range(l);
        for (int k = 0; k < 2; ++k) {
            const float cx = rg.lo + w.common.rng.next_f32() * (rg.hi - rg.lo);
            const std::optional<float> ty = Surface::depth_at(w.common.surfaces, l.surface, cx);
            if (!ty) continue;
            // A landing must lie within 470 DIPs sideways, at most 175 up and 620 down, and at
            // least 90 away if on the same surface. The last test drops landings more than 170
            // above the attacker.
            if (std::fabs(cx - x) > 470.0f || *ty - y < -175.0f || *ty - y > 620.0f ||
                (l.surface == n.surface && std::fabs(cx - x) < 90.0f) || *ty < ay - 170.0f)
                continue;
            // Only the sideways distance from the attacker counts, not the distance from the
            // fleeing ninja itself.
            const float away = std::fabs(cx - ax);
            if (!found || away > best.value) {
                best = StepScratch::Candidate{l.surface, cx, *ty, 1.0f, away};
                found = true;
            }
        }
    }
    if (!found) return false;
    const Surface* s = w.find_surface(best.surface);
    n.enter(NinjaState::Crouch, 0.0f, 0.14f);
    if (std::fabs(best.x - x) > 4.0f) n.facing = tx::sign_of(best.x - x);
    // Plans hold an offset from the surface's left edge, while best.x is a world position, hence
    // the subtraction.
    n.leap_plan = LedgeSpot{best.surface, best.x - (s != nullptr ? s->x : 0.0f)};
    // During the crouch vel is no velocity: x carries the flight time and y the landing height.
    // leap_somewhere and walk_toward fill it in the same way, so all three must change together.
    n.vel = {leap_time(x, y, best.x, best.y), best.y};
    n.spin_rate = w.common.rng.chance(0.7f) ? 1.0f : 0.0f;
    return true;
}

// A fleeing ninja's run to the end of its span away from the attacker at ax; true when it runs.
bool run_away(const World& w, Ninja& n, float ax) {
    const float x = n.pos.x;
    const Surface* s = w.find_seen_surface(n.surface);
    if (s == nullptr) return false;
    const std::optional<Span> sp = span_holding(*s, x, 1.0f);
    if (!sp) return false;
    // On a span from 100 to 500 with the attacker at 300, a ninja at 250 heads for 114 and one at
    // 350 for 486. At equal x it goes right.
    const float target = x < ax ? sp->x0 + 14.0f : sp->x1 - 14.0f;
    // With under 40 DIPs to run it reports failure, and flee_attacker then reports failure too, as
    // this is its last resort.
    if (!(std::fabs(target - x) >= 40.0f)) return false;
    n.facing = tx::sign_of(target - x);
    n.enter(NinjaState::Run, 0.0f, 99.0f);
    n.walk_target = LedgeSpot{s->id, target - s->x};
    return true;
}

// A ninja that lost a fight flees its attacker while it still has one: a slide down its
// window, a leap away or a run away. True when it set off.
bool flee_attacker(World& w, std::size_t idx) {
    Ninja& n = w.ninjas[idx];
    // Fleeing is one-sided: the loser has no foe itself, but its attacker still names it as foe.
    // That is how the loop below finds the attacker.
    if (!(n.flee_time > 0.0f) || n.foe) return false;
    const Ninja* attacker = nullptr;
    for (const Ninja& o : w.ninjas)
        if (o.foe == n.id) {
            attacker = &o;
            break;
        }
    if (attacker == nullptr) {
        // Once nobody hunts it, the remaining flee time is dropped, so the next think skips this
        // search.
        n.flee_time = 0.0f;
        return false;
    }
    const float ax = attacker->pos.x, ay = attacker->pos.y;
    // One draw serves both tests. Below 0.28 it tries the slide, then the leap, then the run; from
    // 0.28 to 0.78 the leap, then the run; above that only the run. A failed plan thus falls
    // through to the next.
    const float u = w.common.rng.next_f32();
    if (u < 0.28f && Ninja::plan_wall_slide(w, idx)) return true;
    if (u < 0.78f && leap_away(w, idx, ax, ay)) return true;
    return run_away(w, n, ax);
}

// The guardian's duties: a foe to go for, an intruder to take on, the bell it struck to throw
// at, an errand to the tree or the bell. Any other ninja only goes for its foe. True when it
// set off.
bool take_up_duty(World& w, std::size_t idx) {
    Ninja& n = w.ninjas[idx];
    const float x = n.pos.x;
    if (!n.guardian) {
        if (!n.foe) return false;
        n.enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        return true;
    }
    if (n.foe) {
        n.enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        return true;
    }
    for (Ninja& o : w.ninjas) {
        // An intruder already fighting someone else is left to that fight.
        if (o.id == n.id || !o.intruder || o.foe) continue;
        // Both sides are linked at once, so the intruder is no longer free for another to take.
        // Its intruder flag stays set until start_bout clears it.
        o.foe = n.id;
        n.foe = o.id;
        n.errand = Errand::None;
        n.errand_target.reset();
        n.enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        return true;
    }
    // bell_strike_frame leaves this mark when the ninja flips away. It is cleared before the bell
    // is looked up, so the volley happens at most once per visit; if the bell is gone, the ninja
    // goes on to the errand draw.
    if (n.errand == Errand::BellStruck) {
        n.errand = Errand::None;
        if (const std::optional<SpotAt> bell = w.spot_of_kind(SceneryKind::TempleBell)) {
            n.throw_target = {bell->x, bell->y - 34.0f};
            n.facing = tx::sign_of(bell->x - x);
            n.enter(NinjaState::Throw, -0.15f, 0.7f);
            // In throw_frame four shots leave from 0.3 s on, 0.2 s apart, offset by -24, -8, 8 and
            // 24 DIPs around the target. The state then lasts 0.7 + 0.2 * 3 = 1.3 s.
            n.shots = 4;
            n.throw_clock = 0.0f;
            n.throw_count = 0.0f;
            return true;
        }
    }
    const std::optional<SpotAt> tree = w.spot_of_kind(SceneryKind::BlossomTree);
    // Without a tree there are no errands, not even to the bell. With one, a fifth of the draws
    // return false and leave the guardian to the think table.
    if (!tree || !(w.common.rng.next_f32() >= 0.2f)) return false;
    const std::optional<SpotAt> bell = w.spot_of_kind(SceneryKind::TempleBell);
    // The bell gets 0.42 of the remaining 0.8, about 34 % of all draws, and the tree the other 46
    // %. With no bell the tree gets the whole 80 %.
    if (bell && w.common.rng.chance(0.42f)) {
        n.errand = Errand::Bell;
        // The goal is on the side the ninja comes from: at 200 with the bell at 500 it is 458.
        // walk_toward accepts 3 DIPs either way, so the bell ends up 39 to 45 ahead, inside the
        // reach bell_beside allows.
        n.errand_target = ErrandTarget{bell->surface, bell->x > x ? bell->x - 42.0f : bell->x + 42.0f, bell->y};
    } else {
        n.errand = Errand::Tree;
        n.errand_target = ErrandTarget{tree->surface, tree->x > x ? tree->x - 30.0f : tree->x + 30.0f, tree->y};
    }
    n.enter(NinjaState::GoToSpot, 0.0f, 99.0f);
    return true;
}

// The weighted choice of an idle ninja's next action, by the think table (the quiet one while
// the user is on a call).
Choice weigh_choice(World& w, const Ninja& n) {
    const float x = n.pos.x, y = n.pos.y;
    bool petals_near = false;
    for (const Particle& p : w.particles) {
        if (p.kind != ParticleKind::Petal && p.kind != ParticleKind::Leaf) continue;
        // Positive means higher on screen than the ninja's position, so the box is 10 to 90 DIPs
        // above it and 70 to each side.
        const float above = y - p.y;
        if (std::fabs(p.x - x) < 70.0f && above > 10.0f && above < 90.0f) {
            petals_near = true;
            break;
        }
    }
    const bool quiet = w.common.inputs.mic_active;
    // The two tables are arrays of different lengths, so one arm is made a span explicitly to give
    // the conditional a common type.
    const std::span<const ChoiceRow> table = quiet ? std::span<const ChoiceRow>(QUIET_TABLE) : THINK_TABLE;
    // Petals are tested first, then the window weight. A row with a window weight counts 0 on the
    // ground whatever its plain weight is, which keeps the wall slide to window tops.
    auto weight = [&](const ChoiceRow& row) {
        if (row.near_petals > 0.0f && petals_near) return row.near_petals;
        if (row.on_window > 0.0f) return n.surface != GROUND_ID ? row.on_window : 0.0f;
        return row.weight;
    };
    float sum = 0.0f;
    for (const ChoiceRow& row : table) sum += weight(row);
    // Each row takes its weight off the draw until one exceeds what is left. With a sum of 97 and
    // a draw of 0.5, 48.5 loses 18 for Run and 10 for Sneak; the 20.5 left is below Leap's 22, so
    // Leap is chosen.
    float running = w.common.rng.next_f32() * sum;
    for (const ChoiceRow& row : table) {
        const float wt = weight(row);
        // The comparison is strict so that a row of weight 0 can't be chosen, even when the draw
        // is exactly 0.
        if (wt > running) return row.choice;
        running -= wt;
    }
    // Reached only if rounding in the subtractions leaves a remainder after the last row.
    return quiet ? Choice::Sneak : Choice::Run;
}

// Picks a random point on the span the ninja stands on. Where there is no span, or under 30 DIPs
// between the margins, it changes nothing, and think puts the ninja back to standing.
void walk_along(World& w, Ninja& n, bool run) {
    const float x = n.pos.x;
    const Surface* s = w.find_seen_surface(n.surface);
    if (s == nullptr) return;
    const std::optional<Span> sp = span_holding(*s, x, 1.0f);
    if (!sp) return;
    const float lo = sp->x0 + 14.0f, length = sp->x1 - 14.0f - lo;
    if (!(length >= 30.0f)) return;
    const float t = lo + w.common.rng.next_f32() * length;
    n.facing = t > x ? 1.0f : -1.0f;
    // The state lasts as long as the walk takes at that pace plus 0.1 s: 330 DIPs at a run give
    // 2.1 s, and 104 DIPs sneaking give the same.
    n.enter(run ? NinjaState::Run : NinjaState::Sneak, 0.0f, std::fabs(t - x) / (run ? 165.0f : 52.0f) + 0.1f);
    n.walk_target = LedgeSpot{s->id, t - s->x};
}

// Unlike the walk, a failed leap ends in stand_idle right here. A found one only enters the
// crouch; the flight is left in leap_plan and vel.
void leap_somewhere(World& w, std::size_t idx) {
    const float x = w.ninjas[idx].pos.x, y = w.ninjas[idx].pos.y;
    const std::optional<JumpPlan> plan = w.pick_leap_target(w.ninjas[idx].surface, x, y);
    Ninja& m = w.ninjas[idx];
    if (!plan) {
        m.stand_idle();
        return;
    }
    const Surface* s = w.find_surface(plan->surface);
    const float tx_ = (s != nullptr ? s->x : 0.0f) + plan->offset;
    m.enter(NinjaState::Crouch, 0.0f, 0.22f);
    if (std::fabs(tx_ - x) > 4.0f) m.facing = tx::sign_of(tx_ - x);
    m.leap_plan = LedgeSpot{plan->surface, plan->offset};
    m.vel = {plan->flight_time, plan->land_y};
    m.spin_rate = w.common.rng.chance(0.6f) ? 1.0f : 0.0f;
}

// Stars at a window's side, the bell, a mask or a marcher in sight, or off into the sky: one
// of them at random, a mask or marcher three times as likely.
void throw_somewhere(World& w, Ninja& n) {
    const float x = n.pos.x, y = n.pos.y;
    std::vector<StepScratch::Candidate>& c = w.scratch.candidates;
    c.clear();
    for (const tx::WindowRect& r : w.common.windows) {
        // A window is a target only if its near side is 50 to 760 DIPs away, so one the ninja
        // stands on or under gives no candidate. Windows and the bell are not tested for line of
        // sight.
        if (50.0f < r.x - x && r.x - x < 760.0f) {
            // The height is drawn from 16 DIPs below the top to 30 above the bottom. A window 40
            // high would turn that range over, so hi is held at 1 DIP above lo.
            const float lo = r.y + 16.0f, hi = std::max(r.y + 17.0f, r.y + r.h - 30.0f);
            c.push_back({r.id, r.x, lo + w.common.rng.next_f32() * (hi - lo), 1.0f, 0.0f});
        }
        if (50.0f < x - (r.x + r.w) && x - (r.x + r.w) < 760.0f) {
            const float lo = r.y + 16.0f, hi = std::max(r.y + 17.0f, r.y + r.h - 30.0f);
            c.push_back({r.id, r.x + r.w, lo + w.common.rng.next_f32() * (hi - lo), -1.0f, 0.0f});
        }
    }
    if (const std::optional<SpotAt> bell = w.spot_of_kind(SceneryKind::TempleBell)) {
        const float d = std::fabs(bell->x - x);
        if (d > 60.0f && d < 700.0f) c.push_back({0, bell->x, bell->y - 34.0f, tx::sign_of(bell->x - x), 0.0f});
    }
    const Vec2 eye{x, y - 28.0f};
    for (const Mask& m : w.masks) {
        const MaskPlace mp = m.position(w);
        const float d = std::fabs(mp.x - x);
        if (!mp.present || !(mp.e > 0.5f) || !(d > 60.0f && d < 760.0f) || !line_of_sight(w.common.windows, eye, {mp.x, mp.y}))
            continue;
        // Three equal entries triple the odds, since the pick below is uniform over the list.
        for (int k = 0; k < 3; ++k) c.push_back({0, mp.x, mp.y, tx::sign_of(mp.x - x), 0.0f});
    }
    for (const Marcher& m : w.marchers) {
        const Vec2 at{m.x, m.y + 5.0f * std::sin(m.phase)};
        const float d = std::fabs(at.x - x);
        if (!(d > 60.0f && d < 760.0f) || !line_of_sight(w.common.windows, eye, at)) continue;
        for (int k = 0; k < 3; ++k) c.push_back({0, at.x, at.y, tx::sign_of(at.x - x), 0.0f});
    }
    const float f = w.common.rng.side();
    const float r2 = w.common.rng.next_f32();
    // This sky target is added without any condition, so the list is not empty when the pick
    // indexes it. It is 650 DIPs to either side, from 194 above the ninja to 16 below.
    c.push_back({0, x + 650.0f * f, y - 194.0f + 210.0f * r2, f, 0.0f});
    const StepScratch::Candidate pick = c[w.common.rng.index(c.size())];
    const std::uint64_t raw = w.common.rng.next_state();
    n.throw_target = {pick.x, pick.y};
    n.enter(NinjaState::Throw, -0.15f, 0.7f);
    // The low two bits give 0 to 3, so a volley has one to four stars.
    n.shots = static_cast<std::uint8_t>((raw & 3) + 1);
    n.throw_clock = 0.0f;
    n.throw_count = 0.0f;
    n.facing = pick.facing;
}

void act_on(World& w, std::size_t idx, Choice choice) {
    Ninja& n = w.ninjas[idx];
    switch (choice) {
        case Choice::Run: walk_along(w, n, true); return;
        case Choice::Sneak: walk_along(w, n, false); return;
        case Choice::Leap: leap_somewhere(w, idx); return;
        case Choice::Throw: throw_somewhere(w, n); return;
        case Choice::Slash:
            n.enter(NinjaState::Slash, 0.0f, 0.85f);
            n.throw_clock = 0.0f;
            n.throw_count = 0.0f;
            return;
        case Choice::Meditate: n.enter(NinjaState::Rest, 0.0f, 4.0f + 4.0f * w.common.rng.next_f32()); return;
        case Choice::BackFlip:
            // Back against the facing and upward, as a negative y speed rises. The spin rate below
            // makes one full turn in 1120 / 1500, about 0.75 s, also against the facing.
            n.vel = {-22.0f * n.facing, -560.0f};
            n.enter(NinjaState::Airborne, 0.0f, 99.0f);
            n.spin = 0.0f;
            n.spin_rate = -tx::TWO_PI * n.facing / (1120.0f / 1500.0f);
            n.walk_target.reset();
            return;
        case Choice::Vanish: {
            const std::optional<LedgeSpot> spot = w.pick_spot();
            w.ninjas[idx].vanish(w, spot);
            return;
        }
        // The result is dropped: a refused slide leaves the state untouched, and think catches
        // that.
        case Choice::WallSlide: Ninja::plan_wall_slide(w, idx); return;
    }
}

}  // namespace

void Ninja::think(World& w, std::size_t idx) {
    // Order is priority: fleeing comes before duty, and duty before the random choice. Each of the
    // two returns true only after it has entered a new state, so nothing further may be chosen
    // then.
    if (flee_attacker(w, idx) || take_up_duty(w, idx)) return;
    act_on(w, idx, weigh_choice(w, w.ninjas[idx]));
    // A choice that found no way (no room to walk, no wall to slide down) left it standing
    // as it was, past its time.
    Ninja& n = w.ninjas[idx];
    // A meditation that has just begun is also Rest, but its state time is still below its length,
    // so it is not cut short.
    if ((n.state == NinjaState::Idle || n.state == NinjaState::Rest) && n.state_time >= n.state_len) n.stand_idle();
}

// One frame of walking towards a goal; errand_frame calls it while the state is GoToSpot. It
// returns true only on arrival. False means either that the walk goes on or that the state was
// changed to a crouch, a run or, on giving up, Idle.
bool Ninja::walk_toward(World& w, std::size_t idx, float gx, float gy, std::uint64_t gs, float dt) {
    Ninja& n = w.ninjas[idx];
    const float x = n.pos.x, y = n.pos.y;
    const Surface* s = w.find_seen_surface(n.surface);
    const std::optional<Span> sp = s != nullptr ? span_holding(*s, x, 1.0f) : std::nullopt;
    // Walking works only if the goal lies on the same unbroken span, with 4 DIPs of slack. The
    // same surface with a gap in between needs a leap.
    if (sp && gs == n.surface && gx >= sp->x0 - 4.0f && gx <= sp->x1 + 4.0f) {
        const float d = std::fabs(gx - x);
        if (d <= 3.0f) {
            n.walk_speed *= w.rates.arrive_brake;
            return true;
        }
        // Within 55 DIPs the pace falls with the distance: 150 at 55, about 55 at 20. The floor of
        // 0.12 keeps it at 18 or more, so the last few DIPs don't take forever.
        const float target = d < 55.0f ? 150.0f * std::min(std::max(0.12f, d / 55.0f), 1.0f) : 150.0f;
        n.facing = sign_of(gx - x);
        n.walk_speed += w.rates.walk_speed * (target - n.walk_speed);
        // The step is applied to the offset on the surface, not to pos.
        n.offset += n.facing * n.walk_speed * dt;
        n.stride = wrap_turn(n.stride + n.walk_speed * dt * 0.075f);
        return false;
    }
    const std::optional<JumpPlan> plan = w.pick_leap_toward(n.surface, x, y, gx, gy);
    Ninja& m = w.ninjas[idx];
    if (plan) {
        const float r = w.common.rng.next_f32();
        const Surface* ps = w.find_surface(plan->surface);
        const float tx_ = (ps != nullptr ? ps->x : 0.0f) + plan->offset;
        m.enter(NinjaState::Crouch, 0.0f, 0.18f);
        if (std::fabs(tx_ - x) > 4.0f) m.facing = sign_of(tx_ - x);
        m.leap_plan = LedgeSpot{plan->surface, plan->offset};
        m.vel = {plan->flight_time, plan->land_y};
        m.spin_rate = r < 0.5f ? 1.0f : 0.0f;
        return false;
    }
    // No leap brings it nearer from here, so it runs to the end of the span on the goal's side,
    // from where other ledges may come within reach. s is not null here, because sp is only set
    // when s is.
    if (sp) {
        const float end = gx > x ? sp->x1 - 12.0f : sp->x0 + 12.0f;
        if (std::fabs(end - x) > 24.0f) {
            m.enter(NinjaState::Run, 0.0f, 99.0f);
            m.facing = sign_of(end - x);
            m.walk_target = LedgeSpot{s->id, end - s->x};
            return false;
        }
    }
    // Already near that end, or on no span: the errand is given up, or the ninja would try the
    // same thing again each frame.
    m.errand_target.reset();
    m.errand = Errand::None;
    m.enter(NinjaState::Idle, 0.0f, 0.8f);
    return false;
}

bool Ninja::plan_wall_slide(World& w, std::size_t idx) {
    Ninja& n = w.ninjas[idx];
    const Surface* s = w.find_seen_surface(n.surface);
    if (s == nullptr) return false;
    const float x = n.pos.x;
    const std::optional<Span> sp = span_holding(*s, x, 1.0f);
    if (!sp) return false;
    // A side counts only if the free span reaches within 3 DIPs of the window's edge; a corner
    // covered by something else can't be used.
    const bool left = sp->x0 <= s->x + 3.0f, right = sp->x1 >= s->x + s->w - 3.0f;
    if (!left && !right) return false;
    // With both corners free the nearer one is taken, the left one on a tie.
    const bool use_left = left && (!right || std::fabs(x - s->x) <= std::fabs(s->x + s->w - x));
    const float corner = use_left ? s->x : s->x + s->w;
    const float line = use_left ? corner - 28.0f : corner + 28.0f;
    if (!(line >= 0.0f && line <= w.common.width)) return false;
    const float py = s->y + 30.0f;
    for (const tx::WindowRect& r : w.common.windows)
        if (r.id != s->id && r.x <= line && line <= r.x + r.w && r.y <= py && py <= r.y + r.h) return false;
    const float target = use_left ? corner + 12.0f : corner - 12.0f;
    n.facing = x <= target ? 1.0f : -1.0f;
    n.enter(NinjaState::Run, 0.0f, 99.0f);
    n.walk_target = LedgeSpot{s->id, target - s->x};
    // The side is kept for when the run ends: -1 for the left corner, 1 for the right. Nothing is
    // written to the ninja before all the checks have passed.
    n.slide_plan = use_left ? -1.0f : 1.0f;
    return true;
}

// --- spots and leap targets -----------------------------------------------------------------

std::optional<LedgeSpot> World::pick_spot() {
    ninja_ledges(scratch.ledges);
    if (scratch.ledges.empty()) return std::nullopt;
    // Ledges are equally likely whatever their width, so a short one is visited as often as a long
    // one.
    const Ledge l = scratch.ledges[common.rng.index(scratch.ledges.size())];
    const float lo = l.x0 + 24.0f, hi = std::max(l.x1 - 24.0f, l.x0 + 25.0f);
    const float x = lo + common.rng.next_f32() * (hi - lo);
    const Surface* s = find_surface(l.surface);
    return LedgeSpot{l.surface, x - (s != nullptr ? s->x : 0.0f)};
}

std::optional<LedgeSpot> World::pick_spot_away() {
    // With no pointer seen yet, a place far off screen stands in for it, so the distance test
    // doesn't turn down spots on screen.
    const float p = common.pointer.seen ? common.pointer.x : -10000.0f;
    for (int k = 0; k < 16; ++k) {
        const std::optional<LedgeSpot> spot = pick_spot();
        if (!spot) return std::nullopt;
        const Surface* s = find_surface(spot->surface);
        if (std::fabs((s != nullptr ? s->x : 0.0f) + spot->offset - p) > 320.0f) return spot;
    }
    // After 16 spots within 320 DIPs of the pointer any spot will do, even a near one; a narrow
    // screen may offer nothing else.
    return pick_spot();
}

std::optional<JumpPlan> World::pick_leap_target(std::uint64_t surface, float x, float y) {
    ninja_ledges(scratch.ledges);
    std::vector<StepScratch::Candidate>& taken = scratch.candidates;
    taken.clear();
    for (const Ledge& l : scratch.ledges) {
        const Surface* s = find_surface(l.surface);
        if (s == nullptr) continue;
        const Range rg = landing_range(l);
        for (int k = 0; k < 2; ++k) {
            const float cx = rg.lo + common.rng.next_f32() * (rg.hi - rg.lo);
            // The landing sinks into half the depth of the pile at that point, as in
            // bell_strike_frame.
            const float ty = s->y - 0.5f * s->pile_depth(cx);
            if (std::fabs(cx - x) > 470.0f || ty - y < -175.0f || ty - y > 620.0f ||
                (l.surface == surface && std::fabs(cx - x) < 90.0f))
                continue;
            // Here the candidate's x is an offset on the surface and its value the flight time,
            // whereas leap_away stores a world x and a distance in the same fields.
            taken.push_back({l.surface, cx - s->x, ty, 1.0f, leap_time(x, y, cx, ty)});
        }
    }
    if (taken.empty()) return std::nullopt;
    const StepScratch::Candidate c = taken[common.rng.index(taken.size())];
    return JumpPlan{c.surface, c.x, c.y, c.value};
}

std::optional<JumpPlan> World::pick_leap_toward(std::uint64_t surface, float x, float y, float gx, float gy) {
    // The cost of a place is its sideways distance to the goal plus half its height difference.
    // This is the cost of staying put.
    const float base = 0.5f * std::fabs(y - gy) + std::fabs(x - gx);
    ninja_ledges(scratch.ledges);
    std::optional<JumpPlan> best;
    float best_cost = 0.0f;
    for (const Ledge& l : scratch.ledges) {
        const Surface* s = find_surface(l.surface);
        if (s == nullptr) continue;
        const Range rg = landing_range(l);
        for (int k = 0; k < 3; ++k) {
            // The first try is the point of the ledge nearest to the goal; the other two are
            // random, for when that point is out of reach.
            const float cx = k == 0 ? tx::clampf(gx, rg.lo, rg.hi) : rg.lo + common.rng.next_f32() * (rg.hi - rg.lo);
            const float ty = s->y - 0.5f * s->pile_depth(cx);
            const float cost = 0.5f * std::fabs(ty - gy) + std::fabs(cx - gx);
            // A landing must beat staying put by at least 30, so the ninja doesn't hop about for
            // no gain: with a base of 400 it may cost 370 at most. Drops may be deeper here, 780
            // against 620 for a random leap.
            if (std::fabs(cx - x) > 470.0f || ty - y < -175.0f || ty - y > 780.0f ||
                (l.surface == surface && std::fabs(cx - x) < 70.0f) || cost + 30.0f > base)
                continue;
            if (!best || cost < best_cost) {
                best = JumpPlan{l.surface, cx - s->x, ty, leap_time(x, y, cx, ty)};
                best_cost = cost;
            }
        }
    }
    return best;
}

std::optional<Aim> World::find_throw_target(float x, float y) const {
    const Vec2 eye{x, y - 28.0f};
    std::optional<Aim> best;
    float best_d = 0.0f;
    auto consider = [&](Vec2 at) {
        const float d = std::fabs(at.x - x);
        // The nearest target by sideways distance wins. The line of sight comes last because it
        // walks all the windows, and the cheap tests spare most of that work.
        if (!(d > 60.0f && d < 760.0f) || (best && !(d < best_d)) || !line_of_sight(common.windows, eye, at)) return;
        best = Aim{at.x >= x ? 1.0f : -1.0f, at};
        best_d = d;
    };
    for (const Mask& m : masks) {
        const MaskPlace mp = m.position(*this);
        if (mp.present && mp.e > 0.5f) consider({mp.x, mp.y});
    }
    for (const Marcher& m : marchers) {
        const Vec2 at{m.x, m.y + 5.0f * std::sin(m.phase)};
        const float d = std::hypot(at.x - eye.x, at.y - eye.y);
        // Leads the marcher by the star's flight time to where it is now: with half a second of
        // flight and a speed of 40, the aim is 20 DIPs ahead. Meeting points off screen are
        // skipped.
        const float px = m.x + d / SHURIKEN_SPEED * m.vx;
        if (px > 0.0f && px < common.width) consider({px, at.y});
    }
    return best;
}

void World::start_bout(std::size_t a, std::size_t b) {
    const float length = 2.3f + 0.7f * common.rng.next_f32();
    Ninja& A = ninjas[a];
    Ninja& B = ninjas[b];
    // Both get one more than the higher of their counts, so 2 and 0 become 3. The sum is done as
    // int and capped at 255, or it would wrap to 0 in the byte.
    const std::uint8_t bout = static_cast<std::uint8_t>(std::min<int>(std::max(A.bout, B.bout) + 1, 255));
    const float ax = A.pos.x, bx = B.pos.x;
    for (Ninja* f : {&A, &B}) {
        // The length is drawn once for both, so the two states run equally long.
        f->enter(NinjaState::DuelBout, 0.0f, length);
        f->bout = bout;
        f->intruder = false;
        f->walk_speed = 0.0f;
        f->alert = 0.0f;
        f->throw_count = 0.0f;
    }
    A.foe = B.id;
    B.foe = A.id;
    A.facing = ax <= bx ? 1.0f : -1.0f;
    B.facing = ax >= bx ? 1.0f : -1.0f;
}

// --- effects --------------------------------------------------------------------------------

void World::blade_cut(float x, float y) {
    std::vector<Particle>& halves = scratch.halves;
    halves.clear();
    std::size_t cut = 0, kept = 0;
    // Survivors are moved down in place. kept can't pass i, so no unread particle is overwritten.
    // The halves wait in their own list, as adding them now would disturb the vector being walked.
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Particle p = particles[i];
        const bool petal = p.kind == ParticleKind::Petal, leaf = p.kind == ParticleKind::Leaf;
        if (cut < 24 && (petal || leaf) && std::hypot(p.x - x, p.y - y) < 56.0f) {
            ++cut;
            Particle h = p;
            h.kind = ParticleKind::CutHalf;
            h.size = p.size * 0.78f;
            h.age = 0.3f;
            h.life = 99.0f;
            h.nearness = 1.0f;
            // The tint keeps the two origins apart: a petal's half gets 0 to 5, a leaf's its own
            // tint plus 16.
            h.tint = static_cast<std::uint8_t>(petal ? p.tint % 6 : p.tint + 16);
            h.vx = p.vx - 70.0f;
            h.vy = p.vy - 70.0f;
            h.spin = -7.0f;
            halves.push_back(h);
            // The second half reuses the first, upward kick included; only the sideways speed and
            // the spin are mirrored, so the two fly apart.
            h.vx = p.vx + 70.0f;
            h.spin = 7.0f;
            halves.push_back(h);
            continue;
        }
        particles[kept++] = p;
    }
    // The list is cut to the survivors before the halves are added, or they would land behind
    // stale entries.
    particles.resize(kept);
    for (const Particle& h : halves) push_particle(h);
    if (cut > 0) burst_sparks(x, y, 6, 0.9f);
}

void World::puff_smoke(float x, float y, int n, float scale, bool flip_allowed) {
    for (int i = 0; i < n; ++i) {
        const float a = tx::TWO_PI * common.rng.next_f32();
        const float v = (80.0f * common.rng.next_f32() + 10.0f) * scale;
        const float size = (6.0f * common.rng.next_f32() + 5.0f) * (0.45f * scale + 0.8f);
        const float life = 0.7f * common.rng.next_f32() + 0.6f;
        // The chance is drawn only when flipping is allowed, so the flag also changes how many
        // random numbers a puff uses.
        const bool flip = flip_allowed && common.rng.chance(0.5f);
        const float rotation = tx::TWO_PI * common.rng.next_f32();
        Particle p;
        p.kind = ParticleKind::SmokePuff;
        p.x = x + 3.0f * std::cos(a);
        p.y = y + 3.0f * std::sin(a);
        p.vx = v * std::cos(a);
        // The vertical speed is flattened to 0.8 and shifted 14 upward, so the cloud spreads wide
        // and drifts up.
        p.vy = 0.8f * v * std::sin(a) - 14.0f;
        p.size = size;
        p.life = life;
        p.phase = rotation;
        p.tint = flip ? 1 : 0;
        push_particle(p);
    }
}

void World::burst_sparks(float x, float y, int n, float scale) {
    for (int i = 0; i < n; ++i) {
        const float a = tx::TWO_PI * common.rng.next_f32();
        // Speeds run from 40 to 170 times scale, evenly in all directions. Scale changes neither
        // the size nor the life of a spark.
        const float v = (130.0f * common.rng.next_f32() + 40.0f) * scale;
        const float size = 1.1f * common.rng.next_f32() + 1.3f;
        const float life = 0.35f * common.rng.next_f32() + 0.25f;
        const std::uint8_t tint = static_cast<std::uint8_t>(common.rng.next_state() & 1);
        const float phase = tx::TWO_PI * common.rng.next_f32();
        Particle p;
        p.kind = ParticleKind::Spark;
        p.x = x;
        p.y = y;
        p.vx = v * std::cos(a);
        p.vy = v * std::sin(a);
        p.size = size;
        p.life = life;
        p.phase = phase;
        p.tint = tint;
        push_particle(p);
    }
}

}  // namespace petalune
