#include "game/cameras/SmoothFollow.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace game {
namespace {

/// A weightless car gliding at a set velocity, and the chase camera with its free-look rig.
class SmoothFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        car_ = engine_.CreateObject("Car");
        car_->SetTag("Player");
        car_->AddComponent<engine::BoxCollider>();
        body_ = car_->AddComponent<engine::Rigidbody>();
        body_->SetUseGravity(false);

        rig_ = engine_.CreateObject("FreeLook");
        freeLook_ = rig_->AddComponent<kit::camera::FreeLookCamera>();
        probe_ = engine_.CreateObject("Probe");

        cameraObject_ = engine_.CreateObject("ChaseCamera");
        camera_ = cameraObject_->AddComponent<engine::Camera>();
        follow_ = cameraObject_->AddComponent<SmoothFollow>();
        follow_->TargetGM = rig_;
        follow_->tg = probe_;
    }

    void Drive(const engine::Vector3& velocity, float seconds) {
        body_->SetVelocity(velocity);
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            engine_.RunFrame();
        }
    }

    engine::Engine engine_{{.echoLog = false}};
    engine::GameObject* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::GameObject* rig_ = nullptr;
    kit::camera::FreeLookCamera* freeLook_ = nullptr;
    engine::GameObject* probe_ = nullptr;
    engine::GameObject* cameraObject_ = nullptr;
    engine::Camera* camera_ = nullptr;
    SmoothFollow* follow_ = nullptr;
};

TEST_F(SmoothFollowTest, EndsBehindAndAboveACarDrivingStraight) {
    // Heading along +x (yaw 90) while the camera starts facing +z: the yaw has to catch up.
    car_->transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Drive({20.0f, 0.0f, 0.0f}, 6.0f);

    EXPECT_EQ(freeLook_->follow.Get(), &car_->transform());
    EXPECT_EQ(freeLook_->lookAt.Get(), &car_->transform());
    const engine::Vector3 car = car_->transform().position();
    const engine::Vector3 cam = cameraObject_->transform().position();
    EXPECT_NEAR(cam.x, car.x - 10.0f, 0.5f);
    EXPECT_NEAR(cam.z, car.z, 0.5f);
    EXPECT_NEAR(cam.y, car.y + 5.0f, 0.2f);
    // It looks at the car.
    const engine::Vector3 toCar = (car - cam).Normalized();
    EXPECT_GT(engine::Vector3::Dot(cameraObject_->transform().forward(), toCar), 0.999f);
}

TEST_F(SmoothFollowTest, FieldOfViewWidensWithSpeedUpToTheClamp) {
    struct Case {
        float metresPerSecond;
        float fov;
    };
    // mph / 5 on top of 60 degrees; 40 m/s is about 89 mph, past the 74-degree clamp.
    const Case cases[] = {{0.0f, 60.0f}, {10.0f, 60.0f + 22.369363f / 5.0f}, {40.0f, 74.0f}};
    for (const Case& c : cases) {
        Drive({0.0f, 0.0f, c.metresPerSecond}, 1.0f);
        EXPECT_NEAR(camera_->fieldOfView(), c.fov, 0.05f) << c.metresPerSecond << " m/s";
    }
}

TEST_F(SmoothFollowTest, ObstacleBetweenCarAndProbePullsTheCameraIn) {
    probe_->transform().SetPosition({0.0f, 5.0f, -10.0f});
    engine::GameObject* wall = engine_.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 2.5f, -5.0f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 10.0f, 1.0f});
    Drive({0.0f, 0.0f, 0.0f}, 0.5f);

    // The ray from the car meets the wall's near face at z = -4.5; the camera sits 5 % of the
    // way from there back to the car.
    const engine::Vector3 cam = cameraObject_->transform().position();
    EXPECT_NEAR(cam.z, -4.5f * 0.95f, 0.05f);
    EXPECT_GT(cam.z, -5.0f);

    wall->SetActive(false);
    Drive({0.0f, 0.0f, 0.0f}, 0.1f);
    EXPECT_NEAR(cameraObject_->transform().position().z, -10.0f, 0.05f);
}

TEST_F(SmoothFollowTest, TheCarsOwnBodyIsNoObstacle) {
    probe_->transform().SetPosition({0.0f, 5.0f, -10.0f});
    // A boot sticking out behind the car, right across the ray from the car's origin.
    engine::GameObject* boot = engine_.CreateObject("Boot", &car_->transform());
    boot->transform().SetLocalPosition({0.0f, 1.0f, -3.0f});
    boot->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    Drive({0.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_NEAR(cameraObject_->transform().position().z, -10.0f, 0.05f);
}

TEST_F(SmoothFollowTest, WithoutAPlayerCarTheCameraStays) {
    car_->SetTag("Untagged");
    cameraObject_->transform().SetPosition({1.0f, 2.0f, 3.0f});
    Drive({0.0f, 0.0f, 10.0f}, 0.5f);
    EXPECT_FALSE(follow_->target);
    EXPECT_FALSE(freeLook_->follow);
    const engine::Vector3 cam = cameraObject_->transform().position();
    EXPECT_FLOAT_EQ(cam.x, 1.0f);
    EXPECT_FLOAT_EQ(cam.y, 2.0f);
    EXPECT_FLOAT_EQ(cam.z, 3.0f);
}

// The chase camera behind a car drawn between its 50 Hz physics steps: at a steady 100 km/h
// it moves as evenly from frame to frame as the car does, at a low, a common and a high rate.
class SmoothFollowRate : public SmoothFollowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SmoothFollowRate, FollowsTheDrawnCarEvenlyEveryFrame) {
    const float frame = 1.0f / static_cast<float>(GetParam());
    body_->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body_->SetVelocity({0.0f, 0.0f, 100.0f / 3.6f});
    for (float t = 0.0f; t < 3.0f; t += frame) {
        engine_.RunFrame(frame);
    }
    std::vector<float> steps;
    engine::Vector3 last = cameraObject_->transform().position();
    for (float t = 0.0f; t < 1.0f; t += frame) {
        engine_.RunFrame(frame);
        const engine::Vector3 now = cameraObject_->transform().position();
        steps.push_back((now - last).Magnitude());
        last = now;
    }
    float mean = 0.0f;
    for (float s : steps) {
        mean += s;
    }
    mean /= static_cast<float>(steps.size());
    ASSERT_GT(mean, 0.0f);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LT(std::fabs(steps[i] - steps[i - 1]), 0.1f * mean) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SmoothFollowRate, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::to_string(rate.param) + "fps";
                         });

TEST(SmoothFollowYaw, TurnsTheShorterWay) {
    EXPECT_FLOAT_EQ(SmoothFollow::ShortestYawDelta(0.0f, 350.0f), -10.0f);
    EXPECT_FLOAT_EQ(SmoothFollow::ShortestYawDelta(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(SmoothFollow::ShortestYawDelta(10.0f, 100.0f), 90.0f);
}

} // namespace
} // namespace game
