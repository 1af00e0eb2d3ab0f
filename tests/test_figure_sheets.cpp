// The mirror check over every world's figure sheet (tests/figure_sheets.h), in the shape each
// figure covers: a figure in each pose drawn facing left covers what it covers facing right,
// mirrored about its feet, and one seen from the side differs from its own mirror. Catches a
// figure or a pose that ignores its facing, and a part that does not turn with the rest (a
// head, a leg, a wing, a tail). The shading is no part of it: a stroke's lit side is its own
// left, which the mirror swaps, so the colours are checked facing each way by the close-ups of
// the same sheets (tests/pictures/figure_sheet_pictures.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "figure_sheets.h"
#include "sim/picture.h"

namespace {

using figure_sheet::Facing;

// The share of the pixels two drawings of one figure may differ by and still be the same shape
// (the worst, a ninja's headband tails settling apart, differ by 0.016), and the share by which
// a side-on figure at least differs from its mirror (the least, the bee, by 0.078; a pet's head
// left unturned differs by more than 0.03, a figure drawn the wrong way round by several tenths).
constexpr double SAME_SHAPE = 0.02;
constexpr double OTHER_SHAPE = 0.05;

// Facing right beside facing left turned back (mirrored, for all but the face-on figures) and
// their difference four times as strong, for a reviewer: <pictures>/<world>-mirror/<figure>.png.
void write_pair(const figure_sheet::Sheet& s, const figure_sheet::Figure& f, const tx::Mesh& a, const tx::Mesh& b) {
    const kept::Picture p = figure_sheet::cell_picture(s, a), q = figure_sheet::cell_picture(s, b);
    sim::Image image;
    image.reset(p.width * 3, p.height, {});
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t from = (static_cast<std::size_t>(y) * p.width + x) * 3 + c;
                const std::size_t row = static_cast<std::size_t>(y) * p.width * 3 + x;
                image.rgba[row * 4 + c] = p.rgb[from];
                image.rgba[(row + p.width) * 4 + c] = q.rgb[from];
                image.rgba[(row + 2 * p.width) * 4 + c] =
                    static_cast<std::uint8_t>(std::min(255, 4 * std::abs(p.rgb[from] - q.rgb[from])));
            }
    const std::filesystem::path path = std::filesystem::path(TESSELLUX_TEST_PICTURES) / (s.world + "-mirror") / (f.name + ".png");
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    EXPECT_TRUE(sim::write_png(path, image, error)) << error;
    std::printf("compare: %s\n", path.string().c_str());
}

class FigureSheet : public testing::TestWithParam<tx::WorldKind> {};

}  // namespace

TEST_P(FigureSheet, EveryFigureTurnsWithItsFacing) {
    const figure_sheet::Sheet s = figure_sheets::of(GetParam());
    ASSERT_FALSE(s.figures.empty());
    for (const figure_sheet::Figure& f : s.figures) {
        const tx::Mesh right = figure_sheet::alone(s, f, 1.0f), left = figure_sheet::alone(s, f, -1.0f);
        const tx::Mesh back = f.facing == Facing::FaceOn ? left : figure_sheet::mirrored(s, left);
        const std::vector<std::uint8_t> cover = figure_sheet::coverage(s, right);
        const int width = static_cast<int>(s.cell_w * s.scale);
        const figure_sheet::ShapeDifference turned = figure_sheet::shape_difference(cover, figure_sheet::coverage(s, back), width);
        const figure_sheet::ShapeDifference own =
            figure_sheet::shape_difference(cover, figure_sheet::coverage(s, figure_sheet::mirrored(s, right)), width);
        // TESSELLUX_MIRROR_PICTURES=1: every figure's shares and its pair of pictures, to set the bounds by.
        const bool shown = std::getenv("TESSELLUX_MIRROR_PICTURES") != nullptr;
        if (shown) std::printf("%s: turned %.5f, own mirror %.5f\n", f.name.c_str(), turned.share, own.share);
        EXPECT_GT(turned.covered, 80u) << f.name << " draws next to nothing";
        EXPECT_LT(turned.share, SAME_SHAPE + f.unturned) << f.name << ": facing left is not facing right mirrored";
        if (f.facing == Facing::SideOn) {
            EXPECT_GT(own.share, OTHER_SHAPE) << f.name << " is its own mirror";
        }
        if (HasFailure() || shown) write_pair(s, f, right, back);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, FigureSheet, testing::ValuesIn(figure_sheets::every_world()),
                         figure_sheets::world_name);
