// One frame of the world: the step time, the clock, the wind with its gusts and storms, the
// fade after a season change, auto-play, the seasonal-tree check and the visit timers, then
// every later stage in its fixed order.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

void World::step(float dt) {
    const float h = tx::clampf(speed, 0.01f, 4.0f) * tx::clampf(dt, 0.0f, 0.1f);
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
    clock += static_cast<double>(h);
    gust_left = std::max(gust_left - h, 0.0f);
    storm_left = std::max(storm_left - h, 0.0f);
    const float base = 22.0f * std::sin(tx::clock_angle(0.07 * clock)) + 9.0f * std::sin(tx::clock_angle(0.31 * clock));
    const float g = std::min(gust_left / 6.0f, 1.0f);
    const float envelope = std::max(std::min(g, 0.35f), std::min(4.0f * g * (1.0f - g), 1.0f));
    const float gust = gust_dir * 260.0f * envelope;
    const float storm = gust_dir * 110.0f * std::min(storm_left, 1.0f);
    wind_vx += (base + gust + storm - wind_vx) * std::min(1.2f * h, 1.0f);
    season_fade = std::min(season_fade + 0.25f * h, 1.0f);
}

void World::step_autoplay(float h) {
    if (!(season_fade >= 1.0f) || autoplay == 0 || !(idle_secs > 4.0f) || hand.state != HandState::Empty) return;
    autoplay_timer -= h;
    if (autoplay_timer > 0.0f) return;
    autoplay_timer = 35.0f + 60.0f * next_f32();
    const bool sleigh_allowed =
        xmas_mode == 1 || season_now == Season::Autumn || (xmas_mode == 0 && month == 12);
    std::array<std::uint8_t, AUTOPLAY_PLAYS.size()> candidates{};
    std::size_t n = 0;
    for (const std::uint8_t p : AUTOPLAY_PLAYS) {
        if ((play_seasons(p) & season_bit(season_now)) == 0) continue;
        if (p == static_cast<std::uint8_t>(Play::Flyby) && !sleigh_allowed) continue;
        candidates[n++] = p;
    }
    if (n > 0) static_cast<void>(play(candidates[pick(n)]));
}

void World::step_tree_check(float h) {
    tree_check_timer += h;
    if (!(tree_check_timer > (figures.empty() ? 1.5f : 6.0f))) return;
    tree_check_timer = 0.0f;
    bool all_snowmen = true, one_adrift = false;
    for (const Figure& f : figures) {
        all_snowmen = all_snowmen && f.kind == FigureKind::Snowman && f.built == 1;
        if (f.built == 0 && figure_anchor(f).state != Footing::Supported) one_adrift = true;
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
