#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "painter/cloud.h"
#include "painter/finish.h"
#include "painter/noise.h"
#include "painter/painter.h"
#include "painter/raster.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"
#include "painter_references.h"
#include "worlds/registry.h"

namespace {

using namespace tx::paint;
using tx::Vertex;

std::vector<std::uint8_t> paint(tx::WorldKind scene, std::uint64_t w, std::uint64_t h, float hour, float level,
                                unsigned threads = 4) {
    std::vector<std::uint8_t> out(w * h * 4, 0);
    EXPECT_TRUE(tx::paint_scene(scene, w, h, hour, level, out, threads));
    return out;
}

void expect_rgb_near(Rgb a, Rgb b, float tolerance = 1e-6f) {
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
}

FloatImage image_of(std::uint64_t w, std::uint64_t h, Rgb fill) {
    FloatImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, fill);
    return image;
}

Vertex vx(float x, float y, float r, float g, float b, float a) { return Vertex{x, y, r, g, b, a}; }

}  // namespace

// A palette lookup that takes the wrong segment or does not wrap shows at the keys and at the
// day's seam.
TEST(Painter, PaletteAtKeysAndWrap) {
    constexpr HourKey CYCLIC[] = {{0.0f, {0.1f, 0.0f, 0.0f}}, {6.0f, {0.5f, 0.0f, 0.0f}}, {18.0f, {0.9f, 0.0f, 0.0f}}};
    constexpr HourKey LATE[] = {{6.0f, {0.2f, 0.0f, 0.0f}}, {16.0f, {0.6f, 0.0f, 0.0f}}, {30.0f, {0.2f, 0.0f, 0.0f}}};
    expect_rgb_near(palette_at(CYCLIC, 6.0f), {0.5f, 0.0f, 0.0f});
    expect_rgb_near(palette_at(CYCLIC, 18.0f), {0.9f, 0.0f, 0.0f});
    expect_rgb_near(palette_at(CYCLIC, 24.0f), palette_at(CYCLIC, 0.0f));
    expect_rgb_near(palette_at(CYCLIC, 21.0f), {0.5f, 0.0f, 0.0f});  // halfway from 18 back to the hour-0 colour
    expect_rgb_near(palette_at(CYCLIC, -1.0f), palette_at(CYCLIC, 23.0f));
    expect_rgb_near(palette_at(CYCLIC, 3.0f), {0.3f, 0.0f, 0.0f});
    // Below its first key a late palette is read a day later: hour 3 is hour 27 on the 16..30 span.
    expect_rgb_near(palette_at(LATE, 3.0f), palette_at(LATE, 27.0f));
    EXPECT_GT(palette_at(LATE, 3.0f).r, 0.2f);
    expect_rgb_near(palette_at(LATE, 6.0f), {0.2f, 0.0f, 0.0f});
    expect_rgb_near(palette_at(CYCLIC, std::nanf("")), {0.9f, 0.0f, 0.0f});  // no segment: the last key
}

TEST(Painter, NoiseIdentities) {
    EXPECT_EQ(lowbias32(0), 0u);
    EXPECT_EQ(hash_unit(0), 0.0f);
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            EXPECT_EQ(gradient_noise(static_cast<float>(i), static_cast<float>(j), 7), 0.0f);
            EXPECT_EQ(fractal_noise_1d(static_cast<float>(i), 1, 9), 0.5f);
            EXPECT_EQ(ridged_noise_1d(static_cast<float>(i), 1, 9), 1.0f);
        }
    EXPECT_TRUE(std::isfinite(gradient_noise(3.0e9f, -5.0e9f, 1)));
    // A coordinate that is not a number or infinite reads its saturated cell and stays a number.
    constexpr float INF = std::numeric_limits<float>::infinity();
    for (const float bad : {std::nanf(""), INF, -INF}) {
        EXPECT_TRUE(std::isfinite(fractal_noise_2d(bad, 1.0f, 4, 3))) << bad;
        EXPECT_TRUE(std::isfinite(fractal_noise_2d(0.3f, bad, 4, 3))) << bad;
        EXPECT_TRUE(std::isfinite(fractal_noise_1d(bad, 3, 9))) << bad;
        EXPECT_TRUE(std::isfinite(ridged_noise_1d(bad, 3, 9))) << bad;
    }
    EXPECT_TRUE(std::isnan(fractal_noise_1d(1.5f, 0, 3)));
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 2000; ++i) {
        const float u = static_cast<float>(i) * 0.0137f, v = static_cast<float>(i % 97) * 0.011f;
        const float g = tx::grain_noise(u, v);
        EXPECT_EQ(g, tx::grain_noise(u, v));
        lo = std::fmin(lo, g);
        hi = std::fmax(hi, g);
        const float n = fractal_noise_2d(u * 7.0f, v * 5.0f, 3, 11);
        EXPECT_TRUE(n > 0.0f && n < 1.0f) << n;
    }
    // A row scan that remembers its lattice cells gives exactly the plain values.
    GrainMemo memo;
    for (int x = 0; x < 3000; ++x) {
        const float u = static_cast<float>(x) / 2752.0f, v = 0.37f;
        ASSERT_EQ(tx::grain_noise(u, v), grain_noise(u, v, &memo)) << x;
    }
    EXPECT_GT(lo, -0.06f);
    EXPECT_LT(hi, 0.06f);
    EXPECT_NE(seeded_unit(500, 3), seeded_unit(507, 3));
}

// The sun's path, night and twilight at the hours whose values are fixed.
TEST(Painter, SkyTable) {
    const float a = 1.6f, base = 0.6f;
    const Sky noon = Sky::at(12.0f, a, base);
    EXPECT_FLOAT_EQ(noon.sun_elevation, std::sin(3.14159265f * 6.1f / 13.0f));
    EXPECT_EQ(noon.night, 0.0f);
    EXPECT_EQ(noon.twilight, 0.0f);
    const Sky rise = Sky::at(5.9f, a, base);
    EXPECT_NEAR(rise.sun_x, 0.1f * a, 1e-6f);
    EXPECT_NEAR(rise.sun_y, base + 0.035f, 1e-6f);
    const Sky midnight = Sky::at(0.0f, a, base);
    EXPECT_EQ(midnight.night, 1.0f);
    EXPECT_NEAR(midnight.sun_x, 0.02f * a, 1e-6f);
    const Sky seven_pm = Sky::at(19.0f, a, base);
    EXPECT_NEAR(seven_pm.night, 0.5f, 1e-6f);
    EXPECT_NEAR(seven_pm.twilight, 1.0f - 0.6f / 1.8f, 1e-5f);
    EXPECT_EQ(Sky::at(24.0f, a, base).night, midnight.night);
    EXPECT_NEAR(evening_glow(Sky::at(6.0f, a, base)), 0.59f, 0.01f);
    EXPECT_NEAR(evening_glow(Sky::at(17.0f, a, base)), 0.042f, 0.003f);
    EXPECT_NEAR(evening_glow(Sky::at(17.5f, a, base)), 0.58f, 0.01f);
    EXPECT_EQ(evening_glow(noon), 0.0f);

    // Sun rim, the moon by day and stars below visibility 0.45.
    const float px = 0.001f;
    const Rgb zero{};
    const Rgb glow{1.0f, 1.0f, 1.0f};
    const Rgb rim = sky_color(noon, noon.sun_x + 0.03f, noon.sun_y, px, 0.58f, zero, zero, zero, 0.03f, 5);
    EXPECT_NEAR(rim.r, 0.5f * 0.95f * 0.65f, 1e-3f);  // half the disc over black, without glow colour
    (void)glow;
    const Rgb c{0.3f, 0.4f, 0.5f};
    expect_rgb_near(crescent_moon(c, noon, 1.0f, 0.1f, px, 1.0f, 0.1f, 0.03f, glow, glow), c, 0.0f);
    Sky dusk = Sky::at(18.4f, a, base);
    EXPECT_NE(crescent_moon(c, dusk, 1.0f, 0.1f, px, 1.0f, 0.1f, 0.03f, glow, glow).r, c.r);
    for (float y = 0.0f; y < 0.5f; y += 0.013f) expect_rgb_near(star_field(0.7f, y, px, 0.45f, 1.0f, 3), zero, 0.0f);
}

TEST(Painter, CloudCases) {
    const Cloud a = Cloud::make(0.5f, 0.3f, 0.12f, 500), b = Cloud::make(0.5f, 0.3f, 0.12f, 500);
    const Cloud other = Cloud::make(0.5f, 0.3f, 0.12f, 507);
    EXPECT_EQ(a.puffs[4].radius, b.puffs[4].radius);
    EXPECT_NE(a.puffs[4].radius, other.puffs[4].radius);
    const Rgb body{0.8f, 0.8f, 0.8f}, hi{1.0f, 1.0f, 1.0f}, base{0.4f, 0.4f, 0.5f};
    EXPECT_FALSE(shade_cloud(a, 0.5f, a.y + 0.01f, 0.5f, body, hi, base).hit);  // below the flat bottom
    EXPECT_TRUE(shade_cloud(a, a.puffs[4].x, a.puffs[4].y, 0.5f, body, hi, base).hit);
    // A light straight above the centre counts as coming from the right.
    const float x = a.x + 0.05f, y = a.y - 0.03f;
    const auto above = shade_cloud(a, x, y, a.x, body, hi, base);
    const auto from_right = shade_cloud(a, x, y, a.x + 1.0f, body, hi, base);
    const auto from_left = shade_cloud(a, x, y, a.x - 1.0f, body, hi, base);
    ASSERT_TRUE(above.hit);
    expect_rgb_near(above.color, from_right.color, 0.0f);
    EXPECT_GT(above.color.r, from_left.color.r);
}

// The rasteriser's cases: what must draw nothing, half coverage, winding and band seams.
TEST(Painter, RasteriserCases) {
    const Rgb grey{0.5f, 0.5f, 0.5f};
    const float px = 1.0f / 64.0f;  // scene units of one pixel in a 64-row picture
    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
    } unchanged[] = {
        {"empty", {}},
        {"two vertices", {vx(0, 0, 1, 0, 0, 1), vx(1, 1, 1, 0, 0, 1)}},
        {"collinear", {vx(0, 0, 1, 0, 0, 1), vx(0.5f, 0.5f, 1, 0, 0, 1), vx(1, 1, 1, 0, 0, 1)}},
        {"left of the picture", {vx(-1, 0, 1, 0, 0, 1), vx(-0.5f, 0, 1, 0, 0, 1), vx(-0.7f, 1, 1, 0, 0, 1)}},
        {"right of it", {vx(1.1f, 0, 1, 0, 0, 1), vx(1.5f, 0, 1, 0, 0, 1), vx(1.3f, 1, 1, 0, 0, 1)}},
        {"above it", {vx(0, -1, 1, 0, 0, 1), vx(1, -1, 1, 0, 0, 1), vx(0.5f, -0.2f, 1, 0, 0, 1)}},
        {"below it", {vx(0, 1.1f, 1, 0, 0, 1), vx(1, 1.1f, 1, 0, 0, 1), vx(0.5f, 1.5f, 1, 0, 0, 1)}},
        {"clear", {vx(0, 0, 0, 0, 0, 0), vx(1, 0, 0, 0, 0, 0), vx(0, 1, 0, 0, 0, 0)}},
    };
    for (const Case& c : unchanged) {
        FloatImage image = image_of(64, 64, grey);
        EXPECT_TRUE(rasterize(image, c.vertices, 4));
        for (const Rgb& p : image.pixels) ASSERT_EQ(p.r, 0.5f) << c.name;
    }
    // An opaque triangle whose edge y = 0.5 px crosses pixel (0, 0) covers its two upper samples.
    {
        FloatImage image = image_of(64, 64, grey);
        const std::vector<Vertex> tri = {vx(-8 * px, 0.5f * px, 1, 1, 1, 1), vx(8 * px, 0.5f * px, 1, 1, 1, 1),
                                         vx(0, -8 * px, 1, 1, 1, 1)};
        rasterize(image, tri, 1);
        EXPECT_FLOAT_EQ(image.pixels[0].r, 0.75f);
        EXPECT_FLOAT_EQ(image.pixels[64].r, 0.5f);
    }
    // Both windings draw the same; a triangle across the band seam at row 32 is drawn on both
    // sides; and the thread count changes nothing.
    const std::vector<Vertex> cw = {vx(0.1f, 0.2f, 0.2f, 0.4f, 0.1f, 0.5f), vx(0.9f, 0.4f, 0.1f, 0.1f, 0.4f, 0.5f),
                                    vx(0.3f, 0.9f, 0.0f, 0.3f, 0.3f, 0.5f)};
    const std::vector<Vertex> ccw = {cw[0], cw[2], cw[1]};
    FloatImage one = image_of(64, 64, grey), other = image_of(64, 64, grey), many = image_of(64, 64, grey);
    rasterize(one, cw, 1);
    rasterize(other, ccw, 1);
    rasterize(many, cw, 16);
    for (std::size_t i = 0; i < one.pixels.size(); ++i) {
        ASSERT_FLOAT_EQ(one.pixels[i].g, other.pixels[i].g);
        ASSERT_EQ(one.pixels[i].g, many.pixels[i].g);
    }
    EXPECT_NE(one.pixels[31 * 64 + 30].g, 0.5f);
    EXPECT_NE(one.pixels[32 * 64 + 30].g, 0.5f);
}

TEST(Painter, FinishCases) {
    const FinishParams params{0.45f, 0.8f, 0.22f, 0.016f};
    std::vector<std::uint8_t> out(64 * 48 * 4);
    for (const float value : {10.0f, -1.0f}) {
        const FloatImage image = image_of(64, 48, {value, value, value});
        ASSERT_TRUE(finish_image(image, params, out, 4));
        for (std::size_t i = 0; i < out.size(); i += 4) {
            if (value > 0.0f) ASSERT_GE(out[i], 250);
            else ASSERT_LE(out[i], 5);
            ASSERT_EQ(out[i + 3], 255);
        }
    }
    // Mid grey in the centre moves only by grain and dither; threads change nothing.
    const FloatImage grey = image_of(64, 48, {0.5f, 0.5f, 0.5f});
    finish_image(grey, {0.0f, 0.8f, 0.22f, 0.016f}, out, 1);
    const std::size_t centre = (24 * 64 + 32) * 4;
    EXPECT_NEAR(out[centre], 128, 8);
    std::vector<std::uint8_t> again(out.size());
    finish_image(grey, {0.0f, 0.8f, 0.22f, 0.016f}, again, 16);
    EXPECT_EQ(out, again);
    // A blur of a single bright cell spreads symmetrically and keeps its total.
    std::vector<Rgb> grid(21 * 21);
    grid[10 * 21 + 10] = {1.0f, 1.0f, 1.0f};
    const auto blurred = bloom_blur(grid, 21, 21, 2.0f);
    EXPECT_FLOAT_EQ(blurred[10 * 21 + 8].r, blurred[10 * 21 + 12].r);
    float total = 0.0f;
    for (const Rgb& c : blurred) total += c.r;
    EXPECT_NEAR(total, 1.0f, 1e-4f);
}

TEST(Painter, SceneryCases) {
    CabinShape cabin;
    cabin.x = 0.5f;
    cabin.base_y = 0.7f;
    cabin.width = 0.2f;
    cabin.wall_height = 0.1f;
    cabin.roof_height = 0.08f;
    cabin.wall = {0.5f, 0.4f, 0.3f};
    cabin.roof = {0.6f, 0.2f, 0.2f};
    cabin.trim = {0.1f, 0.1f, 0.1f};
    const float px = 0.001f;
    EXPECT_NEAR(shade_cabin(cabin, 0.6f, 0.62f, px).alpha, 0.5f, 1e-4f);  // on the wall's edge
    EXPECT_EQ(chimney_smoke(cabin, 0.55f, 0.45f), 0.0f);                 // no chimney
    EXPECT_EQ(window_glow(cabin, 0.5f, 0.65f), 0.0f);                    // windows dark
    cabin.window_light = 3.0f;
    CabinShape lit = cabin;
    lit.window_light = 1.0f;
    const auto pane = shade_cabin(cabin, cabin.x - 0.28f * 0.2f + 0.01f, 0.7f - 0.72f * 0.1f + 0.008f, px);
    const auto pane1 = shade_cabin(lit, cabin.x - 0.28f * 0.2f + 0.01f, 0.7f - 0.72f * 0.1f + 0.008f, px);
    expect_rgb_near(pane.color, pane1.color);  // window light above 1 behaves as 1
    EXPECT_EQ(window_glow(cabin, 0.5f, 0.69f) > 0.0f, true);
    EXPECT_FALSE(shade_campfire(0.9f, 0.2f, 0.3f, 0.8f, 0.03f, px).hit);
    EXPECT_GT(shade_campfire(0.9f, 0.2f, 0.3f, 0.8f, 0.03f, px).glow, 0.0f);
    for (float x = 0.0f; x < 2.0f; x += 0.0071f) {
        ASSERT_LE(scrub_line(x, 0.6f, 0.05f, 27), 0.6f);
        ASSERT_LE(jagged_peaks(x, 0.6f, 0.05f, 101), 0.6f);
    }
    EXPECT_EQ(triangle_distance(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_LT(triangle_distance(0.3f, 0.3f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FALSE(shade_pine(0.5f, 0.3f, 0.5f, 1.0f, 0.2f, {}, {}, {}, px, 3).hit);  // above the fir
}

// The request cases: refused requests leave the buffer as it was and say so (a scene value
// that is no enumerator among them); odd sizes paint every pixel; hours wrap.
TEST(Painter, RequestCases) {
    using tx::WorldKind;
    std::vector<std::uint8_t> buffer(40 * 30 * 4, 7);
    EXPECT_FALSE(tx::paint_scene(WorldKind::Verdel, 0, 30, 12.0f, 0.0f, buffer));
    EXPECT_FALSE(tx::paint_scene(WorldKind::Verdel, 40, 0, 12.0f, 0.0f, buffer));
    EXPECT_FALSE(tx::paint_scene(WorldKind::Verdel, 40, 30, 12.0f, 0.0f, std::span(buffer).first(buffer.size() - 1)));
    constexpr std::uint64_t HUGE = std::uint64_t{1} << 40;
    EXPECT_FALSE(tx::paint_scene(WorldKind::Verdel, HUGE, HUGE, 12.0f, 0.0f, buffer));
    EXPECT_FALSE(tx::paint_scene(WorldKind::Verdel, std::numeric_limits<std::uint64_t>::max(), 2, 12.0f, 0.0f, buffer));
    for (const std::uint8_t number : {static_cast<std::uint8_t>(tx::WORLD_COUNT), std::uint8_t{255}})
        EXPECT_FALSE(tx::paint_scene(static_cast<WorldKind>(number), 40, 30, 12.0f, 0.0f, buffer)) << int(number);
    for (const std::uint8_t b : buffer) ASSERT_EQ(b, 7);

    std::vector<std::uint8_t> one(4, 0);
    EXPECT_TRUE(tx::paint_scene(WorldKind::Fernith, 1, 1, 12.0f, 0.0f, one));
    EXPECT_EQ(one[3], 255);
    const auto odd = paint(WorldKind::Cindral, 41, 37, 21.0f, 0.0f);  // 37 rows: the last chunk has 5
    for (std::size_t i = 3; i < odd.size(); i += 4) ASSERT_EQ(odd[i], 255);
    EXPECT_EQ(odd, paint(WorldKind::Cindral, 41, 37, 21.0f, 0.0f, 1));

    EXPECT_EQ(paint(WorldKind::Verdel, 48, 27, 24.0f, 0.0f), paint(WorldKind::Verdel, 48, 27, 0.0f, 0.0f));
    EXPECT_EQ(paint(WorldKind::Dustmere, 48, 27, -1.0f, 0.0f), paint(WorldKind::Dustmere, 48, 27, 23.0f, 0.0f));
    EXPECT_EQ(paint(WorldKind::Snowleaf, 48, 27, 12.0f, 2.0f), paint(WorldKind::Snowleaf, 48, 27, 12.0f, 1.0f));  // level clamped
    EXPECT_EQ(paint(WorldKind::Snowleaf, 48, 27, 12.0f, 0.995f), paint(WorldKind::Snowleaf, 48, 27, 12.0f, 1.0f));  // winter alone
}

// Worker threads share the rows; the picture must not depend on how many there are.
TEST(Painter, SameBytesForAnyThreadCount) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const tx::WorldKind scene = row.kind;
        const float hour = static_cast<int>(scene) % 2 == 0 ? 19.0f : 6.5f;
        const auto single = paint(scene, 150, 83, hour, 0.5f, 1);
        EXPECT_EQ(single, paint(scene, 150, 83, hour, 0.5f, 4)) << row.id;
        EXPECT_EQ(single, paint(scene, 150, 83, hour, 0.5f, 16)) << row.id;
    }
}

// Every scene over the day at a small size: no NaN or infinity reaches the finish stage.
TEST(Painter, NoNanBeforeTheFinish) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        for (float hour = 0.0f; hour < 24.0f; hour += 1.5f) {
            const tx::WorldKind scene = row.kind;
            const std::uint64_t w = 64 + static_cast<std::uint64_t>(scene) * 7, h = 40;
            std::vector<std::uint8_t> out(w * h * 4);
            PaintJob job;
            job.width = w;
            job.height = h;
            job.aspect = static_cast<float>(w) / static_cast<float>(h);
            job.px_size = 1.0f / static_cast<float>(h);
            job.hour = hour;
            job.level = scene == tx::WorldKind::Snowleaf ? std::fmod(hour / 12.0f, 1.0f) : 0.0f;
            job.threads = 4;
            job.out = out;
            int bad = 0;
            job.before_finish = [&](const FloatImage& image) {
                for (const Rgb& c : image.pixels)
                    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) ++bad;
            };
            ASSERT_TRUE(paint_job(scene, job));
            EXPECT_EQ(bad, 0) << row.id << " hour " << hour;
        }
}

// Small pictures of every scene against references painted when the scenes were looked at:
// a change in a scene's shapes or colours shows, a last-bit difference of the maths does not.
// TESSELLUX_WRITE_REFERENCES=<folder> writes new references instead.
TEST(Painter, ReferencePictures) {
    using namespace painter_refs;
    const std::filesystem::path folder = std::filesystem::path(TESSELLUX_SOURCE_DIR) / "tests" / "data" / "painter";
    const char* write_to = std::getenv("TESSELLUX_WRITE_REFERENCES");
    for (const Reference& r : REFERENCES) {
        const auto picture = paint(r.scene, WIDTH, HEIGHT, r.hour, r.level);
        const std::string file = std::string(r.name) + ".ppm";
        if (write_to != nullptr) {
            write_ppm(std::filesystem::path(write_to) / file, picture);
            continue;
        }
        std::vector<std::uint8_t> want;
        ASSERT_TRUE(read_ppm(folder / file, want)) << file;
        const Difference d = compare(picture, want);
        EXPECT_TRUE(d.close()) << r.name << ": mean " << d.mean << ", " << d.far_off << " far off";
    }
}
