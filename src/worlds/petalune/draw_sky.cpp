// The sky and what lights the night: stars, the moon, the sky lanterns and paper cranes, the
// hanging paper lanterns, and the throwing star.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {

void draw_stars(Mesh& m, float width, float height, float alpha, double t) {
    // Written as a negated test so that a NaN alpha draws nothing too.
    if (!(alpha > 0.02f)) return;
    for (int i = 0; i < 70; ++i) {
        // Each star's place, rate and size come from hashes of its index alone, so the sky holds
        // still from frame to frame with nothing stored. The added offsets are multiples of
        // 78.233, giving each property its own seed; sharing one would tie, say, size to position.
        const float d = 12.9898f * static_cast<float>(i);
        const float x = tx::hash01(d + 78.233f) * width;
        const float y = tx::hash01(d + 156.466f) * height * 0.4f;
        const float rate = tx::hash01(d + 234.699f);
        const float r = 0.6f + 1.2f * tx::hash01(d + 312.932f);
        // The twinkle runs from 0 to 1. The halo follows it down to nothing, while the core keeps
        // at least 0.55 of alpha, so a star dims but does not blink out.
        const float w = 0.5f + 0.5f * std::sin(phase(0.8 + 1.6 * static_cast<double>(rate), t, i));
        tx::push_disc(m, 0.0f, x, y, 2.4f * r, glow(Colour{1.0f, 0.88f, 0.9f, 0.55f}, tx::clamp01(0.16f * alpha * w)), CLEAR,
                      24);
        const Rgba core = premul(Colour{1.0f, 0.98f, 0.94f}, tx::clamp01((0.55f + 0.45f * w) * alpha));
        tx::push_disc(m, 0.0f, x, y, r, core, core, tx::disc_segments(r));
    }
}

void draw_moon(Mesh& m, float outline, float x, float alpha) {
    // The moon's height is fixed, its centre 96 below the top, and only x moves it. The halo's
    // radius is 126, so it runs past the top edge.
    tx::push_disc(m, outline, x, 96.0f, 4.2f * 30.0f, glow(Colour{1.0f, 0.92f, 0.7f, 0.55f}, tx::clamp01(0.16f * alpha)),
                  CLEAR, 24);
    const Rgba face = premul(Colour{1.0f, 0.96f, 0.82f}, tx::clamp01(alpha));
    tx::push_disc(m, outline, x, 96.0f, 30.0f, face, face, 40);
    // The craters are drawn after the face, at half its opacity, so they tint it and fade along
    // with it. Each lies wholly within the disc of radius 30.
    const Rgba crater = premul(Colour{0.92f, 0.84f, 0.62f}, tx::clamp01(alpha / 2.0f));
    tx::push_disc(m, outline, x - 9.0f, 90.0f, 6.6f, crater, crater, 14);
    tx::push_disc(m, outline, x + 7.5f, 100.5f, 5.1f, crater, crater, 14);
    tx::push_disc(m, outline, x - 1.5f, 108.0f, 3.6f, crater, crater, 10);
}

void draw_hanging_lantern(Mesh& m, float outline, float x, float y, float S, float glow_level, float flicker,
                          float sway) {
    // A glow level of 0 still leaves half the light, so the lantern looks dim rather than dead,
    // and the flicker scales whatever is left.
    const float L = (0.5f + 0.5f * glow_level) * flicker;
    const float cx = x + sway, cy = y + 7.0f * S;
    tx::push_disc(m, outline, cx, cy, 17.0f * S, glow(Colour{1.0f, 0.45f, 0.2f, 0.55f}, tx::clamp01(0.38f * L)), CLEAR, 24);
    // The cord's upper end ignores the sway, so the lantern swings from a fixed point. Its lower
    // end lies 0.4 * S below the top of the body, which is drawn afterwards and covers the join.
    tx::push_segment(m, outline, x, y - 4.0f * S, x + 0.6f * sway, y + S, 0.8f, Rgba{0.15f, 0.1f, 0.1f, 1.0f});
    const Colour body{0.62f, 0.05f, 0.08f};
    tx::push_ellipse(m, outline, cx, cy, 5.2f * S, 6.4f * S, 0.0f, premul(body), 14);
    const float q = tx::clamp01(0.35f * L);
    // Smaller than the dark body and shifted up and to the left, so a dark edge remains around it,
    // thicker at the lower right. More light moves the red toward orange, chiefly by raising
    // green.
    tx::push_ellipse(m, outline, cx - 0.4f * S, cy - 0.2f * S, 4.4f * S, 5.8f * S, 0.0f,
                     Rgba{0.92f + 0.08f * q, 0.14f + 0.48f * q, 0.12f + 0.18f * q, 1.0f}, 14);
    static constexpr float RIB_Y[5] = {-4.4f, -2.2f, 0.0f, 2.2f, 4.4f};
    // Half lengths for the heights in RIB_Y, following 1 - 0.1296 * (y / 4.4)^2: a y of 2.2 gives
    // 1 - 0.0324 = 0.9676. Change the two tables together.
    static constexpr float RIB_HALF[5] = {0.8704f, 0.9676f, 1.0f, 0.9676f, 0.8704f};
    const Rgba rib = premul(body, 0.8f);
    for (int k = 0; k < 5; ++k) {
        const float half = RIB_HALF[k] * 5.0f * S, ry = cy + RIB_Y[k] * S;
        tx::push_segment(m, outline, cx - half, ry, cx + half, ry, 0.6f, rib);
    }
    const Rgba cap{0.1f, 0.08f, 0.08f, 1.0f};
    // The upper edges of the two caps. With a depth of 1.6 they cover -6.2 to -4.6 and 4.6 to 6.2,
    // mirrored about the middle of the body.
    for (const float y0 : {-6.2f, 4.6f}) {
        const float top = cy + y0 * S, bottom = top + 1.6f * S;
        push_quad(m, outline, {cx - 2.8f * S, bottom}, cap, {cx + 2.8f * S, bottom}, cap, {cx + 2.8f * S, top}, cap,
                  {cx - 2.8f * S, top}, cap);
    }
    tx::push_segment(m, outline, cx, cy + 6.2f * S, cx - 0.3f * sway, y + 11.0f * S, 1.0f, Rgba{0.95f, 0.78f, 0.3f, 1.0f});
}

void draw_sky_lantern(Mesh& m, float outline, float x, float y, float age, float flyer_phase, double t) {
    // Fades in over the first two thirds of a unit of age; there is no fading out here.
    const float a = tx::clamp01(1.5f * age);
    const float flick = 0.8f + 0.2f * std::sin(phase(11.0, t, flyer_phase));
    tx::push_disc(m, outline, x, y, 30.0f, glow(Colour{1.0f, 0.62f, 0.22f, 0.55f}, tx::clamp01(0.3f * a * flick)), CLEAR, 24);
    // The paper widens upward, from 6.8 to 8.5 on either side, and brightens the same way. The
    // roof triangle stands on the same upper edge, so a change to those corners has to be made in
    // both.
    push_quad(m, outline, {x - 6.8f, y + 11.0f}, premul(Colour{1.0f, 0.7f, 0.3f}, a), {x + 6.8f, y + 11.0f},
              premul(Colour{1.0f, 0.7f, 0.3f}, a), {x + 8.5f, y - 8.8f}, premul(Colour{1.0f, 0.86f, 0.5f}, a),
              {x - 8.5f, y - 8.8f}, premul(Colour{1.0f, 0.86f, 0.5f}, a));
    const Rgba roof = premul(Colour{1.0f, 0.84f, 0.46f}, a);
    tx::push_triangle(m, outline, tx::vertex(x - 8.5f, y - 8.8f, roof), tx::vertex(x + 8.5f, y - 8.8f, roof),
                      tx::vertex(x, y - 13.64f, roof));
    const Colour rib{0.82f, 0.3f, 0.12f};
    const Rgba ribs = premul(rib, tx::clamp01(0.8f * a));
    // The ribs stop just inside the slanting sides: at y - 2.2 the paper is about 7.93 wide on
    // either side and the rib 7.65.
    tx::push_segment(m, outline, x - 7.65f, y - 2.2f, x + 7.65f, y - 2.2f, 0.9f, ribs);
    tx::push_segment(m, outline, x - 7.14f, y + 4.4f, x + 7.14f, y + 4.4f, 0.9f, ribs);
    tx::push_segment(m, outline, x, y - 11.0f, x, y + 11.0f, 0.7f, premul(rib, tx::clamp01(0.6f * a)));
    // The flame shares its flicker with the halo, so the two swell together. Being drawn last, its
    // top shows in front of the paper's lower edge.
    tx::push_ellipse(m, outline, x, y + 13.0f, 2.0f, 3.4f * flick, 0.0f, premul(Colour{1.0f, 0.95f, 0.6f}, a), 8);
}

namespace {

constexpr TintPair CRANE_PALETTES[6] = {
    {{1.0f, 0.72f, 0.82f}, {0.92f, 0.5f, 0.66f}},  {{1.0f, 0.98f, 0.96f}, {0.82f, 0.84f, 0.92f}},
    {{0.96f, 0.3f, 0.28f}, {0.7f, 0.12f, 0.16f}},  {{1.0f, 0.86f, 0.4f}, {0.88f, 0.62f, 0.16f}},
    {{0.5f, 0.84f, 0.86f}, {0.26f, 0.58f, 0.68f}}, {{0.78f, 0.68f, 0.96f}, {0.54f, 0.44f, 0.8f}},
};

// The wing's rise for a beat value: a full stroke up, a fifth of it down.
float wing_rise(float v) {
    // The result is positive for both signs, so a wing tip stays above its root: a beat of 1 gives
    // 1 and a beat of -1 gives 0.2.
    const float a = std::max(std::fabs(v), 0.2f);
    return v >= 0.0f ? a : 0.2f * a;
}

}  // namespace

void draw_paper_crane(Mesh& m, float outline, float x, float y, float vx, float flyer_phase, double t, float night) {
    const float s = sign_of(vx);
    // The phase picks the paper as well as the beat, so a crane keeps its colours as long as its
    // phase is unchanged. The modulus must equal the number of palettes.
    const TintPair& paper = CRANE_PALETTES[tx::saturate_cast<std::uint32_t>(std::fabs(flyer_phase)) % 6u];
    const Colour A = night_shade(paper.light, night), B = night_shade(paper.dark, night);
    const Rgba a = premul(A), b = premul(B);
    // The phase shifts the beat so that cranes in a flock do not flap as one. The sum is made in
    // double, which keeps the beat smooth when t has grown large.
    const float w = std::sin(tx::clock_angle(1.7 * static_cast<double>(flyer_phase) + 4.6 * t));
    auto at = [&](float px, float py, Rgba c) { return tx::vertex(x + s * px, y + py, c); };
    // The tip also swings along the flight: at a beat of 1 it lies 10 behind the centre, at -1 it
    // lies 2 ahead of it.
    auto tip = [&](float v, Rgba c) { return tx::vertex(x - s * (4.0f + 6.0f * v), y - 4.0f - 30.0f * wing_rise(v), c); };
    auto tri = [&](tx::Vertex p, tx::Vertex q, tx::Vertex r) { tx::push_triangle(m, outline, p, q, r); };

    // The far wing goes first and the near wing last, so that the body covers one and is covered
    // by the other. Both agree at a beat of 1, but at -1 this one is only at -0.8, so the wings
    // part and both can be seen.
    tri(at(-6.0f, -4.0f, b), at(10.0f, -4.0f, b), tip(0.9f * w + 0.1f, premul(shaded(B, 0.85f))));
    tri(at(-18.0f, 0.0f, b), at(0.0f, -10.0f, a), at(18.0f, -2.0f, a));
    tri(at(-18.0f, 0.0f, b), at(18.0f, -2.0f, a), at(0.0f, 10.0f, b));
    tri(at(14.0f, -5.0f, a), at(30.0f, -20.0f, a), at(18.0f, -1.0f, b));
    tri(at(30.0f, -20.0f, b), at(40.0f, -16.0f, premul(shaded(A, 0.7f))), at(28.4f, -14.8f, b));
    const Rgba crest{0.9f, 0.1f, 0.12f, 1.0f};
    // The disc does not go through `at`, so its x offset needs the mirroring by s written out.
    tx::push_disc(m, outline, x + s * 31.6f, y - 18.8f, 0.9f, crest, crest, 6);
    tri(at(-16.0f, 0.0f, b), at(-36.0f, -14.0f, a), at(-8.0f, -6.0f, a));
    tri(at(-6.0f, -4.0f, a), at(10.0f, -4.0f, a), tip(w, premul(shaded(A, 0.9f))));
}

void draw_shuriken(Mesh& m, float outline, float x, float y, float R, float angle, float alpha) {
    const float a = tx::clamp01(alpha);
    const Rgba tip_colour = premul(Colour{0.96f, 0.98f, 1.0f}, a), mid = premul(Colour{0.80f, 0.85f, 0.92f}, a),
               shade = premul(Colour{0.56f, 0.595f, 0.644f}, a);
    auto u = [](float theta) { return Vec2{std::cos(theta), std::sin(theta)}; };
    const Vec2 c{x, y};
    for (int k = 0; k < 4; ++k) {
        const float d = angle + static_cast<float>(k) * tx::HALF_PI;
        const Vec2 p0 = c + R * u(d);
        // Pulled back from the tip by 0.1 * R, this corner falls inside the next blade, so
        // neighbours overlap. For a blade along +x with R = 1 it is about (0.098, 0.198), and the
        // next blade's near corner is (0.198, 0.198).
        const Vec2 p1 = c + 0.28f * R * u(d + 0.25f * tx::PI) - 0.1f * R * u(d);
        const Vec2 p2 = c + 0.28f * R * u(d - 0.25f * tx::PI);
        tx::push_triangle(m, outline, tx::vertex(p0.x, p0.y, tip_colour), tx::vertex(p1.x, p1.y, mid),
                          tx::vertex(p2.x, p2.y, shade));
    }
    // The blades leave the middle open; the gap reaches about 0.2 * R from the centre, and this
    // disc of 0.22 * R covers it.
    const float r = 0.22f * R;
    const Rgba hole = premul(Colour{0.20f, 0.22f, 0.30f}, a);
    tx::push_disc(m, outline, x, y, r, hole, hole, tx::disc_segments(r));
}

}  // namespace petalune
