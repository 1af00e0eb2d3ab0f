// The shuriken in flight, stuck in window frames or falling, what they break and strike, and
// the short-lived marks of the fights: slash marks, impact rings and afterimages.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// Points on the edge count as inside.
bool contains(const StepScratch::Solid& r, Vec2 p) { return r.x <= p.x && p.x <= r.x + r.w && r.y <= p.y && p.y <= r.y + r.h; }

}  // namespace

// Moves one shuriken and returns false when it is to be dropped. What it hits is noted in the
// scratch lists, and shuriken_pass acts on them once the whole list has been walked. Two fields
// hold its state: `stuck` while it sits in a frame, and a non-zero stuck_time after that, which
// marks it as loose for good.
bool World::step_shuriken(Shuriken& s, float dt) {
    StepScratch& sc = scratch;
    s.age += dt;
    if (s.stuck) {
        s.stuck_time += dt;
        const StepScratch::Solid* anchor = nullptr;
        for (const StepScratch::Solid& a : sc.anchors)
            if (a.id == s.stuck_id) {
                anchor = &a;
                break;
            }
        if (anchor != nullptr && s.stuck_time < STICK_TIME) {
            // The place is rebuilt from the anchor's present corner and the stored offset, so a
            // window moved by 40 carries the shuriken by exactly 40.
            s.pos = Vec2{anchor->x, anchor->y} + s.stuck_at;
            s.spin = 0.0f;
            return true;  // it rides along with its window
        }
        // Reached when the time is up or the window has no anchor any more. stuck_time is left as
        // it is, so the code below takes the loose branch in this same step, after a small hop
        // upward.
        s.stuck = false;
        s.vel = {0.0f, -30.0f};
    }
    // A nearly flat flight: 50 is the whole pull on a thrown shuriken, while a loose one gets 750
    // more, 800 in all.
    s.vel.y += 50.0f * dt;
    if (s.stuck_time != 0.0f) {
        // Come loose: it falls and hits nothing.
        s.vel.y += 750.0f * dt;
        s.spin += 9.0f * dt;
        s.pos = s.pos + s.vel * dt;
    } else {
        s.spin += 38.0f * dt * sign_of(s.vel.x);
        const Vec2 before = s.pos;
        s.pos = s.pos + s.vel * dt;
        // Masks and marchers are tried first, then ninjas, then solids, so a mask in front of a
        // window takes the hit before the frame does.
        for (const StepScratch::Target& t : sc.targets) {
            if (!(std::hypot(s.pos.x - t.at.x, s.pos.y - t.at.y) < 0.95f * t.radius)) continue;
            // A target can be taken once in a pass. A second entry with the same index would later
            // remove whichever mask or marcher had moved into that place, so the second shuriken
            // flies on instead.
            const bool taken = std::any_of(sc.target_hits.begin(), sc.target_hits.end(), [&](const StepScratch::Target& h) {
                return h.kind == t.kind && h.index == t.index;
            });
            if (taken) continue;
            sc.target_hits.push_back(t);
            return false;
        }
        for (const StepScratch::NinjaTarget& n : sc.ninja_targets) {
            if (n.id == s.last_id || !state_has(n.state, STRIKABLE)) continue;
            // The body is a box 22 wide, from 2 to 46 above the ninja's position; y grows
            // downward.
            if (!(std::fabs(s.pos.x - n.pos.x) < 11.0f && n.pos.y - 46.0f < s.pos.y && s.pos.y < n.pos.y - 2.0f)) continue;
            // A hash of the shuriken's age and place, not a draw: the pass takes nothing from the
            // world's generator.
            const float h = tx::hash01(3.1f * s.age + 0.11f * s.pos.y + 0.37f * s.pos.x);
            // About half are deflected, and h is then below 0.5. With h = 0.2 and a sideways speed
            // of 200, the shuriken goes back at 90 and up at 300.
            const bool deflected = h < 0.5f;
            sc.strikes.push_back(StepScratch::Strike{n.id, s.pos.x, s.pos.y, deflected});
            if (!deflected) return false;
            // Keeps the same ninja from being struck again on the next step, when the shuriken is
            // still inside the box.
            s.last_id = n.id;
            s.vel.x *= -0.45f;
            s.vel.y = -(260.0f + 200.0f * h);
            break;
        }
        for (const StepScratch::Solid& r : sc.solids) {
            if (!contains(r, s.pos)) continue;
            // A shuriken thrown from inside a window sticks only once it has come in from outside.
            if (contains(r, before)) continue;
            s.stuck = true;
            s.stuck_id = r.id;
            s.stuck_at = s.pos - Vec2{r.x, r.y};
            // Not zero, because zero means "still flying": a step with dt = 0 whose anchor is
            // missing would otherwise send the shuriken back into flight.
            s.stuck_time = 0.001f;
            sc.points.push_back(s.pos);
            if (r.id == BELL_POST_ID) sc.bell_struck = true;
            return true;
        }
    }
    // There is no limit at the top, so a shuriken deflected above the screen can fall back into
    // view; the age limit ends the rest.
    return s.pos.x > -40.0f && s.pos.x < common.width + 40.0f && s.pos.y < common.height + 40.0f && s.age < 20.0f;
}

// Fills the scratch lists from the world as it stands, moves the shuriken against them, then
// applies the results. The targets carry indices into `masks` and `marchers`, so neither list may
// change between the filling and the removals.
void World::shuriken_pass(float dt) {
    StepScratch& sc = scratch;
    sc.ninja_targets.clear();
    for (const Ninja& n : ninjas) sc.ninja_targets.push_back({n.id, n.pos, n.state});
    sc.solids.clear();
    // The solids come from all windows, the anchors below from seen window surfaces alone. A
    // shuriken that sticks in a window without such a surface comes loose on its next step.
    for (const tx::WindowRect& r : common.windows) sc.solids.push_back({r.id, r.x, r.y, r.w, r.h});
    sc.anchors.clear();
    for (const Surface& s : common.surfaces)
        if (s.seen && is_window_id(s.id)) sc.anchors.push_back({s.id, s.x, s.y, 0.0f, 0.0f});
    for (const ScenerySpot& sp : spots) {
        if (sp.kind != SceneryKind::TempleBell) continue;
        const SpotAnchor a = spot_anchor(sp);
        if (a.status == AnchorStatus::Standing) {
            // The post is a box 14 wide and 58 high standing on the spot: an anchor at (300, 900)
            // gives x 293 to 307 and y 842 to 900. The anchor entry uses the same corner, since
            // stuck_at is measured from it.
            sc.solids.push_back({BELL_POST_ID, a.x - 7.0f, a.y - 58.0f, 14.0f, 58.0f});
            sc.anchors.push_back({BELL_POST_ID, a.x - 7.0f, a.y - 58.0f, 0.0f, 0.0f});
        }
        break;
    }
    sc.targets.clear();
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const MaskPlace p = masks[i].position(*this);
        if (p.present && p.e > 0.3f) sc.targets.push_back({i, {p.x, p.y}, StepScratch::TargetKind::Mask, p.g});
    }
    for (std::size_t i = 0; i < marchers.size(); ++i) {
        const Marcher& m = marchers[i];
        sc.targets.push_back({i, {m.x, m.y + 5.0f * std::sin(m.phase)}, StepScratch::TargetKind::Marcher, 18.0f});
    }
    sc.target_hits.clear();
    sc.strikes.clear();
    sc.points.clear();
    sc.bell_struck = false;

    keep_if(shurikens, [&](Shuriken& s) { return step_shuriken(s, dt); });

    for (const Vec2 p : sc.points) burst_sparks(p.x, p.y, 7, 0.8f);
    // Taking the larger value keeps a strike from dimming a glow that is already brighter; step()
    // lets it fade.
    if (sc.bell_struck) bell_glow = std::max(bell_glow, 0.8f);

    // From the highest index down, so that each removal leaves the lower indices valid.
    std::stable_sort(sc.target_hits.begin(), sc.target_hits.end(),
                     [](const StepScratch::Target& a, const StepScratch::Target& b) { return a.index > b.index; });
    // Masks and marchers are mixed in this list, but the falling order holds within each kind: for
    // mask 3, marcher 2, mask 1, removing mask 3 leaves mask 1 in its place. The effects use the
    // position copied into t, which outlives the removed item.
    for (const StepScratch::Target& t : sc.target_hits) {
        switch (t.kind) {
            case StepScratch::TargetKind::Mask:
                if (t.index < masks.size()) masks.erase(masks.begin() + static_cast<std::ptrdiff_t>(t.index));
                break;
            case StepScratch::TargetKind::Marcher:
                if (t.index < marchers.size()) marchers.erase(marchers.begin() + static_cast<std::ptrdiff_t>(t.index));
                break;
        }
        const Vec2 p = t.at;
        const float R = t.radius;
        push_ring(ImpactRing{p.x, p.y, 0.0f, 30.0f, tx::TWO_PI * common.rng.next_f32()});
        burst_sparks(p.x, p.y, 23, 1.4f);
        puff_smoke(p.x, p.y, 10, 1.2f, false);
        for (int k = 0; k < 3; ++k) {
            Particle g;
            g.kind = ParticleKind::Glow;
            g.x = p.x - 0.4f * R + 0.8f * R * common.rng.next_f32();
            g.y = p.y - 0.3f * R + 0.6f * R * common.rng.next_f32();
            g.size = 2.2f + common.rng.next_f32();
            g.life = 1.6f + common.rng.next_f32();
            g.phase = tx::TWO_PI * common.rng.next_f32();
            g.tint = 1;
            push_particle(g);
        }
        for (int k = 0; k < 10; ++k) {
            const float a = tx::TWO_PI * common.rng.next_f32();
            const float v = 60.0f + 150.0f * common.rng.next_f32();
            Particle s;
            s.kind = ParticleKind::Spark;
            s.x = p.x;
            s.y = p.y;
            s.vx = v * std::cos(a);
            s.vy = v * std::sin(a) - 40.0f;
            s.size = 1.8f + 1.6f * common.rng.next_f32();
            s.life = 0.5f + 0.5f * common.rng.next_f32();
            s.tint = static_cast<std::uint8_t>(common.rng.next_state() & 1);
            s.phase = tx::TWO_PI * common.rng.next_f32();
            push_particle(s);
        }
    }

    // Ninjas are found again by id, not by index or pointer, and one that is no longer found is
    // passed over. A deflected shuriken gives a smaller ring and fewer sparks and leaves the
    // ninja's state alone.
    for (const StepScratch::Strike& st : sc.strikes) {
        push_ring(ImpactRing{st.x, st.y, 0.0f, st.deflected ? 16.0f : 22.0f, 0.0f});
        burst_sparks(st.x, st.y, st.deflected ? 16 : 19, 1.4f);
        if (st.deflected) continue;
        if (Ninja* n = find_ninja(st.id)) {
            n->enter_fright(NinjaState::Hit, 0.0f, 0.35f);
            n->alert = 1.0f;
        }
    }
}

// Slash marks last 0.35 s, rings 0.26 s and afterimages 0.2 s. The tests are written as !(age <
// limit), so an age that is not a number is removed as well.
void World::age_effects(float dt) {
    for (SlashMark& s : slashes) s.age += dt;
    std::erase_if(slashes, [](const SlashMark& s) { return !(s.age < 0.35f); });
    for (ImpactRing& r : rings) r.age += dt;
    std::erase_if(rings, [](const ImpactRing& r) { return !(r.age < 0.26f); });
    afterimage_timer -= dt;
    if (afterimage_timer <= 0.0f) {
        // Set anew, not added to, so a long step gives one batch and no backlog. At one every 0.04
        // s and a life of 0.2 s, a fast ninja trails about five images.
        afterimage_timer = 0.04f;
        for (const Ninja& n : ninjas) {
            const bool dash = n.state == NinjaState::StagedDuel && n.state_time > 3.5f && n.state_time < 4.0f;
            const bool flying = n.state == NinjaState::Airborne && std::fabs(n.vel.x) > 320.0f;
            if (n.alpha > 0.9f && (n.walk_speed > 140.0f || dash || flying) && afterimages.size() < MAX_AFTERIMAGES)
                afterimages.push_back(Afterimage{n, 0.0f});
        }
    }
    for (Afterimage& a : afterimages) a.age += dt;
    std::erase_if(afterimages, [](const Afterimage& a) { return !(a.age < 0.2f); });
}

}  // namespace petalune
