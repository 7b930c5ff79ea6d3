#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

#include <cstdint>

namespace engine {

namespace detail {
struct BodySlot;
class WorldState;
} // namespace detail

/// How `Rigidbody::AddForce` and `AddTorque` interpret their vector.
enum class ForceMode {
    Force,          ///< newtons, applied over the next physics step
    Acceleration,   ///< metres per second squared over the next step, whatever the mass
    Impulse,        ///< newton-seconds, applied at once
    VelocityChange, ///< metres per second, applied at once, whatever the mass
};

/// How a body is drawn between physics steps, which come at their own rate and not at the
/// frames': at its pose of the last step (None), between its poses before and after the last
/// step by how far the frame is into the next one (Interpolate: smooth, one step behind), or
/// ahead of the last pose along its velocity (Extrapolate). See `Transform::drawnPosition`.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

/// World axes along which a body may not move or about which it may not turn.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}
/// Whether every flag of `flags` is set in `value`.
constexpr bool HasFlags(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

/// A physics body: the colliders on its object and on its children (down to the next body)
/// form its shape, and the simulation moves its object.
///
/// Before each physics step a pose set on the transform by code is taken over (a teleport
/// that keeps the velocity); after the step a dynamic body writes its world pose back to the
/// transform. A kinematic body is moved only by code, preferably with `MovePosition` and
/// `MoveRotation`, which give it the velocity that pushes dynamic bodies out of its way.
/// Settings may be made before the body joins the world (object hidden, or inside a build
/// scope); they take effect when it does. Angles are degrees in rotations and radians per
/// second in angular velocities.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms; clamped to [1e-7, 1e9].
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear damping per second: each step scales the velocity by max(0, 1 - drag * step).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Radians per second; the angular speed is clamped to it after each step (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    /// Layers (bit n for layer n) whose colliders none of this body's colliders touch or
    /// overlap, whatever the layer matrix says (default none). Queries do not look at it.
    std::uint32_t excludeLayers() const { return excludeLayers_; }
    void SetExcludeLayers(std::uint32_t layers);

    /// Centre of mass in the object's local frame (unscaled). Computed from the colliders'
    /// volumes until set; `ResetCenterOfMass` goes back to the computed one.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// Velocity of the centre of mass in metres per second (world).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    /// World velocity of the body's material at `worldPoint`.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// The body's pose: its object's world position and rotation as the simulation holds them.
    Vector3 position() const;
    /// Teleports the body and its object at once; the velocity is kept.
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    /// Moves the body to `position` during the next physics step: a kinematic body travels
    /// there with the velocity that takes, a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force given in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// Torque in world axes (newton-metres for `Force`).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Stops the body until something touches it, a force is added or `WakeUp` is called.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class detail::WorldState;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    detail::WorldState* world_ = nullptr; // set while the world tracks this body
    detail::BodySlot* slot_ = nullptr;    // set while the body is in the world

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    std::uint32_t excludeLayers_ = 0;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool centerOfMassSet_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_;
    // Held while the body is out of the world, and handed to it when it joins.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

} // namespace engine
