// Every world's figure sheet (tests/figure_sheets.h) kept full size, a DIP a pixel, in
// tests/data/<world>/sheet.png: each figure in each pose facing right and facing left in two
// cells side by side, each cell compared with its kept one at the close-ups' tolerance, so
// that a figure facing backwards, a part left out or recoloured (a wing, a mask, an eye) fails
// its own cell however many figures the sheet holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "figure_sheets.h"
#include "kept_pictures.h"

namespace {

class FigureSheetPictures : public testing::TestWithParam<tx::WorldKind> {};

}  // namespace

TEST_P(FigureSheetPictures, KeptFullSize) {
    const figure_sheet::Sheet s = figure_sheets::of(GetParam());
    const int columns = static_cast<int>(std::min<std::size_t>(s.figures.size(), static_cast<std::size_t>(s.columns)));
    const int cell_w = static_cast<int>(s.cell_w), cell_h = static_cast<int>(s.cell_h);
    std::vector<std::pair<std::string, kept::Region>> cells;
    for (std::size_t i = 0; i < s.figures.size(); ++i) {
        const int x = static_cast<int>(figure_sheet::cell_x(s, i)), y = static_cast<int>(figure_sheet::cell_y(s, i));
        cells.push_back({s.figures[i].name + " facing right", {x, y, cell_w, cell_h}});
        cells.push_back({s.figures[i].name + " facing left", {x + cell_w, y, cell_w, cell_h}});
    }
    kept::compare_regions_with_kept(s.world, "sheet",
                                    kept::over_grey(figure_sheet::sheet_mesh(s), 2 * columns * cell_w, figure_sheet::rows(s) * cell_h, 1.0f),
                                    cells, kept::CLOSE_UP);
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, FigureSheetPictures, testing::ValuesIn(figure_sheets::every_world()),
                         figure_sheets::world_name);
