/*
 * Holds a joint's settings and forwards its life cycle and edits to the physics world's state.
 * Enabling registers the joint; disabling, destroying and the destructor ask for removal only
 * while world_ is set. The setters here store their value before calling Changed, so the world is
 * told after the new value is in place, and a joint outside the world simply keeps it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/runtime/Engine.h"

#include <cmath>
#include <cstddef>

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
    if (world_ != nullptr) {
        world_->RemoveJoint(*this);
    }
}

void ConfigurableJoint::OnEnable() {
    engine().physics().state().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveJoint(*this);
    }
}

void ConfigurableJoint::OnDestroy() {
    if (world_ != nullptr) {
        world_->RemoveJoint(*this);
    }
}

// `resetRest` tells the world whether the edit also invalidates the rest pose: true for a new body
// or anchor, false for motions, limits and collision.
void ConfigurableJoint::Changed(bool resetRest) {
    if (world_ != nullptr) {
        world_->JointChanged(*this, resetRest);
    }
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed(true);
}

void ConfigurableJoint::SetAnchor(const Vector3& local) {
    anchor_ = local;
    Changed(true);
}

void ConfigurableJoint::SetConnectedAnchor(const Vector3& point) {
    connectedAnchor_ = point;
    Changed(false);
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigure_ = automatic;
    // Only switching it on asks for a new rest pose; switching it off keeps the present one.
    Changed(automatic);
}

void ConfigurableJoint::SetMotion(int axis, JointMotion motion) {
    // The axis is not range-checked: callers pass 0 to 2 for linear x, y, z and 3 to 5 for angular
    // x, y, z.
    motion_[static_cast<std::size_t>(axis)] = motion;
    Changed(false);
}

void ConfigurableJoint::SetLinearLimit(float metres) {
    linearLimit_ = std::fabs(metres);
    Changed(false);
}

void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
    // Signs are kept because the x range may be lopsided, such as -10 to 45, while y and z hold
    // one magnitude for both sides.
    lowAngularXLimit_ = lowDegrees;
    highAngularXLimit_ = highDegrees;
    Changed(false);
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
    angularYLimit_ = std::fabs(degrees);
    Changed(false);
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
    angularZLimit_ = std::fabs(degrees);
    Changed(false);
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed(false);
}

bool ConfigurableJoint::IsConnected() const {
    // A joint can have a slot but no constraint, so being registered does not count as connected.
    return slot_ != nullptr && slot_->constraint != nullptr;
}

} // namespace engine
