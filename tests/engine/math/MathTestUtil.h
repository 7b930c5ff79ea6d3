/*
 * Gives the math tests readable failures and tolerant comparisons. The PrintTo overloads are found
 * by GoogleTest when it prints a vector or quaternion, and the comparison helpers use them through
 * PrintToString. Each helper returns an AssertionResult, so it is meant to be wrapped in
 * EXPECT_TRUE or ASSERT_TRUE, which then show its message.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

// Readable failure output for the math types.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
// These overloads must stay in the namespace of the types they print, as GoogleTest finds them by
// argument-dependent lookup.
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

} // namespace engine

namespace engine::test {

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance = 1e-5f) {
    if (Vector3::ApproxEqual(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not within " << tolerance << " of "
           << ::testing::PrintToString(expected);
}

// The tolerance is an angle in degrees, not a difference per component, and the message gives the
// angle found.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float maxDegrees = 1e-3f) {
    if (Quaternion::ApproxEqual(actual, expected, maxDegrees)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from "
                                         << ::testing::PrintToString(expected) << " by "
                                         << Quaternion::Angle(actual, expected) << " degrees";
}

/// Angles equal modulo 360, within `tolerance` degrees.
inline ::testing::AssertionResult AnglesNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance = 1e-3f) {
    // Each axis is compared by its shortest way round, so 359 and -1 match. Triples that give the
    // same rotation by other angles, such as (0, 0, 0) and (180, 180, 180), still differ here;
    // SameRotation suits those.
    const float dx = std::fabs(Mathf::DeltaAngle(actual.x, expected.x));
    const float dy = std::fabs(Mathf::DeltaAngle(actual.y, expected.y));
    const float dz = std::fabs(Mathf::DeltaAngle(actual.z, expected.z));
    // Written as "within" on all three axes so that a NaN difference fails the comparison.
    if (dx <= tolerance && dy <= tolerance && dz <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "angles " << ::testing::PrintToString(actual)
                                         << " differ from " << ::testing::PrintToString(expected);
}

} // namespace engine::test
