#include "kit/vehicle/Steering.h"

#include <gtest/gtest.h>

namespace kit::vehicle {
namespace {

SteeringSetup RoadCar() {
    SteeringSetup setup;
    setup.maxAngle = 40.0f;
    setup.highSpeedLockFactor = 0.25f;
    setup.lockSpeed = 30.0f;
    setup.lockTime = 0.25f;
    setup.compliance = 1.5f;
    return setup;
}

// The rack reaches the lock of the moment in `lockTime`: slower at speed, where the lock is
// narrower, and quicker again in a slide that opens it.
TEST(Steering, TheRackFollowsTheLockOfTheMoment) {
    const Steering steering(RoadCar());
    struct Case {
        float speed;
        float slip;
        float lock;
    };
    for (const Case c :
         {Case{0.0f, 0.0f, 40.0f}, Case{15.0f, 0.0f, 25.0f}, Case{40.0f, 0.0f, 10.0f},
          Case{40.0f, 20.0f, 30.0f}, Case{40.0f, 60.0f, 40.0f}}) {
        EXPECT_NEAR(steering.Lock(c.speed, c.slip), c.lock, 1e-3f) << c.speed << ", " << c.slip;
        EXPECT_NEAR(steering.Rate(c.speed, c.slip), c.lock / 0.25f, 1e-2f) << c.speed;
    }
}

// A side force to the right comes from a patch sliding left under the wheel: the give turns
// the wheel left (a smaller angle), toward where it rolls, in proportion to the force.
TEST(Steering, TheGiveTurnsTheWheelsTowardWhereTheyRoll) {
    const Steering steering(RoadCar());
    EXPECT_NEAR(steering.Give(4000.0f, 8000.0f), 0.75f, 1e-5f);
    EXPECT_NEAR(steering.Give(-8000.0f, 8000.0f), -1.5f, 1e-5f);
    EXPECT_EQ(steering.Give(4000.0f, 0.0f), 0.0f);
    // The inner wheel of a turn to the right (the right-hand one) turns further.
    const float centre = 0.3f;
    EXPECT_GT(steering.WheelAngle(centre, 2.6f, 0.8f), centre);
    EXPECT_LT(steering.WheelAngle(centre, 2.6f, -0.8f), centre);
}

} // namespace
} // namespace kit::vehicle
