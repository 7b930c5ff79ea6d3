#pragma once

#include "engine/object/Component.h"
#include "engine/runtime/Routine.h"

namespace game {

/// The cockpit camera's mount inside a player car, where the cockpit rig (`CarFPSCamera`)
/// attaches itself. The mount may be a body of its own tied to the car's body by a
/// `ConfigurableJoint` on the same object: on creation the joint is connected to the car (the
/// vehicle controller on this object or its nearest ancestor), or, when there is no car, the
/// joint and the body are removed with an error line and the mount moves rigidly with its
/// parent from then on.
class CarFPSAdditional final : public engine::Component {
public:
    /// Runs the joint check.
    void Awake() override;

    /// Starts `FixShakeDelayed`; for scene bindings.
    void FixShake();
    /// The shake fix: the mount body's interpolation off for one physics step, then on again,
    /// so that a rig attached mid-step is not drawn between two poses of a different parent.
    /// Ends at once on a mount without a body.
    engine::Routine FixShakeDelayed();

private:
    void CheckJoint();

    // The joint check found no car and removed the body: later fixes have nothing to do even
    // before the removal takes effect at the end of the frame.
    bool bodyRemoved_ = false;
};

} // namespace game
