// The frame: the whole scene of one monitor turned into triangles, layer by layer from the back
// to the front; the order of the layers is the only depth order. What the pointer carries (a
// ninja) is cut from the frame into the lift mesh, which the shell shows above the windows.
#include <cmath>
#include <utility>

#include "base/drift.h"
#include "base/sort.h"
#include "worlds/petalune/draw.h"

namespace petalune {

void World::build_mesh() {
    // The meshes and the scratch are held apart from the record while it is drawn, so that
    // every routine reads the whole World; they go back at the end with their storage.
    tx::Mesh m = std::move(common.frame);
    tx::Mesh lift = std::move(common.lift);
    DrawScratch scratch_lists = std::move(draw);
    const World& w = *this;
    const double t = common.clock;
    const float night = night_factor(common.inputs.hour);
    const float f = tx::clamp01(fade);

    // The overlay lies behind every window: what lies wholly within one, clear of its rounded
    // corners, shows nothing.
    std::vector<Cover>& covers = scratch_lists.covers;
    tx::window_covers(common.surfaces, covers);

    // the sky, the flyers and the corner branches, behind everything
    if (night > 0.05f) {
        draw_stars(m, common.width, common.height, night * f, t);
        draw_moon(m, 0.0f, 0.86f * common.width, night * f);
    }
    for (const Flyer& fl : flyers) {
        if (fl.age < 0.0f) continue;  // not released yet
        switch (fl.kind) {
            case FlyerKind::Lantern: draw_sky_lantern(m, 0.0f, fl.pos.x, fl.pos.y, fl.age, fl.phase, t); break;
            case FlyerKind::Crane: draw_paper_crane(m, 0.0f, fl.pos.x, fl.pos.y, fl.vel.x, fl.phase, t, night); break;
        }
    }
    draw_corner_branch(m, 0.0f, common.width, 1.0f, t, f, night, covers);
    draw_corner_branch(m, 0.0f, common.width, -1.0f, t, f, night, covers);

    auto shows = [&](const Particle& p) { return particle_shows(p, common.width, common.height, covers); };

    // the far particles
    for (const Particle& p : particles)
        if (p.nearness <= 0.5f && p.kind != ParticleKind::Glow && shows(p)) draw_particle(m, 0.0f, p, night, t);

    // the drifts, highest on the screen first, each with its lantern posts
    {
        std::vector<std::uint32_t>& order = scratch_lists.surface_order;
        order.clear();
        for (std::size_t i = 0; i < common.surfaces.size(); ++i)
            if (common.surfaces[i].seen) order.push_back(static_cast<std::uint32_t>(i));
        tx::stable_sort_smallest_first(std::span<std::uint32_t>(order), [&](std::uint32_t i) { return common.surfaces[i].y; });
        const bool lit = lanterns_lit(lantern_mode(), night);
        for (const std::uint32_t i : order) {
            const Surface& s = common.surfaces[i];
            draw_pile(m, 0.0f, s, night, covers);
            if (lit && is_window_id(s.id)) draw_lantern_posts(m, 0.0f, s, night, wind, t);
        }
    }

    // petals drifting along the visible window tops
    {
        std::vector<tx::LedgeSpan>& spans = scratch_lists.ledge_spans;
        spans.clear();
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !is_window_id(s.id)) continue;
            for (const Span& sp : s.spans)
                if (sp.x1 - sp.x0 > 24.0f) spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
        }
        if (!spans.empty()) tx::draw_drifters(m, spans, tx::DriftStyle::Petals, t, night, common.inputs.power_factor);
    }

    // the masks peeking over the window tops, rocking on their chins
    for (const Mask& mask : masks) {
        const MaskPlace place = mask.position(w);
        if (!place.present) continue;
        const std::size_t start = m.size();
        const float brightness = 0.35f + 0.65f * place.j + 0.25f * std::fabs(std::sin(3.0f * mask.age));
        draw_mask(m, 0.0f, place.x, place.y, place.g, mask.kind, brightness, mask.bob, night);
        const float tilt = 0.08f * std::sin(2.5f * mask.age + mask.phase) * (1.0f - place.j);
        if (tilt != 0.0f) tx::turn_tail(m, start, tilt, {place.x, place.y + place.g});
    }

    // the scenery on the ground line, growing in
    for (const ScenerySpot& spot : spots) {
        const SpotAnchor anchor = spot_anchor(spot);
        if (anchor.status != AnchorStatus::Standing) continue;
        const float s = grow_in(common.clock, spot.born);
        if (!(s > 0.01f)) continue;
        switch (spot.kind) {
            case SceneryKind::BlossomTree: draw_blossom_tree(m, 0.0f, anchor.x, anchor.y, s, t, night, spot.seed, covers);
                break;
            case SceneryKind::Pagoda: draw_pagoda(m, 0.0f, anchor.x, anchor.y, s, night, t); break;
            case SceneryKind::ToriiGate: draw_torii_gate(m, 0.0f, anchor.x, anchor.y, s, night); break;
            case SceneryKind::StoneLantern: draw_stone_lantern(m, 0.0f, anchor.x, anchor.y, s, night, t); break;
            case SceneryKind::TempleBell: draw_temple_bell(m, 0.0f, anchor.x, anchor.y, s, night, t, bell_glow); break;
        }
    }

    // shuriken, the parade, afterimages and the glow of a ninja resting under the tree
    for (const Shuriken& s : shurikens) draw_flying_shuriken(m, 0.0f, s);
    for (const Marcher& marcher : marchers) draw_marcher(m, 0.0f, marcher, night, t);
    for (const Afterimage& a : afterimages) draw_ninja(m, 0.0f, a.ninja, 0.3f * (1.0f - a.age / 0.2f), night, t);
    for (const Ninja& n : ninjas) {
        if (n.state != NinjaState::Rest || n.errand != Errand::Tree) continue;
        const float k = tx::clamp01((0.75f + 0.25f * std::sin(phase(1.3, t, n.flutter_phase))) * 0.15f * (0.7f + 0.5f * night));
        tx::push_disc(m, 0.0f, n.pos.x, n.pos.y - 20.0f, 52.0f, glow(Colour{0.78f, 0.84f, 1.0f, 0.55f}, k), CLEAR, 24);
    }

    // the ninjas; the carried one goes to the lift mesh, and nothing else does
    for (const Ninja& n : ninjas) {
        const std::size_t start = m.size();
        draw_ninja(m, 0.0f, n, night, t);
        if (common.hold.holds(Hold::Ninja, n.id)) tx::move_tail(m, lift, start);
    }

    // rings and streaks, the near particles and the storm's wash in front
    for (const ImpactRing& r : rings) draw_impact_ring(m, 0.0f, r);
    for (const SlashMark& s : slashes) draw_slash_mark(m, 0.0f, s);
    for (const Particle& p : particles)
        if ((p.nearness > 0.5f || p.kind == ParticleKind::Glow) && shows(p)) draw_particle(m, 0.0f, p, night, t);
    draw_storm_tint(m, 0.0f, common.width, common.height, storm_timer);

    common.frame = std::move(m);
    common.lift = std::move(lift);
    draw = std::move(scratch_lists);
}

}  // namespace petalune
