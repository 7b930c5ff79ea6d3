#pragma once

#include "engine/object/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderSlot;
struct ShapeDesc;
class WorldState;
} // namespace detail

/// Base of the shapes that take part in physics: box, sphere, capsule and mesh.
///
/// A collider is in the world while it is enabled and its object is active in the hierarchy.
/// It belongs to the nearest enabled `Rigidbody` on its object or its parents and moves with
/// it; without one it is static. Its object's layer (0-31) decides what it meets (see
/// `PhysicsWorld::IgnoreLayerCollision`), and its object's world scale scales its shape.
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTrigger...) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material) { material_ = material; }

    /// The rigid body this collider moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// World-space box around the shape as of the last physics step (or when it joined the
    /// world); a point box at the object's position while the collider is out of the world.
    Bounds bounds() const;

protected:
    Collider();
    /// Subclasses call this after changing a dimension so the shape is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::WorldState;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    /// Fills in the shape's kind and dimensions in the object's local space.
    virtual void Describe(detail::ShapeDesc& desc) const = 0;

    detail::WorldState* world_ = nullptr;  // set while the world tracks this collider
    detail::ColliderSlot* slot_ = nullptr; // set while the collider is registered
    std::uint64_t id_ = 0;                 // world-assigned, stable for the collider's life
    bool isTrigger_ = false;
    PhysicsMaterial material_;
};

} // namespace engine
