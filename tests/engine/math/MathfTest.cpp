/*
 * Pins down the scalar math helpers with tables of inputs and exact or near results. The cases
 * gather at the edges: ties in rounding, floats beyond the integer range, NaN and infinity, angles
 * half a turn apart, and parameters outside 0 to 1. Code that relies on these edge results can be
 * checked against the tables before a helper is changed.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfRounding, RoundsHalfToEven) {
    struct Case {
        float value;
        float rounded;
    };
    // The values beside 2.5 are its nearest float neighbours, so only an exact tie may go to the
    // even side. From 2^23 = 8388608 up floats have no fraction, and adding 0.5 and flooring could
    // spoil 8388609; 8388607.5 is the last tie below that.
    const Case cases[] = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, 0.0f},
        {2.4999998f, 2.0f},
        {2.5000002f, 3.0f},
        {-1.7f, -2.0f},
        {1e9f, 1e9f},
        {8388609.0f, 8388609.0f},
        {8388607.5f, 8388608.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // EXPECT_EQ takes 0 and -0 as equal, so the -0.5 case does not fix the sign of the zero.
        EXPECT_EQ(Mathf::RoundHalfEven(c.value), c.rounded);
        EXPECT_EQ(Mathf::RoundToIntHalfEven(c.value), static_cast<std::int32_t>(c.rounded));
    }
    EXPECT_EQ(Mathf::RoundToIntHalfEven(1e10f), kMax);
    EXPECT_EQ(Mathf::RoundToIntHalfEven(kNaN), 0);
}

TEST(MathfRounding, IntegerConversionsTruncateFloorOrCeilAndSaturate) {
    struct Case {
        float value;
        std::int32_t trunc;
        std::int32_t floor;
        std::int32_t ceil;
    };
    const float inf = Mathf::Infinity;
    // Casting a float outside the integer range is undefined in C++, so the helpers must give the
    // limits themselves, and 0 for NaN. The -0.5 row tells the three apart: floor gives -1, the
    // others 0.
    const Case cases[] = {
        {1.9f, 1, 1, 2},
        {-1.9f, -1, -2, -1},
        {-0.5f, 0, -1, 0},
        {kNaN, 0, 0, 0},
        {3e9f, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin},
        {inf, kMax, kMax, kMax},
        {-inf, kMin, kMin, kMin},
        {2147483648.0f, kMax, kMax, kMax},                   // 2^31: just out of range
        {-2147483648.0f, kMin, kMin, kMin},                  // -2^31: exactly representable
        {2147483520.0f, 2147483520, 2147483520, 2147483520}, // largest float below 2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::TruncToInt(c.value), c.trunc);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

TEST(MathfAngles, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // Results lie above -180 and up to 180, so a half turn is +180 in either direction. For 1000
    // to -1000 the difference is -2000, and six full turns added give 160.
    const Case cases[] = {
        {0, 90, 90},   {90, 0, -90},   {10, 350, -20},   {350, 10, 20},
        {0, 180, 180}, {180, 0, 180},  {0, -180, 180},   {0, 540, 180},
        {720, 0, 0},   {0, 181, -179}, {-170, 170, -20}, {1000, -1000, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(MathfAngles, AngleHelpersGoTheShorterWayRound) {
    // The result of LerpAngle is not wrapped: 350 plus half of the 20 degrees to go is 360, and a
    // parameter of 3 is clamped to 1, giving 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 3.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The step of 30 is more than the 20 degrees left, so the target comes back as it was given,
    // 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f);
}

TEST(MathfRepeat, WrapsIntoZeroToLength) {
    struct Case {
        float t;
        float length;
        float repeated;
        float pingPong;
    };
    // PingPong has a period of twice the length. For -0.5 and length 2 that is 3.5 within 0 to 4,
    // which folds back to 0.5, while Repeat gives 1.5.
    const Case cases[] = {
        {5.5f, 2, 1.5f, 1.5f},
        {-0.5f, 2, 1.5f, 0.5f},
        {4, 2, 0, 0},
        {-4, 2, 0, 0},
        {1, 2, 1, 1},
        {3, 2, 1, 1},
        {359.5f, 360, 359.5f, 359.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t << " in " << c.length);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeated);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
    }
    // A tiny negative t rounds up to exactly `length`; the clamp keeps it from going past.
    EXPECT_EQ(Mathf::Repeat(-1e-8f, 360.0f), 360.0f);
}

TEST(MathfScalars, SignAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    // A gap of about 0.0001 passes at 1000 and fails at 1, so the tolerance grows with the values;
    // next to 0 it is too small even for 1e-30.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfScalars, InterpolationClampsItsParameter) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 5), 1.0f);
    // An empty range gives 0, where the plain formula would divide by zero.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 5), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, -1.0f), 0.0f);
    // A step longer than the way left stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(1, 2, 5), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(1, -2, 0.5f), 0.5f);
}

} // namespace
} // namespace engine
