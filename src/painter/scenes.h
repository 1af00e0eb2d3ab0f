// The six scene branches of the painter and what they share: the request they paint, and the
// last two stages (decorations, finish) that every branch runs the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "base/colour.h"
#include "base/mesh.h"
#include "base/world_registry.h"
#include "painter/finish.h"
#include "painter/pipeline.h"
#include "painter/raster.h"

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
bool paint_job(Scene scene, const PaintJob& job);

// The last stage of every branch.
inline bool finish_job(const PaintJob& job, const FloatImage& image, const FinishParams& params) {
    if (job.before_finish) job.before_finish(image);
    return finish_image(image, params, job.out, job.threads);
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
