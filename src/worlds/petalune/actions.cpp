// What a ninja does frame by frame in an action state: throwing shuriken, a sword slash, being
// hit and startled into a smoke bomb, walking to the scenery and striking the bell; and the
// pass that sends idle ninjas to throw at masks and marchers.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// Whether the state time reached t in this frame.
bool reached(const Ninja& n, float t, float dt) { return n.state_time >= t && n.state_time - dt < t; }

// The errand stops 42 DIPs short of the bell, within 3; past this the ninja would strike the air.
constexpr float BELL_REACH = 60.0f;

// Whether the bell stands where a ninja facing it can strike it: on its surface, in front, in
// reach. A new temple puts the bell elsewhere, and its strikes would ring there.
bool bell_beside(const Ninja& n, const SpotAt& bell) {
    const float ahead = (bell.x - n.pos.x) * n.facing;
    return bell.surface == n.surface && ahead >= 0.0f && ahead <= BELL_REACH;
}

}  // namespace

void World::throws_at_masks() {
    for (Ninja& n : ninjas) {
        if (!state_has(n.state, CALM) || n.foe || n.throw_cooldown > 0.0f || !(n.alpha >= 0.9f)) continue;
        const std::optional<Aim> aim = find_throw_target(n.pos.x, n.pos.y);
        if (!aim) continue;
        n.errand = Errand::None;
        n.errand_target.reset();
        n.throw_target = aim->at;
        n.facing = aim->facing;
        n.enter(NinjaState::Throw, -0.18f, 0.9f);
        n.shots = 3;
        n.throw_clock = 0.0f;
        n.alert = 0.6f;
        n.throw_count = 0.0f;
        n.throw_cooldown = 1.6f + 1.2f * common.rng.next_f32();
    }
}

// A star every 0.2 s after the wind-up, a volley fanned out around the target.
void World::throw_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    const float x = n.pos.x, y = n.pos.y;
    const int shots = std::max<int>(n.shots, 1);
    n.throw_clock = tx::clamp01(n.state_time / n.state_len);
    const float thrown = std::max(n.throw_count, 0.0f);
    if (thrown < static_cast<float>(shots) && n.state_time > 0.3f &&
        std::floor((n.state_time - 0.3f) / 0.2f) + 1.0f > thrown) {
        n.throw_count = thrown + 1.0f;
        const Vec2 hand{x + 14.0f * n.facing, y - 28.0f};
        Vec2 aim = n.throw_target;
        // A volley fans out vertically around the target.
        if (shots >= 2) aim.y += (thrown - static_cast<float>(shots - 1) / 2.0f) * 16.0f;
        const Vec2 d = aim - hand;
        Shuriken s;
        s.pos = hand;
        s.vel = d * (SHURIKEN_SPEED / std::max(tx::length(d), 1.0f));
        s.last_id = n.id;
        ++shuriken_thrown;
        if (shurikens.size() < MAX_SHURIKENS) shurikens.push_back(s);
        burst_sparks(x + 16.0f * n.facing, y - 26.0f, 2, 0.5f);
    }
    Ninja& m = ninjas[i];
    if (m.state_time >= m.state_len + 0.2f * static_cast<float>(shots - 1)) {
        m.enter(NinjaState::Idle, 0.0f, 0.6f + 0.8f * common.rng.next_f32());
        m.throw_count = 0.0f;
    }
}

// The slash: six petals tossed up to be cut, then the streak and the cut.
void World::slash_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    const float x = n.pos.x, y = n.pos.y;
    n.throw_clock = tx::clamp01(n.state_time / n.state_len);
    const float facing = n.facing;
    if (n.state_time > 0.05f && n.throw_count == 0.0f) {
        n.throw_count = 1.0f;
        for (int k = 0; k < 6; ++k) {
            Particle p;
            p.kind = ParticleKind::Petal;
            p.x = x + facing * (14.0f + 5.0f * static_cast<float>(k));
            p.y = y - 40.0f - 14.0f * common.rng.next_f32();
            p.vx = 12.0f * facing;
            p.vy = -60.0f;
            p.size = 4.2f + 1.6f * common.rng.next_f32();
            p.tint = static_cast<std::uint8_t>(common.rng.next_state() & 3);
            p.angle = tx::TWO_PI * common.rng.next_f32();
            p.spin = 6.0f * common.rng.next_f32() - 3.0f;
            p.phase = tx::TWO_PI * common.rng.next_f32();
            p.age = 0.3f;
            p.life = 99.0f;
            push_particle(p);
        }
    }
    Ninja& m = ninjas[i];
    if (m.state_time > 0.36f && m.throw_count == 1.0f) {
        m.throw_count = 2.0f;
        slashes.push_back(SlashMark{x + 22.0f * facing, y - 34.0f, facing > 0.0f ? -0.5f : tx::PI + 0.5f, 0.0f, facing});
        blade_cut(x + 24.0f * facing, y - 36.0f);
    }
    Ninja& o = ninjas[i];
    if (o.state_time >= o.state_len) {
        o.enter(NinjaState::Idle, 0.0f, 0.5f + 0.8f * common.rng.next_f32());
        o.throw_count = 0.0f;
    }
}

// The smoke bomb at the end of the fright, and the vanish to a spot away from the pointer.
void World::startled_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    const float x = n.pos.x, y = n.pos.y;
    if (!(n.state_time >= n.state_len && n.throw_count < 5.0f)) return;
    n.throw_count = 5.0f;
    const std::optional<LedgeSpot> spot = pick_spot_away();
    puff_smoke(x, y - 10.0f, 44, 1.9f, true);
    puff_smoke(x, y - 26.0f, 22, 1.4f, false);
    burst_sparks(x, y - 14.0f, 14, 1.4f);
    Particle flash;
    flash.kind = ParticleKind::Spark;
    flash.x = x;
    flash.y = y - 16.0f;
    flash.size = 9.0f;
    flash.life = 0.22f;
    push_particle(flash);
    Ninja& m = ninjas[i];
    m.vanish(*this, spot);
    m.throw_count = 0.0f;
}

// The guardian walks to the bell and strikes it, or to the tree and rests under it.
void World::errand_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    if (!n.errand_target) {
        n.stand_idle();
        return;
    }
    const ErrandTarget goal = *n.errand_target;
    if (!Ninja::walk_toward(*this, i, goal.x, goal.y, goal.surface, dt)) return;
    Ninja& m = ninjas[i];
    m.errand_target.reset();
    const std::optional<SpotAt> bell = spot_of_kind(SceneryKind::TempleBell);
    if (m.errand == Errand::Bell && bell) {
        m.facing = m.pos.x <= bell->x ? 1.0f : -1.0f;
        // A bell that moved on while it walked is as good as gone: it rests instead.
        if (bell_beside(m, *bell)) {
            m.enter(NinjaState::BellStrike, 0.0f, 99.0f);
            return;
        }
    }
    m.enter(NinjaState::Rest, 0.0f, 22.0f + 20.0f * common.rng.next_f32());
    const std::optional<SpotAt> tree = spot_of_kind(SceneryKind::BlossomTree);
    m.facing = tree ? (m.pos.x <= tree->x ? 1.0f : -1.0f) : 1.0f;
}

// Three strikes of the bell, then a back flip away from it.
void World::bell_strike_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    const std::optional<SpotAt> bell = spot_of_kind(SceneryKind::TempleBell);
    if (!bell || !bell_beside(n, *bell)) {
        n.stand_idle();
        return;
    }
    n.walk_speed *= rates.arrive_brake;
    const float facing = n.facing;
    for (const float at : {1.36f, 2.11f, 2.86f}) {
        if (!reached(ninjas[i], at, dt)) continue;
        const float ry = common.rng.next_f32();
        const float ra = common.rng.next_f32();
        const Vec2 p{bell->x - 5.0f * facing, bell->y - 28.0f + 8.0f * ry - 4.0f};
        push_ring(ImpactRing{p.x, p.y, 0.0f, 20.0f, tx::TWO_PI * ra});
        burst_sparks(p.x, p.y, 18, 1.4f);
        bell_glow = 1.0f;
        for (int k = 0; k < 5; ++k) {
            const float a = tx::PI + tx::PI * common.rng.next_f32();
            const float v = 40.0f + 80.0f * common.rng.next_f32();
            Particle s;
            s.kind = ParticleKind::Spark;
            s.x = bell->x - 6.0f * facing;
            s.y = bell->y - 28.0f;
            s.vx = -facing * v * std::cos(a);
            s.vy = 80.0f * std::sin(a);
            s.size = 1.2f + 0.8f * common.rng.next_f32();
            s.life = 0.3f + 0.3f * common.rng.next_f32();
            s.phase = tx::TWO_PI * common.rng.next_f32();
            s.tint = 1;
            push_particle(s);
        }
    }
    Ninja& m = ninjas[i];
    if (m.state_time < 3.4f) return;
    // A back flip away from the bell.
    const float tx_ = bell->x - 100.0f * facing;
    const Surface* s = find_surface(bell->surface);
    const float land_y = s != nullptr ? s->y - 0.5f * s->pile_depth(tx_) : m.pos.y;
    m.errand = Errand::BellStruck;
    m.leap(*this, JumpPlan{bell->surface, tx_ - (s != nullptr ? s->x : 0.0f), land_y, 0.62f}, true);
    m.facing = facing;
    m.spin_rate = -facing * tx::TWO_PI / 0.62f;
    m.vel.x = (tx_ - m.pos.x) / 0.62f;
}

void World::action_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    switch (n.state) {
        case NinjaState::Throw: throw_frame(i); return;
        case NinjaState::Slash: slash_frame(i); return;
        case NinjaState::Hit:
            // The smoke bomb follows 0.16 s later.
            if (n.state_time >= n.state_len) n.enter_fright(NinjaState::Startled, 0.18f, 0.34f);
            return;
        case NinjaState::Startled: startled_frame(i); return;
        case NinjaState::GoToSpot: errand_frame(i, dt); return;
        case NinjaState::BellStrike: bell_strike_frame(i, dt); return;
        case NinjaState::Idle:
        case NinjaState::Run:
        case NinjaState::Sneak:
        case NinjaState::Crouch:
        case NinjaState::Airborne:
        case NinjaState::Land:
        case NinjaState::Vanish:
        case NinjaState::Reappear:
        case NinjaState::Held:
        case NinjaState::Rest:
        case NinjaState::DuelSeek:
        case NinjaState::DuelBout:
        case NinjaState::WallSlide:
        case NinjaState::StagedDuel: return;
    }
}

}  // namespace petalune
