#include "engine/render/Camera.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"

#include <cmath>

namespace engine {

void Camera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) {
        fieldOfView_ = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
    }
}

Camera* Camera::Main(Engine& engine) {
    Camera* fallback = nullptr;
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        if (camera->gameObject().CompareTag(kMainCameraTag)) {
            return camera;
        }
        if (fallback == nullptr) {
            fallback = camera;
        }
    }
    return fallback;
}

} // namespace engine
