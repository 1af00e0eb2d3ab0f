// The frame: the whole scene of one monitor turned into triangles, layer by layer from the back
// to the front; the order of the layers is the only depth order. What the pointer carries is
// cut from the frame into the lift mesh, which the shell shows above the windows.
#include <span>

#include "base/drift.h"
#include "base/sort.h"
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

// A sky that turns brown after an impact and redder while a meteor comes in.
void draw_sky(Mesh& m, const World& w) {
    float glow = 0.0f;
    if (w.meteor_state == MeteorState::Dive) glow = 0.2f;
    if (w.meteor_state == MeteorState::Incoming) glow = clamp01(w.meteor_secs / INCOMING_SECS) * 0.2f;
    if (w.darkness < 0.01f && glow < 0.01f) return;
    const float c = clamp01(3.0f * glow);
    const Rgba tint{0.16f + 0.19f * c, 0.08f + 0.04f * c, 0.05f, 1.0f};
    const float top = clamp01(0.42f * w.darkness + glow);
    const float bottom = clamp01(0.6f * (0.42f * w.darkness + glow));
    screen_quad(m, w.common.width, w.common.height, times(top, tint), times(bottom, tint));
    if (!(w.darkness > 0.05f)) return;
    const Rgba dust = times(std::min(0.55f * w.darkness, 1.0f), Rgba{0.1f, 0.08f, 0.07f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        soft_disc(m, tx::clock_fract(0.15 * fi + 0.004 * w.common.clock) * (w.common.width + 400.0f) - 200.0f,
                  hash01(12.9898f * fi + 547.631f) * 30.0f - 40.0f, hash01(12.9898f * fi + 234.699f) * 60.0f + 130.0f,
                  dust, 26);
    }
}

// The remains: the faded lying body while meat is left, and bones that show as it goes and
// fade out between 125 and 150 s.
void draw_carcass(Mesh& m, const Carcass& c, double clock) {
    const float f = c.facing, U = size_scale(c.growth);
    const float meat = clamp01(1.8f * c.meat);
    if (meat > 0.12f) {
        DinoPalette p = dino_palette(c.species, c.id, 0.0f);
        const Colour grey{0.5f, 0.47f, 0.42f, 1.0f};
        p.back = tx::mix(p.back, grey, 0.55f);
        p.flank = tx::mix(p.flank, grey, 0.55f);
        p.belly = tx::mix(p.belly, grey, 0.4f);
        p.accent = tx::mix(p.accent, grey, 0.4f);
        draw_lying_dino(m, 0.0f, c.species, c.x, c.y, f, c.id, p, clock, false, true, U);
    }
    const float b = std::min(1.0f, (1.0f - 0.85f * meat) * clamp01((150.0f - c.age) / 25.0f));
    if (!(b > 0.02f)) return;
    const SpeciesTraits& tr = traits(c.species);
    const float L = tr.lying_length, M = tr.lying_hump;
    const Rgba B1 = times(b, Rgba{0.92f, 0.88f, 0.76f, 1.0f}), B2 = times(b, Rgba{0.68f, 0.62f, 0.5f, 1.0f});
    const float x = c.x, y = c.y;
    for (int k = 0; k < 6; ++k) {
        const float fk = static_cast<float>(k);
        tapered(m, x + f * (0.12f * fk - 0.25f) * L * U, y - 1.1f * M * U, x + f * (0.12f * fk - 0.21f) * L * U,
                y - 0.1f * M * U, 1.4f * U, 0.8f * U, B1, B2);
    }
    segment(m, x - f * L * U, y - 1.2f * U, x + f * 0.5f * L * U, y - 1.05f * M * U, 1.6f * U, B1);
    const Vec2 K{x + f * 0.7f * L * U, y - 0.5f * M * U};
    ellipse(m, K.x, K.y, 0.8f * M * U, 0.5f * M * U, 0.0f, B1, 10);
    solid_disc(m, K.x - f * U, K.y - 0.4f * U, U, times(b, Rgba{0.12f, 0.1f, 0.08f, 1.0f}), 6);
    const BodyFrame frame = body_frame(x, y, f, U, 0.0f, false);
    draw_teeth(m, 0.0f, frame, {K.x + 3.0f * f * U, K.y + 2.0f * U}, {K.x + f * 0.7f * M * U, K.y + 2.0f * U}, 4, 1.0f,
               1.0f);
}

// Ferns tied in a bundle, or meat on the bone with its steam (for any kind but the ferns);
// shrinks to half while eaten.
void draw_food(Mesh& m, const Food& food, double clock) {
    const float s = 0.5f + 0.5f * clamp01(food.amount);
    const float x = food.x, y = food.y;
    switch (food.kind) {
        case FoodKind::Ferns: {
            static constexpr Vec2 LEAVES[] = {{-9.399923f, -6.83771f}, {-5.219586f, -9.904919f}, {0.0f, -11.0f},
                                              {5.219585f, -9.904919f}, {9.399923f, -6.83771f}};
            for (const Vec2 d : LEAVES)
                tapered(m, x, y - 1.0f, x + s * d.x, y - 3.0f + s * d.y, 2.0f, 0.6f, Rgba{0.2f, 0.42f, 0.14f, 1.0f},
                        Rgba{0.44f, 0.7f, 0.24f, 1.0f});
            solid_disc(m, x, y - 1.5f, 2.0f, Rgba{0.3f, 0.2f, 0.1f, 1.0f}, 10);
            return;
        }
        case FoodKind::Meat: break;
    }
    const Rgba bone{0.92f, 0.88f, 0.78f, 1.0f};
    tapered(m, x - 6.0f * s, y - 3.0f, x + 7.0f * s, y - 5.0f, 3.0f, 2.0f, bone, bone);
    solid_disc(m, x + 8.0f * s, y - 5.0f, 2.2f, bone, 10);
    ellipse(m, x - 2.0f * s, y - 5.0f, 8.0f * s, 5.4f * s, 0.0f, Rgba{0.62f, 0.2f, 0.17f, 1.0f}, 12);
    ellipse(m, x - 3.0f * s, y - 6.4f, 5.0f * s, 2.6f * s, 0.0f, Rgba{0.68f, 0.32f, 0.272f, 0.8f}, 10);
    const float f = tx::clock_fract(0.7 * clock + x);
    solid_disc(m, x - 2.0f + 2.0f * std::sin(6.0f * f), y - 11.0f - 8.0f * f, 1.6f,
               times(clamp01(0.25f * (1.0f - f)), Rgba{0.9f, 0.9f, 0.9f, 1.0f}), 10);
}

// The amber exclamation mark over a frightened head, fading over the last 2/3 s of fear.
void draw_fright_mark(Mesh& m, const Dino& d) {
    const float A = d.y - 14.0f - traits(d.species).body_height * size_scale(d.growth);
    const Rgba c = times(std::min(1.5f * d.fear_secs, 1.0f), Rgba{1.0f, 0.78f, 0.25f, 1.0f});
    segment(m, d.x, A - 6.0f, d.x, A + 1.0f, 2.2f, c);
    solid_disc(m, d.x, A + 4.5f, 1.3f, c, 6);
}

bool in_flight(const Dino& d) { return d.species == Species::Pteranodon && d.state == DinoState::Fly; }

bool frightened(const Dino& d) {
    return d.health > 0.0f && d.fear_secs > 0.0f && d.state != DinoState::Carried && !in_flight(d);
}

// Every vertex of the busiest frames, so four at a time: each position's two floats move as
// one pair, and the loop's own count and test are paid once for four.
void shake(Mesh& m, float dx, float dy) {
    tx::Vertex* v = m.vertices.data();
    tx::Vertex* const end = v + m.size();
    for (; end - v >= 4; v += 4) {
        v[0].x += dx;
        v[0].y += dy;
        v[1].x += dx;
        v[1].y += dy;
        v[2].x += dx;
        v[2].y += dy;
        v[3].x += dx;
        v[3].y += dy;
    }
    for (; v != end; ++v) {
        v->x += dx;
        v->y += dy;
    }
}

}  // namespace

void World::build_mesh() {
    Mesh& m = common.frame;
    const World& w = *this;
    const float night = night_factor(common.inputs.hour);
    // A carried dinosaur (and its mark) leave the frame for the lift mesh.
    auto lift_from = [&](const Dino& d, std::size_t start) {
        if (common.hold.holds(Held::Dino, d.id)) tx::move_tail(m, common.lift, start);
    };

    // 1-2: the sky tint and the dust clouds after an impact
    draw_sky(m, w);

    // 3-4: the meteor and what its impact leaves
    draw_meteor(m, w);
    draw_impact(m, w);

    // 5: the ledges and their plants, the highest surface first
    draw_scratch.surfaces.clear();
    for (const Surface& s : common.surfaces) draw_scratch.surfaces.push_back(&s);
    tx::sort_surfaces_by_top(std::span<const Surface*>(draw_scratch.surfaces));
    for (const Surface* s : draw_scratch.surfaces) draw_surface(m, w, *s, night, draw_scratch.plants);

    // 6: motes along the visible stretches of the window tops
    draw_scratch.drift_spans.clear();
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !is_window_id(s.id)) continue;
        for (const Span& sp : s.spans)
            if (sp.x1 - sp.x0 > 24.0f) draw_scratch.drift_spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
    }
    if (!draw_scratch.drift_spans.empty()) tx::draw_drifters(m, draw_scratch.drift_spans, tx::DriftStyle::Motes, common.clock, night, common.inputs.power_factor);

    // 7-9: what lies on the ledges: remains, eggs, dropped food
    for (const Carcass& c : carcasses) draw_carcass(m, c, common.clock);
    for (const Egg& e : eggs) {
        draw_egg(m, 1.0f, e, common.clock);
        draw_egg(m, 0.0f, e, common.clock);
    }
    for (const Food& f : food) draw_food(m, f, common.clock);

    // 10: the dinosaurs, largest first, but for the Pteranodons in the air
    draw_scratch.dinos.clear();
    for (const Dino& d : dinos) draw_scratch.dinos.push_back(&d);
    tx::sort_creatures_by_size(std::span<const Dino*>(draw_scratch.dinos));
    Pen pen{m, 0.0f};
    for (const Dino* d : draw_scratch.dinos) {
        if (in_flight(*d)) continue;
        const std::size_t start = m.size();
        draw_dino(pen, *d, common.clock);
        lift_from(*d, start);
    }

    // 11-12: the particles, then the Pteranodons over them
    tx::window_covers(common.surfaces, draw_scratch.covers);
    draw_particles(m, w, draw_scratch.covers);
    for (const Dino* d : draw_scratch.dinos) {
        if (!in_flight(*d)) continue;
        const std::size_t start = m.size();
        draw_dino(pen, *d, common.clock);
        lift_from(*d, start);
    }

    // 13: fright marks
    for (const Dino* d : draw_scratch.dinos) {
        if (!frightened(*d)) continue;
        const std::size_t start = m.size();
        draw_fright_mark(m, *d);
        lift_from(*d, start);
    }

    // 14-16: the weather over everything
    draw_rain(m, w);
    draw_lightning(m, w);
    draw_ash(m, w);

    // 17: the whole picture shakes after an impact
    if (screen_shake > 0.06f) {
        const float dx = 4.0f * screen_shake * wave(61.0 * common.clock);
        const float dy = 3.0f * screen_shake * wave(53.0 * common.clock + 1.3);
        shake(m, dx, dy);
        shake(common.lift, dx, dy);
    }
}

}  // namespace fernith
