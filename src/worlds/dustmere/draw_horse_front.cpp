// A horse seen head-on in the middle of a turn: legs stepping in place, the head drifting toward
// the side it turns to and lowering as it grazes. Lengths in units of the drawing size s.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

// Builds the horse from back to front: shadow, barrel, optional rider, legs, chest, neck, mane,
// head and forelock, so the order of the blocks decides what covers what. Points come in two
// frames: P is fixed to the foot position, while H rides on the head, which slides sideways with
// the turn and sinks with hv. Neck and mane are placed by P but stretch with the same hv, which
// keeps them in touch with the head. Nothing is kept between calls; pose, coat and light supply
// the rest.
void draw_horse_front(Mesh& m, float X, float Y, float s, float turn_to, float progress, const HorsePose& pose,
                      const HorseCoat& coat, const SkyLight& light, const Rider* rider) {
    auto lit = [&](tx::Colour c) { return tint(Rgba{c.r, c.g, c.b, 1.0f}, light); };
    const Rgba B = lit(coat.body), M = lit(coat.mane);
    // Colour of the lower legs: pale if the coat has patches or socks, else the mane's.
    const Rgba K = (coat.patches != 0 || coat.socks != 0) ? tint(rgb(0.93f, 0.91f, 0.86f), light) : M;
    const float hv = pose.head_low;
    // The head holds still for the first quarter of the turn and has swung fully by progress 0.7;
    // at 0.475 it is halfway. The sign of turn_to picks the side.
    const float u = clamp01((progress - 0.25f) / 0.45f) * turn_to;
    // hv from 0 to 1 lowers the head's centre from 74 to 52 units above the ground.
    const float hx = X + 7.0f * u * s, hy = Y + (22.0f * hv - 74.0f) * s;
    const float h = 0.86f * s;
    auto P = [&](float dx, float dy) { return Vec2{X + dx * s, Y + dy * s}; };  // body points, y down
    auto H = [&](float dx, float dy) { return Vec2{hx + dx * h, hy + dy * h}; };
    // Gives a stroke one colour along each side. The arrays hold three entries, so pts may have at
    // most three points; a longer span would read past their end.
    auto ribbon = [&](std::span<const Vec2> pts, std::span<const float> widths, Rgba a, Rgba b) {
        const std::array<Rgba, 3> A = {a, a, a}, Bs = {b, b, b};
        stroke(m, 0.0f, pts, widths, std::span<const Rgba>(A.data(), pts.size()), std::span<const Rgba>(Bs.data(), pts.size()));
    };

    // ground shadow
    {
        const std::array<Vec2, 4> rim = {P(-16, 1), P(0, 3.5f), P(16, 1), P(0, -0.5f)};
        fan(m, 0.0f, P(0, 1), rim, Rgba{0.014f, 0.0084f, 0.0056f, 0.28f}, CLEAR);
    }
    // barrel behind the chest
    {
        // Shaded darker than the chest that is pushed later, so the rim left showing reads as
        // farther away.
        const std::array<Vec2, 7> rim = {P(-15, -48), P(-16.5f, -38), P(-14, -26), P(14, -26), P(16.5f, -38), P(15, -48), P(0, -50)};
        fan(m, 0.0f, P(0, -36), rim, shade(0.85f, B), shade(0.6f, B));
    }
    // The rider face-on, on the back where the side view's saddle is (52 units up), its head
    // where it is in profile; the legs and the chest hide its own legs.
    if (rider != nullptr)
        draw_person_front(m, 0.0f, X, Y - 52.0f * s + RIDER_DROP, PERSON_SCALE, rider->pose, rider->role, light.night,
                          light.warmth, 1.0f);
    // legs stepping in place with the gait, left then right
    for (const float sigma : {-1.0f, 1.0f}) {
        // The lift is the positive half of a sine, and the legs are half a cycle apart, so one
        // stands while the other rises. Phase 0.25 at speed 10 lifts the left by 2.5 units and
        // leaves the right at 0. The lift tops out at 5 from speed 20, and a horse at rest has
        // both hooves down.
        const float L = std::max(0.0f, std::sin(TWO_PI * pose.phase + (sigma > 0.0f ? PI : 0.0f))) * 5.0f *
                        clamp01(pose.speed / 20.0f);
        // The knee rises by about half the hoof's lift and moves outward, which folds the leg: at
        // L = 5 the knee is at 19.75 and the hoof joint at 9.
        const Vec2 top = P(7.0f * sigma, -32.0f), knee = P((7.0f + 0.2f * L) * sigma, -(17.0f + 0.55f * L));
        const Vec2 hoof = P((7.2f + 0.15f * L) * sigma, -(4.0f + L));
        const std::array<Vec2, 3> upper = {top, knee, hoof};
        const std::array<float, 3> upper_w = {9.0f * s, 5.4f * s, 4.2f * s};
        ribbon(upper, upper_w, shade(1.1f, B), shade(0.75f, B));
        // Laid over the lower part of the first ribbon with the same points and widths, so the
        // sock colour covers it exactly.
        const std::array<Vec2, 2> lower = {knee, hoof};
        const std::array<float, 2> lower_w = {5.4f * s, 4.2f * s};
        ribbon(lower, lower_w, K, shade(0.78f, K));
        dot(m, 0.0f, hoof.x, hoof.y, 3.2f * s, shade(0.95f, B));
        const float xh = hoof.x;
        // The hoof widens from 3 to 3.8 units either side downward, and its sole is at Y when L is
        // 0.
        const std::array<Vec2, 4> rim = {Vec2{xh - 3.0f * s, Y - (3.0f + L) * s}, {xh + 3.0f * s, Y - (3.0f + L) * s},
                                         {xh + 3.8f * s, Y - L * s}, {xh - 3.8f * s, Y - L * s}};
        fan(m, 0.0f, {xh, Y - (1.5f + L) * s}, rim, Rgba{0.14f, 0.1f, 0.08f, 1.0f}, Rgba{0.06f, 0.04f, 0.03f, 1.0f});
    }
    // chest, crease, neck and mane
    {
        const std::array<Vec2, 9> rim = {P(-12, -50), P(-14, -40), P(-12, -30), P(-7, -24), P(7, -24),
                                         P(12, -30),  P(14, -40),  P(12, -50),  P(0, -52)};
        fan(m, 0.0f, P(0, -38), rim, shade(1.18f, B), shade(0.8f, B));
        const Vec2 a = P(0, -48), b = P(0, -26);
        tx::push_segment(m, 0.0f, a.x, a.y, b.x, b.y, s, at_alpha(shade(0.6f, B), 0.5f));
    }
    {
        // The shoulder points stay at 48 while the upper ones sink with hv, the innermost from 64
        // to 42. A grazing horse's neck thus folds down in front of its chest.
        const std::array<Vec2, 6> rim = {P(-8.5f, -48), P(-6.5f, -(62 - 6 * hv)), P(-5.2f, -(64 - 22 * hv)),
                                         P(5.2f, -(64 - 22 * hv)), P(6.5f, -(62 - 6 * hv)), P(8.5f, -48)};
        fan(m, 0.0f, P(0, -(64 - 8 * hv)), rim, shade(1.12f, B), shade(0.75f, B));
    }
    for (const float side : {-1.0f, 1.0f}) {
        // Uses the neck rim's heights, so the mane stays on its edges as the head sinks; change
        // both together.
        const std::array<Vec2, 3> pts = {P(5.0f * side, -(66 - 22 * hv)), P(6.4f * side, -(62 - 6 * hv)), P(8.2f * side, -48)};
        const std::array<float, 3> widths = {3.0f * s, 3.6f * s, 3.0f * s};
        ribbon(pts, widths, M, shade(0.7f, M));
    }
    // the head and its muzzle
    {
        const std::array<Vec2, 10> rim = {H(-4.6f, -8), H(4.6f, -8), H(5.8f, -2),  H(5, 8),     H(3.8f, 13),
                                          H(2.2f, 15),  H(-2.2f, 15), H(-3.8f, 13), H(-5, 8),   H(-5.8f, -2)};
        fan(m, 0.0f, H(0, 3), rim, shade(1.18f, B), shade(0.78f, B));
        // Repeats the head rim's lowest four points, so the muzzle ends flush with the outline.
        const std::array<Vec2, 6> muzzle = {H(-3.8f, 9), H(3.8f, 9), H(3.8f, 13), H(2.2f, 15), H(-2.2f, 15), H(-3.8f, 13)};
        fan(m, 0.0f, H(0, 12), muzzle, tint(rgb(0.3f, 0.2f, 0.17f), light), tint(rgb(0.16f, 0.11f, 0.09f), light));
    }
    // nostril, eye and ear, left then the mirrored right
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 nostril = H(1.8f * side, 13);
        dot(m, 0.0f, nostril.x, nostril.y, 0.9f * s, Rgba{0.04f, 0.02f, 0.02f, 1.0f});
        const Vec2 eye = H(5.0f * side, -2);
        if (pose.eyes_shut < 0.5f) {
            tx::push_disc(m, 0.0f, eye.x, eye.y, 1.5f * s, Rgba{0.12f, 0.07f, 0.05f, 1.0f}, Rgba{0.02f, 0.01f, 0.01f, 1.0f}, 8);
            dot(m, 0.0f, eye.x - 0.3f * side, eye.y - 0.4f, 0.45f * s, Rgba{0.9f, 0.9f, 0.9f, 0.9f});
        } else {
            tx::push_segment(m, 0.0f, eye.x - 1.2f * s, eye.y, eye.x + 1.2f * s, eye.y, 0.7f * s, Rgba{0.05f, 0.03f, 0.02f, 1.0f});
        }
        // pose.ear moves just the tip sideways, 0.3 units for each unit of it, while the base
        // stays on the head.
        const Vec2 e0 = H(2.6f * side, -7.5f), tip = H((5.4f + 0.3f * pose.ear) * side, -17), e2 = H(5.2f * side, -6);
        tx::push_triangle(m, 0.0f, tx::vertex(e0.x, e0.y, M), tx::vertex(tip.x, tip.y, shade(1.25f, M)),
                          tx::vertex(e2.x, e2.y, B));
    }
    // forelock
    {
        // Pushed last so that it lies over the brow, from the top of the head to between and below
        // the eyes.
        const std::array<Vec2, 3> pts = {H(0, -8), H(0, -1), H(0, 4)};
        const std::array<float, 3> widths = {3.0f * s, 3.4f * s, s};
        ribbon(pts, widths, M, shade(0.7f, M));
    }
}

}  // namespace dustmere
