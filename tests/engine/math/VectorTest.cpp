/*
 * Fixes the conventions that the vector types share: the axis frame, the cut-off for normalising,
 * and the difference between clamped and unclamped operations. Direct equality is used where the
 * arithmetic is exact or a fallback value is returned, and VectorNear where rounding enters.
 */
#include "engine/math/MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::VectorNear;

TEST(Vector3, FrameIsLeftHandedWithYUpAndZForward) {
    // Swapping the operands of a cross product negates it, so these two lines fix the order to use
    // when building a right or up vector.
    EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
    EXPECT_EQ(Vector3::Cross(Vector3::Forward, Vector3::Right), Vector3::Up);
    EXPECT_EQ(Vector3::Right + Vector3::Left, Vector3::Zero);
    EXPECT_EQ(Vector3::Up + Vector3::Down + Vector3::Forward + Vector3::Back, Vector3::Zero);
}

TEST(Vector3, NormalizedTurnsTinyVectorsIntoZero) {
    // A length of 1e-6 counts as having no direction and 2e-5 as having one, so the cut-off lies
    // between them. Callers can compare the result with Zero instead of checking for NaN.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero);
    EXPECT_TRUE(VectorNear(Vector3(2e-5f, 0, 0).Normalized(), Vector3::Right));
    EXPECT_TRUE(VectorNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}));
    EXPECT_EQ(Vector2(0, 1e-6f).Normalized(), Vector2::Zero);
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero);
}

TEST(Vector3, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float degrees;
    };
    // Inputs needn't be unit length. Parallel and opposite pairs sit at the ends of the cosine
    // range, where rounding slightly beyond 1 or -1 would turn an arc cosine into NaN.
    const Case cases[] = {
        {Vector3::Forward, Vector3::Right, 90}, {Vector3::Forward, {1, 0, 1}, 45},
        {Vector3::Up, Vector3::Down, 180},      {{2, 0, 0}, {5, 0, 0}, 0},
        {Vector3::Zero, Vector3::Up, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2::Up, Vector2{-1, 1}), 45.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
    EXPECT_TRUE(VectorNear(Vector3::MoveTowards(Vector3::Zero, {0, 0, 10}, 3), {0, 0, 3}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero, {0, 0, 10}, 30), (Vector3{0, 0, 10}));
    // The remaining distance is already zero here, so dividing the offset by its length would give
    // 0 / 0.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::One, Vector3::One, 1), Vector3::One);
}

TEST(Vector3, ProjectionsSplitAVectorAlongANormal) {
    const Vector3 v{3, 4, 5};
    const Vector3 normal{0, 2, 0}; // not unit on purpose
    EXPECT_TRUE(VectorNear(Vector3::ProjectOnPlane(v, normal), {3, 0, 5}));
    // v dot normal is 8 and normal dot normal is 4, so the projection is 2 * {0, 2, 0} = {0, 4,
    // 0}. Without the division by 4 it would be {0, 16, 0}.
    EXPECT_TRUE(VectorNear(Vector3::Project(v, normal), {0, 4, 0}));
    // A zero normal defines no plane, so there is nothing to remove and v comes back unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero), v);
}

TEST(Vector3, LerpClampsAndLerpUnclampedDoesNot) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{2, 4, -6};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{1, 2, -3}));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{4, 8, -12}));
    EXPECT_EQ(Vector3::Scale(b, {0.5f, 2, -1}), (Vector3{1, 8, 6}));
    // Min and Max work per component, so the result may mix both inputs and equal neither.
    EXPECT_EQ(Vector3::Min(b, {1, 5, 0}), (Vector3{1, 4, -6}));
    EXPECT_EQ(Vector3::Max(b, {1, 5, 0}), (Vector3{2, 5, 0}));
}

TEST(Vector3, ApproxEqualUsesDistance) {
    // The default tolerance lies between 5e-6 and 1e-4; the third argument replaces it.
    EXPECT_TRUE(Vector3::ApproxEqual({1, 2, 3}, {1, 2, 3.000005f}));
    EXPECT_FALSE(Vector3::ApproxEqual({1, 2, 3}, {1, 2, 3.0001f}));
    EXPECT_TRUE(Vector3::ApproxEqual({1, 2, 3}, {1, 2, 3.05f}, 0.1f));
}

} // namespace
} // namespace engine
