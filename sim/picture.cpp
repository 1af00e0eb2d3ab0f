/*
 * Draws on the CPU into opaque RGBA images and turns them into PNG bytes or files. Drawing first
 * clips to the image and then walks its rows through `Image::at`, which does no range check of its
 * own. Text is built from filled rectangles, one for each set cell of a glyph. The contact sheet
 * joins these parts: it takes its page height from the function that callers can also use
 * beforehand, then labels each cell and copies a scaled frame in below the label.
 */
#include "sim/picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <csetjmp>
#include <limits>
#include <system_error>

#include "base/math.h"
#include "support/files.h"

namespace sim {
namespace {

// A 3 x 5 block font: each glyph is five rows of three cells, '#' set.
struct Glyph {
    char c;
    const char* rows;  // 15 cells, row by row
};
constexpr Glyph FONT[] = {
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
    {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
    {'Q', ".#.#.##.####.##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
    {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'.', ".............#."}, {':', "....#.....#...."}, {'-', "......###......"}, {'+', "....#.###.#...."},
    {'_', "............###"}, {'/', "..#..#.#.#..#.."}, {'%', "#.#..#.#.#..#.#"}, {'(', ".#.#..#..#...#."},
    {')', ".#...#..#..#.#."},
};

// The contact sheet's margins and gaps, and the height of a label's line.
constexpr int SHEET_GAP = 12, SHEET_LABEL = 22;

const char* glyph_rows(char c) {
    // Small letters share the capitals' glyphs. A character without a glyph, such as a space,
    // gives null, which draw_text turns into a gap.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : FONT)
        if (g.c == c) return g.rows;
    return nullptr;
}

// Rectangles that do not overlap give an inverted result, not a zero-sized one: x ranges 0..4 and
// 6..9 give left 6 and right 4. The loops in fill_rect and composite_premultiplied then run zero
// times.
tx::RectI intersect(tx::RectI a, tx::RectI b) {
    return tx::RectI{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

void png_append(png_structp png, png_bytep data, png_size_t n) {
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), n);
}
// Empty but not null: for a null flush function libpng installs its own, which would take the
// string behind the io pointer for a FILE.
void png_flush(png_structp) {}

}  // namespace

void Image::reset(int w, int h, Colour fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    // The old contents need no clearing, because the loop below writes all four bytes of each
    // pixel.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r, rgba[i + 1] = fill.g, rgba[i + 2] = fill.b, rgba[i + 3] = 255;
    }
}

void fill_rect(Image& image, tx::RectI rect, Colour colour, float opacity, tx::RectI clip) {
    const tx::RectI r = intersect(intersect(rect, clip), tx::RectI{0, 0, image.width, image.height});
    const float a = tx::clamp01(opacity), keep = 1.0f - a;
    const float src[3] = {colour.r * a, colour.g * a, colour.b * a};
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* p = image.at(r.left, y);
        // Adding 0.5 makes the cast round to nearest: 200 at opacity 0.25 over 101 is 50 + 75.75 +
        // 0.5, stored as 126. Alpha is left alone and so stays 255.
        for (int x = r.left; x < r.right; ++x, p += 4)
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(src[k] + p[k] * keep + 0.5f);
    }
}

void composite_premultiplied(Image& image, int left, int top, int w, int h, std::span<const std::uint8_t> rgba) {
    const tx::RectI r = intersect(tx::RectI{left, top, left + w, top + h}, tx::RectI{0, 0, image.width, image.height});
    for (int y = r.top; y < r.bottom; ++y) {
        // Skips the source rows and columns that were clipped off: with `left` at -3, r.left is 0
        // and reading starts at source column 3.
        const std::uint8_t* s = rgba.data() + (static_cast<std::size_t>(y - top) * w + (r.left - left)) * 4;
        std::uint8_t* d = image.at(r.left, y);
        for (int x = r.left; x < r.right; ++x, s += 4, d += 4) {
            // Such a pixel would leave the destination as it is. Colour is tested as well as
            // alpha, since a premultiplied pixel with zero alpha can still add light.
            if (s[3] == 0 && s[0] == 0 && s[1] == 0 && s[2] == 0) continue;
            const int keep = 255 - s[3];
            // The 127 rounds the division to nearest, and the cap catches sources whose colour
            // exceeds their alpha. Source 100 with alpha 128 over 200 gives 100 + (200 * 127 +
            // 127) / 255 = 200.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::min(255, s[k] + (d[k] * keep + 127) / 255));
        }
    }
}

void blit(Image& image, int left, int top, const Image& src) {
    const tx::RectI r = intersect(tx::RectI{left, top, left + src.width, top + src.height}, tx::RectI{0, 0, image.width, image.height});
    for (int y = r.top; y < r.bottom; ++y)
        std::copy_n(src.at(r.left - left, y - top), static_cast<std::size_t>(r.right - r.left) * 4, image.at(r.left, y));
}

Image scaled(const Image& src, int width, int height) {
    Image out;
    out.reset(std::max(width, 1), std::max(height, 1), Colour{});
    if (src.width <= 0 || src.height <= 0) return out;
    for (int y = 0; y < out.height; ++y) {
        // Each output row averages source rows y0 up to but not including y1. Shrinking 10 rows to
        // 4 gives 0-2, 2-5, 5-7 and 7-10, with no gap or overlap.
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * src.height / out.height);
        // When enlarging, both ends can fall on the same row; taking at least one keeps the
        // divisor `n` above zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * src.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * src.width / out.width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * src.width / out.width));
            std::uint32_t sum[3] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = src.at(x0, sy);
                for (int sx = x0; sx < x1; ++sx, p += 4) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            }
            const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            std::uint8_t* d = out.at(x, y);
            for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
        }
    }
    return out;
}

// Four font pixels for each byte: three cells and one blank column, which is counted after the
// last character too. Five characters at size 3 are 60 wide.
int text_width(std::string_view text, int size) { return static_cast<int>(text.size()) * 4 * size; }

int draw_text(Image& image, int x, int y, std::string_view text, int size, Colour colour, tx::RectI clip) {
    int pen = x;
    for (const char c : text) {
        if (const char* rows = glyph_rows(c)) {
            // Cell 7 is column 1 of row 2.
            for (int cell = 0; cell < 15 && rows[cell]; ++cell)
                if (rows[cell] == '#')
                    fill_rect(image, tx::RectI{pen + (cell % 3) * size, y + (cell / 3) * size, pen + (cell % 3 + 1) * size, y + (cell / 3 + 1) * size},
                              colour, 1.0f, clip);
        }
        // Outside the glyph test, so that unknown characters also advance the pen and the result
        // equals text_width, whatever was clipped.
        pen += 4 * size;
    }
    return pen - x;
}

bool encode_png(const Image& image, std::string& bytes, std::string& error) {
    bytes.clear();
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // Everything with a destructor exists before setjmp, so that libpng's longjmp skips none.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not start";
        return false;
    }
    // An error in a later libpng call jumps back here with a nonzero value. `png` and `info` are
    // not changed after setjmp, so they can still be freed. `bytes` may then hold part of a file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not encode the picture";
        return false;
    }
    png_set_write_fn(png, &bytes, png_append, png_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);  // pictures for looking at: speed over size
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.at(0, y);
        for (int x = 0; x < image.width; ++x) row[x * 3] = p[x * 4], row[x * 3 + 1] = p[x * 4 + 1], row[x * 3 + 2] = p[x * 4 + 2];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string& error) {
    std::string bytes;
    if (!encode_png(image, bytes, error)) return false;
    // Cleared so that a value left by some earlier call is not reported as the reason; it is
    // copied right after the write, before building the message can change it.
    errno = 0;
    if (!tx::write_file_atomic(path, bytes)) {
        const int why = errno;
        error = path.string() + ": cannot be written" + (why != 0 ? " (" + std::generic_category().message(why) + ")" : std::string());
        return false;
    }
    return true;
}

// Five cells in 3 columns with a cell height of 90 and a title need 2 rows: 34 + 12 + 2 * (90 + 22
// + 12) = 294. No cells still count as one row, and the sum is capped at the largest int.
int contact_sheet_height(std::size_t cells, int columns, int cell_height, bool titled) {
    const std::size_t across = std::min(static_cast<std::size_t>(std::max(columns, 1)), std::max<std::size_t>(cells, 1));
    const std::size_t rows = std::max<std::size_t>((cells + across - 1) / across, 1);
    const std::int64_t height = (titled ? SHEET_LABEL + SHEET_GAP : 0) + SHEET_GAP +
                                static_cast<std::int64_t>(rows) * (std::max(cell_height, 16) + SHEET_LABEL + SHEET_GAP);
    return static_cast<int>(std::min<std::int64_t>(height, std::numeric_limits<int>::max()));
}

Image contact_sheet(std::span<const SheetCell> cells, int columns, int cell_width, std::string_view title) {
    constexpr Colour PAGE{32, 34, 40}, INK{230, 232, 236};
    constexpr int GAP = SHEET_GAP, LABEL = SHEET_LABEL, TEXT = 3;
    // The same limits as in contact_sheet_height; if the two differed, the rows drawn below would
    // not fit the page's height.
    columns = std::max(1, std::min(columns, static_cast<int>(std::max<std::size_t>(cells.size(), 1))));
    cell_width = std::max(cell_width, 16);
    int cell_height = 16;
    for (const SheetCell& c : cells)
        if (c.frame && c.frame->width > 0)
            cell_height = std::max(cell_height, static_cast<int>(static_cast<std::int64_t>(c.frame->height) * cell_width / c.frame->width));
    const int top = title.empty() ? 0 : LABEL + GAP;
    Image sheet;
    sheet.reset(GAP + columns * (cell_width + GAP), contact_sheet_height(cells.size(), columns, cell_height, !title.empty()), PAGE);
    if (!title.empty()) draw_text(sheet, GAP, GAP + 2, title, TEXT, INK, tx::RectI{GAP, GAP, sheet.width - GAP, GAP + LABEL});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cx = GAP + static_cast<int>(i % columns) * (cell_width + GAP);
        const int cy = top + GAP + static_cast<int>(i / columns) * (cell_height + LABEL + GAP);
        // Clipped to the cell, so a long label cannot run into its neighbour.
        draw_text(sheet, cx, cy + 2, cells[i].label, TEXT, INK, tx::RectI{cx, cy, cx + cell_width, cy + LABEL});
        // A cell without a usable frame keeps its label and its place in the grid.
        if (!cells[i].frame || cells[i].frame->width <= 0) continue;
        const Image thumb = scaled(*cells[i].frame, cell_width,
                                   static_cast<int>(static_cast<std::int64_t>(cells[i].frame->height) * cell_width / cells[i].frame->width));
        blit(sheet, cx, cy + LABEL, thumb);
    }
    return sheet;
}

}  // namespace sim
