// The fights between ninjas: going for a foe, the sword bout, the clash of two foes in the air
// and the staged duel of the ninja duel play, with the passes that run after the ninja loop.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

bool reached(float t, float t0, float at) { return t >= at && t0 < at; }

// A bout that ends without a winner: both part, and a guest stays at most 4 s more.
void part_drawn(Ninja& n) {
    n.enter(NinjaState::Idle, 0.0f, 1.0f);
    n.foe.reset();
    n.bout = 0;
    n.seek_time = 0.0f;
    n.intruder = false;
    n.stay_time = std::min(n.stay_time, 4.0f);
}

}  // namespace

void World::duel_seek_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    if (!n.foe) {
        n.stand_idle();
        return;
    }
    std::size_t fi = ninjas.size();
    for (std::size_t k = 0; k < ninjas.size(); ++k)
        if (ninjas[k].id == *n.foe) fi = k;
    if (fi == ninjas.size()) {
        n.foe.reset();
        n.enter(NinjaState::Idle, 0.0f, 0.6f);
        return;
    }
    const Ninja& foe = ninjas[fi];
    const float x = n.pos.x, y = n.pos.y;
    const float dx = foe.pos.x - x, dy = foe.pos.y - y;
    if (state_has(foe.state, BUSY)) {
        n.walk_speed *= rates.seek_brake;
        n.offset += n.walk_speed * n.facing * dt;
        if (std::fabs(dx) > 14.0f) n.facing = sign_of(dx);
        return;
    }
    if (std::fabs(dx) < 54.0f && foe.surface == n.surface && std::fabs(dy) < 14.0f) {
        start_bout(i, fi);
        return;
    }
    if (std::fabs(dx) > 110.0f && std::fabs(dx) < 500.0f && n.throw_cooldown <= 0.0f && std::fabs(dy) < 230.0f &&
        common.rng.chance(2.2f * dt)) {
        n.throw_target = {foe.pos.x, foe.pos.y - 22.0f};
        n.facing = sign_of(dx);
        n.enter(NinjaState::Throw, -0.1f, 0.7f);
        n.shots = static_cast<std::uint8_t>(2 + common.rng.next_u64() % 3);
        n.throw_clock = 0.0f;
        n.throw_count = 0.0f;
        n.throw_cooldown = 1.6f + 1.4f * common.rng.next_f32();
        return;
    }
    const Surface* s = find_surface(n.surface);
    const std::optional<Span> sp = s != nullptr ? span_holding(*s, x, 1.0f) : std::nullopt;
    const float fx = foe.pos.x, fy = foe.pos.y;
    if (sp && foe.surface == n.surface && fx >= sp->x0 && fx <= sp->x1) {
        n.facing = sign_of(dx);
        n.walk_speed += (235.0f - n.walk_speed) * rates.seek_speed;
        n.offset += n.facing * n.walk_speed * dt;
        n.stride = wrap_turn(n.stride + 0.075f * n.walk_speed * dt);
        if (common.rng.chance(12.0f * dt)) kick_pile(n.surface, x, n.facing, 1, 0.8f);
        return;
    }
    const std::optional<JumpPlan> plan = pick_leap_toward(n.surface, x, y, fx, fy);
    Ninja& m = ninjas[i];
    if (plan) {
        const Surface* ps = find_surface(plan->surface);
        const float tx_ = (ps != nullptr ? ps->x : 0.0f) + plan->offset;
        m.enter(NinjaState::Crouch, 0.0f, 0.18f);
        m.leap_plan = LedgeSpot{plan->surface, plan->offset};
        m.vel = {plan->flight_time, plan->land_y};
        if (std::fabs(tx_ - x) > 4.0f) m.facing = sign_of(tx_ - x);
        m.spin_rate = common.rng.chance(0.5f) ? 1.0f : 0.0f;
        return;
    }
    if (!sp) return;
    const float tx_ = dx > 0.0f ? sp->x1 - 12.0f : sp->x0 + 12.0f;
    if (std::fabs(tx_ - x) > 24.0f) {
        m.enter(NinjaState::Run, 0.0f, 99.0f);
        m.facing = sign_of(tx_ - x);
        m.walk_target = LedgeSpot{m.surface, tx_ - s->x};
        return;
    }
    m.foe.reset();
    m.enter(NinjaState::Idle, 0.0f, 0.6f);
}

namespace {

// An intruder standing free takes the nearest free defender as its foe, and both go for it.
void pair_intruders(World& w) {
    for (Ninja& a : w.ninjas) {
        if (!a.intruder || a.foe || !state_has(a.state, SEEKS)) continue;
        Ninja* b = nullptr;
        float best = 0.0f;
        for (Ninja& o : w.ninjas) {
            if (&o == &a || o.foe || o.intruder || !state_has(o.state, DEFENDS)) continue;
            const float d = std::fabs(o.pos.x - a.pos.x);
            if (b == nullptr || d < best) {
                b = &o;
                best = d;
            }
        }
        if (b == nullptr) continue;
        a.foe = b->id;
        a.seek_time = 0.0f;
        b->foe = a.id;
        b->errand = Errand::None;
        b->errand_target.reset();
        b->alert = 0.6f;
        b->seek_time = 0.0f;
        b->enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        if (a.state == NinjaState::Idle || a.state == NinjaState::Land || a.state == NinjaState::Rest)
            a.enter(NinjaState::DuelSeek, 0.0f, 99.0f);
    }
}

void cool_down(World& w, float dt) {
    for (Ninja& n : w.ninjas) {
        n.flee_time = std::max(n.flee_time - dt, 0.0f);
        n.clash_cooldown = std::max(n.clash_cooldown - dt, 0.0f);
    }
}

// Two foes meeting in the air clash and bounce apart.
void clash_in_air(World& w) {
    for (std::size_t i = 0; i < w.ninjas.size(); ++i) {
        for (std::size_t j = i + 1; j < w.ninjas.size(); ++j) {
            Ninja& a = w.ninjas[i];
            Ninja& b = w.ninjas[j];
            if (!(b.foe == a.id || a.foe == b.id) || a.state != NinjaState::Airborne ||
                b.state != NinjaState::Airborne || !(std::fabs(a.pos.x - b.pos.x) < 44.0f) ||
                !(std::fabs(a.pos.y - b.pos.y) < 44.0f) || a.clash_cooldown > 0.0f || b.clash_cooldown > 0.0f)
                continue;
            const Vec2 p{(a.pos.x + b.pos.x) / 2.0f, (a.pos.y + b.pos.y) / 2.0f - 20.0f};
            w.push_ring(ImpactRing{p.x, p.y, 0.0f, 24.0f, tx::TWO_PI * w.common.rng.next_f32()});
            w.burst_sparks(p.x, p.y, 20, 1.4f);
            const float push = b.pos.x >= a.pos.x ? 220.0f : -220.0f;
            a.vel.x -= push;
            b.vel.x += push;
            a.vel.y -= 120.0f;
            b.vel.y -= 120.0f;
            a.clash_cooldown = 0.5f;
            b.clash_cooldown = 0.5f;
        }
    }
}

// A staged fighter whose partner or ground is gone leaves the duel; the winner whose loser
// has vanished takes its bow.
void abandon_staged(World& w, Ninja& n, bool partner_gone, bool ground_there, float t) {
    // The loser is gone once its vanish is over: the winner takes its bow as the script has it,
    // rather than waiting out its whole stay.
    const bool bow = partner_gone && ground_there && !n.duel_loser && t >= 6.3f;
    w.leave_staged(n);
    n.enter(NinjaState::Idle, 0.0f, bow ? 1.2f : 0.5f);
    if (bow) {
        n.throw_count = 0.0f;
        n.stay_time = std::min(n.stay_time, 12.0f);
    }
}

// One frame of a fighter in the staged duel: it walks its marks by the script's time, the
// leader raises the gust and the strike, both kick up the drift as they turn, and the loser
// vanishes while the winner bows.
void staged_duel_frame(World& w, std::size_t i, float dt) {
    if (!w.ninjas[i].staged_partner) {
        w.ninjas[i].stand_idle();
        return;
    }
    const float t = w.ninjas[i].state_time, t0 = t - dt;
    const Ninja* partner = w.find_ninja(*w.ninjas[i].staged_partner);
    const Surface* s = w.find_seen_surface(w.ninjas[i].surface);
    if (partner == nullptr || s == nullptr) {
        abandon_staged(w, w.ninjas[i], partner == nullptr, s != nullptr, t);
        return;
    }
    const bool leads = w.ninjas[i].id < partner->id;
    Ninja& n = w.ninjas[i];
    const float m0 = n.duel_marks[0], m1 = n.duel_marks[1];
    const float side = m1 >= m0 ? 1.0f : -1.0f;
    const float mid = (m0 + m1) / 2.0f;
    const float a = mid - 78.0f * side, b = mid + 128.0f * side;
    float p = b;
    if (t < 1.9f)
        p = m0 + (a - m0) * tx::smooth(tx::clamp01(t / 1.9f));
    else if (t < 3.5f)
        p = a;
    else if (t < 4.0f) {
        const float u = tx::clamp01(2.0f * (t - 3.5f));
        p = a + (b - a) * (1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u));
    }
    n.walk_speed = std::fabs(p - n.offset) / std::max(dt, 0.0001f);
    n.offset = p;
    n.pos.x = s->x + p;
    n.stride = wrap_turn(n.stride + 0.11f * n.walk_speed * dt);
    n.throw_clock = tx::clamp01(t / 6.8f);
    n.facing = n.duel_loser || t < 5.1f ? side : -side;
    const std::uint64_t surface = n.surface;
    const float x = n.pos.x, y = n.pos.y;
    if (leads && reached(t, t0, 1.9f)) w.start_gust();
    if (leads && reached(t, t0, 3.62f)) {
        const float mx = s->x + mid;
        w.burst_sparks(mx, y - 24.0f, 30, 2.2f);
        w.puff_smoke(mx, y - 8.0f, 5, 0.9f, false);
        w.slashes.push_back(SlashMark{mx, y - 26.0f, 0.0f, 0.0f, 1.0f});
        w.slashes.push_back(SlashMark{mx, y - 26.0f, tx::PI, 0.0f, -1.0f});
        w.kick_pile(surface, mx, 1.0f, 16, 1.8f);
    }
    if (reached(t, t0, 4.1f)) {
        w.kick_pile(surface, x, w.ninjas[i].facing, 10, 1.4f);
        w.kick_up_dust(5, {x, -24.0f * side}, y - 1.0f, {-20.0f * side, -70.0f * side}, {-2.0f, -10.0f}, {3.0f, 2.0f},
                       {0.3f, 0.3f});
    }
    Ninja& m = w.ninjas[i];
    if (m.duel_loser && reached(t, t0, 6.3f)) {
        m.vanish(w, std::nullopt);
        m.stay_time = -1.0f;
    } else if (!m.duel_loser && t >= 7.0f) {
        m.staged_partner.reset();
        m.enter(NinjaState::Idle, 0.0f, 1.2f);
        m.throw_count = 0.0f;
        m.stay_time = std::min(m.stay_time, 12.0f);
    }
}

// A foe sought for 28 s without a fight is given up.
void foe_timeouts(World& w, float dt) {
    for (Ninja& n : w.ninjas) {
        if (!n.foe) continue;
        n.seek_time += dt;
        if (n.seek_time > 28.0f && (n.state == NinjaState::Idle || n.state == NinjaState::DuelSeek)) {
            n.foe.reset();
            n.seek_time = 0.0f;
            if (n.state == NinjaState::DuelSeek) n.enter(NinjaState::Idle, 0.0f, 0.5f);
        }
    }
}

// The blows of a bout between A and B at its time t (t0 a frame before): a strike on every beat
// of 0.45 s and its hit half a beat later, and the sparks of the locked blades at its end.
void bout_blows(World& w, Ninja& A, Ninja& B, float t, float t0) {
    const float L = A.state_len;
    const float mid = (A.pos.x + B.pos.x) / 2.0f, cy = A.pos.y - 28.0f;
    if (t <= L - 0.8f) {
        const float beat = std::floor(t / 0.45f), beat0 = std::floor(t0 / 0.45f);
        if (beat != beat0) {
            const bool a_strikes = ((static_cast<std::int64_t>(beat) + A.id) & 1) == 0;
            (a_strikes ? A : B).lean = -6.0f;
        }
        const float h = std::floor(t / 0.45f - 0.5f), h0 = std::floor(t0 / 0.45f - 0.5f);
        if (h >= 0.0f && h != h0) {
            const bool a_strikes = ((static_cast<std::int64_t>(h) + A.id) & 1) == 0;
            Ninja& P = a_strikes ? A : B;
            Ninja& Q = a_strikes ? B : A;
            w.push_ring(ImpactRing{mid, cy, 0.0f, 24.0f, tx::TWO_PI * w.common.rng.next_f32()});
            w.burst_sparks(mid, cy, 20, 1.4f);
            w.burst_sparks(mid, cy, 16, 1.7f);
            Q.lean = 10.0f;
            P.lean = -2.0f;
            const float qx = Q.pos.x, qy = Q.pos.y, qf = Q.facing;
            w.kick_pile(Q.surface, qx, qf, 4, 1.0f);
            w.kick_up_dust(2, {qx - 6.0f * qf, 0.0f}, qy - 1.0f, {-20.0f * qf, -50.0f * qf}, {-2.0f, -8.0f},
                           {2.5f, 1.5f}, {0.25f, 0.25f});
        }
    } else {
        if (t0 <= L - 0.8f) {
            w.push_ring(ImpactRing{mid, cy, 0.0f, 28.0f, 0.0f});
            w.burst_sparks(mid, cy, 22, 1.4f);
        }
        if (std::floor(18.0f * t) != std::floor(18.0f * t0)) {
            const float r = w.common.rng.next_f32();
            w.burst_sparks(mid, cy + 10.0f * r - 5.0f, 5, 1.2f);
        }
    }
}

// The end of a bout: mostly one of them wins and the loser flees; after six bouts, or now and
// then, both part.
void end_bout(World& w, Ninja& A, Ninja& B, float mid) {
    w.kick_pile(A.surface, mid, 1.0f, 10, 1.4f);
    if (A.bout < 6 && w.common.rng.chance(0.9f)) {
        const bool a_wins = w.common.rng.next_f32() >= 0.5f;
        Ninja& winner = a_wins ? A : B;
        Ninja& loser = a_wins ? B : A;
        loser.enter_fright(NinjaState::Startled, 0.0f, 0.34f);
        loser.leap_plan.reset();
        loser.foe.reset();
        loser.startle_guard = 8.0f;
        loser.flee_time = 8.0f;
        loser.intruder = false;
        winner.enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        winner.foe = loser.id;
    } else {
        part_drawn(A);
        part_drawn(B);
    }
}

// One frame of the bout of ninjas[i], driven for both fighters by the one with the lower id.
void bout_frame(World& w, std::size_t i, float dt) {
    Ninja& A = w.ninjas[i];
    Ninja* B = A.foe ? w.find_ninja(*A.foe) : nullptr;
    if (A.foe && B == nullptr) {
        A.stand_idle();
        A.foe.reset();
        return;
    }
    // A fighter whose opponent was carried off or turned to another fight has nobody to
    // cross swords with: the bout is drawn rather than left hanging.
    if (B == nullptr || B->state != NinjaState::DuelBout || B->foe != A.id) {
        part_drawn(A);
        return;
    }
    if (A.id > B->id) return;  // the lower id drives the bout for both
    const float t = A.state_time, t0 = t - dt, L = A.state_len;
    const float mid = (A.pos.x + B->pos.x) / 2.0f, cy = A.pos.y - 28.0f;
    bout_blows(w, A, *B, t, t0);
    for (Ninja* f : {&A, B}) {
        f->offset -= f->lean * w.rates.bout_lean * f->facing;
        f->lean -= f->lean * w.rates.bout_lean;
    }
    if (t < dt + 0.0001f) {
        w.push_ring(ImpactRing{mid, cy, 0.0f, 26.0f, 0.0f});
        w.burst_sparks(mid, cy, 21, 1.4f);
    }
    if (t < L) return;
    end_bout(w, A, *B, mid);
}

}  // namespace

void World::duel_passes(float dt) {
    pair_intruders(*this);
    cool_down(*this, dt);
    clash_in_air(*this);
    for (std::size_t i = 0; i < ninjas.size(); ++i)
        if (ninjas[i].state == NinjaState::StagedDuel) staged_duel_frame(*this, i, dt);
    foe_timeouts(*this, dt);
    for (std::size_t i = 0; i < ninjas.size(); ++i)
        if (ninjas[i].state == NinjaState::DuelBout) bout_frame(*this, i, dt);
}

}  // namespace petalune
