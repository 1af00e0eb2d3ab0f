// Where the matching wallpaper's sun and moon stand on a monitor, and what the worlds draw of
// their own sky over it: the system's fits, the painter's sky state against the painted
// pixels, and every world at five hours of the day with either wallpaper, with none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/world_dispatch.h"
#include "base/sky.h"
#include "painter/painter.h"
#include "shell/wallpaper_sky.h"
#include "sim_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/registry.h"
#include "worlds/snowleaf/draw.h"

namespace {

using tx::WallpaperFit;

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
    const tx::PaintedSky painted = tx::painted_sky(tx::Scene::Dustmere, 15.0f, 1920.0f / 1080.0f);
    const tx::WallpaperSky sky =
        tx::wallpaper_sky(tx::painted_wallpaper(tx::Scene::Dustmere, 15.0f, 1920, 1080, WallpaperFit::Fill), side, both);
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
        tx::pictures_wallpaper(tx::Scene::Dustmere, tx::PictureName::Day, size, std::nullopt, size, 0.0f, 1920, 1080,
                               WallpaperFit::Fill),
        primary, primary.monitor);
    const tx::WallpaperSky live = tx::wallpaper_sky(
        tx::painted_wallpaper(tx::Scene::Dustmere, 12.0f, 1920, 1080, WallpaperFit::Fill), primary, primary.monitor);
    EXPECT_NEAR(noon.suns[0].x, live.suns[0].x, 10.0f) << "the picture's wider shape, centred";
    EXPECT_NEAR(noon.suns[0].y, live.suns[0].y, 1.0f);

    // Halfway from the day picture to dusk: both suns at half strength, each where its picture has it.
    const tx::WallpaperSky fade = tx::wallpaper_sky(
        tx::pictures_wallpaper(tx::Scene::Dustmere, tx::PictureName::Day, size, tx::PictureName::Dusk, size, 0.5f, 1920,
                               1080, WallpaperFit::Fill),
        primary, primary.monitor);
    const tx::PaintedSky dusk = tx::painted_sky(tx::Scene::Dustmere, tx::PICTURE_HOURS[2], 2752.0f / 1536.0f);
    EXPECT_EQ(fade.suns[0].x, noon.suns[0].x);
    EXPECT_NEAR(fade.suns[0].strength, 0.5f * noon.suns[0].strength, 1e-6f);
    EXPECT_NEAR(fade.suns[1].strength, 0.5f * dusk.sun.strength, 1e-6f);
    EXPECT_GT(fade.suns[1].x, 0.8f * 1920.0f) << "the setting sun, low on the right";
    EXPECT_EQ(tx::wallpaper_sky({}, primary, primary.monitor), tx::WallpaperSky{}) << "nothing shown";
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
        const int xi = std::clamp(static_cast<int>(x), 0, W - 1), yi = std::clamp(static_cast<int>(y), 0, H - 1);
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
            ASSERT_TRUE(tx::paint_scene(row.scene, W, H, hour, 0.0f, rgba));
            const tx::WallpaperSky sky = tx::wallpaper_sky(tx::painted_wallpaper(row.scene, hour, W, H, WallpaperFit::Fill),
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

// ---------------------------------------------------------------------------------------------
// Every world over the wallpaper.

// What a world's overlay draws of sun and moon, in its monitor's DIPs: suns with their discs
// and glows, the places its shafts of light come from, its moons.
struct OverlaySky {
    std::vector<tx::Vec2> suns, lights, moons;
};

OverlaySky overlay_sky(const dustmere::World& w) {
    OverlaySky out;
    const dustmere::TownSun sun = dustmere::town_sun(w.width, w.height, dustmere::frame_light(w.inputs.hour, w.noon_timer), w.inputs.wallpaper);
    if (sun.disc) out.suns.push_back(sun.centre);
    for (int i = 0; i < sun.fans; ++i) out.lights.push_back(sun.shafts[static_cast<std::size_t>(i)].origin);
    return out;
}

OverlaySky overlay_sky(const snowleaf::World& w) {
    OverlaySky out;
    const snowleaf::AutumnSun sun = snowleaf::autumn_sun(w, snowleaf::frame_look(w));
    if (sun.glow) out.suns.push_back({0.05f * w.width, -20.0f});
    for (int i = 0; i < sun.lights; ++i) out.lights.push_back(sun.golden[static_cast<std::size_t>(i)].origin);
    return out;
}

OverlaySky overlay_sky(const petalune::World& w) {
    OverlaySky out;
    if (petalune::night_factor(w.inputs.hour) > 0.05f) out.moons.push_back({0.86f * w.width, 96.0f});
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
        } else if constexpr (requires { w.inputs.wallpaper; }) {
            EXPECT_EQ(w.inputs.wallpaper, sky) << at << ": the shell's hand-over";
        }

        if (mode == sim::SimWallpaper::Off) {
            EXPECT_EQ(sky.shown, 0) << at;
            if constexpr (std::is_same_v<W, dustmere::World>)
                if (hour == 12.0f) {
                    EXPECT_EQ(own.suns.size(), 1u) << at << ": the town's own sun";
                    EXPECT_FLOAT_EQ(own.suns[0].x, 0.88f * w.width) << at;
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
        // One sun and at most one moon: the wallpaper's bodies that show (a cross-fade's faint
        // one aside) and the overlay's own.
        std::size_t suns = 0, moons = own.moons.size();
        for (const tx::SkyBody& b : sky.suns) suns += b.strength > 0.5f && b.y < sky.horizon;
        for (const tx::SkyBody& b : sky.moons) moons += b.strength > 0.5f;
        EXPECT_LE(suns, 1u) << at;
        EXPECT_LE(moons, 1u) << at;
        // The wallpaper's sun stands on the monitor while it is up.
        if (hour > 7.0f && hour < 18.5f) {
            EXPECT_EQ(suns, 1u) << at;
            for (const tx::SkyBody& b : sky.suns)
                if (b.strength > 0.5f) {
                    EXPECT_TRUE(b.x > 0.0f && b.x < w.width && b.y > 0.0f) << at;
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
// draws a second one, at dawn, noon, 18:00, dusk and night, over the painted and the pictured
// wallpaper; and, with the wallpaper off, a world that no longer draws its own sky.
TEST(WallpaperSky, EveryWorldOverItsWallpaper) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        for (const float hour : {6.6f, 12.0f, 18.0f, 19.5f, 23.0f})
            for (const sim::SimWallpaper mode : {sim::SimWallpaper::Painted, sim::SimWallpaper::Pictures, sim::SimWallpaper::Off})
                tx::visit_world(row.kind, SkyCase{hour, mode});
}

}  // namespace
