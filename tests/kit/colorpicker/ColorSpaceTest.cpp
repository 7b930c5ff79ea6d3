/*
 * Checks the conversions between RGB and HSV, with hue as a fraction of a full turn. Each colour
 * in a table goes to HSV and back, so both directions answer to the same figures; out-of-range and
 * NaN inputs follow.
 */
#include "kit/colorpicker/ColorSpace.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kit::colorpicker {
namespace {

TEST(ColorSpaceTest, RgbAndHsvConvertBothWaysOnATableOfColours) {
    struct Case {
        const char* name;
        engine::Color rgb;
        Hsv hsv;
    };
    // Rose shows the hue wrapping: (0.2 - 0.6) / 0.8 is -0.5 of a sixth, which comes round to 5.5
    // / 6 = 11/12. Greys have no hue and expect 0.
    const std::vector<Case> cases = {
        {"red", {1, 0, 0}, {0, 1, 1}},
        {"yellow", {1, 1, 0}, {1.0f / 6, 1, 1}},
        {"green", {0, 1, 0}, {2.0f / 6, 1, 1}},
        {"cyan", {0, 1, 1}, {3.0f / 6, 1, 1}},
        {"blue", {0, 0, 1}, {4.0f / 6, 1, 1}},
        {"magenta", {1, 0, 1}, {5.0f / 6, 1, 1}},
        {"rose (red is the strongest, blue above green)", {1, 0.2f, 0.6f}, {11.0f / 12, 0.8f, 1}},
        {"dark orange", {0.5f, 0.25f, 0}, {1.0f / 12, 1, 0.5f}},
        {"paint blue", {0.2f, 0.4f, 0.6f}, {7.0f / 12, 2.0f / 3, 0.6f}},
        {"grey", {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {"white", {1, 1, 1}, {0, 0, 1}},
        {"black", {0, 0, 0}, {0, 0, 0}},
    };
    constexpr float kTolerance = 1e-5f;
    for (const Case& c : cases) {
        const Hsv hsv = RgbToHsv(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, kTolerance) << c.name;
        EXPECT_NEAR(hsv.s, c.hsv.s, kTolerance) << c.name;
        EXPECT_NEAR(hsv.v, c.hsv.v, kTolerance) << c.name;
        // Starts from the computed HSV, not the table's. An alpha of 0.25 can't be mistaken for
        // the default of 1.
        const engine::Color back = HsvToRgb(hsv, 0.25f);
        EXPECT_NEAR(back.r, c.rgb.r, kTolerance) << c.name;
        EXPECT_NEAR(back.g, c.rgb.g, kTolerance) << c.name;
        EXPECT_NEAR(back.b, c.rgb.b, kTolerance) << c.name;
        EXPECT_EQ(back.a, 0.25f) << c.name;
    }
}

TEST(ColorSpaceTest, OutOfRangeAndNaNInputsStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(HsvToRgb({1.0f, 1.0f, 1.0f}), engine::Color(1, 0, 0, 1)); // hue 1 is red again
    // The largest float below 1: red must still be full there.
    EXPECT_EQ(HsvToRgb({0.99999994f, 1.0f, 1.0f}).r, 1.0f);
    EXPECT_EQ(HsvToRgb({nan, nan, nan}), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(HsvToRgb({-3.0f, 2.0f, 5.0f}), engine::Color(1, 0, 0, 1));
    // NaN counts as 0, 2 as 1 and -1 as 0, leaving pure green.
    const Hsv hsv = RgbToHsv({nan, 2.0f, -1.0f, 1.0f});
    EXPECT_FLOAT_EQ(hsv.h, 1.0f / 3.0f);
    EXPECT_EQ(hsv.s, 1.0f);
    EXPECT_EQ(hsv.v, 1.0f);
}

} // namespace
} // namespace kit::colorpicker
