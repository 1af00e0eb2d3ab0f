// The left button: a press picks up a loose snowball, grabs the yeti or the squirrel, lifts a
// snowman or a fir, or scoops snow or leaves from a pile; the release drops, scatters, sets
// down or flings what it held.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

bool yeti_under(const std::optional<Yeti>& y, float x, float py) {
    return y && y->presence > 0.6f && y->state != YetiState::FadeOut && std::fabs(x - y->x) < 22.0f &&
           y->y - 52.0f < py && py < y->y + 8.0f;
}

// The box reaches 44 px above the position but only 12 below it. An airborne squirrel cannot be
// caught.
bool squirrel_under(const std::optional<Squirrel>& s, float x, float y) {
    return s && s->state != SquirrelState::Airborne && std::fabs(x - s->pos.x) < 28.0f && s->pos.y - 44.0f < y &&
           y < s->pos.y + 12.0f;
}

// Adds 14 px around the ball, so one with a radius of 6 can be picked up from 20 px away.
bool ball_under(const Snowball& b, float x, float y) {
    const float dx = b.x - x, dy = b.y - y, reach = b.radius + 14.0f;
    return dx * dx + dy * dy <= reach * reach;
}

}  // namespace

bool World::pointer_down(float x, float y) {
    // A press while something is still held means its release was lost: let that go first,
    // as the release would have.
    if (holds_something()) pointer_up(x, y);

    // A loose snowball: the highest in its stack among those within reach.
    std::optional<std::size_t> taken;
    for (std::size_t i = 0; i < snowballs.size(); ++i) {
        if (!ball_under(snowballs[i], x, y)) continue;
        // With equal levels, >= lets the later ball in the list win.
        if (!taken || snowballs[i].level >= snowballs[*taken].level) taken = i;
    }
    if (taken) {
        // A copy, because the erase below would leave a reference pointing at a different ball or
        // past the end.
        const Snowball b = snowballs[*taken];
        snowballs.erase(snowballs.begin() + static_cast<std::ptrdiff_t>(*taken));
        // Whatever rests directly on the taken ball has to start falling now, since its below_id
        // would otherwise name a ball that is no longer in the list.
        for (Snowball& o : snowballs) {
            if (o.stacked && o.below_id == b.id) {
                o.stacked = false;
                o.airborne = true;
                o.level = 0;
            }
        }
        hand = Hand{b.radius, b.radius, 0, x, y, b.x, b.y, b.spin, static_cast<float>(b.id), 1, HandState::Hanging};
        return true;
    }

    if (yeti_under(yeti, x, y)) {
        Yeti& ye = *yeti;
        if (ye.state == YetiState::Roll) {
            if (ye.carry)
                if (Snowball* b = find_ball(*ye.carry)) b->vx = 40.0f * ye.facing;
            ye.carry.reset();
        }
        ye.state = YetiState::Laugh;
        ye.timer = 0.5f;
        ye.tumble = 0.0f;
        common.hold = {Held::Yeti, 0};
        poke_pos = {x, y};
        return true;
    }

    if (squirrel_under(squirrel, x, y)) {
        common.hold = {Held::Squirrel, 0};
        poke_pos = {x, y};
        return true;
    }

    if (const std::optional<std::size_t> index = figure_at(x, y)) {
        // Copied before the erase. From here on the figure exists only in figure_drag, so it is
        // neither hit nor drawn from figures until the release.
        Figure f = figures[*index];
        figures.erase(figures.begin() + static_cast<std::ptrdiff_t>(*index));
        Anchor a = figure_anchor(f);
        if (a.state == Footing::Gone) a = Anchor{x, y, Footing::Gone};
        float limit = 40.0f;
        if (is_fir(f.kind)) {
            limit = 110.0f;
            // figure_at also finds firs that are not built yet; being lifted completes them.
            f.built = true;
        }
        FigureDrag drag;
        drag.from_surface = f.surface_id;
        drag.from_offset = f.offset;
        drag.figure = f;
        drag.drawn_pos = {a.x, y};
        // Height of the grip above the foot, which pointer_up adds again to find the foot. A press
        // at 470 on a snowman standing at 500 gives 30; a press below the foot gives 0.
        drag.grip = std::min(limit, std::max(0.0f, a.y - y));
        drag.target_pos = {x, y};
        figure_drag = drag;
        return true;
    }

    const std::optional<std::size_t> pile = pile_at(x, y);
    // False tells the caller that the press met nothing here to take.
    if (!pile) return false;
    Surface& s = common.surfaces[*pile];
    const std::size_t n = s.cells.size();
    const std::size_t c = s.cell_index(x);
    float taken_total = 0.0f;
    // Up to 8 cells on either side of the press. The test c >= 8 keeps the unsigned index from
    // wrapping near the left end, and n - 1 relies on pile_at naming a surface that has cells.
    for (std::size_t i = c >= 8 ? c - 8 : 0; i <= std::min(c + 8, n - 1); ++i) {
        const float m = 0.8f * s.cells[i];
        s.cells[i] -= m;
        taken_total += m;
    }
    const float r = common.rng.next_f32();
    Hand scoop;
    if (season_now == Season::Winter) {
        // 17 cells of depth 1 yield 13.6 in total; 3 + 6.8 is then limited to a radius of 8. The
        // ball begins at radius 1, with this value as the size to reach.
        scoop.target_radius = std::min(3.0f + 0.5f * taken_total, 8.0f);
        scoop.radius = 1.0f;
        scoop.snow = true;
    } else {
        // The same 13.6 gives floor(12.24) = 12 leaves. Even a thin pile yields 3.
        scoop.leaf_count = tx::saturate_cast<std::uint32_t>(tx::clampf(std::floor(0.9f * taken_total), 3.0f, 18.0f));
        scoop.snow = false;
    }
    scoop.x = scoop.ball_x = x;
    scoop.y = scoop.ball_y = y;
    scoop.seed = 100.0f * r;
    scoop.state = HandState::Hanging;
    hand = scoop;
    return true;
}

void World::pointer_move(float x, float y) {
    if (!common.hold.empty()) poke_pos = {x, y};
    if (figure_drag) figure_drag->target_pos = {x, y};
    if (hand.state != HandState::Empty) {
        hand.x = x;
        hand.y = y;
    }
}

void World::pointer_up(float x, float y) {
    if (!common.hold.empty()) {
        const Held held = common.hold.kind;
        // Cleared before the outcome is known, so nothing stays held even if the yeti or squirrel
        // has meanwhile gone or no ledge is found.
        common.hold.clear();
        const Surface* ledge = nullptr;
        float ledge_top = 0.0f;
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(s.x + 6.0f <= x && x <= s.x + s.w - 6.0f) || !s.spans_contain(x)) continue;
            const float top = s.y - 0.4f * s.depth_at(x);
            // Picks the highest ledge that is not more than 20 px above the pointer. Released at y
            // = 300, tops at 285 and 400 qualify and 285 wins, while one at 270 is out of reach.
            if (top >= y - 20.0f && (ledge == nullptr || top < ledge_top)) {
                ledge = &s;
                ledge_top = top;
            }
        }
        switch (held) {
            case Held::Yeti:
                if (yeti && ledge != nullptr) yeti_drop = YetiDrop{ledge->id, 0.0f, x - ledge->x, ledge_top};
                break;
            case Held::Squirrel:
                if (squirrel) {
                    squirrel->state = SquirrelState::Airborne;
                    squirrel->state_time = 0.5f;
                    // The squirrel keeps 30 percent of the pointer's sideways speed, up to 160
                    // px/s, and falls whether or not a ledge was found.
                    squirrel->vel = {tx::clampf(0.3f * common.pointer.velocity.x, -160.0f, 160.0f), 0.0f};
                    squirrel->flee_left = 0.0f;
                }
                break;
            case Held::None: break;
        }
        return;
    }

    if (figure_drag) {
        const FigureDrag drag = *figure_drag;
        figure_drag.reset();
        Figure f = drag.figure;
        const float half = is_fir(f.kind) ? 38.0f : 18.0f;
        const float foot = y + drag.grip;
        const Surface* best = nullptr;
        float best_score = 0.0f;
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(s.x + 8.0f <= x && x <= s.x + s.w - 8.0f)) continue;
            // Both sides of the figure have to stand on exposed ledge, so it is not set down half
            // under a window.
            if (!s.spans_contain(x - half) || !s.spans_contain(x + half)) continue;
            const float top = s.y - 0.4f * s.depth_at(x);
            // Ledges more than 30 px above the foot pay an extra 25, which favours setting down
            // over lifting up. With the foot at 500, a top at 460 scores 65 and one at 550 scores
            // 50, so the lower ledge wins.
            const float score = std::fabs(top - foot) + (top < foot - 30.0f ? 25.0f : 0.0f);
            if (best == nullptr || score < best_score) {
                best = &s;
                best_score = score;
            }
        }
        if (best != nullptr) {
            f.surface_id = best->id;
            f.offset = x - best->x;
        } else {
            // With no fitting ledge the figure goes back to where it was lifted from.
            f.surface_id = drag.from_surface;
            f.offset = drag.from_offset;
        }
        f.born = common.clock - 6.0;
        const Anchor a = figure_anchor(f);
        if (a.state == Footing::Gone) {
            // No ledge under it and its own gone: it falls on from where it was let go.
            f.last_x = x;
            f.last_y = foot;
            figures.push_back(f);
            return;
        }
        // Only one figure falls at a time: one already dropping off a vanished ledge lands at
        // once rather than being lost under the new one.
        if (figure_fall) land(*figure_fall);
        figure_fall = FigureFall{f, a.x, foot, a.y, 0.0f, tx::clampf(1.0f + std::fabs(a.y - foot) / 500.0f, 1.1f, 1.9f),
                                 drag.lean, FallState::LetGo};
        return;
    }

    if (hand.state == HandState::Empty) return;
    const Hand held = hand;
    hand.state = HandState::Empty;
    if (held.snow) {
        // Comes before the push so that a full list loses a ball first and then gains this one.
        make_room_for_ball();
        Snowball b;
        // Stacks refer to balls by id, because indexes shift whenever a ball is erased.
        b.id = next_ball_id++;
        b.x = held.ball_x;
        b.y = held.ball_y;
        b.vx = 0.15f * common.pointer.velocity.x;
        // A scoop let go early still gets 90 percent of its intended size: target 8 and radius 1
        // give 7.2.
        b.radius = std::max(0.9f * held.target_radius, held.radius);
        b.spin = held.roll;
        b.airborne = true;
        snowballs.push_back(b);
        return;
    }
    for (std::uint32_t i = 0; i < held.leaf_count; ++i) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32(), r5 = common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Leaf, held.ball_x + 28.0f * r3 - 14.0f, held.ball_y + 20.0f * r4 - 10.0f,
                                   1.3f * 0.15f * common.pointer.velocity.x + 100.0f * r1 - 50.0f, 40.0f * r2 - 30.0f,
                                   8.0f + 4.0f * r5, 99.0f);
        p.age = 0.5f;
        dress_leaf(p, 10.0f);
        push_particle(p);
    }
}

// While something is held every position counts as a hit, so a drag keeps the pointer even away
// from all objects.
bool World::hit_test(float x, float y) const {
    if (holds_something()) return true;
    for (const Snowball& b : snowballs)
        if (ball_under(b, x, y)) return true;
    return figure_at(x, y).has_value() || yeti_under(yeti, x, y) || squirrel_under(squirrel, x, y) ||
           pile_at(x, y).has_value();
}

// Snowmen are searched before firs, so where both overlap the snowman is taken regardless of list
// order. The index is valid only until figures changes.
std::optional<std::size_t> World::figure_at(float x, float y) const {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        if (f.built != 1 || f.kind != FigureKind::Snowman) continue;
        // Only what is drawn takes a press: a figure is drawn while it is supported.
        const Anchor a = figure_anchor(f);
        if (a.state != Footing::Supported) continue;
        const float r0 = f.radii[0], r1 = f.radii[1], r2 = f.radii[2];
        // The press area extends above the head: radii 10, 7 and 5 give 18.4 + 19.2 + 4.5 + 8 =
        // 50.1 px over the foot.
        const float top = a.y - (1.84f * r0 + 1.6f * (r1 + r2) + 0.9f * r2 + 8.0f);
        if (std::fabs(x - a.x) <= r0 + 5.0f && top <= y && y <= a.y + 4.0f) return i;
    }
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        if (!is_fir(f.kind)) continue;
        const Anchor a = figure_anchor(f);
        if (a.state != Footing::Supported) continue;
        if (std::fabs(x - a.x) <= 34.0f && a.y - 108.0f <= y && y <= a.y + 4.0f) return i;
    }
    return std::nullopt;
}

// At the limit, melts the first ball in the list that carries no other, since removing a carrying
// ball would leave a below_id without its ball. Returns false only if the list is full and every
// ball carries another.
bool World::make_room_for_ball() {
    if (snowballs.size() < MAX_SNOWBALLS) return true;
    for (std::size_t i = 0; i < snowballs.size(); ++i) {
        const std::uint32_t id = snowballs[i].id;
        const bool carries = std::any_of(snowballs.begin(), snowballs.end(),
                                         [&](const Snowball& o) { return o.stacked && o.below_id == id; });
        if (carries) continue;
        // melt_back needs the ball's values after it has left the list, hence the copy.
        const Snowball b = snowballs[i];
        snowballs.erase(snowballs.begin() + static_cast<std::ptrdiff_t>(i));
        melt_back(b);
        return true;
    }
    return false;
}

}  // namespace snowleaf
