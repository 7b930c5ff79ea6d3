#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace game {

/// A camera that keeps clear of obstacles between it and the player: every frame it goes back
/// to its place under its parent (a rig that follows the car), steps in front of whatever
/// stands between the player and it, and looks at the player.
class MyForCamera final : public engine::Component {
public:
    /// The player's car, found by the tag "Player" when the component starts.
    engine::Ref<engine::Transform> target;
    /// Layers that count as obstacles.
    std::uint32_t maskObstacles = engine::PhysicsWorld::kDefaultRaycastLayers;

    void Start() override;
    /// After its parent rig has moved (the rig comes first in creation order).
    void LateUpdate() override;

private:
    engine::Vector3 rest_; // local position at start
};

} // namespace game
