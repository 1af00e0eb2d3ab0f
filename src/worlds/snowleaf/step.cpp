// One frame of the world: the step time, the clock, the wind with its gusts and storms, the
// fade after a season change, auto-play, the seasonal-tree check and the visit timers, then
// every later stage in its fixed order.
#include <algorithm>
#include <cmath>

#include "base/autoplay.h"
#include "base/wind.h"
#include "worlds/snowleaf/world.h"

namespace snowleaf {

void World::step(float dt) {
    const float h = tx::clampf(common.inputs.speed, 0.01f, 4.0f) * tx::clampf(dt, 0.0f, 0.1f);
    step_time_and_wind(h);
    step_autoplay(h);
    step_flyers(h);
    step_tree_check(h);
    step_visit_timers(h);
    step_whirlwind(h);
    step_rain(h);
    step_golden(h);
    step_maples(h);
    step_squirrel(h);
    step_sky_fall(h);
    step_particles(h);
    step_piles(h);
    step_hand(h);
    step_snowballs(h);
    step_figures(h);
    step_carried_and_falling(h);
    step_yeti(h);
    step_followers(h);
    step_thrown_and_clumps(h);
}

void World::step_time_and_wind(float h) {
    common.clock += static_cast<double>(h);
    gust_left = std::max(gust_left - h, 0.0f);
    storm_left = std::max(storm_left - h, 0.0f);
    wind_vx = tx::ease_wind(wind_vx, tx::gusty_wind(common.clock, gust_left, storm_left, gust_dir), 1.2f, h);
    season_fade = std::min(season_fade + 0.25f * h, 1.0f);
}

void World::step_autoplay(float h) {
    const bool sleigh_allowed = christmas() || season_now == Season::Autumn;
    tx::step_autoplay<PLAYS>(
        autoplay, AUTOPLAY, common.inputs, common.rng, h, [&] { return !(season_fade >= 1.0f) || hand.state != HandState::Empty; },
        [&](const tx::PlayDef& p) {
            return (p.modes & season_bit(season_now)) != 0 && (p.id != play_id(Play::Flyby) || sleigh_allowed);
        },
        [&](std::uint8_t id) { static_cast<void>(play(id)); });
}

void World::step_tree_check(float h) {
    tree_check_timer += h;
    if (!(tree_check_timer > (figures.empty() ? 1.5f : 6.0f))) return;
    tree_check_timer = 0.0f;
    bool all_snowmen = true, one_adrift = false;
    for (const Figure& f : figures) {
        all_snowmen = all_snowmen && f.kind == FigureKind::Snowman && f.built;
        if (!f.built && figure_anchor(f).state != Footing::Supported) one_adrift = true;
    }
    if (!(figures.empty() || all_snowmen || one_adrift)) return;
    // A tree in the pointer's hand or on its way down is the tree; it is not replaced.
    if (figure_drag && is_fir(figure_drag->figure.kind)) return;
    if (figure_fall && is_fir(figure_fall->figure.kind)) return;
    ensure_tree();
}

void World::step_visit_timers(float h) {
    if (!(season_fade >= 1.0f)) return;
    if (season_now == Season::Winter && !yeti) {
        yeti_timer -= h;
        if (yeti_timer <= 0.0f) {
            yeti_timer = 5.0f;
            yeti_mischief();
        }
    }
    if (season_now == Season::Autumn && !squirrel) {
        squirrel_timer -= h;
        if (squirrel_timer <= 0.0f) {
            squirrel_timer = 5.0f;
            squirrel_dash();
        }
    }
}

}  // namespace snowleaf
