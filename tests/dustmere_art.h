// The town's own art laid out for its pictures: the still life of its props, the gallery of
// every piece, and the stagecoach's box close up. The picture tests compare parts of them with
// the kept ones; the picture tool writes them whole.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace dustmere_art {

using namespace dustmere;

// The town's own art without the figures (which have their own drawings): the props, the
// ground's scenes and a train, on one ground line 900 DIPs wide.
inline Mesh still_life(float hour) {
    Mesh m;
    const FrameLight fl = frame_light(hour, 0.0f);
    const SkyLight& l = fl.sky;
    const double t = 100.0;
    const float g = 230.0f;
    tx::push_segment(m, 0, 0, g + 3, 960, g + 3, 6, tint(rgb(0.66f, 0.48f, 0.28f), l));
    draw_saloon(m, 0.0f, 100, g, 1.035f, SaloonPose{0.6f, 0.3f, std::max(l.night, 0.55f * l.warmth), 0.5f}, l.night,
                l.warmth, t, 17.0f);
    for (int v = 0; v < 3; ++v)
        draw_cactus(m, 0.0f, 220.0f + 40.0f * static_cast<float>(v), g, 0.75f, static_cast<std::uint8_t>(v), 11.0f, t, l);
    draw_barrel(m, 0.0f, 350, g, 0.72f, l.night, l.warmth);
    draw_trough(m, 0.0f, 390, g, 0.72f, l);
    draw_haystack(m, 0.0f, 450, g, 0.72f, 23.0f, l);
    draw_skull(m, 0.0f, 500, g, 0.72f, l);
    draw_boulder(m, 0.0f, 530, g, 0.78f, 31.0f, l);
    draw_wagon(m, 0.0f, 590, g, 1.0f, 2.0f, l);
    draw_campfire(m, 680, g, 10.0f, 50.0f, t, l);
    draw_tumbleweed(m, 0.0f, 740, g - 15.0f, 15.0f, 1.0f, 42.0f, l.night, l.warmth);
    draw_dust_devil(m, 820, g, 5.0f, 14.0f, t, l);
    draw_landed_vulture(m, 900, g, -1.0f, t, 0.5f, l);
    Pen pen{m, 0.0f};
    draw_vulture(pen, 600, 60, 0.3f, 0.3f, 0.2f, l);
    draw_train(m, 0.0f, 900, 330, 1.0f, 40.0f, 3, l.night, l.warmth);
    draw_tints(m, 960, 360, l, 0.0f, 0.0f, -1.0f);
    return m;
}

// Every piece of the town's own art: the still life above, with the stars or the sun and the
// vultures over it, and below it the vehicles with their figures in both directions and the
// horse seen head-on.
inline Mesh gallery(float hour) {
    const FrameLight fl = frame_light(hour, 0.0f);
    const SkyLight& l = fl.sky;
    const double t = 100.0;
    Mesh m;
    draw_sky(m, 1600, 900, t, fl);
    const Mesh still = still_life(hour);
    for (Vertex v : still.vertices) {
        v.x = 40.0f + 1.6f * v.x;
        v.y = 50.0f + 1.6f * v.y;
        *m.grow(1) = v;
    }
    Pen pen{m, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        draw_vulture(pen, 900.0f + 90.0f * fi, 110.0f, -0.6f + 0.5f * fi, 0.3f * (fi - 2.0f), 0.3f * std::sin(fi), l);
    }
    const float g2 = 800.0f;
    tx::push_segment(m, 0, 0, g2 + 3, 1600, g2 + 3, 6, tint(rgb(0.66f, 0.48f, 0.28f), l));
    draw_stagecoach(pen, 220, g2 - 3.0f, 1.0f, 40.0f, l, t);
    draw_stagecoach(pen, 330, g2 - 110.0f, -1.0f, 40.0f, l, t);
    draw_train(m, 0.0f, 900, g2 - 3.0f, 1.0f, 40.0f, 3, l.night, l.warmth);
    draw_train(m, 0.0f, 1000, g2 - 130.0f, -1.0f, 40.0f, 2, l.night, l.warmth);
    draw_horse_front(m, 1500, g2, HORSE_DRAW_SCALE * 1.6f, 1.0f, 0.5f, HorsePose{}, horse_coat(5), l);
    return m;
}

// The stagecoach's box, both ways, close up: the guard and the driver on the cushion with the
// reins in the driver's hands.
inline Mesh coach_box(float hour) {
    Mesh m;
    const SkyLight l = frame_light(hour, 0.0f).sky;
    Pen pen{m, 0.0f};
    draw_stagecoach(pen, -10.0f, 90.0f, 1.0f, 40.0f, l, 100.0);
    draw_stagecoach(pen, 170.0f, 90.0f, -1.0f, 40.0f, l, 100.0);
    return m;
}

}  // namespace dustmere_art
