// The one-shot plays of the tray menu, the hotkeys, the home window and auto-play, and the
// visitors they bring: flyers, the squirrel, the yeti's entry and mischief and its departure.
#include <algorithm>
#include <cmath>

#include "base/wind.h"
#include "worlds/snowleaf/world.h"

namespace snowleaf {

// Starts plays on request and brings in their visitors, with the return value telling whether the
// request took effect. play first checks season and fade, then sets a countdown, throws particles,
// or hands over to spawn_flyer, squirrel_dash or yeti_mischief, which check the season again
// themselves. The squirrel and the yeti get their place in the same way: count the wide enough
// exposed spans, draw an index, and walk the surfaces again to that span. yeti_depart works on an
// existing yeti and rebuilds the trail and the followers for its walk off.
std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

// A gust already blowing is replaced: it gets the full time again and a newly drawn side.
void World::start_gust() {
    gust_left = tx::GUST_SECS;
    gust_dir = common.rng.side();
    ++gusts;
}

bool World::play(std::uint32_t id) {
    // Refuses a play that does not belong to the current season, and every play while the change
    // of season is still fading, before any state or random draw is touched.
    if ((tx::play_modes(PLAYS, id) & season_bit(season_now)) == 0 || season_fade < 1.0f) return false;
    switch (static_cast<Play>(id)) {
        case Play::Gust: start_gust(); return true;
        case Play::Storm:
            storm_left = STORM.restarted(storm_left);
            start_gust();
            return true;
        case Play::ShootingStar: return spawn_flyer(FlyerKind::ShootingStar);
        case Play::NewTree: ensure_tree(); return true;
        case Play::BlowOff: {
            for (Surface& s : common.surfaces) {
                if (!s.seen) continue;
                // Limits the particles to 70 per surface, so that one long deep pile cannot fill
                // the particle list alone.
                int budget = 70;
                for (std::size_t i = 0; i < s.cells.size() && budget > 0; ++i) {
                    const float depth = s.cells[i];
                    if (!(depth >= 0.8f)) continue;
                    if (!(common.rng.next_f32() < 0.875f)) continue;
                    --budget;
                    const float cx = s.cell_x(i);
                    if (!(cx >= 0.0f && cx <= common.width)) continue;
                    if (s.season == Season::Autumn)
                        spawn_fall_particle(cx, s.y - depth, true, 2.0f * wind_vx, -60.0f, 1.0f);
                    else
                        spawn_snow_lump(cx, s.y - depth, 2.0f * wind_vx, -60.0f, 1.0f);
                }
            }
            // A loop of its own, because the one above skips unseen surfaces and stops when its
            // budget runs out, while the piles have to be emptied everywhere.
            for (Surface& s : common.surfaces) std::fill(s.cells.begin(), s.cells.end(), 0.0f);
            start_gust();
            return true;
        }
        case Play::Flyby:
            return spawn_flyer(season_now == Season::Winter ? FlyerKind::Sleigh : FlyerKind::Geese);
        case Play::Surprise: {
            // The eight slots are exactly enough for Gust and the seven plays listed below; a
            // longer list needs a larger array. Gust goes in without a check, so there is at least
            // one candidate to draw from.
            std::array<std::uint8_t, 8> candidates{};
            std::size_t n = 0;
            candidates[n++] = play_id(Play::Gust);
            for (const Play p : {Play::Storm, Play::ShootingStar, Play::Flyby, Play::Whirlwind, Play::Rain,
                                 Play::GoldenHour, Play::SquirrelDash}) {
                if ((tx::play_modes(PLAYS, play_id(p)) & season_bit(season_now)) == 0) continue;
                // In winter a flyby means the sleigh, which spawn_flyer refuses outside
                // christmas(), so drawing it would waste the surprise.
                if (p == Play::Flyby && season_now == Season::Winter && !christmas()) continue;
                candidates[n++] = play_id(p);
            }
            // Surprise is not among the candidates, so this recursion goes one level deep. The
            // result can still be false, for instance when geese are drawn while geese are already
            // flying.
            return play(candidates[common.rng.index(n)]);
        }
        case Play::Whirlwind: {
            const std::optional<TreeSpot> spot = pick_tree_spot();
            if (!spot) return false;
            const Surface* s = find_surface(spot->surface);
            if (s == nullptr) return false;
            // Assigning a fresh value restarts a whirlwind that is already turning, at the newly
            // picked spot.
            whirlwind = Whirlwind{s->x + spot->offset, s->y, 0.0f};
            ++gusts;
            return true;
        }
        case Play::Rain: rain_left = RAIN.restarted(rain_left); return true;
        case Play::GoldenHour: golden_left = GOLDEN_HOUR.restarted(golden_left); return true;
        case Play::SquirrelDash: return squirrel_dash();
        case Play::Topple: {
            bool any = false;
            for (Figure& f : figures) {
                if (f.built != 1 || f.kind != FigureKind::Snowman) continue;
                // Only shortens the wait: a timer at 40 drops to 2.4, one at 1.0 stays. Repeating
                // the play therefore cannot postpone a topple.
                f.topple_timer = std::min(f.topple_timer, 2.4f);
                any = true;
            }
            return any;
        }
        case Play::YetiMischief: return yeti_mischief();
    }
    return false;
}

// At most one flyer of each kind is in the air. Both refusals come before the random draws, so a
// failed call leaves the generator untouched.
bool World::spawn_flyer(FlyerKind kind) {
    bool allowed = false;
    switch (kind) {
        case FlyerKind::ShootingStar: allowed = season_now == Season::Winter; break;
        case FlyerKind::Sleigh: allowed = season_now == Season::Winter && christmas(); break;
        case FlyerKind::Geese: allowed = season_now == Season::Autumn; break;
    }
    if (!allowed) return false;
    if (std::any_of(flyers.begin(), flyers.end(), [&](const Flyer& f) { return f.kind == kind; })) return false;
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
    const bool from_left = r1 < 0.5f;
    Flyer f;
    f.kind = kind;
    float speed = 0.0f;
    switch (kind) {
        case FlyerKind::Sleigh:
            ++fly_bys;
            speed = 130.0f;
            f.x = from_left ? -160.0f : common.width + 160.0f;
            // Height runs from 60 px down to 22 percent of the screen: 60 to 220 px on a screen
            // 1000 px high.
            f.y = 60.0f + r2 * (0.22f * common.height - 60.0f);
            break;
        case FlyerKind::Geese:
            ++fly_bys;
            speed = 90.0f;
            f.x = from_left ? -120.0f : common.width + 120.0f;
            f.y = 50.0f + r2 * (0.28f * common.height - 50.0f);
            break;
        case FlyerKind::ShootingStar: {
            const float r3 = common.rng.next_f32();
            ++shooting_stars;
            speed = 520.0f;
            // Starts on screen, in the outer 40 percent on the side it comes from: 0 to 400 or 600
            // to 1000 for a width of 1000. The second draw sets x here, not the height, hence the
            // third draw.
            f.x = from_left ? r2 * 0.4f * common.width : 0.6f * common.width + r2 * 0.4f * common.width;
            f.y = 20.0f + r3 * (0.25f * common.height - 20.0f);
            break;
        }
    }
    f.vx = from_left ? speed : -speed;
    flyers.push_back(f);
    return true;
}

bool World::squirrel_dash() {
    if (season_now != Season::Autumn) return false;
    if (squirrel) {
        Squirrel& q = *squirrel;
        // A squirrel in the air finishes its flight; the call still reports success.
        if (q.state != SquirrelState::Airborne) {
            q.state = SquirrelState::Run;
            q.state_time = 0.0f;
            q.run_speed = 150.0f;
            q.flee_left = 7.0f;
            // Far beyond what 7 seconds at 150 px/s can cover, about 1050 px, so the flight ends
            // by time and not by arrival.
            q.target_x = q.pos.x + 10000.0f * q.facing;
        }
        return true;
    }
    // Counting spans and not windows gives each wide span the same chance, so a window with two of
    // them is picked twice as often.
    std::size_t n = 0;
    for (const Surface& s : common.surfaces) {
        if (!is_window_id(s.id) || !s.seen) continue;
        for (const Span& sp : s.spans) n += sp.x1 - sp.x0 > 170.0f ? 1 : 0;
    }
    if (n == 0) return false;
    std::size_t k = common.rng.index(n);
    for (const Surface& s : common.surfaces) {
        if (!is_window_id(s.id) || !s.seen) continue;
        for (const Span& sp : s.spans) {
            // k is decremented only for wide spans, because || stops at the first true operand.
            // With k = 1 the first wide span lowers it to 0 and the second is taken. The filters
            // must match those of the counting loop, or the walk would miss its span.
            if (!(sp.x1 - sp.x0 > 170.0f) || k-- != 0) continue;
            const float r = common.rng.next_f32();
            Squirrel q;
            float start = 0.0f, far_end = 0.0f;
            if (r < 0.5f) {
                q.facing = 1.0f;
                start = sp.x0 + 10.0f;
                far_end = sp.x1;
            } else {
                q.facing = -1.0f;
                start = sp.x1 - 10.0f;
                far_end = sp.x0;
            }
            q.surface = s.id;
            q.x_off = start - s.x;
            q.pos = {start, 0.0f};
            // The same draw decides side and distance, so starts from the left stop 0.35 to 0.5 of
            // the way and starts from the right 0.5 to 0.65. With a span from 100 to 500 and r =
            // 0.2, the start is 110 and the target 110 + 0.41 * 390, about 270.
            q.target_x = start + (0.35f + 0.3f * r) * (far_end - start);
            squirrel = q;
            squirrel_timer = 4.0f;
            return true;
        }
    }
    return false;
}

// While there is a built snowman, only the surface of the first one in the list qualifies. If that
// surface is excluded, unseen or too narrow, the result is empty and no other surface is tried.
std::optional<World::EntryPoint> World::yeti_entry_point(bool exclude, std::uint64_t exclude_id) {
    const Figure* snowman = nullptr;
    for (const Figure& f : figures)
        if (f.built && f.kind == FigureKind::Snowman) {
            snowman = &f;
            break;
        }
    const auto candidate = [&](const Surface& s) {
        if (!s.seen) return false;
        if (snowman != nullptr) return s.id == snowman->surface_id && !(exclude && s.id == exclude_id);
        return !(exclude && s.id == exclude_id);
    };
    std::size_t n = 0;
    for (const Surface& s : common.surfaces) {
        if (!candidate(s)) continue;
        for (const Span& sp : s.spans) n += sp.x1 - sp.x0 > 150.0f ? 1 : 0;
    }
    if (n == 0) return std::nullopt;
    std::size_t k = common.rng.index(n);
    for (const Surface& s : common.surfaces) {
        if (!candidate(s)) continue;
        for (const Span& sp : s.spans) {
            if (!(sp.x1 - sp.x0 > 150.0f) || k-- != 0) continue;
            // Stays 40 px clear of both ends. The 150 px minimum guarantees more than 70 px to
            // choose from: a span from 100 to 300 allows 140 to 260.
            const float lo = sp.x0 + 40.0f, hi = sp.x1 - 40.0f;
            return EntryPoint{s.id, lo + common.rng.next_f32() * (hi - lo), s.x};
        }
    }
    return std::nullopt;
}

// Without a yeti it brings one in, which fails if no entry point exists. With one present it
// reports true in each case, whether the yeti carries on or starts a new prank.
bool World::yeti_mischief() {
    if (season_now != Season::Winter) return false;
    if (!yeti) {
        const std::optional<EntryPoint> at = yeti_entry_point(false, 0);
        if (!at) return false;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
        Yeti y;
        y.surface_id = at->surface;
        y.offset = at->x - at->surface_x;
        y.x = at->x;
        y.y = 0.0f;
        y.facing = r1 < 0.5f ? 1.0f : -1.0f;
        y.target_x = at->x;
        y.sway_phase = 100.0f * r2;
        yeti = y;
        yeti_timer = 4.0f;
        return true;
    }
    Yeti& y = *yeti;
    // Busy appearing, throwing, leaving or away: it carries on.
    if (y.state == YetiState::Appear || y.state == YetiState::Throw || y.state == YetiState::FadeOut ||
        y.state == YetiState::WalkOff || y.state == YetiState::Away)
        return true;
    if (y.state == YetiState::Roll) {
        if (y.carry)
            if (Snowball* b = find_ball(*y.carry)) b->vx = 40.0f * y.facing;
        y.carry.reset();
    }
    y.facing = common.rng.next_f32() < 0.5f ? 1.0f : -1.0f;
    y.tumble = 0.0f;
    // A standing snowman on the yeti's own surface leads to Scoop. The search ends at the first
    // such snowman; if its footing is gone, the yeti tosses or tumbles instead.
    for (const Figure& f : figures) {
        if (f.built != 1 || f.kind != FigureKind::Snowman || !(f.topple < 0.0f) || f.surface_id != y.surface_id)
            continue;
        if (figure_anchor(f).state != Footing::Gone) {
            y.state = YetiState::Scoop;
            y.timer = 0.0f;
            y.held_ball = 0.0f;
            y.throws = 0;
            return true;
        }
        break;
    }
    if (common.rng.next_f32() < 0.5f) {
        y.state = YetiState::Toss;
        y.tosses = 0;
    } else {
        y.state = YetiState::Tumble;
    }
    y.timer = 0.0f;
    y.held_ball = 0.0f;
    y.throws = 0;
    return true;
}

// Clears what an interrupted prank may have left behind, such as a carried ball or a tilt, so that
// none of it is taken along on the walk.
void World::yeti_depart(Yeti& y) {
    y.state = YetiState::WalkOff;
    y.timer = 0.0f;
    y.carry.reset();
    y.target.reset();
    y.held_ball = 0.0f;
    y.vy = 0.0f;
    y.tumble = 0.0f;
    y.wants_ball = false;
    y.leave_after = false;
    // Heads for the farther edge: at x = 300 on a width of 1000 it walks right.
    y.facing = y.x < common.width / 2.0f ? 1.0f : -1.0f;
    // The trail begins again with a single point at distance 0, where the yeti stands now.
    yeti_trail.assign(1, TrailPoint{0.0f, y.x, y.y});
    followers.clear();
    for (const float distance : {-62.0f, -108.0f, -154.0f}) {
        Follower f;
        f.distance = distance;
        // Distances are negative and multiplied by facing, so the followers line up behind the
        // yeti either way: at x = 300 and facing right, the first stands at 238, facing left at
        // 362.
        f.x = y.x + distance * y.facing;
        f.y = y.y;
        f.scale = y.facing;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        f.speed = 150.0f + 14.0f * r1;
        f.variant = 100.0f * r2;
        f.step_phase = r3;
        followers.push_back(f);
    }
}

}  // namespace snowleaf
