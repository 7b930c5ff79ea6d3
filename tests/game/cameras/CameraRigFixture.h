#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/CarFPSCamera.h"
#include "game/cameras/CockpitMount.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {

/// A player car without wheels gliding in a world without gravity, at whatever velocity a test
/// sets, with a cockpit mount at its driver's eye and the cockpit rig ("Rig" / "Pivot" /
/// "Camera") riding in it.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.physics().SetGravity(engine::Vector3::Zero);
        car_ = engine_.CreateObject("Car");
        car_->SetTag("Player");
        car_->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.4f, 4.5f});
        body_ = car_->AddComponent<engine::Rigidbody>();
        body_->SetMass(1300.0f);
        controller_ = car_->AddComponent<kit::vehicle::VehicleController>();
        controller_->SetPreset(kit::vehicle::HandlingPreset::Raw);
        eye_ = engine_.CreateObject(std::string(kDriverEye), &car_->transform());
        eye_->transform().SetLocalPosition(kEye);
        EquipCockpitMount(*eye_);

        rigObject_ = engine_.CreateObject("Rig");
        pivot_ = engine_.CreateObject("Pivot", &rigObject_->transform());
        cameraObject_ = engine_.CreateObject("Camera", &pivot_->transform());
        camera_ = cameraObject_->AddComponent<engine::Camera>();
        rig_ = rigObject_->AddComponent<CarFPSCamera>();
        engine_.RunFrame();
        rig_->SetTarget(controller_);
    }

    /// Runs `seconds` of frames with the car moving at `local` m/s in its own axes.
    void Drive(const engine::Vector3& local, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            body_->SetVelocity(car_->transform().rotation() * local);
            engine_.RunFrame();
        }
    }

    /// A velocity of `metresPerSecond` sliding `degrees` to the right of the nose.
    static engine::Vector3 Slide(float metresPerSecond, float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return {metresPerSecond * std::sin(r), 0.0f, metresPerSecond * std::cos(r)};
    }

    static constexpr engine::Vector3 kEye{-0.4f, 1.1f, -0.3f};

    engine::Engine engine_{{.echoLog = false}};
    engine::GameObject* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    kit::vehicle::VehicleController* controller_ = nullptr;
    engine::GameObject* eye_ = nullptr;
    engine::GameObject* rigObject_ = nullptr;
    engine::GameObject* pivot_ = nullptr;
    engine::GameObject* cameraObject_ = nullptr;
    engine::Camera* camera_ = nullptr;
    CarFPSCamera* rig_ = nullptr;
};

} // namespace game::test
