// Pictures of the cindral frame for a person to look at (scripts/pictures cindral): the busy
// desktop by day, at night and in an eruption's blast, every pose of both figures, the bats,
// the particles and the play objects, large.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "draw_pictures.h"
#include "cindral_scenes.h"
#include "kept_pictures.h"
#include "sim/compose.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/cindral/draw.h"

namespace {

using cindral::World;
using namespace cindral_scenes;

using draw_pictures::pictures_folder;

// The desktop as the user would see it: the wallpaper, the overlay behind the windows, the
// windows (bottom first) and the lift mesh above them, at `scale` pixels to a DIP.
// A part of it, from (left, top) width x height DIPs, is drawn when given.
struct View {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
};
tx::Mesh shifted(const tx::Mesh& mesh, const View& v) {
    tx::Mesh out = mesh;
    for (tx::Vertex& p : out.vertices) p.x -= v.left, p.y -= v.top;
    return out;
}
sim::Image desktop_picture(const World& w, const tx::Mesh& mesh, const tx::Mesh& lift, float hour, float scale = 1.0f,
                           View view = {}) {
    if (!(view.width > 0.0f)) view = {0.0f, 0.0f, w.common.width, w.common.height};
    const int width = static_cast<int>(view.width * scale), height = static_cast<int>(view.height * scale);
    sim::Image image;
    sim::paint_wallpaper("cindral", hour, width, height, image);
    const std::vector<std::uint8_t> overlay = sim::rasterize_rgba8(shifted(mesh, view).vertices, width, height, scale);
    sim::composite_premultiplied(image, 0, 0, width, height, overlay);
    const tx::RectI all{0, 0, width, height};
    for (auto it = w.common.windows.rbegin(); it != w.common.windows.rend(); ++it) {
        const tx::RectI r{static_cast<int>((it->x - view.left) * scale), static_cast<int>((it->y - view.top) * scale),
                          static_cast<int>((it->x + it->w - view.left) * scale),
                          static_cast<int>((it->y + it->h - view.top) * scale)};
        sim::fill_rect(image, r, {232, 232, 236}, 1.0f, all);
        sim::fill_rect(image, {r.left, r.top, r.right, r.top + static_cast<int>(22 * scale)}, {60, 64, 76}, 1.0f, all);
    }
    const std::vector<std::uint8_t> above = sim::rasterize_rgba8(shifted(lift, view).vertices, width, height, scale);
    sim::composite_premultiplied(image, 0, 0, width, height, above);
    return image;
}

using draw_pictures::write;

}  // namespace

// The busy desktop by day, at night (the picture does not change with the hour: only the
// wallpaper does) and in an eruption's blast with the drake carried over the windows.
TEST(CindralGallery, BusyDesktop) {
    const std::filesystem::path dir = pictures_folder("cindral-scenes");
    World w = busy_world(1920.0f, 1080.0f);
    tx::build_frame(w);
    write(dir / "busy-day.png", desktop_picture(w, w.common.frame, w.common.lift, 13.0f));
    write(dir / "busy-night.png", desktop_picture(w, w.common.frame, w.common.lift, 23.0f));

    World blast = busy_world(1920.0f, 1080.0f, true, 300);
    blast.common.hold = {cindral::Hold::Creature, 0};
    blast.creatures[0].state = CreatureState::Held;
    blast.creatures[0].x = 800.0f, blast.creatures[0].y = 360.0f;
    tx::build_frame(blast);
    write(dir / "eruption-carried.png", desktop_picture(blast, blast.common.frame, blast.common.lift, 18.3f));
    write(dir / "zoom-front.png", desktop_picture(w, w.common.frame, w.common.lift, 13.0f, 4.0f, {330.0f, 270.0f, 360.0f, 100.0f}));
    write(dir / "zoom-falls.png", desktop_picture(w, w.common.frame, w.common.lift, 13.0f, 3.0f, {1320.0f, 220.0f, 440.0f, 300.0f}));
    write(dir / "zoom-volcano.png", desktop_picture(blast, blast.common.frame, blast.common.lift, 18.3f, 2.0f, {0.0f, 600.0f, 700.0f, 480.0f}));
}

// Every pose of both figures, facing right and left, and the salamander climbing a wall; the
// bats flying and hanging; the particles and the play objects, large.
TEST(CindralGallery, FiguresAndThings) {
    const std::filesystem::path dir = pictures_folder("cindral-scenes");
    World w = bare_world(1200.0f, 520.0f);
    w.common.surfaces.front().spans.clear();
    const CreatureState states[] = {CreatureState::Idle,     CreatureState::Stroll, CreatureState::Run,
                                    CreatureState::Rest,     CreatureState::Sleep,  CreatureState::Airborne,
                                    CreatureState::BreatheFire, CreatureState::Dance, CreatureState::Cower,
                                    CreatureState::Bathe,    CreatureState::Flee,   CreatureState::Climb};
    tx::Mesh m;
    for (int row = 0; row < 4; ++row) {
        const CreatureKind kind = row < 2 ? CreatureKind::Drake : CreatureKind::Salamander;
        const float facing = row % 2 == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 12; ++i) {
            Creature c = creature(kind, 50.0f + 95.0f * static_cast<float>(i), 100.0f + 120.0f * static_cast<float>(row),
                                  states[i], facing);
            c.fire_timer = 1.0f;
            c.sink = 0.5f;
            if (states[i] == CreatureState::Climb) c.tilt = facing * tx::HALF_PI;
            if (kind == CreatureKind::Drake)
                cindral::draw_drake(m, w, c, w.common.clock);
            else
                cindral::draw_salamander(m, w, c, w.common.clock);
        }
    }
    write(dir / "figures.png", desktop_picture(w, m, {}, 13.0f, 1.6f));
    write(dir / "figures-zoom.png", desktop_picture(w, m, {}, 13.0f, 5.0f, {0.0f, 40.0f, 300.0f, 160.0f}));
    write(dir / "figures-zoom2.png", desktop_picture(w, m, {}, 13.0f, 5.0f, {560.0f, 280.0f, 300.0f, 160.0f}));

    tx::Mesh things;
    for (int i = 0; i < 4; ++i) {
        cindral::Bat bat;
        bat.x = 60.0f + 60.0f * static_cast<float>(i), bat.y = 40.0f;
        bat.flap = -tx::HALF_PI + tx::PI * static_cast<float>(i) / 3.0f;
        bat.vx = i % 2 == 0 ? 10.0f : -10.0f;
        bat.brightness = static_cast<float>(i);
        bat.state = i == 3 ? cindral::BatState::Perched : cindral::BatState::Wander;
        cindral::draw_bat(things, bat);
    }
    World busy = busy_world(600.0f, 300.0f);
    for (std::size_t i = 0; i < busy.particles.size(); ++i) {
        Particle p = busy.particles[i];
        p.x = 40.0f + 70.0f * static_cast<float>(i), p.y = 120.0f;
        if (p.kind == ParticleKind::Bolt) p.y = 80.0f;
        cindral::draw_particle(things, p, busy.common.clock);
    }
    cindral::draw_gem(things, {cindral::GemState::Resting, 0, 320.0f, 60.0f}, 0.3);
    for (int i = 0; i < 4; ++i)
        cindral::draw_marshmallow(things, {0, 0.0f, 380.0f + 30.0f * static_cast<float>(i), 70.0f, 0.4f * static_cast<float>(i)},
                                  1.0);
    cindral::Fireball fb;
    fb.x = 100.0f, fb.y = 220.0f, fb.vx = 600.0f, fb.vy = 100.0f, fb.flare = 2.0f;
    cindral::draw_fireball(things, fb, 2.0);
    busy.blown_bubbles = {{200.0f, 220.0f, 10.0f, -20.0f, 1.0f, 5.0f, 0.0f}};
    cindral::draw_blown_bubbles(things, busy, 2.0);
    busy.common.pointer.x = 260.0f, busy.common.pointer.y = 220.0f;
    cindral::draw_laser(things, busy, 2.0);
    Creature happy = creature(CreatureKind::Drake, 320.0f, 270.0f, CreatureState::Idle);
    happy.mood = cindral::Mood::Happy, happy.mood_time = 1.0f;
    Creature startled = happy;
    startled.x = 360.0f, startled.mood = cindral::Mood::Startled;
    cindral::draw_mood_mark(things, happy);
    cindral::draw_mood_mark(things, startled);
    busy.shooting_stars = {{500.0f, 200.0f, -300.0f, 120.0f, 0.6f, 1.2f}};
    cindral::draw_shooting_stars(things, busy);
    busy.common.windows.clear();
    write(dir / "things.png", desktop_picture(busy, things, {}, 23.0f, 2.5f));
}
