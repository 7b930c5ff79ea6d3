/*
 * Checks how a wheel's slip becomes smoke rates, a strength and a smoke direction. Evaluate is a
 * static function from slip and smoke density to a result, so the tests need no engine. A table
 * covers the thresholds and caps; separate tests cover direction and NaN.
 */
#include "game/effects/SlipEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

struct SlipCase {
    const char* what;
    float side;
    float forward;
    float density;
    bool sliding;
    float rateOverTime;
    float rateOverDistance;
    float strength;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Peaks 0.2 across and 0.4 along: sliding starts past 0.22 and 0.42.
class SlipRules : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipRules, Effects) {
    const SlipCase& c = GetParam();
    // The rate over time is 1.5 x slip x density, capped at 6: 1.2 x 1.5 x 0.3 = 0.54. Strength is
    // slip / 1.2, at most 1, and ignores density: 0.3 gives 0.25.
    const SlipEffects fx = SlipEffects::Evaluate({c.side, c.forward, 0.2f, 0.4f}, c.density);
    EXPECT_EQ(fx.sliding, c.sliding);
    EXPECT_NEAR(fx.rateOverTime, c.rateOverTime, 1e-5f);
    EXPECT_NEAR(fx.rateOverDistance, c.rateOverDistance, 1e-5f);
    EXPECT_NEAR(fx.strength, c.strength, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlipRules,
    ::testing::Values(
        SlipCase{"gripping", 0.22f, -0.42f, 1.0f, false, 0, 0, 0},
        // Slip 0.3 across: past the peak but short of 1.8 x the peak (0.36), so no smoke per metre.
        SlipCase{"light slide", 0.3f, 0.0f, 1.0f, true, 0.45f, 0.0f, 0.25f},
        SlipCase{"full intensity", -1.2f, 0.1f, 1.0f, true, 1.8f, 0.7f, 1.0f},
        SlipCase{"capped smoke", 6.0f, 0.0f, 1.0f, true, 6.0f, 3.5f, 1.0f},
        // Along the wheel, any slide past the peak smokes per metre.
        SlipCase{"wheelspin", 0.0f, 0.6f, 1.0f, true, 0.9f, 0.35f, 0.5f},
        SlipCase{"low quality", -1.2f, 0.0f, 0.3f, true, 0.54f, 0.21f, 1.0f},
        SlipCase{"no smoke level", -1.2f, 0.0f, 0.0f, true, 0.0f, 0.0f, 1.0f},
        SlipCase{"negative share", -1.2f, 0.0f, -1.0f, true, 0.0f, 0.0f, 1.0f}),
    [](const auto& param) {
        std::string name = param.param.what;
        std::erase_if(name, [](char ch) { return ch == ' '; });
        return name;
    });

TEST(SlipEffectsTest, SmokeBlowsAgainstTheSlide) {
    EXPECT_NEAR(SlipEffects::Evaluate({0.0f, 1.0f}, 1.0f).smokeYaw, 180.0f, 1e-4f);
    // Sliding toward +x is a yaw of 90 degrees, so the smoke goes to 90 + 180 = 270.
    EXPECT_NEAR(SlipEffects::Evaluate({1.0f, 0.0f}, 1.0f).smokeYaw, 270.0f, 1e-4f);
    EXPECT_NEAR(SlipEffects::Evaluate({-1.0f, 0.0f}, 1.0f).smokeYaw, 90.0f, 1e-4f);
}

TEST(SlipEffectsTest, ASlipThatIsNoNumberShowsNoStrength) {
    const SlipEffects fx = SlipEffects::Evaluate({kNaN, 0.0f}, 1.0f);
    // Comparisons with NaN are false, so such a slip never counts as within the grip limit. Its
    // strength must still come out as a plain 0.
    EXPECT_TRUE(fx.sliding);
    EXPECT_EQ(fx.strength, 0.0f);
}

} // namespace
} // namespace game
