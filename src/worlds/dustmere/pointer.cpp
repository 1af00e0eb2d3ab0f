// The pointer: its position and velocity, and what a press, a drag and a release do to the
// tumbleweeds, the horses, a standoff's gunmen and the saloon's doors.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

namespace {

bool on_tumbleweed(const Tumbleweed& t, float x, float y) {
    const float dx = x - t.x, dy = y - t.y, r = t.radius + 16.0f;
    return dx * dx + dy * dy < r * r;
}
bool on_person(const Person& p, float x, float y) {
    return std::fabs(x - p.x) < 9.936f && p.y - 45.7056f < y && y < p.y + 4.0f;
}
bool on_horse(const Horse& h, float x, float y) {
    return std::fabs(x - h.x) < 50.0f * HORSE_UNIT * h.size && h.y - 80.0f * HORSE_UNIT * h.size < y && y < h.y + 6.0f;
}
bool on_doors(const Anchor& a, float x, float y) { return std::fabs(x - a.x) < 16.56f && a.y - 38.088f < y && y < a.y; }

// A lifted horse let go falls with a share of the pointer's speed; let go just below a window's
// top, it is put on that top.
void drop_horse(World& w, Horse& h) {
    const Vec2 pv = w.common.pointer.velocity;
    h.dropped = true;
    float vx = tx::clampf(0.35f * pv.x, -260.0f, 260.0f);
    float vy = tx::clampf(0.35f * pv.y, -200.0f, 260.0f);
    std::optional<float> best;
    for (const Surface& s : w.common.surfaces) {
        if (!s.seen || s.id == GROUND_ID || !s.spans_contain(h.x)) continue;
        const float g = s.y - 0.5f * sand_depth(s, h.x);
        if (h.y > g && h.y - g <= 46.0f * HORSE_UNIT * h.size && (!best || g < *best)) best = g;
    }
    if (best) {
        h.y = *best - 0.5f;
        vy = std::fmax(vy, 60.0f);
    }
    h.air_vx = vx;
    h.air_vy = vy;
    if (std::fabs(vx) > 20.0f) h.facing = tx::sign_of(vx);
}

// A horse pressed and let go at (x, y): a click startles it into rearing; the end of a lead
// stops it where it walked.
void let_go_of_horse(World& w, Horse& h, float x, float y) {
    const bool click = w.common.clock - w.pointer_down_time < 0.3 && std::fabs(x - w.pointer_down_pos.x) < 8.0f &&
                       std::fabs(y - w.pointer_down_pos.y) < 8.0f;
    if (click) {
        const float at = h.x + w.common.rng.side();
        for (Horse& other : w.horses)
            if (std::fabs(other.x - at) < 1.0f) w.spook_horse(other, at);
        h.state = HorseState::Rear;
        h.state_timer = 1.5f;
        h.target_speed = 0.0f;
        h.flee_direction = -h.shown_facing;
    } else if (h.state == HorseState::Walk || h.state == HorseState::Trot) {
        h.state = HorseState::Stand;
        h.state_timer = 1.5f + 1.5f * w.common.rng.next_f32();
        h.target_speed = 0.0f;
    }
}

void throw_tumbleweed(Tumbleweed& t, Vec2 pv) {
    t.held = false;
    t.vx = tx::clampf(0.6f * pv.x, -600.0f, 600.0f);
    t.vy = tx::clampf(0.6f * pv.y, -600.0f, 600.0f);
    t.surface.reset();
}

}  // namespace

// --- position and velocity ------------------------------------------------------------------------

void World::pointer_sample(float x, float y, bool on_monitor, tx::SampleKind kind) {
    if (on_monitor) pointer = Vec2{x, y};
    else pointer.reset();
    // One velocity sample a world step, measured from the last one: a mouse that reports more
    // often within a frame does not make a throw faster, and a scan after the frame's moves
    // does not read them again. Two scans with no step between them (a paused or covered
    // display) take the kit's hover rule, which measures no motion; leaving the monitor stops
    // the pointer at once.
    const bool due = sampled_at_step != steps ||
                     (kind == tx::SampleKind::Hover && last_sample == tx::SampleKind::Hover);
    if (!on_monitor || due) {
        common.pointer.sample(x, y, on_monitor, common.clock, ROW.hover, kind);
        sampled_at_step = steps;
        last_sample = kind;
    }
}

void World::sample_hover(float x, float y, bool on_monitor) {
    // What is held follows the cursor wherever the drag takes it.
    pointer_sample(x, y, on_monitor || holds_something(), tx::SampleKind::Hover);
}

void World::pointer_move(float x, float y) { pointer_sample(x, y, true, tx::SampleKind::Move); }

// --- press, release and the hit test -----------------------------------------------------------------

bool World::pointer_down(float x, float y) {
    pointer = Vec2{x, y};
    for (Tumbleweed& t : tumbleweeds) {
        if (!on_tumbleweed(t, x, y)) continue;
        t.held = true;
        common.hold = {HoldKind::Tumbleweed, t.id};
        return true;
    }
    if (standoff && (standoff->phase == StandoffPhase::ToMarks || standoff->phase == StandoffPhase::StareDown)) {
        for (const Person& p : people) {
            if (!p.alive || !on_person(p, x, y)) continue;
            standoff->draw_requested = true;
            return false;
        }
    }
    for (const Horse& h : horses) {
        if (h.leaving || h.state == HorseState::Airborne || !on_horse(h, x, y)) continue;
        if (h.shot || h.rider) return false;
        common.hold = {HoldKind::PressedHorse, h.id};
        pointer_down_time = common.clock;
        pointer_down_pos = {x, y};
        return true;
    }
    if (const std::optional<Anchor> at = visible_saloon(); at && on_doors(*at, x, y)) {
        doors_swing = 1.0f;
        doors_clock = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float nx = at->x + 20.0f * common.rng.next_f32() - 10.0f;
            const auto style = static_cast<std::uint8_t>(common.rng.index(3));
            push_particle(ParticleKind::MusicNote, nx, at->y - 40.0f, 0.0f, -14.0f, 4.5f, 3.0f, style);
        }
    }
    return false;
}

void World::pointer_up(float x, float y) {
    const tx::PointerHold<HoldKind> was = common.hold;
    common.hold.clear();
    const auto id = static_cast<std::uint32_t>(was.id);
    switch (was.kind) {
        case HoldKind::None: break;
        case HoldKind::CarriedHorse:
            if (Horse* h = find_horse(id)) drop_horse(*this, *h);
            break;
        case HoldKind::PressedHorse:
            if (Horse* h = find_horse(id)) let_go_of_horse(*this, *h, x, y);
            break;
        case HoldKind::Tumbleweed:
            if (Tumbleweed* t = find_tumbleweed(id)) throw_tumbleweed(*t, common.pointer.velocity);
            break;
    }
}

bool World::hit_test(float x, float y) const {
    if (holds_something()) return true;
    for (const Tumbleweed& t : tumbleweeds)
        if (on_tumbleweed(t, x, y)) return true;
    for (const Horse& h : horses)
        if (!h.leaving && h.state != HorseState::Airborne && on_horse(h, x, y)) return true;
    if (const std::optional<Anchor> at = visible_saloon(); at && on_doors(*at, x, y)) return true;
    if (standoff && (standoff->phase == StandoffPhase::ToMarks || standoff->phase == StandoffPhase::StareDown))
        for (const Person& p : people)
            if (p.alive && on_person(p, x, y)) return true;
    return false;
}

}  // namespace dustmere
