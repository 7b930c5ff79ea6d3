#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Transform;
}

namespace game {

/// A smoothed follow camera: it keeps the place it started at, seen from its target, and eases
/// toward that place and toward looking at the target every frame. Shown again after a time
/// away, it starts from that place rather than sweep across the map from where it was left.
class SimpleCamera final : public engine::Component {
public:
    /// The followed object; the object tagged "Player" when the scene leaves it empty.
    engine::Ref<engine::Transform> target;
    /// Rate of the easing, per second.
    float speed = 4.0f;
    /// The starting position in the target's own axes.
    engine::Vector3 _position;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    /// Moves toward the place and the look by `t` (1 is all the way).
    void Follow(float t);

    bool placed_ = false; // `_position` has been taken
};

} // namespace game
