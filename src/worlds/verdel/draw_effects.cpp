// What the plays and games put on the lawn: crumbs, fruits, the treat, the scuffle cloud, the
// race flag, the soap bubbles and the laser dot.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {
namespace {

// For things that darken with the night. Colours given straight to premul, such as the scuffle's
// stars and the laser dot, keep their brightness.
tx::Rgba figure(Colour c, float n) { return premul(night_remap(c, n)); }

// A five-pointed star of ten triangles, its first point straight up.
void star(tx::Mesh& m, float x, float y, tx::Rgba c) {
    const tx::CirclePoints& p = tx::circle_points(10);
    // Point i of the 10-fan turned back by a quarter turn: angle 2 pi i / 10 - pi / 2.
    auto px = [&](int i) { return x + (i % 2 == 0 ? 3.6f : 1.62f) * p.sin[i]; };
    // Since cos(a - pi/2) = sin a and sin(a - pi/2) = -cos a, point 0 lands at (x, y - 3.6). Even
    // points are on the outer radius, odd ones on the inner; point 10 is even and closes the star
    // on point 0.
    auto py = [&](int i) { return y - (i % 2 == 0 ? 3.6f : 1.62f) * p.cos[i]; };
    for (int i = 0; i < 10; ++i) tri(m, x, y, px(i), py(i), px(i + 1), py(i + 1), c);
}

}  // namespace

void draw_crumbs(tx::Mesh& m, const World& w, float n) {
    static constexpr float C[3] = {0.0f, 78.233f, 156.466f};
    const tx::Rgba c = premul(day_night({0.86f, 0.70f, 0.45f}, {0.503f, 0.466f, 0.399f}, n));
    for (const Crumb& crumb : w.crumbs) {
        // A crumb is stored as a surface and an offset along it, so its place is looked up anew
        // each frame; one whose spot cannot be found is skipped.
        const auto spot = surface_point(w.common.surfaces, crumb.surface, crumb.offset);
        if (!spot) continue;
        for (const float k : C) {
            // Hashed from the crumb's own offset, so its three dots keep their places from frame
            // to frame. A hash of 0 puts a dot 3 to the left, 1 puts it 3 to the right.
            const float f = tx::hash01(crumb.offset * 12.9898f + k);
            fan(m, spot->x + (f - 0.5f) * 6.0f, spot->y - 0.8f, 0.9f, c, 6);
        }
    }
}

namespace {

// A fruit's skin, and whether a leaf grows beside its stem (the yellow one has none).
struct FruitLook {
    Colour skin;
    bool leaf = true;
};
FruitLook fruit_look(FruitColour colour) {
    switch (colour) {
        case FruitColour::Red: return {{0.86f, 0.18f, 0.14f}, true};
        case FruitColour::Orange: return {{0.98f, 0.58f, 0.10f}, true};
        case FruitColour::Yellow: return {{0.98f, 0.88f, 0.25f}, false};
    }
    // A value that names no colour is drawn as a red fruit.
    return {{0.86f, 0.18f, 0.14f}, true};
}

}  // namespace

void draw_fruits(tx::Mesh& m, const World& w, float n) {
    constexpr Colour ROT{0.36f, 0.26f, 0.12f};
    const tx::Rgba stem = figure({0.35f, 0.22f, 0.10f}, n), leaf = figure({0.30f, 0.60f, 0.20f}, n);
    for (const Fruit& f : w.fruits) {
        const FruitLook look = fruit_look(f.colour);
        // Rot starts at age 50 and is complete at 90; age 70 gives 0.5.
        const float rot = tx::clamp01((f.age - 50.0f) / 40.0f);
        const Colour c = look.skin;
        // Even a fully rotten fruit keeps a fifth of its skin colour: a red of 0.86 ends at 0.86 +
        // 0.8 (0.36 - 0.86) = 0.46.
        const float t = 0.8f * rot;
        const float r = f.radius;
        disc(m, f.x, f.y, r,
             figure({tx::lerp(c.r, ROT.r, t), tx::lerp(c.g, ROT.g, t), tx::lerp(c.b, ROT.b, t)}, n));
        const float h = tx::clamp01((1.0f - rot) * 0.45f);
        // The shine fades out with the rot and stays at the upper left however the fruit has
        // rolled; only stem and leaf turn with the angle.
        fan(m, f.x - 0.35f * r, f.y - 0.35f * r, 0.3f * r, tx::Rgba{h, h, h, h}, 6);
        const float s = std::sin(f.angle), co = std::cos(f.angle);
        // (s, -co) points from the centre to the stem: straight up at angle 0, to the right after
        // a quarter turn. The leaf is shifted along (co, s), at right angles to it.
        const float tx_ = f.x + r * s, ty = f.y - r * co;
        band(m, tx_, ty, tx_ + 1.8f * s, ty - 1.8f * co, 0.6f, stem);
        if (look.leaf) ellipse(m, tx_ + 1.4f * co, ty + 1.4f * s, 1.5f, 0.7f, f.angle + 0.4f, leaf, 6);
    }
}

void draw_treat(tx::Mesh& m, const Treat& t, float n) {
    const float x = t.x, y = t.y;
    if (t.kind == PetKind::Cat) {
        const tx::Rgba body = figure({0.55f, 0.66f, 0.80f}, n);
        ellipse(m, x, y - 2.4f, 5.0f, 2.3f, 0.0f, body, 12);
        tri(m, x - 4.0f, y - 2.4f, x - 7.5f, y - 5.0f, x - 7.5f, y + 0.2f, body);
        fan(m, x + 2.8f, y - 3.0f, 0.6f, premul({0.10f, 0.10f, 0.15f}), 6);
        return;
    }
    // Any kind but the cat gets the bone: a bar with two knobs at each end, centred level with the
    // bar's edges.
    const tx::Rgba bone = figure({0.97f, 0.93f, 0.84f}, n);
    box(m, x - 4.5f, x + 4.5f, y - 3.3f, y - 1.1f, bone);
    fan(m, x - 5.0f, y - 3.3f, 1.5f, bone, 10);
    fan(m, x - 5.0f, y - 1.1f, 1.5f, bone, 10);
    fan(m, x + 5.0f, y - 3.3f, 1.5f, bone, 10);
    fan(m, x + 5.0f, y - 1.1f, 1.5f, bone, 10);
}

void draw_scuffle_cloud(tx::Mesh& m, const World& w, float n) {
    if (!w.game || w.game->mode != GameMode::Scuffle || w.common.surfaces.empty()) return;
    const Game& game = *w.game;
    const auto spot = surface_point(w.common.surfaces, game.window, game.x);
    if (!spot) return;
    const double clock = w.common.clock;
    // Two clocks are at work: the game's own grows the cloud over its first 0.2, so 0.1 gives R =
    // 11, while the common clock drives the motion.
    const float grow = std::min(game.clock / 0.2f, 1.0f);
    const float fade = tx::clamp01(grow);
    const float R = 22.0f * fade;
    const float cx = spot->x + 2.5f * std::sin(tx::clock_angle(37.0 * clock));
    const float cy = spot->y - 18.0f + 1.5f * std::cos(tx::clock_angle(29.0 * clock));
    // The limbs, the faces that peek out and the puffs change eight times a second.
    const float beat = static_cast<float>(std::floor(8.0 * clock));

    const tx::Rgba furs[2] = {figure(pet_colours(PetKind::Dog).fur, n), figure(pet_colours(PetKind::Cat).fur, n)};
    for (int i = 0; i < 5; ++i) {
        // The hash depends on the limb and the beat alone, so a limb holds still within a beat and
        // jumps to a new angle at the next.
        const float theta = TWO_PI * tx::hash01(78.233f * static_cast<float>(i) + 12.9898f * beat);
        const float c = std::cos(theta), sn = std::sin(theta);
        const float ex = cx + 1.35f * R * c, ey = cy + 1.1f * R * sn;
        // The inner end lies under the puffs drawn later; the outer one, at 1.35 R, sticks out at
        // the sides.
        band(m, cx + 0.7f * R * c, cy + 0.6f * R * sn, ex, ey, 2.6f, furs[i % 2]);
        fan(m, ex, ey, 2.4f, furs[i % 2], 10);
    }
    {  // the cloud: a shadow ring of puffs, then the puffs themselves
        float px[10], py[10], pr[10];
        const float churn = tx::clock_angle(22.0 * clock);
        const tx::CirclePoints& ring = tx::circle_points(9);
        for (int j = 0; j < 9; ++j) {
            // psi_j = 2 pi j / 9 + 0.3: the 9-fan's point j turned by 0.3.
            const float c = ring.cos[j] * std::cos(0.3f) - ring.sin[j] * std::sin(0.3f);
            const float sn = ring.sin[j] * std::cos(0.3f) + ring.cos[j] * std::sin(0.3f);
            px[j] = cx + 0.78f * R * c;
            py[j] = cy + 0.58f * R * sn;
            // Each puff swells and shrinks by 18 %, at R = 22 between about 7.6 and 10.9; the 1.7
            // j term keeps neighbours out of step.
            pr[j] = 0.42f * R * (1.0f + 0.18f * std::sin(1.7f * static_cast<float>(j) + churn));
        }
        // The tenth puff fills the hole in the middle of the ring.
        px[9] = cx, py[9] = cy, pr[9] = 0.68f * R;
        const tx::Rgba shadow = figure({0.55f, 0.52f, 0.48f}, n), cloud = figure({0.93f, 0.91f, 0.87f}, n);
        // All shadows go before all puffs. Drawn in pairs, a puff's shadow would leave a dark edge
        // across the neighbour painted before it.
        for (int j = 0; j < 10; ++j) disc(m, px[j], py[j], pr[j] + 1.6f, shadow);
        for (int j = 0; j < 10; ++j) disc(m, px[j], py[j], pr[j], cloud);
    }
    const tx::Rgba gold = premul({1.0f, 0.85f, 0.2f}, fade);
    const float orbit = tx::clock_angle(4.0 * clock);
    for (int k = 0; k < 3; ++k) {
        const float psi = orbit + TWO_PI * static_cast<float>(k) / 3.0f;
        star(m, cx + 1.4f * R * std::cos(psi), cy - 6.0f + 0.7f * R * std::sin(psi), gold);
    }
    const tx::Rgba anger = premul({0.9f, 0.2f, 0.15f}, fade);
    // 782.33 and 860.563 are 78.233 times 10 and 11. The limbs use 0 to 4 and the dust 20 to 23,
    // so no two of them share a hash input.
    const float shown[2] = {tx::hash01(782.33f + 12.9898f * beat), tx::hash01(860.563f + 12.9898f * beat)};
    for (int side = 0; side < 2; ++side) {
        if (!(shown[side] > 0.4f)) continue;
        const float sg = side == 0 ? -1.0f : 1.0f;
        const float bx = cx + sg * (R + 4.0f), by = cy - 0.7f * R;
        // A zigzag of three strokes beside the cloud, mirrored by sg for the left side.
        const float zx[4] = {bx, bx + 4.0f * sg, bx + 1.5f * sg, bx + 6.0f * sg};
        const float zy[4] = {by, by - 3.0f, by - 5.0f, by - 8.0f};
        for (int i = 0; i < 3; ++i) band(m, zx[i], zy[i], zx[i + 1], zy[i + 1], 1.2f, anger);
    }
    const tx::Rgba dust = premul(night_remap({0.8f, 0.76f, 0.68f}, n), 0.8f * fade);
    const float shuffle = tx::clock_angle(15.0 * clock);
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        const float r = tx::hash01(78.233f * (fi + 20.0f) + 12.9898f * beat) * 2.5f + 3.5f;
        // Placed from spot->y and not from cy, so the dust stays on the surface while the cloud
        // bobs. At R = 22 the discs are centred around -16.5, -5.5, 5.5 and 16.5.
        disc(m, cx + (fi - 1.5f) * 0.5f * R + 2.0f * std::sin(shuffle + fi), spot->y - 2.0f, r, dust);
    }
}

void draw_race_flag(tx::Mesh& m, const World& w, float n) {
    if (!w.race || w.common.surfaces.empty()) return;
    const Surface* found = nullptr;
    for (const Surface& s : w.common.surfaces) {
        if (s.seen && s.id == w.race->window) {
            found = &s;
            break;
        }
    }
    if (!found) return;
    const Surface& s = *found;
    const float left = s.x - 10.0f, right = w.common.width - 6.0f - (s.x + s.w + 4.0f);
    // The pole stands near the end with more room beside it, the left one only if over 50 is free
    // there. With a width of 1000 and a surface at 300, 400 wide, both sides have 290 and the tie
    // goes left, to 316; at 300 wide the right has 390 and the pole is at 580.
    const float px = left > 50.0f && left >= right ? s.x + 16.0f : s.x + s.w - 20.0f;
    // No flag where the surface has a gap under the pole.
    if (!s.spans_contain(px)) return;
    band(m, px, s.y, px, s.y - 30.0f, 1.4f, figure({0.45f, 0.35f, 0.25f}, n));
    const tx::Rgba black = figure({0.10f, 0.10f, 0.10f}, n), white = figure({0.98f, 0.98f, 0.98f}, n);
    const float wave = tx::clock_angle(6.0 * w.common.clock);
    float top[5];
    // Five edge heights for four columns: neighbours share an edge, so the waving cloth shows no
    // cracks.
    for (int e = 0; e < 5; ++e) top[e] = s.y - 30.0f + 1.2f * std::sin(5.0f * static_cast<float>(e) + wave);
    for (int k = 0; k < 4; ++k) {
        const float x0 = px + 1.0f + 4.0f * static_cast<float>(k), x1 = x0 + 4.0f;
        for (int r = 0; r < 2; ++r) {
            const tx::Rgba c = (k + r) % 2 == 0 ? black : white;
            const float d0 = 5.0f * static_cast<float>(r), d1 = d0 + 5.0f;
            tri(m, x0, top[k] + d0, x1, top[k + 1] + d0, x1, top[k + 1] + d1, c);
            tri(m, x0, top[k] + d0, x1, top[k + 1] + d1, x0, top[k] + d1, c);
        }
    }
}

void draw_bubbles(tx::Mesh& m, const World& w, float n) {
    const tx::CirclePoints& p = tx::circle_points(20);
    const float shimmer = tx::clock_angle(0.8 * w.common.clock);
    for (const Bubble& bb : w.bubbles) {
        // Fades in over the first 0.3 of its age and out over the last 0.6 of its life: with a
        // life of 5, age 4.7 gives 0.5.
        const float b = tx::clamp01(std::min(bb.age / 0.3f, 1.0f) * tx::clamp01((bb.life - bb.age) / 0.6f));
        const float R = bb.radius;
        fan(m, bb.x, bb.y, R, premul({0.85f, 0.95f, 1.0f}, 0.1f * b), 14);
        const float s = 0.5f * std::sin(bb.phase + shimmer) + 0.5f;
        const float q = tx::clamp01((1.0f - 0.3f * n) * b * 0.55f);
        // Already premultiplied by q. As s goes from 0 to 1 the red rises from 0.75 to 1 and the
        // blue falls from 1 to 0.7; each bubble's phase shifts its place in that cycle.
        const tx::Rgba rim{(0.75f + 0.25f * s) * q, 0.85f * q, (1.0f - 0.3f * s) * q, q};
        for (int i = 0; i < 20; ++i) {
            band(m, bb.x + R * p.cos[i], bb.y + R * p.sin[i], bb.x + R * p.cos[i + 1], bb.y + R * p.sin[i + 1], 0.9f,
                 rim);
        }
        const float h = tx::clamp01(0.8f * b);
        disc(m, bb.x - 0.4f * R, bb.y - 0.45f * R, 0.18f * R, tx::Rgba{h, h, h, h});
    }
}

void draw_laser(tx::Mesh& m, const World& w) {
    // Needs both time left and the lowest bit of the pointer's seen flags; written as a negated
    // comparison, the test also turns away a NaN.
    if (!(w.laser_left > 0.0f) || (w.common.pointer.seen & 1u) == 0) return;
    const float x = w.common.pointer.x, y = w.common.pointer.y;
    // The glow pulses between radius 5.4 and 9. Its colour is given premultiplied, a red of full
    // strength at alpha 0.35, and it goes under the two solid dots.
    soft_fan(m, x, y, 9.0f * (0.8f + 0.2f * std::sin(tx::clock_angle(20.0 * w.common.clock))),
             tx::Rgba{0.35f, 0.035f, 0.035f, 0.35f}, 14);
    fan(m, x, y, 2.6f, premul({1.0f, 0.25f, 0.20f}), 10);
    fan(m, x, y, 1.1f, premul({1.0f, 0.85f, 0.80f}), 6);
}

}  // namespace verdel
