/*
 * Checks a request to paint a scene, fills the job that the scene painters share and hands it to
 * the one for the chosen world. The checks come before any painting, and an exception that reaches
 * paint_scene becomes a false result.
 */
#include "painter/painter.h"

#include <cmath>
#include <limits>

#include "base/math.h"

#include "painter/noise.h"
#include "painter/scenes.h"

namespace tx {

namespace paint {

// How many items fit a picture of this aspect: 2.5 per unit at 16:9 gives floor(4.44) = 4. The
// negated test sends NaN to 0 along with zero and negative counts.
std::int64_t per_aspect(float count_per_unit, float aspect) {
    const float n = std::floor(count_per_unit * aspect);
    if (!(n > 0.0f)) return 0;
    return saturate_cast<std::int64_t>(static_cast<double>(n));
}

bool paint_job(WorldKind scene, const PaintJob& job) {
    switch (scene) {
        case WorldKind::Verdel: return paint_verdel(job);
        case WorldKind::Cindral: return paint_cindral(job);
        case WorldKind::Fernith: return paint_fernith(job);
        case WorldKind::Snowleaf: return paint_snowleaf(job);
        case WorldKind::Dustmere: return paint_dustmere(job);
        case WorldKind::Petalune: return paint_petalune(job);
    }
    return false;
}

}  // namespace paint

bool paint_scene(WorldKind scene, std::uint64_t width, std::uint64_t height, float hour, float level,
                 std::span<std::uint8_t> pixels, unsigned threads) {
    if (width == 0 || height == 0) return false;
    // width x height x 4 must not overflow; the working picture needs 12 bytes a pixel.
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    // The division comes first, so width * height is only computed once it cannot wrap. The limit
    // for 12 bytes also covers the 4 output bytes.
    if (width > MAX / height || width * height > MAX / 12) return false;
    const std::uint64_t bytes = width * height * 4;
    if (pixels.size() < bytes) return false;
    paint::PaintJob job;
    job.width = width;
    job.height = height;
    job.aspect = static_cast<float>(width) / static_cast<float>(height);
    // Lengths are measured in picture heights, so one pixel is 1 / height.
    job.px_size = 1.0f / static_cast<float>(height);
    job.hour = hour;
    job.level = level;
    job.threads = threads == 0 ? paint::default_thread_count() : threads;
    job.out = pixels.first(static_cast<std::size_t>(bytes));
    try {
        return paint::paint_job(scene, job);
    } catch (...) {
        // Out of memory for the working picture or a table: nothing usable was painted.
        return false;
    }
}

float grain_noise(float u, float v) { return paint::grain_noise(u, v); }

}  // namespace tx
