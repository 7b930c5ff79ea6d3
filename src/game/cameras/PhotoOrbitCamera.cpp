/*
 * Holds a yaw, a pitch and a distance and turns them into a camera pose around the car in each
 * late frame. Orbit and Zoom change only these stored values and drop input that is not finite.
 */
#include "game/cameras/PhotoOrbitCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/ViewBlock.h"
#include "kit/TagsAndLayers.h"

#include <cmath>
#include <optional>

namespace game {

void PhotoOrbitCamera::OnEnable() {
    if (!target) {
        if (engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer)) {
            target = &car->transform();
        }
    }
    if (const engine::Transform* car = target.Get()) {
        // The camera sits backward along this yaw, so the car's own yaw puts it behind; later
        // turns of the car do not change it.
        yaw_ = car->eulerAngles().y;
    }
    pitch_ = 12.0f;
}

void PhotoOrbitCamera::Orbit(const engine::Vector2& delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        return;
    }
    yaw_ = engine::Mathf::Repeat(yaw_ + delta.x * degreesPerPixel, 360.0f);
    pitch_ = engine::Mathf::Clamp(pitch_ - delta.y * degreesPerPixel, minPitch, maxPitch);
}

void PhotoOrbitCamera::Zoom(float notches) {
    if (!std::isfinite(notches)) {
        return;
    }
    // Each notch scales the present distance: one notch at 7 m gives 7 * 0.88 = 6.16 m, and a
    // negative notch divides by 0.88.
    distance = engine::Mathf::Clamp(distance * std::pow(1.0f - zoomPerNotch, notches), minDistance,
                                    maxDistance);
}

void PhotoOrbitCamera::LateUpdate() {
    if (const float notches = engine().input().zoom(); notches != 0.0f) {
        Zoom(notches);
    }
    const engine::Transform* car = target.Get();
    if (car == nullptr) {
        return;
    }
    const engine::Vector3 focus = car->drawnPosition() + engine::Vector3::Up * aimHeight;
    engine::Vector3 placed =
        focus + engine::Quaternion::Euler(pitch_, yaw_, 0.0f) * (engine::Vector3::Back * distance);
    if (const std::optional<engine::Vector3> hit =
            FirstObstacle(engine(), focus, placed, maskObstacles, *car)) {
        // Stops 5 percent short of the hit: an obstacle 4 m from the focus puts the camera at 3.8
        // m.
        placed = *hit + (focus - *hit) * 0.05f;
    }
    transform().SetPosition(placed);
    transform().LookAt(focus);
}

} // namespace game
