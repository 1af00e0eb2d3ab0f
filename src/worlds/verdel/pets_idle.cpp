// What a free pet does when nothing claims it (a weighted choice that avoids its last four
// actions), and where a tired pet goes to sleep.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "worlds/verdel/pets.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using enum PetState;

struct Candidate {
    IdleAction action = IdleAction::None;
    float weight = 0.0f;
};
using Candidates = std::array<Candidate, 24>;

// What the pet sees around it when it chooses.
struct Surroundings {
    const Pet* friend_pet = nullptr;
    std::optional<float> flower_x;  // absolute
    const Critter* bird = nullptr;
    const Critter* butterfly = nullptr;
    std::span<const std::uint64_t> climbable;  // the world's scratch (jump_targets)
};

Surroundings look_around(World& w, const Pet& p, const Surface& s) {
    Surroundings out;
    for (const Pet& o : w.scratch.pet_others) {
        if (!o.placed || o.surface != p.surface || !reachable(p, s, o.x)) continue;
        if (o.state == Sleep || o.state == Fly || o.state == Carried || o.state == Scuffle || o.state == Climb ||
            o.state == Settle) {
            continue;
        }
        out.friend_pet = &o;
        break;
    }
    for (const Blade& b : s.blades) {
        if (b.flower == Flower::None) continue;
        const float ax = s.x + b.x, d = std::fabs(ax - p.x);
        if (d < 8.0f || d > 160.0f || !reachable(p, s, ax)) continue;
        if (!out.flower_x || d < std::fabs(*out.flower_x - p.x)) out.flower_x = ax;
    }
    for (const Critter& c : w.critters) {
        if (c.kind == CritterKind::Bird && c.state == CritterState::Resting && c.home == p.surface && !c.rider_of) {
            const float d = std::fabs(c.x - p.x);
            if (d < 40.0f || d > 360.0f || !reachable(p, s, c.x)) continue;
            if (out.bird == nullptr || d < std::fabs(out.bird->x - p.x)) out.bird = &c;
        } else if (c.kind == CritterKind::Butterfly && out.butterfly == nullptr) {
            const float above = p.y - c.y;
            if (std::fabs(c.x - p.x) <= 220.0f && above >= 40.0f && above <= 190.0f) out.butterfly = &c;
        }
    }
    out.climbable = jump_targets(w, p);
    return out;
}

// The candidate list of the idle choice, in its fixed order.
std::size_t list_candidates(const World& w, const Pet& p, const Surroundings& around, Candidates& out) {
    using enum IdleAction;
    std::size_t n = 0;
    auto add = [&](IdleAction action, float weight) { out[n++] = Candidate{action, weight}; };
    const bool dog = p.kind == PetKind::Dog;
    add(Stroll, 3.0f);
    add(Sit, 2.0f);
    add(Stand, 0.8f);
    add(VisitWindow, 1.0f);
    add(VisitSurface, 0.7f);
    add(PlayBow, 0.6f);
    add(RollOver, 0.8f);
    if (w.common.inputs.mic_active) {
        if (!dog) add(Linger, 1.3f);
    } else {
        if (p.energy > 0.6f) add(Zoomies, 0.7f);
        if (dog) {
            add(Dig, 2.0f);
            add(Spin, 0.7f);
        } else {
            add(Linger, 1.3f);
        }
    }
    if (around.flower_x) add(SniffFlower, 1.2f);
    if (around.bird != nullptr) {
        if (dog) add(BarkAtBird, 2.2f);
        else add(WatchBird, 2.2f);
        add(WatchBird, 0.8f);
    }
    if (around.butterfly != nullptr) add(LeapAtButterfly, dog ? 1.5f : 3.5f);
    if (!around.climbable.empty()) add(ClimbWindow, dog ? 0.9f : 3.2f);
    if (home_of(w, p.kind) != nullptr) add(GoHome, 0.8f);
    if (around.friend_pet != nullptr) {
        add(LookAtFriend, 1.6f);
        if (around.friend_pet->state == PetState::Walk) add(FollowFriend, 1.2f);
        if (std::fabs(around.friend_pet->x - p.x) <= 220.0f) add(NuzzleFriend, 0.9f);
    }
    return n;
}

// One draw among the candidates that are not in the history, by weight.
IdleAction pick_action(World& w, const Pet& p, std::span<const Candidate> all) {
    Candidates kept{};
    std::size_t n = 0;
    float total = 0.0f;
    for (const Candidate& c : all) {
        if (std::find(p.history.begin(), p.history.end(), c.action) != p.history.end()) continue;
        kept[n++] = c;
        total += c.weight;
    }
    float r = total * w.common.rng.next_f32();
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i].weight >= r) return kept[i].action;
        r -= kept[i].weight;
    }
    return kept[0].action;  // float error left none
}

// The action becomes the newest of the history; the oldest falls out.
void remember(Pet& p, IdleAction action) {
    std::rotate(p.history.rbegin(), p.history.rbegin() + 1, p.history.rend());
    p.history[0] = action;
}

// Sends the pet to a random ledge point of the set; true when a jump started.
template <class Keep>
bool wander(World& w, Pet& p, Keep keep) {
    const auto at = random_ledge_point(w, keep);
    if (at && Pet::go_to(w, p, at->surface, at->offset)) return true;
    p.timer = 1.0f;
    return false;
}

// Walks to a point near the friend and starts the activity there (none: it only walks).
void join_friend(Pet& p, const Surface& s, float x, PetActivity activity) {
    if (x >= s.x + 4.0f && x <= s.x + s.w - 4.0f && reachable(p, s, x)) {
        walk_to(p, s, x);
        p.pending_activity = activity;
        p.timer = 6.0f;
    } else {
        p.timer = 1.0f;
    }
}

// A relative point is a place to lie down on that surface.
bool lies_on(const Surface* s, float rel_x) {
    return s != nullptr && s->seen && rel_x >= 0.0f && rel_x <= s->w && s->spans_contain(s->x + rel_x);
}

// Walks up to the friend the pet saw: beside it to look at it, behind it, or beside it to nuzzle.
void approach_friend(Pet& p, const Surface& s, const Surroundings& around, IdleAction action) {
    const Pet* f = around.friend_pet;
    if (f == nullptr) {
        p.timer = 1.0f;
        return;
    }
    const float side = p.x < f->x ? -1.0f : 1.0f;
    if (action == IdleAction::LookAtFriend) join_friend(p, s, f->x + 26.0f * side, PetActivity::LookAtFriend);
    else if (action == IdleAction::FollowFriend) join_friend(p, s, f->x - 28.0f * f->facing, PetActivity::None);
    else join_friend(p, s, f->x + 20.0f * side, PetActivity::Nuzzle);
}

// Walks up to the bird the pet saw, to bark at it from closer or to watch it from farther.
void approach_bird(Pet& p, const Surface& s, const Surroundings& around, IdleAction action) {
    if (around.bird == nullptr) {
        p.timer = 1.0f;
        return;
    }
    const bool bark = action == IdleAction::BarkAtBird;
    const float offset = bark ? 70.0f : 110.0f;
    const float bx = around.bird->x;
    walk_to(p, s, p.x < bx ? bx - offset : bx + offset);
    p.pending_activity = bark ? PetActivity::Bark : PetActivity::WatchBird;
    p.timer = 6.0f;
}

// Starts the chosen action; true only when it started a jump.
bool start_action(World& w, Pet& p, Surface& s, const Surroundings& around, IdleAction action) {
    switch (action) {
    case IdleAction::Stroll: {
        const float to = p.rel_x + 400.0f * w.common.rng.next_f32() - 200.0f;
        if (lies_on(&s, to)) {
            p.goal_x = to;
            p.state = Walk;
        }
        p.timer = 3.0f + 4.0f * w.common.rng.next_f32();
        return false;
    }
    case IdleAction::Sit:
        p.state = Sit;
        p.timer = 3.0f + 5.0f * w.common.rng.next_f32();
        return false;
    case IdleAction::Stand:
        p.state = Stand;
        p.timer = 1.5f + 1.5f * w.common.rng.next_f32();
        return false;
    case IdleAction::VisitWindow: return wander(w, p, [](const Surface& c) { return is_window_id(c.id); });
    case IdleAction::VisitSurface: return wander(w, p, [&](const Surface& c) { return c.id != p.surface; });
    case IdleAction::PlayBow: start_activity(p, PetActivity::PlayBow); return false;
    case IdleAction::RollOver: start_activity(p, PetActivity::RollOver); return false;
    case IdleAction::Zoomies:
        p.zoomies = 3 + static_cast<std::uint32_t>(w.common.rng.next_u64() % 3);
        show(p, Expression::Exclaim, 0.8f);
        p.timer = 1.0f;
        return false;
    case IdleAction::Dig: start_activity(p, PetActivity::Dig); return false;
    case IdleAction::Spin: start_activity(p, PetActivity::Spin); return false;
    case IdleAction::Linger: start_activity(p, PetActivity::Linger); return false;
    case IdleAction::SniffFlower:
        if (around.flower_x) {
            p.goal_x = *around.flower_x - 14.0f * p.facing - s.x;
            p.state = Walk;
            p.pending_activity = PetActivity::Sniff;
            p.timer = 6.0f;
        } else {
            p.timer = 1.0f;
        }
        return false;
    case IdleAction::LookAtFriend:
    case IdleAction::FollowFriend:
    case IdleAction::NuzzleFriend: approach_friend(p, s, around, action); return false;
    case IdleAction::ClimbWindow:
        if (!around.climbable.empty()) {
            const std::uint64_t id = around.climbable[w.common.rng.next_u64() % around.climbable.size()];
            if (Pet::jump_to_window(w, p, id)) return true;
        }
        p.timer = 1.0f;
        return false;
    case IdleAction::BarkAtBird:
    case IdleAction::WatchBird: approach_bird(p, s, around, action); return false;
    case IdleAction::LeapAtButterfly:
        if (p.jump_cooldown <= 0.0f && around.butterfly != nullptr) {
            const float aim_y = around.butterfly->y + 10.0f;
            leap(p, (around.butterfly->x - p.x) / 0.42f, std::max((aim_y - p.y - 79.38f) / 0.42f, -700.0f));
            p.jump_cooldown = 1.0f;
            show(p, Expression::Exclaim, 0.8f);
            return true;
        }
        p.timer = 1.0f;
        return false;
    case IdleAction::GoHome:
        if (const PetHome* h = home_of(w, p.kind)) {
            p.target = PetTarget{h->surface, h->x};
            p.sleep_on_arrival = false;
            p.pending_activity = PetActivity::LookAtFriend;
        }
        p.timer = 1.0f;
        return false;
    case IdleAction::None: p.timer = 1.0f; return false;
    }
    p.timer = 1.0f;
    return false;
}

}  // namespace

bool Pet::choose_action(World& w, Pet& p, Surface& s) {
    const Surroundings around = look_around(w, p, s);
    Candidates all{};
    const std::size_t count = list_candidates(w, p, around, all);
    const IdleAction action = pick_action(w, p, std::span<const Candidate>(all.data(), count));
    remember(p, action);
    return start_action(w, p, s, around, action);
}

std::optional<PetTarget> Pet::pick_destination(World& w, PetKind kind) {
    if (const PetHome* h = home_of(w, kind); h != nullptr && lies_on(w.find_surface(h->surface), h->x)) {
        if (w.common.rng.next_f32() < 0.8f) return PetTarget{h->surface, h->x};
    }
    for (const Pet& o : w.scratch.pet_others) {
        if (o.state != Sleep && o.state != Settle) continue;
        const float side = w.common.rng.next_f32() >= 0.5f ? -26.0f : 26.0f;
        const Surface* os = w.find_surface(o.surface);
        if (lies_on(os, o.rel_x + side)) return PetTarget{o.surface, o.rel_x + side};
        if (lies_on(os, o.rel_x - side)) return PetTarget{o.surface, o.rel_x - side};
        break;
    }
    // Beside a grown plant (not the small window kind): counted first, then the chosen one found.
    auto for_each_spot = [&](auto&& visit) {
        for (const Surface& s : w.common.surfaces) {
            if (!s.seen) continue;
            for (const Plant& pl : s.plants) {
                if (!(pl.growth > 0.4f) || pl.kind == PlantKind::Bush) continue;
                for (const float rel : {pl.x - 16.0f, pl.x + 16.0f}) {
                    if (s.spans_contain(s.x + rel) && visit(s.id, rel)) return;
                }
            }
        }
    };
    std::size_t spots = 0;
    for_each_spot([&](std::uint64_t, float) {
        ++spots;
        return false;
    });
    if (spots > 0 && w.common.rng.next_f32() < 0.7f) {
        std::size_t pick = static_cast<std::size_t>(w.common.rng.next_u64() % spots);
        std::optional<PetTarget> chosen;
        for_each_spot([&](std::uint64_t id, float rel) {
            if (pick-- != 0) return false;
            chosen = PetTarget{id, rel};
            return true;
        });
        return chosen;
    }
    if (w.common.rng.next_f32() < 0.5f) {
        const auto at = random_ledge_point(w, [](const Surface& c) { return is_window_id(c.id); });
        if (at) return PetTarget{at->surface, at->offset};
    }
    return std::nullopt;
}

}  // namespace verdel
