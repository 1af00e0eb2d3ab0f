// The frame: the lava world of one monitor turned into triangles, layer by layer from the back
// to the front; the order of the layers is the only depth order. What the pointer carries (a
// creature with its mark, or the fireball) is cut from the frame into the lift mesh, which the
// shell shows above the windows.
#include <utility>

#include "base/sort.h"
#include "worlds/cindral/draw.h"

namespace cindral {

void World::build_mesh() {
    // The lists are held apart from the record while it is drawn, so that every routine reads
    // the whole World; they go back at the end with their storage.
    tx::Mesh m = std::move(common.frame);
    tx::Mesh lift = std::move(common.lift);
    DrawScratch lists = std::move(draw_scratch);
    const double t = common.clock;
    const World& w = *this;
    const bool holds_creature = common.hold.kind == Hold::Creature && common.hold.id < creatures.size();

    // What a window surely hides is left out: the overlay lies behind every window.
    tx::window_covers(common.surfaces, lists.covers);

    // The sky and the volcano behind everything
    draw_ash_clouds(m, w);
    draw_volcano(m, w, eruption, t);

    // The pools, highest on the screen first, each window pool's drips and falls before it
    {
        std::vector<std::uint32_t>& order = lists.pool_order;
        order.clear();
        for (std::size_t i = 0; i < common.surfaces.size(); ++i) order.push_back(static_cast<std::uint32_t>(i));
        // A stable insertion sort by the IEEE total order of y: a handful of pools, sorted in
        // place without the temporary buffer of a library sort.
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::uint32_t item = order[i];
            const std::int32_t key = tx::total_order_key(common.surfaces[item].y);
            std::size_t j = i;
            for (; j > 0 && tx::total_order_key(common.surfaces[order[j - 1]].y) > key; --j) order[j] = order[j - 1];
            order[j] = item;
        }
        for (const std::uint32_t i : order) {
            const Surface& s = common.surfaces[i];
            if (s.seen && !s.spans.empty()) draw_lava_pool(m, w, s, t, lists.covers);
        }
    }

    // Embers drifting along the visible window tops
    {
        std::vector<tx::LedgeSpan>& spans = lists.ledge_spans;
        spans.clear();
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !is_window_id(s.id)) continue;
            for (const Span& sp : s.spans)
                if (sp.x1 - sp.x0 > 24.0f) spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
        }
        if (!spans.empty()) tx::draw_drifters(m, spans, tx::DriftStyle::Flames, t, 0.0f, common.inputs.power_factor);
    }

    // What the plays brought, and the bats hanging from the window tops
    draw_blown_bubbles(m, w, t);
    if (gem) draw_gem(m, *gem, t);
    if (marshmallow) draw_marshmallow(m, *marshmallow, t);
    for (const Bat& b : bats)
        if (b.state == BatState::Perched) draw_bat(m, b);

    // The creatures; the one the pointer carries goes to the lift mesh
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const Creature& c = creatures[i];
        const std::size_t start = m.size();
        if (c.active) {
            if (c.kind == CreatureKind::Salamander)
                draw_salamander(m, w, c, t);
            else
                draw_drake(m, w, c, t);
        }
        if (holds_creature && common.hold.id == i) tx::move_tail(m, lift, start);
    }

    // The fireball, carried or not
    if (fireball) {
        const std::size_t start = m.size();
        draw_fireball(m, *fireball, t);
        if (common.hold.kind == Hold::Fireball) tx::move_tail(m, lift, start);
    }

    // The particles, then the bats on the wing (leaving out those wholly off the display
    // or surely behind a window)
    for (const Particle& p : particles)
        if (tx::can_show(p.x, p.y, particle_reach(p), common.width, common.height, lists.covers)) draw_particle(m, p, t);
    for (const Bat& b : bats)
        if (b.state != BatState::Perched) draw_bat(m, b);

    // The marks above the creatures; the carried one's goes with it
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        const std::size_t start = m.size();
        draw_mood_mark(m, creatures[i]);
        if (holds_creature && common.hold.id == i) tx::move_tail(m, lift, start);
    }

    // The laser dot, the shooting stars and the falling ash in front of everything
    draw_laser(m, w, t);
    draw_shooting_stars(m, w);
    draw_falling_ash(m, w);

    common.frame = std::move(m);
    common.lift = std::move(lift);
    draw_scratch = std::move(lists);
}

}  // namespace cindral
