// Snowmen and trees through the frame: a snowman counts down and topples into three loose
// balls; a built figure whose ledge vanished drops to the ledge below; the carried figure
// trails the pointer and the falling one lands with a puff. Then the yeti's thrown balls hit
// or splash, and clumps off a resized window tumble.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

Particle puff_at(float x, float y, float vx, float vy, float size, float life) {
    return make_particle(ParticleKind::Puff, x, y, vx, vy, size, life);
}

}  // namespace

// Footing is checked first, and one unsupported figure may leave the list to fall; otherwise the
// snowmen's topple clocks advance. A negative topple means standing, and from 0 up it is the time
// spent toppling.
void World::step_figures(float h) {
    // Detaching: a built figure that lost its footing falls from where it last stood (every
    // figure notes its place when it is made), one at a time; the others wait for their turn,
    // undrawn.
    std::optional<std::size_t> falling;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Figure& f = figures[i];
        // Figures already toppling are left to the second loop, which breaks them up instead of
        // letting them fall whole.
        if (f.built != 1 || f.kind == FigureKind::Maple || !(f.topple < 0.0f)) continue;
        const Anchor a = figure_anchor(f);
        if (a.state == Footing::Supported) {
            // Refreshed on every supported step, so detach_figure starts from the last place where
            // the figure really stood.
            f.last_x = a.x;
            f.last_y = a.y;
        } else if (!falling) {
            falling = i;
        }
    }
    // There is one slot for a falling figure, and a carried one blocks it too. The figure is
    // copied before the erase because a reference into the vector would not survive it. Returning
    // here leaves the topple clocks unchanged for this step.
    if (falling && !figure_fall && !figure_drag) {
        const Figure f = figures[*falling];
        figures.erase(figures.begin() + static_cast<std::ptrdiff_t>(*falling));
        detach_figure(f);
        return;
    }

    std::vector<std::size_t>& breaking = scratch.marks;
    breaking.clear();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Figure& f = figures[i];
        if (f.built != 1 || f.kind != FigureKind::Snowman) continue;
        const bool supported = figure_anchor(f).state == Footing::Supported;
        if (f.topple < 0.0f) {
            if (!supported) continue;  // waiting its turn to fall, undrawn: its time stands still
            f.topple_timer -= h;
            // The fall side is drawn once, when the countdown ends; toppling itself advances from
            // the next step on.
            if (f.topple_timer <= 0.0f) {
                f.topple = 0.0f;
                f.topple_dir = common.rng.next_f32() < 0.5f ? 1.0f : -1.0f;
            }
        } else {
            // One whose ledge goes from under it while it topples breaks up there and then
            // (into nothing where its surface went), rather than toppling on undrawn.
            f.topple += h;
            // Only the index is noted, because erasing inside the loop would shift the figures
            // still to be visited.
            if (f.topple >= 0.85f || !supported) breaking.push_back(i);
        }
    }
    // Going from the back keeps the remaining indices valid: with 1 and 4 marked, erasing 4 leaves
    // 1 in place.
    for (auto it = breaking.rbegin(); it != breaking.rend(); ++it) {
        const Figure f = figures[*it];
        figures.erase(figures.begin() + static_cast<std::ptrdiff_t>(*it));
        break_snowman(f);
    }
}

// Works on a copy already taken out of the list, and rebuilds the leaning pose from the anchor so
// that the loose balls start where the toppled ones would be.
void World::break_snowman(const Figure& f) {
    const Anchor a = figure_anchor(f);
    if (a.state == Footing::Gone) return;
    const float r0 = f.radii[0], r1 = f.radii[1], r2 = f.radii[2], d = f.topple_dir;
    const float X = a.x, Y = a.y;
    // Centres sit closer than the sum of the radii, so the balls overlap: radii 20, 15 and 10 put
    // the middle 46.4 and the head 66.4 above the foot.
    const float M = Y - 0.92f * r0 - 0.8f * (r0 + r1);
    const float H = M - 0.8f * (r1 + r2);
    // The pivot lies on the side of the fall, not under the centre. With radii 20, 15 and 10 and
    // direction 1, the turn of 0.9 radians moves the middle from straight above X to about 42
    // right of it and 41 above the foot.
    const float px = X + 0.8f * r0 * d, py = Y;
    const float ct = std::cos(0.9f * d), st = std::sin(0.9f * d);
    const auto turn = [&](float x, float y) {
        return Vec2{px + ct * (x - px) - st * (y - py), py + st * (x - px) + ct * (y - py)};
    };
    const Vec2 mid = turn(X, M), head = turn(X, H);
    // Three consecutive ids are reserved at once for base, middle and head.
    const std::uint32_t n = next_ball_id;
    next_ball_id += 3;
    const float vm = (110.0f + 40.0f * common.rng.next_f32()) * d;
    // The head leaves faster than the middle, 190 to 260 against 110 to 150, so the two separate
    // in flight.
    const float vh = (190.0f + 70.0f * common.rng.next_f32()) * d;
    const auto add = [&](Snowball b) {
        // Room is made before each push, one ball at a time.
        make_room_for_ball();
        snowballs.push_back(b);
    };
    thin_loose_balls(1);  // the base comes to rest at once
    Snowball base;
    base.id = n;
    // The base keeps the figure's surface and offset, so it stays where the snowman stood.
    base.surface_id = f.surface_id;
    base.x = X;
    base.y = Y - 0.92f * r0;
    base.radius = r0;
    base.offset = f.offset;
    add(base);
    Snowball middle;
    middle.id = n + 1;
    middle.x = mid.x;
    middle.y = mid.y;
    middle.vx = vm;
    middle.vy = -60.0f;
    middle.radius = r1;
    middle.airborne = true;
    add(middle);
    // Copying the middle carries over its airborne flag; id, position, velocity and radius are
    // then replaced.
    Snowball top = middle;
    top.id = n + 2;
    top.x = head.x;
    top.y = head.y;
    top.vx = vh;
    top.vy = -90.0f;
    top.radius = r2;
    add(top);
    // The puffs start on the rim of the middle ball and fly outward, with an extra 40 towards the
    // fall side.
    for (int k = 0; k < 30; ++k) {
        const float ang = tx::TWO_PI * common.rng.next_f32();
        const float r1a = common.rng.next_f32(), r2a = common.rng.next_f32(), r3a = common.rng.next_f32();
        push_particle(puff_at(mid.x + r1 * std::cos(ang), mid.y + r1 * std::sin(ang),
                              40.0f * d + (20.0f + 70.0f * r1a) * std::cos(ang), -30.0f + 60.0f * std::sin(ang),
                              2.0f + 2.4f * r2a, 0.6f + 0.7f * r3a));
    }
    for (int k = 0; k < 10; ++k) {
        const float q1 = common.rng.next_f32(), q2 = common.rng.next_f32(), q3 = common.rng.next_f32(), q4 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Lump, mid.x, mid.y, (30.0f + 190.0f * q1) * d, -(60.0f + 180.0f * q2),
                                   1.1f + 1.3f * q3, 99.0f);
        p.phase = tx::TWO_PI * q4;
        push_particle(p);
    }
}

// The caller has already erased the figure, so each early return here means that it is gone for
// good.
void World::detach_figure(Figure f) {
    const float X = f.last_x, Y = f.last_y;
    const float half = is_fir(f.kind) ? 38.0f : 18.0f;
    const Surface* best = nullptr;
    float best_top = 0.0f;
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !(s.x + 8.0f <= X && X <= s.x + s.w - 8.0f)) continue;
        // Both ends of the foot need a span under them, 38 to each side for a fir and 18 for the
        // others.
        if (!s.spans_contain(X - half) || !s.spans_contain(X + half)) continue;
        const float top = s.y - 0.4f * s.depth_at(X);
        // Surfaces more than 4 above the old place are passed over, so a figure does not climb.
        if (!(top >= Y - 4.0f)) continue;
        // Since y grows downward, the smallest top is the first ledge met on the way down.
        if (best == nullptr || top < best_top) {
            best = &s;
            best_top = top;
        }
    }
    if (best == nullptr) return;
    f.surface_id = best->id;
    f.offset = X - best->x;
    f.born = common.clock - 6.0;
    // The anchor is taken again after the surface and offset have changed, and supplies the height
    // where the fall ends.
    const Anchor a = figure_anchor(f);
    if (a.state == Footing::Gone) return;
    // The duration grows with the drop but stays between 1.2 and 2: a drop of 450 takes 1.9, and
    // from 495 on it takes 2.
    figure_fall = FigureFall{f, a.x, Y, a.y, 0.0f, tx::clampf(std::fabs(a.y - Y) / 450.0f + 0.9f, 1.2f, 2.0f), 0.0f,
                             FallState::Vanished};
}

void World::step_carried_and_falling(float h) {
    if (figure_drag) {
        FigureDrag& d = *figure_drag;
        // Exponential easing makes the lag independent of the step length; at 1/60 the figure
        // covers about 60% of the remaining distance.
        const float e = 1.0f - std::exp(-55.0f * h);
        const Vec2 old = d.drawn_pos;
        d.drawn_pos = old + (d.target_pos - old) * e;
        // Velocity comes from the drawn movement, not the pointer's, and the floor under h avoids
        // a division by zero.
        const Vec2 v = (d.drawn_pos - old) * (1.0f / std::max(h, 0.001f));
        // The lean reaches its limit at a sideways speed of 200.
        const float lean_target = tx::clampf(v.x * 0.0003f, -0.06f, 0.06f);
        const float squash_target = v.y * -0.00025f;
        d.lean += (lean_target - d.lean) * (1.0f - std::exp(-10.0f * h));
        d.squash += (squash_target - d.squash) * (1.0f - std::exp(-12.0f * h));
    }
    if (figure_fall) {
        FigureFall& ff = *figure_fall;
        if (ff.t + h < ff.duration) {
            ff.t += h;
            return;
        }
        // Copied first, because the reset destroys what ff refers to.
        const FigureFall landed = ff;
        figure_fall.reset();
        const Figure& f = landed.figure;
        const Anchor a = figure_anchor(f);
        // Without a surface only the puff is skipped; the figure still rejoins the list, where
        // step_figures treats it as having no footing.
        if (a.state != Footing::Gone) {
            for (int k = 0; k < 12; ++k) {
                const float ang = tx::PI + tx::PI * common.rng.next_f32();
                const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
                push_particle(puff_at(a.x + f.radii[0] * std::cos(ang), a.y - 1.0f, 50.0f * std::cos(ang),
                                      24.0f * std::sin(ang), 1.4f + 1.6f * r1, 0.4f + 0.5f * r2));
            }
        }
        land(landed);
    }
}

void World::land(const FigureFall& fall) {
    Figure f = fall.figure;
    // The end of the fall becomes the last known place, so a ledge lost right afterwards starts
    // the next fall from there.
    f.last_x = fall.x;
    f.last_y = fall.to_y;
    figures.push_back(f);
}

void World::step_thrown_and_clumps(float h) {
    update_thrown_balls(h);
    for (const BallHit& hit : scratch.hits) {
        // An index past the end of the list is skipped.
        if (hit.figure >= figures.size()) continue;
        Figure& f = figures[hit.figure];
        // A figure already toppling ignores further hits, so of two in one step the first decides
        // the direction.
        if (!(f.topple < 0.0f)) continue;
        f.topple = 0.0f;
        f.topple_dir = hit.d;
    }
    for (const Splash& s : scratch.splashes) {
        for (int k = 0; k < 14; ++k) {
            const float a = tx::PI + tx::PI * common.rng.next_f32();
            const float speed = 30.0f + 100.0f * common.rng.next_f32();
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
            push_particle(puff_at(s.x, s.y, 40.0f * s.d + speed * std::cos(a), speed * std::sin(a), 1.8f + 2.2f * r1,
                                  0.4f + 0.5f * r2));
        }
    }

    if (clumps.empty()) return;
    for (Clump& c : clumps) c.delay -= h;
    std::vector<Clump>& due = scratch.clumps;
    due.clear();
    // Due clumps are copied out as they are removed, so the particle loop below works on a
    // separate list in the same order.
    std::erase_if(clumps, [&](const Clump& c) {
        if (c.delay > 0.0f) return false;
        due.push_back(c);
        return true;
    });
    for (const Clump& c : due) {
        // Between one and three pieces: an amount of 1 gives one, 2 gives two, and 4 or more gives
        // three.
        const int n = std::min(std::max(tx::saturate_cast<int>(std::ceil(c.amount / 1.8f)), 1), 3);
        for (int k = 0; k < n; ++k) {
            const float u = 70.0f + 90.0f * common.rng.next_f32();
            const float w = 10.0f + 80.0f * common.rng.next_f32();
            // Pieces fly out at 70 to 160 in the clump's direction, plus a fifth of the wind.
            const float vx = 0.2f * wind_vx + u * c.dir;
            if (c.leaf) {
                Particle p = make_particle(ParticleKind::Leaf, c.x, c.y - 3.0f, vx, -w, 7.0f + 4.0f * common.rng.next_f32(), 99.0f);
                dress_leaf(p, 10.0f);
                push_particle(p);
                continue;
            }
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
            // The start is scattered by up to 2 sideways and lies 1 to 5 above the clump's point,
            // so the pieces do not leave as one.
            Particle p = make_particle(ParticleKind::Lump, c.x + 4.0f * r1 - 2.0f, c.y - 4.0f * r2 - 1.0f, vx, -w,
                                       2.4f + 1.8f * r3, 99.0f);
            p.phase = tx::TWO_PI * r4;
            push_particle(p);
        }
    }
}

}  // namespace snowleaf
