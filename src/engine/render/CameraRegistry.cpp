#include "engine/render/CameraRegistry.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void CameraRegistry::Add(Camera& camera) {
    // Handles of destroyed cameras read as null; they go here, where the list changes anyway.
    std::erase_if(enabled_, [](const Ref<Camera>& listed) { return listed == nullptr; });
    const auto at = std::find(enabled_.begin(), enabled_.end(), Ref<Camera>(&camera));
    if (at != enabled_.end()) {
        return;
    }
    const auto later = std::find_if(enabled_.begin(), enabled_.end(), [&](const Ref<Camera>& c) {
        return c->creationOrder() > camera.creationOrder();
    });
    enabled_.insert(later, Ref<Camera>(&camera));
}

void CameraRegistry::Remove(const Camera& camera) {
    std::erase_if(enabled_, [&](const Ref<Camera>& listed) {
        return listed == nullptr || listed.Get() == &camera;
    });
}

Camera* CameraRegistry::Main() const {
    Camera* fallback = nullptr;
    for (const Ref<Camera>& listed : enabled_) {
        Camera* camera = listed.Get();
        if (camera == nullptr || !camera->isActiveAndEnabled()) {
            continue;
        }
        // Tags can change at any time, so they are read here rather than kept.
        if (camera->gameObject().CompareTag(Camera::kMainCameraTag)) {
            return camera;
        }
        if (fallback == nullptr) {
            fallback = camera;
        }
    }
    return fallback;
}

} // namespace engine
