// The inputs, the season in force and the seasonal tree: a change of season clears what
// belongs to the old one and lets the new one fade in; in winter the Christmas state decides
// whether the fir is decorated.
#include <algorithm>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

void World::inputs_changed(const tx::FrameInputs& before) {
    const bool decided = season_ready;
    const bool christmas_before = christmas_in_force(before.settings[Setting::Xmas], before.month);
    apply_settings();
    // The first decision has just placed the tree for the Christmas state it found.
    if (decided && christmas() != christmas_before && season_now == Season::Winter) ensure_tree();
}

void World::apply_settings() {
    Season wanted = Season::Autumn;
    const std::uint8_t chosen = common.inputs.settings[Setting::Season], month = common.inputs.month;
    if (chosen == 1 || chosen == 2)
        wanted = static_cast<Season>(chosen);
    else if (month >= 1 && month <= 12)
        wanted = static_cast<Season>(MONTH_SEASON[month - 1]);

    if (!season_ready) {
        // The first decision: nothing to clear and nothing to fade from.
        season_ready = true;
        season_now = wanted;
        season_fade = 1.0f;
        for (Surface& s : common.surfaces) s.season = wanted;
        ensure_tree();
        return;
    }
    if (wanted == season_now) return;

    season_now = wanted;
    season_fade = 0.0f;
    figures.clear();
    snowballs.clear();
    flyers.clear();
    followers.clear();
    thrown_balls.clear();
    hand = Hand{};
    whirlwind.reset();
    squirrel.reset();
    yeti.reset();
    // The departed visitors take their landing, their path and the pointer's hold with them.
    yeti_drop.reset();
    yeti_trail.clear();
    common.hold.clear();
    rain_left = 0.0f;
    golden_left = 0.0f;
    storm_left = 0.0f;
    yeti_timer = 6.0f;
    squirrel_timer = 5.0f;
    gust_left = std::min(gust_left, 1.0f);
    for (Particle& p : particles) {
        switch (p.kind) {
            case ParticleKind::Snowflake:
            case ParticleKind::Leaf:
            case ParticleKind::Lump: p.life = p.age + 1.2f; break;
            case ParticleKind::Puff:
            case ParticleKind::Raindrop:
            case ParticleKind::Sparkle:
            case ParticleKind::Mote: break;
        }
    }
    ensure_tree();
}

void World::ensure_tree() {
    if (!figures.empty()) {
        if (season_now == Season::Winter && season_fade >= 1.0f)
            std::erase_if(figures, [](const Figure& f) { return !(f.built && f.kind != FigureKind::Maple); });
        else
            figures.clear();
    }
    bool fir_there = false;
    if (season_now == Season::Winter) {
        for (const Figure& f : figures) fir_there = fir_there || is_fir(f.kind);
        if (figure_drag && is_fir(figure_drag->figure.kind)) fir_there = true;
        if (figure_fall && is_fir(figure_fall->figure.kind)) fir_there = true;
    }
    if (!fir_there) {
        const FigureKind kind = season_now == Season::Autumn ? FigureKind::Maple
                                : christmas()                ? FigureKind::DecoratedFir
                                                             : FigureKind::PlainFir;
        if (const std::optional<TreeSpot> spot = pick_tree_spot()) {
            Figure f;
            f.surface_id = spot->surface;
            f.offset = spot->offset;
            f.born = common.clock;
            f.phase = 100.0f * common.rng.next_f32();
            f.kind = kind;
            f.built = false;
            const Anchor at = figure_anchor(f);
            f.last_x = at.x;
            f.last_y = at.y;
            figures.push_back(f);
        }
    }
    tree_check_timer = 0.0f;
}

std::optional<World::TreeSpot> World::pick_tree_spot() {
    const Surface* ground = find_surface(GROUND_ID);
    if (ground == nullptr || !ground->seen) return std::nullopt;
    std::size_t wide = 0;
    for (const Span& sp : ground->spans) wide += sp.x1 - sp.x0 > 120.0f ? 1 : 0;
    if (wide == 0) return std::nullopt;
    std::size_t k = common.rng.index(wide);
    for (const Span& sp : ground->spans) {
        if (!(sp.x1 - sp.x0 > 120.0f)) continue;
        if (k-- != 0) continue;
        const float lo = sp.x0 + 60.0f, hi = sp.x1 - 60.0f;
        const float x = lo + common.rng.next_f32() * (hi - lo);
        return TreeSpot{GROUND_ID, x - ground->x};
    }
    return std::nullopt;
}

}  // namespace snowleaf
