#include "shell/wallpaper_sky.h"

#include <cmath>

#include "base/math.h"
#include "painter/painter.h"
#include "shell/wallpaper_image.h"

namespace tx {
namespace {

float f(std::int32_t v) { return static_cast<float>(v); }
float f(std::uint32_t v) { return static_cast<float>(v); }

// A picture covering a w x h area whose top-left is at (left, top): centred, what overflows cut
// off, as the pictures are scaled to the screen and as Fill and Span lay the wallpaper.
PictureLayout covering(std::uint32_t pw, std::uint32_t ph, std::uint32_t w, std::uint32_t h, float left, float top) {
    const CoverMap m = cover_map(pw, ph, w, h);
    return {m.k, m.k, left - m.shift_x, top - m.shift_y};
}

std::uint32_t extent(std::int32_t v) { return v > 0 ? static_cast<std::uint32_t>(v) : 1u; }

SkyBody body_on(const PaintedBody& b, float picture_height, const PictureLayout& to_set, const PictureLayout& to_screen,
                const MonitorInfo& monitor, float share) {
    const float scale = monitor.scale > 0.0f ? monitor.scale : 1.0f;
    const auto place = [&](float u, float k1, float o1, float k2, float o2) { return (u * picture_height * k1 + o1) * k2 + o2; };
    SkyBody out;
    out.x = (place(b.x, to_set.scale_x, to_set.offset_x, to_screen.scale_x, to_screen.offset_x) - f(monitor.monitor.left)) / scale;
    out.y = (place(b.y, to_set.scale_y, to_set.offset_y, to_screen.scale_y, to_screen.offset_y) - f(monitor.monitor.top)) / scale;
    const float k = std::sqrt(to_set.scale_x * to_set.scale_y * to_screen.scale_x * to_screen.scale_y);
    out.radius = b.radius * picture_height * k / scale;
    out.strength = clamp01(b.strength * share);
    return out;
}

// A picture of the world's landscape set at width x height, its layers still to say.
ShownWallpaper shown_set(Scene scene, std::uint32_t width, std::uint32_t height, WallpaperFit fit) {
    ShownWallpaper out;
    out.shown = true;
    out.scene = scene;
    out.width = width;
    out.height = height;
    out.fit = fit;
    return out;
}

}  // namespace

PictureLayout wallpaper_layout(WallpaperFit fit, std::uint32_t width, std::uint32_t height, const RectI& monitor,
                               const RectI& desktop) {
    const std::uint32_t w = width > 0 ? width : 1u, h = height > 0 ? height : 1u;
    const float mw = f(extent(monitor.width())), mh = f(extent(monitor.height()));
    const float left = f(monitor.left), top = f(monitor.top);
    switch (fit) {
        case WallpaperFit::Fill: return covering(w, h, extent(monitor.width()), extent(monitor.height()), left, top);
        case WallpaperFit::Fit: {
            const float k = std::fmin(mw / f(w), mh / f(h));
            return {k, k, left + (mw - f(w) * k) / 2.0f, top + (mh - f(h) * k) / 2.0f};
        }
        case WallpaperFit::Stretch: return {mw / f(w), mh / f(h), left, top};
        case WallpaperFit::Centre: return {1.0f, 1.0f, left + (mw - f(w)) / 2.0f, top + (mh - f(h)) / 2.0f};
        case WallpaperFit::Tile:
            return {1.0f, 1.0f, std::floor(left / f(w)) * f(w), std::floor(top / f(h)) * f(h)};
        case WallpaperFit::Span:
            return covering(w, h, extent(desktop.width()), extent(desktop.height()), f(desktop.left), f(desktop.top));
    }
    return {};
}

ShownWallpaper painted_wallpaper(Scene scene, float hour, std::uint32_t width, std::uint32_t height, WallpaperFit fit) {
    ShownWallpaper out = shown_set(scene, width, height, fit);
    out.layers[0] = {hour, 1.0f, width, height};
    return out;
}

ShownWallpaper pictures_wallpaper(Scene scene, PictureName a, PictureSize a_size, std::optional<PictureName> b,
                                  PictureSize b_size, float s, std::uint32_t width, std::uint32_t height,
                                  WallpaperFit fit) {
    const float t = b ? clamp01(s) : 0.0f;
    ShownWallpaper out = shown_set(scene, width, height, fit);
    out.layers[0] = {PICTURE_HOURS[static_cast<std::size_t>(a)], 1.0f - t, a_size.width, a_size.height};
    if (b) out.layers[1] = {PICTURE_HOURS[static_cast<std::size_t>(*b)], t, b_size.width, b_size.height};
    return out;
}

WallpaperSky wallpaper_sky(const ShownWallpaper& shown, const MonitorInfo& monitor, const RectI& desktop) {
    WallpaperSky out;
    if (!shown.shown || shown.width == 0 || shown.height == 0) return out;
    const PictureLayout to_screen = wallpaper_layout(shown.fit, shown.width, shown.height, monitor.monitor, desktop);
    bool first = true;
    for (std::size_t i = 0; i < shown.layers.size(); ++i) {
        const WallpaperLayer& layer = shown.layers[i];
        if (!(layer.share > 0.0f) || layer.width == 0 || layer.height == 0) continue;
        const float ph = f(layer.height);
        const PaintedSky sky = painted_sky(shown.scene, layer.hour, f(layer.width) / ph);
        const PictureLayout to_set = covering(layer.width, layer.height, shown.width, shown.height, 0.0f, 0.0f);
        out.suns[i] = body_on(sky.sun, ph, to_set, to_screen, monitor, layer.share);
        out.moons[i] = body_on(sky.moon, ph, to_set, to_screen, monitor, layer.share);
        if (first) {
            out.horizon = body_on({0.0f, sky.horizon, 0.0f, 0.0f}, ph, to_set, to_screen, monitor, 0.0f).y;
            first = false;
        }
    }
    out.shown = first ? 0 : 1;
    return out;
}

}  // namespace tx
