// A frame as the user would see it: wallpaper, the overlay behind the windows, the windows in
// stacking order, the taskbars, the lift window above everything, and the cursor.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell_host.h"
#include "platform/wallpaper_system.h"
#include "sim/desktop.h"
#include "sim/overlays.h"
#include "sim/picture.h"
#include "sim/raster.h"

namespace sim {

// The wallpaper that a world's matching-wallpaper service would show on a monitor of
// width x height pixels at the hour and the landscape's level: the world's own landscape, or,
// for a world the painter has no scene for (the tests' probe world), a sky gradient tinted by
// the world's accent colour.
void paint_wallpaper(std::string_view world_id, float hour, int width, int height, Image& out, float level = 0.0f);
// The user's own wallpaper in the pictures: the sky gradient by the hour alone.
void paint_sky_gradient(std::string_view world_id, float hour, int width, int height, Image& out);

// Composes frames of one run, keeping its drawing targets and wallpapers between frames.
class FrameComposer {
public:
    explicit FrameComposer(std::string world_id) : world_id_(std::move(world_id)) {}

    // The picture covers the bounding box of all monitors (in screen pixels, the box's
    // top-left at the picture's top-left); what lies outside every monitor is dark.
    void compose(const SimDesktop& desktop, std::span<const OverlayPicture* const> overlays, Image& out);

    // The screen position of the picture's top-left in the last composed frame.
    int origin_x() const { return origin_x_; }
    int origin_y() const { return origin_y_; }

private:
    struct Wallpaper {
        tx::RectI rect;
        std::uint64_t version = 0;  // of the set it was laid from; 0: the user's wallpaper
        int hour_step = -1;
        Image image;
    };
    // A picture of the landscape painted for a layer of the wallpaper.
    struct Painted {
        tx::WorldKind scene = tx::WorldKind::Verdel;
        float hour = 0.0f, level = 0.0f;
        tx::DecodedPicture picture;
    };
    void draw_mesh_layer(Image& out, SampleTarget& target, const tx::MonitorInfo& info, std::span<const tx::Vertex> mesh);
    // The layer's picture, painted once; null when the painter could not make it.
    const tx::DecodedPicture* painted(tx::WorldKind scene, const tx::WallpaperLayer& layer, float level);
    // The matching wallpaper's picture at the primary screen's size, made when what the desktop
    // shows changed; whether there is one.
    bool make_set(const tx::ShownWallpaper& shown, float level);
    // The picture laid onto a monitor of that rectangle.
    void lay_set(tx::RectI monitor, Image& out) const;

    std::string world_id_;
    std::vector<SampleTarget> targets_;
    SampleTarget cursor_target_;
    std::vector<std::uint8_t> resolved_;
    std::vector<Wallpaper> wallpapers_;
    std::vector<Painted> painted_;
    tx::ShownWallpaper set_shown_;
    float set_level_ = 0.0f;
    std::uint64_t set_version_ = 0;
    bool set_ok_ = false;
    tx::DecodedPicture set_;
    int origin_x_ = 0, origin_y_ = 0;
};

}  // namespace sim
