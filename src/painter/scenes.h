// The six scene branches of the painter and what they share: the request they paint, and the
// last two stages (decorations, finish) that every branch runs the same way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "base/colour.h"
#include "base/mesh.h"
#include "base/world_registry.h"
#include "painter/cloud.h"
#include "painter/finish.h"
#include "painter/pipeline.h"
#include "painter/raster.h"
#include "painter/sky.h"

namespace tx::paint {

// One accepted request of paint_scene.
struct PaintJob {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    float aspect = 0.0f;   // width / height
    float px_size = 0.0f;  // 1 / height
    float hour = 0.0f;
    float level = 0.0f;
    unsigned threads = 1;
    std::span<std::uint8_t> out;  // width x height x 4 bytes
    // When set, shown the working picture just before the finish stage (tests look for NaN).
    std::function<void(const FloatImage&)> before_finish;
};

// Runs the branch of a scene; false, writing nothing, for a value that is no enumerator.
bool paint_job(WorldKind scene, const PaintJob& job);

// The last stage of every branch.
inline bool finish_job(const PaintJob& job, const FloatImage& image, const FinishParams& params) {
    if (job.before_finish) job.before_finish(image);
    return finish_image(image, params, job.out, job.threads);
}

// Where a scene puts one of its four clouds: x as a share of a 1.6 aspect (the scene widens
// with the picture), the bottom line y, the size and the seed of its puffs.
struct CloudSpot {
    float x = 0.0f, y = 0.0f, size = 0.0f;
    std::uint32_t seed = 0;
};

// What a scene works out before its own colours: the picture's shape, the sky at the hour with
// the scene's two sky palettes, the evening glow, the crescent moon's place and four clouds.
// A scene's record derives from it.
struct SceneFrame {
    std::array<Cloud, 4> clouds;
    SkyPlace place;
    Sky sky;
    float moon_x = 0.0f, moon_y = 0.0f;
    float aspect = 0.0f, px_size = 0.0f;
    Rgb zenith, horizon;
    float evening_glow = 0.0f;
};

// The frame of a scene that paints clouds of its own kind: its four are left empty.
inline SceneFrame scene_frame(const PaintJob& job, WorldKind scene, std::span<const HourKey> zenith,
                              std::span<const HourKey> horizon) {
    SceneFrame f;
    const float a = job.aspect;
    f.aspect = a;
    f.px_size = job.px_size;
    f.place = sky_place(scene);
    f.sky = Sky::at(job.hour, a, f.place.base);
    f.zenith = palette_at(zenith, job.hour);
    f.horizon = palette_at(horizon, job.hour);
    f.evening_glow = evening_glow(f.sky);
    f.moon_x = f.place.moon_x * a;
    f.moon_y = f.place.moon_y;
    return f;
}

inline SceneFrame scene_frame(const PaintJob& job, WorldKind scene, std::span<const HourKey> zenith,
                              std::span<const HourKey> horizon, const std::array<CloudSpot, 4>& clouds) {
    SceneFrame f = scene_frame(job, scene, zenith, horizon);
    const float a = job.aspect;
    for (std::size_t i = 0; i < clouds.size(); ++i)
        f.clouds[i] = Cloud::make(clouds[i].x * a / 1.6f, clouds[i].y, clouds[i].size, clouds[i].seed);
    return f;
}

// Each branch returns whether every stage ran to its end.
bool paint_verdel(const PaintJob& job);
bool paint_cindral(const PaintJob& job);
bool paint_fernith(const PaintJob& job);
bool paint_snowleaf(const PaintJob& job);
bool paint_dustmere(const PaintJob& job);
bool paint_petalune(const PaintJob& job);

// A working picture of the job's size for a first shading pass to fill.
inline FloatImage new_image(const PaintJob& job) {
    FloatImage image;
    image.width = job.width;
    image.height = job.height;
    image.pixels.allocate(job.width * job.height);
    return image;
}

// The decoration mesh every branch starts from.
inline Mesh new_mesh() {
    Mesh mesh;
    mesh.vertices.reserve(200000);
    return mesh;
}

// A premultiplied mesh colour from a painter colour and its opacity.
inline Rgba premul(Rgb c, float a) { return tx::premul(Colour{c.r, c.g, c.b}, a); }

// The count of decorations per unit of aspect: saturating, none when not positive or NaN.
std::int64_t per_aspect(float count_per_unit, float aspect);

}  // namespace tx::paint
