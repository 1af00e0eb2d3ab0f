/*
 * Turns simulated seconds into clock instants, and answers which wallpaper the simulated desktop
 * shows at an hour, sized to the primary monitor.
 */
#include "sim/shell_host.h"

#include <chrono>
#include <cmath>

#include "app/pictures.h"
#include "shell/wallpaper.h"
#include "shell/wallpaper_sky.h"

namespace sim {

tx::Instant instant_at(double seconds) {
    // Rounds to the nearest nanosecond, as truncating could lose one where the product falls just
    // below a whole number.
    return tx::Instant{} + std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

std::int32_t SimShellHost::key_of(float hour) const {
    // Steps of 100000 set the modes' keys apart, as long as the hour's own key stays below that.
    return tx::wallpaper_key(hour, wallpaper == SimWallpaper::Pictures) + 100000 * static_cast<std::int32_t>(wallpaper);
}

tx::ShownWallpaper SimShellHost::wallpaper_at(float hour) const {
    const tx::RectI primary = desktop_.primary_monitor();
    // Checked before the casts below, where a negative size would turn into a huge unsigned one.
    if (!scene || primary.width() <= 0 || primary.height() <= 0) return {};
    const auto w = static_cast<std::uint32_t>(primary.width()), h = static_cast<std::uint32_t>(primary.height());
    switch (wallpaper) {
        case SimWallpaper::Off: return {};
        case SimWallpaper::Painted: return tx::painted_wallpaper(*scene, tx::painted_hour(hour), w, h, tx::WallpaperFit::Fill);
        case SimWallpaper::Pictures: {
            // Every picture of the day is there, each at the size the build paints it.
            const tx::KeyframeBlend blend = tx::keyframe_blend(hour);
            const tx::PictureSize size{tx::WALLPAPER_WIDTH, tx::WALLPAPER_HEIGHT};
            // A second picture is passed only if it differs and weighs over 0.001; at 0.0005 the
            // first stands alone.
            const bool two = blend.s > 0.001f && blend.to != blend.from;
            return tx::pictures_wallpaper(*scene, blend.from, size, two ? std::optional(blend.to) : std::nullopt, size,
                                          blend.s, w, h, tx::WallpaperFit::Fill);
        }
    }
    return {};
}

}  // namespace sim
