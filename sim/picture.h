// Pictures of the simulated desktop: an RGBA image, PNG output, a small text font, scaling,
// and the contact sheet that puts a run's frames on one page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/monitor.h"

namespace sim {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

// An opaque picture, 8-bit RGBA rows (alpha kept at 255), top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    void reset(int w, int h, Colour fill);
    std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Fills the part of the rectangle that lies inside both the image and `clip` with the colour
// at the given opacity (0..1).
void fill_rect(Image& image, tx::RectI rect, Colour colour, float opacity, tx::RectI clip);

// Puts a premultiplied RGBA8 picture of size w x h over the image with its top-left at
// (left, top): result = source + destination * (1 - source alpha), clipped to the image.
void composite_premultiplied(Image& image, int left, int top, int w, int h, std::span<const std::uint8_t> rgba);

// Copies `src` into the image at (left, top), clipped.
void blit(Image& image, int left, int top, const Image& src);

// Area-averaged scaling to the given size (each side at least 1).
Image scaled(const Image& src, int width, int height);

// Text in a small block font, `size` image pixels per font pixel; letters, digits and
// . : - + _ / % ( ) are drawn, other characters leave a gap. Returns the width drawn.
int draw_text(Image& image, int x, int y, std::string_view text, int size, Colour colour, tx::RectI clip);
int text_width(std::string_view text, int size);

// The PNG bytes of the image (RGB, 8 bits), or false with `error` set.
bool encode_png(const Image& image, std::string& bytes, std::string& error);
// Encodes and writes the file through a temporary file and a rename.
bool write_png(const std::filesystem::path& path, const Image& image, std::string& error);

// One cell of a contact sheet.
struct SheetCell {
    const Image* frame = nullptr;
    std::string label;
};
// A grid of the frames scaled to `cell_width` each, `columns` to a row, each with its label,
// under the title's line when there is one.
Image contact_sheet(std::span<const SheetCell> cells, int columns, int cell_width, std::string_view title = {});
// The height of that sheet for so many cells whose tallest frame, scaled, is `cell_height`.
int contact_sheet_height(std::size_t cells, int columns, int cell_height, bool titled);

}  // namespace sim
