// The follow camera keeps its starting angle on the car and picks it up at once when shown
// again; the orbit camera stays at its place on its rig with a clear view and steps in front of
// a wall that comes between it and the car.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/MyForCamera.h"
#include "game/cameras/SimpleCamera.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Gives each test a fresh engine holding a bare tagged car, without body or collider. A test
// places a camera object, runs frames so its component can act, then changes the scene and
// compares the camera's world position and aim with values worked out from the car's transform.
class FollowCamerasTest : public ::testing::Test {
protected:
    void SetUp() override {
        car_ = engine_.CreateObject("Car");
        // The tests never hand the car to a camera; this tag is the only link they set up.
        car_->SetTag("Player");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.RunFrame();
        }
    }

    /// Whether `view` looks at the car's origin.
    bool LooksAtTheCar(const engine::GameObject& view) const {
        const engine::Vector3 toCar =
            (car_->transform().position() - view.transform().position()).Normalized();
        // A dot product above 0.999 allows about 2.5 degrees between the view's forward axis and
        // the car.
        return engine::Vector3::Dot(view.transform().forward(), toCar) > 0.999f;
    }

    engine::Engine engine_{{.echoLog = false}};
    engine::GameObject* car_ = nullptr;
};

TEST_F(FollowCamerasTest, FollowCameraKeepsItsAngleOnTheCarAndPicksItUpWhenShownAgain) {
    engine::GameObject* view = engine_.CreateObject("SimpleCamera");
    view->transform().SetPosition({3.0f, 1.5f, 6.0f});
    view->AddComponent<SimpleCamera>();
    // This frame runs while the car is still at the origin and unturned, so the camera's world
    // position is also its offset in the car's axes.
    Frames(1);

    car_->transform().SetPositionAndRotation({50.0f, 0.0f, 20.0f},
                                             engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Frames(120);
    // With the car yawed 90 degrees, its forward axis is +x and its right axis is -z, so the
    // offset lands at (56, 1.5, 17).
    const engine::Vector3 expected = car_->transform().TransformPoint({3.0f, 1.5f, 6.0f});
    EXPECT_LT((view->transform().position() - expected).Magnitude(), 0.05f);
    EXPECT_TRUE(LooksAtTheCar(*view));

    view->SetActive(false);
    car_->transform().SetPosition({-400.0f, 0.0f, 900.0f});
    // No frame runs between this call and the checks, so the jump has to happen during activation
    // itself.
    view->SetActive(true);
    const engine::Vector3 now = car_->transform().TransformPoint({3.0f, 1.5f, 6.0f});
    EXPECT_LT((view->transform().position() - now).Magnitude(), 0.01f);
    EXPECT_TRUE(LooksAtTheCar(*view));
}

TEST_F(FollowCamerasTest, OrbitCameraStepsInFrontOfAWallAndBackWhenTheViewClears) {
    engine::GameObject* rig = engine_.CreateObject("Rig");
    rig->transform().SetPosition({0.0f, 2.0f, -8.0f});
    engine::GameObject* view = engine_.CreateObject("MyForCamera", &rig->transform());
    view->AddComponent<MyForCamera>();
    Frames(2);
    EXPECT_TRUE(engine::Vector3::ApproxEqual(view->transform().position(), {0.0f, 2.0f, -8.0f}));
    EXPECT_TRUE(LooksAtTheCar(*view));

    engine::GameObject* wall = engine_.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 1.0f, -4.0f});
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize({10.0f, 10.0f, 0.5f});
    Frames(2);
    // The wall is 0.5 thick around z = -4, so its face towards the car is at -3.75.
    EXPECT_NEAR(view->transform().position().z, -3.75f, 0.05f);
    EXPECT_TRUE(LooksAtTheCar(*view));

    wall->SetActive(false);
    Frames(2);
    EXPECT_TRUE(
        engine::Vector3::ApproxEqual(view->transform().position(), {0.0f, 2.0f, -8.0f}, 1e-4f));
}

} // namespace
} // namespace game
