/*
 * Holds a body's settings and turns calls on it into changes of the simulation. While `slot_` is
 * set, Bullet's body has the current velocity and pose and the getters read it; while it is null,
 * velocities come from the held fields and the pose from the transform. Setters that concern the
 * world store their value first and then tell `world_`, which reads it back from here. Forces and
 * accelerations are summed in the slot for the next step, whereas impulses and velocity changes
 * act on Bullet's body at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::FromBt;
using detail::ToBt;
using detail::WorldState;

Rigidbody::~Rigidbody() {
    // `RemoveBody` clears `world_`, so this does nothing after a disable or destroy. The `false`
    // holds back exit callbacks, which would otherwise involve a body half destroyed.
    if (world_ != nullptr) {
        world_->RemoveBody(*this, false);
    }
}

void Rigidbody::OnEnable() {
    engine().physics().state().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::SetMass(float kilograms) {
    // std::clamp would let NaN through, so NaN becomes 1 first. The lower bound keeps later
    // divisions by the mass finite: a mass of 0 is stored as 1e-7.
    mass_ = std::isnan(kilograms) ? 1.0f : std::clamp(kilograms, 1e-7f, 1e9f);
    if (world_ != nullptr) {
        world_->BodyMassChanged(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    // In this argument order NaN gives 0 as well, since `0 < NaN` is false.
    drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not reach the world, whose handler zeroes both velocities.
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    if (world_ != nullptr) {
        world_->BodyKinematicChanged(*this);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (world_ != nullptr) {
        world_->BodyConstraintsChanged(*this);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetExcludeLayers(std::uint32_t layers) {
    if (excludeLayers_ == layers) {
        return;
    }
    excludeLayers_ = layers;
    if (world_ != nullptr) {
        world_->BodyFilterChanged(*this);
    }
}

Vector3 Rigidbody::centerOfMass() const {
    // The slot has the centre in force, set or computed. Outside the world none is computed, so an
    // unset one reads as zero.
    if (slot_ != nullptr) {
        return slot_->centerOfMass;
    }
    return centerOfMassSet_ ? centerOfMass_ : Vector3::Zero;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    if (world_ != nullptr) {
        world_->BodyShapeChanged(*this);
    }
}

void Rigidbody::ResetCenterOfMass() {
    // The old `centerOfMass_` stays stored but is not read while the flag is false.
    centerOfMassSet_ = false;
    if (world_ != nullptr) {
        world_->BodyShapeChanged(*this);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (slot_ != nullptr) {
        // Bullet keeps a body's origin at its centre of mass, so no offset is added.
        return FromBt(slot_->body->getWorldTransform().getOrigin());
    }
    return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 Rigidbody::velocity() const {
    return slot_ != nullptr ? FromBt(slot_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    // Frozen axes are zeroed: with FreezePositionY, (1, 2, 3) becomes (1, 0, 3).
    const Vector3 allowed = Vector3::Scale(velocity, WorldState::LinearFactor(*this));
    if (slot_ == nullptr) {
        velocity_ = allowed;
        return;
    }
    slot_->body->setLinearVelocity(ToBt(allowed));
    // A zero velocity leaves a sleeping body asleep.
    if (allowed != Vector3::Zero) {
        slot_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return slot_ != nullptr ? FromBt(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    Vector3 allowed = Vector3::Scale(radiansPerSecond, WorldState::AngularFactor(*this));
    // Shortened, with its axis kept: (0, 10, 0) under a limit of 7 becomes (0, 7, 0).
    if (allowed.SqrMagnitude() > maxAngularVelocity_ * maxAngularVelocity_) {
        allowed = allowed.Normalized() * maxAngularVelocity_;
    }
    if (slot_ == nullptr) {
        angularVelocity_ = allowed;
        return;
    }
    slot_->body->setAngularVelocity(ToBt(allowed));
    if (allowed != Vector3::Zero) {
        slot_->body->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // For a body turning at (0, 2, 0) without travelling, a point 3 m along x from the centre
    // moves at (0, 0, -6).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    return slot_ != nullptr ? world_->BodyPosition(*slot_) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return slot_ != nullptr ? world_->BodyRotation(*slot_) : transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    Transform& t = transform();
    t.SetPosition(position);
    if (slot_ != nullptr) {
        // Read back from the transform and not copied from the argument, so that `SyncBody`
        // compares equal values and does not take this for another move by code.
        slot_->syncedPosition = t.position();
        slot_->syncedRotation = t.rotation();
        world_->TeleportBody(*slot_, slot_->syncedPosition, slot_->syncedRotation);
    }
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    Transform& t = transform();
    t.SetRotation(rotation.Normalized());
    if (slot_ != nullptr) {
        slot_->syncedPosition = t.position();
        slot_->syncedRotation = t.rotation();
        world_->TeleportBody(*slot_, slot_->syncedPosition, slot_->syncedRotation);
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (slot_ != nullptr) {
        // Only noted here; `SyncBody` applies it before the next step, so the last of several
        // calls counts.
        slot_->movePosition = position;
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (slot_ != nullptr) {
        slot_->moveRotation = rotation.Normalized();
    } else {
        transform().SetRotation(rotation.Normalized());
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The force is dropped in these cases, not kept for later.
    if (slot_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *slot_->body;
    switch (mode) {
    case ForceMode::Force:
        // `IntegrateVelocities` divides the sum by the mass, applies it over one step and clears
        // it.
        slot_->force += force;
        break;
    case ForceMode::Acceleration:
        slot_->acceleration += force;
        break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // An impulse of 10 on 2 kg changes the velocity by 5, a VelocityChange of 10 by 10.
        const Vector3 change = mode == ForceMode::Impulse ? force / mass_ : force;
        const Vector3 allowed = Vector3::Scale(change, WorldState::LinearFactor(*this));
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(allowed));
        break;
    }
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    // Mass-independent modes mean "as if this much force per kilogram"; at a point that is a
    // force (or impulse) scaled by the mass.
    Vector3 scaled = force;
    if (mode == ForceMode::Acceleration) {
        scaled = force * mass_;
        mode = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        scaled = force * mass_;
        mode = ForceMode::Impulse;
    }
    // Both halves use the rewritten mode. A force through the centre of mass has a zero cross
    // product and does not turn the body.
    AddForce(scaled, mode);
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), scaled), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (slot_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *slot_->body;
    switch (mode) {
    case ForceMode::Force:
        slot_->torque += torque;
        break;
    case ForceMode::Acceleration:
        slot_->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // An impulse has to pass through the inverse inertia to become a change of spin; a
        // VelocityChange is one already.
        const Vector3 change = mode == ForceMode::Impulse
                                   ? FromBt(body.getInvInertiaTensorWorld() * ToBt(torque))
                                   : torque;
        const Vector3 allowed = Vector3::Scale(change, WorldState::AngularFactor(*this));
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(allowed));
        break;
    }
    }
    body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::Sleep() {
    // A kinematic body is kept from deactivating while it is in the world, so it is never put to
    // sleep.
    if (slot_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *slot_->body;
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (slot_ != nullptr) {
        slot_->body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    return slot_ != nullptr && !isKinematic_ && !slot_->body->isActive();
}

} // namespace engine
