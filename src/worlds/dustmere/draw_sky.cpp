// The sky of the frame (stars, the sun and its shafts of light, which follow the matching
// wallpaper's sun while it shows the town's landscape) and the tints laid over the whole screen
// (the evening glow, sandstorm haze, high-noon glare, the standoff's dark bands).
#include <algorithm>
#include <cmath>

#include "base/sky.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace dustmere {
namespace {

// Fills a mesh with the sky and with the tints that lie over the screen, all at outline width 0.
// draw_sky lays down the stars, asks town_sun where the sun's disc and shafts belong, and pushes
// those after them. draw_tints is a call of its own, driven by warmth, two timers and a standoff
// level; standoff_darkness turns a standoff's phase and clock into a level that rises to 1 and
// falls back to 0.
void screen_quad(Mesh& m, Vec2 tl, Vec2 tr, Vec2 br, Vec2 bl, Rgba top, Rgba bottom) {
    quad(m, 0.0f, tl, tr, br, bl, top, top, bottom, bottom);
}

void sun_shafts(Mesh& m, const SunShafts& fan, float len, double time) {
    const float t025 = tx::clock_angle(0.25 * time), t05 = tx::clock_angle(0.5 * time);
    for (int i = 0; i < 6; ++i) {
        const float fm = static_cast<float>(i);
        const float c = fm - 2.5f;
        const float a = fan.angle + 0.12f * c + 0.02f * std::sin(t025 + fm);
        const float flicker = std::fabs(std::sin(2.1f * fm + t05)) * 0.45f + 0.55f;
        const float a0 = flicker * fan.glare * 0.11f;
        const float ca = std::cos(a), sa = std::sin(a);
        const Vec2 origin{fan.origin.x + 28.0f * c * fan.side.x, fan.origin.y + 28.0f * c * fan.side.y};
        Vertex l0{}, s0{}, r0{};
        for (int k = 0; k <= 8; ++k) {
            const float f = static_cast<float>(k) / 8.0f;
            const Vec2 p{origin.x + ca * len * f, origin.y + sa * len * f};
            const float w = (10.0f * fm + 60.0f) * f + 14.0f;
            // Halfway along, f = 0.5 leaves about 47 percent of a0, and f = 1 leaves nothing. f
            // must not pass 1, or pow would get a negative base and return NaN.
            const float s = clamp01(a0 * std::pow(1.0f - f, 1.1f));
            const Vertex L = tx::vertex(p.x + w * sa, p.y - w * ca, CLEAR);
            const Vertex S = tx::vertex(p.x, p.y, Rgba{s, 0.86f * s, 0.5f * s, 0.55f * s});
            const Vertex R = tx::vertex(p.x - w * sa, p.y + w * ca, CLEAR);
            if (k > 0) {
                tx::push_triangle(m, 0.0f, l0, L, S);
                tx::push_triangle(m, 0.0f, l0, S, s0);
                tx::push_triangle(m, 0.0f, s0, S, R);
                tx::push_triangle(m, 0.0f, s0, R, r0);
            }
            l0 = L;
            s0 = S;
            r0 = R;
        }
    }
}

}  // namespace

TownSun town_sun(float width, float height, const FrameLight& light, const tx::WallpaperSky& wallpaper) {
    TownSun out;
    const float warmth = light.sky.warmth;
    // Here the sun's place comes from warmth alone: on a width of 1000 it goes from (880, -30) at
    // warmth 0 to (380, 40) at warmth 1. Otherwise the shafts start at the wallpaper's suns and
    // the disc flag keeps its default.
    if (wallpaper.shown == 0) {
        out.disc = light.day > 0.02f;
        out.centre = {(0.88f - 0.5f * warmth) * width, 70.0f * warmth - 30.0f};
        if (light.glare > 0.01f) out.shafts[out.fans++] = {{(0.9f - 0.5f * warmth) * width, -70.0f}, 1.35f, {1.0f, 0.0f}, light.glare};
        return out;
    }
    for (const tx::SkyBody& sun : wallpaper.suns) {
        const float glare = light.glare * tx::body_clear(sun, wallpaper.horizon);
        // The negated test also skips a glare that is NaN.
        if (!(glare > 0.01f)) continue;
        // The fan opens from the sun towards the screen's middle; each shaft starts on the side it
        // turns to, so that none crosses another below the sun.
        const float angle = tx::toward_middle(sun, width, height);
        out.shafts[out.fans++] = {{sun.x, sun.y}, angle, {-std::sin(angle), std::cos(angle)}, glare};
    }
    return out;
}

void draw_sky(Mesh& m, float width, float height, double time, const FrameLight& light, std::span<const tx::Cover> covers,
              const tx::WallpaperSky& wallpaper) {
    const float night = light.sky.night, warmth = light.sky.warmth, day = light.day;
    if (night > 0.02f) {
        for (int i = 0; i < 90; ++i) {
            // Place, size and twinkle rate are hashed from the star's number, so a star stays the
            // same from frame to frame with nothing stored.
            const float k = 12.9898f * static_cast<float>(i);
            const float x = hash01(k + 78.233f) * width, y = hash01(k + 156.466f) * height * 0.5f;
            const float q = hash01(k + 312.932f) * 1.3f + 0.6f;
            // Tests the halo's radius of 2.4q plus a margin of 1, not the core's q, so a star is
            // not dropped while its halo could still show.
            if (!tx::can_show(x, y, 2.4f * q + 1.0f, width, height, covers)) continue;
            const double rate = hash01(k + 234.699f) * 1.6 + 0.8;
            const float tw = std::sin(tx::clock_angle(rate * time) + static_cast<float>(i)) * 0.5f + 0.5f;
            tx::push_disc(m, 0.0f, x, y, 2.4f * q, times(clamp01(0.16f * night * tw), Rgba{1.0f, 0.92f, 0.8f, 0.55f}),
                          CLEAR, 24);
            const float b = clamp01((0.45f * tw + 0.55f) * night);
            dot(m, 0.0f, x, y, q, Rgba{b, 0.97f * b, 0.9f * b, b});
        }
    }
    const TownSun sun = town_sun(width, height, light, wallpaper);
    if (sun.disc) {
        const float sx = sun.centre.x, sy = sun.centre.y;
        const float a = clamp01((0.16f * warmth + 0.22f) * day);
        tx::push_disc(m, 0.0f, sx, sy, 520.0f + 120.0f * warmth,
                      times(a, Rgba{1.0f, 0.82f - 0.2f * warmth, 0.5f - 0.2f * warmth, 0.55f}), CLEAR, 24);
        tx::push_disc(m, 0.0f, sx, sy, 210.0f, times(std::min(0.3f * day, 1.0f), Rgba{1.0f, 0.92f, 0.7f, 0.55f}), CLEAR, 24);
        const float c = std::min(0.95f * day, 1.0f);
        tx::push_disc(m, 0.0f, sx, sy, 38.0f, Rgba{c, 0.97f * c, 0.85f * c, c}, CLEAR, 28);
    }
    for (int i = 0; i < sun.fans; ++i) sun_shafts(m, sun.shafts[static_cast<std::size_t>(i)], 1.3f * height, time);
}

// The levels join up if the clock restarts with each phase: 0 to 0.4 over 3, on to 1 over
// stare_time, held at 1, then back to 0 over 2.5. The min and the clamp hold the end value when a
// phase runs longer.
float standoff_darkness(StandoffPhase phase, float clock, float stare_time) {
    switch (phase) {
        case StandoffPhase::ToMarks: return 0.4f * std::min(1.0f, clock / 3.0f);
        case StandoffPhase::StareDown: return 0.4f + 0.6f * std::min(1.0f, clock / stare_time);
        case StandoffPhase::Draw:
        case StandoffPhase::Shots: return 1.0f;
        case StandoffPhase::Aftermath:
        case StandoffPhase::Finished: return clamp01(1.0f - clock / 2.5f);
    }
    return 0.0f;
}

void draw_tints(Mesh& m, float W, float H, const SkyLight& light, float storm_timer, float noon_timer, float standoff) {
    const Vec2 TL{0, 0}, TR{W, 0}, BR{W, H}, BL{0, H};
    if (light.warmth > 0.02f) {
        const float L = std::min(1.0f, 0.16f * light.warmth);
        screen_quad(m, {0, 0.45f * H}, {W, 0.45f * H}, BR, BL, CLEAR, times(L, rgb(1.0f, 0.62f, 0.28f)));
    }
    if (storm_timer > 0.0f) {
        // Ramps over 2 at either end of a span of 18: a timer of 17 or 1 gives 0.5, and between 16
        // and 2 it is 1. Above 18 the clamp gives 0.
        const float g = clamp01(std::min(0.5f * storm_timer, 0.5f * (18.0f - storm_timer)));
        const Rgba C = tint(rgb(0.86f, 0.62f, 0.36f), light);
        screen_quad(m, TL, TR, BR, BL, times(clamp01(0.12f * g), C), times(clamp01(0.26f * g), C));
    }
    if (noon_timer > 0.0f) {
        const float g = noon_strength(noon_timer);
        screen_quad(m, TL, TR, BR, BL, times(clamp01(0.1f * g), rgb(1.0f, 0.97f, 0.88f)),
                    times(clamp01(0.04f * g), rgb(1.0f, 0.95f, 0.8f)));
    }
    if (standoff >= 0.0f) {
        const Rgba K = times(clamp01(0.3f * standoff), rgb(0.06f, 0.03f, 0.02f));
        for (const float edge : {0.0f, W}) {
            // Each band is 0.22W wide, for W = 1000 from 0 to 220 and from 780 to 1000, dark at
            // the screen's edge and clear on its inner side.
            const float inner = edge == 0.0f ? 0.22f * W : 0.78f * W;
            tx::push_triangle(m, 0.0f, tx::vertex(edge, 0, K), tx::vertex(inner, 0, CLEAR), tx::vertex(inner, H, CLEAR));
            tx::push_triangle(m, 0.0f, tx::vertex(edge, 0, K), tx::vertex(inner, H, CLEAR), tx::vertex(edge, H, K));
        }
    }
}

}  // namespace dustmere
