/*
 * Exercises the damped-spring smoothing for floats, angles and vectors, mostly at 60 steps a
 * second. The caller owns the velocity and passes it by reference: each step reads it and writes
 * it back, so the same variable must be carried from frame to frame and reset when a new motion
 * begins.
 */
#include "engine/math/SmoothDamp.h"

#include "engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SmoothDamp, OneStepFollowsTheCriticallyDampedSpring) {
    // omega = 2, x = 0.2, decay = 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008), worked by hand.
    float velocity = 0.0f;
    const float result = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    // With decay = 0.818947, the offset of -10 gives a step term of (0 + 2 * -10) * 0.1 = -2. The
    // position is then 10 + (-10 - 2) * decay = 0.172634 and the velocity (0 + 2 * 2) * decay =
    // 3.275789.
    EXPECT_NEAR(result, 0.172634f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275789f, 1e-5f);
}

TEST(SmoothDamp, ConvergesWithoutPassingTheTarget) {
    struct Case {
        float start;
        float target;
        float smoothTime;
        float initialVelocity;
    };
    // The fourth row starts out moving away from its target, and the last has a smoothing time
    // shorter than one frame.
    const Case cases[] = {
        {0, 10, 0.3f, 0}, {10, -5, 0.1f, 0}, {0, 1, 1.0f, 0}, {0, 10, 0.3f, -20}, {3, 4, 0.004f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target);
        float value = c.start;
        float velocity = c.initialVelocity;
        // The sign lets one assertion serve both directions: going from 10 to -5, a value of 4
        // gives (4 + 5) * -1 = -9, still short of the target.
        const float direction = c.target > c.start ? 1.0f : -1.0f;
        for (int frame = 0; frame < 600; ++frame) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, kFrame);
            ASSERT_LE((value - c.target) * direction, 0.0f) << "passed the target at " << frame;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(SmoothDamp, StepThatWouldOvershootLandsOnTheTargetAndStops) {
    float velocity = 50.0f;
    // Left to the spring formula alone, this step would end near 12.48, so the result is replaced
    // by the target and the velocity cleared; otherwise the next step would carry on past it.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A zero smoothing time is floored rather than dividing by zero: nearly there in one frame.
    velocity = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, kFrame), 10.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));

    // Resting on the target with a zero frame time (a paused game) stays finite.
    velocity = 0.0f;
    // Deriving a velocity by dividing distance by frame time would be 0 / 0 here.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, MaxSpeedCapsTheRateOfApproach) {
    const float maxSpeed = 10.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) { // 5 s
        // The target is too far to reach in 5 s at this speed, so the cap applies on each frame.
        // The lower bound of 40 leaves room for the run-up from rest.
        value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.5f, maxSpeed, kFrame);
    }
    EXPECT_LE(value, maxSpeed * 5.0f);
    EXPECT_GT(value, maxSpeed * 4.0f);
    EXPECT_LE(velocity, maxSpeed);
    EXPECT_GT(velocity, 0.9f * maxSpeed);
}

TEST(SmoothDamp, AngleHeadsTheShorterWayRoundUnwrapped) {
    float angle = 350.0f;
    float velocity = 0.0f;
    float previous = angle;
    for (int frame = 0; frame < 300; ++frame) {
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, kFrame);
        // From 350 to 10 the short way is +20 degrees, so the angle must rise steadily to 370 and
        // never jump back to 10.
        ASSERT_GE(angle, previous);
        previous = angle;
    }
    EXPECT_NEAR(angle, 370.0f, 1e-3f);
}

TEST(SmoothDamp, VectorConvergesAlongTheLineAndSnapsOnOvershoot) {
    const Vector3 target{4, -2, 7};
    Vector3 value{0, 0, 0};
    Vector3 velocity{};
    for (int frame = 0; frame < 600; ++frame) {
        value = Mathf::SmoothDamp(value, target, velocity, 0.3f, kFrame);
        // The start is the origin, so target is also the direction of travel. A dot product of
        // zero or less means the point hasn't crossed the plane through the target.
        ASSERT_LE(Vector3::Dot(target - Vector3::Zero, value - target), 0.0f);
    }
    EXPECT_TRUE(test::VectorNear(value, target, 1e-3f));

    velocity = {0, 0, 100};
    EXPECT_EQ(Mathf::SmoothDamp(Vector3{0, 0, 9.9f}, Vector3{0, 0, 10}, velocity, 0.3f, 0.1f),
              (Vector3{0, 0, 10}));
    EXPECT_EQ(velocity, Vector3::Zero);

    // Lag capped at maxSpeed * smoothTime: the point moves at about maxSpeed, no faster.
    value = Vector3::Zero;
    velocity = Vector3::Zero;
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, Vector3{0, 300, 400}, velocity, 0.5f, 10.0f, kFrame);
    }
    // The cap applies to the length of the motion, not to each axis: capping Y and Z separately at
    // 10 would allow about 14 units a second and break the limit of 50.
    EXPECT_LE(value.Magnitude(), 50.0f);
    EXPECT_GT(value.Magnitude(), 40.0f);
}

} // namespace
} // namespace engine
