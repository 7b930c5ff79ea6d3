/*
 * Derives an object's world pose from a position, rotation and scale stored relative to its
 * parent. World getters walk up the parent_ chain on each call, and world setters convert into the
 * parent's space and then use the local setters, which report real changes through MarkChanged.
 * The drawn pose climbs the same chain with its own positions and rotations, and setting a local
 * position or rotation clears it. Each transform is listed either in its parent's children_ or in
 * the engine's roots_, and parent_ decides which, so the two must change together.
 */
#include "engine/object/Transform.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

Vector3 Divide(const Vector3& v, const Vector3& scale) {
    // A zero scale collapses a space; map it to zero instead of dividing by zero.
    const auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // Dividing (6, 5, 8) by a scale of (2, 0, 4) gives (3, 0, 2): the coordinate on a flattened
    // axis can't be recovered.
    return {safe(v.x, scale.x), safe(v.y, scale.y), safe(v.z, scale.z)};
}

} // namespace

// The values are always stored (a zero keeps its sign); only a different value counts as a change.
void Transform::SetLocalPosition(const Vector3& position) {
    // A pose set on purpose (a teleport, a script) is drawn at once, not blended into.
    drawn_ = false;
    const bool changed = position != localPosition_;
    localPosition_ = position;
    if (changed) {
        MarkChanged();
    }
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    drawn_ = false;
    const bool changed = rotation != localRotation_;
    localRotation_ = rotation;
    if (changed) {
        MarkChanged();
    }
}

// Leaves drawn_ alone, unlike the position and rotation setters: the drawn pose has no scale of
// its own and reads localScale_ directly.
void Transform::SetLocalScale(const Vector3& scale) {
    const bool changed = scale != localScale_;
    localScale_ = scale;
    if (changed) {
        MarkChanged();
    }
}

// Stores both parts before reporting, so a full pose change walks the subtree once instead of
// twice.
void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation) {
    drawn_ = false;
    const bool changed = position != localPosition_ || rotation != localRotation_;
    localPosition_ = position;
    localRotation_ = rotation;
    if (changed) {
        MarkChanged();
    }
}

// World poses depend on every ancestor, so a change here is counted on each descendant too; the
// cost grows with the size of the subtree.
void Transform::MarkChanged(bool reparented) {
    ++changeCount_;
    if (reparented) {
        ++hierarchyChanges_;
    }
    // Each watched transform in the subtree adds one: moving an unwatched parent with three
    // watched children raises the engine's counter by three.
    if (watchers_ > 0) {
        ++gameObject().engine().watchedChanges_;
    }
    for (Transform* child : children_) {
        child->MarkChanged(reparented);
    }
}

Vector3 Transform::localEulerAngles() const {
    return localRotation_.EulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so local is the parent's inverse * world. With the parent
    // turned 90 degrees and 120 wanted about the same axis, the local turn is 30. Normalizing
    // keeps rounding errors from building up.
    SetLocalRotation(parent_ != nullptr ? (parent_->rotation().Inverse() * rotation).Normalized()
                                        : rotation);
}

Vector3 Transform::eulerAngles() const {
    return rotation().EulerAngles();
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

// Multiplies scales axis by axis and ignores rotation, so the result is only approximate when a
// rotated child sits under a parent scaled unevenly.
Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (parent_ == nullptr) {
        SetLocalPose(position, rotation);
        return;
    }
    SetLocalPose(parent_->InverseTransformPoint(position),
                 (parent_->rotation().Inverse() * rotation).Normalized());
}

// Takes the same steps as TransformPoint, but with the drawn position and rotation at every level
// up to the root.
Vector3 Transform::DrawnPoint(const Vector3& local) const {
    const Vector3 inParent =
        drawnLocalPosition() + drawnLocalRotation() * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->DrawnPoint(inParent) : inParent;
}

Vector3 Transform::InverseDrawnPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseDrawnPoint(world) : world;
    return Divide(drawnLocalRotation().Inverse() * (inParent - drawnLocalPosition()), localScale_);
}

Vector3 Transform::drawnPosition() const {
    return parent_ != nullptr ? parent_->DrawnPoint(drawnLocalPosition()) : drawnLocalPosition();
}

Quaternion Transform::drawnRotation() const {
    return parent_ != nullptr ? parent_->drawnRotation() * drawnLocalRotation()
                              : drawnLocalRotation();
}

// Converts through the parent's drawn pose as it is now, so a parent's drawn pose has to be set
// before its children's. No change is counted, because the stored local pose stays as it was.
void Transform::SetDrawnPose(const Vector3& position, const Quaternion& rotation) {
    drawnPosition_ = parent_ != nullptr ? parent_->InverseDrawnPoint(position) : position;
    drawnRotation_ = parent_ != nullptr
                         ? (parent_->drawnRotation().Inverse() * rotation).Normalized()
                         : rotation;
    drawn_ = true;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::Forward;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::Right;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::Up;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then position: with scale 2, no rotation and position (10, 0, 0), the
    // local point (1, 0, 0) becomes (12, 0, 0) in the parent's space.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes the ancestors first, from the root down, then this transform's own steps in reverse
    // order: 12 - 10 = 2, and 2 / 2 = 1.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return Divide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return rotation().Inverse() * world;
}

// Leaves positions out, so a vector is scaled and turned but not moved; TransformDirection leaves
// out scale as well.
Vector3 Transform::TransformVector(const Vector3& local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(world) : world;
    return Divide(localRotation_.Inverse() * inParent, localScale_);
}

void Transform::Translate(const Vector3& offset, Space space) {
    // TransformDirection ignores scale, so a Self offset of length 2 follows this transform's axes
    // and is still 2 world units long.
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation((localRotation_ * turn).Normalized());
    } else {
        const Quaternion world = rotation();
        // The product reduces to turn * world, which applies the turn about the world's axes; the
        // Self branch puts the turn on the right to use the transform's own axes.
        SetRotation((world * (world.Inverse() * turn * world)).Normalized());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Swings the position around the point first; that leaves the rotation alone, so the next line
    // still turns the original one by the same amount.
    SetPosition(point + turn * (position() - point));
    SetRotation((turn * rotation()).Normalized());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // The length is squared, so this skips targets closer than 1e-5 units, which give no usable
    // direction; the rotation then stays as it is.
    if (direction.SqrMagnitude() < 1e-10f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return *top;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself; SetParent relies on that to
    // refuse a transform as its own parent.
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

std::vector<Transform*>& Transform::Siblings() {
    return parent_ != nullptr ? parent_->children_ : gameObject().engine().roots_;
}

void Transform::Detach() {
    std::erase(Siblings(), this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // A loop in the tree would make the recursive world getters and MarkChanged run without end.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        log().Error("'" + gameObject().name() + "' can't become a child of its own descendant '" +
                    parent->gameObject().name() + "'");
        return;
    }
    // Read before parent_ changes, since these getters would otherwise go through the new parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    // Has to precede the assignment to parent_, because Siblings() picks the list from it; the
    // push_back below then reaches the new list.
    Detach();
    parent_ = parent;
    drawn_ = false;
    Siblings().push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Stored directly, since MarkChanged below reports the move anyway. A world scale of 2
        // under a parent scaled by 4 gives a local scale of 0.5.
        localScale_ = parent_ != nullptr ? Divide(worldScale, parent_->lossyScale()) : worldScale;
    }
    // Runs even when the local values are unchanged, because the same local pose can mean another
    // world pose under the new parent.
    MarkChanged(true);
    GameObject& object = gameObject();
    if (parent_ != nullptr) {
        object.persistent_ = false; // only roots survive scene loads on their own
    }
    object.engine().ReparentActivity(object);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        log().Error("Transform child out of bounds: index " + std::to_string(index) + " of " +
                    std::to_string(childCount()) + " under '" + gameObject().name() + "'");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child;
        }
        // A matching child without the rest of the path doesn't end the search: with two children
        // named "Arm", "Arm/Hand" is still found if only the second has a "Hand".
        if (Transform* found = child->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    // The cast is needed because Siblings() returns a modifiable list; nothing is changed through
    // it here.
    auto& siblings = const_cast<Transform*>(this)->Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // The size is taken after the erase, so it counts only the others: among 4 siblings, index 9
    // becomes 3, the last place.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    siblings.push_back(this);
}

} // namespace engine
