// How the program's own windows (the home window, the launcher) are sized and placed: the
// arithmetic, apart from the system calls that measure frames and move windows.
#pragma once

#include <cstdint>

#include "platform/monitor.h"

namespace tx {

struct SizeI {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A client size in DIPs at a scale (DPI / 96) in pixels: each side rounded to the nearest
// integer, a non-number giving 0 and values beyond the i32 range its limits.
SizeI scaled_client_size(std::int32_t width_dips, std::int32_t height_dips, float scale);

// The top-left of a window of this size centred on the work area (integer halves), never
// above the work area's top; x is not clamped.
PointI centred_on_work_area(const RectI& work, SizeI window);

}  // namespace tx
