/*
 * Turns the state of a simulated desktop into one RGBA picture, painted from back to front so that
 * later layers cover earlier ones. Everything is placed in screen coordinates and shifted by the
 * composer's origin, the top-left of the box around all monitors, which may be negative.
 * Wallpapers are the costly part, so they pass through three stages that each keep their result:
 * painted landscapes, one set at screen size, and one image per monitor. A version number ties the
 * stages together, and an image is laid again when its version or rectangle no longer matches.
 * Meshes take another way: drawn into a sample target, resolved over the touched area only, then
 * blended onto the picture.
 */
#include "sim/compose.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/math.h"
#include "base/mesh.h"
#include "painter/painter.h"
#include "shell/wallpaper_image.h"
#include "shell/wallpaper_sky.h"
#include "worlds/registry.h"

namespace sim {
namespace {

struct Rgbf {
    float r, g, b;
};

Rgbf mix(Rgbf a, Rgbf b, float t) { return Rgbf{tx::lerp(a.r, b.r, t), tx::lerp(a.g, b.g, t), tx::lerp(a.b, b.b, t)}; }

// Called with the negated origin to bring screen rectangles into the picture. With an origin of
// -1920, a monitor whose left edge is -1920 lands at 0 and one at 0 lands at 1920.
tx::RectI offset(tx::RectI r, int dx, int dy) { return tx::RectI{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

constexpr Colour TITLE_COLOURS[] = {
    {52, 101, 164}, {78, 140, 60}, {117, 80, 123}, {176, 132, 20}, {190, 92, 30}, {40, 110, 120}, {143, 89, 52}, {92, 96, 110},
};

// A plain application window: a one-pixel frame, a coloured title bar with the window's
// name and three buttons, and a light body with lines of "text".
void draw_window(Image& out, const SimWindow& w, tx::RectI r, float scale, tx::RectI clip) {
    // At scale 1.25 an ordinary window gets 30 * 1.25 = 37.5, rounded to 38 pixels; the floor of 8
    // keeps a bar at tiny scales.
    const int title_h = std::max(8, static_cast<int>(std::lround((w.tool ? 18.0f : 30.0f) * scale)));
    // SimDesktop hands out handles 0x10 apart, so dropping the low four bits gives neighbouring
    // handles neighbouring colours, repeating after eight.
    const Colour title = w.tool ? Colour{96, 100, 112} : TITLE_COLOURS[(w.handle >> 4) % std::size(TITLE_COLOURS)];
    // A window one sees through shows the world behind it.
    const float a = w.see_through ? 0.55f : 1.0f;
    fill_rect(out, r, Colour{70, 74, 84}, a, clip);
    const tx::RectI inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill_rect(out, inner, Colour{244, 245, 247}, a, clip);
    // A window shorter than its title bar has the bar cut at the inner edge, so it does not spill
    // below the frame.
    const tx::RectI bar{inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + title_h)};
    fill_rect(out, bar, title, a, clip);
    const int text = std::max(1, static_cast<int>(std::lround(2.0f * scale)));
    // The name must end before the buttons. With title_h 30 the reserve is 75 pixels, while the
    // leftmost button starts 7 + 2 * 22 + 15 = 66 pixels from the right end.
    const tx::RectI text_clip{bar.left, bar.top, bar.right - (w.tool ? 4 : 5 * title_h / 2), bar.bottom};
    // draw_text takes a single clip, so the monitor's clip and the room for the name are
    // intersected here.
    const tx::RectI name_clip{std::max(clip.left, text_clip.left), std::max(clip.top, text_clip.top),
                              std::min(clip.right, text_clip.right), std::min(clip.bottom, text_clip.bottom)};
    draw_text(out, bar.left + 4 * text, bar.top + (title_h - 5 * text) / 2, w.name, text, Colour{255, 255, 255}, name_clip);
    if (!w.tool) {
        const int b = title_h / 2;
        for (int i = 0; i < 3; ++i) {
            // Buttons are laid from the right end leftwards, each one and a half button widths
            // from the last, which puts the red one (i = 0) outermost.
            const int right = bar.right - b / 2 - i * (b + b / 2);
            const Colour c = i == 0 ? Colour{220, 80, 70} : Colour{230, 232, 236};
            fill_rect(out, tx::RectI{right - b, bar.top + b / 2, right, bar.top + b / 2 + b}, c, 0.9f * a, clip);
        }
    }
    // Lines of text, their lengths fixed by the handle so that a window keeps its look.
    const int line_h = std::max(2, static_cast<int>(std::lround(6.0f * scale)));
    const int pitch = std::max(4, static_cast<int>(std::lround(18.0f * scale)));
    const int margin = std::max(4, static_cast<int>(std::lround(16.0f * scale)));
    int n = 0;
    // Stops before a line whose lower edge would come within half a margin of the bottom, so a low
    // window simply shows no lines.
    for (int y = bar.bottom + margin; y + line_h < inner.bottom - margin / 2; y += pitch, ++n) {
        // The remainder by 997 keeps the seed small: added to a large handle held in a float, the
        // step of 1.7 per line could be rounded away and lines would come out equally long.
        const float f = 0.45f + 0.5f * tx::hash01(static_cast<float>(w.handle % 997) + static_cast<float>(n) * 1.7f);
        const int len = static_cast<int>(static_cast<float>(inner.right - inner.left - 2 * margin) * f);
        fill_rect(out, tx::RectI{inner.left + margin, y, inner.left + margin + len, y + line_h}, Colour{206, 211, 219}, a, clip);
    }
}

void draw_taskbar(Image& out, tx::RectI r, float scale, tx::RectI clip) {
    fill_rect(out, r, Colour{26, 28, 36}, 0.94f, clip);
    // The bar's shape alone decides the direction of the icons; a square bar counts as horizontal.
    const bool across = r.width() >= r.height();
    const int icon = std::max(4, static_cast<int>(std::lround(24.0f * scale)));
    const int gap = icon / 2;
    for (int i = 0; i < 6; ++i) {
        // At scale 1 the icons are 24 pixels with gaps of 12, so they begin at 12, 48, 84 and so
        // on along the bar.
        const int pos = gap + i * (icon + gap);
        const tx::RectI box = across ? tx::RectI{r.left + pos, r.top + (r.height() - icon) / 2, r.left + pos + icon, r.top + (r.height() + icon) / 2}
                                     : tx::RectI{r.left + (r.width() - icon) / 2, r.top + pos, r.left + (r.width() + icon) / 2, r.top + pos + icon};
        fill_rect(out, box, i == 0 ? Colour{90, 160, 230} : Colour{150, 156, 170}, 0.85f, clip);
    }
}

}  // namespace

// Tries the painter first and falls back to the gradient when the id names no world, the size is
// empty or the painting fails. The fallback resets the image again, so nothing of a half-made
// painting remains.
void paint_wallpaper(std::string_view world_id, float hour, int width, int height, Image& out, float level) {
    out.reset(width, height, Colour{});
    // A world's own landscape, as its matching wallpaper would show it.
    const std::optional<tx::WorldKind> world = tx::world_by_any_id(world_id);
    if (world && width > 0 && height > 0 &&
        tx::paint_scene(*world, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                        std::isfinite(hour) ? hour : 12.0f, std::isfinite(level) ? level : 0.0f, out.rgba))
        return;
    // Any other world (the tests' probe world), or a picture the painter could not make.
    paint_sky_gradient(world_id, hour, width, height, out);
}

void paint_sky_gradient(std::string_view world_id, float hour, int width, int height, Image& out) {
    // The rows below write only the first three bytes of each pixel; the fourth keeps the value
    // this reset gave it.
    out.reset(width, height, Colour{});
    const std::optional<tx::WorldKind> world = tx::world_by_any_id(world_id);
    // Daylight peaks at 13:00 and is gone at 01:00; dawn and dusk warm the horizon.
    const float h = std::isfinite(hour) ? hour : 12.0f;
    // The thresholds cut the cosine flat at both ends: full day lasts from about 9:30 to 16:30 and
    // full night from about 19:45 to 6:15, with smooth change between.
    const float day = tx::smoothstep(-0.2f, 0.6f, std::cos((h - 13.0f) / 24.0f * tx::TWO_PI));
    // Two bell curves, centred on 7:00 and 19:00. An hour away from either centre the warmth has
    // fallen to about 0.61, two hours away to about 0.14.
    const float warm = std::max(std::exp(-0.5f * (h - 7.0f) * (h - 7.0f)), std::exp(-0.5f * (h - 19.0f) * (h - 19.0f)));
    Rgbf top = mix(Rgbf{0.03f, 0.05f, 0.14f}, Rgbf{0.30f, 0.55f, 0.88f}, day);
    Rgbf bottom = mix(Rgbf{0.10f, 0.12f, 0.26f}, Rgbf{0.78f, 0.88f, 0.96f}, day);
    bottom = mix(bottom, Rgbf{0.98f, 0.62f, 0.42f}, 0.7f * warm);
    if (world) {
        // The accent is packed with red in the lowest byte, then green, then blue.
        const std::uint32_t c = tx::world_row(*world).accent;
        const Rgbf accent{(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f};
        top = mix(top, accent, 0.08f);
        bottom = mix(bottom, accent, 0.18f);
    }
    for (int y = 0; y < out.height; ++y) {
        // A picture one row high would divide by zero here, so it takes the top colour.
        const float t = out.height > 1 ? static_cast<float>(y) / static_cast<float>(out.height - 1) : 0.0f;
        // The curve eases both ends of the gradient: a quarter of the way down the mix is 0.0625 *
        // 2.5, about 0.16, not 0.25.
        const Rgbf c = mix(top, bottom, t * t * (3.0f - 2.0f * t));
        const std::uint8_t px[3] = {static_cast<std::uint8_t>(tx::clamp01(c.r) * 255.0f + 0.5f),
                                    static_cast<std::uint8_t>(tx::clamp01(c.g) * 255.0f + 0.5f),
                                    static_cast<std::uint8_t>(tx::clamp01(c.b) * 255.0f + 0.5f)};
        std::uint8_t* p = out.at(0, y);
        for (int x = 0; x < out.width; ++x, p += 4) p[0] = px[0], p[1] = px[1], p[2] = px[2];
    }
}

// Looks up a cached painting by exact scene, hour, level and size, or paints one. The returned
// pointer goes into painted_, so it holds only until the next call, which may erase an entry or
// move the storage. A failed painting is not stored.
const tx::DecodedPicture* FrameComposer::painted(tx::WorldKind scene, const tx::WallpaperLayer& layer, float level) {
    for (const Painted& p : painted_)
        if (p.scene == scene && p.hour == layer.hour && p.level == level && p.picture.width == layer.width &&
            p.picture.height == layer.height)
            return &p.picture;
    // At most four paintings are kept. The one added first goes first, however recently it was
    // used.
    if (painted_.size() >= 4) painted_.erase(painted_.begin());
    Painted p{scene, layer.hour, level, {}};
    p.picture.width = layer.width;
    p.picture.height = layer.height;
    p.picture.rgba.resize(static_cast<std::size_t>(layer.width) * layer.height * 4);
    if (!tx::paint_scene(scene, layer.width, layer.height, layer.hour, level, p.picture.rgba)) return nullptr;
    painted_.push_back(std::move(p));
    return &painted_.back().picture;
}

// Remembers failure as well as success: with the same input a failed set returns false at once and
// is not painted again in each frame. compose then shows the gradient.
bool FrameComposer::make_set(const tx::ShownWallpaper& shown, float level) {
    // Version 0 means that no set was ever tried; without that test a first request equal to the
    // default members would return without painting.
    if (set_version_ != 0 && shown == set_shown_ && level == set_level_) return set_ok_;
    set_shown_ = shown;
    set_level_ = level;
    // Raised before the work, so a new set never shares a number with an older one and every
    // monitor's image laid from the older one counts as stale.
    ++set_version_;
    set_ok_ = false;
    const tx::WallpaperLayer& first = shown.layers[0];
    const tx::WallpaperLayer& second = shown.layers[1];
    const tx::DecodedPicture* a = painted(shown.scene, first, level);
    if (a == nullptr) return false;
    // A second painting may push the first out of the cache: the first is copied before it.
    tx::DecodedPicture a_copy;
    const tx::DecodedPicture* b = nullptr;
    // A share of zero saves the second painting altogether. If the second is wanted but cannot be
    // painted, b stays null and the first picture goes on alone.
    if (second.share > 0.0f) {
        a_copy = *a;
        a = &a_copy;
        b = painted(shown.scene, second, level);
    }
    set_.width = shown.width;
    set_.height = shown.height;
    // With nothing to blend and the size already right, the painted pixels are taken as they are,
    // with no resampling and no grain.
    if (b == nullptr && a->width == shown.width && a->height == shown.height) {
        set_.rgba = a->rgba;
    } else {
        // As the matching wallpaper makes it from the day's pictures: each covers the screen,
        // the second faded in by its share, and the film grain over them.
        const std::shared_ptr<const tx::GrainTable> grain = tx::grain_table_for(shown.width, shown.height, 8);
        if (!grain) return false;
        set_.rgba.assign(static_cast<std::size_t>(shown.width) * shown.height * 4, 255);
        tx::resample_rows(*a, b, second.share, tx::hidden_suns(shown), *grain, set_.rgba, 0, shown.height);
    }
    set_ok_ = true;
    return true;
}

// Relies on make_set having succeeded, since it reads set_ without checking it. A monitor of the
// set's own size gets a plain copy; any other size is sampled pixel by pixel through a cover map.
void FrameComposer::lay_set(tx::RectI monitor, Image& out) const {
    out.reset(monitor.width(), monitor.height(), Colour{});
    if (out.width <= 0 || out.height <= 0) return;
    if (static_cast<std::uint32_t>(out.width) == set_.width && static_cast<std::uint32_t>(out.height) == set_.height) {
        std::copy(set_.rgba.begin(), set_.rgba.end(), out.rgba.begin());
        return;
    }
    const tx::CoverMap map = tx::cover_map(set_.width, set_.height, static_cast<std::uint32_t>(out.width),
                                           static_cast<std::uint32_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* p = out.at(0, y);
        for (int x = 0; x < out.width; ++x, p += 4) {
            const tx::Rgbf c = tx::sample_cover(set_, map, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            p[0] = static_cast<std::uint8_t>(tx::clamp01(c.r) * 255.0f + 0.5f);
            p[1] = static_cast<std::uint8_t>(tx::clamp01(c.g) * 255.0f + 0.5f);
            p[2] = static_cast<std::uint8_t>(tx::clamp01(c.b) * 255.0f + 0.5f);
        }
    }
}

// Draws a mesh in coordinates local to the given monitor, then blends the result into the picture
// at the monitor's place. The target and resolved_ are only working storage, so one target can
// serve the overlay and later the lift of the same display.
void FrameComposer::draw_mesh_layer(Image& out, SampleTarget& target, const tx::MonitorInfo& info, std::span<const tx::Vertex> mesh) {
    const int w = info.monitor.width(), h = info.monitor.height();
    if (mesh.empty() || w <= 0 || h <= 0) return;
    // Only a change of size needs a full reset; otherwise the target is cleared and used again.
    if (target.width != w || target.height != h) target.reset(w, h);
    else target.clear();
    draw_mesh(target, mesh, info.scale);
    // Crossed bounds mean that the mesh touched no pixel.
    if (target.dirty_left > target.dirty_right) return;
    resolve_rgba8_box(target, target.dirty_left, target.dirty_top, target.dirty_right, target.dirty_bottom, resolved_);
    // The dirty bounds include their last pixel, hence the + 1: bounds 10 to 10 are one pixel
    // wide.
    composite_premultiplied(out, info.monitor.left - origin_x_ + target.dirty_left, info.monitor.top - origin_y_ + target.dirty_top,
                            target.dirty_right - target.dirty_left + 1, target.dirty_bottom - target.dirty_top + 1, resolved_);
}

void FrameComposer::compose(const SimDesktop& desktop, std::span<const OverlayPicture* const> overlays, Image& out) {
    const auto& monitors = desktop.monitor_list();
    // The picture's extent: every monitor of the desktop and of the displays.
    tx::RectI box{0, 0, 0, 0};
    // The first rectangle replaces the box instead of extending it; otherwise a desktop lying
    // wholly away from (0, 0) would be stretched to include that point.
    bool first = true;
    auto extend = [&](tx::RectI r) {
        if (first) box = r, first = false;
        else box = tx::RectI{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    };
    for (const SimMonitor& m : monitors) extend(m.info.monitor);
    for (const OverlayPicture* o : overlays) extend(o->monitor.monitor);
    if (first) box = tx::RectI{0, 0, 640, 360};
    origin_x_ = box.left, origin_y_ = box.top;
    out.reset(box.width(), box.height(), Colour{18, 18, 22});

    // Wallpapers: the matching wallpaper's picture laid onto every monitor as the system fills
    // it, or else the user's own (a sky gradient by the clock's hour); each made again only when
    // what the desktop shows or the monitor's rectangle changes.
    const bool landscape = desktop.wallpaper().shown && make_set(desktop.wallpaper(), desktop.wallpaper_level());
    // Twenty steps an hour: the gradient is painted anew every three minutes of the clock, so 7.50
    // gives step 150 and 7.55 gives 151.
    const int hour_step = static_cast<int>(desktop.hour() * 20.0f);
    // Entries match monitors by position in the list. If a removal shifts them, the comparison of
    // rectangles below catches those that no longer fit.
    wallpapers_.resize(monitors.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        Wallpaper& wp = wallpapers_[i];
        const tx::RectI r = monitors[i].info.monitor;
        const bool same_rect = wp.rect.left == r.left && wp.rect.top == r.top && wp.rect.right == r.right && wp.rect.bottom == r.bottom;
        if (landscape && (!same_rect || wp.version != set_version_)) {
            lay_set(r, wp.image);
        } else if (!landscape && (!same_rect || wp.version != 0 || wp.hour_step != hour_step)) {
            paint_sky_gradient(world_id_, desktop.hour(), r.width(), r.height(), wp.image);
        }
        wp.rect = r;
        // A made set has a version of at least 1, so 0 is free to mark the gradient, and a switch
        // between the two kinds always repaints.
        wp.version = landscape ? set_version_ : 0;
        wp.hour_step = hour_step;
        blit(out, r.left - origin_x_, r.top - origin_y_, wp.image);
    }

    // The overlays, behind every window; one drawing target per display keeps its size.
    targets_.resize(overlays.size());
    for (std::size_t i = 0; i < overlays.size(); ++i) draw_mesh_layer(out, targets_[i], overlays[i]->monitor, overlays[i]->overlay);

    // Windows from the bottom of the stack up, each clipped to the monitors it shows on.
    const auto& windows = desktop.windows();
    // The window list runs from the top of the stack down, so it is walked backwards for higher
    // windows to cover lower ones.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const SimWindow& w = *it;
        if (!w.visible || w.minimised || w.cloaked) continue;
        // A window takes one scale for its whole area, that of the monitor holding its top-left
        // corner, or the first monitor's when the corner lies on none.
        float scale = monitors.empty() ? 1.0f : monitors.front().info.scale;
        for (const SimMonitor& m : monitors)
            if (m.info.monitor.contains(w.frame.left, w.frame.top)) scale = m.info.scale;
        for (const SimMonitor& m : monitors)
            draw_window(out, w, offset(w.frame, -origin_x_, -origin_y_), scale, offset(m.info.monitor, -origin_x_, -origin_y_));
    }

    // Taskbars.
    for (const tx::TaskbarInfo& t : desktop.taskbar_list()) {
        if (!t.visible) continue;
        float scale = 1.0f;
        // The clip stays empty unless the bar's monitor is found in the list.
        tx::RectI clip{0, 0, 0, 0};
        for (const SimMonitor& m : monitors)
            if (m.info.handle == t.monitor) scale = m.info.scale, clip = offset(m.info.monitor, -origin_x_, -origin_y_);
        draw_taskbar(out, offset(t.rect, -origin_x_, -origin_y_), scale, clip);
    }

    // The lift windows, above everything.
    for (std::size_t i = 0; i < overlays.size(); ++i)
        if (overlays[i]->lift_shown) draw_mesh_layer(out, targets_[i], overlays[i]->monitor, overlays[i]->lift);

    // The cursor, drawn in a small target around it, with a ring while the button is down.
    {
        // With the cursor at (100, 50) the target spans 84 to 132 across and 34 to 82 down, which
        // puts the arrow's tip on the cursor's own pixel.
        constexpr int SIDE = 48, HOT = 16;  // the target's size and the hot spot's place in it
        const float x = HOT, y = HOT;
        const tx::Rgba white{1, 1, 1, 1};
        tx::Mesh arrow;
        // Pushed before the arrow so that the ring lies beneath it. The colours are already
        // multiplied by their alpha, as the blending at the end expects.
        if (desktop.button_down()) tx::push_disc(arrow, 0.0f, x, y, 9.0f, {0.5f, 0.42f, 0.0f, 0.5f}, {0.25f, 0.2f, 0.0f, 0.25f}, 20);
        const tx::Vertex a{x, y, 1, 1, 1, 1}, b{x, y + 17.0f, 1, 1, 1, 1}, c{x + 12.0f, y + 12.0f, 1, 1, 1, 1};
        for (const float ink : {1.3f, 0.0f}) {
            tx::push_triangle(arrow, ink, a, b, c);
            tx::push_segment(arrow, ink, x + 5.0f, y + 12.5f, x + 8.5f, y + 19.5f, 3.0f, white);
        }
        // A made-up monitor around the cursor lets draw_mesh_layer do the placing. Its size never
        // changes, so cursor_target_ is reset only once.
        tx::MonitorInfo around;
        around.monitor = tx::RectI{desktop.cursor_x() - HOT, desktop.cursor_y() - HOT, desktop.cursor_x() - HOT + SIDE, desktop.cursor_y() - HOT + SIDE};
        draw_mesh_layer(out, cursor_target_, around, arrow.vertices);
    }
}

}  // namespace sim
