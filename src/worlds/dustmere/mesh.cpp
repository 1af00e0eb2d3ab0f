// The frame: the town of one monitor turned into triangles, in twenty rows from the sky to the
// tints over everything. There is no depth test, so the rows are the depth order; within a row
// things that overlap are sorted stably by where they stand. What the pointer carries is cut
// from the frame into the lift mesh, which the shell shows above the windows.
#include <algorithm>
#include <cmath>
#include <span>

#include "base/drift.h"
#include "base/sort.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace dustmere {
namespace {

constexpr Rgba SHADOW{0.1f, 0.06f, 0.04f, 1.0f};

// Seconds from `born` to the clock, both double, as a float.
float since(double time, double born) { return static_cast<float>(time - born); }

// --- row 4: vultures ---------------------------------------------------------------------------

// Those in flight wholly off the display or behind a window are left out (the same pixels).
void draw_vultures(Pen& pen, const World& w, std::span<const tx::Cover> covers, const SkyLight& light) {
    for (const Vulture& v : w.vultures) {
        if (v.state == VultureState::Landed) {
            draw_landed_vulture(pen.mesh, v.target_x, v.target_y, v.leave_dir, w.common.clock + v.phase, v.peck, light);
            continue;
        }
        const float born = std::min(since(w.common.clock, v.born) / 3.0f, 1.0f);
        float f = 0.0f, x = 0.0f, y = 0.0f, heading = 0.0f, bank = 0.0f, flap = 0.0f;
        switch (v.state) {
            case VultureState::Circling:
            case VultureState::Descending: {
                const bool circling = v.state == VultureState::Circling;
                f = circling ? std::min(std::min(v.life / 3.0f, 1.0f), born) : born;
                const float sigma = tx::sign_of(v.turn_rate);
                const float c = std::cos(v.angle), s = std::sin(v.angle);
                x = v.cx + v.radius_x * c;
                y = v.cy + 0.32f * v.radius_y * s;
                heading = std::atan2(v.radius_y * c * sigma, -v.radius_x * s * sigma);
                bank = 0.3f * sigma;
                flap = circling ? std::sin(tx::clock_angle(1.4 * w.common.clock) + v.phase) * 0.35f
                                : std::sin(tx::clock_angle(5.0 * w.common.clock) + v.phase) * 0.5f;
                break;
            }
            case VultureState::Leaving: {
                const float s = v.timer;
                f = clamp01(v.life / 3.0f);
                x = v.target_x + v.leave_dir * 80.0f * s;
                y = v.target_y - 16.0f - (30.0f * s + 40.0f * s * s);
                heading = v.leave_dir > 0.0f ? 0.0f : PI;
                bank = 0.1f * v.leave_dir;
                flap = 0.6f * std::sin(9.0f * s);
                break;
            }
            case VultureState::Landed: break;
        }
        if (!(f > 0.02f) || !tx::can_show(x, y, VULTURE_REACH, w.common.width, w.common.height, covers)) continue;
        const std::size_t start = pen.mesh.size();
        draw_vulture(pen, x, y, heading, bank, flap, light);
        if (f < 0.99f) tx::fade_tail(pen.mesh, start, f);
    }
}

// --- rows 5 and 18: particles --------------------------------------------------------------------

// Far blown sand is drawn behind the scene; every other particle, a NaN depth included, in front.
bool far_sand(const Particle& p) { return p.kind == ParticleKind::BlownSand && p.depth <= 0.5f; }

// A fast grain of blown sand is a streak of six vertices, cheaper to draw than to test against
// the windows (any grain may be drawn: the test only saves work).
bool cheap_streak(const Particle& p) { return p.kind == ParticleKind::BlownSand && p.vx * p.vx + p.vy * p.vy > 12100.0f; }

// Those wholly off the display or behind a window are left out: the overlay lies behind the
// windows, so the pixels are the same.
void draw_particles(Mesh& m, const World& w, std::span<const tx::Cover> covers, const SkyLight& light, bool far) {
    for (const Particle& p : w.particles)
        if (far_sand(p) == far &&
            (cheap_streak(p) || tx::can_show(p.x, p.y, particle_reach(p), w.common.width, w.common.height, covers)))
            draw_particle(m, 0.0f, p, light.night, light.warmth);
}

// --- row 7: sand on the surfaces -------------------------------------------------------------

// The sand tapers to nothing over 5 DIPs at each end of a visible stretch.
float taper(float x, float x0, float x1) {
    const float sl = tx::smooth(clamp01((x - x0) / 5.0f));
    const float er = (x1 - x) / 5.0f;
    if (std::isnan(er)) return sl;
    return std::min(sl, tx::smooth(clamp01(er)));
}

void draw_sand(Mesh& m, const World& w, const Surface& s, const SkyLight& light) {
    const Rgba foot = tint(Rgba{0.66f, 0.48f, 0.28f, 1.0f}, light), crest = tint(Rgba{0.95f, 0.8f, 0.52f, 1.0f}, light);
    const Rgba crest_light = tint(times(0.7f, rgb(1.0f, 0.92f, 0.7f)), light);
    const Rgba streak = times(0.35f, shade(0.85f, foot));
    const Rgba pebble_core = tint(rgb(0.5f, 0.4f, 0.32f), light), pebble_rim = tint(rgb(0.3f, 0.24f, 0.2f), light);
    const float y0 = s.y + 1.5f;
    for (const tx::Span& sp : s.spans) {
        if (!(sp.x1 > sp.x0)) continue;
        // Each quad's right height is the next one's left height: it is worked out once.
        float carried = NAN, carried_at = NAN;
        for (int i = 0;; ++i) {
            const float x = sp.x0 + 4.0f * static_cast<float>(i);
            if (!(x < sp.x1)) break;
            const float x2 = std::min(x + 4.0f, sp.x1);
            const float h1 = carried_at == x ? carried : taper(x, sp.x0, sp.x1) * sand_depth(s, x);
            const float h2 = taper(x2, sp.x0, sp.x1) * sand_depth(s, x2);
            carried = h2;
            carried_at = x2;
            if (!(h1 + h2 > 0.3f)) continue;
            // Each quad reaches 0.6 into the next to hide the seam between them.
            const float xr = std::min(x2 + 0.6f, sp.x1);
            quad(m, 0.0f, {x, y0}, {xr, y0}, {xr, y0 - h2}, {x, y0 - h1}, foot, foot, crest, crest);
            tx::push_segment(m, 0.0f, x, y0 - h1, x2, y0 - h2, 1.2f, crest_light);
        }
        // Streaks, glints and pebbles, hashed from the place and the window so they stay put.
        const float id = static_cast<float>(s.id);
        for (int i = 0;; ++i) {
            const float x = sp.x0 + 3.0f + 6.0f * static_cast<float>(i);
            if (!(x < sp.x1 - 3.0f)) break;
            const float d = sand_depth(s, x);
            if (!(d > 2.0f)) continue;
            const float r = hash01((0.19f * x + 3.0f * id) * 12.9898f + 469.398f);
            if (r > 0.55f && d > 2.2f) {
                const float sy = y0 - (0.5f * r + 0.25f) * d;
                tx::push_segment(m, 0.0f, x, sy, x + 7.0f + 5.0f * r, sy - 0.8f, 0.7f, streak);
            }
            if (r > 0.95f) {
                const float g = std::sin(20.0f * r + tx::clock_angle((3.0 * r + 1.5) * w.common.clock));
                if (g > 0.4f) {
                    const float a = std::min(1.0f, 0.5f * g);
                    dot(m, 0.0f, x, y0 - 0.8f * d, g + 0.8f, Rgba{a, 0.97f * a, 0.85f * a, a});
                }
            }
            if (r < 0.04f && d > 3.0f) tx::push_disc(m, 0.0f, x, y0 - 0.5f * d, 1.7f, pebble_core, pebble_rim, 7);
        }
    }
}

// --- row 10: the props --------------------------------------------------------------------------

void draw_props(Mesh& m, const World& w, const SkyLight& light) {
    const float lamp = std::max(light.night, 0.55f * light.warmth);
    for (const ScenerySpot& spot : w.scenery) {
        const std::optional<Anchor> at = w.spot_anchor(spot);
        if (!at || !at->on_visible) continue;
        const float a = clamp01(since(w.common.clock, spot.born) / 1.2f);
        if (!(a > 0.01f)) continue;
        const float s = tx::smooth(a);
        const float x = at->x, y = at->y;
        switch (spot.kind) {
            case PropKind::Saloon: {
                const float flicker =
                    std::sin(tx::clock_angle(9.0 * w.common.clock) + spot.seed) * 0.5f * std::cos(tx::clock_angle(4.3 * w.common.clock)) + 0.5f;
                const SaloonPose pose{w.doors_swing, w.wind * 0.0006f, lamp, flicker};
                draw_saloon(m, 0.0f, x, y, 1.035f * s, pose, light.night, light.warmth, w.common.clock, spot.seed);
                break;
            }
            case PropKind::Cactus: draw_cactus(m, 0.0f, x, y, 0.75f * s, spot.variant, spot.seed, w.common.clock, light); break;
            case PropKind::Barrel: draw_barrel(m, 0.0f, x, y, 0.72f * s, light.night, light.warmth); break;
            case PropKind::Trough: draw_trough(m, 0.0f, x, y, 0.72f * s, light); break;
            case PropKind::Haystack: draw_haystack(m, 0.0f, x, y, 0.72f * s, spot.seed, light); break;
            case PropKind::Skull: draw_skull(m, 0.0f, x, y, 0.72f * s, light); break;
            case PropKind::Wagon: draw_wagon(m, 0.0f, x, y, s, spot.seed, light); break;
            case PropKind::Boulder: draw_boulder(m, 0.0f, x, y, 0.78f * s, spot.seed, light); break;
        }
    }
}

// --- rows 13 and 14: horses with their riders, people -------------------------------------------

HorsePose horse_pose(const Horse& h, const World& w) {
    HorsePose p;
    p.phase = h.gait_phase;
    p.speed = h.speed;
    p.head_low = h.head_lower;
    p.rear = h.rear;
    p.time = static_cast<double>(h.id) + w.common.clock;
    p.ear = h.twitch;
    p.eyes_shut = h.blink_timer < 0.0f ? 1.0f : 0.0f;
    p.wind = w.wind;
    p.buck = h.kick;
    p.paw = h.toss;
    p.lie = h.collapse;
    return p;
}

// The pose values of the Person record, in the order the figure takes them.
PersonPose person_pose(const Person& p, double time) {
    PersonPose q;
    q.walk_phase = p.walk_phase;
    q.walk_speed = p.speed;
    q.ready = p.gun;
    q.aim = p.aim;
    q.aim_angle = p.aim_angle;
    q.flash = p.gun_kick;
    q.recoil = p.muzzle_flash;
    q.fall = p.fall;
    q.gaze = p.twitch;
    q.tremble = p.draw_hover;
    q.tip_hat = p.arm_raise;
    q.bob = p.reach;
    q.hands_up = p.recoil;
    q.sweat = p.duel_glare;
    q.anim_time = static_cast<double>(p.id) + time;
    q.scowl = p.duel_stance;
    q.sit = p.mount_progress;
    q.reins = p.mount_progress > 0.5f ? 1.0f : 0.0f;
    q.astride = q.reins;
    q.blink = p.blink_timer < 0.0f;
    q.hat_on = p.hat_on;
    return q;
}

// A rider sits in the saddle with its hat on and its eyes open.
PersonPose rider_pose(const Horse& h, double time) {
    PersonPose q;
    q.anim_time = static_cast<double>(h.id) + time;
    q.sit = 1.0f;
    q.reins = 1.0f;
    q.astride = 1.0f;
    q.hat_on = true;
    return q;
}

void draw_horse_and_rider(Pen& pen, const World& w, const Horse& h, const SkyLight& light) {
    Mesh& m = pen.mesh;
    const std::size_t start = m.size();
    const float size = h.size * HORSE_DRAW_SCALE;
    HorsePose pose = horse_pose(h, w);
    const HorseCoat& coat = horse_coat(h.coat);
    const Tack tack = h.saddled ? Tack::Saddle : Tack::Bare;
    const float p = h.turn_progress;
    const Rider rider{h.rider.value_or(Role::Sheriff), rider_pose(h, w.common.clock)};
    // A side view with its rider in the saddle, narrowed with the horse.
    const auto side_view = [&](float x, float y, float facing) {
        const Vec2 saddle = draw_horse(m, 0.0f, x, y, facing, size, pose, coat, tack, light.night, light.warmth);
        if (h.rider)
            draw_person(pen, saddle.x, saddle.y + RIDER_DROP, facing, PERSON_SCALE, rider.pose, rider.role, light, 1.0f);
    };
    if (p < 0.0f) {
        side_view(h.x, h.y, h.shown_facing);
    } else {
        // Turning: the side view narrows, the head comes round to face the viewer, and the side
        // view widens again the other way, with a little hop between; the rider turns with it.
        const float e5 = std::sin(PI * p), e7 = std::sin(PI * clamp01((p - 0.15f) / 0.7f));
        const float x = h.x + 2.0f * h.facing * e5, y = h.y - 3.2f * e7;
        pose.head_low = std::min(1.0f, h.head_lower + 0.3f * e5);
        if (p < 0.3f) {
            side_view(x, y, h.old_facing * (1.0f - 0.3f * std::min(1.0f, p / 0.3f)));
        } else if (p < 0.66f) {
            draw_horse_front(m, x, y, size, h.facing, p, pose, coat, light, h.rider ? &rider : nullptr);
        } else {
            side_view(x, y, h.facing * (0.7f + 0.3f * clamp01((p - 0.66f) / 0.34f)));
        }
    }
    if (h.shot && h.removal_timer < 2.0f) tx::fade_tail(m, start, clamp01(0.5f * h.removal_timer));
    if (h.leaving && h.leave_y > 0.0f) {
        const float f = clamp01((h.x - h.leave_left) / 70.0f) * clamp01((h.leave_right - h.x) / 70.0f);
        if (f < 0.99f) tx::fade_tail(m, start, f);
    }
}

void draw_person_in_frame(Pen& pen, const World& w, const Person& p, const SkyLight& light) {
    const float y = p.y - p.hop_height, scale = p.scale * PERSON_SCALE;
    const PersonPose pose = person_pose(p, w.common.clock);
    const float s = p.turn_timer;
    if (s >= 0.3f && s < 0.66f) {
        draw_person_front(pen.mesh, 0.0f, p.x, y, scale, pose, p.role, light.night, light.warmth, p.opacity);
        return;
    }
    const float facing = s < 0.0f ? p.shown_facing : (s < 0.3f ? p.old_facing : p.facing);
    draw_person(pen, p.x, y, facing, scale, pose, p.role, light, p.opacity);
}

// Small people first (they stand behind), then by feet line; ties keep the list's order.
bool person_before(const Person* a, const Person* b) {
    if (a->small != b->small) return a->small > b->small;
    return tx::total_order_key(a->y) < tx::total_order_key(b->y);
}

template <class T>
void fill_refs(std::vector<const T*>& refs, const std::vector<T>& list) {
    refs.clear();
    for (const T& t : list) refs.push_back(&t);
}

template <class T>
void sort_by_feet(std::vector<const T*>& refs) {
    tx::stable_sort_smallest_first(std::span<const T*>(refs), [](const T* t) { return t->y; });
}

}  // namespace

void World::build_mesh() {
    Mesh& m = common.frame;
    const World& w = *this;
    const FrameLight fl = frame_light(common.inputs.hour, noon_timer);
    const SkyLight& light = fl.sky;
    Pen pen{m, 0.0f};

    // Stars, the sun and its shafts
    tx::window_covers(common.surfaces, draw_scratch.covers);
    draw_sky(m, common.width, common.height, common.clock, fl, draw_scratch.covers, common.inputs.wallpaper);

    // Vultures, behind everything on the ground
    draw_vultures(pen, w, draw_scratch.covers, light);

    // Far blown sand
    draw_particles(m, w, draw_scratch.covers, light, true);

    // The train and the stagecoach
    for (const Vehicle& v : vehicles) {
        if (v.is_coach()) draw_stagecoach(pen, v.x, common.ground_y - 3.0f, v.dir, v.distance, light, common.clock);
        else draw_train(m, 0.0f, v.x, common.ground_y - 3.0f, v.dir, v.distance, v.cars, light.night, light.warmth);
    }

    // Sand on every present surface, the highest first
    draw_scratch.surfaces.clear();
    for (const Surface& s : common.surfaces)
        if (s.seen) draw_scratch.surfaces.push_back(&s);
    tx::sort_surfaces_by_top(std::span<const Surface*>(draw_scratch.surfaces));
    for (const Surface* s : draw_scratch.surfaces) draw_sand(m, w, *s, light);

    // Dust drifting along the window tops
    draw_scratch.spans.clear();
    for (const Surface& s : common.surfaces) {
        if (!s.seen || s.id == GROUND_ID) continue;
        for (const tx::Span& sp : s.spans)
            if (sp.x1 - sp.x0 > 24.0f) draw_scratch.spans.push_back(tx::LedgeSpan{s.id, s.x, s.w, s.y, sp.x0, sp.x1});
    }
    if (!draw_scratch.spans.empty())
        tx::draw_drifters(m, draw_scratch.spans, tx::DriftStyle::Dust, common.clock, light.night, common.inputs.power_factor);

    // The campfire
    if (campfire) {
        for (const Surface& s : common.surfaces) {
            if (s.id != campfire->surface_id || !s.seen) continue;
            const float x = s.x + campfire->offset;
            draw_campfire(m, x, s.y - 0.5f * sand_depth(s, x), campfire->age, campfire->duration, common.clock, light);
            break;
        }
    }

    // The saloon and the props
    draw_props(m, w, light);

    // The brawl's dust cloud
    if (brawl) draw_brawl_cloud(m, brawl->x, brawl->y, brawl->age, common.clock, light);

    // Shadows of horses and people, longest in the evening light
    if (const float S = fl.day * (1.8f * light.warmth + 0.35f); S > 0.05f) {
        for (const Horse& h : horses)
            if (h.state != HorseState::Airborne)
                draw_ground_shadow(SHADOW, m, 0.0f, h.x, h.y, h.size * 14.904f, 34.776f * S, 0.26f);
        for (const Person& p : people)
            if (p.fall < 0.8f) draw_ground_shadow(SHADOW, m, 0.0f, p.x, p.y, 3.4776f, 30.8016f * S, p.opacity * 0.24f);
    }

    // Horses with their riders, the highest first; the carried one goes to the lift mesh
    fill_refs(draw_scratch.horses, horses);
    sort_by_feet(draw_scratch.horses);
    for (const Horse* h : draw_scratch.horses) {
        const std::size_t start = m.size();
        draw_horse_and_rider(pen, w, *h, light);
        if (holds(HoldKind::CarriedHorse, h->id)) tx::move_tail(m, common.lift, start);
    }

    // People
    fill_refs(draw_scratch.people, people);
    tx::stable_sort_by(std::span<const Person*>(draw_scratch.people), person_before);
    for (const Person* p : draw_scratch.people) draw_person_in_frame(pen, w, *p, light);

    // Bison
    fill_refs(draw_scratch.bison, bison);
    sort_by_feet(draw_scratch.bison);
    for (const Bison* b : draw_scratch.bison) {
        const float nod = 0.5f + 0.5f * std::sin(b->time_offset + tx::clock_angle(0.7 * common.clock));
        draw_bison(m, 0.0f, b->x, b->y, b->dir, b->scale * HORSE_UNIT, b->gait_phase, b->speed, common.clock + b->time_offset, nod,
                   light.night, light.warmth);
    }

    // Tumbleweeds on the ground or in the air, dust devils
    for (const Tumbleweed& t : tumbleweeds)
        if (!t.held) draw_tumbleweed(m, 0.0f, t.x, t.y, t.radius, t.spin, t.seed, light.night, light.warmth);
    for (const DustDevil& d : dust_devils) draw_dust_devil(m, d.x, d.y, d.age, d.life, common.clock, light);

    // Every other particle, in front of the figures
    draw_particles(m, w, draw_scratch.covers, light, false);

    // The tumbleweed the pointer holds, lifted above the windows
    for (const Tumbleweed& t : tumbleweeds) {
        if (!t.held) continue;
        const std::size_t start = m.size();
        draw_tumbleweed(m, 0.0f, t.x, t.y, t.radius, t.spin, t.seed, light.night, light.warmth);
        tx::move_tail(m, common.lift, start);
    }

    // The evening glow, the sandstorm, high noon and the standoff's dark edges
    const float dark = standoff ? standoff_darkness(standoff->phase, standoff->clock, standoff->stare_time)
                                : -1.0f;
    draw_tints(m, common.width, common.height, light, storm_timer, noon_timer, dark);
}

}  // namespace dustmere
