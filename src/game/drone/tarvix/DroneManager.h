#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
} // namespace engine

namespace Tarvix::Drone {

/// Shows and hides the drone module's drone and its on-screen controls. The manager created
/// last in an engine is that engine's `instance` (nothing clears it; once its object is gone
/// there is none).
class DroneManager final : public engine::Component {
public:
    engine::Ref<engine::GameObject> _drone;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::Camera> _camera;

    /// The engine's manager; null when none was created or it is gone.
    static DroneManager* instance(engine::Engine& engine);
    /// Shows the instance's drone at `startPosition` (world), then its controls. Without an
    /// instance nothing happens but an error line.
    static void Enable(engine::Engine& engine, const engine::Vector3& startPosition);
    /// Hides the instance's drone and its controls.
    static void Disable(engine::Engine& engine);
    /// This manager's camera's field of view, degrees.
    void SetFoV(float fov);

    void Awake() override;
};

} // namespace Tarvix::Drone
