// The frame: the whole scene of one monitor turned into triangles in its layer order, and what
// the pointer carries cut into the lift mesh. Nothing in the World changes but the two meshes
// and the drawing's scratch.
#include <algorithm>
#include <utility>

#include "base/drift.h"
#include "base/sort.h"
#include "worlds/snowleaf/draw.h"

namespace snowleaf {

void World::build_mesh() {
    // The two meshes leave the World while the layers read it, keeping their storage.
    Mesh scene = std::move(common.frame), lift = std::move(common.lift);
    // The scene lies behind every window: a star, a particle or a loose ball wholly within one,
    // or off the display, shows nothing.
    tx::window_covers(common.surfaces, draw_scratch.covers);
    FrameLook look = frame_look(*this);
    look.covers = draw_scratch.covers;
    const float night = look.night;
    const Pen pen{scene, 0.0f};
    // A layer the pointer carries is drawn in its place and then cut into the lift mesh.
    auto lift_from = [&](std::size_t start) { tx::move_tail(scene, lift, start); };

    draw_sky(pen, *this, look);
    draw_flyers(pen, *this, look);
    {
        BranchState branches{draw_scratch.branch_leaves, draw_scratch.ornaments, common.clock, look.fade, night, look.winter};
        draw_corner_branch(pen, branches, common.width, 1.0f);
        draw_corner_branch(pen, branches, common.width, -1.0f);
    }
    auto shows = [&](const Particle& q) { return tx::can_show(q.x, q.y, particle_reach(q), common.width, common.height, draw_scratch.covers); };
    for (const Particle& q : particles)
        if (q.depth <= 0.5f && shows(q)) draw_particle(pen, q, night, common.clock);

    {  // the piles, highest window top first, each surface's lights over its own pile
        draw_scratch.order.clear();
        for (const Surface& s : common.surfaces)
            if (s.seen) draw_scratch.order.push_back(&s);
        tx::sort_surfaces_by_top(std::span<const Surface*>(draw_scratch.order));
        for (const Surface* s : draw_scratch.order) {
            draw_pile(pen, *this, *s, night);
            draw_lights(pen, *this, *s, night);
        }
    }
    {  // the drifters along the window tops
        draw_scratch.spans.clear();
        for (const Surface& s : common.surfaces) {
            if (!s.seen || s.id == GROUND_ID) continue;
            for (const Span& sp : s.spans)
                if (sp.x1 - sp.x0 > 24.0f) draw_scratch.spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
        }
        if (!draw_scratch.spans.empty()) {
            draw_scratch.drifters.clear();
            tx::draw_drifters(draw_scratch.drifters, draw_scratch.spans, look.winter ? tx::DriftStyle::Snow : tx::DriftStyle::Leaves, common.clock,
                              night, common.inputs.power_factor);
            scene.vertices.append(draw_scratch.drifters.vertices);
        }
    }
    if (squirrel) {
        const std::size_t start = scene.size();
        draw_squirrel(pen, *squirrel, night, common.clock);
        if (common.hold.kind == Held::Squirrel) lift_from(start);
    }
    draw_figures(pen, *this, night, draw_scratch.maple_leaves);
    draw_thrown_balls(pen, *this, night);
    draw_followers(pen, *this, night);
    if (yeti) {
        const std::size_t start = scene.size();
        draw_yeti(pen, *yeti, night, common.clock);
        if (common.hold.kind == Held::Yeti) lift_from(start);
    }
    if (figure_drag) {
        const std::size_t start = scene.size();
        draw_carried_figure(pen, *this, night);
        lift_from(start);
    }
    draw_falling_figure(pen, *this, night);
    draw_loose_balls(pen, *this, night, draw_scratch.covers);
    for (const Particle& q : particles)
        if (q.depth > 0.5f && shows(q)) draw_particle(pen, q, night, common.clock);
    draw_storm_veil(pen, *this, look);
    if (hand.state != HandState::Empty) {
        const std::size_t start = scene.size();
        draw_hand(pen, *this, night);
        lift_from(start);
    }
    common.frame = std::move(scene);
    common.lift = std::move(lift);
}

}  // namespace snowleaf
