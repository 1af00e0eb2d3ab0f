#include "shell/placement.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx {

std::int32_t dips_to_pixels(double dips, float scale) {
    return saturate_cast<std::int32_t>(std::round(dips * static_cast<double>(scale)));
}

SizeI scaled_client_size(std::int32_t width_dips, std::int32_t height_dips, float scale) {
    return SizeI{dips_to_pixels(width_dips, scale), dips_to_pixels(height_dips, scale)};
}

PointI centred_on_work_area(const RectI& work, SizeI window) {
    // In 64 bits: a huge window must not wrap the subtraction round.
    const auto half_gap = [](std::int32_t space, std::int32_t size) {
        return static_cast<std::int64_t>(space) - static_cast<std::int64_t>(size);
    };
    const std::int64_t x = work.left + half_gap(work.width(), window.width) / 2;
    const std::int64_t y = std::max<std::int64_t>(work.top + half_gap(work.height(), window.height) / 2, work.top);
    return PointI{saturate_cast<std::int32_t>(static_cast<double>(x)), saturate_cast<std::int32_t>(static_cast<double>(y))};
}

}  // namespace tx
