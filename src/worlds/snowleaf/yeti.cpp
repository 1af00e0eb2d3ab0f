// The winter yeti through the frame: the fall after a fling, the dangle from the pointer, its
// own clock and mood, its reactions to the PC signals and the cursor, its repertoire of
// behaviours and the choice of the next one, and the tail that eases its pose.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// How a behaviour ends this frame.
enum class End : std::uint8_t {
    Continue,  // the tail runs
    Done,      // the next behaviour is chosen, then the tail runs
    Stop,      // the record is written back as it stands
};

// The pose a behaviour asks for; the tail eases towards it.
struct Pose {
    std::array<float, 4> hands{};
    std::optional<float> crouch;  // none: the crouch holds still
    float lean = 0.0f, mouth = 0.85f, look = 0.0f, bounce = 0.1f;
    bool walking = false;
    std::optional<float> tumble;  // set directly, not eased
};

// What the frame has worked out before the behaviour runs.
struct Frame {
    const Surface* surface = nullptr;
    float lo = 0.0f, hi = 0.0f;  // the exposed span it stands in
    float k = 0.0f;              // the yeti step, 1.4 h
    float w2 = 0.0f, swing = 0.0f, up_l = 0.0f, up_r = 0.0f, sway = 0.0f;
    bool reaction = false;       // a reaction is pending or active
    YetiState wanted = YetiState::Dance;
};

// The goal within the span [lo + inset, hi - inset], or the span's middle when it is too
// narrow for that.
float within(float v, float lo, float hi, float inset) {
    if (hi - lo < 2.0f * inset) return 0.5f * (lo + hi);
    return tx::clampf(v, lo + inset, hi - inset);
}

// A timer that lasts as long as a signal does (music, a call, a low battery) is taken back by
// whole beats of the dance so that it never grows without bound.
void keep_short(Yeti& y) {
    if (y.timer > 1000.0f) y.timer -= 1000.0f;
}

// Enters a new behaviour with what entering it resets.
void enter(Yeti& y, YetiState s) {
    y.state = s;
    y.timer = 0.0f;
    if (s == YetiState::Scoop) y.held_ball = 0.0f;
    if (s == YetiState::Toss) y.tosses = 0;
}

// The puff of snow the yeti's feet and hands throw up.
void snow_puff(World& w, float x, float y, float vx, float vy, float jitter) {
    w.spawn_fall_particle(x, y, false, vx, vy, jitter);
}

// Takes `loss(depth)` from the cells c - reach .. c + reach of the surface under x.
template <class Loss>
void dig_cells(World& w, std::uint64_t surface, float x, std::size_t reach, Loss&& loss) {
    Surface* s = w.find_live(surface);
    if (s == nullptr || s->cells.empty()) return;
    const std::size_t c = s->cell_index(x);
    for (std::size_t i = c >= reach ? c - reach : 0; i <= std::min(c + reach, s->cells.size() - 1); ++i)
        s->cells[i] = std::max(s->cells[i] - loss(s->cells[i]), 0.0f);
}

// What a behaviour works with: the world, the yeti, what the frame worked out and the pose the
// behaviour sets, with the yeti's clock t, the yeti step k, its feet (x, fy) as the frame
// began and its facing f at hand.
struct Behave {
    World& w;
    Yeti& y;
    const Frame& fr;
    Pose& pose;
    bool& gone;  // raised when the yeti leaves the world
    const Surface& surf;
    const float t, k, x, fy;
    float& f;

    void walk_pose() {
        pose.hands = {fr.swing - 12.5f, fr.up_l, 12.5f - fr.swing, fr.up_r};
        pose.crouch = 0.0f;
        pose.mouth = 0.4f;
        pose.look = 0.5f * f;
        pose.bounce = 0.0f;
        pose.walking = true;
    }
    void bounce_off_ends(float margin) {
        if ((f > 0.0f && x > fr.hi - margin) || (f < 0.0f && x < fr.lo + margin)) f = -f;
    }

    // One behaviour a state, for one frame (the drowsy and the resting yeti share one).
    End appear();
    End walk();
    End dig();
    End roll();
    End close_in();
    End wind_up();
    End throw_ball();
    End laugh();
    End dance();
    End fade_out();
    End tumble();
    End wave();
    End toss();
    End rest();
    End listen();
    End scoop();
    End watch();
};

End Behave::appear() {
    y.presence = std::min(t / 0.9f, 1.0f);
    if (w.common.rng.next_f32() < 22.0f * k * (1.0f - y.presence)) snow_puff(w, x + 16.0f * w.common.rng.next_f32() - 8.0f, fy - 2.0f, 0.0f, -30.0f, 1.0f);
    pose.hands = {-12.0f, -24.0f, 12.0f, -24.0f};
    pose.crouch = 0.8f * std::max(1.0f - t, 0.0f);
    pose.mouth = 0.7f;
    pose.bounce = t > 0.9f ? 0.9f : 0.0f;
    return t > 1.3f ? End::Done : End::Continue;
}

End Behave::walk() {
    walk_pose();
    const bool there = std::fabs(y.target_x - x) < 3.0f;
    if (!there) {
        f = y.target_x > x ? 1.0f : -1.0f;
        y.offset += 34.0f * f * k;
    }
    if (!there && !(t > 16.0f)) return End::Continue;
    // Arrival.
    if (y.next_state == YetiState::Roll) {
        // A new ball to roll, unless the world already holds all it may.
        if (w.snowballs.size() >= MAX_SNOWBALLS) return End::Done;
        w.thin_loose_balls(1);
        Snowball b;
        b.id = w.next_ball_id++;
        b.surface_id = surf.id;
        b.x = x + 18.0f * f;
        b.y = fy - 4.0f;
        b.radius = 4.0f;
        b.offset = b.x - surf.x;
        w.snowballs.push_back(b);
        y.carry = b.id;
        enter(y, YetiState::Roll);
    } else if (y.next_state == YetiState::RollTarget) {
        y.carry = y.target;
        f = x <= 0.5f * (fr.lo + fr.hi) ? 1.0f : -1.0f;
        enter(y, YetiState::Roll);
    } else {
        enter(y, y.next_state);
    }
    return End::Continue;
}

End Behave::dig() {
    y.tick -= k;
    if (y.tick <= 0.0f) {
        y.tick = 0.2f;
        dig_cells(w, surf.id, x, 3, [](float d) { return std::min(d, 0.2f + 0.12f * d); });
        const float d = std::sin(9.0f * t) > 0.0f ? -1.0f : 1.0f;
        for (int i = 0; i < 3; ++i) snow_puff(w, x + 8.0f * d, fy - 3.0f, 70.0f * d, -90.0f, 1.6f);
    }
    const float s = std::sin(9.0f * t);
    pose.hands = {-8.0f, -3.0f - 8.0f * std::max(s, 0.0f), 8.0f, -3.0f - 8.0f * std::max(-s, 0.0f)};
    pose.crouch = 0.55f;
    pose.mouth = 0.8f;
    return t > 6.0f ? End::Done : End::Continue;
}

End Behave::roll() {
    Snowball* b = y.carry ? w.find_ball(*y.carry) : nullptr;
    // The ball was picked up or rolled away and melted: nothing left to roll.
    if (b == nullptr) return End::Done;
    y.offset += 24.0f * f * k;
    bounce_off_ends(30.0f);
    if (surf.depth_at(b->x) > 1.0f && b->radius < 12.0f) b->radius += 1.6f * k;
    b->airborne = false;
    b->stacked = false;
    b->level = 0;
    b->vx = 0.0f;
    b->age = 0.0f;
    b->surface_id = surf.id;
    b->offset = x + f * (b->radius + 11.0f) - surf.x;
    b->spin = tx::angle_remainder(b->spin + 24.0f * f * k / std::max(b->radius, 4.0f));
    pose.hands = {10.0f * f, -12.0f, 12.0f * f, -16.0f};
    pose.crouch = 0.25f;
    pose.mouth = 0.75f;
    pose.look = 0.5f * f;
    pose.bounce = 0.2f;
    pose.walking = true;
    if (t > 9.0f) {
        b->vx = 150.0f * f;
        y.carry.reset();
        y.state = YetiState::Laugh;
        y.timer = 0.9f;
    }
    return End::Continue;
}

End Behave::close_in() {
    pose.hands = {-6.5f, -13.0f, 6.5f, -13.0f};
    pose.crouch = 0.12f;
    pose.mouth = 0.6f;
    pose.look = 0.7f * f;
    pose.bounce = 0.03f;
    pose.walking = true;
    const auto man = w.snowman_on(surf.id);
    if (!man) {
        y.held_ball = 0.0f;
        return End::Done;
    }
    const float xs = man->x;
    const float goal = within(xs <= x ? xs + 92.0f : xs - 92.0f, fr.lo, fr.hi, 14.0f);
    const bool there = std::fabs(goal - x) < 3.0f;
    if (!there) {
        f = tx::sign_of(goal - x);
        y.offset += 26.0f * f * k;
    }
    if (there || t > 20.0f) {
        f = xs < x ? -1.0f : 1.0f;
        enter(y, YetiState::WindUp);
    }
    return End::Continue;
}

End Behave::wind_up() {
    pose.hands = {-5.5f, -17.0f, 5.5f, -17.0f};
    pose.mouth = 0.65f;
    pose.look = f;
    pose.bounce = 0.15f;
    if (t > 1.0f) enter(y, YetiState::Throw);
    return End::Continue;
}

End Behave::throw_ball() {
    const bool early = t < 0.5f;
    pose.hands = early ? std::array<float, 4>{-12.0f, -14.0f, -9.0f * f, -22.0f}
                       : std::array<float, 4>{-12.0f, -14.0f, 14.0f * f, -26.0f};
    pose.crouch = early ? 0.35f : 0.05f;
    pose.lean = f * tx::clamp01(2.0f * t);
    pose.look = f;
    pose.bounce = 0.03f;
    if (early) y.held_ball = std::max(y.held_ball, 5.0f);
    if (t > 0.55f && y.held_ball > 0.0f) {
        y.held_ball = 0.0f;
        if (const auto man = w.snowman_on(surf.id)) {
            const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32();
            const float xs = man->x;
            const float ax = r1 < 0.3f ? xs + 52.0f * r2 - 26.0f : xs + 8.0f * r2 - 4.0f;
            const float sx = x + 8.0f * f, sy = fy - 30.0f;
            const float T = std::max(std::fabs(ax - sx) / 190.0f, 0.45f);
            // It comes down 24 DIPs above the yeti's feet after T seconds.
            w.thrown_balls.push_back(
                ThrownBall{sx, sy, (ax - sx) / T, (6.0f - 0.5f * THROW_GRAVITY * T * T) / T, 5.5f, 0.0f, fy, 0.0f});
        }
    }
    if (t > 1.0f) enter(y, YetiState::Watch);
    return End::Continue;
}

End Behave::laugh() {
    if (-0.5f < t && t < 0.4f) {
        pose.hands = {-9.0f, -22.0f, 9.0f, -22.0f};
        pose.crouch = 0.0f;
        pose.mouth = 0.45f;
        pose.look = f;
        pose.bounce = 0.03f;
    } else {
        const float s = std::sin(12.0f * t);
        pose.hands = {-12.0f, 3.0f * s - 22.0f, 12.0f, -3.0f * s - 22.0f};
        pose.crouch = 0.08f;
        pose.mouth = 1.0f;
        pose.bounce = 1.0f;
    }
    if (t > 1.2f && y.leave_after) {
        w.yeti_depart(y);
        return End::Stop;
    }
    return t > 3.2f ? End::Done : End::Continue;
}

End Behave::dance() {
    const bool sound = w.common.inputs.sound_level > 0.05f;
    const float a = tx::TWO_PI * 1.9f * t;
    pose.hands = {3.0f * std::sin(a) - 11.0f, 3.0f * std::sin(a + 1.5f) - 24.0f, 3.0f * std::sin(a) + 11.0f,
                  -3.0f * std::sin(a + 1.5f) - 24.0f};
    pose.crouch = 0.0f;
    pose.lean = sound ? 0.9f * std::sin(a) : 0.6f * std::sin(2.5f * t);
    pose.mouth = 0.8f;
    pose.bounce = sound ? 0.55f : 0.3f;
    if (sound) {
        y.mood = 5;
        y.mood_timer = 2.0f;
        keep_short(y);
        return End::Continue;
    }
    return t > 5.0f ? End::Done : End::Continue;
}

End Behave::fade_out() {
    y.presence = std::max(1.0f - t / 0.9f, 0.0f);
    if (w.common.rng.next_f32() < 18.0f * k * y.presence) snow_puff(w, x + 16.0f * w.common.rng.next_f32() - 8.0f, fy - 2.0f, 0.0f, -30.0f, 1.0f);
    pose.hands = {fr.swing - 12.5f, fr.up_l, 12.0f, 3.0f * std::sin(14.0f * t) - 26.0f};
    pose.crouch = 0.8f * std::min(t / 0.9f, 1.0f);
    pose.mouth = 0.8f;
    pose.bounce = 0.03f;
    if (y.presence > 0.0f) return End::Continue;
    if (y.relocate) {
        std::optional<World::EntryPoint> at = w.yeti_entry_point(true, y.surface_id);
        if (!at) at = w.yeti_entry_point(false, 0);
        if (at) {
            y.surface_id = at->surface;
            y.offset = at->x - at->surface_x;
            y.x = at->x;
            y.state = YetiState::Appear;
            y.timer = 0.0f;
            y.acts = 0;
            y.carry.reset();
            y.target.reset();
            y.wants_ball = false;
            y.relocate = false;
            y.held_ball = 0.0f;
            y.tumble = 0.0f;
            return End::Stop;
        }
    }
    gone = true;
    return End::Stop;
}

End Behave::tumble() {
    y.offset += std::min(t / 0.3f, 1.0f) * 40.0f * f * k;
    pose.tumble = 8.0f * t * f;
    bounce_off_ends(26.0f);
    pose.hands = {-8.0f, -8.0f, 8.0f, -8.0f};
    pose.crouch = 0.9f;
    pose.mouth = 1.0f;
    pose.bounce = 0.03f;
    if (t > 2.6f) {
        pose.tumble = 0.0f;
        return End::Done;
    }
    return End::Continue;
}

End Behave::wave() {
    pose.hands = {-12.0f, -14.0f, 11.0f * std::max(f, 0.3f) + 3.5f * std::sin(12.0f * t), -27.0f};
    pose.crouch = 0.0f;
    pose.look = 0.9f * f;
    pose.bounce = 0.45f;
    return t > 3.0f ? End::Done : End::Continue;
}

End Behave::toss() {
    const float m = std::fmod(t, 1.1f);
    if (m >= 0.55f && static_cast<float>(y.tosses) <= t / 1.1f) {
        y.tosses = static_cast<std::uint8_t>(std::min(y.tosses + 1, 255));
        const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32(), r3 = w.common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Lump, x + 10.0f * f, fy - 30.0f, f * (90.0f + 80.0f * r1),
                                   -(150.0f + 80.0f * r2), 2.6f, 99.0f);
        p.phase = tx::TWO_PI * r3;
        w.push_particle(p);
        dig_cells(w, surf.id, x, 2, [](float) { return 0.5f; });
    }
    const bool low = m < 0.5f;
    pose.hands = low ? std::array<float, 4>{-12.0f, -14.0f, -6.0f * f, -4.0f}
                     : std::array<float, 4>{-12.0f, -14.0f, 10.0f * f, -28.0f};
    pose.crouch = low ? 0.4f : 0.05f;
    pose.mouth = 0.8f;
    pose.look = 0.8f * f;
    pose.bounce = 0.03f;
    return t > 5.5f ? End::Done : End::Continue;
}

End Behave::rest() {
    y.mood = 7;
    y.mood_timer = 3.0f;
    pose.hands = {-7.0f, -7.0f, 7.0f, -7.0f};
    pose.crouch = 0.85f;
    pose.lean = 0.1f * std::sin(0.9f * t);
    pose.mouth = 0.15f;
    pose.bounce = 0.03f;
    const bool over = y.state == YetiState::Drowsy ? !(w.common.inputs.battery >= 0.0f && w.common.inputs.battery < 0.2f && !w.common.inputs.on_mains)
                                                   : t > 24.0f;
    if (!over) {
        keep_short(y);
        return End::Continue;
    }
    y.mood_timer = 0.0f;
    return End::Done;
}

End Behave::listen() {
    y.mood = 0;
    y.mood_timer = 3.0f;
    pose.hands = {-12.0f, -14.0f, 3.5f, -25.0f};
    pose.mouth = 0.2f;
    pose.look = 0.0f;
    pose.bounce = 0.03f;
    if (w.common.inputs.mic_active) {
        keep_short(y);
        return End::Continue;
    }
    return End::Done;
}

End Behave::scoop() {
    y.held_ball = std::min(3.2f * t, 6.5f);
    y.tick -= k;
    if (y.tick <= 0.0f) {
        y.tick = 0.25f;
        snow_puff(w, std::sin(8.0f * t) > 0.0f ? x - 8.0f : x + 8.0f, fy - 3.0f, 0.0f, -70.0f, 1.2f);
    }
    const float s = std::sin(8.0f * t);
    pose.hands = {-8.0f, -4.0f - 7.0f * std::max(s, 0.0f), 8.0f, -4.0f - 7.0f * std::max(-s, 0.0f)};
    pose.crouch = 0.5f;
    pose.mouth = 0.7f;
    pose.look = 0.0f;
    pose.bounce = 0.03f;
    if (t > 2.2f) enter(y, YetiState::CloseIn);
    return End::Continue;
}

End Behave::watch() {
    pose.hands = {-12.0f, -22.0f, 12.0f, -22.0f};
    pose.crouch = 0.0f;
    pose.mouth = 0.75f;
    pose.look = f;
    pose.bounce = 0.3f;
    bool toppling = false;
    for (const Figure& g : w.figures)
        toppling = toppling ||
                   (g.kind == FigureKind::Snowman && g.built && g.surface_id == surf.id && g.topple >= 0.0f);
    if (toppling || !w.snowman_on(surf.id)) {
        // The snowman is down: a laugh, and then it leaves.
        y.wants_ball = true;
        y.leave_after = true;
        y.state = YetiState::Laugh;
        y.timer = -0.5f;
        return End::Continue;
    }
    if (t > 1.8f && w.thrown_balls.empty()) {
        const std::uint8_t before = y.throws;
        y.throws = static_cast<std::uint8_t>(std::min(y.throws + 1, 255));
        if (before >= 2) {
            y.throws = 0;
            y.state = YetiState::Laugh;
            y.timer = 0.5f;
        } else {
            enter(y, YetiState::Scoop);
        }
    }
    return End::Continue;
}

// The behaviour of the yeti's state, one frame: sets the pose, may change the state, and says
// how the frame goes on. `gone` is raised when the yeti leaves the world.
End behave(World& w, Yeti& y, const Frame& fr, Pose& pose, bool& gone) {
    Behave b{w, y, fr, pose, gone, *fr.surface, y.timer, fr.k, y.x, y.y, y.facing};
    pose.hands = {fr.swing - 12.5f, -14.0f, 12.0f, -14.0f};
    pose.lean = 0.12f * std::sin(0.8f * y.timer + y.sway_phase);
    pose.mouth = 0.85f;
    pose.bounce = 0.1f;
    pose.look = 0.35f * std::sin(y.sway_phase + 0.6f * y.timer);
    switch (y.state) {
    case YetiState::Appear: return b.appear();
    case YetiState::Walk: return b.walk();
    case YetiState::Dig: return b.dig();
    case YetiState::Roll: return b.roll();
    case YetiState::CloseIn: return b.close_in();
    case YetiState::WindUp: return b.wind_up();
    case YetiState::Throw: return b.throw_ball();
    case YetiState::Laugh: return b.laugh();
    case YetiState::Dance: return b.dance();
    case YetiState::FadeOut: return b.fade_out();
    case YetiState::Tumble: return b.tumble();
    case YetiState::Wave: return b.wave();
    case YetiState::Toss: return b.toss();
    case YetiState::Drowsy:
    case YetiState::Rest: return b.rest();
    case YetiState::Listen: return b.listen();
    case YetiState::Scoop: return b.scoop();
    case YetiState::Watch: return b.watch();
    case YetiState::RollTarget:
    case YetiState::WalkOff:
    case YetiState::Away: return End::Done;
    }
    return End::Done;
}

// After a behaviour is done: the next one, by the yeti's habits. False when a reaction takes
// over (the frame then stops without the tail).
bool choose_next(World& w, Yeti& y, const Frame& fr) {
    y.acts = static_cast<std::uint8_t>(std::min(y.acts + 1, 255));
    y.timer = 0.0f;
    const float x = y.x, lo = fr.lo, hi = fr.hi;
    if (!fr.reaction && y.acts >= 8) {
        y.acts = 0;
        if (w.yeti_entry_point(true, y.surface_id)) {
            y.state = YetiState::FadeOut;
            y.relocate = true;
        } else {
            y.state = YetiState::Rest;
        }
        return true;
    }
    if (fr.reaction) {
        y.state = fr.wanted;
        return false;
    }
    const Surface& surf = *fr.surface;
    float best = 0.0f, best_x = x;
    for (float sx = lo + 20.0f; sx < hi - 20.0f; sx += 14.0f) {
        const float score = surf.depth_at(sx) + 3.0f * w.common.rng.next_f32();
        if (score > best) {
            best = score;
            best_x = sx;
        }
    }
    const auto walk_to = [&](YetiState next, float target_x) {
        y.state = YetiState::Walk;
        y.next_state = next;
        y.target_x = target_x;
    };
    std::optional<std::size_t> ball;
    if (y.wants_ball) ball = w.nearest_loose_ball(surf.id, x, lo, hi);
    if (ball) {
        const Snowball& b = w.snowballs[*ball];
        y.wants_ball = false;
        y.target = b.id;
        walk_to(YetiState::RollTarget, within(b.x + (b.radius + 15.0f) * (x <= b.x ? -1.0f : 1.0f), lo, hi, 14.0f));
    } else {
        const float r = w.common.rng.next_f32();
        if (w.snowman_on(surf.id) && r < 0.45f) {
            walk_to(YetiState::Scoop, best_x);
            y.throws = 0;
        } else if (r < 0.55f && best > 4.0f) {
            walk_to(YetiState::Dig, best_x);
        } else if (r < 0.7f && best > 3.0f) {
            walk_to(YetiState::Roll, best_x);
        } else if (r < 0.8f) {
            y.state = YetiState::Tumble;
            y.facing = w.common.rng.next_f32() < 0.5f ? 1.0f : -1.0f;
        } else if (r < 0.9f) {
            y.state = YetiState::Toss;
            y.tosses = 0;
            y.facing = w.common.rng.next_f32() < 0.5f ? 1.0f : -1.0f;
        } else if (r < 0.95f) {
            y.state = YetiState::Dance;
        } else {
            walk_to(YetiState::Dance, lo + 30.0f + w.common.rng.next_f32() * (std::max(hi - 30.0f, lo + 31.0f) - lo - 30.0f));
        }
    }
    if (y.state == YetiState::Walk) y.facing = x <= y.target_x ? 1.0f : -1.0f;
    return true;
}

// Falling after a fling, until it lands laughing where the fling aimed.
void fall_after_fling(World& w, Yeti& y, float h) {
    YetiDrop& drop = *w.yeti_drop;
    const Surface* s = w.find_surface(drop.surface);
    const float fall_x = s != nullptr ? s->x + drop.x_off : y.x;
    drop.fall_speed += 900.0f * h;
    y.x += (fall_x - y.x) * (1.0f - std::exp(-6.0f * h));
    y.y += drop.fall_speed * h;
    y.state = YetiState::Dance;
    y.timer += h;
    if (w.common.rng.next_f32() < 40.0f * h) {
        const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32();
        snow_puff(w, y.x + 16.0f * r1 - 8.0f, y.y - 10.0f, 60.0f * r2 - 30.0f, -20.0f, 1.2f);
    }
    if (y.y >= drop.target_y) {
        y.surface_id = drop.surface;
        y.offset = drop.x_off;
        y.x = fall_x;
        y.y = drop.target_y;
        y.state = YetiState::Laugh;
        y.timer = 0.0f;
        for (int k = 0; k < 14; ++k) {
            const float a = static_cast<float>(k) * tx::PI / 14.0f;
            snow_puff(w, y.x, drop.target_y - 2.0f, 120.0f * std::cos(a), -30.0f - 130.0f * std::sin(a), 1.8f);
        }
        w.yeti_drop.reset();
    }
}

// The stretch of its surface it stands in; where a window covers it, it starts to fade out.
void find_stretch(Yeti& y, const Surface& surf, Frame& fr) {
    const float at = surf.x + y.offset;
    bool in_span = false;
    for (const Span& sp : surf.spans) {
        if (sp.x0 - 1.0f <= at && at <= sp.x1 + 1.0f) {
            fr.lo = sp.x0;
            fr.hi = sp.x1;
            in_span = true;
            break;
        }
    }
    if (!in_span) {
        // Covered where it stands: it slides along and fades out to reappear elsewhere.
        fr.lo = at - 1.0f;
        fr.hi = at + 1.0f;
        if (y.state != YetiState::FadeOut) {
            y.state = YetiState::FadeOut;
            y.timer = 0.0f;
            y.relocate = true;
        }
    }
}

}  // namespace

void World::step_yeti(float h) {
    if (!yeti) {
        // Whatever named the yeti left with it.
        yeti_drop.reset();
        if (common.hold.kind == Held::Yeti) common.hold.clear();
        return;
    }
    Yeti y = *yeti;
    yeti.reset();
    // It is turned only while it tumbles: whatever ends a tumble early (a poke, a PC signal, a
    // play, a fling) leaves it upright.
    const auto keep = [&] {
        if (y.state != YetiState::Tumble) y.tumble = 0.0f;
        yeti = y;
    };
    const auto let_go_of_ball = [&](float speed) {
        if (y.state == YetiState::Roll && y.carry)
            if (Snowball* b = find_ball(*y.carry)) b->vx = speed * y.facing;
        y.carry.reset();
    };

    if (yeti_drop) {
        fall_after_fling(*this, y, h);
        keep();
        return;
    }
    if (common.hold.kind == Held::Yeti) {
        // Dangling 40 DIPs below the pointer.
        const float e = 1.0f - std::exp(-16.0f * h);
        y.x += (poke_pos.x - y.x) * e;
        y.y += (poke_pos.y + 40.0f - y.y) * e;
        y.state = YetiState::Dance;
        y.timer += h;
        keep();
        return;
    }
    if (y.state == YetiState::WalkOff || y.state == YetiState::Away) {
        if (yeti_away(y, h)) keep();
        return;
    }

    Frame fr;
    fr.k = 1.4f * h;
    const float k = fr.k;
    y.timer += k;
    y.cooldown -= k;
    y.mood_timer -= k;
    if (y.mood_timer <= 0.0f) {
        y.mood = MOODS[common.rng.index(MOODS.size())];
        y.mood_timer = 5.0f + 4.0f * common.rng.next_f32();
    }
    fr.surface = find_live(y.surface_id);
    if (fr.surface == nullptr) return;  // its window went with it; the visit timer brings the next
    const Surface& surf = *fr.surface;
    find_stretch(y, surf, fr);
    y.x = surf.x + y.offset;
    y.y = surf.y - 0.4f * surf.depth_at(y.x);
    fr.w2 = tx::TWO_PI * y.walk_phase;
    fr.swing = 2.4f * std::sin(fr.w2);
    fr.up_l = -14.0f + 2.0f * std::cos(fr.w2);
    fr.up_r = -14.0f - 2.0f * std::cos(fr.w2);

    // The PC signals.
    const bool tired = common.inputs.battery >= 0.0f && common.inputs.battery < 0.2f && !common.inputs.on_mains;
    const bool listening = common.inputs.mic_active;
    const bool hearing = !tired && !listening && common.inputs.sound_level > 0.05f;
    if (tired || listening || hearing) {
        fr.reaction = true;
        fr.wanted = tired ? YetiState::Drowsy : listening ? YetiState::Listen : YetiState::Dance;
        const YetiState s = y.state;
        bool pending = s == YetiState::Appear || s == YetiState::Throw || s == YetiState::Laugh ||
                       s == YetiState::FadeOut || s == YetiState::Drowsy || s == YetiState::Listen;
        if (hearing) pending = pending || s == YetiState::Dance;
        if (s != fr.wanted && !pending) {
            let_go_of_ball(30.0f);
            y.state = fr.wanted;
            y.timer = 0.0f;
            y.held_ball = 0.0f;
        }
    }

    // The cursor close by makes it wave.
    const bool waving_state = y.state == YetiState::Walk || y.state == YetiState::Dig || y.state == YetiState::Roll ||
                              y.state == YetiState::Dance || y.state == YetiState::Rest;
    if (y.cooldown <= 0.0f && waving_state && hand.state == HandState::Empty && !figure_drag &&
        common.hold.empty() && common.pointer.seen && std::fabs(common.pointer.x - y.x) < 110.0f &&
        y.y - 90.0f < common.pointer.y && common.pointer.y < y.y + 25.0f) {
        let_go_of_ball(40.0f);
        y.state = YetiState::Wave;
        y.timer = 0.0f;
        y.cooldown = 12.0f;
        y.facing = common.pointer.x >= y.x ? 1.0f : -1.0f;
    }

    Pose pose;
    bool gone = false;
    const End end = behave(*this, y, fr, pose, gone);
    if (gone) {
        if (common.hold.kind == Held::Yeti) common.hold.clear();
        return;
    }
    if (end == End::Stop || (end == End::Done && !choose_next(*this, y, fr))) {
        keep();
        return;
    }

    // The tail.
    const float lo_off = fr.lo - surf.x + 12.0f;
    y.offset = tx::clampf(y.offset, lo_off, std::max(lo_off, fr.hi - surf.x - 12.0f));
    y.bounce += (pose.bounce - y.bounce) * (1.0f - std::exp(-5.0f * k));
    if (pose.crouch) y.crouch += (*pose.crouch - y.crouch) * (1.0f - std::exp(-5.5f * k));
    y.lean += (pose.lean - y.lean) * (1.0f - std::exp(-4.5f * k));
    y.mouth += (pose.mouth - y.mouth) * (1.0f - std::exp(-6.0f * k));
    y.look += (pose.look - y.look) * (1.0f - std::exp(-4.5f * k));
    if (pose.tumble) y.tumble = *pose.tumble;
    const float e7 = 1.0f - std::exp(-7.0f * k);
    for (std::size_t i = 0; i < 4; ++i) y.hands[i] += (pose.hands[i] - y.hands[i]) * e7;
    y.walk_speed += ((pose.walking ? 34.0f : 0.0f) - y.walk_speed) * (1.0f - std::exp(-6.0f * k));
    y.walk_phase = tx::fract(y.walk_phase + k * y.walk_speed / 17.0f);
    keep();
}

}  // namespace snowleaf
