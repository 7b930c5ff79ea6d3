/*
 * Checks the easing functions by calling Evaluate directly, with progress values from 0 to 1 and
 * beyond, and comparing the results with hand-computed curves. Name lookup is covered both ways:
 * names from EaseName go back through ParseEase, and EaseFromName is checked for its fallback and
 * its logged warning.
 */
#include "kit/tween/Ease.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kit::tween {
namespace {

// The list is kept by hand: an ease left out of it misses the endpoint, clamping and name checks.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint, Ease::OutBack,   Ease::OutElastic,
};

TEST(EaseTest, OutQuartFollowsTheQuarticAndRisesMonotonically) {
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        const float u = 1.0f - t;
        EXPECT_NEAR(Evaluate(Ease::OutQuart, t), 1.0f - u * u * u * u, 1e-6f) << "t = " << t;
    }
    float previous = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
        const float value = Evaluate(Ease::OutQuart, static_cast<float>(i) / 1000.0f);
        // Neighbours may be equal: close to t = 1 the rise is smaller than a float can hold, as at
        // step 999, where u^4 is about 1e-12.
        EXPECT_GE(value, previous) << "step " << i;
        previous = value;
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Ease ease : kAll) {
        const std::string name(EaseName(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << name;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << name;
        EXPECT_EQ(Evaluate(ease, nan), 0.0f) << name;
        EXPECT_TRUE(std::isfinite(Evaluate(ease, 0.37f))) << name;
        EXPECT_EQ(ParseEase(name), ease) << name;
    }
    // The in/out pairs mirror each other, and the symmetric ones pass through the middle.
    EXPECT_NEAR(Evaluate(Ease::InCubic, 0.3f), 1.0f - Evaluate(Ease::OutCubic, 0.7f), 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutQuart, 0.5f), 0.5f, 1e-6f);
    // OutBack overshoots before it settles, so a caller can't count on results staying within 0 to
    // 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST(EaseTest, EaseFromNameWarnsAndFallsBackToLinear) {
    engine::Log log;
    log.SetEcho(false);
    EXPECT_EQ(EaseFromName("OutQuart", &log), Ease::OutQuart);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(EaseFromName("outquart", &log), Ease::Linear);
    EXPECT_TRUE(log.Contains("outquart", engine::LogLevel::Warning));
    EXPECT_EQ(EaseFromName("", nullptr), Ease::Linear);
}

} // namespace
} // namespace kit::tween
