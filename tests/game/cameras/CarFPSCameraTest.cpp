// The cockpit rig: the drift angle and its limits, the look-around by drag and its return to
// the centre, the pitch limits, the orientation it writes, retargeting, a car without a mount,
// and the collision shake.

#include "CameraRigFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/ui/PointerEvent.h"
#include "game/cameras/CarFPSAdditional.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game::test {
namespace {

TEST(DriftAngle, FollowsTheDirectionOfTravelOnlyWhenMovingForwardFastEnough) {
    struct Case {
        const char* what;
        engine::Vector3 velocity;
        float speedKmh;
        float minSpeed;
        float expected;
    };
    const std::vector<Case> cases = {
        {"straight ahead", {0.0f, 0.0f, 12.0f}, 43.2f, 25.0f, 0.0f},
        {"sliding right of the nose", {3.0f, 0.0f, 10.0f}, 37.6f, 25.0f, 16.69925f},
        {"sliding left of the nose", {-3.0f, 0.0f, 10.0f}, 37.6f, 25.0f, -16.69925f},
        {"sideways at right angles", {10.0f, 0.0f, 1e-3f}, 36.0f, 25.0f, 89.99427f},
        {"vertical speed is no drift", {0.0f, 6.0f, 8.0f}, 36.0f, 25.0f, 0.0f},
        {"reversing", {3.0f, 0.0f, -10.0f}, 37.6f, 25.0f, 0.0f},
        {"below the least speed", {3.0f, 0.0f, 5.0f}, 21.0f, 25.0f, 0.0f},
        {"crawling", {0.3f, 0.0f, 0.3f}, 1.5f, 0.0f, 0.0f},
        {"just above a crawl", {0.4f, 0.0f, 0.4f}, 2.0f, 0.0f, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(CarFPSCamera::DriftAngle(c.velocity, c.speedKmh, c.minSpeed), c.expected,
                    1e-3f);
    }
}

// Left alone, the view settles on the drift angle within its lopsided limits.
TEST_F(CameraRigTest, YawFollowsTheDriftWithinItsLimits) {
    struct Case {
        const char* what;
        engine::Vector3 velocity;
        float settles;
    };
    const std::vector<Case> cases = {
        {"straight", {0.0f, 0.0f, 15.0f}, 0.0f},
        {"20 degrees right", Slide(15.0f, 20.0f), 20.0f},
        {"80 degrees right stops at +70", Slide(15.0f, 80.0f), 70.0f},
        {"80 degrees left stops at -40", Slide(15.0f, -80.0f), -40.0f},
        {"reversing", {2.0f, 0.0f, -8.0f}, 0.0f},
        {"sliding below 25 km/h", Slide(5.0f, 30.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From a settled slide to the right, so that every case has to move the view.
        Drive(Slide(15.0f, 30.0f), 1.0f);
        float highest = -1e9f;
        float lowest = 1e9f;
        // The back swing is slow: its lag is capped at 80 deg/s times its 0.004 s smoothing time.
        for (int i = 0; i < 300; ++i) {
            Drive(c.velocity, 1.0f / 60.0f);
            highest = std::max(highest, rig_->orbitX());
            lowest = std::min(lowest, rig_->orbitX());
        }
        EXPECT_NEAR(rig_->driftAngle(), c.settles, 0.05f);
        EXPECT_FLOAT_EQ(rig_->orbitX(), rig_->driftAngle());
        EXPECT_LE(highest, 70.0f);
        EXPECT_GE(lowest, -40.0f);
    }
}

// One frame of the drift follow against the critically damped step worked out by hand: out
// toward +70 at the outward smoothing time 0.01 s, back toward 0 at 0.004 s, both at the cap
// of 80 degrees per second on the lag.
TEST_F(CameraRigTest, DriftStepMatchesTheSmoothDampWorkedByHand) {
    Drive({0.0f, 0.0f, 15.0f}, 1.0f);
    ASSERT_NEAR(rig_->driftAngle(), 0.0f, 2e-3f);
    Drive(Slide(15.0f, 85.0f), 1.0f / 60.0f);
    EXPECT_NEAR(rig_->driftAngle(), 0.6112903f, 2e-3f);

    Drive(Slide(15.0f, 85.0f), 3.0f);
    ASSERT_NEAR(rig_->driftAngle(), 70.0f, 1e-4f);
    Drive({1.0f, 0.0f, -15.0f}, 1.0f / 60.0f);
    EXPECT_NEAR(rig_->driftAngle(), 69.69672f, 1e-3f);
}

TEST_F(CameraRigTest, DraggingTurnsTheViewByEitherKindOfDrag) {
    struct Case {
        const char* what;
        bool pointer;
        float x;
        float y;
        float orbitX;
        float orbitY;
    };
    const std::vector<Case> cases = {
        {"pointer right 10 px", true, 10.0f, 0.0f, 1.0f, 0.0f},
        {"pointer up 10 px", true, 0.0f, 10.0f, 0.0f, -1.0f},
        {"numbers right 1", false, 1.0f, 0.0f, 10.0f, 0.0f},
        {"numbers up 1", false, 0.0f, 1.0f, 0.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig_->SetTarget(controller_); // back to the centre
        const float x0 = rig_->orbitX();
        if (c.pointer) {
            rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {c.x, c.y}, 0});
        } else {
            rig_->OnDrag(c.x, c.y);
        }
        EXPECT_FLOAT_EQ(rig_->orbitX() - x0, c.orbitX);
        EXPECT_FLOAT_EQ(rig_->orbitY(), c.orbitY);
        EXPECT_TRUE(rig_->changedRotation());
        EXPECT_FLOAT_EQ(rig_->orbitResetTimer(), 0.0f);
    }
}

TEST_F(CameraRigTest, PitchStopsAtItsLimits) {
    struct Case {
        float dragUp;
        float pitch;
    };
    for (const Case c : {Case{1000.0f, -15.0f}, Case{-2000.0f, 70.0f}, Case{50.0f, -5.0f}}) {
        SCOPED_TRACE(c.dragUp);
        rig_->SetTarget(controller_);
        rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {0.0f, c.dragUp}, 0});
        Drive({0.0f, 0.0f, 2.0f}, 0.5f);
        EXPECT_FLOAT_EQ(rig_->orbitY(), c.pitch);
        EXPECT_NEAR(rig_->orbitYSmoothed(), c.pitch, 0.01f);
    }
}

// A turned view stays as the player left it until the car does 25 km/h and two seconds have
// passed since the last change; then it returns and the drift follow takes over again.
TEST_F(CameraRigTest, TurnedViewReturnsToCentreAt25KmhAfterTwoSeconds) {
    struct Case {
        float metresPerSecond;
        float after;
        bool stillTurned;
    };
    const std::vector<Case> cases = {
        {2.8f, 5.0f, true},  // 10 km/h: indefinitely
        {8.4f, 1.8f, true},  // 30 km/h, before the two seconds are up
        {8.4f, 2.2f, false}, // and after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metresPerSecond) + " m/s after " + std::to_string(c.after));
        rig_->SetTarget(controller_);
        Drive({0.0f, 0.0f, c.metresPerSecond}, 0.5f);
        rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {100.0f, 30.0f}, 0});
        const float turned = rig_->orbitX();
        Drive({0.0f, 0.0f, c.metresPerSecond}, c.after);
        EXPECT_EQ(rig_->changedRotation(), c.stillTurned);
        EXPECT_FLOAT_EQ(rig_->orbitX(), c.stillTurned ? turned : 0.0f);
        EXPECT_FLOAT_EQ(rig_->orbitY(), c.stillTurned ? -3.0f : 0.0f);
    }
}

// A stick move along one axis does not count as turning the view: the drift follow overwrites
// it in the same frame. Along both axes it does.
TEST_F(CameraRigTest, OneAxisLookInputYieldsToTheDriftFollow) {
    Drive({0.0f, 0.0f, 15.0f}, 0.5f);
    rig_->MoveCamera(5.0f, 0.0f);
    Drive({0.0f, 0.0f, 15.0f}, 1.0f / 60.0f);
    EXPECT_FALSE(rig_->changedRotation());
    EXPECT_FLOAT_EQ(rig_->orbitX(), rig_->driftAngle());

    rig_->MoveCamera(5.0f, 1.0f);
    Drive({0.0f, 0.0f, 15.0f}, 1.0f / 60.0f);
    EXPECT_TRUE(rig_->changedRotation());
    EXPECT_FLOAT_EQ(rig_->orbitX(), 5.0f);
}

// The rig turns the car's orientation by pitch, then yaw, in the car's axes; without the
// look-around it is exactly the car's.
TEST_F(CameraRigTest, OrientationIsTheCarsTurnedByTheLookAroundUnlessSwitchedOff) {
    body_->SetRotation(engine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    Drive({0.0f, 0.0f, 2.0f}, 0.2f);
    rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {100.0f, -100.0f}, 0});
    Drive({0.0f, 0.0f, 2.0f}, 1.0f);
    const engine::Quaternion car = car_->transform().rotation();
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(rigObject_->transform().rotation(),
                                                car * engine::Quaternion::Euler(10.0f, 10.0f, 0.0f),
                                                0.05f));

    rig_->useOrbitInHoodCameraMode = false;
    rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {300.0f, -200.0f}, 0});
    Drive(Slide(15.0f, 30.0f), 1.0f);
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(rigObject_->transform().rotation(),
                                                car_->transform().rotation(), 0.01f));
}

// Retargeting sends the wanted angles home at once; the shown ones ease back through the
// smoothing, and the player's turn of the view is still the player's.
TEST_F(CameraRigTest, RetargetingResetsTheWantedAnglesAndRidesTheMount) {
    Drive({0.0f, 0.0f, 2.0f}, 0.2f);
    rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {200.0f, 50.0f}, 0});
    Drive({0.0f, 0.0f, 2.0f}, 0.5f);
    const float shownYaw = rig_->orbitXSmoothed();
    ASSERT_NEAR(shownYaw, 20.0f, 0.01f);

    rig_->SetTarget(controller_);
    EXPECT_FLOAT_EQ(rig_->orbitX(), 0.0f);
    EXPECT_FLOAT_EQ(rig_->orbitY(), 0.0f);
    EXPECT_FLOAT_EQ(rig_->orbitXSmoothed(), shownYaw);
    EXPECT_TRUE(rig_->changedRotation());
    EXPECT_EQ(rigObject_->transform().parent(), &eye_->transform());
    EXPECT_TRUE(engine::Vector3::ApproxEqual(rigObject_->transform().localPosition(),
                                             engine::Vector3::Zero));
    Drive({0.0f, 0.0f, 2.0f}, 0.5f);
    EXPECT_NEAR(rig_->orbitXSmoothed(), 0.0f, 0.01f);
}

TEST_F(CameraRigTest, ACarWithoutAMountLeavesTheRigInPlaceAndWorking) {
    engine::GameObject* bare = engine_.CreateObject("Bare");
    bare->AddComponent<engine::BoxCollider>();
    bare->AddComponent<engine::Rigidbody>();
    auto* other = bare->AddComponent<kit::vehicle::VehicleController>();
    other->playerCar = false;
    engine_.RunFrame();
    rigObject_->transform().SetParent(nullptr);
    rig_->SetTarget(other);
    EXPECT_TRUE(engine_.log().Contains("Bare has no cockpit camera mount"));
    EXPECT_EQ(rigObject_->transform().parent(), nullptr);
    rig_->OnDrag(engine::PointerEvent{{0.0f, 0.0f}, {100.0f, 0.0f}, 0});
    Drive({0.0f, 0.0f, 2.0f}, 0.5f);
    EXPECT_FLOAT_EQ(rig_->orbitX(), 10.0f);
}

// A hard sideways hit stores a shake that the pivot shows as a jolt dying away in 0.4 s; a
// glancing one stores nothing.
TEST_F(CameraRigTest, CollisionShakeJoltsThePivotAndDiesAway) {
    Drive({0.0f, 0.0f, 2.0f}, 0.2f);
    engine::Collision soft;
    soft.relativeVelocity = {2.0f, 0.0f, 0.0f};
    soft.contacts.push_back({{}, {1.0f, 0.0f, 0.0f}});
    kit::vehicle::VehicleController::PlayerCollision(engine_).Invoke(*controller_, soft);
    EXPECT_TRUE(engine::Vector3::ApproxEqual(rig_->shakeOffset(), engine::Vector3::Zero));

    engine::Collision hard = soft;
    hard.relativeVelocity = {12.0f, 0.0f, 0.0f};
    kit::vehicle::VehicleController::PlayerCollision(engine_).Invoke(*controller_, hard);
    EXPECT_NEAR(rig_->shakeOffset().x, -2.0f, 1e-3f);
    EXPECT_NEAR(rig_->shakeTilt().z, -4.0f, 1e-3f);
    Drive({0.0f, 0.0f, 2.0f}, 0.1f);
    const engine::Vector3 jolt = pivot_->transform().localPosition();
    EXPECT_LT(jolt.x, -0.01f);
    EXPECT_LE(jolt.Magnitude(), 0.1f);
    Drive({0.0f, 0.0f, 2.0f}, 0.4f);
    EXPECT_TRUE(
        engine::Vector3::ApproxEqual(pivot_->transform().localPosition(), engine::Vector3::Zero));
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(pivot_->transform().localRotation(),
                                                engine::Quaternion::Identity));

    rig_->ToggleCamera(false);
    kit::vehicle::VehicleController::PlayerCollision(engine_).Invoke(*controller_, hard);
    EXPECT_TRUE(engine::Vector3::ApproxEqual(rig_->shakeOffset(), engine::Vector3::Zero));
}

} // namespace
} // namespace game::test
