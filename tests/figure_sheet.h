// A world's figure sheet: every figure of the world in every pose it draws, each a function
// that draws it with its feet at a point, facing right or left. From the one sheet come the
// mirror check (tests/test_figure_sheets.cpp: a figure facing left covers what the figure facing
// right covers mirrored about its feet, and one that is not symmetric differs from its own
// mirror) and the
// full-size close-ups kept in tests/data/<world>/sheet.png (tests/pictures), compared cell by
// cell, so that a figure's fault is judged against its own cell and not diluted by the whole
// sheet.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/mesh.h"
#include "kept_pictures.h"
#include "sim/raster.h"

namespace figure_sheet {

// How a figure's two facings relate, in the shape it covers.
enum class Facing {
    SideOn,     // facing left is facing right mirrored about the feet, and differs from its own mirror
    Symmetric,  // facing left is facing right mirrored, which is nearly its own mirror (a bat's spread
                // wings, a mask carried face on, a face-on body stepping toward its facing)
    FaceOn,     // the facing is not drawn: both facings the same picture
};

// One figure in one pose. `draw` appends it to the mesh with its feet at (x, y), facing +1
// (right) or -1 (left); it must draw the same figure on every call.
struct Figure {
    std::string name;
    std::function<void(tx::Mesh&, float x, float y, float facing)> draw;
    Facing facing = Facing::SideOn;
    float unturned = 0.0f;  // the share of its shape that keeps its way round (a sleeper's letters)
};

// A world's sheet: cells of cell_w x cell_h DIPs, the feet `feet` DIPs below a cell's top and
// in its middle, `columns` figures to a row; the mirror check draws a cell `scale` pixels to a
// DIP, the kept sheet one.
struct Sheet {
    std::string world;
    float cell_w = 100.0f, cell_h = 100.0f;
    float feet = 80.0f;
    int columns = 8;
    float scale = 2.0f;
    std::vector<Figure> figures;
};

// The figure alone in a cell of its own, facing so, feet at the cell's (middle, feet).
inline tx::Mesh alone(const Sheet& s, const Figure& f, float facing) {
    tx::Mesh m;
    f.draw(m, 0.5f * s.cell_w, s.feet, facing);
    return m;
}

// The mesh mirrored about the cell's middle.
inline tx::Mesh mirrored(const Sheet& s, tx::Mesh m) {
    for (tx::Vertex& v : m.vertices) v.x = s.cell_w - v.x;
    return m;
}

inline kept::Picture cell_picture(const Sheet& s, const tx::Mesh& m) {
    return kept::over_grey(m, static_cast<int>(s.cell_w * s.scale), static_cast<int>(s.cell_h * s.scale), s.scale);
}

// The figure's coverage in the cell: one byte a pixel, the alpha it is drawn with.
inline std::vector<std::uint8_t> coverage(const Sheet& s, const tx::Mesh& m) {
    const int w = static_cast<int>(s.cell_w * s.scale), h = static_cast<int>(s.cell_h * s.scale);
    const std::vector<std::uint8_t> rgba = sim::rasterize_rgba8(m.vertices, w, h, s.scale);
    std::vector<std::uint8_t> alpha(rgba.size() / 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    return alpha;
}

// How two coverages of a cell differ: the share of the pixels either covers (more than a
// quarter) where one is covered (more than half) and the other is bare (less than a quarter)
// there and at the pixels around it. An edge that moved by a pixel (a stroke's end rounded
// otherwise, cloth that settled a little apart) counts for nothing; a part in another place
// counts for every pixel of it.
struct ShapeDifference {
    double share = 0.0;
    std::size_t covered = 0;  // pixels the first covers more than a quarter
};
inline ShapeDifference shape_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    const int height = width == 0 ? 0 : static_cast<int>(a.size()) / width;
    auto bare_around = [&](const std::vector<std::uint8_t>& c, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < width && v < height && c[static_cast<std::size_t>(v) * width + u] >= 64) return false;
            }
        return true;
    };
    std::size_t either = 0, apart = 0, covered = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            covered += a[i] >= 64;
            if (a[i] < 64 && b[i] < 64) continue;
            ++either;
            apart += (a[i] > 128 && bare_around(b, x, y)) || (b[i] > 128 && bare_around(a, x, y));
        }
    return {either == 0 ? 0.0 : static_cast<double>(apart) / static_cast<double>(either), covered};
}

// The whole sheet: row by row, `columns` figures to a row, each in two cells side by side,
// facing right and facing left.
inline int rows(const Sheet& s) {
    return static_cast<int>((s.figures.size() + static_cast<std::size_t>(s.columns) - 1) / static_cast<std::size_t>(s.columns));
}
// The left DIP of figure i's pair of cells and their top.
inline float cell_x(const Sheet& s, std::size_t i) { return 2.0f * s.cell_w * static_cast<float>(i % static_cast<std::size_t>(s.columns)); }
inline float cell_y(const Sheet& s, std::size_t i) { return s.cell_h * static_cast<float>(i / static_cast<std::size_t>(s.columns)); }
inline tx::Mesh sheet_mesh(const Sheet& s) {
    tx::Mesh m;
    for (std::size_t i = 0; i < s.figures.size(); ++i) {
        const float x0 = cell_x(s, i), y0 = cell_y(s, i);
        s.figures[i].draw(m, x0 + 0.5f * s.cell_w, y0 + s.feet, 1.0f);
        s.figures[i].draw(m, x0 + 1.5f * s.cell_w, y0 + s.feet, -1.0f);
    }
    return m;
}

}  // namespace figure_sheet
