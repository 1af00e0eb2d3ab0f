// Loose snowballs: they fall, land on a ledge or on another ball, roll and slow down, are
// kicked by a fast cursor or held by a slow one, tumble off a fast window or the end of their
// stretch, melt back into the pile after 150 s, and stack three high into a snowman.
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/math.h"
#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// A ball's rest after h more seconds.
float settle(float rest, float h) { return std::min(rest + h, LONGEST_REST); }

// Whether a live ball rests on the ball with that id.
bool carries(std::span<const Snowball> balls, std::uint32_t id) {
    // The stacked test matters because a ball that loses its support keeps its old below_id; the
    // radius test skips balls marked dead during the step but not yet erased.
    return std::any_of(balls.begin(), balls.end(),
                       [&](const Snowball& o) { return o.radius > 0.0f && o.stacked && o.below_id == id; });
}

// Where on the surface a snowman standing near x is supported: x moved into the exposed
// stretch that holds it, at least SNOWMAN_HALF from either end; none when no stretch holds x
// or the one that does is too narrow for it.
std::optional<float> snowman_spot(const Surface& s, float x) {
    for (const Span& sp : s.spans) {
        if (!(sp.x0 <= x && x <= sp.x1)) continue;
        // The width test also keeps the clamp below valid: in a narrower stretch its lower bound
        // would exceed its upper one.
        if (!(sp.x1 - sp.x0 >= 2.0f * SNOWMAN_HALF)) return std::nullopt;
        return tx::clampf(x, sp.x0 + SNOWMAN_HALF, sp.x1 - SNOWMAN_HALF);
    }
    return std::nullopt;
}

// The three balls stacked this frame become a snowman where the base stood, moved inside its
// stretch when the base lies too near an end to hold one up; where no snowman could stand the
// balls stay stacked.
void raise_snowman(World& w, const Assembly& assembly) {
    // Balls are looked up by id, since positions in the vector shift whenever balls are erased.
    const auto index = [&](std::uint32_t id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < w.snowballs.size(); ++i)
            if (w.snowballs[i].id == id) return i;
        return std::nullopt;
    };
    const auto ib = index(assembly.base), im = index(assembly.middle), ih = index(assembly.head);
    if (!ib || !im || !ih) return;
    // Copies, because the erase below destroys or moves the originals. Nothing is erased until a
    // spot is found, so an early return leaves the stack as it was.
    const Snowball base = w.snowballs[*ib], middle = w.snowballs[*im], head = w.snowballs[*ih];
    const Surface* s = w.find_live(base.surface_id);
    const std::optional<float> x = s != nullptr ? snowman_spot(*s, base.x) : std::nullopt;
    if (!x) return;
    std::erase_if(w.snowballs, [&](const Snowball& b) {
        return b.id == assembly.base || b.id == assembly.middle || b.id == assembly.head;
    });
    Figure f;
    f.surface_id = base.surface_id;
    // Kept relative to the surface, so the snowman travels with its window: a spot at 460 on a
    // surface at 300 gives 160.
    f.offset = *x - s->x;
    f.born = w.common.clock;
    f.phase = 100.0f * w.common.rng.next_f32();
    f.radii = {base.radius, middle.radius, head.radius};
    // The timer starts at 150 plus a random share of another 150.
    f.topple_timer = 150.0f + 150.0f * w.common.rng.next_f32();
    f.kind = FigureKind::Snowman;
    // Built figures other than maples survive ensure_tree in a fully faded-in winter; the tree it
    // places itself has this false.
    f.built = true;
    const Anchor at = w.figure_anchor(f);
    f.last_x = at.x;
    f.last_y = at.y;
    w.figures.push_back(f);
    // Sixteen sparkles start on an ellipse around a point 30 above the base's centre and fly
    // outwards with an upward bias, y growing downwards. The random numbers are drawn into named
    // variables because the order in which function arguments are evaluated is not fixed.
    for (int k = 0; k < 16; ++k) {
        const float a = tx::TWO_PI * w.common.rng.next_f32();
        const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32(), r3 = w.common.rng.next_f32();
        Particle p = make_particle(ParticleKind::Sparkle, *x + 18.0f * std::cos(a), base.y - 30.0f + 24.0f * std::sin(a),
                                   30.0f * std::cos(a), 30.0f * std::sin(a) - 20.0f, 1.5f + 1.3f * r1, 0.7f + 0.8f * r2);
        p.phase = tx::TWO_PI * r3;
        w.push_particle(p);
    }
}

}  // namespace

// Spreads the ball over up to 13 cells, weighted from 1 at the centre down to 1/7 six cells away.
// For radius 6, v is about 15.7, so the centre cell gains about 2.9 and the outermost about 0.4.
// At the end of a surface the cells beyond it are skipped and their share is lost. A missing
// surface, or one still of another season, gains nothing.
void World::melt_back(const Snowball& b) {
    Surface* s = find_surface(b.surface_id);
    if (s == nullptr || s->season != season_now || s->cells.empty()) return;
    const std::size_t n = s->cells.size();
    // A cell is 4 units wide, so 48 units from the edge is cell 12. The value is raised to 0
    // before the cast to an unsigned type, and n - 1 relies on the empty check above.
    const std::size_t c = std::min(tx::saturate_cast<std::size_t>(std::max((b.x - s->x) * 0.25f, 0.0f)), n - 1);
    const float v = b.radius * b.radius * tx::PI / 7.2f;
    const std::size_t lo = c >= 6 ? c - 6 : 0, hi = std::min(c + 7, n);
    for (std::size_t i = lo; i < hi; ++i) {
        const float off = std::fabs(static_cast<float>(i) - static_cast<float>(c));
        s->cells[i] += v * (1.0f - off / 7.0f) / 5.4f;
    }
}

// Stacked balls count one by one, so a stack of two is two.
std::size_t World::lying_balls() const {
    return static_cast<std::size_t>(std::count_if(snowballs.begin(), snowballs.end(), [](const Snowball& b) {
        return !b.airborne && b.radius > 0.0f;
    }));
}

// Melts lying balls until at most LOOSE_BALLS less room remain. A stack loses no more than its top
// ball in one call, so the call may end with more than that left.
void World::thin_loose_balls(std::size_t room) {
    const std::size_t most = LOOSE_BALLS > room ? LOOSE_BALLS - room : 0;
    std::size_t lying = lying_balls();
    std::vector<std::uint32_t>& thinned = scratch.thinned;  // the bases of the stacks touched
    thinned.clear();
    // The top ball of the stack on the base at i (the base itself when it carries none).
    const auto top_of = [&](std::size_t i) {
        // The search restarts at 0 after each climb, since an upper ball may stand earlier in the
        // vector than the one below it.
        for (bool up = true; up;) {
            up = false;
            for (std::size_t j = 0; j < snowballs.size(); ++j) {
                const Snowball& b = snowballs[j];
                if (b.stacked != 1 || b.below_id != snowballs[i].id || !(b.radius > 0.0f)) continue;
                i = j;
                up = true;
                break;
            }
        }
        return i;
    };
    // Which goes first, the smaller: settled before just landed, a lone ball before a stack,
    // then the longer lain (a lone ball by its age, a stack by its top's rest).
    struct Rank {
        bool fresh = false, stack = false;
        float lain = 0.0f;
        // A strict order: a tie returns false, so the ball found first stays the pick. Of two
        // settled lone balls aged 100 and 40, the one aged 100 goes.
        bool before(const Rank& o) const {
            if (fresh != o.fresh) return !fresh;
            if (stack != o.stack) return !stack;
            return lain > o.lain;
        }
    };
    while (lying > most) {
        std::optional<std::size_t> pick;
        Rank best;
        for (std::size_t i = 0; i < snowballs.size(); ++i) {
            const Snowball& b = snowballs[i];
            if (b.airborne || b.stacked || !(b.radius > 0.0f)) continue;
            if (std::find(thinned.begin(), thinned.end(), b.id) != thinned.end()) continue;
            const Snowball& top = snowballs[top_of(i)];
            const bool stack = top.id != b.id;
            // The top's rest decides freshness, so a ball just dropped on an old base protects the
            // whole stack for a while.
            const Rank r{top.rest < JUST_LANDED, stack, stack ? top.rest : b.age};
            if (!pick || r.before(best)) {
                pick = i;
                best = r;
            }
        }
        if (!pick) return;
        // The id is noted before the erase, which shifts positions and, for a lone ball, removes
        // this very one. Taking the top leaves no other ball without support.
        thinned.push_back(snowballs[*pick].id);
        const std::size_t top = top_of(*pick);
        melt_back(snowballs[top]);
        snowballs.erase(snowballs.begin() + static_cast<std::ptrdiff_t>(top));
        --lying;
    }
}

// Moves the balls by h seconds. While the passes run the vector keeps its size: a dead ball gets
// radius -1, and melting, spray and the snowman wait until afterwards, so indexes and pointers
// into the vector hold.
void World::step_snowballs(float h) {
    std::vector<Snowball>& balls = snowballs;
    std::vector<Snowball>& melt = scratch.melt;
    std::vector<std::array<float, 3>>& spray = scratch.spray;
    melt.clear();
    spray.clear();
    Assembly assembly;
    const auto find = [&](std::uint32_t id) -> Snowball* {
        for (Snowball& b : balls)
            if (b.id == id && b.radius > 0.0f) return &b;
        return nullptr;
    };

    // Levels go from the ground up, so a ball follows where its support is now, not where it was.
    // A ball landing on another rises a level and is visited again in the next pass; one that
    // loses its support drops to level 0 and starts falling in the next step.
    for (std::uint8_t pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            Snowball& b = balls[i];
            if (b.level != pass || !(b.radius > 0.0f)) continue;

            if (b.airborne) {
                b.x += h * b.vx;
                // An exponential decay slows the ball equally at any frame rate: after one second
                // about 30% of its speed is left.
                b.vx *= std::exp(-1.2f * h);
                b.spin = tx::angle_remainder(b.spin + h * b.vx / std::max(b.radius, 4.0f));
                b.vy += 1100.0f * h;
                const float old_y = b.y, ny = b.y + h * b.vy;
                // On another ball: the highest free top within reach that is no smaller.
                Snowball* below = nullptr;
                for (std::size_t j = 0; j < balls.size(); ++j) {
                    Snowball& o = balls[j];
                    // A ball at level 2 cannot carry another, which limits a stack to three.
                    if (j == i || !(o.radius > 0.0f) || o.airborne || o.level > 1) continue;
                    if (!(b.radius <= 1.02f * o.radius) || !(std::fabs(b.x - o.x) <= 1.1f * o.radius)) continue;
                    // With the other ball at y 500 and radius 20, its contact line is 482, so a
                    // ball of radius 15 touches once its centre reaches 467. Its centre must be
                    // above 500 both before and after the move.
                    if (!(ny + b.radius >= o.y - 0.9f * o.radius) || !(o.y > ny && o.y > old_y)) continue;
                    if (carries(balls, o.id)) continue;
                    if (below == nullptr || o.y < below->y) below = &o;
                }
                if (below != nullptr) {
                    b.stacked = true;
                    b.below_id = below->id;
                    b.surface_id = below->surface_id;
                    b.offset = below->offset;
                    b.level = static_cast<std::uint8_t>(below->level + 1);
                    b.vx = b.vy = 0.0f;
                    b.rest = 0.0f;
                    b.airborne = false;
                    b.y = ny;
                    // The third ball is reported here only, at the moment it lands, so a stack
                    // that cannot become a snowman then is not tried again while it stands.
                    if (b.level == 2 && below->stacked) assembly = Assembly{below->below_id, below->id, b.id, true};
                } else {
                    bool landed = false;
                    for (const Surface& s : common.surfaces) {
                        if (!s.seen || !(b.x >= s.x && b.x <= s.x + s.w) || !s.spans_contain(b.x)) continue;
                        const float top = s.y - 0.4f * s.depth_at(b.x);
                        // The underside must cross the snow line within this step, with 2 units of
                        // slack at the start. With the line at 600 and radius 10, moving from 585
                        // to 595 takes the underside from 594.2 to 604.2: it lands and rests at
                        // 590.8.
                        if (!(old_y + 0.92f * b.radius <= top + 2.0f && ny + 0.92f * b.radius >= top)) continue;
                        landed = true;
                        b.surface_id = s.id;
                        b.offset = b.x - s.x;
                        b.y = top - 0.92f * b.radius;
                        b.vx = b.vy = 0.0f;
                        b.rest = 0.0f;
                        // Too small to lie as a ball, it melts at once. The copy is stored before
                        // the radius becomes -1, because melt_back needs the real size.
                        if (b.radius < 5.0f) {
                            melt.push_back(b);
                            b.radius = -1.0f;
                        } else {
                            b.airborne = false;
                        }
                        break;
                    }
                    if (!landed) b.y = ny;
                }
                // Past the bottom of the screen it is dropped without adding to any pile.
                if (b.airborne && b.y > common.height + 60.0f) b.radius = -1.0f;
                continue;
            }

            if (!b.stacked) {
                const Surface* s = find_live(b.surface_id);
                if (s == nullptr) {
                    b.airborne = true;
                    continue;
                }
                // A ball with another on it is neither pushed nor braked by the pointer, and age
                // does not melt it.
                const bool loaded = carries(balls, b.id);
                if (!loaded && common.pointer.seen && hand.state == HandState::Empty && !figure_drag &&
                    common.hold.empty()) {
                    const float px = common.pointer.x, py = common.pointer.y, speed = tx::length(common.pointer.velocity);
                    const float dx = std::fabs(px - b.x);
                    const bool near = dx < b.radius + 26.0f && py > b.y - b.radius - 30.0f;
                    if (speed > 900.0f && dx < b.radius + 14.0f && py < b.y + b.radius + 10.0f) {
                        // The kick follows the pointer's sideways motion; when that is 20 or less,
                        // the ball is pushed away from the pointer.
                        const float dir = std::fabs(common.pointer.velocity.x) > 20.0f ? tx::sign_of(common.pointer.velocity.x)
                                                                                : (b.x >= px ? 1.0f : -1.0f);
                        // Speed 900 gives 40, and 1100 or more the full 120. Smaller balls react
                        // more strongly, up to 1.5 times.
                        const float p = tx::clampf((speed - 800.0f) * 0.4f, 0.0f, 120.0f);
                        b.vx += h * 10.0f * dir * std::min(14.0f / std::max(b.radius, 8.0f), 1.5f) * p;
                        b.vx = tx::clampf(b.vx, -110.0f, 110.0f);
                    } else if (near && speed <= 900.0f && py < b.y + b.radius + 10.0f) {
                        b.vx *= std::exp(-14.0f * h);
                    }
                }
                // Decay alone never reaches zero, so below this speed the ball is stopped
                // outright.
                if (std::fabs(b.vx) > 1.5f) {
                    const float sx = b.x - 0.8f * b.radius * tx::sign_of(b.vx), sy = b.y + 0.85f * b.radius;
                    b.offset += h * b.vx;
                    b.spin = tx::angle_remainder(b.spin + h * b.vx / std::max(b.radius, 4.0f));
                    b.vx *= std::exp(-3.4f * h);
                    // The chance grows with h, giving about 18 puffs a second whatever the frame
                    // rate.
                    if (std::fabs(b.vx) > 30.0f && common.rng.next_f32() < 18.0f * h) spray.push_back({sx, sy, -tx::sign_of(b.vx)});
                } else {
                    b.vx = 0.0f;
                }
                // The position is rebuilt from the surface each step, which carries the ball along
                // with a moving window and a changing snow depth.
                b.x = s->x + b.offset;
                b.y = s->y - 0.4f * s->depth_at(b.x) - 0.92f * b.radius;
                if (!s->spans_contain(b.x) || tx::length(s->velocity) > 110.0f) {
                    b.airborne = true;
                    // The window's motion replaces the ball's own: one moving at 200 throws it at
                    // 120, while off a still one it drops straight down.
                    b.vx = 0.6f * s->velocity.x;
                    continue;
                }
                b.age += h;
                b.rest = settle(b.rest, h);
                if (b.age > 150.0f && !loaded) {
                    melt.push_back(b);
                    b.radius = -1.0f;
                }
                continue;
            }

            const Snowball* below = find(b.below_id);
            if (below != nullptr && !below->airborne) {
                const float e = 1.0f - std::exp(-14.0f * h);
                b.x += (below->x - b.x) * e;
                // The ball eases to 0.8 of the summed radii above its support, 28 for radii 20 and
                // 15, covering about half the way in 0.05 s.
                b.y += e * (below->y - 0.8f * (b.radius + below->radius) - b.y);
                b.rest = settle(b.rest, h);
            } else {
                b.stacked = false;
                b.level = 0;
                b.airborne = true;
            }
        }
    }
    // Dead balls go before the two calls below, so neither sees one.
    std::erase_if(balls, [](const Snowball& b) { return !(b.radius > 0.0f); });

    // Raised before the thinning, so the three balls no longer count as lying.
    if (assembly.raised) raise_snowman(*this, assembly);

    thin_loose_balls(0);

    for (const auto& s : spray) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        push_particle(make_particle(ParticleKind::Puff, s[0], s[1], (8.0f + 28.0f * r1) * s[2], -(8.0f + 22.0f * r2),
                                    1.2f + 1.2f * r3, 0.3f + 0.3f * r4));
    }
    for (const Snowball& b : melt) melt_back(b);
}

}  // namespace snowleaf
