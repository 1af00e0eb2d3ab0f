// The saloon and the barrel. Units: (u, v) from the foot's middle, v up, scaled by k (widths,
// radii and letters too).
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// Pushes the saloon front and a barrel into a mesh as flat shapes, back to front, so that what
// comes later lies over what came before. draw_saloon first turns the pose and the clock into a
// lamp level, a door angle and the lamp's sideways position, which the sections after it read.
// Both drawing functions place their shapes through a Sketch of their own; the shadow and the
// sign's letters go to the mesh directly, in screen units.
constexpr Rgba GLOW{1.0f, 0.72f, 0.3f, 0.55f};  // the warm light of the lamp and the windows

// A pane of glass (or the doorway) as a fan over its four corners.
void pane(const Sketch& s, float cu, float cv, float half_w, float top, float bottom, Rgba centre, Rgba rim) {
    // The first corner names Vec2 because a bare brace there would be read as the array's own
    // inner list. The corners run round in order, as a fan needs.
    const std::array<Vec2, 4> rim_pts = {Vec2{cu - half_w, top}, {cu + half_w, top}, {cu + half_w, bottom},
                                         {cu - half_w, bottom}};
    s.fan({cu, cv}, rim_pts, centre, rim);
}

}  // namespace

void draw_saloon(Mesh& m, float outline, float x, float y, float k, const SaloonPose& pose, float night, float warmth,
                 double time, float seed) {
    auto tinted = [&](float r, float g, float b) { return tint(rgb(r, g, b), night, warmth); };
    const Rgba W = tinted(0.58f, 0.4f, 0.25f), D = tinted(0.3f, 0.19f, 0.11f), G = tinted(0.15f, 0.09f, 0.05f);
    const Rgba door_wood = tinted(0.46f, 0.3f, 0.18f), B = tinted(0.48f, 0.32f, 0.2f);
    // With lamp at 1, a flicker of 0 gives 0.82 and a flicker of 1 gives 1. The clamp keeps L
    // usable as a blend weight and an alpha.
    const float L = clamp01(pose.lamp * (0.82f + 0.18f * pose.flicker));
    // A leaf turns at most 1.25 radians, about 72 degrees, so even wide open it keeps some visible
    // width.
    const float theta = 1.25f * clamp01(pose.doors);
    const float e = 3.5f * std::sin(theta);
    // In still air the lamp swings 2.4 units either side of -62; a wind of 1 moves that middle to
    // -42. The seed shifts the phase of the swing.
    const float hx = -62.0f + 20.0f * (pose.wind + 0.12f * std::sin(tx::clock_angle(1.7 * time) + seed));
    const Sketch s{m, outline, Place{x, y, k, 1.0f, -1.0f}};

    // shadow
    {
        const Vec2 c = s.p.at(0.0f, -1.0f);
        tx::push_ellipse(m, outline, c.x, c.y, 92.0f * k, 5.0f * k, 0.0f, at_alpha(rgb(0.05f, 0.03f, 0.02f), 0.28f), 20);
    }
    // front wall, boards and weather streaks
    s.quad({-70, 86}, {70, 86}, {70, 0}, {-70, 0}, shade(1.12f, W), shade(1.12f, W), shade(0.8f, W), shade(0.8f, W));
    for (int i = 0; i < 29; ++i) {
        const float u = -70.0f + 5.0f * static_cast<float>(i);
        s.line(u, 86.0f, u, 0.0f, 0.6f, at_alpha(G, 0.35f));
    }
    for (int i = 0; i < 4; ++i) {
        // The streaks depend on the seed and i alone, so they stay put from frame to frame.
        // 704.097 is nine steps of 78.233, so with four streaks no b is hashed from an a's input.
        const float a = hash01(12.9898f * seed + 78.233f * static_cast<float>(i));
        const float b = hash01(12.9898f * seed + 78.233f * static_cast<float>(i) + 704.097f);
        s.line(-70.0f + 140.0f * a, 77.4f, -68.0f + 140.0f * a, 17.2f * b, 1.4f, at_alpha(G, 0.12f));
    }
    // false front, its boards and the trim
    {
        static constexpr Vec2 FRONT[] = {{-76, 86},  {76, 86},   {76, 104},  {62, 104},  {62, 112},  {34, 112},
                                         {34, 121},  {-34, 121}, {-34, 112}, {-62, 112}, {-62, 104}, {-76, 104}};
        // The stepped outline is not convex. The fan covers it without overlap because its centre,
        // at v = 100, lies below the lowest step at 104; a centre above that would fold triangles
        // over the notches.
        s.fan({0, 100}, FRONT, shade(1.15f, W), shade(0.82f, W));
        for (int i = 0; i < 30; ++i) {
            const float u = -76.0f + 5.1f * static_cast<float>(i);
            // Each board stops one unit under its own step: u = -65.8 gives 103, u = -60.7 gives
            // 111 and u = -30.1 gives 120.
            const float top = std::fabs(u) < 34.0f ? 120.0f : (std::fabs(u) < 62.0f ? 111.0f : 103.0f);
            s.line(u, top, u, 86.0f, 0.55f, at_alpha(D, 0.32f));
        }
        s.line(-78, 86, 78, 86, 3.0f, shade(1.25f, D));
        s.line(-78, 104, -60, 104, 2.0f, shade(1.3f, D));
        s.line(60, 104, 78, 104, 2.0f, shade(1.3f, D));
        s.line(-36, 121.5f, 36, 121.5f, 2.2f, shade(1.3f, D));
    }
    // the sign
    {
        static constexpr Vec2 BOARD[] = {{-46, 114}, {46, 114}, {46, 92}, {-46, 92}};
        s.fan({0, 103}, BOARD, tinted(0.52f, 0.12f, 0.1f), tinted(0.3f, 0.06f, 0.06f));
        s.frame(BOARD, 1.8f, tinted(0.92f, 0.74f, 0.3f));
        // The text takes screen units with y down, so v = 110 becomes y - 110k. Letters of height
        // 15 advance 13.2 and the last is 9.3 wide: 5 * 13.2 + 9.3 = 75.3, half of which is the
        // 37.65 that centres the word. Another text or size needs a new offset.
        draw_stroke_text(m, outline, "SALOON", x - 37.65f * k, y - 110.0f * k, 15.0f * k, 2.0f * k,
                         tinted(0.98f, 0.84f, 0.4f));
    }
    // upper windows with curtains, glowing when lit
    {
        const Rgba glass = tinted(0.36f, 0.44f, 0.52f), lit = rgb(1.0f, 0.78f, 0.38f);
        const Rgba P = blend(glass, lit, L);
        const Rgba curtain = tinted(0.7f, 0.18f, 0.18f);
        for (const float cx : {-42.0f, 42.0f}) {
            pane(s, cx, 68.0f, 13.0f, 80.0f, 57.0f, shade(1.08f, P), shade(0.78f, P));
            s.line(cx, 80, cx, 57, 1.2f, D);
            s.line(cx - 13.0f, 68.5f, cx + 13.0f, 68.5f, 1.2f, D);
            const std::array<Vec2, 4> f = {Vec2{cx - 14.0f, 81}, {cx + 14.0f, 81}, {cx + 14.0f, 56}, {cx - 14.0f, 56}};
            s.frame(f, 2.0f, shade(1.2f, D));
            s.quad({cx - 12.5f, 79}, {cx - 4.0f, 79}, {cx - 6.0f, 60}, {cx - 12.5f, 60}, curtain, curtain,
                   shade(0.7f, curtain), shade(0.7f, curtain));
            s.quad({cx + 12.5f, 79}, {cx + 4.0f, 79}, {cx + 6.0f, 60}, {cx + 12.5f, 60}, curtain, curtain,
                   shade(0.7f, curtain), shade(0.7f, curtain));
            if (L > 0.05f) s.glow(cx, 68.0f, 30.0f, times(0.32f * L, GLOW));
        }
    }
    // lower windows; patrons show behind them once the lamp is well lit
    {
        const Rgba glass = tinted(0.3f, 0.36f, 0.44f), lit = rgb(1.0f, 0.76f, 0.34f);
        const Rgba Q = blend(glass, lit, L);
        for (int i = 0; i < 2; ++i) {
            const float fi = static_cast<float>(i);
            const float cx = i == 0 ? -48.0f : 48.0f;
            pane(s, cx, 22.0f, 14.0f, 34.0f, 10.0f, shade(1.08f, Q), shade(0.76f, Q));
            if (L > 0.2f) {
                // The figure sways at most 3 units and its widest part reaches 6 to each side, so
                // it stays within 9 of the middle, inside the pane's 14. The index gives each
                // window its own phase and rate.
                const float px = cx + 3.0f * std::sin(2.0f * fi + tx::clock_angle((1.1 + 0.4 * i) * time));
                const Rgba patron = at_alpha(rgb(0.1f, 0.06f, 0.04f), 0.8f * L);
                s.disc(px, 23.0f, 3.8f, patron, patron, 10);
                s.quad({px - 4.5f, 19}, {px + 4.5f, 19}, {px + 5.0f, 10}, {px - 5.0f, 10}, patron);
                s.quad({px - 6.0f, 26}, {px + 6.0f, 26}, {px + 4.0f, 28}, {px - 4.0f, 28}, patron);
                s.glow(cx, 22.0f, 34.0f, times(0.3f * L, GLOW));
            }
            s.line(cx, 34, cx, 10, 1.2f, D);
            s.line(cx - 14.0f, 22, cx + 14.0f, 22, 1.2f, D);
            const std::array<Vec2, 4> f = {Vec2{cx - 15.0f, 35}, {cx + 15.0f, 35}, {cx + 15.0f, 9}, {cx - 15.0f, 9}};
            s.frame(f, 2.0f, shade(1.2f, D));
        }
    }
    // the doorway, the figures inside and the light through the doors
    {
        const Rgba dark = tinted(0.16f, 0.1f, 0.07f), lit = rgb(1.0f, 0.7f, 0.3f);
        const float mm = 0.45f + 0.55f * L;
        const Rgba I = blend(dark, lit, mm);
        pane(s, 0.0f, 20.0f, 15.0f, 36.0f, 3.0f, shade(1.1f, I), shade(0.6f, I));
        const Rgba fig = at_alpha(rgb(0.08f, 0.05f, 0.04f), 0.85f);
        s.quad({-12, 14}, {-2, 14}, {-2, 4}, {-12, 4}, fig);
        s.disc(7.0f + 1.5f * wave(0.7 * time), 25.0f, 3.4f, fig, fig, 10);
        s.quad({3, 22}, {11, 22}, {11.5f, 4}, {2.5f, 4}, fig);
        s.quad({4, 27}, {10, 27}, {9, 29}, {5, 29}, fig);
        // Open doors let light out even when the lamp is off: L = 0 with doors above 0.05 still
        // gives a strength of 0.3.
        if (L > 0.05f || pose.doors > 0.05f)
            s.glow(0.0f, 20.0f, 38.0f, times(clamp01(0.3f + 0.3f * L), Rgba{1.0f, 0.7f, 0.28f, 0.55f}));
    }
    // the swinging doors, left leaf then right
    {
        static constexpr float SLAT_TILT[5] = {5.0f / 6.0f, 2.0f / 3.0f, -0.5f, -1.0f / 3.0f, -1.0f / 6.0f};
        for (const float sigma : {-1.0f, 1.0f}) {
            // The hinge edge uh stays 15 units from the middle while the free edge ue moves
            // towards it: shut, ue is 0 and the leaves meet; at 1.25 radians it is about 10.3 out.
            const float uh = 15.0f * sigma, ue = 15.0f * sigma - 15.0f * sigma * std::cos(theta);
            // The free edge grows by e above and below, up to about 3.3 units, which makes the
            // leaf seem to swing towards the viewer.
            const std::array<Vec2, 4> leaf = {Vec2{uh, 30}, {ue, 30.0f + e}, {ue, 10.0f - e}, {uh, 10}};
            s.fan({(uh + ue) * 0.5f, 20.0f}, leaf, shade(1.1f, door_wood), shade(0.72f, door_wood));
            for (int j = 0; j < 5; ++j) {
                const float v = 30.0f - 10.0f * static_cast<float>(j + 1) / 3.0f;
                s.line(uh, v, ue, v + SLAT_TILT[j] * 0.3f * e, 0.8f, at_alpha(D, 0.8f));
            }
            s.line(uh, 30, uh, 10, 1.6f, shade(1.3f, D));
        }
    }
    // boardwalk, porch posts and roof, balcony
    s.quad({-84, 0}, {84, 0}, {84, 4}, {-84, 4}, shade(0.8f, B), shade(0.8f, B), shade(1.15f, B), shade(1.15f, B));
    s.quad({-82.5f, 4}, {-77.5f, 4}, {-77.5f, 50}, {-82.5f, 50}, D, D, shade(1.2f, D), shade(1.2f, D));
    s.line(-80, 44, -71, 50, 1.6f, D);
    s.quad({77.5f, 4}, {82.5f, 4}, {82.5f, 50}, {77.5f, 50}, D, D, shade(1.2f, D), shade(1.2f, D));
    s.line(80, 44, 71, 50, 1.6f, D);
    s.quad({-86, 50}, {86, 50}, {86, 46}, {-86, 46}, shade(1.25f, D), shade(1.25f, D), shade(0.8f, D), shade(0.8f, D));
    for (int i = 0; i < 23; ++i) {
        const float u = -80.0f + 7.27f * static_cast<float>(i);
        s.line(u, 50, u, 62, 1.1f, shade(1.15f, D));
    }
    s.line(-82, 62, 82, 62, 2.4f, shade(1.3f, D));
    // the hanging lamp, swaying in the wind; its glow shows at every hour
    s.line(-62, 46, hx, 42, 0.8f, D);
    // The body slides with hx but does not tilt; the cord's upper end stays at -62, so only the
    // cord slants.
    s.quad({hx - 3.0f, 42}, {hx + 3.0f, 42}, {hx + 3.5f, 34}, {hx - 3.5f, 34}, tinted(0.2f, 0.2f, 0.2f),
           tinted(0.2f, 0.2f, 0.2f), tinted(0.95f, 0.72f, 0.3f), tinted(0.95f, 0.72f, 0.3f));
    s.glow(hx, 38.0f, 14.0f + 6.0f * pose.flicker, times(clamp01(0.25f + 0.45f * L), GLOW));
    // the brass knob
    s.disc(60.0f, 40.0f, 4.2f, tinted(0.95f, 0.8f, 0.35f), tinted(0.7f, 0.5f, 0.15f), 12);
}

void draw_barrel(Mesh& m, float outline, float x, float y, float k, float night, float warmth) {
    const Sketch s{m, outline, Place{x, y, k, 1.0f, -1.0f}};
    const Rgba Wb = tint(rgb(0.52f, 0.34f, 0.2f), night, warmth);
    static constexpr Vec2 BODY[] = {{-7.5f, 2}, {-9, 9},  {-9.6f, 17}, {-9, 25}, {-7.5f, 31},
                                    {7.5f, 31}, {9, 25},  {9.6f, 17},  {9, 9},   {7.5f, 2}};
    s.fan({0, 16}, BODY, shade(1.2f, Wb), shade(0.7f, Wb));
    const Rgba hoop = tint(rgb(0.22f, 0.2f, 0.2f), night, warmth);
    // Each hoop is wider than the body at its height, so its ends stand out: at v = 20 the body
    // reaches 9.375 to a side and the hoop 9.5714.
    static constexpr Vec2 HOOPS[] = {{26, 9.2286f}, {20, 9.5714f}, {9, 9.4f}, {4, 9.1143f}};  // (v, half width)
    for (const Vec2 h : HOOPS) s.line(-h.y, h.x, h.y, h.x, 1.6f, hoop);
    // The staves' grain is not tinted: it stays as dark at night.
    const Rgba stave = at_alpha(rgb(0.15f, 0.09f, 0.05f), 0.35f);
    for (const float c : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) s.line(c, 30.0f, 1.05f * c, 3.0f, 0.5f, stave);
    // The highlight down the left side goes from 0.2 at no warmth to 0.4 at full warmth and, like
    // the grain, ignores night.
    const float h = clamp01(0.2f + 0.2f * warmth);
    s.line(-8.5f, 28.0f, -8.8f, 6.0f, 1.4f, at_alpha(rgb(1.0f, 0.85f, 0.6f), h));
}

}  // namespace dustmere
