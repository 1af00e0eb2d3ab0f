// A bison from the side: a high dark hump, a beard, a short horn and a tufted tail, rolling
// along with the hind pair and the fore pair half a cycle apart, breathing and nodding.
#include <array>
#include <cmath>

#include "worlds/dustmere/figure_kit.h"
#include "worlds/dustmere/figures.h"

namespace dustmere {

using namespace figure;

namespace {

// Figure units to DIPs, with a lift that each group of parts adds to its y: the trunk breathes
// about the line y = -20, the tail only rolls, the head nods.
struct BisonFrame {
    float x, y, facing, scale;
    float bob = 0.0f, breath = 0.0f, head = 0.0f;

    Vec2 place(Vec2 p) const { return {x + p.x * facing * scale, y + p.y * scale}; }
};
struct Trunk {
    const BisonFrame* f;
    Vec2 operator()(Vec2 p) const { return f->place({p.x, p.y + f->bob + (p.y + 20.0f) * f->breath}); }
};
struct Rolled {
    const BisonFrame* f;
    Vec2 operator()(Vec2 p) const { return f->place({p.x, p.y + f->bob}); }
};
struct HeadGroup {
    const BisonFrame* f;
    Vec2 operator()(Vec2 p) const { return f->place({p.x, p.y + f->head}); }
};
struct Ground {
    const BisonFrame* f;
    Vec2 operator()(Vec2 p) const { return f->place(p); }
};

struct BisonLeg {
    Vec2 hip, knee, hoof;
};

// One leg, its two bones shaded by its side (f: 1.05 near, 0.72 far), and the hoof under it.
void draw_bison_leg(Mesh& m, float o, const BisonFrame& fr, const BisonLeg& leg, bool fore, float f, Rgba hair, Rgba hoof) {
    const float S = fr.scale;
    const Ground G{&fr};
    const Rgba H = shade(f, hair);
    ribbon(m, o, G, leg.hip, leg.knee, (fore ? 10.0f : 9.0f) * S, (fore ? 6.0f : 5.0f) * S, shade(1.1f, H), H, shade(0.7f, H),
           shade(0.7f, H));
    ribbon(m, o, G, leg.knee, leg.hoof, (fore ? 6.0f : 5.0f) * S, (fore ? 4.4f : 4.0f) * S, H, shade(0.9f, H), shade(0.65f, H),
           shade(0.65f, H));
    const Vec2 p = G(leg.hoof);
    dot(m, o, p.x, p.y + 0.4f * S, 2.6f * S, hoof);
}

}  // namespace

void draw_bison(Mesh& m, float o, float x, float y, float facing, float scale, float phase, float speed, double time,
                float nod, float night, float glow) {
    const float S = scale;
    const auto wave = [time](double rate, float shift = 0.0f) { return std::sin(tx::clock_angle(rate * time) + shift); };
    const float h = clamp01(speed / 90.0f);
    BisonFrame fr{x, y, facing, scale};
    fr.bob = 1.6f * h * std::sin(TWO_PI * fract(phase));
    fr.breath = 0.012f * 0.5f * wave(1.5);
    fr.head = 1.5f * (2.0f * nod - 1.0f) + 0.6f * fr.bob;
    const Trunk T{&fr};
    const Rolled R{&fr};
    const HeadGroup Hd{&fr};
    const float swing = wave(2.4);

    const auto L = [night, glow](float r, float g, float b) { return lit(r, g, b, night, glow); };
    const Rgba H = L(0.2f, 0.13f, 0.09f), body = L(0.42f, 0.29f, 0.17f), hoof = L(0.1f, 0.08f, 0.07f),
               horn = L(0.8f, 0.76f, 0.62f);

    // The legs: the hind pair and the fore pair half a cycle apart, each pair a little staggered;
    // the fore knees bend forward, the hind hocks back.
    constexpr Vec2 HIPS[4] = {{-27.0f, -23.0f}, {-21.0f, -23.0f}, {19.0f, -22.0f}, {25.0f, -22.0f}};
    constexpr float OFFSETS[4] = {0.0f, 0.1f, 0.5f, 0.62f};
    std::array<BisonLeg, 4> legs;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool fore = i >= 2;
        const Vec2 hip{HIPS[i].x, HIPS[i].y + fr.bob};
        const float c = fract(OFFSETS[i] + phase);
        float u = 0.0f, lift = 0.0f;
        if (c < 0.55f) {
            u = 1.0f - 2.0f * c / 0.55f;
        } else {
            const float s = (c - 0.55f) / 0.45f;
            u = 2.0f * s - 1.0f;
            lift = -8.0f * h * std::sin(PI * s);
        }
        const Vec2 foot{hip.x + 11.0f * h * u + (fore ? 3.0f : -2.0f), lift};
        legs[i] = {hip, limb_joint(hip, foot, Limb{12.5f, 12.5f, 0.01f, 24.99f, fore ? -1.0f : 1.0f}), foot};
    }

    // 1-2: the shadow centred under the animal, the far legs.
    tx::push_ellipse(m, o, x, y + 0.6f, 38.0f * S, 4.0f * S, 0.0f, Rgba{0.015f, 0.009f, 0.006f, 0.3f}, 16);
    draw_bison_leg(m, o, fr, legs[1], false, 0.72f, H, hoof);
    draw_bison_leg(m, o, fr, legs[3], true, 0.72f, H, hoof);

    // 3-4: the tail and its tuft, swinging.
    ribbon<Rolled, 3>(m, o, R, {Vec2{-37.0f, -36.0f}, {-41.0f, -28.0f}, {-42.0f + 0.6f * swing, -18.0f}}, {2.0f * S, 1.6f * S, 1.2f * S},
                      {H, H, H}, {shade(0.7f, H), shade(0.7f, H), shade(0.7f, H)});
    const float ts = 2.0f * swing;
    fan(m, o, R, {-42.0f + 0.6f * swing, -15.0f}, {Vec2{-44.0f + ts, -20.0f}, {-40.0f + ts, -20.0f}, {-39.0f + ts, -11.0f}, {-44.0f + ts, -10.0f}},
        shade(1.4f, H), H);

    // 5-10: the trunk, the light on the rump, the dark hump and its tufts, the chest's shag, the
    // light along the back.
    fan(m, o, T, {8.0f, -40.0f},
        {Vec2{-38.0f, -38.0f}, {-30.0f, -46.0f}, {-16.0f, -51.0f}, {-4.0f, -62.0f}, {8.0f, -67.0f}, {22.0f, -58.0f}, {33.0f, -44.0f},
         {36.0f, -30.0f}, {30.0f, -18.0f}, {10.0f, -16.0f}, {-14.0f, -17.0f}, {-34.0f, -18.0f}, {-41.0f, -26.0f}},
        L(0.32f, 0.21f, 0.13f), shade(0.8f, body));
    soft_fan(m, o, T, {-26.0f, -32.0f}, {Vec2{-40.0f, -36.0f}, {-31.0f, -45.0f}, {-18.0f, -44.0f}, {-14.0f, -30.0f}, {-20.0f, -19.0f}, {-36.0f, -19.0f}},
             at_alpha(shade(1.05f, body), 0.9f));
    soft_fan(m, o, T, {18.0f, -46.0f},
             {Vec2{-4.0f, -62.0f}, {8.0f, -67.0f}, {22.0f, -58.0f}, {33.0f, -44.0f}, {36.0f, -30.0f}, {26.0f, -22.0f}, {14.0f, -26.0f},
              {2.0f, -36.0f}, {-6.0f, -48.0f}},
             at_alpha(shade(1.25f, H), 0.85f));
    const float flutter = tx::clock_angle(1.3 * time), shag = tx::clock_angle(1.7 * time);
    for (int i = 0; i < 9; ++i) {
        const float z = static_cast<float>(i) / 8.0f, cx = 42.0f * z - 8.0f, cy = 26.0f * z * z - 60.0f;
        soft_fan(m, o, T, {cx, cy + 2.0f},
                 {Vec2{cx - 3.0f, cy + 1.0f}, {cx + 0.8f * std::sin(1.7f * static_cast<float>(i) + flutter), cy - 4.5f}, {cx + 3.0f, cy + 1.0f}},
                 at_alpha(shade(1.5f, H), 0.9f));
    }
    for (int j = 0; j < 5; ++j) {
        const float z = static_cast<float>(j) / 4.0f, cx = 30.0f - 6.0f * z, cy = 13.0f * z - 30.0f;
        soft_fan(m, o, T, {cx, cy},
                 {Vec2{cx - 2.0f, cy}, {cx + 3.0f + 0.9f * std::sin(2.1f * static_cast<float>(j) + shag), cy + 5.0f}, {cx + 2.0f, cy - 2.0f}},
                 at_alpha(shade(1.3f, H), 0.95f));
    }
    {
        const float k = clamp01(0.2f * glow + 0.18f);
        const Rgba sheen{k, 0.86f * k, 0.6f * k, k};
        ribbon<Trunk, 5>(m, o, T, {Vec2{-30.0f, -46.0f}, {-18.0f, -45.0f}, {-8.0f, -59.0f}, {6.0f, -65.0f}, {18.0f, -58.0f}},
                         {1.0f * S, 2.2f * S, 2.8f * S, 2.6f * S, 1.4f * S}, {sheen, sheen, sheen, sheen, sheen}, {CLEAR, CLEAR, CLEAR, CLEAR, CLEAR});
    }

    // 11-18: the head, nodding: poll hair, muzzle, nostril, beard, horn, ear, eye.
    fan(m, o, Hd, {42.0f, -26.0f},
        {Vec2{30.0f, -40.0f}, {40.0f, -42.0f}, {50.0f, -34.0f}, {56.0f, -24.0f}, {56.0f, -16.0f}, {50.0f, -11.0f}, {40.0f, -10.0f},
         {32.0f, -18.0f}, {28.0f, -30.0f}},
        shade(1.5f, H), shade(0.7f, H));
    fan(m, o, Hd, {40.0f, -40.0f}, {Vec2{32.0f, -38.0f}, {38.0f, -47.0f}, {47.0f, -43.0f}, {50.0f, -34.0f}, {42.0f, -36.0f}}, shade(1.6f, H),
        shade(0.9f, H));
    fan(m, o, Hd, {53.0f, -18.0f}, {Vec2{50.0f, -22.0f}, {57.0f, -22.0f}, {57.0f, -14.0f}, {51.0f, -11.0f}}, L(0.26f, 0.19f, 0.16f),
        L(0.14f, 0.1f, 0.09f));
    disc(m, o, Hd, {55.5f, -17.5f}, 0.8f * S, Rgba{0.04f, 0.02f, 0.02f, 1.0f}, Rgba{0.04f, 0.02f, 0.02f, 1.0f});
    fan(m, o, Hd, {46.0f, -12.0f}, {Vec2{42.0f, -14.0f}, {51.0f, -14.0f}, {49.0f, -3.0f}, {45.0f, -1.0f}, {41.0f, -6.0f}}, shade(1.3f, H),
        shade(0.7f, H));
    ribbon<HeadGroup, 3>(m, o, Hd, {Vec2{41.0f, -41.0f}, {44.0f, -47.0f}, {42.0f, -53.0f}}, {3.0f * S, 2.2f * S, 0.8f * S}, {horn, horn, horn},
                         {shade(0.7f, horn), shade(0.7f, horn), shade(0.7f, horn)});
    fan(m, o, Hd, {34.0f, -38.0f}, {Vec2{32.0f, -37.0f}, {29.0f, -43.0f}, {35.0f, -41.0f}}, shade(1.3f, H), H);
    const Vec2 eye = Hd({47.0f, -30.0f});
    dot(m, o, eye.x, eye.y, 1.1f * S, Rgba{0.05f, 0.03f, 0.02f, 1.0f});
    dot(m, o, eye.x - 0.3f * facing * S, eye.y - 0.4f * S, 0.4f * S, Rgba{0.7f, 0.7f, 0.7f, 0.7f});

    // 19-20: the near legs, and the shag over the near foreleg.
    draw_bison_leg(m, o, fr, legs[0], false, 1.05f, H, hoof);
    draw_bison_leg(m, o, fr, legs[2], true, 1.05f, H, hoof);
    const Ground G{&fr};
    const Vec2 hip = legs[2].hip, knee = legs[2].knee;
    fan(m, o, G, {(hip.x + knee.x) / 2.0f, (hip.y + knee.y) / 2.0f},
        {Vec2{hip.x - 5.0f, hip.y + 1.0f}, {hip.x + 5.0f, hip.y + 1.0f}, {knee.x + 4.0f, knee.y + 6.0f}, {knee.x - 4.0f, knee.y + 6.0f}},
        at_alpha(shade(1.4f, H), 0.95f), at_alpha(H, 0.9f));
}

}  // namespace dustmere
