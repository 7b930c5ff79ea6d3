/*
 * Checks the arguments of the public physics calls and passes them on to the shared WorldState,
 * which holds gravity, the layer masks and the ignored pairs. A step is a fixed sequence of
 * WorldState calls, and each change to collision filtering ends by notifying it. Injected contacts
 * and triggers bypass the simulation: they build the callback data here and use WorldState's
 * delivery directly, once for each side.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Besides logging, this guards the shifts and array lookups that follow: shifting a 32-bit value
// by 32 or more is undefined.
bool ValidLayer(Engine& engine, int layer) {
    if (layer < 0 || layer > 31) {
        engine.log().Error("Layer " + std::to_string(layer) + " is outside 0-31");
        return false;
    }
    return true;
}

// The collider that stands for an object named by the playtest driver.
Collider* ColliderOf(GameObject& object) {
    // A collider on the object itself wins over those on its children; the result is null when
    // neither has one.
    if (Collider* own = object.GetComponent<Collider>()) {
        return own;
    }
    return object.GetComponentInChildren<Collider>();
}

// A collider names its own body. Without one the search goes through the object and its parents,
// so an injected contact can still report a body's velocity. The result may be null.
Rigidbody* BodyOf(GameObject& object, Collider* collider) {
    return collider != nullptr ? collider->attachedRigidbody()
                               : object.GetComponentInParent<Rigidbody>();
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<detail::WorldState>(engine)) {}

// Defined here because the header only forward-declares WorldState, and `unique_ptr` needs the
// full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float seconds) {
    // A zero, negative, infinite or NaN duration skips the whole step, callbacks included.
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    // The order matters: poses set by code must enter the world before it advances, and results
    // must be back on the transforms before callbacks read them.
    state_->SyncBeforeStep(seconds);
    state_->Step(seconds);
    state_->SyncAfterStep();
    state_->GatherAndDispatch();
}

void PhysicsWorld::PublishDrawnPoses(float stepFraction) {
    // `clamp` would let NaN through, so non-finite input is replaced by 0; a finite 1.7 becomes 1.
    state_->PublishDrawnPoses(std::isfinite(stepFraction) ? std::clamp(stepFraction, 0.0f, 1.0f)
                                                          : 0.0f);
}

Vector3 PhysicsWorld::gravity() const {
    return state_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    state_->gravity = gravity;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Engine& engine = state_->engine();
    if (!ValidLayer(engine, layerA) || !ValidLayer(engine, layerB)) {
        return;
    }
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    const std::uint32_t bitA = 1u << static_cast<unsigned>(layerA);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(layerB);
    // A set bit means the two layers collide. Both rows are changed to keep the table symmetric:
    // ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    if (ignore) {
        state_->layerMasks[a] &= ~bitB;
        state_->layerMasks[b] &= ~bitA;
    } else {
        state_->layerMasks[a] |= bitB;
        state_->layerMasks[b] |= bitA;
    }
    state_->FilterChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        return false;
    }
    // One row is enough because the table is symmetric. The bit is inverted, as a cleared bit
    // means ignored.
    return ((state_->layerMasks[static_cast<std::size_t>(layerA)] >>
             static_cast<unsigned>(layerB)) &
            1u) == 0u;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    const std::uint64_t idA = a.id_;
    const std::uint64_t idB = b.id_;
    // The smaller id goes first, so ids 9 and 4 give {4, 9} in either argument order and a restore
    // finds the entry that an ignore stored.
    const detail::PairKey key = idA < idB ? detail::PairKey{idA, idB} : detail::PairKey{idB, idA};
    if (ignore) {
        state_->ignoredPairs.insert(key);
    } else {
        state_->ignoredPairs.erase(key);
    }
    state_->FilterChanged();
}

bool PhysicsWorld::queriesHitTriggers() const {
    return state_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    state_->queriesHitTriggers = hit;
}

void PhysicsWorld::SyncTransforms() {
    state_->SyncTransforms();
}

void PhysicsWorld::InjectContact(GameObject& a, GameObject& b, ContactPhase phase) {
    Collider* colliderA = ColliderOf(a);
    Collider* colliderB = ColliderOf(b);
    Rigidbody* bodyA = BodyOf(a, colliderA);
    Rigidbody* bodyB = BodyOf(b, colliderB);
    const Vector3 positionA = a.transform().position();
    const Vector3 positionB = b.transform().position();
    const Vector3 velocityA = bodyA != nullptr ? bodyA->velocity() : Vector3::Zero;
    const Vector3 velocityB = bodyB != nullptr ? bodyB->velocity() : Vector3::Zero;

    ContactPoint contact;
    contact.point = (positionA + positionB) * 0.5f;
    // Points from b toward a. With a at (2, 0, 0) and b at the origin, the point is (1, 0, 0) and
    // the normal (1, 0, 0); b's mirrored copy gets (-1, 0, 0).
    contact.normal = (positionA - positionB).Normalized();
    contact.thisCollider = colliderA;
    contact.otherCollider = colliderB;

    const auto describe = [phase](GameObject& other, Collider* otherCollider, Rigidbody* otherBody,
                                  const Vector3& relativeVelocity, const ContactPoint& point) {
        Collision collision;
        // The other side is represented by its rigid body's object when it has one, even if the
        // collider sits on a child. Exit carries no contact points.
        collision.gameObject = otherBody != nullptr ? &otherBody->gameObject() : &other;
        collision.collider = otherCollider;
        collision.rigidbody = otherBody;
        collision.transform = &collision.gameObject->transform();
        collision.relativeVelocity = relativeVelocity;
        if (phase != ContactPhase::Exit) {
            collision.contacts.push_back(point);
        }
        return collision;
    };
    ContactPoint mirrored = contact;
    mirrored.normal = -contact.normal;
    std::swap(mirrored.thisCollider, mirrored.otherCollider);

    // Relative velocity is the other side's minus the receiver's: with a at 3 and b at 1 along x,
    // a is told -2 and b 2.
    const Collision forA = describe(b, colliderB, bodyB, velocityB - velocityA, contact);
    state_->DeliverCollision(a, bodyA, forA, phase);
    const Collision forB = describe(a, colliderA, bodyA, velocityA - velocityB, mirrored);
    state_->DeliverCollision(b, bodyB, forB, phase);
}

bool PhysicsWorld::InjectTrigger(GameObject& trigger, GameObject& other, TriggerPhase phase) {
    Collider* triggerCollider = ColliderOf(trigger);
    Collider* otherCollider = ColliderOf(other);
    // Both sides are checked before anything is delivered, so a failure never leaves only one side
    // informed.
    if (triggerCollider == nullptr || otherCollider == nullptr) {
        state_->engine().log().Error("Trigger callbacks need a collider on '" +
                                     (triggerCollider == nullptr ? trigger.name() : other.name()) +
                                     "'");
        return false;
    }
    state_->DeliverTrigger(trigger, BodyOf(trigger, triggerCollider), *otherCollider, phase);
    state_->DeliverTrigger(other, BodyOf(other, otherCollider), *triggerCollider, phase);
    return true;
}

} // namespace engine
