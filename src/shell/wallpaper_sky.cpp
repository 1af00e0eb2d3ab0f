#include "shell/wallpaper_sky.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/math.h"
#include "base/sky.h"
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

// A layer's painted sky and where it lies on the picture set, and the shares of its sun and
// moon in what the set shows.
struct LayerSky {
    bool on = false;
    PaintedSky sky;
    float picture_height = 1.0f;
    PictureLayout to_set;
    float sun_share = 0.0f, moon_share = 0.0f;
};

// A body's place on the picture set, in its pixels.
struct SetBody {
    float x = 0.0f, y = 0.0f, radius = 0.0f;
};

SetBody on_set(const PaintedBody& b, const LayerSky& layer) {
    const float ph = layer.picture_height;
    const PictureLayout& m = layer.to_set;
    return {b.x * ph * m.scale_x + m.offset_x, b.y * ph * m.scale_y + m.offset_y,
            b.radius * ph * std::sqrt(m.scale_x * m.scale_y)};
}

// While both pictures of a cross-fade show their sun, the first's fades out over the first
// half and the second's in over the second, each hidden about its own place, so that two
// suns never show at once; a lone sun, or one fading to or from a sunless picture, takes the
// layer's share.
std::array<LayerSky, 2> layer_skies(const ShownWallpaper& shown, std::array<HiddenSun, 2>* hidden) {
    std::array<LayerSky, 2> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const WallpaperLayer& layer = shown.layers[i];
        if (!(layer.share > 0.0f) || layer.width == 0 || layer.height == 0) continue;
        LayerSky& l = out[i];
        l.on = true;
        l.picture_height = f(layer.height);
        l.sky = painted_sky(shown.scene, layer.hour, f(layer.width) / l.picture_height);
        l.to_set = covering(layer.width, layer.height, shown.width, shown.height, 0.0f, 0.0f);
        l.sun_share = l.moon_share = layer.share;
    }
    if (!out[0].on || !out[1].on || !(out[0].sky.sun.strength > 0.0f) || !(out[1].sky.sun.strength > 0.0f)) return out;
    const SetBody a = on_set(out[0].sky.sun, out[0]), b = on_set(out[1].sky.sun, out[1]);
    if (std::hypot(a.x - b.x, a.y - b.y) < HIDDEN_SUN_ROUND * (a.radius + b.radius)) return out;
    const float t = shown.layers[1].share;
    out[0].sun_share = clamp01(1.0f - 2.0f * t);
    out[1].sun_share = clamp01(2.0f * t - 1.0f);
    if (hidden != nullptr) {
        // What each picture's share of the blend leaves to hide.
        const float hide_a = t < 1.0f ? clamp01(1.0f - out[0].sun_share / (1.0f - t)) : 1.0f;
        const float hide_b = t > 0.0f ? clamp01(1.0f - out[1].sun_share / t) : 1.0f;
        (*hidden)[0] = {a.x, a.y, a.radius, 0, hide_a};
        (*hidden)[1] = {b.x, b.y, b.radius, 1, hide_b};
    }
    return out;
}

// The bodies a monitor is told of, at most two of a kind: the strongest picture's first, the
// copies wholly on the monitor before those it only cuts; a second picture's body where the
// first's stands adds to it.
struct Told {
    std::array<SkyBody, 2> bodies{};
    std::array<float, 2> horizons{};  // of the tile row each stands in
    std::size_t count = 0;

    void add(const SkyBody& b, float horizon) {
        for (std::size_t i = 0; i < count; ++i)
            if (std::fabs(bodies[i].x - b.x) < 0.5f && std::fabs(bodies[i].y - b.y) < 0.5f &&
                std::fabs(bodies[i].radius - b.radius) < 0.5f) {
                bodies[i].strength = clamp01(bodies[i].strength + b.strength);
                return;
            }
        if (count == bodies.size()) return;
        bodies[count] = b;
        horizons[count] = horizon;
        ++count;
    }
};

// How the fit repeats the picture on the screen: Tile every width x height pixels, the other
// fits not at all. Copies are counted from the one `wallpaper_layout` gives.
struct Copies {
    float step_x = 0.0f, step_y = 0.0f;  // 0: one copy
};

// At most this many copies a side are looked at: a monitor holds a few tiles of a picture the
// primary screen's size.
constexpr int MAX_COPIES = 8;

struct CopyRange {
    int first = 0, last = -1;
};

// The copies (by index along one side) of a body at `at` with radius r whose disc lies wholly
// (`whole`) or partly within [lo, hi).
CopyRange copies_on(float at, float r, float lo, float hi, float step, bool whole) {
    if (!(step > 0.0f)) {
        const bool on = whole ? at - r >= lo && at + r <= hi : at + r > lo && at - r < hi;
        return on ? CopyRange{0, 0} : CopyRange{};
    }
    const float a = whole ? std::ceil((lo + r - at) / step) : std::floor((lo - r - at) / step) + 1.0f;
    const float b = whole ? std::floor((hi - r - at) / step) : std::ceil((hi + r - at) / step) - 1.0f;
    if (!(a <= b) || !std::isfinite(a) || !std::isfinite(b)) return {};
    const int first = saturate_cast<int>(a);
    return {first, std::min(saturate_cast<int>(b), first + MAX_COPIES - 1)};
}

void tell_copies(Told& told, const PaintedBody& body, float share, const LayerSky& layer, const PictureLayout& to_screen,
                 const Copies& copies, const MonitorInfo& monitor, float horizon_px) {
    const float strength = clamp01(body.strength * share);
    if (!(strength > 0.0f) || !(body.radius > 0.0f)) return;
    const SetBody s = on_set(body, layer);
    const float x = s.x * to_screen.scale_x + to_screen.offset_x, y = s.y * to_screen.scale_y + to_screen.offset_y;
    const float r = s.radius * std::sqrt(to_screen.scale_x * to_screen.scale_y);
    const RectI& m = monitor.monitor;
    const float scale = monitor.scale > 0.0f ? monitor.scale : 1.0f;
    const CopyRange whole_cols = copies_on(x, r, f(m.left), f(m.right), copies.step_x, true);
    const CopyRange whole_rows = copies_on(y, r, f(m.top), f(m.bottom), copies.step_y, true);
    const auto wholly_on = [&](int i, int j) {
        return i >= whole_cols.first && i <= whole_cols.last && j >= whole_rows.first && j <= whole_rows.last;
    };
    for (const bool whole : {true, false}) {
        const CopyRange cols = whole ? whole_cols : copies_on(x, r, f(m.left), f(m.right), copies.step_x, false);
        const CopyRange rows = whole ? whole_rows : copies_on(y, r, f(m.top), f(m.bottom), copies.step_y, false);
        for (int j = rows.first; j <= rows.last; ++j)
            for (int i = cols.first; i <= cols.last; ++i) {
                if (!whole && wholly_on(i, j)) continue;
                const float dx = f(i) * copies.step_x, dy = f(j) * copies.step_y;
                told.add({(x + dx - f(m.left)) / scale, (y + dy - f(m.top)) / scale, r / scale, strength},
                         (horizon_px + dy - f(m.top)) / scale);
            }
    }
}

// A picture of the world's landscape set at width x height, its layers still to say.
ShownWallpaper shown_set(WorldKind scene, std::uint32_t width, std::uint32_t height, WallpaperFit fit) {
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

ShownWallpaper painted_wallpaper(WorldKind scene, float hour, std::uint32_t width, std::uint32_t height, WallpaperFit fit) {
    ShownWallpaper out = shown_set(scene, width, height, fit);
    out.layers[0] = {hour, 1.0f, width, height};
    return out;
}

ShownWallpaper pictures_wallpaper(WorldKind scene, PictureName a, PictureSize a_size, std::optional<PictureName> b,
                                  PictureSize b_size, float s, std::uint32_t width, std::uint32_t height,
                                  WallpaperFit fit) {
    const float t = b ? clamp01(s) : 0.0f;
    ShownWallpaper out = shown_set(scene, width, height, fit);
    out.layers[0] = {PICTURE_HOURS[static_cast<std::size_t>(a)], 1.0f - t, a_size.width, a_size.height};
    if (b) out.layers[1] = {PICTURE_HOURS[static_cast<std::size_t>(*b)], t, b_size.width, b_size.height};
    return out;
}

std::array<HiddenSun, 2> hidden_suns(const ShownWallpaper& shown) {
    std::array<HiddenSun, 2> hidden{};
    if (shown.shown) layer_skies(shown, &hidden);
    return hidden;
}

WallpaperSky wallpaper_sky(const ShownWallpaper& shown, const MonitorInfo& monitor, const RectI& desktop) {
    WallpaperSky out;
    if (!shown.shown || shown.width == 0 || shown.height == 0) return out;
    const PictureLayout to_screen = wallpaper_layout(shown.fit, shown.width, shown.height, monitor.monitor, desktop);
    const Copies copies = shown.fit == WallpaperFit::Tile ? Copies{f(shown.width), f(shown.height)} : Copies{};
    const std::array<LayerSky, 2> layers = layer_skies(shown, nullptr);
    const std::size_t first = layers[0].on ? 0 : 1;
    if (!layers[first].on) return out;
    out.shown = 1;
    // The land's line in screen pixels, on the first copy; each tile row has its own.
    const float horizon_px = on_set({0.0f, layers[first].sky.horizon, 0.0f, 0.0f}, layers[first]).y * to_screen.scale_y +
                             to_screen.offset_y;
    // The stronger picture's bodies first.
    const auto order = [&](auto strength_of) {
        const bool swap = layers[1].on && strength_of(layers[1]) > strength_of(layers[0]);
        return swap ? std::array<std::size_t, 2>{1, 0} : std::array<std::size_t, 2>{0, 1};
    };
    Told suns, moons;
    for (const std::size_t i : order([](const LayerSky& l) { return l.sky.sun.strength * l.sun_share; }))
        if (layers[i].on) tell_copies(suns, layers[i].sky.sun, layers[i].sun_share, layers[i], to_screen, copies, monitor, horizon_px);
    for (const std::size_t i : order([](const LayerSky& l) { return l.sky.moon.strength * l.moon_share; }))
        if (layers[i].on) tell_copies(moons, layers[i].sky.moon, layers[i].moon_share, layers[i], to_screen, copies, monitor, horizon_px);

    // One horizon for the monitor: the lowest tile row a sun is told in (else the row across
    // the monitor's middle); a sun in a row above has its own hills' cover in its strength,
    // its row's land lying a whole picture above the horizon told.
    const float scale = monitor.scale > 0.0f ? monitor.scale : 1.0f;
    if (suns.count == 0) {
        const float middle = f(monitor.monitor.top) + 0.5f * f(monitor.monitor.height());
        const float row = copies.step_y > 0.0f ? std::floor((middle - horizon_px) / copies.step_y + 0.5f) : 0.0f;
        out.horizon = (horizon_px + row * copies.step_y - f(monitor.monitor.top)) / scale;
    } else {
        out.horizon = *std::max_element(suns.horizons.begin(), suns.horizons.begin() + static_cast<std::ptrdiff_t>(suns.count));
    }
    for (std::size_t i = 0; i < suns.count; ++i) {
        out.suns[i] = suns.bodies[i];
        if (suns.horizons[i] < out.horizon) out.suns[i].strength = body_clear(suns.bodies[i], suns.horizons[i]);
    }
    for (std::size_t i = 0; i < moons.count; ++i) out.moons[i] = moons.bodies[i];
    return out;
}

}  // namespace tx
