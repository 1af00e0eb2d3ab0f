// A fire bat: seen from the front with its wings beating, or hanging upside down from its
// window edge, wrapped in its wings; both in a glow that follows its brightness. The figure is
// never scaled, turned or mirrored; only its eyes look the way it flies.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

void draw_bat(Mesh& m, const Bat& bat) {
    const Vec2 o{bat.x, bat.y};
    auto at = [&](float dx, float dy) { return Vec2{o.x + dx, o.y + dy}; };
    const float g = tx::clamp01((bat.brightness + 0.5f) * 0.2f);
    halo(m, o, 14.0f, 10, {g, 0.45f * g, 0.08f * g, 0.55f * g});
    constexpr Rgba MEMBRANE{0.22f, 0.05f, 0.06f, 1.0f}, BODY{0.1f, 0.06f, 0.08f, 1.0f};
    if (bat.state == BatState::Perched) {
        ellipse(m, at(0.0f, 4.0f), 3.2f, 5.2f, 10, BODY);
        tri(m, at(-4.0f, 2.0f), at(0.0f, 11.0f), at(-0.5f, -1.0f), MEMBRANE);
        tri(m, at(4.0f, 2.0f), at(0.0f, 11.0f), at(0.5f, -1.0f), MEMBRANE);
        disc(m, at(-1.0f, 9.5f), 0.7f, {0.9f, 0.54f, 0.135f, 0.9f});
        disc(m, at(1.0f, 9.5f), 0.7f, {0.9f, 0.54f, 0.135f, 0.9f});
        return;
    }
    const float s = std::sin(bat.flap);
    for (const float j : {-1.0f, 1.0f}) {
        const Vec2 K = at(1.5f * j, 0.0f), L = at(17.0f * j, -5.0f - 9.0f * s), M = at(11.0f * j, 3.0f - 3.6f * s),
                   J = at(6.0f * j, 5.5f);
        tri(m, K, L, M, MEMBRANE);
        tri(m, K, M, J, MEMBRANE);
        band(m, K, L, 1.0f, {0.4f, 0.1f, 0.08f, 1.0f});
        band(m, L, M, 0.8f, {0.8f, 0.36f, 0.08f, 0.8f});
        band(m, M, J, 0.8f, {0.8f, 0.36f, 0.08f, 0.8f});
    }
    ellipse(m, o, 3.0f, 4.2f, 10, BODY);
    tri(m, at(-2.2f, -3.0f), at(-0.6f, -3.6f), at(-2.6f, -7.0f), BODY);
    tri(m, at(0.6f, -3.6f), at(2.2f, -3.0f), at(2.6f, -7.0f), BODY);
    const float a = bat.vx >= 0.0f ? 1.0f : -1.0f;
    disc(m, at(-a, -1.6f), 0.8f, {1.0f, 0.7f, 0.15f, 1.0f});
    disc(m, at(1.2f * a, -1.6f), 0.8f, {1.0f, 0.7f, 0.15f, 1.0f});
}

}  // namespace cindral
