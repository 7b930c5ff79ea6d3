// Photo mode's free camera: it starts behind the car, turns by drag within its pitch range,
// zooms by the wheel's notches within its distance range, and a wall between it and the car
// pulls it in.

#include "game/cameras/PhotoOrbitCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

class PhotoOrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        car_ = engine_.CreateObject("Car");
        car_->SetTag("Player");
        car_->transform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        view_ = engine_.CreateObject("PhotoCamera");
        orbit_ = view_->AddComponent<PhotoOrbitCamera>();
        engine_.RunFrame();
    }

    float Distance() const {
        return (view_->transform().position() - engine::Vector3{0.0f, orbit_->aimHeight, 0.0f})
            .Magnitude();
    }

    engine::Engine engine_{{.echoLog = false}};
    engine::GameObject* car_ = nullptr;
    engine::GameObject* view_ = nullptr;
    PhotoOrbitCamera* orbit_ = nullptr;
};

TEST_F(PhotoOrbitTest, StartsBehindTheCarAndLooksAtIt) {
    const engine::Vector3 at = view_->transform().position();
    EXPECT_LT(at.x, -6.0f); // the car faces +x
    EXPECT_GT(at.y, orbit_->aimHeight);
    EXPECT_NEAR(Distance(), 7.0f, 1e-3f);
    const engine::Vector3 toCar =
        (engine::Vector3{0.0f, orbit_->aimHeight, 0.0f} - at).Normalized();
    EXPECT_GT(engine::Vector3::Dot(view_->transform().forward(), toCar), 0.999f);
}

TEST_F(PhotoOrbitTest, WheelNotchesZoomWithinTheRange) {
    struct Case {
        float notches;
        float distance;
    };
    // Each notch takes 12 % of the distance; the range is 2.5 to 25 m.
    for (const Case c :
         {Case{3.0f, 7.0f * std::pow(0.88f, 3.0f)}, Case{100.0f, 2.5f}, Case{-100.0f, 25.0f}}) {
        SCOPED_TRACE(c.notches);
        orbit_->distance = 7.0f;
        engine_.input().AddZoom(c.notches);
        engine_.RunFrame();
        EXPECT_NEAR(orbit_->distance, c.distance, 1e-3f);
        EXPECT_NEAR(Distance(), c.distance, 1e-2f);
        engine_.RunFrame();
        EXPECT_NEAR(orbit_->distance, c.distance, 1e-3f); // the notches were this frame's only
    }
}

TEST_F(PhotoOrbitTest, DragTurnsRoundTheCarWithinThePitchRange) {
    orbit_->Orbit({360.0f, 0.0f});
    EXPECT_NEAR(orbit_->yaw(), 180.0f, 1e-3f);
    orbit_->Orbit({0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(orbit_->pitch(), 80.0f);
    orbit_->Orbit({0.0f, 1000.0f});
    EXPECT_FLOAT_EQ(orbit_->pitch(), -5.0f);
}

TEST_F(PhotoOrbitTest, AWallBetweenPullsTheCameraIn) {
    engine::GameObject* wall = engine_.CreateObject("Wall");
    wall->transform().SetPosition({-4.0f, 1.0f, 0.0f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 10.0f, 10.0f});
    engine_.RunFrame();
    engine_.RunFrame();
    EXPECT_GT(view_->transform().position().x, -3.8f);
    EXPECT_LT(view_->transform().position().x, 0.0f);
}

} // namespace
} // namespace game
