/*
 * Keeps the camera listed in its engine's registry while enabled, and answers main-camera queries
 * from that list.
 */
#include "engine/render/Camera.h"

#include "engine/math/Mathf.h"
#include "engine/render/CameraRegistry.h"
#include "engine/runtime/Engine.h"

#include <cmath>

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    // A NaN or infinite angle leaves the previous value in place.
    if (std::isfinite(degrees)) {
        fieldOfView_ = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
    }
}

Camera* Camera::Main(Engine& engine) {
    return engine.cameras().Main();
}

void Camera::OnEnable() {
    engine().cameras().Add(*this);
}

void Camera::OnDisable() {
    engine().cameras().Remove(*this);
}

} // namespace engine
