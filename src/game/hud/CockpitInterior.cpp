/*
 * Shows the car's interior only while the main camera is the cockpit one, and keeps its needles
 * and steering wheel on the car's readings. LateUpdate settles visibility first and stops there
 * when hidden; otherwise it passes the readings to Show, which limits each one and turns its
 * pivot.
 */
#include "game/hud/CockpitInterior.h"

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "kit/TagsAndLayers.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Needed ahead of std::clamp, which lets NaN through. An infinite reading also becomes 0, not full
// scale.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// `value` as a share of `top`, 0..1; a dial without a scale rests at 0.
float Share(float value, float top) {
    return top > 0.0f ? std::clamp(Finite(value) / top, 0.0f, 1.0f) : 0.0f;
}

// Seen from the driver, who looks along the pivot's +z, a positive turn about z is
// anticlockwise.
void TurnClockwise(engine::Transform* pivot, float degrees) {
    if (pivot != nullptr) {
        pivot->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -degrees));
    }
}

} // namespace

bool CockpitInterior::shown() const {
    const engine::GameObject* inside = interior.Get();
    return inside != nullptr && inside->activeSelf();
}

void CockpitInterior::Show(float speedKmh, float engineRpm, float steerShare) {
    // With the default dial, 130 km/h of 260 is a share of 0.5, and 0.5 * 270 - 135 = 0 leaves the
    // needle straight up; standstill gives -135 and the top 135.
    TurnClockwise(speedNeedle.Get(), Share(speedKmh, speedDialTop) * needleSweep - needleZero);
    TurnClockwise(revNeedle.Get(), Share(engineRpm, revDialTop) * needleSweep - needleZero);
    TurnClockwise(steeringWheel.Get(), std::clamp(Finite(steerShare), -1.0f, 1.0f) * wheelLock);
}

bool CockpitInterior::CockpitCameraIsMain() const {
    const engine::Camera* camera = engine::Camera::Main(engine());
    // The cockpit rig may hang the camera under the tagged object.
    for (const engine::Transform* node = camera != nullptr ? &camera->transform() : nullptr;
         node != nullptr; node = node->parent()) {
        if (node->gameObject().CompareTag(kit::tag::kFpsCamera)) {
            return true;
        }
    }
    return false;
}

void CockpitInterior::LateUpdate() {
    engine::GameObject* inside = interior.Get();
    if (inside == nullptr) {
        return;
    }
    const bool wanted = CockpitCameraIsMain();
    if (inside->activeSelf() != wanted) {
        inside->SetActive(wanted);
    }
    if (!wanted) {
        return;
    }
    const auto* car = gameObject().GetComponentInParent<kit::vehicle::VehicleController>();
    if (car == nullptr) {
        Show(0.0f, 0.0f, 0.0f);
        return;
    }
    // A car with no steering lock would divide by zero below, so its wheel is shown straight.
    const float lock = car->setup.steering.maxAngle;
    Show(car->speedKmh(), car->engineRpm(), lock > 0.0f ? car->steerAngle() / lock : 0.0f);
}

} // namespace game
