#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace engine {

class Camera;

/// The enabled cameras of one engine, in creation order. The cameras' enable and disable steps
/// keep it current, so that finding the main camera looks at a handful of cameras instead of
/// every object of the scene.
class CameraRegistry {
public:
    /// From the camera's enable step; a camera already listed stays where it is.
    void Add(Camera& camera);
    /// From the camera's disable step (which also runs when it is hidden or destroyed).
    void Remove(const Camera& camera);

    /// See `Camera::Main`.
    Camera* Main() const;

private:
    std::vector<Ref<Camera>> enabled_; // by creation order
};

} // namespace engine
