/*
 * Checks how quaternions are built from Euler angles, directions and arcs, and how they
 * interpolate, measure and invert, against turns that can be worked out by hand. Table-driven
 * tests loop over rows under a SCOPED_TRACE, so a failure names its input. Results are judged by
 * where they send a vector or through SameRotation, because q and -q are the same turn; direct
 * equality is used where a call must return Identity or its own target.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::AnglesNear;
using test::SameRotation;
using test::VectorNear;

// Roll about Z is applied first, then pitch about X, then yaw about Y. For {90, 90, 0}, pitch
// leaves Right alone and yaw carries it to Back; with yaw first, Right would go to Back and pitch
// would then lift it to Up.
TEST(QuaternionEuler, MapsAxesInTheEngineFrameAndComposesRollPitchYawInThatOrder) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward, Vector3::Right}, // yaw right
        {{0, -90, 0}, Vector3::Forward, Vector3::Left},
        {{90, 0, 0}, Vector3::Forward, Vector3::Down}, // pitch looks down
        {{-90, 0, 0}, Vector3::Forward, Vector3::Up},
        {{0, 0, 90}, Vector3::Right, Vector3::Up},
        // Orders: each of these lands elsewhere if the three turns are composed differently.
        {{90, 90, 0}, Vector3::Right, Vector3::Back},   // pitch before yaw
        {{0, 90, 90}, Vector3::Right, Vector3::Up},     // roll before yaw
        {{90, 0, 90}, Vector3::Right, Vector3::Forward} // roll before pitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        EXPECT_TRUE(VectorNear(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(QuaternionEuler, ReadsAnglesBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 readBack;
    };
    // Negative or over-large inputs come back wrapped, so a roll of -170 reads as 190 and a yaw of
    // 360 as 0. At a pitch of 90, yaw and roll turn about the same axis, so only their combination
    // can be recovered and it is reported as yaw.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 200, -170}, {10, 200, 190}},
        {{0, 360, 720}, {0, 0, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89.5f, 123, 4}, {270.5f, 123, 4}},
        {{90, 30, 0}, {90, 30, 0}},    // at the pole the roll reads back as 0
        {{120, 0, 0}, {60, 180, 180}}, // pitch past vertical is the same turn the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        const Vector3 angles = Quaternion::Euler(c.euler).EulerAngles();
        EXPECT_TRUE(AnglesNear(angles, c.readBack));
        // The upper bound is strict: a tiny negative angle such as -1e-8 plus 360 rounds to
        // exactly 360 in float, which has to read as 0 instead.
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

// Compares rotations instead of angles, because several angle triples name one turn and the triple
// read back may differ from the one put in. The 132 combinations include pitches a hair away from
// vertical, where yaw and roll are hardest to tell apart, and pitches beyond it.
TEST(QuaternionEuler, ReadBackReproducesTheRotationEverywhereIncludingNearThePoles) {
    for (float pitch :
         {-90.0f, -89.99f, -60.0f, -1.0f, 0.0f, 45.0f, 89.9f, 89.999f, 90.0f, 135.0f, 270.0f}) {
        for (float yaw : {-170.0f, 0.0f, 90.0f, 300.0f}) {
            for (float roll : {-45.0f, 0.0f, 170.0f}) {
                const Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                SCOPED_TRACE(::testing::PrintToString(Vector3{pitch, yaw, roll}));
                EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 2e-3f));
            }
        }
    }
}

TEST(QuaternionLookRotation, MapsForwardOntoTheDirectionAndKeepsUpInItsPlane) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Forward need not be unit length, and up need be neither unit length nor perpendicular to
    // forward; {1, -2, 0.5} with Up is a slanted pair.
    const Case cases[] = {
        {{1, 0, 0}, Vector3::Up}, {{0, 0, -3}, Vector3::Up},        {{1, -2, 0.5f}, Vector3::Up},
        {{0, 0, 5}, {1, 1, 0}},   {{0.3f, 0.9f, -0.2f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.forward));
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(VectorNear(q * Vector3::Forward, f));
        // Up cross Forward is Right in this frame, so the same product of the requested up and
        // direction gives the expected right. Checking it rules out any stray roll about the
        // direction.
        EXPECT_TRUE(VectorNear(q * Vector3::Right, Vector3::Cross(c.up, f).Normalized()));
        // The rotated Up can't equal the requested up when that isn't perpendicular to forward, so
        // it only has to lean to the same side. Together with the right-vector check this leaves a
        // single possible orientation.
        EXPECT_GT(Vector3::Dot(q * Vector3::Up, c.up), 0.0f);
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(AnglesNear(Quaternion::LookRotation({1, 0, 1}).EulerAngles(), {0, 45, 0}));
}

TEST(QuaternionLookRotation, HandlesDegenerateInput) {
    // A zero vector has no direction to face, so the result is the identity and not a quaternion
    // full of NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
    // Up parallel to forward: any rotation that still points Forward at the direction.
    EXPECT_TRUE(
        VectorNear(Quaternion::LookRotation(Vector3::Down) * Vector3::Forward, Vector3::Down));
    // Looking straight up is the second pole, here with a length of 2. The default up is parallel
    // to it, so their cross product is zero and can't supply a right vector.
    EXPECT_TRUE(VectorNear(Quaternion::LookRotation({0, 2, 0}) * Vector3::Forward, Vector3::Up));
}

TEST(QuaternionSlerp, InterpolatesAlongTheShorterArc) {
    const Quaternion a = Quaternion::Identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion bNegated{-b.x, -b.y, -b.z, -b.w}; // same rotation, other hemisphere
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // A plain blend towards the negated end would take the long way round, so its sign has to be
    // flipped first to give the same 45 degrees as the line above.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bNegated, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps t to the end point, while SlerpUnclamped carries on along the arc, so t = 2
    // over 90 degrees gives 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // Nearly equal ends take the normalised-lerp path.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 0.02f, 0), 0.5f),
                             Quaternion::Euler(0, 0.01f, 0), 1e-4f));
    // The normalised midpoint of two unit quaternions lies exactly halfway along the arc, so Lerp
    // can be held to 45 degrees here; at other values of t it would drift from Slerp.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bNegated, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
}

TEST(QuaternionFromToRotation, TurnsOneDirectionOntoAnother) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite directions have a zero cross product, so the turn axis must be chosen some other
    // way. One opposite pair lies along each of X, Y and Z, which would expose a fixed fallback
    // axis that happens to be parallel to the input. The pair {0, 0, 2} and {0, 0, 7} covers no
    // turn at all.
    const Case cases[] = {
        {Vector3::Forward, Vector3::Right},
        {Vector3::Up, {1, 1, 1}},
        {{0, 0, 2}, {0, 0, 7}},
        {Vector3::Forward, Vector3::Back},
        {Vector3::Right, Vector3::Left},
        {{0, 3, 0}, Vector3::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // A rotation keeps length, so both sides are normalised and only direction is compared.
        EXPECT_TRUE(VectorNear(q * c.from.Normalized(), c.to.Normalized()));
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero, Vector3::Up), Quaternion::Identity);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenAngleAndLandsExactly) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity, to, 30.0f);
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // From 30 degrees only 60 remain, less than the 100 allowed, so the target itself is returned
    // and a caller can compare against it to know it has arrived.
    EXPECT_EQ(Quaternion::RotateTowards(step, to, 100.0f), to);
}

TEST(QuaternionAngle, MeasuresTinyAndLargeDifferencesIgnoringSign) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // For 0.01 degrees, w is about 1 - 3.8e-9, which rounds to 1 in float. An arc cosine of w
    // would therefore report 0, so the small angle has to come from the vector part.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f,
                1e-5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, Quaternion::Euler(0, 180, 0)), 180.0f,
                1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-5f);
    // The extra turn is multiplied on the right of q, and the angle between the two is still 25
    // whatever q is. The axis {1, 2, 3} is not unit length.
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(25, {1, 2, 3})), 25.0f, 1e-3f);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(-35, 170, 12);
    const Vector3 v{1, -2, 3};
    EXPECT_TRUE(VectorNear(q.Inverse() * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity));
    // A non-unit quaternion still inverts as a quaternion.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // The scaled quaternion has a squared length of 4, so its conjugate alone would give w = 4;
    // the inverse must also divide by that squared length.
    const Quaternion product = scaled * scaled.Inverse();
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // A zero quaternion can't be scaled to unit length, so it falls back to a valid rotation.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity);
}

} // namespace
} // namespace engine
