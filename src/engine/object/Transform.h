#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a scene object, and its place in the hierarchy.
///
/// Every object has exactly one, created with it. Rotations are left-handed, y up, z forward;
/// Euler angles in degrees compose as Ry·Rx·Rz. World values are derived from the parent chain
/// on demand.
class Transform final : public Component {
public:
    Transform() = default;

    // ---- Local pose, relative to the parent ----
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    /// Local rotation as Euler angles, each in [0, 360).
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // ---- World pose ----
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    /// The world scale, ignoring skew (the product of the local scales up the chain).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    // ---- Drawn pose ----
    /// The pose to draw, which may trail the pose itself: a physics body that smooths its
    /// motion (see `Rigidbody::interpolation`) sets it each frame between its last two steps,
    /// and any change to the pose itself drops it until the body sets it again. Without one it
    /// is the pose itself.
    const Vector3& drawnLocalPosition() const { return drawn_ ? drawnPosition_ : localPosition_; }
    const Quaternion& drawnLocalRotation() const {
        return drawn_ ? drawnRotation_ : localRotation_;
    }
    /// The drawn world pose, through the parents' drawn poses: what the camera sees, and so
    /// what a camera should follow.
    Vector3 drawnPosition() const;
    Quaternion drawnRotation() const;
    /// Sets the drawn pose, in world space, until the pose itself next changes.
    void SetDrawnPose(const Vector3& position, const Quaternion& rotation);

    // ---- Space conversions ----
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    /// Rotation only.
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    /// Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    // ---- Movement ----
    void Translate(const Vector3& offset, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns forward toward `target`; nothing happens when it is at the same position.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up);

    // ---- Hierarchy ----
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents (null for the scene root). With `worldPositionStays` the world pose is kept,
    /// otherwise the local pose is. Refused when it would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or null with an error line when the index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name, or by a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // ---- Change tracking ----
    /// Grows whenever this transform's world pose, world scale or place in the hierarchy may
    /// have changed: a new local pose or scale of it or of any ancestor, or a new parent of it
    /// or of any ancestor. It never goes down, so a system that keeps the value it last saw
    /// knows whether to look again without walking the parents; setting a value equal to the
    /// one held is no change.
    std::uint64_t changeCount() const { return changeCount_; }
    /// Grows whenever this transform or any ancestor gets a new parent: the part of
    /// `changeCount` that can change which object up the chain carries what.
    std::uint64_t hierarchyChangeCount() const { return hierarchyChanges_; }

    /// Marks this transform as watched by one more (or, with -1, one fewer) system that wants
    /// to hear of its changes without polling it: while any watches, every change of it also
    /// counts in the engine's `watchedChanges`.
    void AddWatcher(int delta) { watchers_ += delta; }

private:
    friend class Engine;

    std::vector<Transform*>& Siblings();
    void Detach();
    /// Sets both local values and counts one change.
    void SetLocalPose(const Vector3& position, const Quaternion& rotation);
    /// Counts a change here and in the whole subtree below; a new parent counts for
    /// `hierarchyChangeCount` too.
    void MarkChanged(bool reparented = false);
    // `TransformPoint` and its inverse through the drawn poses.
    Vector3 DrawnPoint(const Vector3& local) const;
    Vector3 InverseDrawnPoint(const Vector3& world) const;

    Vector3 localPosition_ = Vector3::Zero;
    Quaternion localRotation_ = Quaternion::Identity;
    Vector3 localScale_ = Vector3::One;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changeCount_ = 0;
    std::uint64_t hierarchyChanges_ = 0;
    int watchers_ = 0;
    // The drawn local pose, when it differs from the pose itself.
    bool drawn_ = false;
    Vector3 drawnPosition_ = Vector3::Zero;
    Quaternion drawnRotation_ = Quaternion::Identity;
};

} // namespace engine
