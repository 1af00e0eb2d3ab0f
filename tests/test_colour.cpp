#include <gtest/gtest.h>

#include <limits>

#include "base/colour.h"

namespace {

// The night factor at its ramps' ends and middles, wrapped hours and NaN.
TEST(Colour, NightFactorByHour) {
    struct Case {
        float hour, night;
    };
    for (const Case c : {Case{12, 0}, Case{7, 0}, Case{17.99f, 0}, Case{18, 0}, Case{18.5f, 0.25f}, Case{19, 0.5f},
                         Case{19.5f, 0.75f}, Case{20, 1}, Case{3, 1}, Case{5, 1}, Case{6, 0.5f}, Case{6.5f, 0.25f},
                         Case{24, 1}, Case{-1, 1}, Case{30, 0.5f}, Case{-4.5f, 0.75f}})
        EXPECT_FLOAT_EQ(tx::night_factor(c.hour), c.night) << c.hour;
    EXPECT_EQ(tx::night_factor(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(tx::night_factor(-1e-9f), 1.0f) << "an hour just before midnight must not round to 24 and fall through";
}

// The tint scales each channel and leaves the opacity; it saturates at night 2 and does
// nothing at 0 or below.
TEST(Colour, NightTintScalesChannels) {
    struct Case {
        float night, r, g, b;
    };
    for (const Case c : {Case{0, 1, 1, 1}, Case{-3, 1, 1, 1}, Case{1, 0.81f, 0.85f, 0.96f}, Case{2, 0.62f, 0.70f, 0.92f},
                         Case{9, 0.62f, 0.70f, 0.92f}}) {
        const tx::Colour s = tx::night_tint(tx::Colour{1, 1, 1, 0.4f}, c.night);
        EXPECT_FLOAT_EQ(s.r, c.r) << c.night;
        EXPECT_FLOAT_EQ(s.g, c.g) << c.night;
        EXPECT_FLOAT_EQ(s.b, c.b) << c.night;
        EXPECT_FLOAT_EQ(s.a, 0.4f);
        const tx::Rgba p = tx::night_tint(tx::premul(tx::Colour{1, 1, 1, 0.4f}), c.night);
        EXPECT_FLOAT_EQ(p.r, 0.4f * c.r) << "premultiplied or straight, the same shade";
        EXPECT_FLOAT_EQ(p.a, 0.4f);
    }
}

}  // namespace
