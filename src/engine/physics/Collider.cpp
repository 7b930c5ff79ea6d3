/*
 * Connects a collider's life cycle and edits to the physics world's state, and answers queries
 * about its body and box. Enabling registers it through the engine; later notices go through
 * world_ and are skipped while that is null, so an edit made outside the world only changes the
 * stored value. Queries read the slot while it is in the world and fall back to the transform
 * hierarchy otherwise.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

// Ids order callbacks and key ignored pairs; they only need to grow.
std::uint64_t NextColliderId() {
    static std::uint64_t next = 0;
    // Incremented before it is returned, so the first id is 1 and 0 is never handed out.
    return ++next;
}

} // namespace

Collider::Collider() : id_(NextColliderId()) {}

Collider::~Collider() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this, false);
    }
}

void Collider::OnEnable() {
    engine().physics().state().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
    }
}

void Collider::OnDestroy() {
    // Reached through the engine, not world_, so it also runs for a collider the world is not
    // tracking.
    engine().physics().state().ForgetCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    isTrigger_ = trigger;
    if (world_ != nullptr) {
        world_->ColliderTriggerChanged(*this);
    }
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->ColliderShapeChanged(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world, the slot's own body is the answer, and a slot without one means static.
    if (slot_ != nullptr && slot_->inWorld) {
        return slot_->body != nullptr ? slot_->body->rigidbody : nullptr;
    }
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // A disabled body does not end the search; the walk goes on to the parents.
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->enabled()) {
            return body;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (slot_ == nullptr || !slot_->inWorld || slot_->shape == nullptr) {
        const Vector3 at = transform().position();
        return {at, at};
    }
    btTransform frame;
    if (slot_->object != nullptr) {
        frame = slot_->object->getWorldTransform();
    } else {
        const detail::BodySlot& body = *slot_->body;
        // A shape without an object of its own is a child of its body's compound, so its local
        // frame is applied first: a child at (0, 1, 0) in an unrotated body at (10, 0, 0) lands at
        // (10, 1, 0).
        frame =
            body.body->getWorldTransform() * body.compound->getChildTransform(slot_->childIndex);
    }
    btVector3 min;
    btVector3 max;
    slot_->shape->getAabb(frame, min, max);
    return {detail::FromBt(min), detail::FromBt(max)};
}

} // namespace engine
