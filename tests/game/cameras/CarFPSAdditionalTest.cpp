// The cockpit camera's mount: its joint ties it to the car it sits in, a mount outside any car
// becomes a plain object with one error line, and the shake fix turns the body's interpolation
// off for a physics step and back on.

#include "game/cameras/CarFPSAdditional.h"

#include "CameraRigFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/ConfigurableJoint.h"

#include <string>

namespace game::test {
namespace {

TEST_F(CameraRigTest, MountIsJointedToTheCarAndRidesWithIt) {
    auto* joint = eye_->GetComponent<engine::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), body_);
    EXPECT_TRUE(joint->IsConnected());

    body_->SetRotation(engine::Quaternion::Euler(0.0f, 40.0f, 0.0f));
    Drive({0.0f, 0.0f, 20.0f}, 2.0f);
    Drive(Slide(20.0f, 30.0f), 1.0f);
    const engine::Vector3 expected = car_->transform().TransformPoint(kEye);
    EXPECT_LT((eye_->transform().position() - expected).Magnitude(), 0.05f);
    // The rig rides the mount, at its origin.
    EXPECT_LT((rigObject_->transform().position() - expected).Magnitude(), 0.05f);
}

TEST_F(CameraRigTest, MountOutsideAnyCarDropsItsJointAndBodyWithOneErrorLine) {
    engine::GameObject* stray = engine_.CreateObject("Stray");
    engine::GameObject* mount = engine_.CreateObject("Mount", &stray->transform());
    mount->AddComponent<engine::Rigidbody>();
    mount->AddComponent<engine::ConfigurableJoint>();
    auto* fix = mount->AddComponent<CarFPSAdditional>();
    EXPECT_TRUE(engine_.log().Contains(
        "Hood camera of the Stray has configurable joint with no connected body! Disabling rigid "
        "and joint of the camera.",
        engine::LogLevel::Error));
    fix->FixShake();
    engine_.RunFrame();
    EXPECT_EQ(mount->GetComponent<engine::ConfigurableJoint>(), nullptr);
    EXPECT_EQ(mount->GetComponent<engine::Rigidbody>(), nullptr);
    fix->FixShake();
    engine_.RunFrame();
}

// A joint the scene already connected is left as it is, even to something other than the car.
TEST_F(CameraRigTest, AJointAlreadyConnectedIsLeftAlone) {
    engine::GameObject* post = engine_.CreateObject("Post");
    auto* postBody = post->AddComponent<engine::Rigidbody>();
    postBody->SetIsKinematic(true);
    engine::GameObject* mount = engine_.CreateObject("Mount2", &car_->transform());
    mount->AddComponent<engine::Rigidbody>();
    auto* joint = mount->AddComponent<engine::ConfigurableJoint>();
    joint->SetConnectedBody(postBody);
    mount->AddComponent<CarFPSAdditional>();
    EXPECT_EQ(joint->connectedBody(), postBody);
}

// The fix runs over two physics steps; overlapping runs (a rig retargeted twice within a step)
// all end with interpolation on.
TEST_F(CameraRigTest, ShakeFixTurnsInterpolationOffForAStepAndOnAgain) {
    auto* mountBody = eye_->GetComponent<engine::Rigidbody>();
    auto* fix = eye_->GetComponent<CarFPSAdditional>();
    Drive({0.0f, 0.0f, 5.0f}, 0.5f);
    ASSERT_EQ(mountBody->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    fix->FixShake();
    fix->FixShake();
    bool sawOff = false;
    for (int i = 0; i < 10; ++i) {
        Drive({0.0f, 0.0f, 5.0f}, 1.0f / 60.0f);
        sawOff = sawOff || mountBody->interpolation() == engine::RigidbodyInterpolation::None;
    }
    EXPECT_TRUE(sawOff);
    EXPECT_EQ(mountBody->interpolation(), engine::RigidbodyInterpolation::Interpolate);

    // Without a body there is nothing to fix.
    engine::GameObject* plain = engine_.CreateObject("Plain", &car_->transform());
    plain->AddComponent<CarFPSAdditional>()->FixShake();
    Drive({0.0f, 0.0f, 5.0f}, 0.1f);
    EXPECT_FALSE(engine_.log().Contains("Hood camera", engine::LogLevel::Error));
}

} // namespace
} // namespace game::test
