#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, ///< as `PhysicsWorld::queriesHitTriggers()` says
    Ignore,
    Collide,
};

/// Where a ray or a sweep struck a collider.
struct RaycastHit {
    /// World position of the hit.
    Vector3 point;
    /// Unit surface normal at the hit, facing the ray.
    Vector3 normal;
    /// Distance from the query's origin along its direction, in metres.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's rigid body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The rigid body's transform when there is one, otherwise the collider's.
    Transform* transform = nullptr;
};

} // namespace engine
