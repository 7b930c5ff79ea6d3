// Ray, line, sphere-sweep and overlap queries of the physics world.

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

using detail::ColliderSlot;
using detail::FromBt;
using detail::ObjectTag;
using detail::ToBt;
using detail::WorldState;

// Rays longer than this are cut to it: Bullet's bounds tests lose precision beyond.
constexpr float kMaxQueryDistance = 1.0e6f;

// Which colliders a query may report.
struct QueryFilter {
    std::uint32_t layerMask = PhysicsWorld::kAllLayers;
    bool triggers = true;

    // The interaction is settled into one flag here: UseGlobal copies the world's setting, Collide
    // gives true and Ignore gives false. A later change of the setting does not affect a filter
    // already built.
    QueryFilter(const WorldState& state, std::uint32_t mask, QueryTriggerInteraction interaction)
        : layerMask(mask), triggers(interaction == QueryTriggerInteraction::UseGlobal
                                        ? state.queriesHitTriggers
                                        : interaction == QueryTriggerInteraction::Collide) {}

    bool Accepts(const ColliderSlot& slot) const {
        // The object's layer as it is now, even if no step has seen the change yet.
        const int layer = slot.collider->gameObject().layer();
        // Bit n of the mask admits layer n. With the default ray mask 0xFFFFFFFB, layer 2 shifts
        // down to a 0 bit and is refused, while layer 3 gives 1 and passes. A trigger must also
        // get past the trigger flag.
        return ((layerMask >> static_cast<unsigned>(layer)) & 1u) != 0u &&
               (triggers || !slot.trigger);
    }
    // A body's compound passes here; its children are filtered one by one.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        // The proxy leads to the Bullet object, and its user pointer to the engine's tag. An
        // object without a tag belongs to no collider and is skipped. A tag with a collider is
        // judged at once; one with only a body passes, because its children may differ in layer
        // and trigger flag.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag =
            object != nullptr ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
        if (tag == nullptr) {
            return false;
        }
        return tag->collider != nullptr ? Accepts(*tag->collider) : tag->body != nullptr;
    }
};

// One candidate hit, with `fraction` running from 0 at the query's start to 1 at its end. Only
// sweeps fill `point`; ray queries leave it at its default and work the position out from the
// fraction.
struct Found {
    ColliderSlot* slot = nullptr;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
};

// Collects ray hits in one of two ways. Without `all_` it holds at most one entry, the nearest so
// far; with it, one entry per collider in the order Bullet reports them, which the caller has to
// sort.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const QueryFilter& filter, bool all) : filter_(filter), all_(all) {}

    // Overriding this replaces Bullet's own group and mask test, so the query's filter alone
    // decides which objects are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound Bullet reports the child index as the "triangle".
        const int index =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* slot = WorldState::ColliderAt(result.m_collisionObject, index);
        // Returning the unchanged fraction makes a refused child invisible: the ray is not
        // shortened, so an accepted collider behind it can still be found.
        if (slot == nullptr || !filter_.Accepts(*slot)) {
            return m_closestHitFraction;
        }
        // A normal given in the object's own axes is turned by the rotation part only; it is a
        // direction, so the object's position must not be added.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        const Found found{slot, result.m_hitFraction, FromBt(normal).Normalized(), {}};
        if (all_) {
            // One collider can be struck several times, for example on several triangles of a
            // mesh. Only its nearest strike is kept: fractions 0.6, 0.2 and 0.4 for the same slot
            // leave a single entry at 0.2.
            for (Found& known : hits) {
                if (known.slot == slot) {
                    if (found.fraction < known.fraction) {
                        known = found;
                    }
                    return m_closestHitFraction;
                }
            }
            hits.push_back(found);
            return m_closestHitFraction; // keep looking past this one
        }
        if (result.m_hitFraction < m_closestHitFraction) {
            // Lowering this tells Bullet to ignore whatever lies farther along the ray, and
            // `assign` drops the earlier, more distant hit.
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            hits.assign(1, found);
        }
        return m_closestHitFraction;
    }

    std::vector<Found> hits;

private:
    // Held by reference, so the filter must outlive the callback; each query declares the filter
    // first.
    const QueryFilter& filter_;
    bool all_;
};

// Keeps the nearest hit of a moving sphere. `hit.slot` stays null until something is accepted, and
// that is how the caller recognises a miss.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(const QueryFilter& filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int index =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* slot = WorldState::ColliderAt(result.m_hitCollisionObject, index);
        // A hit at the very start is an overlap, not something the sphere runs into.
        if (slot == nullptr || !filter_.Accepts(*slot) || result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        if (result.m_hitFraction < m_closestHitFraction) {
            // As with rays, later hits must be nearer than this one to count. Hits refused above
            // leave the fraction alone, so a collider overlapped at the start does not hide one
            // farther along.
            m_closestHitFraction = result.m_hitFraction;
            const btVector3 normal =
                normalInWorldSpace ? result.m_hitNormalLocal
                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                         result.m_hitNormalLocal;
            hit = Found{slot, result.m_hitFraction, FromBt(normal).Normalized(),
                        FromBt(result.m_hitPointLocal)};
        }
        return m_closestHitFraction;
    }

    Found hit;

private:
    const QueryFilter& filter_;
};

// Gathers the colliders that a stationary probe object touches. A pair can yield several contact
// points, and a compound several children, so slots go into a set that holds each one once.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryFilter& filter, const btCollisionObject& probe)
        : filter_(filter), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        // A positive distance means the surfaces are still apart. Zero, just touching, and
        // negative, penetrating, both count as overlap.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // The probe may be on either side of the pair, so the other object and its child index
        // must be taken from the same, opposite side. Mixing them would look up the wrong
        // collider.
        const bool firstIsProbe = first->getCollisionObject() == &probe_;
        const btCollisionObject* other =
            firstIsProbe ? second->getCollisionObject() : first->getCollisionObject();
        ColliderSlot* slot = WorldState::ColliderAt(other, firstIsProbe ? secondIndex : firstIndex);
        if (slot != nullptr && filter_.Accepts(*slot)) {
            found.insert(slot);
        }
        return 0.0f;
    }

    std::set<const ColliderSlot*> found;

private:
    const QueryFilter& filter_;
    const btCollisionObject& probe_;
};

// Builds the public result from a candidate whose slot must not be null. Distance and point are
// passed in because rays and sweeps obtain the point differently.
RaycastHit ToHit(const Found& found, float distance, const Vector3& point) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = found.normal;
    hit.distance = distance;
    hit.collider = found.slot->collider;
    // A slot without a body belongs to a static collider, so the rigid body stays null and the
    // transform below falls back to the collider's own.
    hit.rigidbody = found.slot->body != nullptr ? found.slot->body->rigidbody : nullptr;
    hit.transform =
        hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &hit.collider->transform();
    return hit;
}

// The ray's unit direction and usable length; false when it can hit nothing.
bool PrepareRay(const Vector3& direction, float maxDistance, Vector3& unit, float& length) {
    unit = direction.Normalized();
    // An infinite distance becomes 1,000,000 here, which keeps the end point finite. A NaN
    // distance passes through `min` unchanged and is refused by the next line, as are zero and
    // negative lengths.
    length = std::min(maxDistance, kMaxQueryDistance);
    return unit != Vector3::Zero && length > 0.0f && !std::isnan(length);
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareRay(direction, maxDistance, unit, length)) {
        return false;
    }
    const QueryFilter filter(*state_, layerMask, triggers);
    RayCallback callback(filter, false);
    // The ray ends exactly at the usable length, so a hit fraction times `length` is a distance in
    // world units.
    const Vector3 end = origin + unit * length;
    state_->bullet().rayTest(ToBt(origin), ToBt(end), callback);
    if (callback.hits.empty()) {
        return false;
    }
    // In nearest-only mode the list has a single entry. With a length of 50 and a fraction of 0.2,
    // the hit lies 10 units along the ray. `hit` is written only on success, so a miss leaves the
    // caller's value as it was.
    const Found& found = callback.hits.front();
    const float distance = found.fraction * length;
    hit = ToHit(found, distance, origin + unit * distance);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> result;
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareRay(direction, maxDistance, unit, length)) {
        return result;
    }
    const QueryFilter filter(*state_, layerMask, triggers);
    RayCallback callback(filter, true);
    state_->bullet().rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
    // Bullet's reporting order is not by distance, so the hits are sorted by fraction. Equal
    // fractions are ordered by slot id, which keeps the result repeatable: (0.25, id 7), (0.25, id
    // 3), (0.1, id 9) come out as ids 9, 3, 7.
    std::stable_sort(
        callback.hits.begin(), callback.hits.end(), [](const Found& a, const Found& b) {
            return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->id < b.slot->id;
        });
    for (const Found& found : callback.hits) {
        const float distance = found.fraction * length;
        result.push_back(ToHit(found, distance, origin + unit * distance));
    }
    return result;
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    const Vector3 segment = end - start;
    // The segment serves as direction and its length as the limit, so fraction 1 falls on `end`.
    // Equal end points give a zero length and report no hit.
    return Raycast(start, segment, hit, segment.Magnitude(), layerMask, triggers);
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) const {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                              QueryTriggerInteraction triggers) const {
    Vector3 unit;
    float length = 0.0f;
    // Written as a negated comparison so that a NaN radius is refused together with zero and
    // negative ones.
    if (!PrepareRay(direction, maxDistance, unit, length) || !(radius > 0.0f)) {
        return false;
    }
    const QueryFilter filter(*state_, layerMask, triggers);
    SweepCallback callback(filter);
    const btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    state_->bullet().convexSweepTest(&sphere, from, to, callback);
    if (callback.hit.slot == nullptr) {
        return false;
    }
    // The distance is how far the sphere's centre travels before contact: fraction 0.4 of length
    // 10 gives 4. The point is the one Bullet reports on contact, since the fraction alone would
    // only give the centre.
    hit = ToHit(callback.hit, callback.hit.fraction * length, callback.hit.point);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) const {
    std::vector<Collider*> result;
    if (!(radius > 0.0f)) {
        return result;
    }
    const QueryFilter filter(*state_, layerMask, triggers);
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world. It only borrows the sphere, which must
    // therefore live until the test is done.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(filter, probe);
    state_->bullet().contactTest(&probe, callback);
    // The set is ordered by address, which varies between runs. Walking the world's own list
    // instead gives callers a stable order.
    for (const auto& slot : state_->colliders()) {
        if (callback.found.contains(slot.get())) {
            result.push_back(slot->collider);
        }
    }
    return result;
}

} // namespace engine
