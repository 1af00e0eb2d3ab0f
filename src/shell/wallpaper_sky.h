// Where the matching wallpaper's sun and moon stand on each monitor: what the wallpaper was made
// of (one painted picture, or the day's pictures cross-faded and scaled to cover the screen),
// laid onto the monitor as the system fits the desktop wallpaper, in the monitor's DIPs. The
// frame loop hands the result to every monitor's world, so that a world's own sun and moon
// stand where the landscape behind it shows them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/world_types.h"
#include "platform/monitor.h"
#include "platform/shell_host.h"
#include "shell/wallpaper.h"
#include "shell/wallpaper_image.h"

namespace tx {

// A picture laid onto the screen: screen pixel = picture pixel x scale + offset, both in
// continuous coordinates (0 at a pixel's left or top edge).
struct PictureLayout {
    float scale_x = 1.0f, scale_y = 1.0f;
    float offset_x = 0.0f, offset_y = 0.0f;
};

// Where the system puts a desktop wallpaper of width x height pixels on the monitor, by its
// fit; `desktop` bounds every monitor (what Span covers; Tile starts at the screen's origin).
PictureLayout wallpaper_layout(WallpaperFit fit, std::uint32_t width, std::uint32_t height, const RectI& monitor,
                               const RectI& desktop);

// The wallpaper the painter made at `hour` at the screen's size.
ShownWallpaper painted_wallpaper(WorldKind scene, float hour, std::uint32_t width, std::uint32_t height, WallpaperFit fit);

// The size of a decoded picture.
struct PictureSize {
    std::uint32_t width = 0, height = 0;
};

// The wallpaper made of the day's pictures: picture `a` faded towards `b` by s (b none: a
// alone), each painted at its hour of the day and scaled to cover width x height.
ShownWallpaper pictures_wallpaper(WorldKind scene, PictureName a, PictureSize a_size, std::optional<PictureName> b,
                                  PictureSize b_size, float s, std::uint32_t width, std::uint32_t height,
                                  WallpaperFit fit);

// The suns that the cross-fade of the day's pictures hides, on the picture set (its pixels),
// for resample_rows: while both pictures show their sun, the first's fades out over the first
// half of the fade and the second's in over the second half, so that the desktop never shows
// two suns. Suns of no size otherwise.
std::array<HiddenSun, 2> hidden_suns(const ShownWallpaper& shown);

// The wallpaper's sky on the monitor: the copies of its sun and of its moon that stand on the
// monitor (their discs on it at least in part; a tiled wallpaper repeats them), at most two of
// each, each at the strength the wallpaper shows it with. Nothing shown while the wallpaper is
// not the world's.
WallpaperSky wallpaper_sky(const ShownWallpaper& shown, const MonitorInfo& monitor, const RectI& desktop);

}  // namespace tx
