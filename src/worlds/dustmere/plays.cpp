// The plays: one-shot events asked for by the user, the surprise and the auto-play. A play
// either starts everything it does inside the call and answers true, or changes nothing but
// the generator and answers false.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/autoplay.h"
#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

namespace {


// The surprise's list (the rider twice).
constexpr std::array<Play, 16> SURPRISE = {
    Play::GustOfWind,   Play::DustDevil,   Play::Tumbleweeds, Play::HorseStampede,   Play::Stagecoach, Play::SteamTrain,
    Play::MexicanStandoff, Play::QuickDrawDuel, Play::SaloonBrawl, Play::Sandstorm, Play::HighNoon,   Play::Campfire,
    Play::BisonHerd,    Play::HorseGoesMad, Play::RiderFlees, Play::RiderFlees};
// The entries of a list that suit the hour's night level, in order; their count.
template <std::size_t N>
std::size_t by_the_hour(const std::array<Play, N>& list, float night, std::array<Play, N>& out) {
    // The result keeps the list's order and its repeats, so an entry given twice stays twice as
    // likely. At an hour that suits neither test, 14 of SURPRISE's 16 entries remain, so n cannot
    // reach zero there. Only the first n places of out are filled by this call.
    std::size_t n = 0;
    for (const Play p : list) {
        if (p == Play::HighNoon && !day_enough(night)) continue;
        if (p == Play::Campfire && !night_enough(night)) continue;
        out[n++] = p;
    }
    return n;
}

}  // namespace

std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

namespace {

// A brawl breaks out at a saloon that shows, when no standoff or brawl holds the street.
bool start_brawl(World& w) {
    // The room for two more people is a condition only; nobody is added here. The function records
    // the brawl and swings the doors.
    if (w.standoff || w.brawl || w.people.size() + 2 > MAX_PEOPLE) return false;
    const ScenerySpot* spot = w.saloon();
    if (spot == nullptr) return false;
    const std::optional<Anchor> at = w.spot_anchor(*spot);
    if (!at || !at->on_visible) return false;
    Brawl b;
    b.surface_id = spot->surface;
    b.x = at->x;
    // The brawl faces the wider part of the display: on a width of 1920, a saloon at 1400 lies
    // past 960 and gives -1. One exactly in the middle gives 1.
    b.dir = at->x > 0.5f * w.common.width ? -1.0f : 1.0f;
    b.y = w.stand_y_at(spot->surface, at->x, w.common.ground_y);
    w.brawl = b;
    w.doors_swing = 1.0f;
    w.doors_clock = 0.0f;
    ++w.brawls;
    return true;
}

// Five to seven horses gallop through from off the screen; the herd bolts.
bool start_stampede(World& w) {
    // One side is drawn for the whole herd, so all its horses run the same way.
    const float dir = w.common.rng.side();
    const int n = 5 + static_cast<int>(3.0f * w.common.rng.next_f32());
    for (int i = 0; i < n; ++i) {
        Horse h;
        h.id = ++w.next_id;
        // The shift is at most 18 either way against a spacing of 96, so neighbours start at least
        // 60 apart and keep their order.
        const float jitter = 36.0f * w.common.rng.next_f32() - 18.0f;
        h.coat = static_cast<std::uint8_t>(w.common.rng.index(6));
        h.gait_phase = w.common.rng.next_f32();
        h.target_speed = 156.0f + 28.0f * w.common.rng.next_f32();
        // Even horses get -8 to -2 and odd ones 2 to 6, so two neighbours never share a sign.
        h.air_vy = i % 2 == 0 ? -8.0f + 6.0f * w.common.rng.next_f32() : 2.0f + 4.0f * w.common.rng.next_f32();
        h.size = 0.96f + 0.14f * w.common.rng.next_f32();
        const float fi = static_cast<float>(i);
        // Horses line up outward from the edge they enter by. Running right, the first starts near
        // -70, the second near -166, and a seventh near -70 - 96 * 6 = -646.
        h.x = dir > 0.0f ? -70.0f - 96.0f * fi + jitter : w.common.width + 70.0f + 96.0f * fi + jitter;
        h.offset_x = h.x;
        h.y = w.common.ground_y;
        h.facing = h.shown_facing = h.old_facing = h.flee_direction = dir;
        // A negative value means no turn is under way; the searches for a free horse below skip
        // those at zero or more.
        h.turn_progress = -1.0f;
        h.state_timer = 99.0f;
        h.speed = 160.0f;
        h.blink_timer = 3.0f;
        h.target_x = h.x;
        h.leave_right = w.common.width;
        h.state = HorseState::Gallop;
        h.leaving = true;
        // The cap is tested after all of the horse's random draws, so the generator advances
        // equally whether or not the horse fits. Horses over the cap are left out and the play
        // still answers true.
        if (w.leaving_horses() < MAX_LEAVING_HORSES) w.horses.push_back(h);
    }
    // This runs after the loop above, so the new runners are passed to spook_horse as well as the
    // horses already there. The scare's centre is the middle of the display.
    for (Horse& h : w.horses)
        if (std::fabs(h.x - 0.5f * w.common.width) < 4000.0f) w.spook_horse(h, 0.5f * w.common.width);
    w.gust_timer = 4.0f;
    return true;
}

// Every seen surface's sand flies off in a gust.
bool blow_sand_off(World& w) {
    // The list is a shared scratch buffer, so it is emptied before use or an earlier call's spills
    // would fly again.
    std::vector<Spill>& spills = w.scratch.spills;
    spills.clear();
    for (Surface& s : w.common.surfaces) {
        if (!s.seen) continue;
        for (std::size_t i = 0; i < s.sand.size(); ++i) {
            const float h = s.sand[i];
            // Only columns deeper than 0.8 become flying sand, starting at the top of the column
            // and going left and right by turns. Thinner ones are cleared with no spill.
            if (h > 0.8f) spills.push_back({s.x + SAND_STEP * static_cast<float>(i), s.y - h, h, i % 2 == 0 ? -1.0f : 1.0f});
            s.sand[i] = 0.0f;
        }
    }
    w.spill_sand(spills);
    w.gust_timer = 6.0f;
    w.wind_dir = w.common.rng.side();
    return true;
}

// Four to six bison cross the ground, a small one in the middle; one herd at a time.
bool start_bison_herd(World& w) {
    if (!w.bison.empty()) return false;
    const float dir = w.common.rng.side();
    const std::size_t n = 4 + w.common.rng.index(3);
    for (std::size_t i = 0; i < n; ++i) {
        Bison b;
        const float jitter = 20.0f * w.common.rng.next_f32() - 10.0f;
        // The small one is at n / 2, rounded down: index 2 of four or five, index 3 of six. It
        // takes no size draw, while the others come out between 0.94 and 1.10.
        b.scale = i == n / 2 ? 0.58f : 0.94f + 0.16f * w.common.rng.next_f32();
        b.speed = 78.0f + 20.0f * w.common.rng.next_f32();
        b.gait_phase = w.common.rng.next_f32();
        b.time_offset = 100.0f * w.common.rng.next_f32();
        b.variant = w.common.rng.next_f32();
        const float fi = static_cast<float>(i);
        // With 78 between them and a shift of at most 10, neighbours start at least 58 apart. The
        // first stands about 60 outside the edge, a sixth about 450.
        b.x = dir > 0.0f ? -60.0f - 78.0f * fi + jitter : w.common.width + 60.0f + 78.0f * fi + jitter;
        b.y = w.common.ground_y;
        b.dir = dir;
        w.bison.push_back(b);
    }
    w.gust_timer = 3.0f;
    return true;
}

}  // namespace

bool World::play(std::uint32_t id) {
    // The range is tested before the cast, so the switch sees only ids that name a Play. Each of
    // them has a case that returns.
    if (id < FIRST_PLAY || id > LAST_PLAY) return false;
    const float night = town_night(common.inputs.hour);
    switch (static_cast<Play>(id)) {
        case Play::GustOfWind:
            gust_timer = 6.0f;
            wind_dir = common.rng.side();
            // A sandstorm raises this same counter.
            ++gusts;
            return true;
        case Play::Sandstorm:
            storm_timer = 18.0f;
            wind_dir = common.rng.side();
            ++gusts;
            return true;
        case Play::DustDevil: {
            // The devil starts in the middle three fifths of the display: between 200 and 800 on a
            // width of 1000.
            const float x = 0.2f * common.width + 0.6f * common.width * common.rng.next_f32();
            const float dir = common.rng.side();
            if (dust_devils.size() < MAX_DUST_DEVILS) dust_devils.push_back({x, common.ground_y, 0.0f, dir, 14.0f});
            return true;
        }
        case Play::Tumbleweeds:
            // Three in a row, 140 DIPs apart, the first in front.
            for (int i = 0; i < 3; ++i) {
                // The skip after a failed spawn matters: back() would then be an older tumbleweed,
                // or none at all. The first one keeps the place it was given.
                if (!spawn_tumbleweeds(-9999.0f) || i == 0) continue;
                Tumbleweed& t = tumbleweeds.back();
                const float back = 140.0f * static_cast<float>(i);
                // The shift goes against the direction of travel: one rolling right is moved 140
                // to the left, the next 280.
                t.x += t.vx > 0.0f ? -back : back;
            }
            gust_timer = 5.0f;
            return true;
        case Play::MexicanStandoff: return start_standoff(false);
        case Play::QuickDrawDuel: return start_standoff(true);
        case Play::SaloonBrawl: return start_brawl(*this);
        case Play::HorseStampede: return start_stampede(*this);
        case Play::Stagecoach: {
            // Coaches and trains share the vehicle list but block only their own kind, so one of
            // each may cross at the same time.
            for (const Vehicle& v : vehicles)
                if (v.is_coach()) return false;
            Vehicle v;
            v.dir = common.rng.side();
            v.x = v.dir > 0.0f ? -40.0f : common.width + 40.0f;
            v.speed = 160.0f;
            v.kind = VehicleKind::Stagecoach;
            v.whistled = true;
            vehicles.push_back(v);
            ++stagecoaches;
            return true;
        }
        case Play::SteamTrain: {
            for (const Vehicle& v : vehicles)
                if (!v.is_coach()) return false;
            Vehicle v;
            v.dir = common.rng.side();
            v.x = v.dir > 0.0f ? -30.0f : common.width + 30.0f;
            v.cars = static_cast<std::uint8_t>(2 + common.rng.index(3));
            v.speed = 130.0f;
            v.kind = VehicleKind::Train;
            v.whistled = false;
            vehicles.push_back(v);
            ++trains;
            return true;
        }
        case Play::Campfire: {
            // Auto-play and the surprise filter by the hour beforehand, but a play asked for by id
            // arrives here unfiltered.
            if (!night_enough(night) || campfire) return false;
            const std::optional<GroundPoint> p = random_ground_point(60.0f);
            if (!p) return false;
            campfire = Campfire{p->surface, p->offset, 0.0f, 50.0f};
            return true;
        }
        case Play::HighNoon:
            if (!day_enough(night)) return false;
            noon_timer = 26.0f;
            spawn_vultures(2);
            return true;
        case Play::SurpriseMe: {
            std::array<Play, SURPRISE.size()> picks{};
            const std::size_t n = by_the_hour(SURPRISE, night, picks);
            // SURPRISE does not contain SurpriseMe, so this call goes one level deep. If the
            // picked play refuses, its false is the answer and no other is tried.
            return play(play_id(picks[common.rng.index(n)]));
        }
        case Play::NewScenery: place_scenery(); return true;
        case Play::BlowTheSandOff: return blow_sand_off(*this);
        case Play::BisonHerd: return start_bison_herd(*this);
        case Play::HorseGoesMad: return start_mad_horse();
        case Play::RiderFlees: return start_fleeing_rider();
    }
    return false;
}

bool World::start_mad_horse() {
    // The horse scenes exclude each other only in part: this one may start during a rider's
    // flight, while start_fleeing_rider refuses as long as a mad horse is active.
    if (mad_horse.active || standoff || brawl || horses.empty() || people.size() >= MAX_PEOPLE) return false;
    // A fleeing rider's scene may run: its horse, and any horse with a rider, is not a candidate.
    const std::uint32_t riders_horse = fleeing_rider ? fleeing_rider->horse : 0;
    Horse* chosen = nullptr;
    float behind = 0.0f;
    for (Horse& h : horses) {
        if (h.leaving || h.shot || h.rider || (riders_horse != 0 && h.id == riders_horse)) continue;
        // The horse must have finished turning, because its facing decides below which side counts
        // as behind it.
        if (h.turn_progress >= 0.0f || std::fabs(h.shown_facing - h.facing) >= 0.1f) continue;
        if (h.state != HorseState::Stand && h.state != HorseState::Walk && h.state != HorseState::Graze) continue;
        const Surface* s = find_surface(h.surface_id);
        if (s == nullptr || !s->seen || s->spans.empty()) continue;
        const Span* span = nullptr;
        for (const Span& sp : s->spans)
            if (sp.x0 - 1.0f <= h.x && h.x <= sp.x1 + 1.0f) {
                span = &sp;
                break;
            }
        if (span == nullptr) continue;
        // Room is measured along the facing: at 500 on a span from 300 to 650, a horse facing
        // right has 150 ahead and 200 behind. Over 120 behind leaves the person space to walk up.
        // The first horse that fits is taken, not the best.
        const float ahead = h.facing > 0.0f ? span->x1 - h.x : h.x - span->x0;
        const float back = h.facing > 0.0f ? h.x - span->x0 : span->x1 - h.x;
        if (back > 120.0f && ahead > 70.0f) {
            chosen = &h;
            behind = back;
            break;
        }
    }
    if (chosen == nullptr) return false;
    static constexpr Role ROLES[] = {Role::Rancher, Role::Kid, Role::Prospector, Role::Gambler};
    const Role role = ROLES[common.rng.index(4)];
    const float f = chosen->facing;
    // The person starts at most 190 behind the horse and at least 14 inside the span's end: with
    // 130 behind it is 116, with 300 it is 190. As behind exceeds 120, the start always lies
    // farther back than the target 32 behind the horse.
    const std::uint32_t pid = spawn_person(role, chosen->surface_id, chosen->x - f * std::fmin(behind - 14.0f, 190.0f), f, false);
    Person* p = find_person(pid);
    p->target_x = chosen->x - 32.0f * f;
    p->walk_speed = 33.12f;
    p->reach_target = 0.0f;
    chosen->state = HorseState::Stand;
    chosen->state_timer = 60.0f;
    chosen->target_speed = 0.0f;
    chosen->head_lower_target = 0.2f;
    // The scene holds ids, not pointers, since an element's address may change when its list grows
    // or shrinks.
    mad_horse = MadHorse{true, chosen->id, pid, 0.0f, MadPhase::WalkUp};
    return true;
}

bool World::start_fleeing_rider() {
    // Three free places are required, though only the rider is spawned here.
    if (fleeing_rider || mad_horse.active || standoff || brawl || people.size() + 3 > MAX_PEOPLE) return false;
    const ScenerySpot* spot = saloon();
    if (spot == nullptr) return false;
    const std::optional<Anchor> at = spot_anchor(*spot);
    if (!at || !at->on_visible) return false;
    const float x = at->x;
    const Surface* s = nullptr;
    for (const Surface& c : common.surfaces)
        if (c.id == spot->surface && c.seen) {
            s = &c;
            break;
        }
    if (s == nullptr) return false;
    // The whole surface serves as the stretch when no span holds the saloon's x.
    float start = s->x, end = s->x + s->w;
    for (const Span& sp : s->spans)
        if (sp.x0 - 1.0f <= x && x <= sp.x1 + 1.0f) {
            start = sp.x0;
            end = sp.x1;
            break;
        }
    Horse* horse = nullptr;
    for (Horse& h : horses) {
        if (h.leaving || h.shot || h.rider || h.surface_id != spot->surface || h.turn_progress >= 0.0f) continue;
        if (h.state != HorseState::Stand && h.state != HorseState::Walk && h.state != HorseState::Graze) continue;
        const float d = std::fabs(h.x - x);
        // The nearest horse wins, but only between 90 and 420 from the saloon: of horses at 60,
        // 150 and 300, the one at 150 is taken.
        if (d > 90.0f && d < 420.0f && (horse == nullptr || d < std::fabs(horse->x - x))) horse = &h;
    }
    if (horse == nullptr) {
        // A horse tied up by the saloon, toward the larger room; on a stretch too short to keep
        // it 60 DIPs inside both ends it stands in the middle.
        const float side = x - start > end - x ? -1.0f : 1.0f;
        // On a stretch from 0 to 800 with the saloon at 500, the left side is larger and the horse
        // goes to 350. Under 120 the clamp's bounds would cross: a length of 100 gives 60 and 40.
        const float hx = end - start < 120.0f ? 0.5f * (start + end) : tx::clampf(x + 150.0f * side, start + 60.0f, end - 60.0f);
        Horse h;
        h.id = ++next_id;
        h.coat = static_cast<std::uint8_t>(common.rng.index(6));
        h.surface_id = spot->surface;
        // The offset counts from the surface's left edge, while x is the place on the display.
        h.offset_x = hx - s->x;
        h.x = hx;
        h.y = stand_y_at(spot->surface, hx, common.ground_y);
        h.facing = h.shown_facing = h.old_facing = h.flee_direction = side;
        h.turn_progress = -1.0f;
        h.state_timer = 80.0f;
        h.blink_timer = 2.0f;
        h.target_x = hx;
        h.size = 1.05f;
        h.saddled = true;
        h.state = HorseState::Stand;
        horses.push_back(h);
        // The pointer is taken after the push, which may move the list's elements.
        horse = &horses.back();
    }
    // The horse, found or new, is turned away from the saloon so that the rider reaches it from
    // behind: with the saloon at 500 and the horse at 350 it faces left, and the rider's target is
    // 358.
    horse->facing = horse->x < x ? -1.0f : 1.0f;
    horse->state = HorseState::Stand;
    horse->state_timer = 80.0f;
    horse->target_speed = 0.0f;
    horse->saddled = true;
    static constexpr Role ROLES[] = {Role::Rancher, Role::Gambler, Role::Prospector, Role::Kid, Role::OneEye, Role::Outlaw};
    const Role role = ROLES[common.rng.index(6)];
    const std::uint32_t rid = spawn_person(role, spot->surface, x, horse->facing, false);
    Person* rider = find_person(rid);
    rider->target_x = horse->x - 8.0f * horse->facing;
    rider->walk_speed = 38.088f;
    FleeingRider fr;
    fr.surface_id = spot->surface;
    fr.rider = rid;
    fr.horse = horse->id;
    fr.saloon_x = x;
    fr.phase = RiderPhase::RunToHorse;
    fr.rider_role = role;
    fr.rider_hit = common.rng.chance(0.5f);
    // The time, from 0.9 to 1.5, is drawn whether or not the rider is to be hit, so both outcomes
    // use the generator alike.
    fr.hit_time = 0.9f + 0.6f * common.rng.next_f32();
    // The scene is stored after the last refusal, so a false answer leaves none behind.
    fleeing_rider = fr;
    doors_swing = 1.0f;
    doors_clock = 0.0f;
    return true;
}

void World::step_autoplay(float dt) {
    const float night = town_night(common.inputs.hour);
    // A standoff, a brawl or a held object counts as busy here. A mad horse or a fleeing rider
    // does not; the plays that conflict with them refuse by themselves.
    tx::step_autoplay<PLAYS>(
        autoplay, AUTOPLAY, common.inputs, common.rng, dt, [&] { return standoff || brawl || !common.hold.empty(); },
        [&](const tx::PlayDef& p) {
            // These are the hour tests play makes too. Other reasons to refuse show only when the
            // play is started, and its answer is not used there.
            if (p.id == play_id(Play::HighNoon)) return day_enough(night);
            if (p.id == play_id(Play::Campfire)) return night_enough(night);
            return true;
        },
        [&](std::uint8_t id) { play(id); });
}

}  // namespace dustmere
