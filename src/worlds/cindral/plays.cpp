// The fifteen plays and what runs them frame by frame: surprise events, shooting stars, blown
// lava bubbles, party fountains, fireworks, and auto-play on a quiet scene.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/autoplay.h"
#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

// Turns a play's id into a change of world state. A few plays spawn particles at once; the others
// mostly set a timer or place one object, and the stage methods then spend that timer a little
// each step. Surprise events start on their own once the user has been idle, and several set the
// same timers as the plays do. Auto-play filters its candidates through autoplay_allows and starts
// its pick through play() like any other caller. Random numbers come from common.rng, so adding,
// dropping or reordering a draw changes every later one.
std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

namespace {

void toss_gem(World& w) {
    const std::uint64_t i = w.common.rng.index(w.creatures.size());
    // With no creatures the index cannot be below the size, so the gem is aimed at the middle of
    // the screen instead of reading past the list.
    const float aim = i < w.creatures.size() ? w.creatures[i].x : w.common.width / 2.0f;
    // Spreads the gem up to 90 DIPs to either side of the aim: aim 500 and r 0.75 give 500 + 135 -
    // 90 = 545.
    const float r = w.common.rng.next_f32();
    // A monitor narrower than 40 DIPs has no room inside the margins: the gem falls in the middle.
    const float x = w.common.width < 40.0f ? w.common.width / 2.0f : tx::clampf(aim + 180.0f * r - 90.0f, 20.0f, w.common.width - 20.0f);
    w.gem = Gem{GemState::Falling, 0, x, -10.0f, 120.0f, 0.0f};
}

// A throw timed to land near the first creature 1.1 s later under the fireball's gravity.
void throw_fireball(World& w) {
    // The first draw picks the side it comes in from, the second its starting height, 120 to 260
    // DIPs above the ground.
    const float a = w.common.rng.next_f32(), b = w.common.rng.next_f32();
    float aim = w.common.width / 2.0f;
    if (!w.creatures.empty()) aim = w.creatures.front().x + 240.0f * w.common.rng.next_f32() - 120.0f;
    const float x0 = a < 0.5f ? -10.0f : w.common.width + 10.0f;
    const float y0 = w.common.ground_y - (120.0f + 140.0f * b);
    // The new fireball replaces a held one: the pointer holds nothing any more.
    if (w.common.hold.kind == Hold::Fireball) w.common.hold.clear();
    Fireball f;
    f.x = x0;
    f.y = y0;
    f.vx = (aim - x0) / 1.1f;
    // 544.5 is the drop in 1.1 s under the 900 DIPs/s² of fireball_motion: 0.5 * 900 * 1.21. The
    // target is 40 above the ground, so b = 0.5 gives (190 - 40 - 544.5) / 1.1, about -359, an
    // upward start. Changing the gravity or the 1.1 s means changing all three numbers together.
    f.vy = ((w.common.ground_y - 40.0f) - y0 - 544.5f) / 1.1f;
    w.fireball = f;
}

void feed_bats(World& w) {
    if (w.bats.size() < 8) w.spawn_bats(4);
    for (int i = 0; i < 6; ++i) {
        // Drawn into named values first: C++ leaves the order in which call arguments are
        // evaluated open, so draws inside the call could come out differently between compilers.
        const float s1 = w.common.rng.next_f32(), s2 = w.common.rng.next_f32(), s3 = w.common.rng.next_f32();
        w.spawn(ParticleKind::Cinder, 0.2f * w.common.width + 0.6f * w.common.width * s1, -10.0f - 40.0f * s3, 40.0f * s2 - 20.0f, 40.0f,
                25.0f, 2.0f);
    }
}

void scatter_embers(World& w) {
    for (const Surface& s : w.common.surfaces) {
        if (!s.seen) continue;
        for (const Span& sp : s.spans) {
            const float len = sp.x1 - sp.x0;
            // One ember for each full 14 DIPs, at most 30: a span of 100 gives 7, one under 14
            // gives none, and 420 or more gives the full 30.
            const int n = std::min(tx::saturate_cast<int>(std::floor(len / 14.0f)), 30);
            for (int i = 0; i < n; ++i) {
                const float s1 = w.common.rng.next_f32(), s2 = w.common.rng.next_f32(), s3 = w.common.rng.next_f32(), s4 = w.common.rng.next_f32();
                // Spans hold absolute x, so s.x is not added. A fuller pool throws higher: with s3
                // = 0.5 the base speed 140 is scaled by 0.4 when fill is 0 and by 1.4 when fill is
                // 1.
                w.spawn(ParticleKind::Ember, sp.x0 + s1 * len, s.y - 3.0f, 60.0f * s2 - 30.0f,
                        -(60.0f + 160.0f * s3) * (s.fill + 0.4f), 1.5f + 1.7f * s4, 1.4f);
            }
        }
    }
    // Repeated use adds up only to 0.6, which four plays in a row reach from zero.
    w.heat_boost = std::min(w.heat_boost + 0.15f, 0.6f);
}

void surprise(World& w) {
    // One draw shares out the chances: 30% eruption, 20% meteors, 15% flood, 15% bats and 20%
    // ashfall. The limits are cumulative, so changing one also moves the share of the branch after
    // it.
    const float q = w.common.rng.next_f32();
    if (q < 0.3f) w.erupt();
    else if (q < 0.5f) w.meteor_timer = 8.0f + 6.0f * w.common.rng.next_f32();
    else if (q < 0.65f) w.flood_timer = 12.0f;
    else if (q < 0.8f) w.spawn_bats(4);
    else w.ashfall_timer = 40.0f + 40.0f * w.common.rng.next_f32();
}

bool start_chase(World& w) {
    // Refuses before touching anything, so a false result leaves timers and creatures as they
    // were.
    if (w.creatures.size() < 2) return false;
    w.chase_timer = 14.0f;
    w.chaser_kind = CreatureKind::Drake;
    w.tag_cooldown = 0.0f;
    for (Creature& c : w.creatures) {
        // Sleepers are woken here, as the loop puts every creature into the chase whatever it was
        // doing.
        if (c.state == CreatureState::Sleep) c.state = CreatureState::Idle;
        c.mood = Mood::Startled;
        c.mood_time = 1.2f;
        c.arrival = Arrival::None;
    }
    return true;
}

void party(World& w) {
    w.party_timer = 16.0f;
    // Only ever lengthens a running show: 15 s left stay 15, while 5 s left become 13.
    w.fireworks_timer = std::max(w.fireworks_timer, 13.0f);
    w.party_spots.clear();
    for (std::size_t i = 0; i < MAX_PARTY_SPOTS; ++i) {
        // A draw that finds no ledge is skipped, so there may be fewer spots than the maximum,
        // even none. Each is kept as a window id and an offset, which lets its fountain follow the
        // window when it moves.
        if (const auto p = random_ledge_point(w, [](const Surface&) { return true; }))
            w.party_spots.push_back(PartySpot{p->window_id, p->local_x});
    }
    for (Creature& c : w.creatures) c.glow = 1.0f;
}

bool roast_marshmallow(World& w) {
    if (w.creatures.empty()) return false;
    // The first drake cooks; without one the first creature in the list does.
    auto cook = std::find_if(w.creatures.begin(), w.creatures.end(), [](const Creature& c) { return c.kind == CreatureKind::Drake; });
    if (cook == w.creatures.end()) cook = w.creatures.begin();
    const float cx = cook->x, cy = cook->y;
    // Towards the middle of the screen, else the other side.
    const float d = cx < w.common.width / 2.0f ? 130.0f : -130.0f;
    const std::span<const Surface> pools(w.common.surfaces);
    // Both tries stay on the cook's own ledge. A cook at x 300 on a 1920 wide screen asks for a
    // place near 430 first, then near 170.
    std::optional<float> spot = nearest_standable_x(pools, cook->ledge, cx + d);
    if (!spot) spot = nearest_standable_x(pools, cook->ledge, cx - d);
    if (!spot) return false;
    // x and y start at the cook's position; marshmallow_motion puts them on the pool at its next
    // step.
    w.marshmallow = Marshmallow{cook->ledge, *spot, cx, cy, 0.0f, 0.0f};
    return true;
}

}  // namespace

// False means that a play refused, which only the chase and the marshmallow can do. An id that is
// no play counts as handled and gives true.
bool World::play(std::uint32_t id) {
    const std::optional<Play> p = play_of(id);
    if (!p) return true;  // not a play: nothing happens
    switch (*p) {
        case Play::Gem: toss_gem(*this); return true;
        case Play::Fireball: throw_fireball(*this); return true;
        case Play::Bubbles: bubble_timer = 15.0f; return true;
        // A switch rather than a restart: playing it again while the dot is on puts it out.
        case Play::Laser: laser_timer = laser_timer > 0.0f ? 0.0f : 30.0f; return true;
        case Play::FeedBats: feed_bats(*this); return true;
        case Play::Embers: scatter_embers(*this); return true;
        case Play::Surprise: surprise(*this); return true;
        case Play::Chase: return start_chase(*this);
        case Play::Party: party(*this); return true;
        case Play::Fireworks: fireworks_timer = 16.0f; return true;
        case Play::Eruption: erupt(); return true;
        case Play::MeteorShower: meteor_timer = 12.0f; return true;
        case Play::CoolToStone: cool_timer = 25.0f; return true;
        case Play::Flood: flood_timer = 12.0f; return true;
        case Play::Marshmallow: return roast_marshmallow(*this);
    }
    // Not reached by an id that passed play_of, since each of those has its case above.
    return true;
}

// --- surprise events and the timed plays ---------------------------------------------------------

void World::surprise_events(float dt) {
    // The first wait of 90 to 180 s is drawn on the first step, even when events are turned off,
    // so the setting does not shift this draw.
    if (!events_started) {
        events_started = true;
        event_timer = 90.0f + 90.0f * common.rng.next_f32();
    }
    // The countdown stands still while the user is active and goes on from the same value later.
    // Written as a negated >= so that a NaN idle time also counts as not idle.
    if (setting(Setting::Events) != 1 || !(common.inputs.idle_secs >= 8.0f)) return;
    event_timer -= dt;
    if (event_timer > 0.0f) return;
    // The next wait, 200 to 420 s, is set before the event is chosen, so it also runs when the
    // choice below comes to nothing.
    event_timer = 200.0f + 220.0f * common.rng.next_f32();
    const float n = night_factor(common.inputs.hour);
    const float q = common.rng.next_f32();
    if (q < 0.2f) {
        meteor_timer = 6.0f + 4.0f * common.rng.next_f32();
    } else if (q < 0.35f) {
        flood_timer = 8.0f + 4.0f * common.rng.next_f32();
    } else if (q < 0.5f) {
        spawn_bats(2);
    } else if (n > 0.5f) {
        // At q of 0.5 and above, night brings two shooting stars and day brings ash, the latter
        // only under automatic weather; otherwise this event passes with nothing to see.
        for (int i = 0; i < 2; ++i) {
            ShootingStar star;
            star.x = 0.1f * common.width + 0.8f * common.width * common.rng.next_f32();
            star.y = 10.0f + (0.3f * common.height - 10.0f) * common.rng.next_f32();
            const float speed = 500.0f + 300.0f * common.rng.next_f32();
            star.vx = common.rng.next_f32() < 0.5f ? speed : -speed;
            star.vy = 150.0f + 150.0f * common.rng.next_f32();
            star.life = 0.8f + 0.59999996f * common.rng.next_f32();
            shooting_stars.push_back(star);
        }
    } else if (setting(Setting::Weather) == 0) {
        ashfall_timer = 40.0f + 50.0f * common.rng.next_f32();
    }
}

void World::shooting_star_stage(float dt) {
    for (ShootingStar& s : shooting_stars) {
        s.age += dt;
        s.x += s.vx * dt;
        s.y += s.vy * dt;
    }
    // Removed after the loop, because erasing inside it would invalidate the iterators it walks
    // with.
    std::erase_if(shooting_stars, [](const ShootingStar& s) { return s.age >= s.life; });
}

void World::bubble_stage(float dt) {
    if (bubble_timer > 0.0f) {
        bubble_timer -= dt;
        // A chance scaled by dt keeps the rate near 2.2 bubbles a second at any frame rate: about
        // 3.7% a frame at 60 frames a second.
        if (common.rng.next_f32() < 2.2f * dt) {
            if (const auto p = random_ledge_point(*this, [](const Surface&) { return true; })) {
                const Surface* s = find_surface(p->window_id);
                if (s != nullptr && s->seen && on_spans(*s, s->x + p->local_x)) {
                    BlownBubble b;
                    b.x = s->x + p->local_x;
                    b.y = s->y - 4.0f;
                    b.radius = 2.6f + 2.4f * common.rng.next_f32();
                    b.vy = -(30.0f + 30.0f * common.rng.next_f32());
                    b.life = 4.0f + 3.0f * common.rng.next_f32();
                    b.phase = 6.0f * common.rng.next_f32();
                    blown_bubbles.push_back(b);
                }
            }
        }
    }
    // Float, trail smoke seven times a second, pop under the pointer; a popped bubble bursts
    // here and again when it is removed.
    scratch.points.clear();
    scratch.bursts.clear();
    for (BlownBubble& b : blown_bubbles) {
        b.age += dt;
        b.y += b.vy * dt;
        b.x += std::sin(1.4f * b.age + b.phase) * 14.0f * dt;
        // True on the first step after each seventh of a second: the fraction has just wrapped and
        // is still smaller than one step's advance. Half of these points are dropped below,
        // leaving about 3.5 puffs a second.
        if (tx::fract(7.0f * b.age) < 7.0f * dt) scratch.points.push_back(Vec2{b.x, b.y});
        if (common.pointer.seen && std::hypot(common.pointer.x - b.x, common.pointer.y - b.y) < b.radius + 4.0f) {
            scratch.bursts.push_back(Vec2{b.x, b.y});
            // Ending its life here lets the shared removal below take the bubble out.
            b.age = b.life;
        }
    }
    for (const BlownBubble& b : blown_bubbles)
        if (b.age >= b.life) scratch.bursts.push_back(Vec2{b.x, b.y});
    std::erase_if(blown_bubbles, [](const BlownBubble& b) { return b.age >= b.life; });
    for (const Vec2 p : scratch.points) {
        if (!(common.rng.next_f32() < 0.5f)) continue;
        const float r_vx = common.rng.next_f32();
        spawn(ParticleKind::Smoke, p.x, p.y - 3.0f, 12.0f * r_vx - 6.0f, -16.0f, 2.4f, 2.0f);
    }
    for (const Vec2 p : scratch.bursts) {
        // Three embers a burst, so a bubble that lives out its time gives three and one popped by
        // the pointer, listed twice, gives six.
        for (int i = 0; i < 3; ++i) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_life = common.rng.next_f32();
            spawn(ParticleKind::Ember, p.x, p.y, 140.0f * r_vx - 70.0f, 130.0f * r_vy - 110.0f, 0.4f + 0.49999997f * r_life, 1.2f);
        }
    }
}

void World::party_stage(float dt) {
    if (!(party_timer > 0.0f)) return;
    party_timer -= dt;
    // Full strength until the last 2 s, then a linear fade: 1 s left gives 0.5. The clamp also
    // covers the final step, where the timer may fall below zero.
    const float strength = tx::clampf(party_timer / 2.0f, 0.0f, 1.0f);
    const float p_drop = std::min(18.0f * dt * strength, 1.0f);
    const float p_ember = std::min(24.0f * dt * strength, 1.0f);
    for (const PartySpot& spot : party_spots) {
        // Looked up anew each step, since the window may have gone, been hidden or lost this part
        // of its pool since the party began. Such a spot is passed over but kept, and plays again
        // if its pool returns.
        const Surface* s = find_surface(spot.window_id);
        if (s == nullptr || !s->seen || s->spans.empty()) continue;
        const float x = s->x + spot.local_x, y = s->y;
        if (!on_spans(*s, x)) continue;
        if (common.rng.next_f32() < p_drop) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_size = common.rng.next_f32();
            spawn(ParticleKind::Drop, x, y - 3.0f, 90.0f * r_vx - 45.0f, -(300.0f + 160.0f * r_vy), 5.0f, 1.6f + 0.9999999f * r_size);
        }
        if (common.rng.next_f32() < p_ember) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32();
            spawn(ParticleKind::Ember, x, y - 3.0f, 140.0f * r_vx - 70.0f, -(120.0f + 220.0f * r_vy), 1.6f, 1.6f, EMBER_WHITE_HOT);
        }
    }
    // Must happen on the step that ends the party; from the next one on the method returns at its
    // first line.
    if (party_timer <= 0.0f) party_spots.clear();
}

void World::fireworks_stage(float dt) {
    if (!(fireworks_timer > 0.0f)) return;
    fireworks_timer -= dt;
    // Runs only during a show, so a wait left over from one carries into the next. Launches come
    // 0.4 to 1.1 s apart.
    firework_launch -= dt;
    if (firework_launch > 0.0f) return;
    firework_launch = 0.4f + 0.70000005f * common.rng.next_f32();
    const float r_x = common.rng.next_f32(), r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32();
    spawn(ParticleKind::Bomb, 0.1f * common.width + 0.8f * common.width * r_x, common.ground_y, 80.0f * r_vx - 40.0f, -(520.0f + 240.0f * r_vy),
          6.0f, 2.0f, BOMB_ROCKET);
}

// --- auto-play ---------------------------------------------------------------------------------

bool World::autoplay_busy() const {
    // A fireball counts only while it is held, and the flood, cooling, ashfall and chase timers do
    // not count at all.
    return gem || holds_something() || laser_timer > 0.0f || bubble_timer > 0.0f || meteor_timer > 0.0f || party_timer > 0.0f ||
           fireworks_timer > 0.0f || eruption.state != EruptionState::Idle || music_on || common.inputs.mic_active;
}

// Checks creatures and night only. Whether there is room for a marshmallow is found out by
// roast_marshmallow when it runs.
bool World::autoplay_allows(const tx::PlayDef& p) const {
    if ((p.needs & tx::NEEDS_CREATURE) != 0 && creatures.empty()) return false;
    if ((p.needs & tx::NEEDS_TWO_CREATURES) != 0 && creatures.size() < 2) return false;
    return (p.needs & tx::NEEDS_NIGHT) == 0 || night_factor(common.inputs.hour) > 0.5f;
}

void World::autoplay_stage(float dt) {
    tx::step_autoplay<PLAYS>(
        autoplay, AUTOPLAY, common.inputs, common.rng, dt, [&] { return autoplay_busy(); },
        [&](const tx::PlayDef& p) { return autoplay_allows(p); }, [&](std::uint8_t id) { play(id); });
}

// Uses the same filter as the stage but does not ask autoplay_busy, so a running play does not
// empty the list.
std::size_t World::autoplay_candidates(std::span<std::uint8_t> out) const {
    return tx::autoplay_candidates<PLAYS>(autoplay, AUTOPLAY, [&](const tx::PlayDef& p) { return autoplay_allows(p); }, out);
}

}  // namespace cindral
