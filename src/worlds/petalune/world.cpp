// The World record's construction, the inputs and status, the surfaces with their free spans
// and petal piles, and the small operations that add petals and kick them off a pile.
#include "worlds/petalune/world.h"

#include <algorithm>
#include <cmath>

namespace petalune {

namespace {

// An index past the end reads as 0, so the interpolation below slopes from the last cell to
// nothing, and an empty pile is flat.
float cell_at(const std::vector<float>& cells, std::size_t i) { return i < cells.size() ? cells[i] : 0.0f; }

// The interpolated depth of cells laid from left_x at the absolute x.
float depth_in(const std::vector<float>& cells, float left_x, float ax) {
    const float u = (ax - left_x) / PILE_CELL;
    // Written as a negated test so that a NaN position is turned away too, along with anything
    // left of the first cell.
    if (!(u >= 0.0f)) return 0.0f;
    const float fl = std::floor(u);
    const std::size_t i = tx::saturate_cast<std::size_t>(fl);
    const float a = cell_at(cells, i), b = cell_at(cells, i + 1);
    // With cells[1] = 2 and cells[2] = 4, a point 6 DIPs from left_x has u = 1.5 and depth 2 + 0.5
    // * 2 = 3.
    return a + (u - fl) * (b - a);
}

}  // namespace

std::size_t pile_cells(float w) {
    const auto whole = tx::saturate_cast<std::size_t>(std::ceil(static_cast<double>(w) / PILE_CELL));
    // A width of 100 gives 25 + 2 = 27 cells and a width of 0 gives 1 + 2 = 3. The spare cells let
    // the depth at the right edge interpolate between two real cells.
    return std::min(std::max<std::size_t>(whole, 1), MAX_PILE_CELLS - 2) + 2;
}

float Surface::pile_depth(float ax) const { return depth_in(pile, x, ax); }

std::optional<float> Surface::depth_at(std::span<const Surface> surfaces, std::uint64_t id, float ax) {
    for (const Surface& s : surfaces)
        if (s.id == id) return s.y - 0.5f * s.pile_depth(ax);
    return std::nullopt;
}

// Reads the surface's present x and w as the place where the old cells lie, so the caller must not
// have moved them to the new rectangle yet.
void Surface::resize_pile(const tx::WindowRect& rect, std::vector<PileSpill>& spills) {
    const float x0 = x, w0 = w;
    std::vector<float> old = std::move(pile);
    x = rect.x;
    y = rect.y;
    w = rect.w;
    h = rect.h;
    pile.assign(pile_cells(rect.w), 0.0f);
    for (std::size_t i = 0; i < pile.size(); ++i) {
        const float X = rect.x + PILE_CELL * static_cast<float>(i);
        // Cells beyond the old extent stay at 0. With the left edge going from 100 to 90, new cell
        // 3 lies at 102 and reads halfway between old cells 0 and 1.
        if (x0 <= X && X <= x0 + w0) pile[i] = depth_in(old, x0, X);
    }
    for (std::size_t j = 0; j < old.size(); ++j) {
        const float v = old[j];
        // Only old cells deeper than 0.6 can spill; a thinner layer outside the new extent just
        // disappears.
        if (!(v > 0.6f)) continue;
        const float X = x0 + PILE_CELL * static_cast<float>(j);
        if (X < rect.x)
            spills.push_back(PileSpill{rect.x - 3.0f, rect.y, v, -1.0f});
        else if (X > rect.x + rect.w)
            spills.push_back(PileSpill{rect.x + rect.w + 3.0f, rect.y, v, 1.0f});
    }
    settle_timer = 1.8f;
}

// Both ends are inclusive. Where the slack makes two spans match, the earlier one wins; the result
// is a copy, so a later relayout does not change it.
std::optional<Span> span_holding(const Surface& s, float x, float slack) {
    for (const Span& sp : s.spans)
        if (sp.x0 - slack <= x && x <= sp.x1 + slack) return sp;
    return std::nullopt;
}

// --- construction ---------------------------------------------------------------------------

World World::create(float width, float height, std::uint64_t seed) {
    World w;
    w.common.start(width, height, seed, [width](Surface& ground) { ground.pile.assign(pile_cells(width), 0.0f); });
    // Before the first span computation the ground has no free span, so no scenery stands
    // yet: the step's first scenery check places it.
    w.place_scenery();
    w.relayout();
    return w;
}

const Surface* World::find_seen_surface(std::uint64_t id) const {
    for (const Surface& s : common.surfaces)
        if (s.id == id && s.seen) return &s;
    return nullptr;
}

// The pointer leads into the ninjas vector, so adding or removing a ninja can invalidate it; keep
// the id across such calls and look it up again.
Ninja* World::find_ninja(std::uint32_t id) {
    return tx::find_by_id(ninjas, id);
}

const Ninja* World::find_ninja(std::uint32_t id) const {
    return tx::find_by_id(ninjas, id);
}

void World::remove_ninja(std::size_t i) {
    if (i >= ninjas.size()) return;
    // The hold is checked before the erase because the id is read from the entry. Afterwards the
    // later ninjas move down one index, which a loop over them must allow for.
    if (common.hold.holds(Hold::Ninja, ninjas[i].id)) common.hold.clear();
    ninjas.erase(ninjas.begin() + static_cast<std::ptrdiff_t>(i));
}

// --- inputs and status ----------------------------------------------------------------------

void World::inputs_changed(const tx::FrameInputs&) {
    if (!ninjas_on()) {
        // Everything of the ninjas goes with them, so that nothing stands frozen in the air
        // and no parade keeps sending marchers until the next scan empties them.
        ninjas.clear();
        shurikens.clear();
        masks.clear();
        marchers.clear();
        slashes.clear();
        rings.clear();
        afterimages.clear();
        parade_timer = 0.0f;
        marcher_countdown = 0.0f;
        common.hold.clear();
    }
}

tx::StatusNumbers World::status() const {
    tx::StatusNumbers n{};
    n[static_cast<std::size_t>(Status::Gusts)] = gusts;
    n[static_cast<std::size_t>(Status::FlyPasts)] = fly_pasts;
    n[static_cast<std::size_t>(Status::ShurikenThrown)] = shuriken_thrown;
    n[static_cast<std::size_t>(Status::Ninjas)] = ninjas.size();
    n[static_cast<std::size_t>(Status::DriftPercent)] = drift_percent();
    return n;
}

std::uint32_t World::drift_percent() const {
    const float cap = (0.8f + 0.2f * static_cast<float>(amount())) * (pile_mode == 1 ? 9.0f : 10.0f);
    double sum = 0.0;
    std::size_t counted = 0;
    for (const Surface& s : common.surfaces) {
        // Unseen or fully covered surfaces are left out of the average altogether instead of
        // counting as bare.
        if (!s.seen || s.spans.empty()) continue;
        double mean = 0.0;
        if (!s.pile.empty()) {
            for (const float c : s.pile) mean += c;
            mean /= static_cast<double>(s.pile.size());
        }
        sum += mean / cap;
        ++counted;
    }
    if (counted == 0) return 0;
    // With a cap of 9, surfaces averaging 4.5 and 0 give (0.5 + 0) / 2, or 25 percent. The limit
    // of 1 applies to the average, so a surface over the cap can make up for a bare one.
    return tx::saturate_cast<std::uint32_t>(std::min(sum / static_cast<double>(counted), 1.0) * 100.0);
}

// --- surfaces -------------------------------------------------------------------------------

void World::set_windows(std::span<const tx::WindowRect> rects) {
    std::vector<PileSpill>& spills = scratch.spills;
    spills.clear();
    tx::track_windows_into(
        common.surfaces, common.windows, rects, common.clock, SURFACE_RULES,
        [](Surface& s) { s.pile.assign(pile_cells(s.w), 0.0f); },
        [&](Surface& s, const tx::WindowRect& before, bool) {
            // A width change of half a DIP or less is treated as a plain move, without resampling.
            if (std::fabs(s.w - before.w) > 0.5f) {
                float total = 0.0f;
                for (const float c : s.pile) total += c;
                if (total > 0.5f) {
                    const tx::WindowRect now{s.id, s.x, s.y, s.w, s.h};
                    // The surface already has its new rectangle here, so the old x and w are put
                    // back for resize_pile to locate the old cells; it then applies `now`.
                    s.x = before.x;
                    s.w = before.w;
                    s.resize_pile(now, spills);
                }
            }
            // A move keeps the cells: the pile rides on the window.
            s.pile.resize(pile_cells(s.w), 0.0f);
        });
    relayout();
    shed_moved_pile(spills);
}

void World::window_closed(std::uint64_t id) {
    std::optional<Surface> gone = tx::take_closed(common.surfaces, id);
    if (!gone) return;
    int budget = 260;
    for (std::size_t j = 0; j < gone->pile.size() && budget > 0; ++j) {
        const float v = gone->pile[j];
        if (!(v >= 0.6f)) continue;
        // About one cell in ten sheds nothing. The budget and this draw are spent before the
        // screen test, so cells outside the monitor use them up too.
        if (common.rng.next_f32() >= 0.9f) continue;
        --budget;
        const float X = gone->x + PILE_CELL * static_cast<float>(j);
        if (!(X >= 0.0f && X <= common.width)) continue;
        const float vx = 2.6f * (100.0f * common.rng.next_f32() - 50.0f);
        const float vy = -2.6f * (90.0f * common.rng.next_f32() + 20.0f);
        spawn_petal(X, gone->y - v, vx, vy);
    }
    // The window took the ninjas' ledge with it; they find that out at their next ledge test.
}

void World::refit_ground(Surface& ground) { ground.pile.resize(pile_cells(common.width), 0.0f); }

void World::relayout() { tx::expose_all_spans(common.surfaces, common.windows, common.width, common.height, SURFACE_RULES); }

void World::shed_moved_pile(std::span<const PileSpill> spills) {
    int budget = 90;
    for (const PileSpill& sp : spills) {
        // An amount of 3 gives 2 petals and anything above 4 gives 3; zero, negative or NaN
        // amounts give none.
        const int k = sp.amount > 0.0f ? static_cast<int>(std::min(std::ceil(sp.amount / 2.0f), 3.0f)) : 0;
        for (int i = 0; i < k; ++i) {
            if (budget == 0) return;
            --budget;
            // The draws are named first because C++ leaves the evaluation order of function
            // arguments open, and the same seed must give the same petals.
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
            spawn_petal(sp.x, sp.y, 0.3f * wind + sp.dir * (50.0f + 150.0f * r1), -(70.0f + 180.0f * r2));
        }
    }
}

void World::push_particle(const Particle& p) {
    if (particles.size() >= MAX_PARTICLES) return;
    particles.push_back(p);
    // Taken from the phase at this point, so a caller must set the phase before pushing and need
    // not fill in these two.
    particles.back().phase_sin = std::sin(p.phase);
    particles.back().phase_cos = std::cos(p.phase);
}

// All draws come before push_particle can refuse the petal, so a full list does not shift the
// random sequence. A petal takes one float more than a leaf, for its tint.
void World::spawn_petal(float x, float y, float vx, float vy) {
    const bool leaf = common.rng.chance(0.09f);
    const float r2 = common.rng.next_f32();
    const float size = 2.0f * r2 + (leaf ? 4.6f : 3.6f);
    Particle p;
    if (leaf) {
        p.tint = static_cast<std::uint8_t>(6 + (common.rng.next_state() & 1));
    } else {
        const float r3 = common.rng.next_f32();
        const std::uint64_t s = common.rng.next_state();
        // About 84 percent of petals get tints 0 to 3, the rest 4 or 5.
        p.tint = static_cast<std::uint8_t>(r3 >= 0.16f ? (s & 3) : 4 + (s & 1));
    }
    p.angle = tx::TWO_PI * common.rng.next_f32();
    p.spin = 12.0f * common.rng.next_f32() - 6.0f;
    p.phase = tx::TWO_PI * common.rng.next_f32();
    p.start(x, y, vx, vy, size, 99.0f);
    p.nearness = 1.0f;
    p.kind = leaf ? ParticleKind::Leaf : ParticleKind::Petal;
    push_particle(p);
}

void World::kick_pile(std::uint64_t id, float x, float push, std::uint64_t count, float strength) {
    Surface* s = find_surface(id);
    if (s == nullptr || s->pile.empty()) return;
    const float u = (x - s->x) / PILE_CELL;
    if (!(u >= 0.0f)) return;
    const float d = s->pile_depth(x);
    if (!(d >= 1.0f)) return;
    const std::size_t cells = s->pile.size();
    const std::size_t i = std::min(tx::saturate_cast<std::size_t>(std::floor(u)), cells - 1);
    // Thins up to five cells around x by 7 percent, once per kick whatever the count. The test on
    // i keeps the unsigned subtraction from wrapping at the left end.
    for (std::size_t c = i >= 2 ? i - 2 : 0; c < std::min(i + 3, cells); ++c) s->pile[c] *= 0.93f;
    // Uses the depth measured before the thinning, so the petals start just above the old top of
    // the pile.
    const float top = s->y - d - 1.0f;
    for (std::uint64_t k = 0; k < count; ++k) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        // Petals fly mostly against the kicker's facing: with push 1 and strength 1, vx lies
        // between -100 and 20.
        const float vx = (60.0f * r2 - 30.0f) - push * strength * (60.0f * r1 + 10.0f);
        const float vy = -strength * (90.0f * r3 + 40.0f);
        spawn_petal(x - 5.0f + 10.0f * r4, top, vx, vy);
    }
}

void World::ninja_ledges(std::vector<Ledge>& out) const {
    out.clear();
    for (const Surface& s : common.surfaces) {
        if (!s.seen || s.id == GROUND_ID) continue;
        for (const Span& sp : s.spans)
            if (sp.x1 - sp.x0 > 70.0f) out.push_back(Ledge{s.id, sp.x0, sp.x1});
    }
    // The ground serves only when no window top offers a ledge, and then its spans count whatever
    // their width.
    if (!out.empty()) return;
    if (const Surface* g = find_surface(GROUND_ID))
        for (const Span& sp : g->spans) out.push_back(Ledge{g->id, sp.x0, sp.x1});
}

}  // namespace petalune
