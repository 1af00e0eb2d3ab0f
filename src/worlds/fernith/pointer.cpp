// The pointer: a press takes a dinosaur into the hand, a drag carries it, a release throws it
// or, after a click, makes it call; the call itself, and what a press would meet.
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

// Finds the dinosaur under the point and keeps only its id in common.hold, so each later move and
// the release look it up again and do nothing if it is gone. The dinosaur itself stays as it was
// until the drag counts.
bool World::pointer_down(float x, float y) {
    const Dino* best = nullptr;
    float best_length = 0.0f;
    for (const Dino& d : dinos) {
        const auto box = body_box(d);
        if (!box || !box->contains(x, y)) continue;
        const float length = body_length(d.growth, d.species);
        // Where bodies overlap the shortest wins, so a young one can be picked out from in front
        // of or behind an adult; equal lengths keep the earlier one in the list.
        if (best == nullptr || length < best_length) {
            best = &d;
            best_length = length;
        }
    }
    if (best == nullptr) return false;
    common.hold = {Held::Dino, best->id};
    drag_moves = 0.0f;
    return true;
}

void World::pointer_move(float x, float y) {
    drag_moves += 1.0f;
    if (common.hold.empty()) return;
    // The throw takes the pointer's velocity as it moves now, every move sampled against the
    // world's clock (the shell's hover sample stands still while a dinosaur is held).
    common.pointer.sample(x, y, true, common.clock, ROW.hover, tx::SampleKind::Move);
    // The first two moves still pass for a click; the third lifts the dinosaur. pointer_up tests
    // the same limit, so the two must change together.
    if (drag_moves <= 2.0f) return;
    Dino* d = find_dino(static_cast<std::uint32_t>(common.hold.id));
    if (d == nullptr) return;
    d->state = DinoState::Carried;
    d->x = x;
    // y grows downward and d->y is the level of the feet, so adding half the body height puts the
    // pointer at mid-body.
    d->y = y + 0.5f * size_scale(d->growth) * traits(d->species).body_height;
    d->fear_secs = 0.0f;
    d->climb.reset();
}

void World::pointer_up(float, float) {
    const tx::PointerHold<Held> was = common.hold;
    // The hold is copied and cleared before any return, so a release leaves the hand empty even
    // when the dinosaur no longer exists.
    common.hold.clear();
    if (was.empty()) return;
    Dino* d = find_dino(static_cast<std::uint32_t>(was.id));
    if (d == nullptr) return;
    if (drag_moves > 2.0f) {
        const bool flyer = d->species == Species::Pteranodon;
        d->state = flyer ? DinoState::Fly : DinoState::Airborne;
        // The clamp comes before the halving: a pointer moving at 800 gives 500, then a throw at
        // 250, the fastest on either axis.
        d->vx = 0.5f * tx::clampf(common.pointer.velocity.x, -500.0f, 500.0f);
        d->vy = 0.5f * tx::clampf(common.pointer.velocity.y, -500.0f, 500.0f);
        d->left_surface = NO_SURFACE;
        d->no_catch_secs = 0.0f;
        d->intent = Intent::None;
        if (flyer) {
            d->flight_target = {d->x, d->y - 60.0f};
            d->state_secs = 1.0f;
        }
        return;
    }
    d->roar_secs = 1.6f;
    dino_call(d->x, d->species);
}

HitKind World::hit_kind(float x, float y) const {
    // Food is tested first, so a piece lying in front of a dinosaur is what the press meets.
    for (const Food& f : food)
        if (std::hypot(x - f.x, y - f.y) < 14.0f) return HitKind::Food;
    for (const Dino& d : dinos) {
        const auto box = body_box(d);
        if (box && box->contains(x, y)) return HitKind::Dino;
    }
    return HitKind::Nothing;
}

void World::dino_call(float x, Species species) {
    if (species == Species::TRex) {
        for (Dino& d : dinos) {
            const float dx = std::fabs(d.x - x);
            // Only the caller's x is known here, so this distance is what keeps a T. rex from
            // frightening itself; anything else that close is passed over too.
            if (!(dx >= 10.0f)) continue;
            float fear = 0.0f;
            switch (d.species) {
            case Species::Longneck:
            case Species::Triceratops:
            case Species::Pteranodon:
                if (dx < 700.0f) fear = 2.5f;
                break;
            case Species::Raptor:
                if (dx < 500.0f) fear = 1.2f;
                break;
            case Species::TRex: break;
            }
            if (fear == 0.0f) continue;
            d.fear_secs = std::max(d.fear_secs, fear);
            // The caller's height is not passed in, so the threat is set at the listener's own
            // level. It moves to the new call even when an older, longer fright is kept.
            d.threat = {x, d.y};
        }
    }
    for (int i = 0; i < 6 && particles.size() < particle_cap(); ++i) {
        const float vx = 120.0f * common.rng.next_f32() - 60.0f;
        const float vy = -(5.0f + 25.0f * common.rng.next_f32());
        push_particle(ParticleKind::Dust, x, common.ground_y - 30.0f, vx, vy, 1.2f, 3.0f);
    }
}

}  // namespace fernith
