// What a free pet does when nothing claims it (a weighted choice that avoids its last four
// actions), and where a tired pet goes to sleep.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/verdel/pets.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using enum PetState;

struct Candidate {
    std::uint8_t action = 0;
    float weight = 0.0f;
};

// What the pet sees around it when it chooses.
struct Surroundings {
    const Pet* friend_pet = nullptr;
    std::optional<float> flower_x;  // absolute
    const Critter* bird = nullptr;
    const Critter* butterfly = nullptr;
    std::vector<std::uint64_t> climbable;
};

Surroundings look_around(const World& w, const Pet& p, const Surface& s) {
    Surroundings out;
    for (const Pet& o : w.pet_others) {
        if (o.placed == 0 || o.surface != p.surface || !reachable(p, s, o.x)) continue;
        if (o.state == Sleep || o.state == Fly || o.state == Carried || o.state == Scuffle || o.state == Climb ||
            o.state == Settle) {
            continue;
        }
        out.friend_pet = &o;
        break;
    }
    for (const Blade& b : s.blades) {
        if (b.flower == 0) continue;
        const float ax = s.x + b.x, d = std::fabs(ax - p.x);
        if (d < 8.0f || d > 160.0f || !reachable(p, s, ax)) continue;
        if (!out.flower_x || d < std::fabs(*out.flower_x - p.x)) out.flower_x = ax;
    }
    for (const Critter& c : w.critters) {
        if (c.kind == CritterKind::Bird && c.state == 1 && c.home == p.surface && c.rider_of == NO_PET_KIND) {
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
std::size_t list_candidates(const World& w, const Pet& p, const Surroundings& around, std::array<Candidate, 24>& out) {
    std::size_t n = 0;
    auto add = [&](std::uint8_t action, float weight) { out[n++] = Candidate{action, weight}; };
    const bool dog = p.kind == DOG;
    add(1, 3.0f);
    add(2, 2.0f);
    add(3, 0.8f);
    add(4, 1.0f);
    add(5, 0.7f);
    add(6, 0.6f);
    add(7, 0.8f);
    if (w.mic_active != 0) {
        if (!dog) add(11, 1.3f);
    } else {
        if (p.energy > 0.6f) add(8, 0.7f);
        if (dog) {
            add(9, 2.0f);
            add(10, 0.7f);
        } else {
            add(11, 1.3f);
        }
    }
    if (around.flower_x) add(12, 1.2f);
    if (around.bird != nullptr) {
        if (dog) add(17, 2.2f);
        else add(18, 2.2f);
        add(18, 0.8f);
    }
    if (around.butterfly != nullptr) add(19, dog ? 1.5f : 3.5f);
    if (!around.climbable.empty()) add(16, dog ? 0.9f : 3.2f);
    if (home_of(w, p.kind) != nullptr) add(20, 0.8f);
    if (around.friend_pet != nullptr) {
        add(13, 1.6f);
        if (around.friend_pet->state == Walk) add(14, 1.2f);
        if (std::fabs(around.friend_pet->x - p.x) <= 220.0f) add(15, 0.9f);
    }
    return n;
}

// Sends the pet to a random ledge point of the set; true when a jump started.
template <class Keep>
bool wander(World& w, Pet& p, Keep keep) {
    const auto at = random_ledge_point(w, keep);
    if (at && Pet::go_to(w, p, at->surface, at->offset)) return true;
    p.timer = 1.0f;
    return false;
}

// Walks to a point near the friend and starts the activity there (0 none).
void join_friend(Pet& p, const Surface& s, float x, std::uint8_t activity) {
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
    return s != nullptr && s->seen != 0 && rel_x >= 0.0f && rel_x <= s->w && s->spans_contain(s->x + rel_x);
}

}  // namespace

bool Pet::choose_action(World& w, Pet& p, Surface& s) {
    const Surroundings around = look_around(w, p, s);
    std::array<Candidate, 24> all{};
    const std::size_t count = list_candidates(w, p, around, all);
    std::array<Candidate, 24> kept{};
    std::size_t n = 0;
    float total = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(p.history.begin(), p.history.end(), all[i].action) != p.history.end()) continue;
        kept[n++] = all[i];
        total += all[i].weight;
    }
    float r = total * w.next_f32();
    std::uint8_t action = kept[0].action;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i].weight >= r) {
            action = kept[i].action;
            break;
        }
        r -= kept[i].weight;
    }
    std::rotate(p.history.rbegin(), p.history.rbegin() + 1, p.history.rend());
    p.history[0] = action;

    switch (action) {
    case 1: {
        const float to = p.rel_x + 400.0f * w.next_f32() - 200.0f;
        if (lies_on(&s, to)) {
            p.goal_x = to;
            p.state = Walk;
        }
        p.timer = 3.0f + 4.0f * w.next_f32();
        return false;
    }
    case 2:
        p.state = Sit;
        p.timer = 3.0f + 5.0f * w.next_f32();
        return false;
    case 3:
        p.state = Stand;
        p.timer = 1.5f + 1.5f * w.next_f32();
        return false;
    case 4: return wander(w, p, [](const Surface& c) { return is_window_id(c.id); });
    case 5: return wander(w, p, [&](const Surface& c) { return c.id != p.surface; });
    case 6: start_activity(p, 6); return false;
    case 7: start_activity(p, 3); return false;
    case 8:
        p.zoomies = 3 + static_cast<std::uint32_t>(w.next_u64() % 3);
        show(p, Expression::Exclaim, 0.8f);
        p.timer = 1.0f;
        return false;
    case 9: start_activity(p, 1); return false;
    case 10: start_activity(p, 2); return false;
    case 11: start_activity(p, 4); return false;
    case 12:
        if (around.flower_x) {
            p.goal_x = *around.flower_x - 14.0f * p.facing - s.x;
            p.state = Walk;
            p.pending_activity = 5;
            p.timer = 6.0f;
        } else {
            p.timer = 1.0f;
        }
        return false;
    case 13:
    case 14:
    case 15: {
        const Pet* f = around.friend_pet;
        if (f == nullptr) {
            p.timer = 1.0f;
            return false;
        }
        const float side = p.x < f->x ? -1.0f : 1.0f;
        if (action == 13) join_friend(p, s, f->x + 26.0f * side, 9);
        else if (action == 14) join_friend(p, s, f->x - 28.0f * f->facing, 0);
        else join_friend(p, s, f->x + 20.0f * side, 10);
        return false;
    }
    case 16:
        if (!around.climbable.empty()) {
            const std::uint64_t id = around.climbable[w.next_u64() % around.climbable.size()];
            if (Pet::jump_to_window(w, p, id)) return true;
        }
        p.timer = 1.0f;
        return false;
    case 17:
    case 18: {
        if (around.bird == nullptr) {
            p.timer = 1.0f;
            return false;
        }
        const float offset = action == 17 ? 70.0f : 110.0f;
        const float bx = around.bird->x;
        walk_to(p, s, p.x < bx ? bx - offset : bx + offset);
        p.pending_activity = action == 17 ? 12 : 11;
        p.timer = 6.0f;
        return false;
    }
    case 19:
        if (p.jump_cooldown <= 0.0f && around.butterfly != nullptr) {
            const float aim_y = around.butterfly->y + 10.0f;
            leap(p, (around.butterfly->x - p.x) / 0.42f, std::max((aim_y - p.y - 79.38f) / 0.42f, -700.0f));
            p.jump_cooldown = 1.0f;
            show(p, Expression::Exclaim, 0.8f);
            return true;
        }
        p.timer = 1.0f;
        return false;
    case 20:
        if (const PetHome* h = home_of(w, p.kind)) {
            p.target = PetTarget{h->surface, h->x};
            p.sleep_on_arrival = 0;
            p.pending_activity = 9;
        }
        p.timer = 1.0f;
        return false;
    default: p.timer = 1.0f; return false;
    }
}

std::optional<PetTarget> Pet::pick_destination(World& w, std::uint8_t kind) {
    if (const PetHome* h = home_of(w, kind); h != nullptr && lies_on(w.find_surface(h->surface), h->x)) {
        if (w.next_f32() < 0.8f) return PetTarget{h->surface, h->x};
    }
    for (const Pet& o : w.pet_others) {
        if (o.state != Sleep && o.state != Settle) continue;
        const float side = w.next_f32() >= 0.5f ? -26.0f : 26.0f;
        const Surface* os = w.find_surface(o.surface);
        if (lies_on(os, o.rel_x + side)) return PetTarget{o.surface, o.rel_x + side};
        if (lies_on(os, o.rel_x - side)) return PetTarget{o.surface, o.rel_x - side};
        break;
    }
    // Beside a grown plant (not the small window kind): counted first, then the chosen one found.
    auto for_each_spot = [&](auto&& visit) {
        for (const Surface& s : w.surfaces) {
            if (s.seen == 0) continue;
            for (const Plant& pl : s.plants) {
                if (!(pl.growth > 0.4f) || pl.kind == 3) continue;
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
    if (spots > 0 && w.next_f32() < 0.7f) {
        std::size_t pick = static_cast<std::size_t>(w.next_u64() % spots);
        std::optional<PetTarget> chosen;
        for_each_spot([&](std::uint64_t id, float rel) {
            if (pick-- != 0) return false;
            chosen = PetTarget{id, rel};
            return true;
        });
        return chosen;
    }
    if (w.next_f32() < 0.5f) {
        const auto at = random_ledge_point(w, [](const Surface& c) { return is_window_id(c.id); });
        if (at) return PetTarget{at->surface, at->offset};
    }
    return std::nullopt;
}

}  // namespace verdel
