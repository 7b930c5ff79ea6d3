#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace game {

/// The free camera of photo mode: it circles the player's car, turned by dragging and brought
/// nearer or farther by the mouse wheel or a pinch (`engine::Input::zoom`). Each time it is
/// shown it starts behind the car. Whatever stands between the car and it pulls it in, so it
/// never looks from inside a wall or from under the road.
class PhotoOrbitCamera final : public engine::Component {
public:
    /// The player's car, found by the tag "Player" when the camera is shown.
    engine::Ref<engine::Transform> target;
    /// Degrees the view turns per reference pixel of drag.
    float degreesPerPixel = 0.25f;
    /// Metres from the point looked at, and their range.
    float distance = 7.0f;
    float minDistance = 2.5f;
    float maxDistance = 25.0f;
    /// Height above the car's origin looked at, metres.
    float aimHeight = 0.8f;
    /// Pitch range, degrees (positive looks down).
    float minPitch = -5.0f;
    float maxPitch = 80.0f;
    /// Fraction of the distance one notch of the wheel moves the camera.
    float zoomPerNotch = 0.12f;
    /// Layers that pull the camera in.
    std::uint32_t maskObstacles = engine::PhysicsWorld::kDefaultRaycastLayers;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    /// Turns the view by a drag of `delta` reference pixels (right turns it right round the car,
    /// up looks from lower down).
    void Orbit(const engine::Vector2& delta);
    /// Moves nearer by `notches` (negative: farther), within the distance range.
    void Zoom(float notches);

    void OnEnable() override;
    void LateUpdate() override;

private:
    float yaw_ = 0.0f;
    float pitch_ = 12.0f;
};

} // namespace game
