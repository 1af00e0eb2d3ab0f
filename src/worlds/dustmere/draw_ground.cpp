// What lies on the ground line besides the props: soft shadows stretched to the left, the
// campfire's stones, logs and pot, and the cartoon dust cloud of a saloon brawl.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {

// Appends three separate ground-level pictures to a mesh: a soft shadow, a campfire and a brawl's
// cloud. No state is kept between calls, so the same ages and time give the same frame. The fire
// takes its glow and embers from campfire_strength, while its stones, logs and pot are drawn
// whatever that strength is. The cloud swells from its own age, and heads, boots and fists circle
// in it by time. Colours go to the mesh multiplied by their alpha.
void draw_ground_shadow(Rgba colour, Mesh& m, float outline, float x, float y, float A, float B, float C) {
    std::array<Vec2, 14> rim;
    for (int i = 0; i < 14; ++i) {
        const float th = static_cast<float>(i) * PI / 7.0f;
        // B widens the ellipse and moves it left by half as much, so it grows mostly leftward: A =
        // 10 and B = 20 reach from x - 40 to x + 20, with a half height of 3.
        rim[static_cast<std::size_t>(i)] = {x - 0.5f * B + (A + B) * std::cos(th),
                                            y - 0.6f + (2.2f + 0.04f * B) * std::sin(th)};
    }
    const float a = clamp01(C * colour.a);
    // The incoming colour is straight, so its channels are multiplied here by the final alpha.
    const Rgba centre{colour.r * a, colour.g * a, colour.b * a, a};
    // The fan's centre is shifted by 0.4 B against the rim's 0.5 B, which puts the darkest spot
    // right of the middle, nearer to x.
    fan(m, outline, {x - 0.4f * B, y - 0.4f}, rim, centre, CLEAR);
}

// Rises over the first 2 and falls over the last 3: with duration 30, ages 1 and 28.5 both give
// 0.5. If age and duration are both infinite the tail is NaN, and the rise alone counts.
float campfire_strength(float age, float duration) {
    const float tail = (duration - age) / 3.0f;
    return clamp01(std::isnan(tail) ? age * 0.5f : std::min(age * 0.5f, tail));
}

void draw_campfire(Mesh& m, float x, float b, float age, float duration, double time, const SkyLight& light) {
    const float k = campfire_strength(age, duration);
    // Two oscillations at unrelated rates are multiplied, so the flicker has no short, obvious
    // beat.
    const float g = clamp01(0.42f * k * (0.8f + 0.2f * wave(11.0 * time) * std::cos(tx::clock_angle(7.3 * time))));
    const float e = clamp01(0.5f * k);
    // The alpha is lower than the red, so the glow adds more light than it covers.
    tx::push_disc(m, 0.0f, x, b - 12.0f, 110.0f, Rgba{g, 0.55f * g, 0.18f * g, 0.55f * g}, CLEAR, 24);
    const Rgba stone_c = tint(rgb(0.52f, 0.48f, 0.46f), light), stone_r = tint(rgb(0.28f, 0.26f, 0.26f), light);
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * (40.0f * PI / 180.0f);
        tx::push_disc(m, 0.0f, x + 17.0f * std::cos(a), b - 2.0f + 5.0f * std::sin(a), 3.6f, stone_c, stone_r, 8);
    }
    const Rgba log0 = tint(rgb(0.3f, 0.18f, 0.1f), light), log1 = tint(rgb(0.2f, 0.12f, 0.07f), light);
    const Rgba ember{e, 0.5f * e, 0.15f * e, e};
    // The sides mirror each other, so the two logs cross above the middle; the ember lies on the
    // first bit of the log's low end.
    for (const float side : {1.0f, -1.0f}) {
        tx::push_tapered_segment(m, 0.0f, x + 14.0f * side, b - 2.0f, x - 12.0f * side, b - 9.0f, 5.0f, 4.0f, log0, log1);
        tx::push_segment(m, 0.0f, x + 14.0f * side, b - 2.0f, x + 12.0f * side, b - 3.0f, 4.0f, ember);
    }
    const std::array<Vec2, 4> pot = {Vec2{x + 22.0f, b - 1.0f}, {x + 32.0f, b - 1.0f}, {x + 31.0f, b - 11.0f}, {x + 23.0f, b - 11.0f}};
    fan(m, 0.0f, {x + 27.0f, b - 6.0f}, pot, tint(rgb(0.3f, 0.3f, 0.34f), light), tint(rgb(0.12f, 0.12f, 0.14f), light));
}

namespace {
// What flies out of a brawl's cloud, in turn.
enum class Flailing : std::uint8_t { Head, Boot, Fist };
}  // namespace

void draw_brawl_cloud(Mesh& m, float x, float y, float age, double time, const SkyLight& light) {
    // The negated test also turns away a NaN age.
    if (!(age < 5.7f)) return;
    const float k = std::min(1.0f, age / 0.8f);
    const float cx = x, cy = y - 32.0f;
    tx::push_disc(m, 0.0f, cx, cy, 44.0f * k, times(0.62f, tint(rgb(0.86f, 0.72f, 0.52f), light)), CLEAR, 24);
    const Rgba skin_c = tint(rgb(0.92f, 0.7f, 0.55f), light), skin_r = tint(rgb(0.72f, 0.5f, 0.38f), light);
    const Rgba leg = tint(rgb(0.3f, 0.2f, 0.15f), light);
    const Rgba boot_c = tint(rgb(0.2f, 0.12f, 0.08f), light), boot_r = tint(rgb(0.1f, 0.06f, 0.04f), light);
    const Rgba fist_c = tint(rgb(0.92f, 0.88f, 0.78f), light), fist_r = tint(rgb(0.8f, 0.76f, 0.66f), light);
    for (int i = 0; i < 6; ++i) {
        const float fm = static_cast<float>(i);
        // The six circle at rates from 3.0 to 6.5, so their spacing keeps changing.
        const float a = 1.9f * fm + tx::clock_angle((0.7 * i + 3.0) * time);
        // The distance pulses between 22 and 34, inside the cloud's radius of 44; k scales both as
        // the cloud opens.
        const float r = std::fabs(std::sin(tx::clock_angle(6.0 * time) + fm)) * 12.0f + 22.0f;
        const float ca = std::cos(a), sa = std::sin(a);
        const Vec2 p{cx + ca * r * k, cy + sa * r * 0.8f * k};
        // i % 3 follows the enum's order, so six items make two of each kind; reordering the enum
        // changes which comes first.
        switch (static_cast<Flailing>(i % 3)) {
            case Flailing::Head: tx::push_disc(m, 0.0f, p.x, p.y, 4.5f, skin_c, skin_r, 10); break;
            case Flailing::Boot:
                tx::push_segment(m, 0.0f, p.x, p.y, p.x + 8.0f * ca, p.y + 8.0f * sa, 4.0f, leg);
                tx::push_disc(m, 0.0f, p.x + 9.0f * ca, p.y + 9.0f * sa, 3.0f, boot_c, boot_r, 8);
                break;
            case Flailing::Fist: tx::push_disc(m, 0.0f, p.x, p.y, 3.6f, fist_c, fist_r, 8); break;
        }
    }
}

}  // namespace dustmere
