// The pets' frame: which pets live, where they spawn and have their homes, how they react to
// the PC (sound, microphone, power, the user's return, new windows), and the per-pet loop.
#include "worlds/verdel/pets.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/verdel/ball.h"
#include "worlds/verdel/games.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

// The new pet of that kind standing at the point.
Pet new_pet(PetKind kind, const SurfacePoint& at, float y) {
    Pet p;
    p.surface = at.surface;
    p.origin = at.surface;
    p.x = at.x;
    p.y = y;
    p.rel_x = at.offset;
    p.goal_x = at.offset;
    p.deliver_x = at.x;
    p.kind = kind;
    p.placed = true;
    return p;
}

bool wants_kind(std::uint8_t setting, PetKind kind) {
    return setting == pet_traits(kind).only_setting || setting == 3;
}

// The pet setting decides which kinds live.
// Returns false when the setting wants no pet (the update ends).
bool apply_roster(World& w) {
    if (!wants_kind(w.setting(Setting::Pet), PetKind::Dog) && !wants_kind(w.setting(Setting::Pet), PetKind::Cat)) {
        w.pets.clear();
        w.homes.clear();
        w.ball.reset();
        w.treat.reset();
        w.common.hold.clear();
        return false;
    }
    const std::size_t before = w.pets.size();
    std::erase_if(w.pets, [&](const Pet& p) { return !wants_kind(w.setting(Setting::Pet), p.kind); });
    if (w.pets.size() != before && (w.common.hold.kind == Hold::PetPressed || w.common.hold.kind == Hold::PetCarried)) {
        w.common.hold.clear();
        // The index of the pressed pet no longer means anything, and a pet the pointer still
        // held would hang in the air for good: every pet that stays is let go.
        for (Pet& p : w.pets) p.held = false;
    }
    return true;
}

// A pet for every wanted kind that has none, on the floor when there is room.
void spawn_missing(World& w) {
    for (PetKind kind : {PetKind::Dog, PetKind::Cat}) {
        if (!wants_kind(w.setting(Setting::Pet), kind)) continue;
        if (std::any_of(w.pets.begin(), w.pets.end(), [&](const Pet& p) { return p.kind == kind; })) continue;
        std::optional<SurfacePoint> at = random_ledge_point(w, is_floor);
        if (!at) at = random_ledge_point(w, [](const Surface&) { return true; });
        if (!at) continue;
        w.pets.push_back(new_pet(kind, *at, w.find_surface(at->surface)->y));
    }
}

// The kennel near the left of the floor, the bed near the right.
void place_homes(World& w) {
    std::erase_if(w.homes, [&](const PetHome& h) {
        return std::none_of(w.pets.begin(), w.pets.end(), [&](const Pet& p) { return p.kind == h.kind; });
    });
    for (const Pet& p : w.pets) {
        if (home_of(w, p.kind) != nullptr) continue;
        const float f = pet_traits(p.kind).home_at;
        const float hw = pet_traits(p.kind).home_half_width;
        const float want = f * w.common.width;
        std::optional<PetHome> best;
        float best_cost = 0.0f;
        for (const Surface& s : w.common.surfaces) {
            if (!s.seen || !is_floor(s)) continue;
            for (const Span& sp : s.spans) {
                const float lo = sp.x0 + hw + 4.0f, hi = sp.x1 - hw - 4.0f;
                if (!(lo < hi)) continue;
                const float point = tx::clampf(want, lo, hi);
                const float cost = std::fabs(point - want) + (s.id != GROUND_ID ? 200.0f : 0.0f);
                if (!best || cost < best_cost) {
                    best = PetHome{s.id, point - s.x, hw, p.kind};
                    best_cost = cost;
                }
            }
        }
        if (best) w.homes.push_back(*best);
    }
}

// Sound excites the pets; loud music brings notes.
void hear_sound(World& w, float dt) {
    if (w.common.inputs.sound_level > 0.02f) w.excitement = std::min(w.excitement + dt, 4.0f);
    else w.excitement = std::max(w.excitement - 1.5f * dt, 0.0f);
    w.loud = w.excitement > 1.5f;
    if (!w.loud || !(w.common.rng.next_f32() < 2.0f * dt)) return;
    float bx = 0.0f, by = 0.0f;
    if (!w.pets.empty()) {
        const Pet& p = w.pets[w.common.rng.next_u64() % w.pets.size()];
        bx = p.x;
        by = p.y;
    } else {
        bx = w.common.width * w.common.rng.next_f32();
        by = w.common.ground_y;
    }
    const float x = bx + 40.0f * w.common.rng.next_f32() - 20.0f;
    const float y = by - (15.0f * w.common.rng.next_f32() + 25.0f);
    const float vx = 30.0f * w.common.rng.next_f32() - 15.0f;
    const float variant = static_cast<float>(w.common.rng.next_u64() % 4);
    w.push_particle(ParticleKind::Note, x, y, vx, -35.0f, 2.2f, 1.0f, variant);
}

// Plugging in, unplugging, a full battery and a low one.
void feel_power(World& w, float dt) {
    if (!(w.common.inputs.battery >= 0.0f)) return;
    if (w.last_on_mains == false && w.common.inputs.on_mains) {
        for (Pet& p : w.pets) {
            if (p.state == PetState::Carried || p.state == PetState::Scuffle || p.state == PetState::Climb) continue;
            if (p.state == PetState::Sleep || p.state == PetState::Settle) {
                p.state = PetState::Wake;
                p.timer = 0.55f;
            } else {
                p.state = PetState::Fly;
                p.vx = 0.0f;
                p.vy = -380.0f;
                p.origin_ignore = 0.0f;
            }
            show(p, Expression::Charging, 3.0f);
            p.energy = 1.0f;
            burst_particles(w, ParticleKind::Puff, p.x, p.y - 20.0f, 10);
        }
    } else if (w.last_on_mains == true && !w.common.inputs.on_mains) {
        for (Pet& p : w.pets) {
            if (p.state != PetState::Sleep) show(p, Expression::Exclaim, 1.5f);
        }
    }
    if (w.common.inputs.on_mains) {
        w.yawn_timer = 0.0f;
        if (w.common.inputs.battery >= 0.99f && !w.battery_cheered) {
            w.battery_cheered = true;
            for (Pet& p : w.pets) {
                burst_particles(w, ParticleKind::Sparkle, p.x, p.y - 30.0f, 5);
                show(p, Expression::Charging, 2.5f);
            }
        }
        if (w.common.inputs.battery < 0.95f) w.battery_cheered = false;
    } else if (w.common.inputs.battery < 0.2f) {
        const float cap = w.common.inputs.battery < 0.1f ? 0.2f : 0.4f;
        for (Pet& p : w.pets) p.energy = std::min(p.energy, cap);
        w.yawn_timer -= dt;
        if (w.yawn_timer <= 0.0f) {
            w.yawn_timer = 40.0f;
            if (!w.pets.empty()) {
                Pet& p = w.pets[w.common.rng.next_u64() % w.pets.size()];
                if (p.state != PetState::Scuffle) show(p, Expression::BatteryEmpty, 3.0f);
            }
        }
    } else {
        w.yawn_timer = 0.0f;
    }
    w.last_on_mains = w.common.inputs.on_mains;
}

// The user is back after more than five minutes away.
void welcome_back(World& w) {
    if (w.common.inputs.idle_secs < 3.0f && w.last_idle > 300.0f) {
        for (Pet& p : w.pets) {
            if (p.state == PetState::Sleep || p.state == PetState::Settle) {
                p.state = PetState::Wake;
                p.timer = 1.8f;
            }
            p.welcome_timer = 6.0f;
            p.energy = std::max(p.energy, 0.7f);
        }
    }
    w.last_idle = w.common.inputs.idle_secs;
}

// The nearest free pet goes to look at a window that just opened.
void explore_new_window(World& w, float dt) {
    w.explore_cooldown -= dt;
    if (w.new_window_ids.empty()) return;
    const std::uint64_t id = w.new_window_ids.back();
    w.new_window_ids.clear();
    const Surface* s = w.find_surface(id);
    if (s == nullptr || !s->seen || s->spans.empty() || w.explore_cooldown > 0.0f) return;
    const float c = 0.5f * (s->spans.front().x0 + s->spans.front().x1);
    Pet* best = nullptr;
    for (Pet& p : w.pets) {
        if (!p.placed) continue;
        if (p.state != PetState::Stand && p.state != PetState::Walk && p.state != PetState::Sit) continue;
        if (best == nullptr || std::fabs(p.x - c) < std::fabs(best->x - c)) best = &p;
    }
    if (best == nullptr) return;
    best->target = PetTarget{id, c - s->x};
    best->sleep_on_arrival = false;
    show(*best, Expression::Exclaim, 1.2f);
    w.explore_cooldown = 15.0f;
}

// A pet that thinks it carries a ball it does not have lets go.
void settle_carriers(World& w) {
    bool someone_carries = false;
    for (Pet& p : w.pets) {
        if (!p.carrying) continue;
        if (!w.ball || w.ball->carrier != p.kind) {
            p.carrying = false;
            show(p, Expression::Question, 1.2f);
        } else {
            someone_carries = true;
        }
    }
    if (w.ball && w.ball->carried && !someone_carries) {
        w.ball->carried = false;
        w.ball->carrier = std::nullopt;
    }
}

}  // namespace

bool is_floor(const Surface& s) { return !is_window_id(s.id); }

std::optional<std::pair<float, float>> span_under(const Surface& s, float ax, float tol) {
    for (const Span& sp : s.spans) {
        if (sp.x0 - tol <= ax && ax <= sp.x1 + tol) return std::pair{sp.x0, sp.x1};
    }
    return std::nullopt;
}

const PetHome* home_of(const World& w, PetKind kind) {
    for (const PetHome& h : w.homes) {
        if (h.kind == kind) return &h;
    }
    return nullptr;
}

void run_to(Pet& p, const Surface& s, float x) {
    p.goal_x = x - s.x;
    p.state = PetState::Run;
}

void walk_to(Pet& p, const Surface& s, float x) {
    p.goal_x = x - s.x;
    p.state = PetState::Walk;
}

float activity_seconds(PetActivity activity) {
    switch (activity) {
    case PetActivity::Dig: return 2.6f;
    case PetActivity::Spin: return 1.8f;
    case PetActivity::RollOver: return 2.8f;
    case PetActivity::Linger: return 3.2f;
    case PetActivity::Sniff: return 2.0f;
    case PetActivity::PlayBow: return 1.3f;
    case PetActivity::Watch: return 7.0f;
    case PetActivity::Dance: return 6.0f;
    case PetActivity::LookAtFriend: return 6.0f;
    case PetActivity::Nuzzle: return 3.0f;
    case PetActivity::WatchBird: return 5.0f;
    case PetActivity::Bark: return 2.4f;
    case PetActivity::None: return 1.0f;
    }
    return 1.0f;
}

void start_activity(Pet& p, PetActivity activity) {
    p.state = PetState::Activity;
    p.activity = activity;
    p.pending_activity = PetActivity::None;
    p.timer = activity_seconds(activity);
}

bool festive(const World& w) {
    return w.loud || w.party_left > 0.0f || w.fireworks_left > 0.0f || (w.race && w.race->phase == RacePhase::Celebrate);
}

bool race_in_play(const World& w) { return w.race && w.race->phase != RacePhase::Celebrate; }

bool wake_trigger(const World& w, const Pet& p) {
    if (w.treat) return true;
    if (w.ball) {
        const Ball& b = *w.ball;
        if (b.held) return true;
        if (b.state == BallState::Flying && !b.carried && std::hypot(b.vx, b.vy) > 60.0f) return true;
    }
    if (p.carrying || w.laser_left > 0.0f || !w.bubbles.empty()) return true;
    return w.common.pointer.seen && std::hypot(w.common.pointer.velocity.x, w.common.pointer.velocity.y) > 250.0f &&
           std::hypot(w.common.pointer.x - p.x, w.common.pointer.y - p.y) < 160.0f;
}

std::vector<Pet> clone_pets(std::span<const Pet> pets) {
    std::vector<Pet> out;
    out.reserve(pets.size());
    for (const Pet& p : pets) out.push_back(p.clone());
    return out;
}

void World::update_pets(float dt) {
    if (!apply_roster(*this)) {
        // Nobody will look at the windows that opened meanwhile; without this the list would
        // grow with every new window for as long as the world runs without pets.
        new_window_ids.clear();
        return;
    }
    spawn_missing(*this);
    if (!ball && !pets.empty()) make_ball(*this);
    place_homes(*this);
    update_race(*this, dt);
    hear_sound(*this, dt);
    {
        const float k = std::min(4.0f * dt, 1.0f);
        const float to = common.inputs.mic_active ? 1.0f : 0.0f;
        for (Pet& p : pets) p.listening += (to - p.listening) * k;
    }
    feel_power(*this, dt);
    welcome_back(*this);
    explore_new_window(*this, dt);
    game_cooldown -= dt;
    scuffle_cooldown -= dt;
    update_game(*this, dt);
    {
        // Each pet decides on its own record while the others are seen as copies: the earlier
        // ones as they are after their turn, the later ones as they were before this frame.
        std::vector<Pet> roster = std::move(pets);
        pets.clear();
        for (std::size_t i = 0; i < roster.size(); ++i) {
            scratch.pet_others.clear();
            for (std::size_t j = 0; j < roster.size(); ++j) {
                if (j != i) scratch.pet_others.push_back(roster[j].clone());
            }
            Pet p = roster[i].clone();
            Pet::update(*this, p, dt);
            roster[i] = p;
        }
        scratch.pet_others.clear();
        pets = std::move(roster);
    }
    settle_carriers(*this);
    update_ball(*this, dt);
    update_treat(*this, dt);
}

}  // namespace verdel
