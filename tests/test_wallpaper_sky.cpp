// Where the matching wallpaper's sun and moon stand on a monitor, and what the worlds draw of
// their own sky over it: the system's fits, the painter's sky state against the painted
// pixels, and every world at five hours of the day with either wallpaper, with none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>
#include <utility>

#include "app/world_dispatch.h"
#include "base/sky.h"
#include "painter/painter.h"
#include "shell/wallpaper.h"
#include "shell/wallpaper_image.h"
#include "shell/wallpaper_sky.h"
#include "sim_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/registry.h"
#include "worlds/snowleaf/draw.h"

namespace {

using tx::WallpaperFit;

bool painted_has_sun(tx::WorldKind scene, tx::PictureName name) {
    return tx::painted_sky(scene, tx::PICTURE_HOURS[static_cast<std::size_t>(name)], 16.0f / 9.0f).sun.strength > 0.0f;
}

// Catches a fit laid as another: each fit's scale and offset for a 1920 x 1080 picture, on the
// primary monitor, on a 1440p monitor beside it, a portrait monitor and both together.
TEST(WallpaperSky, TheSystemsFits) {
    const tx::RectI primary{0, 0, 1920, 1080}, side{1920, -360, 4480, 1080}, portrait{0, 0, 1080, 1920};
    const tx::RectI both{0, -360, 4480, 1080};
    const struct {
        WallpaperFit fit;
        tx::RectI monitor;
        tx::PictureLayout want;
    } cases[] = {
        {WallpaperFit::Fill, primary, {1.0f, 1.0f, 0.0f, 0.0f}},
        {WallpaperFit::Fill, side, {4.0f / 3.0f, 4.0f / 3.0f, 1920.0f, -360.0f}},
        {WallpaperFit::Fill, portrait, {16.0f / 9.0f, 16.0f / 9.0f, -(1920.0f * 16.0f / 9.0f - 1080.0f) / 2.0f, 0.0f}},
        {WallpaperFit::Fit, portrait, {0.5625f, 0.5625f, 0.0f, (1920.0f - 607.5f) / 2.0f}},
        {WallpaperFit::Stretch, side, {2560.0f / 1920.0f, 1440.0f / 1080.0f, 1920.0f, -360.0f}},
        {WallpaperFit::Centre, side, {1.0f, 1.0f, 1920.0f + 320.0f, -360.0f + 180.0f}},
        {WallpaperFit::Tile, side, {1.0f, 1.0f, 1920.0f, -1080.0f}},
        // The two monitors' bounds, 4480 x 1440, covered by one picture.
        {WallpaperFit::Span, side, {4480.0f / 1920.0f, 4480.0f / 1920.0f, 0.0f, -360.0f - (2520.0f - 1440.0f) / 2.0f}},
    };
    for (const auto& c : cases) {
        const tx::PictureLayout got = tx::wallpaper_layout(c.fit, 1920, 1080, c.monitor, both);
        const auto fit = static_cast<int>(c.fit);
        EXPECT_NEAR(got.scale_x, c.want.scale_x, 1e-4f) << fit;
        EXPECT_NEAR(got.scale_y, c.want.scale_y, 1e-4f) << fit;
        EXPECT_NEAR(got.offset_x, c.want.offset_x, 0.01f) << fit;
        EXPECT_NEAR(got.offset_y, c.want.offset_y, 0.01f) << fit;
    }
}

// Catches a sun placed by other rules than the painter's, or a lost share: the painted sun at
// 15:00 on the monitor beside the primary at 150 %, and the day's pictures (2752 x 1536,
// cropped to the screen's shape) against the painted picture of the same hour.
TEST(WallpaperSky, BodiesOnAMonitorInItsDips) {
    const tx::MonitorInfo side{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 2, 1.5f};
    const tx::RectI both{0, 0, 4480, 1440};
    const tx::PaintedSky painted = tx::painted_sky(tx::WorldKind::Dustmere, 15.0f, 1920.0f / 1080.0f);
    const tx::WallpaperSky sky =
        tx::wallpaper_sky(tx::painted_wallpaper(tx::WorldKind::Dustmere, 15.0f, 1920, 1080, WallpaperFit::Fill), side, both);
    ASSERT_EQ(sky.shown, 1);
    const float k = 2560.0f / 1920.0f;  // the picture fills the 1440p monitor
    EXPECT_NEAR(sky.suns[0].x, painted.sun.x * 1080.0f * k / 1.5f, 0.01f);
    EXPECT_NEAR(sky.suns[0].y, painted.sun.y * 1080.0f * k / 1.5f, 0.01f);
    EXPECT_NEAR(sky.suns[0].radius, 0.045f * 1080.0f * k / 1.5f, 0.01f);
    EXPECT_NEAR(sky.horizon, 0.62f * 1080.0f * k / 1.5f, 0.01f);
    EXPECT_EQ(sky.suns[0].strength, painted.sun.strength);
    EXPECT_EQ(sky.suns[1].strength, 0.0f) << "one picture";

    const tx::MonitorInfo primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1, 1.0f};
    const tx::PictureSize size{2752, 1536};
    const tx::WallpaperSky noon = tx::wallpaper_sky(
        tx::pictures_wallpaper(tx::WorldKind::Dustmere, tx::PictureName::Day, size, std::nullopt, size, 0.0f, 1920, 1080,
                               WallpaperFit::Fill),
        primary, primary.monitor);
    const tx::WallpaperSky live = tx::wallpaper_sky(
        tx::painted_wallpaper(tx::WorldKind::Dustmere, 12.0f, 1920, 1080, WallpaperFit::Fill), primary, primary.monitor);
    EXPECT_NEAR(noon.suns[0].x, live.suns[0].x, 10.0f) << "the picture's wider shape, centred";
    EXPECT_NEAR(noon.suns[0].y, live.suns[0].y, 1.0f);

    // From the day picture to dusk: the day's sun alone, fading out over the first half, each
    // where its picture has it; the setting sun alone over the second half.
    const auto fade_at = [&](float s) {
        return tx::wallpaper_sky(tx::pictures_wallpaper(tx::WorldKind::Dustmere, tx::PictureName::Day, size, tx::PictureName::Dusk,
                                                        size, s, 1920, 1080, WallpaperFit::Fill),
                                 primary, primary.monitor);
    };
    const tx::PaintedSky dusk = tx::painted_sky(tx::WorldKind::Dustmere, tx::PICTURE_HOURS[2], 2752.0f / 1536.0f);
    const tx::WallpaperSky quarter = fade_at(0.25f), half = fade_at(0.5f), three_quarters = fade_at(0.75f);
    EXPECT_EQ(quarter.suns[0].x, noon.suns[0].x);
    EXPECT_NEAR(quarter.suns[0].strength, 0.5f * noon.suns[0].strength, 1e-6f);
    EXPECT_EQ(quarter.suns[1], tx::SkyBody{}) << "the setting sun hidden";
    EXPECT_EQ(half.suns[0], tx::SkyBody{}) << "both hidden halfway";
    EXPECT_NEAR(three_quarters.suns[0].strength, 0.5f * dusk.sun.strength, 1e-6f);
    EXPECT_GT(three_quarters.suns[0].x, 0.8f * 1920.0f) << "the setting sun, low on the right";
    EXPECT_EQ(three_quarters.suns[1], tx::SkyBody{}) << "the day's sun gone";
    EXPECT_EQ(tx::wallpaper_sky({}, primary, primary.monitor), tx::WallpaperSky{}) << "nothing shown";
}

// Catches a world told of a sun or moon off its monitor, or not of one on it: the painted
// wallpaper of the primary screen's size (1920 x 1080) tiled from the screen's origin onto a
// monitor beside it and above its top, a monitor at 150 % below the tiles' first row, a
// portrait monitor to its left that holds two rows of tiles, and a 4K monitor holding four
// copies; and filling the portrait monitor, which cuts the dawn sun off. Each case lists the
// tiles whose copy it is told of, in order (at most two: those wholly on the monitor first,
// the tiles' top row first); a low sun in a tile row above the one the horizon is told for
// has its own hills' cover in its strength.
TEST(WallpaperSky, TheCopiesOnTheMonitor) {
    const tx::RectI primary{0, 0, 1920, 1080};
    struct Tile {
        int i = 0, j = 0;
    };
    const struct Case {
        const char* what;
        WallpaperFit fit;
        tx::MonitorInfo monitor;
        float hour;
        std::vector<Tile> suns, moons;
    } cases[] = {
        {"beside, above the tiles", WallpaperFit::Tile, {{1920, -360, 4480, 1080}, {}, 2, 1.0f}, 12.0f, {{1, 0}}, {}},
        {"at 150 %, below the first row", WallpaperFit::Tile, {{1920, 200, 4480, 1640}, {}, 2, 1.5f}, 12.0f, {{1, 1}}, {}},
        {"portrait, two rows", WallpaperFit::Tile, {{-1760, -400, -680, 1520}, {}, 3, 1.0f}, 12.0f, {{-1, 0}, {-1, 1}}, {}},
        // The dawn sun wholly on it, then the one above it whose lower rim it cuts.
        {"portrait at dawn", WallpaperFit::Tile, {{-1760, -400, -680, 1520}, {}, 3, 1.0f}, 6.3f, {{-1, 0}, {-1, -1}}, {{-1, 0}, {-1, 1}}},
        {"portrait at night", WallpaperFit::Tile, {{-1760, -400, -680, 1520}, {}, 3, 1.0f}, 23.0f, {}, {{-1, 0}, {-1, 1}}},
        {"4K, four copies", WallpaperFit::Tile, {{0, 0, 3840, 2160}, {}, 4, 1.0f}, 12.0f, {{0, 0}, {1, 0}}, {}},
        {"primary", WallpaperFit::Tile, {primary, {}, 1, 1.0f}, 12.0f, {{0, 0}}, {}},
    };
    for (const Case& c : cases) {
        const tx::ShownWallpaper shown = tx::painted_wallpaper(tx::WorldKind::Dustmere, c.hour, 1920, 1080, c.fit);
        const tx::WallpaperSky sky = tx::wallpaper_sky(shown, c.monitor, primary);
        const tx::PaintedSky painted = tx::painted_sky(tx::WorldKind::Dustmere, c.hour, 1920.0f / 1080.0f);
        const float scale = c.monitor.scale;
        const auto dips = [&](const tx::PaintedBody& b, const Tile& t) {
            return tx::SkyBody{(b.x * 1080.0f + 1920.0f * static_cast<float>(t.i) - static_cast<float>(c.monitor.monitor.left)) / scale,
                               (b.y * 1080.0f + 1080.0f * static_cast<float>(t.j) - static_cast<float>(c.monitor.monitor.top)) / scale,
                               b.radius * 1080.0f / scale, b.strength};
        };
        ASSERT_EQ(sky.shown, 1) << c.what;
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string at = std::string(c.what) + ", sun " + std::to_string(k);
            if (k >= c.suns.size()) {
                EXPECT_EQ(sky.suns[k], tx::SkyBody{}) << at;
                continue;
            }
            const tx::SkyBody want = dips(painted.sun, c.suns[k]);
            EXPECT_NEAR(sky.suns[k].x, want.x, 0.05f) << at;
            EXPECT_NEAR(sky.suns[k].y, want.y, 0.05f) << at;
            EXPECT_NEAR(sky.suns[k].radius, want.radius, 0.01f) << at;
            // As much of it as its own tile's hills leave.
            const float own_horizon = (painted.horizon * 1080.0f + 1080.0f * static_cast<float>(c.suns[k].j) -
                                       static_cast<float>(c.monitor.monitor.top)) / scale;
            EXPECT_NEAR(tx::body_clear(sky.suns[k], sky.horizon), tx::body_clear(want, own_horizon), 1e-4f) << at;
        }
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string at = std::string(c.what) + ", moon " + std::to_string(k);
            if (k >= c.moons.size()) {
                EXPECT_EQ(sky.moons[k], tx::SkyBody{}) << at;
                continue;
            }
            const tx::SkyBody want = dips(painted.moon, c.moons[k]);
            EXPECT_NEAR(sky.moons[k].x, want.x, 0.05f) << at;
            EXPECT_NEAR(sky.moons[k].y, want.y, 0.05f) << at;
            EXPECT_EQ(sky.moons[k].strength, painted.moon.strength) << at;
        }
    }
    // The dawn sun low on the left at 6.3 stands clear of its hills by a quarter.
    const tx::PaintedSky dawn = tx::painted_sky(tx::WorldKind::Dustmere, 6.3f, 1920.0f / 1080.0f);
    EXPECT_NEAR((dawn.horizon - dawn.sun.y) / (2.0f * dawn.sun.radius), 0.24f, 0.02f);

    // Filled onto the portrait monitor (scaled by 16 / 9, 1166.7 pixels cut at each side):
    // the noon sun stands on it, the dawn sun is cut off.
    const tx::MonitorInfo portrait{{0, 0, 1080, 1920}, {}, 1, 1.0f};
    const tx::PaintedSky noon = tx::painted_sky(tx::WorldKind::Dustmere, 12.0f, 1920.0f / 1080.0f);
    const tx::WallpaperSky filled = tx::wallpaper_sky(tx::painted_wallpaper(tx::WorldKind::Dustmere, 12.0f, 1920, 1080, WallpaperFit::Fill),
                                                      portrait, portrait.monitor);
    EXPECT_NEAR(filled.suns[0].x, noon.sun.x * 1920.0f - 1166.67f, 0.1f);
    EXPECT_EQ(filled.suns[1], tx::SkyBody{});
    const tx::WallpaperSky cut = tx::wallpaper_sky(tx::painted_wallpaper(tx::WorldKind::Dustmere, 6.6f, 1920, 1080, WallpaperFit::Fill),
                                                   portrait, portrait.monitor);
    EXPECT_LT(tx::painted_sky(tx::WorldKind::Dustmere, 6.6f, 1920.0f / 1080.0f).sun.x * 1920.0f - 1166.67f, -100.0f);
    EXPECT_EQ(cut.suns[0], tx::SkyBody{}) << "the dawn sun cut off the portrait monitor";
}

// Catches a sky state that disagrees with the pictures (a scene's sun radius, base or moon
// place copied wrong): in every scene's painting the sun's rim is where the sharpest step of
// hue (red less blue, which the film grain leaves alone) lies on most rays from the reported
// centre, the glow around it being smooth; and the moon's lit limb is brighter than the night
// sky just beyond its rim.
TEST(WallpaperSky, ThePaintersSkyStateIsWhereItPaints) {
    constexpr int W = 960, H = 540;
    const tx::MonitorInfo monitor{{0, 0, W, H}, {0, 0, W, H}, 1, 1.0f};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    const auto at_pixel = [&](float x, float y) {
        const int xi = tx::clampi(static_cast<int>(x), 0, W - 1), yi = tx::clampi(static_cast<int>(y), 0, H - 1);
        return rgba.data() + (static_cast<std::size_t>(yi) * W + xi) * 4;
    };
    const auto lum = [&](float x, float y) {
        const std::uint8_t* p = at_pixel(x, y);
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    };
    const auto hue = [&](float x, float y) {
        const std::uint8_t* p = at_pixel(x, y);
        return static_cast<float>(p[0]) - static_cast<float>(p[2]);
    };
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        for (const float hour : {10.0f, 14.0f, 23.0f}) {
            ASSERT_TRUE(tx::paint_scene(row.kind, W, H, hour, 0.0f, rgba));
            const tx::WallpaperSky sky = tx::wallpaper_sky(tx::painted_wallpaper(row.kind, hour, W, H, WallpaperFit::Fill),
                                                           monitor, monitor.monitor);
            const std::string at = std::string(row.id) + " " + std::to_string(hour);
            if (hour > 20.0f) {
                const tx::SkyBody& moon = sky.moons[0];
                if (!(moon.strength > 0.0f)) continue;  // a scene without a moon
                ASSERT_GT(moon.strength, 0.9f) << at;
                // The crescent's lit sickle faces the lower left, half a radius from the centre.
                const float limb = lum(moon.x - 0.6f * moon.radius, moon.y + 0.6f * moon.radius);
                for (const float angle : {0.0f, 1.57f, 3.14f, 4.71f})
                    EXPECT_GT(limb, lum(moon.x + 1.6f * moon.radius * std::cos(angle), moon.y + 1.6f * moon.radius * std::sin(angle)) + 8.0f)
                        << at << " towards " << angle;
                continue;
            }
            const tx::SkyBody& sun = sky.suns[0];
            ASSERT_GT(sun.strength, 0.9f) << at;
            int on_rim = 0;
            for (int ray = 0; ray < 16; ++ray) {
                const float a = 0.3927f * static_cast<float>(ray), c = std::cos(a), s = std::sin(a);
                float best = 0.0f, where = 0.0f;
                for (float d = 0.5f * sun.radius; d < 2.0f * sun.radius; d += 1.0f) {
                    const float step = std::fabs(hue(sun.x + d * c, sun.y + d * s) - hue(sun.x + (d + 1.0f) * c, sun.y + (d + 1.0f) * s));
                    if (step > best) best = step, where = d + 0.5f;
                }
                on_rim += std::fabs(where - sun.radius) < 2.0f;
            }
            EXPECT_GE(on_rim, 10) << at << " (" << on_rim << ")" << ": of 16 rays, the sharpest step on the rim of radius " << sun.radius;
        }
    }
}

// The day's four pictures of a scene, painted at their hours at pw x ph; empty ones where the
// painter could not.
std::array<tx::DecodedPicture, 4> day_pictures(tx::WorldKind scene, std::uint32_t pw, std::uint32_t ph) {
    std::array<tx::DecodedPicture, 4> pictures;
    for (const tx::PictureName name : tx::PICTURE_NAMES) {
        tx::DecodedPicture& p = pictures[static_cast<std::size_t>(name)];
        p.width = pw;
        p.height = ph;
        p.rgba.resize(static_cast<std::size_t>(pw) * ph * 4);
        if (!tx::paint_scene(scene, pw, ph, tx::PICTURE_HOURS[static_cast<std::size_t>(name)], 0.0f, p.rgba)) p = {};
    }
    return pictures;
}

// Catches a second sun in the day's pictures: in every scene, at every quarter hour, the
// day's four pictures (painted at the build's hours, a quarter of the build's size) cross-faded
// onto a 16:9 screen as the service makes them. How much of a picture's sun shows is read off
// the pixels: the colour of its disc (the pixels of the upper half that are disc in the
// picture alone, not the land a low sun stands in) less that of the glow just above it, as a
// share between the picture alone and the other alone; a sun that shows no rim in its own
// picture or hardly stands out of the other's sky, behind land or snow, has nothing to read. At most one sun shows
// above a tenth, each shows as strongly as the worlds are told, and every scene's suns are
// read in both of the day's fades between two suns.
TEST(WallpaperSky, OneSunAtEveryQuarterHour) {
    constexpr std::uint32_t PW = 688, PH = 384, W = 480, H = 270;
    const tx::MonitorInfo monitor{{0, 0, W, H}, {0, 0, W, H}, 1, 1.0f};
    tx::GrainTable grain;
    grain.width = W;
    grain.height = H;
    grain.entries.assign(static_cast<std::size_t>(W) * H, tx::GrainEntry{4096, 0});
    const tx::CoverMap cover = tx::cover_map(PW, PH, W, H);
    struct Rgb {
        float r = 0.0f, g = 0.0f, b = 0.0f;
    };
    const auto at_pixel = [&](const std::vector<std::uint8_t>& rgba, std::size_t i) {
        return Rgb{static_cast<float>(rgba[i * 4]), static_cast<float>(rgba[i * 4 + 1]), static_cast<float>(rgba[i * 4 + 2])};
    };
    const auto luma = [](const Rgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // Where a sun's disc and its glow are read: the disc's upper half, less any pixel darker
    // than its brightest by more than 30 (land in front of it), the glow 1.4 to 2 radii above
    // it (within 60 degrees of straight up), and the rim just outside it, 1.1 to 1.4 radii.
    struct Reading {
        std::vector<std::size_t> disc, glow, rim;
    };
    const auto reading_of = [&](const std::vector<std::uint8_t>& own, float cx, float cy, float radius) {
        Reading out;
        float brightest = 0.0f;
        for (int y = static_cast<int>(cy - 2.0f * radius); y <= static_cast<int>(cy); ++y)
            for (int x = static_cast<int>(cx - 2.0f * radius); x <= static_cast<int>(cx + 2.0f * radius); ++x) {
                if (x < 0 || y < 0 || x >= static_cast<int>(W) || y >= static_cast<int>(H)) continue;
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, dy) / radius;
                const std::size_t i = static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x);
                if (d < 0.8f) {
                    out.disc.push_back(i);
                    brightest = std::max(brightest, luma(at_pixel(own, i)));
                } else if (d > 1.4f && d < 2.0f && -dy > 0.5f * d * radius) {
                    out.glow.push_back(i);
                } else if (d > 1.1f && d < 1.4f && -dy > 0.5f * d * radius) {
                    out.rim.push_back(i);
                }
            }
        std::erase_if(out.disc, [&](std::size_t i) { return luma(at_pixel(own, i)) < brightest - 30.0f; });
        return out;
    };
    const auto mean = [&](const std::vector<std::uint8_t>& rgba, const std::vector<std::size_t>& pixels) {
        Rgb sum;
        for (const std::size_t i : pixels) {
            const Rgb c = at_pixel(rgba, i);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
        const auto n = static_cast<float>(pixels.size());
        return Rgb{sum.r / n, sum.g / n, sum.b / n};
    };
    const auto step_of = [&](const std::vector<std::uint8_t>& rgba, const Reading& reading) {
        const Rgb disc = mean(rgba, reading.disc), glow = mean(rgba, reading.glow);
        return Rgb{disc.r - glow.r, disc.g - glow.g, disc.b - glow.b};
    };
    // A disc one sees: enough of it, with a step of brightness at its rim.
    const auto a_disc = [&](const std::vector<std::uint8_t>& own, const Reading& reading) {
        return reading.disc.size() >= 10 && luma(mean(own, reading.disc)) - luma(mean(own, reading.rim)) > 12.0f;
    };
    int read = 0;
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const std::array<tx::DecodedPicture, 4> pictures = day_pictures(row.kind, PW, PH);
        std::array<std::vector<std::uint8_t>, 4> alone;  // each picture alone on the screen
        for (const tx::PictureName name : tx::PICTURE_NAMES) {
            const tx::DecodedPicture& p = pictures[static_cast<std::size_t>(name)];
            ASSERT_TRUE(tx::usable(p)) << row.id;
            std::vector<std::uint8_t>& screen = alone[static_cast<std::size_t>(name)];
            screen.resize(static_cast<std::size_t>(W) * H * 4);
            tx::resample_rows(p, nullptr, 0.0f, {}, grain, screen, 0, H);
        }
        std::array<bool, 2> fades_read{};  // dawn to day, day to dusk
        std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H * 4);
        for (int quarter = 0; quarter < 96; ++quarter) {
            const float hour = 0.25f * static_cast<float>(quarter);
            const tx::KeyframeBlend blend = tx::keyframe_blend(hour);
            const bool two = blend.s > 0.001f && blend.to != blend.from;
            const tx::ShownWallpaper shown = tx::pictures_wallpaper(row.kind, blend.from, {PW, PH},
                                                                    two ? std::optional(blend.to) : std::nullopt, {PW, PH},
                                                                    blend.s, W, H, WallpaperFit::Fill);
            const tx::DecodedPicture* second = two ? &pictures[static_cast<std::size_t>(blend.to)] : nullptr;
            tx::resample_rows(pictures[static_cast<std::size_t>(blend.from)], second, blend.s, tx::hidden_suns(shown), grain, out, 0, H);
            const tx::WallpaperSky sky = tx::wallpaper_sky(shown, monitor, monitor.monitor);
            const std::string at = std::string(row.id) + " at " + std::to_string(hour);
            int showing = 0;
            for (const tx::PictureName name : {blend.from, blend.to}) {
                if (name == blend.to && !two) continue;
                const tx::PictureName other = name == blend.from ? blend.to : blend.from;
                const tx::PaintedSky painted = tx::painted_sky(row.kind, tx::PICTURE_HOURS[static_cast<std::size_t>(name)],
                                                               static_cast<float>(PW) / static_cast<float>(PH));
                if (!(painted.sun.strength > 0.0f)) continue;
                const float x = painted.sun.x * PH * cover.k - cover.shift_x, y = painted.sun.y * PH * cover.k - cover.shift_y;
                const float r = painted.sun.radius * PH * cover.k;
                const std::vector<std::uint8_t>& own = alone[static_cast<std::size_t>(name)];
                const Reading reading = reading_of(own, x, y, r);
                if (!a_disc(own, reading)) continue;
                const Rgb self = step_of(own, reading);
                const Rgb base = two ? step_of(alone[static_cast<std::size_t>(other)], reading) : Rgb{};
                const Rgb mixed = step_of(out, reading);
                const Rgb full{self.r - base.r, self.g - base.g, self.b - base.b};
                const float full2 = full.r * full.r + full.g * full.g + full.b * full.b;
                if (!(full2 > 20.0f * 20.0f)) continue;
                const float shows = ((mixed.r - base.r) * full.r + (mixed.g - base.g) * full.g + (mixed.b - base.b) * full.b) / full2;
                showing += shows > 0.1f;
                float told = 0.0f;
                for (const tx::SkyBody& sun : sky.suns)
                    if (std::hypot(sun.x - x, sun.y - y) < 1.0f) told = sun.strength;
                EXPECT_NEAR(shows, told, 0.12f) << at << ": the sun of " << tx::picture_file_stem(name);
                ++read;
                const tx::PictureName suns_fade = name == tx::PictureName::Day ? other : name;
                if (two && painted_has_sun(row.kind, other) && suns_fade != tx::PictureName::Night)
                    fades_read[suns_fade == tx::PictureName::Dawn ? 0 : 1] = true;
            }
            EXPECT_LE(showing, 1) << at;
        }
        EXPECT_TRUE(fades_read[0] && fades_read[1]) << row.id << ": a sun read in both fades between two suns";
    }
    EXPECT_GT(read, 100);
}

// Catches a trace of a hidden sun: a rim, notch, band or seam where the patch that takes a
// picture's sun out meets the sky, the land or the horizon about it. In every scene, at every
// other step of both fades between two suns (the service makes one picture every 24th of a
// fade), the change the hiding makes to the plain cross-fade must be smooth wherever both
// pictures are smooth: across any two pixels two apart about a hidden sun (the pictures
// averaged over 3 x 3 against their grain) where neither picture steps by more than 4 levels
// within two pixels, the change steps by at most 8 levels. An edge one of the pictures has
// (land, a cloud, the disc) may carry the patch's own edge.
TEST(WallpaperSky, NoTraceOfAHiddenSun) {
    constexpr std::uint32_t PW = 688, PH = 384, W = 960, H = 540;
    constexpr float FLAT = 4.0f, STEP = 8.0f;
    tx::GrainTable grain;
    grain.width = W;
    grain.height = H;
    grain.entries.assign(static_cast<std::size_t>(W) * H, tx::GrainEntry{4096, 0});
    const auto screen = [&](const tx::DecodedPicture& a, const tx::DecodedPicture* b, float s, std::span<const tx::HiddenSun> suns) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H * 4);
        tx::resample_rows(a, b, s, suns, grain, out, 0, H);
        return out;
    };
    int read = 0;
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const std::array<tx::DecodedPicture, 4> pictures = day_pictures(row.kind, PW, PH);
        for (const tx::DecodedPicture& p : pictures) ASSERT_TRUE(tx::usable(p)) << row.id;
        for (const auto& [from, to] : {std::pair{tx::PictureName::Dawn, tx::PictureName::Day}, std::pair{tx::PictureName::Day, tx::PictureName::Dusk}}) {
            const tx::DecodedPicture& a = pictures[static_cast<std::size_t>(from)];
            const tx::DecodedPicture& b = pictures[static_cast<std::size_t>(to)];
            const std::vector<std::uint8_t> a_alone = screen(a, nullptr, 0.0f, {}), b_alone = screen(b, nullptr, 0.0f, {});
            for (int step = 1; step < 24; step += 2) {
                const float s = static_cast<float>(step) / 24.0f;
                const std::array<tx::HiddenSun, 2> suns =
                    tx::hidden_suns(tx::pictures_wallpaper(row.kind, from, {PW, PH}, to, {PW, PH}, s, W, H, WallpaperFit::Fill));
                const std::vector<std::uint8_t> shown = screen(a, &b, s, suns), plain = screen(a, &b, s, {});
                for (const tx::HiddenSun& sun : suns) {
                    if (!(sun.radius > 0.0f && sun.hide > 0.0f)) continue;
                    ++read;
                    // The round's box, a margin about it for the averages and steps.
                    const float reach = tx::HIDDEN_SUN_ROUND * sun.radius;
                    const int x0 = std::max(0, static_cast<int>(sun.x - reach) - 4), x1 = std::min(static_cast<int>(W), static_cast<int>(sun.x + reach) + 5);
                    const int y0 = std::max(0, static_cast<int>(sun.y - reach) - 4), y1 = std::min(static_cast<int>(H), static_cast<int>(sun.y + reach) + 5);
                    const int bw = x1 - x0, bh = y1 - y0;
                    ASSERT_GT(bw, 8);
                    ASSERT_GT(bh, 8);
                    // 3 x 3 means of each picture alone and of the change, three channels a pixel.
                    const auto mean = [&](const std::vector<std::uint8_t>& p, const std::vector<std::uint8_t>* less) {
                        std::vector<float> out(static_cast<std::size_t>(bw) * bh * 3);
                        for (int y = 0; y < bh; ++y)
                            for (int x = 0; x < bw; ++x)
                                for (int c = 0; c < 3; ++c) {
                                    float sum = 0.0f;
                                    for (int j = -1; j <= 1; ++j)
                                        for (int i = -1; i <= 1; ++i) {
                                            const auto at = (static_cast<std::size_t>(tx::clampi(y0 + y + j, 0, static_cast<int>(H) - 1)) * W +
                                                             static_cast<std::size_t>(tx::clampi(x0 + x + i, 0, static_cast<int>(W) - 1))) * 4 + static_cast<std::size_t>(c);
                                            sum += static_cast<float>(p[at]) - (less != nullptr ? static_cast<float>((*less)[at]) : 0.0f);
                                        }
                                    out[(static_cast<std::size_t>(y) * bw + static_cast<std::size_t>(x)) * 3 + static_cast<std::size_t>(c)] = sum / 9.0f;
                                }
                        return out;
                    };
                    const std::vector<float> ma = mean(a_alone, nullptr), mb = mean(b_alone, nullptr), change = mean(shown, &plain);
                    const auto index = [&](int x, int y, int c) { return (static_cast<std::size_t>(y) * bw + static_cast<std::size_t>(x)) * 3 + static_cast<std::size_t>(c); };
                    // The steps of the pictures and of the change from a pixel to the one two to its right and below.
                    const auto largest_step = [&](const std::vector<float>& m, int x, int y) {
                        float most = 0.0f;
                        for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{0, 2}})
                            for (int c = 0; c < 3; ++c) most = std::max(most, std::fabs(m[index(x + dx, y + dy, c)] - m[index(x, y, c)]));
                        return most;
                    };
                    std::vector<float> edges(static_cast<std::size_t>(bw) * bh, 0.0f);
                    for (int y = 0; y + 2 < bh; ++y)
                        for (int x = 0; x + 2 < bw; ++x)
                            edges[static_cast<std::size_t>(y) * bw + static_cast<std::size_t>(x)] = std::max(largest_step(ma, x, y), largest_step(mb, x, y));
                    float worst = 0.0f;
                    int worst_x = 0, worst_y = 0, smooth = 0;
                    for (int y = 2; y + 4 < bh; ++y)
                        for (int x = 2; x + 4 < bw; ++x) {
                            if (std::hypot(static_cast<float>(x0 + x) + 0.5f - sun.x, static_cast<float>(y0 + y) + 0.5f - sun.y) > reach) continue;
                            float edge = 0.0f;
                            for (int j = -2; j <= 2; ++j)
                                for (int i = -2; i <= 2; ++i) edge = std::max(edge, edges[static_cast<std::size_t>(y + j) * bw + static_cast<std::size_t>(x + i)]);
                            if (edge > FLAT) continue;
                            ++smooth;
                            const float step_here = largest_step(change, x, y);
                            if (step_here > worst) worst = step_here, worst_x = x0 + x, worst_y = y0 + y;
                        }
                    const std::string at = std::string(row.id) + " " + std::string(tx::picture_file_stem(from)) + " to " +
                                           std::string(tx::picture_file_stem(to)) + " at " + std::to_string(step) + "/24, the sun of " +
                                           std::string(tx::picture_file_stem(sun.picture == 0 ? from : to));
                    EXPECT_LE(worst, STEP) << at << ": at (" << worst_x << ", " << worst_y << "), the sun at (" << sun.x << ", " << sun.y
                                           << ") radius " << sun.radius;
                    EXPECT_GT(smooth, 1000) << at << ": smooth sky about the sun to read";
                }
            }
        }
    }
    EXPECT_GT(read, 100);
}

// ---------------------------------------------------------------------------------------------
// Every world over the wallpaper.

// What a world's overlay draws of sun and moon, in its monitor's DIPs: suns with their discs
// and glows, the places its shafts of light come from, its moons.
struct OverlaySky {
    std::vector<tx::Vec2> suns, lights, moons;
};

OverlaySky overlay_sky(const dustmere::World& w) {
    OverlaySky out;
    const dustmere::TownSun sun = dustmere::town_sun(w.common.width, w.common.height, dustmere::frame_light(w.common.inputs.hour, w.noon_timer), w.common.inputs.wallpaper);
    if (sun.disc) out.suns.push_back(sun.centre);
    for (int i = 0; i < sun.fans; ++i) out.lights.push_back(sun.shafts[static_cast<std::size_t>(i)].origin);
    return out;
}

OverlaySky overlay_sky(const snowleaf::World& w) {
    OverlaySky out;
    const snowleaf::AutumnSun sun = snowleaf::autumn_sun(w, snowleaf::frame_look(w));
    if (sun.glow) out.suns.push_back({0.05f * w.common.width, -20.0f});
    for (int i = 0; i < sun.lights; ++i) out.lights.push_back(sun.golden[static_cast<std::size_t>(i)].origin);
    return out;
}

OverlaySky overlay_sky(const petalune::World& w) {
    OverlaySky out;
    if (petalune::night_factor(w.common.inputs.hour) > 0.05f) out.moons.push_back({0.86f * w.common.width, 96.0f});
    return out;
}

// Verdel, cindral and fernith draw neither sun nor moon of their own.
template <class W>
OverlaySky overlay_sky(const W&) {
    return {};
}

// The play that lights a world's sky: dustmere's high noon, snowleaf's golden hour.
std::optional<std::uint32_t> sky_play(tx::WorldKind kind) {
    switch (kind) {
        case tx::WorldKind::Dustmere: return 11;
        case tx::WorldKind::Snowleaf: return 12;
        case tx::WorldKind::Verdel:
        case tx::WorldKind::Cindral:
        case tx::WorldKind::Fernith:
        case tx::WorldKind::Petalune: return std::nullopt;
    }
    return std::nullopt;
}

const char* mode_name(sim::SimWallpaper mode) {
    switch (mode) {
        case sim::SimWallpaper::Off: return "off";
        case sim::SimWallpaper::Painted: return "painted";
        case sim::SimWallpaper::Pictures: return "pictures";
    }
    return "?";
}

struct SkyCase {
    float hour = 12.0f;
    sim::SimWallpaper mode = sim::SimWallpaper::Painted;

    template <tx::WorldCore W>
    int operator()() const {
        // October: snowleaf's autumn, whose sun the overlay draws.
        sim::RunnerOptions options;
        options.wallpaper = mode;
        sim::Simulation<W> s(simtest::parse("0 month 10\n0 open notes 80 640 480 280\n"), hour, options);
        s.run_until(0.5);
        if (const auto play = sky_play(W::ROW.kind)) s.runner.world(0).play(*play);
        s.run_until(5.0);
        const W& w = s.runner.world(0);
        const tx::MonitorInfo& monitor = s.runner.display(0).monitor;
        const tx::WallpaperSky sky = tx::wallpaper_sky(s.desktop.wallpaper(), monitor, monitor.monitor);
        const OverlaySky own = overlay_sky(w);
        const std::string at = std::string(W::ROW.id) + " at " + std::to_string(hour) + " " + mode_name(mode);
        if constexpr (requires { w.wallpaper; }) {
            EXPECT_EQ(w.wallpaper, sky) << at << ": the shell's hand-over";
        } else if constexpr (requires { w.common.inputs.wallpaper; }) {
            EXPECT_EQ(w.common.inputs.wallpaper, sky) << at << ": the shell's hand-over";
        }

        if (mode == sim::SimWallpaper::Off) {
            EXPECT_EQ(sky.shown, 0) << at;
            if constexpr (std::is_same_v<W, dustmere::World>)
                if (hour == 12.0f) {
                    EXPECT_EQ(own.suns.size(), 1u) << at << ": the town's own sun";
                    EXPECT_FLOAT_EQ(own.suns[0].x, 0.88f * w.common.width) << at;
                }
            return 0;
        }
        EXPECT_EQ(sky.shown, 1) << at;
        EXPECT_TRUE(own.suns.empty()) << at << ": the wallpaper's sun is the sun";
        // Light comes only from a sun the wallpaper shows, from its centre.
        for (const tx::Vec2 light : own.lights) {
            bool on_a_sun = false;
            for (const tx::SkyBody& sun : sky.suns)
                on_a_sun = on_a_sun || (sun.strength > 0.0f && std::hypot(light.x - sun.x, light.y - sun.y) < 2.0f);
            EXPECT_TRUE(on_a_sun) << at << ": light from (" << light.x << ", " << light.y << ")";
        }
        // One sun and at most one moon: the wallpaper's bodies that show above a tenth and the
        // overlay's own.
        std::size_t suns = 0, moons = own.moons.size();
        for (const tx::SkyBody& b : sky.suns) suns += b.strength > 0.1f && b.y < sky.horizon;
        for (const tx::SkyBody& b : sky.moons) moons += b.strength > 0.1f;
        EXPECT_LE(suns, 1u) << at;
        EXPECT_LE(moons, 1u) << at;
        // The wallpaper's sun stands on the monitor while it is up.
        if (hour > 7.0f && hour < 18.5f) {
            EXPECT_EQ(suns, 1u) << at;
            for (const tx::SkyBody& b : sky.suns)
                if (b.strength > 0.5f) {
                    EXPECT_TRUE(b.x > 0.0f && b.x < w.common.width && b.y > 0.0f) << at;
                }
        }
        // The evening glare (dustmere) and the golden hour (snowleaf) shine from the low sun.
        if (hour == 18.0f && sky_play(W::ROW.kind)) {
            EXPECT_FALSE(own.lights.empty()) << at;
        }
        return 0;
    }
    int missing(tx::WorldKind) const { return 0; }
};

// Catches a world whose own sun, glows, shafts or moon stand apart from the wallpaper's, or that
// draws a second one, at dawn, in the morning's and the evening's cross-fades of the day's
// pictures, at noon, 18:00, dusk and night, over the painted and the pictured wallpaper; and,
// with the wallpaper off, a world that no longer draws its own sky.
TEST(WallpaperSky, EveryWorldOverItsWallpaper) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        for (const float hour : {6.6f, 7.0f, 12.0f, 17.5f, 18.0f, 19.5f, 23.0f})
            for (const sim::SimWallpaper mode : {sim::SimWallpaper::Painted, sim::SimWallpaper::Pictures, sim::SimWallpaper::Off})
                tx::visit_world(row.kind, SkyCase{hour, mode});
}

}  // namespace
