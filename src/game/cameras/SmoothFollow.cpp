/*
 * Runs the chase camera in two halves per frame. Start launches a routine that waits for the end
 * of the frame, then looks up the car and its body; until both are set, Update returns early.
 * Update works out the field of view, look point, damped height and yaw and leaves them in
 * members, and LateUpdate places the object from those stored values. A blocked line from car to
 * probe overrides the damped placement.
 */
#include "game/cameras/SmoothFollow.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/cameras/ViewBlock.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <cmath>
#include <optional>

namespace game {

namespace {
constexpr float kMetresPerSecondToMph = 2.2369363f;
} // namespace

float SmoothFollow::ShortestYawDelta(float current, float wanted) {
    // Repeat wraps the difference into [0, 360): going from 350 to 10 gives 20, while 10 to 350
    // gives 340 and the subtraction makes it -20.
    float d = engine::Mathf::Repeat(wanted - current, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

void SmoothFollow::Start() {
    StartCoroutine(FindCar());
}

engine::Routine SmoothFollow::FindCar() {
    currentCamera = gameObject().GetComponent<engine::Camera>();
    co_await engine::EndOfFrame();
    engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer);
    if (car == nullptr) {
        co_return;
    }
    target = &car->transform();
    if (TargetGM) {
        vcam = TargetGM->GetComponent<kit::camera::FreeLookCamera>();
    }
    if (vcam) {
        vcam->lookAt = target;
        vcam->follow = target;
    }
    carRigidBody = car->GetComponent<engine::Rigidbody>();
}

void SmoothFollow::Update() {
    if (!target || !carRigidBody) {
        return;
    }
    const float dt = engine().time().deltaTime();
    const engine::Vector3 velocity = carRigidBody->velocity();
    speed = velocity.Magnitude() * kMetresPerSecondToMph;

    if (currentCamera) {
        float fov = currentCamera->fieldOfView();
        const float t = engine::Mathf::Clamp(dt * speedDamp, 0.0f, 1.0f);
        // With the default fields the goal is 60 + mph / 5: 50 mph asks for 70 degrees, and the
        // clamp at 74 takes over from 70 mph.
        fov += (minFov + std::fabs(speed / 5.0f) - fov) * t;
        currentCamera->SetFieldOfView(engine::Mathf::Clamp(fov, minFov, maxFov));
    }

    // The car as it is drawn, between its last two physics steps: a camera that followed its
    // stepped pose would move in steps of its own, and the whole world with it.
    const float wantedYaw = target->drawnRotation().EulerAngles().y;
    pos = target->drawnPosition() +
          engine::Quaternion::AngleAxis(wantedYaw, engine::Vector3::Up) * offset;

    float currentYaw = transform().eulerAngles().y;
    currentHeight = transform().position().y;
    const float wantedHeight = pos.y + height;

    // The yaw rate grows with speed: 0 at standstill, so the heading holds, 0.9 at 4 m/s, and the
    // full 3 from about 13.3 m/s.
    rotationDamping = 3.0f * std::fmin(3.0f * velocity.Magnitude() / 40.0f, 1.0f);
    currentYaw += ShortestYawDelta(currentYaw, wantedYaw) *
                  engine::Mathf::Clamp(rotationDamping * dt, 0.0f, 1.0f);
    currentHeight +=
        (wantedHeight - currentHeight) * engine::Mathf::Clamp(heightDamping * dt, 0.0f, 1.0f);
    currentRotation = engine::Quaternion::Euler(0.0f, currentYaw, 0.0f);
}

void SmoothFollow::LateUpdate() {
    if (!target) {
        return;
    }
    engine::Transform& self = transform();
    // The rotation holds yaw alone, so this steps back level with the look point; the damped
    // height goes in below only when nothing blocks the view.
    self.SetPosition(pos - currentRotation * engine::Vector3::Forward * distance);

    const engine::Vector3 carPosition = target->drawnPosition();
    bool blocked = false;
    if (tg) {
        if (const std::optional<engine::Vector3> hit = FirstObstacle(
                engine(), carPosition, tg->transform().position(), maskObstacles, *target)) {
            // Five percent of the way from the obstacle back to the car: a hit 10 m out puts the
            // camera at 9.5 m.
            self.SetPosition(*hit + (carPosition - *hit) * 0.05f);
            blocked = true;
        }
    }
    if (!blocked) {
        engine::Vector3 placed = self.position();
        placed.y = currentHeight;
        self.SetPosition(placed);
    }
    self.LookAt(pos);
}

} // namespace game
