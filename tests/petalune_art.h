// The blossom world's art laid out for its pictures: a mesh over the matching wallpaper, a part
// of it enlarged, and the gallery of every piece once. The picture tests compare the gallery with
// the kept one; the picture tool writes it large.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/mesh.h"
#include "sim/compose.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "worlds/petalune/draw.h"

namespace petalune_art {

// The mesh over the matching wallpaper at `scale` pixels to a DIP.
inline sim::Image over_wallpaper(const tx::Mesh& mesh, float width, float height, float hour, float scale) {
    const int w = static_cast<int>(width * scale), h = static_cast<int>(height * scale);
    sim::Image image;
    sim::paint_wallpaper("petalune", hour, w, h, image);
    sim::composite_premultiplied(image, 0, 0, w, h, sim::rasterize_rgba8(mesh.vertices, w, h, scale));
    return image;
}

// A part of the mesh, from (left, top) width x height DIPs, enlarged.
inline sim::Image closeup(const tx::Mesh& mesh, float left, float top, float width, float height, float hour, float scale) {
    tx::Mesh moved = mesh;
    for (tx::Vertex& v : moved.vertices) v.x -= left, v.y -= top;
    return over_wallpaper(moved, width, height, hour, scale);
}

inline constexpr float GALLERY_W = 1200.0f, GALLERY_H = 700.0f;

// Every piece of art once: the corner branches and the sky, masks in a row at rest and glaring,
// petals and leaves turning, the lanterns and the star, and the scenery on a ground line.
inline tx::Mesh gallery(float night, double t) {
    tx::Mesh m;
    if (night > 0.05f) {
        petalune::draw_stars(m, GALLERY_W, GALLERY_H, night, t);
        petalune::draw_moon(m, 0.0f, 0.86f * GALLERY_W, night);
    }
    petalune::draw_sky_lantern(m, 0.0f, 760.0f, 210.0f, 3.0f, 1.7f, t);
    petalune::draw_paper_crane(m, 0.0f, 880.0f, 240.0f, 40.0f, 2.2f, t, night);
    petalune::draw_paper_crane(m, 0.0f, 1000.0f, 200.0f, -40.0f, 4.6f, t + 0.3, night);
    petalune::draw_corner_branch(m, 0.0f, GALLERY_W, 1.0f, t, 1.0f, night);
    petalune::draw_corner_branch(m, 0.0f, GALLERY_W, -1.0f, t, 1.0f, night);
    for (std::uint8_t k = 0; k < 4; ++k) {
        const float x = 330.0f + 90.0f * k;
        const auto kind = static_cast<petalune::MaskKind>(k);
        petalune::draw_mask(m, 0.0f, x, 110.0f, 24.0f, kind, 0.35f, 0.0f, night);
        petalune::draw_mask(m, 0.0f, x, 210.0f, 24.0f, kind, 1.25f, k % 2 == 0 ? -1.0f : 1.0f, night);
    }
    for (int i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        petalune::draw_petal(m, 0.0f, 80.0f + 36.0f * fi, 330.0f, 5.0f + fi, 0.5f * fi, std::cos(0.7f * fi),
                             static_cast<std::uint8_t>(i), night, 1.0f);
        petalune::draw_leaf(m, 0.0f, 80.0f + 36.0f * fi, 400.0f, 8.0f + 1.5f * fi, 0.4f * fi, std::cos(0.9f * fi),
                            static_cast<std::uint8_t>(6 + i % 2), night, 1.0f, i % 3 != 0, 0.1f * fi);
    }
    petalune::draw_hanging_lantern(m, 0.0f, 560.0f, 300.0f, 1.9f, night, 0.95f, 1.5f);
    petalune::draw_hanging_lantern(m, 0.0f, 620.0f, 310.0f, 0.9f, 1.0f, 0.9f, -1.0f);
    petalune::draw_shuriken(m, 0.0f, 690.0f, 330.0f, 5.0f, 0.3f, 1.0f);
    petalune::draw_shuriken(m, 0.0f, 720.0f, 330.0f, 8.0f, 1.1f, 0.5f);

    const float ground = 640.0f;
    petalune::draw_blossom_tree(m, 0.0f, 170.0f, ground, 1.0f, t, night, 37.0f);
    petalune::draw_pagoda(m, 0.0f, 430.0f, ground, 1.0f, night, t);
    petalune::draw_torii_gate(m, 0.0f, 590.0f, ground, 1.0f, night);
    petalune::draw_stone_lantern(m, 0.0f, 700.0f, ground, 1.0f, night, t);
    petalune::draw_temple_bell(m, 0.0f, 780.0f, ground, 1.0f, night, t, 0.6f);
    // The scenery growing in: the tree and the pagoda at a quarter and at two thirds.
    petalune::draw_blossom_tree(m, 0.0f, 900.0f, ground, 0.25f, t, night, 37.0f);
    petalune::draw_pagoda(m, 0.0f, 980.0f, ground, 0.66f, night, t);
    petalune::draw_blossom_tree(m, 0.0f, 1100.0f, ground, 0.66f, t, night, 80.0f);
    return m;
}

}  // namespace petalune_art
