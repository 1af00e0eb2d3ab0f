// What every scene's painting opens with: the picture's shape, the sky of its place at the
// job's hour, the two palettes of its sky gradient, the evening light and where its crescent
// moon stands. A scene's own record derives from it and adds what only it paints.
#pragma once

#include <span>

#include "base/world_registry.h"
#include "painter/pipeline.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {

struct SceneSky {
    float aspect = 0.0f, px_size = 0.0f;  // of the job
    SkyPlace place;
    Sky sky;
    Rgb zenith, horizon;         // the sky gradient's ends at the hour
    float evening_glow = 0.0f;   // how far the lamps are lit
    float moon_x = 0.0f, moon_y = 0.0f;  // the crescent moon's centre, scene units
};

inline SceneSky scene_sky(const PaintJob& job, Scene scene, std::span<const HourKey> zenith,
                          std::span<const HourKey> horizon) {
    SceneSky s;
    s.aspect = job.aspect;
    s.px_size = job.px_size;
    s.place = sky_place(scene);
    s.sky = Sky::at(job.hour, job.aspect, s.place.base);
    s.zenith = palette_at(zenith, job.hour);
    s.horizon = palette_at(horizon, job.hour);
    s.evening_glow = evening_glow(s.sky);
    s.moon_x = s.place.moon_x * job.aspect;
    s.moon_y = s.place.moon_y;
    return s;
}

}  // namespace tx::paint
