/*
 * Draws an icon's artwork as a triangle mesh in a unit square, x to the right and y down, and
 * turns it into an RGBA picture. draw_emblem picks one drawing function for the requested world,
 * or the polygon of all worlds when none is given, and lets it append shapes to one mesh. Later
 * shapes cover earlier ones, so each function works from back to front. The finished mesh is
 * rasterised at four times the size, changed from premultiplied to plain colour and reduced by
 * downscale. Nothing is kept between calls.
 */
#include "emblems.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/math.h"
#include "base/mesh.h"
#include "sim/raster.h"
#include "worlds/registry.h"

namespace assets {
namespace {

using tx::PI;

// Being relative, the outline shrinks with the icon: about 5.6 pixels at size 256, but only a
// third of a pixel at size 16.
constexpr float INK = 0.022f;  // outline width in units of the icon's size

tx::Rgba opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }
tx::Rgba byte_colour(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return opaque(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f);
}
// The packed accent holds red in its lowest byte, then green, then blue: 0x402010 gives red 0x10,
// green 0x20 and blue 0x40. A fourth byte is ignored.
tx::Rgba accent(tx::WorldKind world) {
    const std::uint32_t c = tx::world_row(world).accent;
    return byte_colour(c & 0xffu, (c >> 8) & 0xffu, (c >> 16) & 0xffu);
}
tx::Rgba shade(tx::Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel by the share k of its distance to 1, so it cannot overshoot for k up to 1:
// 0.2 with k = 0.35 becomes 0.48.
tx::Rgba toward_white(tx::Rgba c, float k) {
    return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a};
}

// A shape drawn twice: the ink pass grown by the outline width, then the fill.
using Shape = std::function<void(tx::Mesh&, float outline)>;
// All the ink of one call lies below all its fills, so parts drawn in the same call merge into one
// silhouette without lines between them. Parts that should be outlined against each other need
// calls of their own. The shape must pass its outline argument on to the primitives.
void inked(tx::Mesh& mesh, const Shape& shape) {
    shape(mesh, INK);
    shape(mesh, 0.0f);
}

// The round badge every emblem sits on, in the world's accent colour, lighter at the top left.
void badge(tx::Mesh& mesh, tx::Rgba colour) {
    inked(mesh, [&](tx::Mesh& m, float o) {
        // Radius 0.455 plus the outline reaches 0.477, which stays inside the half-width of 0.5,
        // so the icon's edge does not cut the ring.
        tx::push_disc(m, o, 0.5f, 0.5f, 0.455f, toward_white(colour, 0.35f), shade(colour, 0.72f), 64);
    });
    // Colour equal to alpha is white at 8 percent in premultiplied form. The gloss has no ink
    // pass, as an outline would turn it into a solid spot.
    tx::push_disc(mesh, 0.0f, 0.43f, 0.4f, 0.3f, {0.08f, 0.08f, 0.08f, 0.08f}, {}, 48);
}

// A five-petalled flower. The stem and leaves come first so that the petals cover the stem's upper
// end at y = 0.47.
void verdel_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Verdel));
    const tx::Rgba stem = byte_colour(46, 120, 52), leaf = byte_colour(70, 160, 64);
    inked(mesh, [&](tx::Mesh& m, float o) {
        tx::push_tapered_segment(m, o, 0.5f, 0.47f, 0.52f, 0.84f, 0.045f, 0.06f, stem, stem);
        tx::push_ellipse(m, o, 0.40f, 0.70f, 0.1f, 0.045f, 0.5f, leaf, 24);
        tx::push_ellipse(m, o, 0.63f, 0.66f, 0.1f, 0.045f, -0.6f, leaf, 24);
    });
    const tx::Rgba petal = byte_colour(255, 154, 192);
    for (int i = 0; i < 5; ++i) {
        // With y pointing down, -PI / 2 is straight up, so the first petal stands upright and the
        // others follow in steps of 72 degrees.
        const float a = -PI / 2.0f + static_cast<float>(i) * 2.0f * PI / 5.0f;
        // One call per petal, so each keeps its outline where it overlaps the petal before it.
        inked(mesh, [&](tx::Mesh& m, float o) {
            tx::push_ellipse(m, o, 0.5f + 0.12f * std::cos(a), 0.4f + 0.12f * std::sin(a), 0.1f, 0.072f, a, petal, 28);
        });
    }
    // The flower's centre is drawn last to hide the inner ends of the petals.
    inked(mesh, [&](tx::Mesh& m, float o) {
        tx::push_disc(m, o, 0.5f, 0.4f, 0.07f, byte_colour(255, 236, 120), byte_colour(240, 180, 40), 28);
    });
}

// An erupting volcano: the cone, its foot, two lava streams, then the fire at the top.
void cindral_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Cindral));
    const tx::Rgba rock = byte_colour(70, 40, 44), rock_dark = byte_colour(42, 22, 28);
    inked(mesh, [&](tx::Mesh& m, float o) {
        tx::push_triangle(m, o, {0.14f, 0.8f, rock_dark.r, rock_dark.g, rock_dark.b, 1.0f},
                          {0.86f, 0.8f, rock_dark.r, rock_dark.g, rock_dark.b, 1.0f},
                          {0.5f, 0.36f, rock.r, rock.g, rock.b, 1.0f});
    });
    // The strip is 0.06 wide, so it reaches 0.03 below the base line and hides the cone's ink
    // there, which is only 0.022 wide.
    tx::push_segment(mesh, 0.0f, 0.14f, 0.8f, 0.86f, 0.8f, 0.06f, rock_dark);
    const tx::Rgba lava = byte_colour(255, 120, 30), hot = byte_colour(255, 220, 90);
    // The streams run from hot at the crater to lava colour and get narrower downhill. They have
    // no ink, since they lie wholly on the rock.
    tx::push_tapered_segment(mesh, 0.0f, 0.5f, 0.42f, 0.44f, 0.66f, 0.07f, 0.03f, hot, lava);
    tx::push_tapered_segment(mesh, 0.0f, 0.5f, 0.42f, 0.6f, 0.72f, 0.06f, 0.025f, hot, lava);
    // Drawn after the cone and the streams, so the flame covers the cone's tip at y = 0.36 and its
    // ink stands out against the rock.
    inked(mesh, [&](tx::Mesh& m, float o) {
        tx::push_ellipse(m, o, 0.5f, 0.33f, 0.07f, 0.1f, 0.0f, lava, 28);
        tx::push_disc(m, o, 0.37f, 0.24f, 0.035f, hot, lava, 16);
        tx::push_disc(m, o, 0.64f, 0.2f, 0.03f, hot, lava, 16);
        tx::push_disc(m, o, 0.55f, 0.15f, 0.022f, hot, lava, 16);
    });
    tx::push_ellipse(mesh, 0.0f, 0.5f, 0.35f, 0.035f, 0.055f, 0.0f, hot, 20);
}

void fernith_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Fernith));
    const tx::Rgba stem = byte_colour(30, 90, 60), leaf = byte_colour(90, 190, 110);
    // A frond curling up and to the right, leaflets on both sides.
    const int n = 11;
    // The frond's centre line for t from 0 at the root to 1 at the tip. It starts at (0.34, 0.84),
    // passes about (0.48, 0.55) at t = 0.5 and ends near (0.71, 0.30). The leaflets and the stem
    // both take their places from it, so they stay joined when the curve changes.
    auto point = [](float t, float& x, float& y) {
        const float a = 2.4f - 1.9f * t;
        x = 0.34f + 0.38f * t * std::cos(a * 0.5f);
        y = 0.84f - 0.62f * t + 0.08f * t * t;
    };
    // From the tip down, so that each lower and larger pair overlaps the one above it. Index 0 is
    // left out to keep the root bare.
    for (int i = n - 1; i >= 1; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        float x, y, x2, y2;
        point(t, x, y);
        // A second point slightly further along gives the curve's direction. The largest t is
        // 10/11, so even this point stays before the tip.
        point(t + 0.02f, x2, y2);
        const float dir = std::atan2(y2 - y, x2 - x);
        // Leaflets shrink towards the tip: about 0.113 at i = 1 and 0.049 at i = 10.
        const float len = 0.12f * (1.0f - 0.65f * t);
        inked(mesh, [&](tx::Mesh& m, float o) {
            // The centre is moved by len along the leaflet's own axis, so its inner end rests on
            // the stem. The turn of 1.1 radians, about 63 degrees, to either side makes the pair
            // symmetrical about the curve.
            tx::push_ellipse(m, o, x + std::cos(dir - 1.1f) * len, y + std::sin(dir - 1.1f) * len, len, 0.3f * len,
                             dir - 1.1f, leaf, 20);
            tx::push_ellipse(m, o, x + std::cos(dir + 1.1f) * len, y + std::sin(dir + 1.1f) * len, len, 0.3f * len,
                             dir + 1.1f, leaf, 20);
        });
    }
    // All segments share one call, otherwise ink would cross the stem at each joint. The stem
    // comes after the leaflets to cover their inner ends.
    inked(mesh, [&](tx::Mesh& m, float o) {
        float px, py;
        point(0.0f, px, py);
        for (int i = 1; i <= n; ++i) {
            float x, y;
            point(static_cast<float>(i) / static_cast<float>(n), x, y);
            // The end width of one segment equals the start width of the next, so the taper has no
            // steps: 0.045 at the root down to 0.0135 at the tip.
            const float w0 = 0.045f * (1.0f - 0.7f * static_cast<float>(i - 1) / n);
            const float w1 = 0.045f * (1.0f - 0.7f * static_cast<float>(i) / n);
            tx::push_tapered_segment(m, o, px, py, x, y, w0, w1, stem, stem);
            px = x;
            py = y;
        }
    });
}

void snowleaf_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Snowleaf));
    const tx::Rgba snow = byte_colour(250, 252, 255);
    // Arms, side branches and hub form a single outlined crystal. With a call for each arm, ink
    // would cut through the white centre.
    inked(mesh, [&](tx::Mesh& m, float o) {
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * PI / 3.0f - PI / 2.0f;
            const float ca = std::cos(a), sa = std::sin(a);
            tx::push_segment(m, o, 0.5f, 0.5f, 0.5f + 0.3f * ca, 0.5f + 0.3f * sa, 0.05f, snow);
            for (const float side : {-1.0f, 1.0f}) {
                // Two branches leave each arm at 0.17 of its 0.3 length units, turned about 46
                // degrees to either side of the arm's direction.
                const float b = a + side * 0.8f;
                const float bx = 0.5f + 0.17f * ca, by = 0.5f + 0.17f * sa;
                tx::push_segment(m, o, bx, by, bx + 0.1f * std::cos(b), by + 0.1f * std::sin(b), 0.04f, snow);
            }
        }
        tx::push_disc(m, o, 0.5f, 0.5f, 0.06f, snow, snow, 24);
    });
    const tx::Rgba leaf = byte_colour(232, 128, 40), vein = byte_colour(150, 60, 30);
    inked(mesh, [&](tx::Mesh& m, float o) {
        tx::push_ellipse(m, o, 0.71f, 0.73f, 0.11f, 0.06f, -0.7f, leaf, 28);
    });
    // The vein is centred on the leaf at (0.71, 0.73) and runs at nearly the leaf's own tilt. Its
    // half length of 0.113 just reaches the outline beyond the leaf's 0.11.
    tx::push_segment(mesh, 0.0f, 0.63f, 0.81f, 0.79f, 0.65f, 0.015f, vein);
}

void dustmere_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Dustmere));
    const tx::Rgba sun = byte_colour(255, 226, 140);
    // The sun has no outline and comes before the cactus, so it reads as lying far behind it.
    tx::push_disc(mesh, 0.0f, 0.66f, 0.34f, 0.13f, sun, toward_white(sun, 0.3f), 40);
    const tx::Rgba cactus = byte_colour(70, 150, 80), cactus_dark = byte_colour(46, 110, 60);
    inked(mesh, [&](tx::Mesh& m, float o) {
        // Trunk and arms are straight segments whose free ends are rounded by discs of half the
        // segment's width, such as 0.06 for the 0.12 trunk. Change the two together, or a step
        // appears at the cap.
        tx::push_segment(m, o, 0.46f, 0.84f, 0.46f, 0.3f, 0.12f, cactus);
        tx::push_disc(m, o, 0.46f, 0.3f, 0.06f, cactus, cactus, 24);
        tx::push_segment(m, o, 0.46f, 0.6f, 0.31f, 0.6f, 0.08f, cactus);
        tx::push_segment(m, o, 0.31f, 0.6f, 0.31f, 0.43f, 0.08f, cactus);
        tx::push_disc(m, o, 0.31f, 0.43f, 0.04f, cactus, cactus, 20);
        tx::push_segment(m, o, 0.46f, 0.52f, 0.61f, 0.52f, 0.08f, cactus);
        tx::push_segment(m, o, 0.61f, 0.52f, 0.61f, 0.38f, 0.08f, cactus);
        tx::push_disc(m, o, 0.61f, 0.38f, 0.04f, cactus, cactus, 20);
    });
    tx::push_segment(mesh, 0.0f, 0.46f, 0.8f, 0.46f, 0.32f, 0.02f, cactus_dark);
    // The ground comes last to cover the cactus's foot at y = 0.84.
    tx::push_segment(mesh, 0.0f, 0.2f, 0.85f, 0.8f, 0.85f, 0.03f, byte_colour(190, 120, 60));
}

void petalune_emblem(tx::Mesh& mesh) {
    badge(mesh, accent(tx::WorldKind::Petalune));
    const tx::Rgba petal = byte_colour(255, 228, 238), petal_rim = byte_colour(250, 170, 200);
    for (int i = 0; i < 5; ++i) {
        const float a = -PI / 2.0f + static_cast<float>(i) * 2.0f * PI / 5.0f;
        inked(mesh, [&](tx::Mesh& m, float o) {
            const float cx = 0.5f + 0.16f * std::cos(a), cy = 0.5f + 0.16f * std::sin(a);
            // The ink pass needs only the outer contour. The fill pass lays a smaller pale ellipse
            // over the rim colour, moved 0.02 towards the flower's centre, so the rim is about
            // 0.05 wide at the petal's tip and 0.01 at its inner end.
            if (o > 0.0f) {
                tx::push_ellipse(m, o, cx, cy, 0.15f, 0.11f, a, petal, 32);
            } else {
                tx::push_ellipse(m, 0.0f, cx, cy, 0.15f, 0.11f, a, petal_rim, 32);
                tx::push_ellipse(m, 0.0f, cx - 0.02f * std::cos(a), cy - 0.02f * std::sin(a), 0.12f, 0.085f, a, petal, 32);
            }
        });
    }
    tx::push_disc(mesh, 0.0f, 0.5f, 0.5f, 0.07f, byte_colour(240, 90, 130), byte_colour(220, 60, 110), 24);
    for (int i = 0; i < 5; ++i) {
        // The extra half step puts the dots between the petals, the first at -54 degrees where the
        // first petal is at -90.
        const float a = -PI / 2.0f + (static_cast<float>(i) + 0.5f) * 2.0f * PI / 5.0f;
        tx::push_disc(mesh, 0.0f, 0.5f + 0.085f * std::cos(a), 0.5f + 0.085f * std::sin(a), 0.018f,
                      byte_colour(255, 220, 120), byte_colour(240, 180, 60), 12);
    }
}

// A polygon of triangles, one in each world's colour in world order (six: a hexagon): the
// worlds tessellating.
void program_emblem(tx::Mesh& mesh) {
    // The number of sides follows the world table, so a new world adds a triangle without a change
    // here.
    constexpr int SIDES = static_cast<int>(tx::WORLD_COUNT);
    static_assert(SIDES >= 3, "a polygon has three sides at least");
    // A whole turn over the sides: for six, PI / 3 to the last bit, as the hexagon was drawn.
    const float turn = 2.0f * PI, side = turn / static_cast<float>(SIDES);
    // Two whole rounds, not two passes per triangle: the larger ink polygon must be complete
    // before the first fill, or a triangle's ink would cover its finished neighbour.
    for (const float o : {INK, 0.0f})
        for (int i = 0; i < SIDES; ++i) {
            const float a0 = static_cast<float>(i) * turn / static_cast<float>(SIDES) - PI / 2.0f, a1 = a0 + side;
            const tx::Rgba c = accent(tx::WORLD_ROWS[static_cast<std::size_t>(i)].kind);
            const tx::Rgba rim = shade(c, 0.8f);
            // The fill's corners lie 0.02 inside the ink's corners, and that difference is the
            // visible border.
            const float r = o > 0.0f ? 0.45f : 0.43f;
            tx::push_triangle(mesh, 0.0f, {0.5f, 0.5f, c.r, c.g, c.b, 1.0f},
                              {0.5f + r * std::cos(a0), 0.5f + r * std::sin(a0), rim.r, rim.g, rim.b, 1.0f},
                              {0.5f + r * std::cos(a1), 0.5f + r * std::sin(a1), rim.r, rim.g, rim.b, 1.0f});
            if (o > 0.0f) {
                const tx::Rgba ink = tx::OUTLINE_INK;
                tx::push_triangle(mesh, 0.0f, {0.5f, 0.5f, ink.r, ink.g, ink.b, 1.0f},
                                  {0.5f + r * std::cos(a0), 0.5f + r * std::sin(a0), ink.r, ink.g, ink.b, 1.0f},
                                  {0.5f + r * std::cos(a1), 0.5f + r * std::sin(a1), ink.r, ink.g, ink.b, 1.0f});
            }
        }
    // Seams between the triangles.
    for (int i = 0; i < SIDES; ++i) {
        // The same angles as the triangles' corners. The seams wait until all triangles are
        // filled, since each lies half on either neighbour.
        const float a = static_cast<float>(i) * turn / static_cast<float>(SIDES) - PI / 2.0f;
        tx::push_segment(mesh, 0.0f, 0.5f, 0.5f, 0.5f + 0.43f * std::cos(a), 0.5f + 0.43f * std::sin(a), 0.014f,
                         tx::OUTLINE_INK);
    }
    tx::push_disc(mesh, 0.0f, 0.5f, 0.5f, 0.07f, {1.0f, 1.0f, 1.0f, 1.0f}, {0.85f, 0.85f, 0.9f, 1.0f}, 24);
}

}  // namespace

// An empty world selects the program's emblem. A new world needs a case in the switch, or its icon
// comes out without a drawing.
Picture draw_emblem(std::optional<tx::WorldKind> world, std::uint32_t size) {
    tx::Mesh mesh;
    if (!world) {
        program_emblem(mesh);
    } else {
        switch (*world) {
            case tx::WorldKind::Verdel: verdel_emblem(mesh); break;
            case tx::WorldKind::Cindral: cindral_emblem(mesh); break;
            case tx::WorldKind::Fernith: fernith_emblem(mesh); break;
            case tx::WorldKind::Snowleaf: snowleaf_emblem(mesh); break;
            case tx::WorldKind::Dustmere: dustmere_emblem(mesh); break;
            case tx::WorldKind::Petalune: petalune_emblem(mesh); break;
        }
    }
    // Drawn four times larger by the simulator's rasteriser, as the overlay draws a world's
    // mesh, then reduced to its size; the icon keeps the coverage as its alpha.
    const std::uint32_t big = size * 4;
    // The last argument scales the unit square to the whole image. For size 16 the mesh is drawn
    // at 64 by 64, and each final pixel averages a block of 4 by 4.
    const std::vector<std::uint8_t> premultiplied =
        sim::rasterize_rgba8(mesh.vertices, static_cast<int>(big), static_cast<int>(big), static_cast<float>(big));
    Picture p{big, big, std::vector<std::uint8_t>(premultiplied.size())};
    // Divides the colour by alpha, rounded to nearest: a stored 64 with alpha 128 gives (64 * 255
    // + 64) / 128 = 128. Alpha 0 would divide by zero and has no colour to recover, so it becomes
    // black. downscale expects this plain form, because it weights by alpha itself.
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned a = premultiplied[i + 3];
        for (int c = 0; c < 3; ++c)
            p.rgba[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (premultiplied[i + c] * 255u + a / 2) / a));
        p.rgba[i + 3] = static_cast<std::uint8_t>(a);
    }
    return downscale(p, size, size);
}

}  // namespace assets
