#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Rigidbody;
}

namespace Tarvix::Drone {

class DragPanel;
class UIButton;

/// The drone module's body: the drag panel turns it (yaw about the world's up, pitch about its
/// own right, never a roll) every frame, and the six hold buttons push it along its own axes
/// every physics step, against a damping of its own.
///
/// Give its body no drag of its own and frozen rotation: the damping here is the drone's drag,
/// and only the drag panel turns it.
class DroneController final : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    /// Metres per second squared at full input.
    float acceleration = 50.0f;
    /// Degrees per pixel of drag.
    float lookSensitivity = 0.6f;
    /// Share of the velocity lost per second.
    float dampingCoefficient = 5.0f;
    engine::Ref<DragPanel> _dragPanel;
    engine::Ref<UIButton> _forwardButton;
    engine::Ref<UIButton> _backButton;
    engine::Ref<UIButton> _rightButton;
    engine::Ref<UIButton> _leftButton;
    engine::Ref<UIButton> _upButton;
    engine::Ref<UIButton> _downButton;
    /// Working copy of the body's velocity within a physics step.
    engine::Vector3 velocity;

    /// The unit push of the buttons held, in the drone's own axes (zero when they cancel out).
    engine::Vector3 HeldDirection() const;

    void Update() override;
    void FixedUpdate() override;
};

} // namespace Tarvix::Drone
