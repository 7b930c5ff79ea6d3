#pragma once

#include "engine/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a contact, as seen by the collider that receives the callback.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider toward this one.
    Vector3 normal;
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a contact callback learns about the other side of a contact.
///
/// The pointers are valid for the duration of the callback; hold a `Ref` to keep one.
struct Collision {
    /// The other side's object: the object of its rigid body when it has one (a car whose
    /// child collider was hit reports the car), otherwise the object of its collider.
    GameObject* gameObject = nullptr;
    /// The other collider itself (possibly on a child object of `gameObject`).
    Collider* collider = nullptr;
    /// The other side's rigid body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The transform of `gameObject`.
    Transform* transform = nullptr;
    /// The other side's velocity minus this side's, as they met (metres per second).
    Vector3 relativeVelocity;
    /// The touching points, at least one for enter and stay; empty for exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace engine
