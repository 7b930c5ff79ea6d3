// Contact and trigger bookkeeping: which collider pairs touch after a step, and the callbacks
// that follow from it.

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/runtime/Engine.h"

#include <array>
#include <exception>
#include <string>

namespace engine::detail {

namespace {

// Manifold points farther apart than this (metres) do not count as touching.
constexpr float kContactOffset = 0.01f;

// Used for the log line when a callback throws. The return after the switch covers values outside
// the enum.
const char* HookName(bool trigger, ContactPhase phase) {
    switch (phase) {
    case ContactPhase::Enter:
        return trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    case ContactPhase::Stay:
        return trigger ? "OnTriggerStay" : "OnCollisionStay";
    case ContactPhase::Exit:
        return trigger ? "OnTriggerExit" : "OnCollisionExit";
    }
    return "";
}

Vector3 VelocityOf(const Ref<Rigidbody>& body) {
    // A pair side without a body, or whose body has been destroyed, counts as standing still.
    const Rigidbody* rigidbody = body.Get();
    return rigidbody != nullptr ? rigidbody->velocity() : Vector3::Zero;
}

// The exit of a pair that was touching, with the bodies' velocities as it ends.
PairEvent ExitOf(const PairKey& key, const Touch& touch) {
    // No contact points are filled in, so the `Collision` of an exit has an empty list.
    PairEvent event;
    event.key = key;
    event.phase = ContactPhase::Exit;
    event.trigger = touch.trigger;
    event.a = touch.a;
    event.b = touch.b;
    event.bodyA = touch.bodyA;
    event.bodyB = touch.bodyB;
    event.velocityA = VelocityOf(touch.bodyA);
    event.velocityB = VelocityOf(touch.bodyB);
    return event;
}

// Runs `call` on every component of the object, guarded, as long as the object stays shown.
// Disabled components are included: a callback may be what enables them. Components being
// destroyed are not (the object no longer lists them).
template <class Call>
void DeliverToObject(Engine& engine, GameObject& object, const char* hook, Call&& call) {
    if (!object.activeInHierarchy() || !Visible(object)) {
        return;
    }
    // Held as Refs because a callback may destroy components further down the list; those read as
    // null and are skipped. Components added by a callback are not called in this round.
    std::vector<Ref<Component>> targets;
    for (Component* component : object.GetComponents<Component>()) {
        targets.emplace_back(component);
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (component == nullptr) {
            continue;
        }
        if (!object.activeInHierarchy() || !Visible(object)) {
            return; // a callback hid it
        }
        // One failing callback is logged and the remaining components still get theirs.
        try {
            call(*component);
        } catch (const std::exception& error) {
            engine.log().Error(object.name() + "." + hook + ": " + error.what());
        }
    }
}

Collision Describe(Collider& other, Rigidbody* otherBody, const Vector3& relativeVelocity,
                   const std::vector<ContactPoint>& contacts, bool flip) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = otherBody;
    // With a body the pair is reported under the body's object, not under the child that carries
    // the collider: hitting a wheel collider below a car's body gives the car.
    collision.gameObject = otherBody != nullptr ? &otherBody->gameObject() : &other.gameObject();
    collision.transform = &collision.gameObject->transform();
    collision.relativeVelocity = relativeVelocity;
    collision.contacts = contacts;
    // Points are stored as the first collider of the key sees them. For the second one the normal
    // (0, 1, 0) turns into (0, -1, 0) and the two colliders change places.
    if (flip) {
        for (ContactPoint& point : collision.contacts) {
            point.normal = -point.normal;
            std::swap(point.thisCollider, point.otherCollider);
        }
    }
    return collision;
}

} // namespace

namespace {

// The hooks for each phase, in ContactPhase order.
constexpr std::array<void (Component::*)(Collider&), 3> kTriggerHooks{
    &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
constexpr std::array<void (Component::*)(const Collision&), 3> kCollisionHooks{
    &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};

// Delivers to the receiving collider's object and, when another, to its body's object.
template <class Call>
void DeliverToReceiver(Engine& engine, GameObject& receiver, Rigidbody* receiverBody,
                       const char* hook, const Call& call) {
    DeliverToObject(engine, receiver, hook, call);
    // A collider on the same object as its body would otherwise get each callback twice.
    if (receiverBody != nullptr && &receiverBody->gameObject() != &receiver) {
        DeliverToObject(engine, receiverBody->gameObject(), hook, call);
    }
}

} // namespace

void WorldState::DeliverTrigger(GameObject& receiver, Rigidbody* receiverBody, Collider& other,
                                ContactPhase phase) {
    const auto method = kTriggerHooks[static_cast<std::size_t>(phase)];
    DeliverToReceiver(engine_, receiver, receiverBody, HookName(true, phase),
                      [&](Component& component) { (component.*method)(other); });
}

void WorldState::DeliverCollision(GameObject& receiver, Rigidbody* receiverBody,
                                  const Collision& collision, ContactPhase phase) {
    const auto method = kCollisionHooks[static_cast<std::size_t>(phase)];
    DeliverToReceiver(engine_, receiver, receiverBody, HookName(false, phase),
                      [&](Component& component) { (component.*method)(collision); });
}

void WorldState::Deliver(const PairEvent& event) {
    // Callbacks earlier in the dispatch may have ended this pair or removed a side.
    const auto valid = [&] {
        // A Ref turns false once its collider is destroyed. Enter and stay events also set
        // `checkTouching`, so they are dropped when `EndPairs` has taken their pair out of
        // `touching_` in the meantime.
        return event.a && event.b && (!event.checkTouching || touching_.contains(event.key));
    };
    if (!valid()) {
        return;
    }
    Collider& a = *event.a;
    Collider& b = *event.b;
    if (event.trigger) {
        DeliverTrigger(a.gameObject(), event.bodyA.Get(), b, event.phase);
        // Asked again between the sides, since the first side's callback may have destroyed either
        // collider.
        if (valid()) {
            DeliverTrigger(b.gameObject(), event.bodyB.Get(), a, event.phase);
        }
        return;
    }
    // Relative velocity is the other side's minus the receiver's: with A moving at (2, 0, 0) and B
    // still, A is told (-2, 0, 0) and B (2, 0, 0).
    const Collision forA =
        Describe(b, event.bodyB.Get(), event.velocityB - event.velocityA, event.contacts, false);
    DeliverCollision(a.gameObject(), event.bodyA.Get(), forA, event.phase);
    if (valid()) {
        const Collision forB =
            Describe(a, event.bodyA.Get(), event.velocityA - event.velocityB, event.contacts, true);
        DeliverCollision(b.gameObject(), event.bodyB.Get(), forB, event.phase);
    }
}

void WorldState::EndPairs(const ColliderSlot& slot, std::vector<PairEvent>& out) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        // The collider can be on either side of a key, so the whole map is walked.
        if (it->first.first != slot.id && it->first.second != slot.id) {
            ++it;
            continue;
        }
        const Touch& touch = it->second;
        // The exit is built before the erase, which destroys the `touch` it copies from.
        out.push_back(ExitOf(it->first, touch));
        it = touching_.erase(it);
    }
}

void WorldState::Flush(std::vector<PairEvent>& exits) {
    // While a step is being prepared, callbacks could change bodies and colliders that are still
    // being walked. Their exits wait in `pendingExits_` until `GatherAndDispatch` puts them at the
    // head of its queue.
    if (preparingStep_) {
        pendingExits_.insert(pendingExits_.end(), std::make_move_iterator(exits.begin()),
                             std::make_move_iterator(exits.end()));
    } else {
        for (const PairEvent& event : exits) {
            Deliver(event);
        }
    }
    exits.clear();
}

// Collects the touching pairs from Bullet's manifolds, compares them with `touching_` from the
// previous call to tell enter, stay and exit apart, and only then runs callbacks. By that time
// `touching_` already has the new pairs, so a callback that removes a collider ends pairs in the
// current set.
void WorldState::GatherAndDispatch() {
    // Touching pairs after this step, with their points as the first collider of the key
    // sees them.
    std::map<PairKey, PairEvent> current;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // The distance is negative when shapes overlap. A gap of 0.005 still counts as
            // touching, one of 0.02 does not.
            if (point.getDistance() > kContactOffset) {
                continue;
            }
            const ColliderSlot* first = ColliderAt(manifold->getBody0(), point.m_index0);
            const ColliderSlot* second = ColliderAt(manifold->getBody1(), point.m_index1);
            // Left out are objects without a collider record, colliders that have left the world,
            // two colliders of one body, and pairs the layer or ignore rules forbid. The rules are
            // asked here too, so that a manifold made before they changed reports nothing.
            if (first == nullptr || second == nullptr || first == second || !first->inWorld ||
                !second->inWorld || (first->body != nullptr && first->body == second->body) ||
                !MayInteract(*first, *second)) {
                continue;
            }
            // The lower id goes first, which gives a pair one key whichever way round Bullet holds
            // it: ids 7 and 3 become {3, 7} with `swapped` set.
            const bool swapped = second->id < first->id;
            const ColliderSlot& a = swapped ? *second : *first;
            const ColliderSlot& b = swapped ? *first : *second;
            const PairKey key{a.id, b.id};
            // Several points and manifolds can belong to one pair. The first of them fills in the
            // event, the others only add contact points.
            auto [it, inserted] = current.try_emplace(key);
            PairEvent& event = it->second;
            if (inserted) {
                event.key = key;
                event.trigger = a.trigger || b.trigger;
                event.a = a.collider;
                event.b = b.collider;
                event.bodyA = a.body != nullptr ? a.body->rigidbody : nullptr;
                event.bodyB = b.body != nullptr ? b.body->rigidbody : nullptr;
                // For a dynamic body `stepVelocity` was taken before Bullet solved the contacts,
                // so callbacks see the speed of the impact and not what is left after the bounce.
                event.velocityA = a.body != nullptr ? a.body->stepVelocity : Vector3::Zero;
                event.velocityB = b.body != nullptr ? b.body->stepVelocity : Vector3::Zero;
                event.checkTouching = true;
            }
            if (!event.trigger) {
                // Bullet's normal points from body 1 toward body 0.
                const Vector3 normal = FromBt(point.m_normalWorldOnB);
                ContactPoint contact;
                // Halfway between the two surface points, which lie apart by the gap or the
                // overlap.
                contact.point =
                    (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) *
                    0.5f;
                contact.normal = swapped ? -normal : normal;
                contact.separation = point.getDistance();
                contact.thisCollider = a.collider;
                contact.otherCollider = b.collider;
                event.contacts.push_back(contact);
            }
        }
    }

    std::vector<PairEvent> exits;
    for (const auto& [key, touch] : touching_) {
        if (current.contains(key)) {
            continue;
        }
        // Pairs from the previous call that no longer touch.
        exits.push_back(ExitOf(key, touch));
    }
    // The phase depends on the old `touching_`, so this has to come before it is replaced.
    for (auto& [key, event] : current) {
        event.phase = touching_.contains(key) ? ContactPhase::Stay : ContactPhase::Enter;
    }
    touching_.clear();
    for (const auto& [key, event] : current) {
        touching_.emplace(key, Touch{event.a, event.b, event.bodyA, event.bodyB, event.trigger});
    }

    // Exits caused while the step was prepared, then triggers, then contacts; each as enter,
    // stay, exit.
    std::vector<PairEvent> queue;
    // Swapping empties the pending list before any callback runs, so exits added from now on are
    // kept for a later dispatch.
    queue.swap(pendingExits_);
    for (const bool trigger : {true, false}) {
        for (const ContactPhase phase : {ContactPhase::Enter, ContactPhase::Stay}) {
            for (const auto& [key, event] : current) {
                if (event.trigger == trigger && event.phase == phase) {
                    queue.push_back(event);
                }
            }
        }
        for (const PairEvent& event : exits) {
            if (event.trigger == trigger) {
                queue.push_back(event);
            }
        }
    }
    // The queue has its own copies of the events, so callbacks are free to change `touching_`
    // during the loop.
    for (const PairEvent& event : queue) {
        Deliver(event);
    }
}

} // namespace engine::detail
