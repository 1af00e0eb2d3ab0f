#include "shell/placement.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx {

SizeI scaled_client_size(std::int32_t width_dips, std::int32_t height_dips, float scale) {
    const auto scaled = [scale](std::int32_t dips) {
        return saturate_cast<std::int32_t>(std::round(static_cast<double>(dips) * static_cast<double>(scale)));
    };
    return SizeI{scaled(width_dips), scaled(height_dips)};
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
