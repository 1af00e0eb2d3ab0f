// Spoked wheels: the wagon and coach wheel of wood and iron, and the train's iron wheel. Only
// the spokes turn; the rim looks the same at every angle.
#include <algorithm>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// With y downward, a growing angle runs clockwise on the screen.
Vec2 on_rim(float cx, float cy, float r, float a) { return {cx + r * std::cos(a), cy + r * std::sin(a)}; }

}  // namespace

void draw_wheel(Mesh& m, float outline, float cx, float cy, float r, float angle, Rgba wood, float night,
                float warmth, unsigned n) {
    const Rgba T = tint(rgb(0.1f, 0.1f, 0.12f), night, warmth);
    const float a = clamp01(wood.a);
    // The wood comes with plain colour and separate alpha; the result has its channels multiplied
    // by that alpha, and k changes the brightness but not the alpha.
    auto woodk = [&](float k) { return Rgba{k * wood.r * a, k * wood.g * a, k * wood.b * a, a}; };
    const Rgba felloe = woodk(1.05f);
    const float tyre_w = std::max(0.07f * r, 1.0f);
    // 28 chords close the ring, the last ending at a full turn. The wooden ring is 0.12 r wide
    // about 0.92 r, so its inner edge at 0.86 r is where the spokes end.
    for (int i = 0; i < 28; ++i) {
        const float t0 = TWO_PI * static_cast<float>(i) / 28.0f, t1 = TWO_PI * static_cast<float>(i + 1) / 28.0f;
        const Vec2 f0 = on_rim(cx, cy, 0.92f * r, t0), f1 = on_rim(cx, cy, 0.92f * r, t1);
        tx::push_segment(m, outline, f0.x, f0.y, f1.x, f1.y, 0.12f * r, felloe);
        const Vec2 r0 = on_rim(cx, cy, r, t0), r1 = on_rim(cx, cy, r, t1);
        tx::push_segment(m, outline, r0.x, r0.y, r1.x, r1.y, tyre_w, T);
    }
    const Rgba hub_end = woodk(1.15f), rim_end = woodk(0.85f);
    const float hub_w = std::max(0.12f * r, 1.4f), rim_w = std::max(0.07f * r, 0.9f);
    // With n = 0 the loop is skipped, and with it the division by n.
    for (unsigned j = 0; j < n; ++j) {
        const float phi = TWO_PI * static_cast<float>(j) / static_cast<float>(n) + angle;
        const Vec2 p0 = on_rim(cx, cy, 0.2f * r, phi), p1 = on_rim(cx, cy, 0.86f * r, phi);
        tx::push_tapered_segment(m, outline, p0.x, p0.y, p1.x, p1.y, hub_w, rim_w, hub_end, rim_end);
    }
    // Covers the spokes' inner ends, which start at this same 0.2 r.
    tx::push_disc(m, outline, cx, cy, 0.2f * r, woodk(1.25f), woodk(0.8f), 12);
    tx::push_disc(m, outline, cx, cy, 0.12f * r, Rgba{2.5f * T.r, 2.5f * T.g, 2.5f * T.b, 1.0f}, T, 10);
    // This bar ignores the angle, so it stays level while the spokes turn.
    const float gy = cy - 0.02f * r;
    tx::push_segment(m, outline, cx - 0.2f * r, gy, cx + 0.2f * r, gy, std::max(0.04f * r, 0.7f),
                     Rgba{1.28f * T.r, 1.28f * T.g, 1.28f * T.b, 0.8f});
}

void draw_train_wheel(Mesh& m, float outline, float cx, float cy, float r, float angle, float night, float warmth,
                      unsigned n) {
    const Rgba I = tint(rgb(0.16f, 0.15f, 0.16f), night, warmth);
    const Rgba S = tint(rgb(0.62f, 0.16f, 0.12f), night, warmth);
    // The floors here and for the spokes hold for the whole train: its largest wheel has r = 8.4,
    // where 0.16 r is 1.34 and 0.08 r is 0.67.
    const float rim_w = std::max(0.16f * r, 1.4f);
    for (int i = 0; i < 24; ++i) {
        const Vec2 a = on_rim(cx, cy, r, TWO_PI * static_cast<float>(i) / 24.0f);
        const Vec2 b = on_rim(cx, cy, r, TWO_PI * static_cast<float>(i + 1) / 24.0f);
        tx::push_segment(m, outline, a.x, a.y, b.x, b.y, rim_w, I);
    }
    const float spoke_w = std::max(0.08f * r, 0.9f);
    for (unsigned j = 0; j < n; ++j) {
        const Vec2 p = on_rim(cx, cy, 0.9f * r, TWO_PI * static_cast<float>(j) / static_cast<float>(n) + angle);
        tx::push_segment(m, outline, cx, cy, p.x, p.y, spoke_w, S);
    }
    // Comes last to hide the spokes' crossing at the centre.
    tx::push_disc(m, outline, cx, cy, 0.2f * r, shade(1.6f, I), I, 10);
}

}  // namespace dustmere
