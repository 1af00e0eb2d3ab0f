// The plays: one-shot events from the tray menu, the hotkeys or auto-play, each with its
// refusals; the four that start ninjas; and the search for the freest band of sky.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// Cases are listed without a default and a value outside them gets false. play() asks this before
// its own switch, so with ninjas off these plays are refused before they touch any state.
bool needs_ninjas(Play p) {
    switch (p) {
        case Play::NinjaDropIn:
        case Play::ShurikenVolley:
        case Play::SmokeBomb:
        case Play::MaskPeek:
        case Play::MaskParade:
        case Play::NinjaDuel: return true;
        case Play::Gust:
        case Play::PetalStorm:
        case Play::PaperCranes:
        case Play::BlowEverythingOff:
        case Play::SurpriseMe:
        case Play::NewTemple:
        case Play::SkyLanterns: return false;
    }
    return false;
}

// The pool for SurpriseMe. SurpriseMe itself is left out, so a draw can't call itself again;
// SkyLanterns is added at the draw, when the hour allows it.
inline constexpr Play SURPRISES[] = {Play::Gust, Play::PetalStorm, Play::PaperCranes, Play::NewTemple};
inline constexpr Play NINJA_SURPRISES[] = {Play::NinjaDropIn, Play::ShurikenVolley, Play::SmokeBomb,
                                           Play::MaskPeek, Play::MaskParade, Play::NinjaDuel};

}  // namespace

std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

// Returns whether the play started. The range check comes before the cast, so an unknown id never
// becomes a Play. Some plays end by calling this again with another play's id, and then report
// that play's result.
bool World::play(std::uint32_t id) {
    if (id < FIRST_PLAY || id > LAST_PLAY) return false;
    const Play p = static_cast<Play>(id);
    if (needs_ninjas(p) && !ninjas_on()) return false;
    switch (p) {
        case Play::Gust:
            start_gust();
            return true;
        case Play::PetalStorm:
            // The timer is set first and the gust follows through play(); Gust has no refusal of
            // its own.
            storm_timer = 14.0f;
            return play(play_id(Play::Gust));
        case Play::NinjaDropIn: return ninja_drop_in();
        case Play::ShurikenVolley: return shuriken_volley();
        case Play::SmokeBomb: return smoke_bomb();
        case Play::MaskPeek: return mask_peek();
        case Play::MaskParade: return mask_parade();
        case Play::PaperCranes: {
            // One flock at a time: a single crane still among the flyers refuses the play.
            if (std::any_of(flyers.begin(), flyers.end(), [](const Flyer& f) { return f.kind == FlyerKind::Crane; }))
                return false;
            // One draw settles both side and direction, so the flock flies into the screen: below
            // 0.5 it starts at x = -80 heading right, otherwise 80 past the right edge heading
            // left.
            const float r0 = common.rng.next_f32();
            const float row = find_sky_band(50.0f, 0.62f * common.height);
            const float dir = r0 < 0.5f ? 1.0f : -1.0f;
            const float x0 = r0 < 0.5f ? -80.0f : common.width + 80.0f;
            for (int i = 0; i < 7; ++i) {
                // Integer division gives 0, 1, 1, 2, 2, 3, 3: a leader and three pairs, a V. For i
                // = 3, k is 2, so that crane flies 92 behind the leader and 44 above it; i = 4
                // flies 44 below.
                const float k = static_cast<float>((i + 1) / 2);
                Flyer f;
                f.kind = FlyerKind::Crane;
                f.pos = {x0 - 46.0f * k * dir, i % 2 == 0 ? row + 22.0f * k : row - 22.0f * k};
                f.vel = {95.0f * dir, 0.0f};
                f.phase = 1.3f * static_cast<float>(i) + common.rng.next_f32();
                flyers.push_back(f);
            }
            ++fly_pasts;
            return true;
        }
        case Play::SkyLanterns: {
            const auto up = std::count_if(flyers.begin(), flyers.end(),
                                          [](const Flyer& f) { return f.kind == FlyerKind::Lantern; });
            // Up to four stragglers are tolerated, so a new batch of nine can bring the count to
            // thirteen.
            if (up > 4) return false;
            const float cx = 0.2f * common.width + 0.6f * common.width * common.rng.next_f32();
            for (int i = 0; i < 9; ++i) {
                Flyer f;
                f.kind = FlyerKind::Lantern;
                f.pos.x = cx + 340.0f * common.rng.next_f32() - 170.0f;
                // Starts level with the bottom edge or up to 60 below it; y grows downwards, so
                // the negative speed below carries the lantern up at 34 to 62.
                f.pos.y = common.height + 60.0f * common.rng.next_f32();
                f.vel.x = 18.0f * common.rng.next_f32() - 6.0f;
                f.vel.y = -(28.0f * common.rng.next_f32() + 34.0f);
                // Ages are staggered below zero, from 0 for the first lantern to -1.76 for the
                // ninth.
                f.age = -0.22f * static_cast<float>(i);
                f.phase = 50.0f * common.rng.next_f32();
                flyers.push_back(f);
            }
            ++fly_pasts;
            return true;
        }
        case Play::BlowEverythingOff: {
            ++blow_offs;
            for (const Surface& s : common.surfaces) {
                if (!s.seen) continue;
                // The budget is per surface, so one long, full pile can't use up the petals of the
                // others.
                int budget = 70;
                for (std::size_t i = 0; i < s.pile.size() && budget > 0; ++i) {
                    const float h = s.pile[i];
                    // Written as a negation so that a NaN height is skipped too. Of the columns
                    // tall enough, about one in eight throws no petal, which keeps the burst
                    // uneven.
                    if (!(h >= 0.8f) || !common.rng.chance(0.875f)) continue;
                    --budget;
                    const float X = s.x + PILE_CELL * static_cast<float>(i);
                    if (!(X >= 0.0f && X <= common.width)) continue;
                    const float vx = 100.0f * common.rng.next_f32() - 50.0f + wind;
                    const float vy = -(50.0f + 90.0f * common.rng.next_f32());
                    // The petal starts at the top of its column, so the heights must still be
                    // there: the piles are emptied in a second loop, after this one.
                    spawn_petal(X, s.y - h, vx, vy);
                }
            }
            // Unseen surfaces are emptied as well, though they threw no petals above.
            for (Surface& s : common.surfaces) std::fill(s.pile.begin(), s.pile.end(), 0.0f);
            return play(play_id(Play::Gust));
        }
        case Play::SurpriseMe: {
            // Sized for the fullest case: both lists and the lanterns. The draw below goes over
            // the first n entries, so the unfilled tail is never picked. The picked play may still
            // refuse, for example PaperCranes while cranes are flying, and that refusal is
            // returned.
            std::array<Play, std::size(SURPRISES) + std::size(NINJA_SURPRISES) + 1> list{};
            std::size_t n = 0;
            for (const Play q : SURPRISES) list[n++] = q;
            if (ninjas_on())
                for (const Play q : NINJA_SURPRISES) list[n++] = q;
            if (night_factor(common.inputs.hour) > 0.4f) list[n++] = Play::SkyLanterns;
            return play(play_id(list[common.rng.index(n)]));
        }
        case Play::NewTemple: {
            // The old anchors are copied out before place_scenery(), because the second loop reads
            // the spots again for the new places. Smoke then rises at both, with sparks at the new
            // ones.
            std::vector<std::array<float, 2>>& old = scratch.old_anchors;
            old.clear();
            for (const ScenerySpot& sp : spots) {
                const SpotAnchor a = spot_anchor(sp);
                if (a.status != AnchorStatus::Missing) old.push_back({a.x, a.y});
            }
            place_scenery();
            for (const auto& a : old) puff_smoke(a[0], a[1] - 20.0f, 4, 1.0f, true);
            for (const ScenerySpot& sp : spots) {
                const SpotAnchor a = spot_anchor(sp);
                if (a.status == AnchorStatus::Missing) continue;
                puff_smoke(a.x, a.y - 20.0f, 5, 1.1f, true);
                burst_sparks(a.x, a.y - 24.0f, 5, 0.8f);
            }
            return true;
        }
        case Play::NinjaDuel: return ninja_duel();
    }
    return false;
}

// Drops a guest from above the screen onto a ledge. If a ninja that can defend itself has no foe,
// the newcomer lands near it and the two become foes; otherwise it lands on a spot from
// pick_spot(). Refuses when the places are full or no spot is found.
bool World::ninja_drop_in() {
    if (ninjas.size() >= MAX_NINJAS) return false;
    // Borrowed scratch space, also used by shuriken_volley(), which hands over to this method
    // before it takes the list itself.
    std::vector<std::size_t>& victims = scratch.picks;
    victims.clear();
    for (std::size_t i = 0; i < ninjas.size(); ++i)
        if (state_has(ninjas[i].state, DEFENDS) && !ninjas[i].foe) victims.push_back(i);
    std::optional<LedgeSpot> spot;
    std::optional<std::uint32_t> victim;
    if (!victims.empty()) {
        const Ninja& v = ninjas[victims[common.rng.index(victims.size())]];
        const Surface* s = find_seen_surface(v.surface);
        const std::optional<Span> sp = s != nullptr ? span_holding(*s, v.pos.x, 1.0f) : std::nullopt;
        if (sp) {
            // The upper bound stays at least 1 above the lower one, as the clamp needs. A span
            // from 0 to 20 gives 16 and 17 instead of 16 and 4.
            const float lo = sp->x0 + 16.0f, hi = std::max(sp->x0 + 17.0f, sp->x1 - 16.0f);
            for (int k = 0; k < 16 && !spot; ++k) {
                const float d = 110.0f + 130.0f * common.rng.next_f32();
                const float side = common.rng.side();
                const float x = tx::clampf(v.pos.x + side * d, lo, hi);
                // The clamp can pull the point back towards the victim: at x = 60 in a span from
                // 0, a draw to the left ends at 16, just 44 away, and is tried again.
                if (std::fabs(x - v.pos.x) < 70.0f) continue;
                // A ledge above the landing point would catch the fall.
                const float landing = s->y - 0.5f * s->pile_depth(x) - 2.0f;
                bool blocked = false;
                for (const Surface& o : common.surfaces) {
                    // Skipped are the landing surface itself, those unseen, those at -140 or
                    // higher, next to the start of the fall at -150, and those that don't reach
                    // over x.
                    if (&o == s || !o.seen || !(o.y > -140.0f) || !o.spans_contain(x)) continue;
                    if (o.y - 0.5f * o.pile_depth(x) < landing) blocked = true;
                }
                if (blocked) continue;
                // Spot and victim are set together, so a newcomer sent elsewhere by pick_spot()
                // gets no foe. The spot is kept as an offset from the surface's left edge.
                spot = LedgeSpot{s->id, x - s->x};
                victim = v.id;
            }
        }
    }
    if (!spot) spot = pick_spot();
    if (!spot) return false;

    const Surface* s = find_surface(spot->surface);
    const float lx = (s != nullptr ? s->x : 0.0f) + spot->offset;
    const float ly = s != nullptr ? s->y - 0.5f * s->pile_depth(lx) : 0.0f;
    Ninja n;
    n.id = next_ninja_id++;
    // A narrow monitor has no room inside the margins: the clamp then gives its left margin.
    const float sx = tx::clampf(lx + 100.0f * common.rng.next_f32() - 50.0f, 20.0f, common.width - 20.0f);
    // The flight time is that of a free fall from -150 at 1500 px/s², plus 0.06 s, which also
    // keeps the divisions below from dividing by zero. The velocity is then solved to meet the
    // landing point at t: for a drop of 600, t is about 0.95 and the start is slightly upwards,
    // about -87.
    const float t = std::sqrt(std::max(2.0f * (ly + 150.0f) / 1500.0f, 0.0f)) + 0.06f;
    n.vel = {(lx - sx) / t, (ly + 150.0f - 750.0f * t * t) / t};
    n.flutter_phase = 100.0f * common.rng.next_f32();
    n.walk_target = spot;
    n.foe = victim;
    n.surface = spot->surface;
    n.offset = spot->offset;
    n.scarf.fill(Vec2{sx, -184.0f});
    n.pos = {sx, -150.0f};
    n.facing = sign_of(n.vel.x);
    n.enter(NinjaState::Airborne, 0.0f, 99.0f);
    // One full turn during the fall, in the direction it faces.
    n.spin_rate = tx::TWO_PI * n.facing / t;
    n.alpha = 1.0f;
    n.blink = 2.0f;
    // A visitor: it leaves after its stay (once its fight is over), so that drop-ins never
    // fill the four places for good.
    n.guest = true;
    n.stay_time = 80.0f;
    n.pose_facing = n.facing;
    n.startle_guard = 4.0f;
    n.throw_cooldown = 1.5f;
    n.slide_side = 1.0f;
    n.slide_depth = 160.0f;
    // Taken after state, speed and spin are set, since the pose is worked out from them; with this
    // spin it is the tucked one.
    n.pose = n.pose_for_state(common.clock);
    n.pose_ready = true;
    n.intruder = true;
    n.outfit = static_cast<std::uint8_t>(n.id % 3);
    const std::uint32_t newcomer = n.id;
    ninjas.push_back(n);
    if (victim) {
        // The victim is looked up by id after the push_back, not through a reference kept from
        // before it. This closes the link: both now name each other as foe.
        if (Ninja* v = find_ninja(*victim)) {
            v->foe = newcomer;
            v->bout = 0;
            v->errand = Errand::None;
            v->seek_time = 0.0f;
            v->alert = 0.6f;
            v->errand_target.reset();
            if (state_has(v->state, CALM)) v->enter(NinjaState::DuelSeek, 0.0f, 99.0f);
        }
    }
    puff_smoke(sx, 6.0f, 8, 1.0f, true);
    return true;
}

// Picks a calm ninja at random and aims at the first choice that exists: the target from
// find_throw_target(), the nearest window side within reach, or empty air. Refuses when nobody is
// calm.
bool World::shuriken_volley() {
    // With nobody about, a ninja drops in; it lands before it can throw, so the play is as good
    // as the drop-in.
    if (ninjas.empty()) return ninja_drop_in();
    std::vector<std::size_t>& throwers = scratch.picks;
    throwers.clear();
    for (std::size_t i = 0; i < ninjas.size(); ++i)
        if (state_has(ninjas[i].state, CALM)) throwers.push_back(i);
    if (throwers.empty()) return false;
    Ninja& n = ninjas[throwers[common.rng.index(throwers.size())]];
    const float x = n.pos.x, y = n.pos.y;
    float facing = 1.0f;
    Vec2 target;
    if (const std::optional<Aim> aim = find_throw_target(x, y)) {
        facing = aim->facing;
        target = aim->at;
    } else {
        bool found = false;
        float best = 0.0f;
        for (const tx::WindowRect& r : common.windows) {
            const float hi = std::max(r.y + 17.0f, r.y + r.h - 30.0f);
            // Positive for the side that faces the ninja. At x = 300, a window from 500 to 900
            // gives left = 200 and right = -600, so its left edge is the target and the throw goes
            // right.
            const float left = r.x - x, right = x - (r.x + r.w);
            if (50.0f < left && left < 760.0f && (!found || left < best)) {
                found = true;
                best = left;
                facing = 1.0f;
                target = {r.x, tx::clampf(y - 24.0f, r.y + 16.0f, hi)};
            }
            if (50.0f < right && right < 760.0f && (!found || right < best)) {
                found = true;
                best = right;
                facing = -1.0f;
                target = {r.x + r.w, tx::clampf(y - 24.0f, r.y + 16.0f, hi)};
            }
        }
        if (!found) {
            // With no window in reach, it throws towards the wider part of the screen.
            facing = x < common.width / 2.0f ? 1.0f : -1.0f;
            target = {x + 600.0f * facing, y - 24.0f};
        }
    }
    n.throw_target = target;
    n.enter(NinjaState::Throw, -0.18f, 0.9f);
    n.shots = 5;
    n.throw_clock = 0.0f;
    n.throw_count = 0.0f;
    n.facing = facing;
    return true;
}

bool World::smoke_bomb() {
    if (ninjas.empty()) return ninja_drop_in();
    bool any = false;
    for (std::size_t i = 0; i < ninjas.size(); ++i) {
        Ninja& n = ninjas[i];
        // The delay below goes by the index in the list, so a ninja skipped here still leaves its
        // gap of 0.18 s.
        if (state_has(n.state, UNSTARTLED)) continue;
        // One after the other, 0.18 s apart.
        n.enter_fright(NinjaState::Startled, -0.18f * static_cast<float>(i), 0.34f);
        n.leap_plan.reset();
        any = true;
    }
    return any;
}

// Stages a scripted duel between two new ninjas on a ledge wider than 360. The outcome is drawn
// here, before either of them moves.
bool World::ninja_duel() {
    if (ninjas.size() > 2) return false;
    // A pair still reappearing has its partner but not yet its state; a second pair would stand
    // on the very same spots.
    for (const Ninja& n : ninjas)
        if (n.staged_partner || n.state == NinjaState::StagedDuel) return false;
    ninja_ledges(scratch.ledges);
    std::vector<Ledge>& long_ones = scratch.ledges;
    std::erase_if(long_ones, [](const Ledge& l) { return !(l.x1 - l.x0 > 360.0f); });
    if (long_ones.empty()) return false;
    // A copy, so that it doesn't depend on the scratch list during the spawns below.
    const Ledge l = long_ones[common.rng.index(long_ones.size())];
    const Surface* s = find_surface(l.surface);
    if (s == nullptr) return false;
    // The fighters stand 40 in from the ends, but at most 460 apart: a ledge of 400 gives half =
    // 160, one of 800 gives 230.
    const float mid = (l.x0 + l.x1) / 2.0f, half = std::min((l.x1 - l.x0) / 2.0f - 40.0f, 230.0f);
    const float first = mid - half - s->x, second = mid + half - s->x;
    const std::size_t before = ninjas.size();
    spawn_ninja(l.surface, first, 0, true);
    spawn_ninja(l.surface, second, 1, true);
    // Success is read from the count, and the references below are taken once both are in the
    // list, where they are the last two.
    if (ninjas.size() != before + 2) return false;
    // A single draw serves both: its lowest bit makes exactly one of them the loser.
    const std::uint64_t raw = common.rng.next_state();
    Ninja& A = ninjas[ninjas.size() - 2];
    Ninja& B = ninjas[ninjas.size() - 1];
    for (Ninja* f : {&A, &B}) {
        f->enter(NinjaState::Reappear, 0.0f, 0.8f);
        f->throw_count = 1.0f;
        f->stay_time = 90.0f;
    }
    A.staged_partner = B.id;
    B.staged_partner = A.id;
    A.facing = A.pose_facing = 1.0f;
    B.facing = B.pose_facing = -1.0f;
    // Own mark first, the partner's second, so the same script can run for both.
    A.duel_marks = {A.offset, B.offset};
    B.duel_marks = {B.offset, A.offset};
    A.duel_loser = (raw & 1) == 0;
    B.duel_loser = (raw & 1) != 0;
    return true;
}

// Tries a row every 14 px and returns the one least covered by windows. An empty or NaN range
// gives y0.
float World::find_sky_band(float y0, float y1) {
    if (!(y1 >= y0)) return y0;
    const float c = std::max(common.width, 1.0f);
    float best = -1.0f, answer = y0;
    std::vector<std::pair<float, float>>& iv = scratch.intervals;
    for (int k = 0;; ++k) {
        const float y = y0 + 14.0f * static_cast<float>(k);
        if (!(y <= y1)) break;
        iv.clear();
        // Windows count from 24 above their top to 24 below their bottom, so a row that just
        // grazes one isn't taken for free sky.
        for (const tx::WindowRect& r : common.windows)
            if (r.y - 24.0f <= y && y <= r.y + r.h + 24.0f) iv.push_back({std::max(r.x, 0.0f), std::min(r.x + r.w, c)});
        std::sort(iv.begin(), iv.end());
        float covered = 0.0f, reach = -1.0e30f;
        for (const auto& [a, b] : iv) {
            // Adds the part beyond what is already covered, so overlaps count once: 100 to 500 and
            // 300 to 700 give 400 + 200 = 600. An interval clipped to nothing off the screen adds
            // nothing.
            const float from = std::max(a, reach);
            if (b > from) covered += b - from;
            reach = std::max(reach, b);
        }
        // The noise is below 0.06: it varies the choice among rows about equally free, but can't
        // beat a row that is freer by 6 % of the width.
        const float score = 1.0f - covered / c + 0.06f * common.rng.next_f32();
        if (score > best) {
            best = score;
            answer = y;
        }
    }
    return answer;
}

}  // namespace petalune
