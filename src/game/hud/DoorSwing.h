#pragma once

#include "engine/math/Quaternion.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Transform;
}

namespace game {

/// Sits on a car's door (or lid) object, whose local rotation the door controls set at once,
/// and swings the drawn part (`panel`, a child of the door turning about the hinge at the door
/// object's origin) there over `seconds`, easing in and out. Until the door first moves the
/// panel shows the door's pose.
class DoorSwing final : public engine::Component {
public:
    engine::Ref<engine::Transform> panel;
    /// Length of a whole swing, game seconds.
    float seconds = 0.7f;

    /// The pose drawn now, relative to the car (the door's parent).
    const engine::Quaternion& shown() const { return shown_; }
    /// Whether the drawn part is still on its way.
    bool swinging() const { return progress_ < 1.0f; }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Quaternion target_;
    engine::Quaternion from_;
    engine::Quaternion shown_;
    float progress_ = 1.0f;
};

} // namespace game
