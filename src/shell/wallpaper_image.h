// The matching wallpaper's picture work on the render thread: the film-grain table of a
// screen size, the cross-faded pictures scaled to cover the screen, and the 24-bit BMP the
// desktop is given. Rows are shared out in bands between worker threads; each band is
// written by one worker only, so any number of workers gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/wallpaper_system.h"

namespace tx {

// Per pixel of a screen, in row order: brightness factor and offset, 4096 = 1.0.
struct GrainEntry {
    std::int16_t factor = 4096;
    std::int16_t offset = 0;
};
struct GrainTable {
    std::uint32_t width = 0, height = 0;
    std::vector<GrainEntry> entries;  // width x height
};

// Workers of a render: the processors the system reports, at most 8; 2 when it reports none.
unsigned wallpaper_workers(unsigned reported);

// Runs fn(first row, end row) for bands of ceil(rows / workers) rows, one thread a band, and
// waits for all of them. A band whose thread cannot be made runs on the calling thread. False
// when any band threw (nothing escapes a worker).
bool run_in_bands(std::uint32_t rows, unsigned workers, const std::function<void(std::uint32_t, std::uint32_t)>& fn);

// The entries of rows [y0, y1) of a table already sized for its screen.
void grain_rows(GrainTable& table, std::uint32_t y0, std::uint32_t y1);
// The table for the screen size: the cached one when its size matches, else built on the
// workers and cached in its place (process-wide, under a lock). Null when it could not be
// built.
std::shared_ptr<const GrainTable> grain_table_for(std::uint32_t width, std::uint32_t height, unsigned workers);

// Where picture pixel (u, v) falls for screen pixel (x, y): the picture covers the screen,
// centred, what overflows cut off.
struct CoverMap {
    float k = 1.0f;           // scale: max(W / w, H / h)
    float shift_x = 0.0f;     // (w k - W) / 2
    float shift_y = 0.0f;     // (h k - H) / 2
};
CoverMap cover_map(std::uint32_t picture_w, std::uint32_t picture_h, std::uint32_t screen_w, std::uint32_t screen_h);
// Whether a decoded picture holds all of its pixels: a picture that does not is never shown.
bool usable(const DecodedPicture& picture);
// The picture's red, green and blue (0..1) at screen pixel (x, y), bilinear.
struct Rgbf {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};
Rgbf sample_cover(const DecodedPicture& picture, const CoverMap& map, std::uint32_t x, std::uint32_t y);

// A sun of one of a cross-fade's pictures that the fade hides, by `hide` (0 to 1): where it
// lights the sky, to six radii from its centre, that picture's pixels give way to the other's
// with the difference between the two pictures laid over them, as it is read in the sky on
// the rim of that round (the sky without the sun); land and clouds in front of it stay as they
// are. The matching wallpaper hides one picture's sun or both while their cross-fade would show
// two (shell/wallpaper_sky.h). Two must stand apart by more than their rounds.
struct HiddenSun {
    float x = 0.0f, y = 0.0f;  // its centre on the screen, continuous coordinates
    float radius = 0.0f;       // of its disc, pixels; 0: none
    std::uint8_t picture = 0;  // 0: a, 1: b
    float hide = 0.0f;
};
// The round about a hidden sun that the fade reads and changes, in the sun's radii.
inline constexpr float HIDDEN_SUN_ROUND = 6.0f;

// Rows [y0, y1) of the screen's RGBA bytes: picture a (faded towards b by s when b is given,
// with the suns hidden) with the grain of the table applied.
void resample_rows(const DecodedPicture& a, const DecodedPicture* b, float s, std::span<const HiddenSun> suns,
                   const GrainTable& grain, std::span<std::uint8_t> out, std::uint32_t y0, std::uint32_t y1);

// The bytes of a row of a 24-bit BMP: width x 3 rounded up to a multiple of 4.
std::uint32_t bmp_stride(std::uint32_t width);
// A whole BMP file of the RGBA pixels (rows top-down; alpha dropped), bottom row first;
// empty when the pixels are fewer than width x height or the size does not fit the file.
std::vector<std::uint8_t> encode_bmp(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

}  // namespace tx
