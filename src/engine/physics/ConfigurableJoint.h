#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <array>

namespace engine {

class Rigidbody;

namespace detail {
struct JointSlot;
class WorldState;
} // namespace detail

/// How a joint treats one axis of relative motion.
enum class JointMotion { Locked, Limited, Free };

/// A joint between the rigid body on its own object and `connectedBody` (or a fixed point in
/// the world when that is null), with each of the six axes locked, limited or free.
///
/// The joint's axes are its object's local axes. It works while it is enabled, its object
/// active, its object has an enabled `Rigidbody`, and the connected body (if set) is in the
/// world. The pose of the two bodies when the joint first connects is its rest pose.
class ConfigurableJoint final : public Component {
public:
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);

    /// Joint point in the object's local space.
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& local);
    /// Joint point in the connected body's local space, or in world space without one.
    /// While `autoConfigureConnectedAnchor` is on it is computed when the joint connects.
    const Vector3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& point);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);

    JointMotion xMotion() const { return motion_[0]; }
    JointMotion yMotion() const { return motion_[1]; }
    JointMotion zMotion() const { return motion_[2]; }
    JointMotion angularXMotion() const { return motion_[3]; }
    JointMotion angularYMotion() const { return motion_[4]; }
    JointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(JointMotion motion) { SetMotion(0, motion); }
    void SetYMotion(JointMotion motion) { SetMotion(1, motion); }
    void SetZMotion(JointMotion motion) { SetMotion(2, motion); }
    void SetAngularXMotion(JointMotion motion) { SetMotion(3, motion); }
    void SetAngularYMotion(JointMotion motion) { SetMotion(4, motion); }
    void SetAngularZMotion(JointMotion motion) { SetMotion(5, motion); }

    /// Distance in metres each limited linear axis may move from the rest pose.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float metres);
    /// Limits of a limited angular axis in degrees: x from low to high, y and z symmetric
    /// (y is kept within ±90).
    float lowAngularXLimit() const { return lowAngularXLimit_; }
    float highAngularXLimit() const { return highAngularXLimit_; }
    void SetAngularXLimits(float lowDegrees, float highDegrees);
    float angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(float degrees);
    float angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(float degrees);

    /// Scales of the two bodies' masses as the joint sees them. Kept for scene set-ups; the
    /// solver treats both as 1.
    float massScale() const { return massScale_; }
    void SetMassScale(float scale) { massScale_ = scale; }
    float connectedMassScale() const { return connectedMassScale_; }
    void SetConnectedMassScale(float scale) { connectedMassScale_ = scale; }

    /// Whether the two joined bodies still collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// Whether the joint currently holds the bodies together.
    bool IsConnected() const;

private:
    friend class detail::WorldState;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    void SetMotion(int axis, JointMotion motion);
    void Changed(bool resetRest);

    detail::WorldState* world_ = nullptr;
    detail::JointSlot* slot_ = nullptr;

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    std::array<JointMotion, 6> motion_ = {JointMotion::Free, JointMotion::Free, JointMotion::Free,
                                          JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float linearLimit_ = 0.0f;
    float lowAngularXLimit_ = 0.0f;
    float highAngularXLimit_ = 0.0f;
    float angularYLimit_ = 0.0f;
    float angularZLimit_ = 0.0f;
    float massScale_ = 1.0f;
    float connectedMassScale_ = 1.0f;
};

} // namespace engine
