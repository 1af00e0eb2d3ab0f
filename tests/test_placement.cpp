#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/desktop.h"  // with placement.h: both take the one PointI
#include "shell/placement.h"

using namespace tx;

// Catches truncation in place of rounding and an overflowing or undefined conversion of a
// scale that is not a number or absurdly large.
TEST(Placement, ClientSizeInPixels) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t w, h;
        float scale;
        std::int32_t pw, ph;
    };
    const Case cases[] = {
        {520, 740, 1.5f, 780, 1110},
        {520, 740, 1.0f, 520, 740},
        {101, 33, 1.25f, 126, 41},  // 126.25 and 41.25 round down
        {3, 5, 1.5f, 5, 8},         // 4.5 and 7.5 round up
        {520, 740, std::nanf(""), 0, 0},
        {520, 740, 1e30f, MAX, MAX},
    };
    for (const Case& c : cases) {
        const SizeI s = scaled_client_size(c.w, c.h, c.scale);
        EXPECT_EQ(s.width, c.pw) << c.w << " at " << c.scale;
        EXPECT_EQ(s.height, c.ph) << c.h << " at " << c.scale;
    }
}

// Catches a window taller than the work area placed with its title bar above the screen.
TEST(Placement, CentredOnTheWorkArea) {
    const RectI work{0, 0, 1920, 1040};
    EXPECT_EQ(centred_on_work_area(work, {800, 600}).x, 560);
    EXPECT_EQ(centred_on_work_area(work, {800, 600}).y, 220);
    EXPECT_EQ(centred_on_work_area(work, {801, 601}).x, 559);
    EXPECT_EQ(centred_on_work_area(work, {800, 1200}).y, 0) << "never above the work area's top";
    EXPECT_EQ(centred_on_work_area(work, {2000, 600}).x, -40) << "x is not clamped";

    const RectI second{-1280, 200, 0, 1224};  // left of and below the primary monitor's top
    const PointI p = centred_on_work_area(second, {780, 1110});
    EXPECT_EQ(p.x, -1030);
    EXPECT_EQ(p.y, 200);
    EXPECT_EQ(centred_on_work_area(work, {std::numeric_limits<std::int32_t>::max(), 10}).x,
              -(std::numeric_limits<std::int32_t>::max() - 1920) / 2);
}
