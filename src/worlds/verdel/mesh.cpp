// The frame: the whole lawn of one monitor turned into triangles, layer by layer from the back
// to the front; the order of the layers is the only depth order. What the pointer carries is
// cut from the frame into the lift mesh, which the shell shows above the windows.
#include "worlds/verdel/draw.h"

namespace verdel {

void World::build_mesh() {
    tx::Mesh& m = common.frame;
    const float n = night_level(common.inputs.hour);
    const Palette palette = make_palette(n);

    // The sky behind everything
    draw_rainbow(m, *this);
    draw_sky_flyers(m, *this, n);

    // Grass and flowers, the ground line first
    for (const Surface& s : common.surfaces) draw_surface_grass(m, palette, s, common.clock, common.inputs.power_factor);

    // Ornaments along every visible stretch of the window tops
    draw_scratch.ledge_spans.clear();
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !is_window_id(s.id)) continue;
        for (const Span& sp : s.spans) {
            if (sp.x1 - sp.x0 > 24.0f) draw_scratch.ledge_spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
        }
    }
    if (!draw_scratch.ledge_spans.empty()) tx::draw_drifters(m, draw_scratch.ledge_spans, tx::DriftStyle::Fluff, common.clock, n, common.inputs.power_factor);

    // What lies on the lawn and lives in it
    draw_crumbs(m, *this, n);
    draw_fruits(m, *this, n);
    draw_particles(m, *this, palette);
    for (const Critter& c : critters) draw_critter(m, n, c);
    if (treat) draw_treat(m, *treat, n);

    // The ball behind the pets, unless a pet has it in its mouth
    if (ball && !ball->carried) {
        const std::size_t start = m.size();
        draw_ball(m, n, *ball);
        if (common.hold.kind == Hold::BallHeld) tx::move_tail(m, common.lift, start);
    }

    // The games and the homes
    draw_scuffle_cloud(m, *this, n);
    draw_race_flag(m, *this, n);
    for (const PetHome& h : homes) {
        if (const auto spot = surface_point(common.surfaces, h.surface, h.x)) draw_home(m, n, h.kind, spot->x, spot->y, false);
    }

    // The pets; the one the pointer carries goes to the lift mesh
    for (std::size_t i = 0; i < pets.size(); ++i) {
        const std::size_t start = m.size();
        draw_pet(m, *this, pets[i], n);
        if (common.hold.holds(Hold::PetCarried, i)) tx::move_tail(m, common.lift, start);
    }

    // The ball in a pet's mouth, bubbles, the weather and the laser in front
    if (ball && ball->carried) draw_ball(m, n, *ball);
    draw_bubbles(m, *this, n);
    draw_weather(m, *this);
    draw_laser(m, *this);
}

}  // namespace verdel
