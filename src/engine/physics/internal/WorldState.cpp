/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and joints, each of which has a
 * slot here. A solid collider below a body becomes a child of that body's compound shape; static
 * colliders and triggers get a collision object of their own. Changes mark a body dirty, and
 * `RebuildDirtyBodies` then renews its compound and builds joints that lack a constraint. A step
 * runs `SyncBeforeStep`, `Step` and `SyncAfterStep` in that order: poses and forces go in, Bullet
 * solves, and poses go back to the transforms.
 */
#include "engine/physics/internal/WorldState.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/MeshTree.h"
#include "engine/runtime/Engine.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {

namespace {

// Shapes thinner than this are thickened to it, so that Bullet's narrow phase stays stable.
constexpr float kMinExtent = 0.0005f;
// Bodies slower than this (m/s, rad/s) for two seconds go to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}
float Component(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A shape's user pointer is a `ColliderSlot`, set in `BuildShape`, while a collision object's is
// an `ObjectTag`. The casts are unchecked, so the two must not be mixed up. A body's compound has
// none and gives null.
ColliderSlot* SlotOfShape(const btCollisionShape* shape) {
    return shape != nullptr ? static_cast<ColliderSlot*>(shape->getUserPointer()) : nullptr;
}

// Bullet asks this before it pairs a child of a compound (a body's collider) with a shape of
// another object: the layer matrix and ignored pairs hold per collider, not per body.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderSlot* first = SlotOfShape(a);
    const ColliderSlot* second = SlotOfShape(b);
    // Shapes without a collider record are under no layer rule and may collide.
    if (first == nullptr || second == nullptr) {
        return true;
    }
    return first->world->MayInteract(*first, *second);
}

// Friction and bounce of a new contact point: the average of the two colliders' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                      int firstIndex, const btCollisionObjectWrapper* second, int,
                      int secondIndex) {
    // The index picks the child when the object is a body's compound, so each collider of a body
    // keeps its own material.
    const ColliderSlot* a = WorldState::ColliderAt(first->getCollisionObject(), firstIndex);
    const ColliderSlot* b = WorldState::ColliderAt(second->getCollisionObject(), secondIndex);
    if (a != nullptr && b != nullptr) {
        const PhysicsMaterial& ma = a->collider->material();
        const PhysicsMaterial& mb = b->collider->material();
        // Frictions of 0.2 and 0.6 give 0.4. Negative averages become 0, and bounce is kept to at
        // most 1 so that a contact does not hand back more speed than came in.
        point.m_combinedFriction = std::max(0.0f, (ma.friction + mb.friction) * 0.5f);
        point.m_combinedRestitution =
            std::clamp((ma.bounciness + mb.bounciness) * 0.5f, 0.0f, 1.0f);
    }
    return true;
}

// Hands Bullet's broad-phase question to `PairAllowed`. An object without a tag is paired with
// nothing. The filter is owned by the state it refers to, so the reference stays good.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldState& state) : state_(state) {}

    bool needBroadphaseCollision(btBroadphaseProxy* first,
                                 btBroadphaseProxy* second) const override {
        const auto* a = static_cast<const btCollisionObject*>(first->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(second->m_clientObject);
        const auto* tagA =
            a != nullptr ? static_cast<const ObjectTag*>(a->getUserPointer()) : nullptr;
        const auto* tagB =
            b != nullptr ? static_cast<const ObjectTag*>(b->getUserPointer()) : nullptr;
        return tagA != nullptr && tagB != nullptr && state_.PairAllowed(*tagA, *tagB);
    }

private:
    const WorldState& state_;
};

// The nearest enabled rigid body on the object or its parents that is (still) in the world.
bool Present(const Collider& collider) {
    if (!collider.enabled() || !Visible(collider.gameObject())) {
        return false;
    }
    // A collider that is being destroyed is no longer listed by its object.
    for (const Collider* listed : collider.gameObject().GetComponents<Collider>()) {
        if (listed == &collider) {
            return true;
        }
    }
    return false;
}

// A root has depth 0 and its grandchild 2. `SyncAfterStep` sorts by it.
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
        ++depth;
    }
    return depth;
}

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

} // namespace

// Walks the objects' own flags up to the root, so one hidden ancestor is enough to hide the
// object.
bool Visible(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf()) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction

namespace {

/// Bullet's pools of contact manifolds and collision algorithms, smaller than its defaults of
/// 4096 each: a pool is written through when it is made, so its size is paid in page faults at
/// every start, in the lobby as in the busiest pass. Past it, Bullet allocates from the heap;
/// the simulation is the same either way.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

std::unique_ptr<btBroadphaseInterface> MakeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // A moving object's bounds in the tree reach half its size further the way it goes, so it
    // is re-inserted (and paired afresh) every few steps rather than at every one.
    broadphase->setVelocityPrediction(0.5f);
    return broadphase;
}

} // namespace

// Bullet's parts are linked by plain pointers, so each must exist before the part that uses it,
// and the members have to be declared in this order as well. `PairFilter` only stores the
// reference, which is why it can be given `*this` during construction.
WorldState::WorldState(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(MakeBroadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(*this)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    layerMasks.fill(PhysicsWorld::kAllLayers);
    // Gravity, forces and drag are integrated here before each step (see IntegrateVelocities).
    world_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    // Static objects only move when code moves them; their bounds are refreshed then.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bullet keeps these hooks in globals; they only read the records of the objects they
    // are given, so every world may share them.
    gContactAddedCallback = &CombineMaterials;
    // Bullet has one hook for a compound against a single shape and another for two compounds. The
    // layer rules need both.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// Taken down in order of dependence: constraints refer to bodies, and compounds to the colliders'
// shapes. Everything leaves the Bullet world while that still exists.
WorldState::~WorldState() {
    // Components that outlive the world (objects still left when the engine shuts down)
    // forget it, so their own destruction does not reach back.
    for (auto& joint : joints_) {
        TearDownJoint(*joint);
        joint->joint->world_ = nullptr;
        joint->joint->slot_ = nullptr;
    }
    for (auto& body : bodies_) {
        world_->removeRigidBody(body->body.get());
        body->rigidbody->world_ = nullptr;
        body->rigidbody->slot_ = nullptr;
    }
    for (auto& slot : colliders_) {
        RemoveOwnObject(*slot);
        slot->collider->world_ = nullptr;
        slot->collider->slot_ = nullptr;
    }
    bodies_.clear(); // compounds go before the shapes they point at
    colliders_.clear();
}

// ---------------------------------------------------------------------------------------------
// Filtering

namespace {

// Whether the body keeps its colliders away from `layer`.
bool Excludes(const BodySlot* body, int layer) {
    // The layer's bit is shifted to the lowest place: a mask of 4 with layer 2 gives 1, so it is
    // excluded. A static collider has no body and excludes nothing.
    return body != nullptr &&
           ((body->rigidbody->excludeLayers() >> static_cast<unsigned>(layer)) & 1u) != 0u;
}

} // namespace

// The rule for two single colliders, shared by the broad phase, the compound hooks and the
// gathering of contacts so that they agree. Only `a`'s row of the matrix is read, so the order of
// the arguments does not matter as long as the matrix is symmetric.
bool WorldState::MayInteract(const ColliderSlot& a, const ColliderSlot& b) const {
    const auto layerA = static_cast<std::size_t>(a.layer);
    if (((layerMasks[layerA] >> static_cast<unsigned>(b.layer)) & 1u) == 0u) {
        return false;
    }
    // One side is enough: either body may exclude the other collider's layer.
    if (Excludes(a.body, b.layer) || Excludes(b.body, a.layer)) {
        return false;
    }
    if (!ignoredPairs.empty()) {
        // Ignored pairs are stored with the lower id first, so 9 and 4 are looked up as {4, 9}.
        const PairKey key = a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
        if (ignoredPairs.contains(key)) {
            return false;
        }
    }
    return true;
}

// The broad phase's rule for whole objects. A tag with a collider stands for a single shape, one
// without for a body's whole compound.
bool WorldState::PairAllowed(const ObjectTag& a, const ObjectTag& b) const {
    if (a.body != nullptr && a.body == b.body) {
        return false; // a body's trigger and its own shape
    }
    if (a.body == nullptr && b.body == nullptr) {
        return false; // static against static
    }
    const bool trigger = (a.collider != nullptr && a.collider->trigger) ||
                         (b.collider != nullptr && b.collider->trigger);
    const auto dynamic = [](const BodySlot* body) {
        return body != nullptr && !body->rigidbody->isKinematic();
    };
    // Kinematic and static bodies push nothing and report no contacts among themselves;
    // triggers report any body.
    if (!trigger && !dynamic(a.body) && !dynamic(b.body)) {
        return false;
    }
    if (a.collider != nullptr && b.collider != nullptr) {
        return MayInteract(*a.collider, *b.collider);
    }
    // A body's compound against one collider: a layer the body excludes spares the pair
    // before any of its children is looked at (pairs of children are filtered one by one).
    if (a.collider == nullptr && b.collider != nullptr && Excludes(a.body, b.collider->layer)) {
        return false;
    }
    if (b.collider == nullptr && a.collider != nullptr && Excludes(b.body, a.collider->layer)) {
        return false;
    }
    // Two compounds always get this far; `ChildPairAllowed` decides for each pair of their
    // children.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

ColliderSlot* WorldState::ColliderAt(const btCollisionObject* object, int index) {
    const auto* tag =
        object != nullptr ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
    if (tag == nullptr) {
        return nullptr;
    }
    // An object of its own has just one collider, so the index plays no part.
    if (tag->collider != nullptr) {
        return tag->collider;
    }
    // Works because `RebuildBody` adds the children in the order of `solids`. An index outside the
    // list gives null.
    if (tag->body != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < tag->body->solids.size()) {
        return tag->body->solids[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// Finds the nearest body on the collider's object or above it that is in the world. Bodies on
// their way out are passed over, which lets `RemoveBody` hand its riders to a body further up
// while its own slot still exists.
BodySlot* WorldState::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        const Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        if (body != nullptr && body->slot_ != nullptr && !body->slot_->leaving) {
            return body->slot_;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Colliders

void WorldState::AddCollider(Collider& collider) {
    if (collider.slot_ != nullptr) {
        return;
    }
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& slot = *owned;
    slot.world = this;
    slot.collider = &collider;
    slot.id = collider.id_;
    collider.slot_ = &slot;
    collider.world_ = this;
    colliders_.push_back(std::move(owned));
    // This may leave the slot outside the world, as with an empty mesh. `SyncPoses` tries such
    // slots again.
    Attach(slot);
    RebuildDirtyBodies();
}

void WorldState::RemoveCollider(Collider& collider, bool deliverExits) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) {
        return;
    }
    std::vector<PairEvent> exits;
    // With `watching` already false, the `Watch` call in `Detach` does nothing and so never
    // touches the transform.
    if (!deliverExits) {
        slot->watching = false; // its object is going: the transform may be gone already
    }
    Detach(*slot, exits);
    RebuildDirtyBodies(); // no compound may point at the shape once the slot is gone
    collider.slot_ = nullptr;
    collider.world_ = nullptr;
    // This destroys the slot. The exits do not point at it, so they can still be delivered
    // afterwards.
    std::erase_if(colliders_, [slot](const auto& owned) { return owned.get() == slot; });
    // Callbacks come last, when the records agree again, because they may add or remove colliders
    // themselves.
    if (deliverExits) {
        Flush(exits);
    }
}

// Beyond leaving the world, this drops the ignored pairs that name the collider. `RemoveCollider`
// alone keeps them, so they still hold if the collider comes back.
void WorldState::ForgetCollider(Collider& collider) {
    RemoveCollider(collider, true);
    const std::uint64_t id = collider.id_;
    std::erase_if(ignoredPairs,
                  [id](const PairKey& key) { return key.first == id || key.second == id; });
}

void WorldState::ColliderShapeChanged(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) {
        return;
    }
    slot->shapeDirty = true;
    staticsSettled_ = false;
    std::vector<PairEvent> exits;
    // There are three cases: a slot waiting outside the world, a collider with its own object, and
    // a child of a body's compound.
    if (!slot->inWorld) {
        Attach(*slot); // a mesh that was empty may have triangles now
    } else if (slot->object != nullptr) {
        // The object is taken out and added again, so nothing Bullet cached for the old shape is
        // kept.
        RemoveOwnObject(*slot);
        if (BuildShape(*slot)) {
            AddOwnObject(*slot);
        } else {
            // An emptied mesh leaves the world.
            EndPairs(*slot, exits);
            if (slot->body != nullptr) {
                std::erase(slot->body->triggers, slot);
            }
            slot->body = nullptr;
            slot->inWorld = false;
        }
    } else if (slot->body != nullptr) {
        // Only an emptied mesh is looked for here. The new shape itself is made by `RebuildBody`,
        // which calls `BuildShape` for each solid.
        ShapeDesc desc;
        collider.Describe(desc);
        const bool empty = desc.kind == ShapeDesc::Kind::Mesh &&
                           (desc.vertices == nullptr || desc.vertices->empty());
        if (empty) {
            Detach(*slot, exits);
        } else {
            slot->body->structureDirty = true;
        }
    }
    RebuildDirtyBodies();
    Flush(exits);
}

void WorldState::ColliderTriggerChanged(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (slot == nullptr) {
        return;
    }
    std::vector<PairEvent> exits;
    // A solid lives in its body's compound and a trigger in an object of its own, so the collider
    // has to move from one to the other.
    Rehome(*slot, exits);
    RebuildDirtyBodies();
    Flush(exits);
}

// Brings a slot that is outside the world into it: notes what it depends on, builds its shape and
// chooses its home. The counts and layer stored here are what `SyncPoses` later compares to notice
// changes.
void WorldState::Attach(ColliderSlot& slot) {
    Collider& collider = *slot.collider;
    slot.trigger = collider.isTrigger();
    slot.layer = collider.gameObject().layer();
    // Must be known before `BuildShape`, which makes a mesh below a body a convex hull.
    slot.body = FindBody(collider);
    slot.seenHierarchy = collider.transform().hierarchyChangeCount();
    slot.childIndex = -1;
    if (!BuildShape(slot)) {
        slot.body = nullptr;
        slot.inWorld = false;
        return;
    }
    // Solids only mark the compound as dirty; the caller has to run `RebuildDirtyBodies` before
    // they collide.
    if (slot.body != nullptr && !slot.trigger) {
        slot.body->solids.push_back(&slot);
        slot.body->structureDirty = true;
    } else {
        AddOwnObject(slot);
        if (slot.body != nullptr) {
            slot.body->triggers.push_back(&slot);
        }
    }
    // Only static colliders are watched. Those of a body are checked by `SyncBody` each time poses
    // are synced.
    Watch(slot, slot.body == nullptr);
    slot.inWorld = true;
    staticsSettled_ = false;
}

// The flag makes sure that every +1 on the transform is matched by exactly one -1, however often
// this is called.
void WorldState::Watch(ColliderSlot& slot, bool watch) {
    if (slot.watching != watch) {
        slot.watching = watch;
        slot.collider->transform().AddWatcher(watch ? 1 : -1);
    }
}

// Takes a slot out of the world but keeps it in `colliders_`. Exits are collected for the caller
// and not delivered here, since the records are only half updated.
void WorldState::Detach(ColliderSlot& slot, std::vector<PairEvent>& exits) {
    if (!slot.inWorld) {
        return;
    }
    EndPairs(slot, exits);
    RemoveOwnObject(slot);
    if (slot.body != nullptr) {
        // Only a solid leaves a gap in the compound, so removing a trigger does not force a
        // rebuild.
        if (std::erase(slot.body->solids, &slot) > 0) {
            slot.body->structureDirty = true;
        }
        std::erase(slot.body->triggers, &slot);
    }
    Watch(slot, false);
    slot.body = nullptr;
    slot.childIndex = -1;
    slot.inWorld = false;
    staticsSettled_ = false;
}

// Pairs the collider was part of end here. If they still touch after the next step they are
// reported as a new enter.
void WorldState::Rehome(ColliderSlot& slot, std::vector<PairEvent>& exits) {
    Detach(slot, exits);
    Attach(slot);
}

// Makes `slot.shape` match the collider's description and world scale. Returns false when there is
// nothing to collide with, and then leaves the slot's previous shape as it was.
bool WorldState::BuildShape(ColliderSlot& slot) {
    const Collider& collider = *slot.collider;
    ShapeDesc desc;
    collider.Describe(desc);
    const Vector3 lossy = collider.transform().lossyScale();
    const Vector3 scale = Abs(lossy);
    // Bullet's triangle tree is meant for things that stand still, so a mesh below a body becomes
    // its convex hull and hollows in it are filled.
    const bool hull = desc.kind == ShapeDesc::Kind::Mesh && (desc.convex || slot.body != nullptr);
    // The signed scale is compared because mirroring moves a mesh's points although its size stays
    // the same.
    if (!slot.shapeDirty && slot.shape != nullptr && slot.shapeScale == lossy &&
        slot.builtAsHull == hull) {
        return true;
    }

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    float volume = 0.0f;
    switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
        // Sizes are halved for Bullet and kept from vanishing: size (2, 0, 1) at scale (1, 1, 3)
        // gives halves (1, 0.0005, 1.5).
        const Vector3 half = Vector3::Max(Vector3::Scale(Abs(desc.size), scale) * 0.5f,
                                          Vector3(kMinExtent, kMinExtent, kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet rounds a box's edges by its margin; keep the margin well inside thin boxes.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        volume = 8.0f * half.x * half.y * half.z;
        shape = std::move(box);
        break;
    }
    case ShapeDesc::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float radius = std::max(std::fabs(desc.radius) * MaxComponent(scale), kMinExtent);
        shape = std::make_unique<btSphereShape>(radius);
        volume = 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
        break;
    }
    case ShapeDesc::Kind::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        // The two axes across the capsule are found by counting on modulo 3: for axis 2 they are 0
        // and 1. The larger of their scales applies to the radius.
        const float radial =
            std::max(Component(scale, (axis + 1) % 3), Component(scale, (axis + 2) % 3));
        const float radius = std::max(std::fabs(desc.radius) * radial, kMinExtent);
        const float height = std::fabs(desc.height) * Component(scale, axis);
        // The collider's height includes both caps, while Bullet wants only the part between them:
        // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
        // sphere.
        const float cylinder = std::max(height - 2.0f * radius, 0.0f);
        if (axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        } else if (axis == 1) {
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        } else {
            shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        }
        volume = std::numbers::pi_v<float> * radius * radius * (cylinder + 4.0f / 3.0f * radius);
        break;
    }
    case ShapeDesc::Kind::Mesh: {
        if (desc.vertices == nullptr || desc.indices == nullptr || desc.vertices->empty()) {
            return false;
        }
        const std::vector<Vector3>& vertices = *desc.vertices;
        if (hull) {
            auto convex = std::make_unique<btConvexHullShape>();
            // The `false` puts off the bounds, which are worked out once after the last point. The
            // signed scale is used, so a mirrored mesh gives a mirrored hull.
            for (const Vector3& v : vertices) {
                convex->addPoint(ToBt(Vector3::Scale(v, lossy)), false);
            }
            convex->recalcLocalAabb();
            btVector3 min;
            btVector3 max;
            convex->getAabb(btTransform::getIdentity(), min, max);
            const btVector3 extent = max - min;
            // The bounding box stands in for the hull's volume. It is only a weight for the centre
            // of mass in `RebuildBody`.
            volume = extent.x() * extent.y() * extent.z();
            shape = std::move(convex);
        } else {
            if (lossy == Vector3::One && desc.mesh != nullptr) {
                // Unscaled, the mesh's own tree serves: built once for every collider and
                // every load that shares the mesh, and the same tree this would build.
                shape = ShapeOverTree(desc.mesh);
                if (shape == nullptr) {
                    return false;
                }
                break;
            }
            // A scaled mesh needs triangles of its own. The volume stays 0, which does no harm
            // since this branch is only for colliders without a body.
            const std::vector<int>& indices = *desc.indices;
            if (indices.size() < 3) {
                return false;
            }
            auto triangles = std::make_unique<btTriangleMesh>();
            // One or two indices left over at the end are ignored: 7 indices give two triangles.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const auto valid = [&](std::size_t k) {
                    return indices[k] >= 0 &&
                           static_cast<std::size_t>(indices[k]) < vertices.size();
                };
                // A triangle that names a vertex outside the list is skipped and the others are
                // kept.
                if (!valid(i) || !valid(i + 1) || !valid(i + 2)) {
                    continue;
                }
                const auto at = [&](std::size_t k) {
                    return ToBt(
                        Vector3::Scale(vertices[static_cast<std::size_t>(indices[k])], lossy));
                };
                triangles->addTriangle(at(i), at(i + 1), at(i + 2), false);
            }
            if (triangles->getNumTriangles() == 0) {
                return false;
            }
            // The shape keeps only a pointer to the triangles, so their owner moves into the slot
            // beside it. Moving the owner does not move the triangles.
            shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            mesh = std::move(triangles);
        }
        break;
    }
    }
    if (shape == nullptr) {
        return false;
    }
    // This is what `SlotOfShape` reads when Bullet asks about children of a compound.
    shape->setUserPointer(&slot);
    // A compound may still point at the old shape until it is rebuilt; keep it until then.
    if (slot.shape != nullptr) {
        retiredShapes_.push_back(std::move(slot.shape));
    }
    if (slot.mesh != nullptr) {
        retiredMeshes_.push_back(std::move(slot.mesh));
    }
    slot.shape = std::move(shape);
    slot.mesh = std::move(mesh);
    slot.volume = volume;
    // The next call compares these to see whether the shape can be used again.
    slot.shapeScale = lossy;
    slot.builtAsHull = hull;
    slot.shapeDirty = false;
    return true;
}

// Gives a static collider or a trigger its own object in Bullet. The slot must already have a
// shape, and its `body` must be set, because the tag is made from it.
void WorldState::AddOwnObject(ColliderSlot& slot) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot.shape.get());
    // Bullet keeps just the address, so the tag lives in the slot as long as the object does.
    slot.tag = ObjectTag{slot.body, &slot};
    object->setUserPointer(&slot.tag);
    int flags = object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger still gets manifolds, which `GatherAndDispatch` reads, but pushes nothing.
    if (slot.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    ShapeDesc desc;
    slot.collider->Describe(desc);
    const Transform& transform = slot.collider->transform();
    // The shape is built around its own origin, so the collider's centre goes into the object's
    // position, with the transform's scale applied.
    slot.position = transform.TransformPoint(desc.center);
    slot.rotation = transform.rotation();
    slot.seenChanges = transform.changeCount();
    object->setWorldTransform(ToBt(slot.position, slot.rotation));
    // Bullet's own groups let everything through and leave the choice to `PairFilter`.
    world_->addCollisionObject(object.get(), btBroadphaseProxy::AllFilter,
                               btBroadphaseProxy::AllFilter);
    // A static object never needs the narrow phase on its own account; a trigger riding a
    // body moves with it and must stay awake.
    object->forceActivationState(slot.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    slot.object = std::move(object);
}

void WorldState::WakeTouching(const btCollisionObject& object) {
    // Bodies asleep on something that moves or goes away must not float in the air.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (manifold->getBody0() == &object) {
            other = manifold->getBody1();
        } else if (manifold->getBody1() == &object) {
            other = manifold->getBody0();
        }
        // Bullet also keeps manifolds for shapes that are merely close; without contact points
        // nothing rests on the object.
        if (other != nullptr && manifold->getNumContacts() > 0) {
            const auto* tag = static_cast<const ObjectTag*>(other->getUserPointer());
            // Only a body's compound has a tag with a body and no collider. Triggers that ride a
            // body are left out, since they carry no load.
            if (tag != nullptr && tag->body != nullptr && tag->collider == nullptr) {
                tag->body->body->activate(true);
            }
        }
    }
}

void WorldState::RemoveOwnObject(ColliderSlot& slot) {
    if (slot.object != nullptr) {
        // Has to come before the removal, which throws away the manifolds that are searched.
        WakeTouching(*slot.object);
        world_->removeCollisionObject(slot.object.get());
        slot.object.reset();
    }
}

void WorldState::SyncOwnObject(ColliderSlot& slot) {
    const Transform& transform = slot.collider->transform();
    // The transform's change count makes the usual case, nothing moved, a single comparison.
    if (!slot.shapeDirty && transform.changeCount() == slot.seenChanges) {
        return;
    }
    // A new scale needs a new shape and so a new object. `AddOwnObject` also notes the pose and
    // the change count, so nothing is left to do afterwards.
    if (slot.shapeDirty || transform.lossyScale() != slot.shapeScale) {
        RemoveOwnObject(slot);
        if (BuildShape(slot)) {
            AddOwnObject(slot);
        }
        return;
    }
    slot.seenChanges = transform.changeCount();
    ShapeDesc desc;
    slot.collider->Describe(desc);
    const Vector3 position = transform.TransformPoint(desc.center);
    const Quaternion rotation = transform.rotation();
    // The count can rise without a new pose, and then Bullet is left alone and no sleeping body is
    // woken.
    if (position != slot.position || rotation != slot.rotation) {
        slot.position = position;
        slot.rotation = rotation;
        slot.object->setWorldTransform(ToBt(position, rotation));
        // Bounds of objects that stand still are not refreshed by the step (see the constructor),
        // so a moved one would still be paired at its old place.
        world_->updateSingleAabb(slot.object.get());
        WakeTouching(*slot.object);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

namespace {

// The pose of a collider's shape relative to its body's object (position in the body's
// unscaled frame), composed from local poses so that it is exact while nothing moves.
void RelativePose(const Collider& collider, const Transform& top, const Vector3& center,
                  Vector3& position, Quaternion& rotation) {
    Vector3 point = center;
    Quaternion turn = Quaternion::Identity;
    // Each level applies scale, then rotation, then position. A child at (1, 0, 0) with scale 2
    // and centre (0.5, 0, 0) gives 1 + 2 * 0.5 = 2 along x; with a top scale of 3 the result is 6.
    for (const Transform* t = &collider.transform(); t != nullptr && t != &top; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), point);
        turn = t->localRotation() * turn;
    }
    position = Vector3::Scale(top.lossyScale(), point);
    rotation = turn;
}

} // namespace

// Each axis is 1 when free and 0 when frozen, ready to be multiplied into a velocity:
// FreezePositionY gives (1, 0, 1).
Vector3 WorldState::LinearFactor(const Rigidbody& body) {
    const RigidbodyConstraints c = body.constraints();
    return {HasFlags(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasFlags(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasFlags(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vector3 WorldState::AngularFactor(const Rigidbody& body) {
    const RigidbodyConstraints c = body.constraints();
    return {HasFlags(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasFlags(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasFlags(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

Vector3 WorldState::BodyPosition(const BodySlot& slot) const {
    const btTransform& frame = slot.body->getWorldTransform();
    // Undoes the offset that `TeleportBody` adds: with Bullet's origin at (5, 1, 0), a centre of
    // mass at (0, 1, 0) and no rotation, the object is at (5, 0, 0).
    return FromBt(frame.getOrigin()) - FromBt(frame.getRotation()) * slot.centerOfMass;
}

Quaternion WorldState::BodyRotation(const BodySlot& slot) const {
    return FromBt(slot.body->getWorldTransform().getRotation());
}

// Takes the pose of the object, not of the centre of mass. Velocities are left alone.
void WorldState::TeleportBody(BodySlot& slot, const Vector3& position, const Quaternion& rotation) {
    const btTransform frame = ToBt(position + rotation * slot.centerOfMass, rotation);
    slot.body->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the difference between these two poses.
    // Setting both keeps a jump from looking like very fast travel.
    slot.body->setInterpolationWorldTransform(frame);
    // A pose that was no finite number overflowed the body's bounds, which takes it out of the
    // simulation for good; a teleport is how code brings it back (the bounds check below takes it
    // out again if this pose is no better).
    if (slot.body->getActivationState() == DISABLE_SIMULATION) {
        slot.body->forceActivationState(ACTIVE_TAG);
    }
    world_->updateSingleAabb(slot.body.get());
    slot.body->activate(true);
}

void WorldState::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.slot_ != nullptr) {
        return;
    }
    auto owned = std::make_unique<BodySlot>();
    BodySlot& slot = *owned;
    slot.world = this;
    slot.rigidbody = &rigidbody;
    slot.tag = ObjectTag{&slot, nullptr};
    slot.compound = std::make_unique<btCompoundShape>(true);
    // This mass and inertia are provisional; `UpdateMass` sets the real ones below and again once
    // the compound has its children.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, slot.compound.get(),
                                                  btVector3(1.0f, 1.0f, 1.0f));
    slot.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *slot.body;
    body.setUserPointer(&slot.tag);
    body.setCollisionFlags(body.getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // World gravity and damping are turned off because `IntegrateVelocities` applies gravity and
    // drag itself; otherwise they could act twice.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    body.setDamping(0.0f, 0.0f);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    const Transform& transform = rigidbody.transform();
    slot.syncedPosition = transform.position();
    slot.syncedRotation = transform.rotation();
    const btTransform frame = ToBt(slot.syncedPosition, slot.syncedRotation);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    // Takes over what was set, or kept by `RemoveBody`, while the body was out of the world.
    body.setLinearVelocity(ToBt(Vector3::Scale(rigidbody.velocity_, LinearFactor(rigidbody))));
    body.setAngularVelocity(
        ToBt(Vector3::Scale(rigidbody.angularVelocity_, AngularFactor(rigidbody))));
    // `FindBody` recognises a body by its slot, so this must be set before the colliders below it
    // are looked at.
    rigidbody.slot_ = &slot;
    rigidbody.world_ = this;
    bodies_.push_back(std::move(owned));
    // Comes before the body is added, because Bullet treats a body with zero mass as static when
    // it enters.
    UpdateMass(slot);
    AddBodyToWorld(slot);

    // Colliders below it that were static (or rode a body further up) now ride this one.
    std::vector<PairEvent> exits;
    for (const auto& collider : colliders_) {
        // `FindBody` returns the nearest body, so colliders that belong to another body further
        // down stay where they are.
        if (collider->inWorld && collider->body != &slot &&
            FindBody(*collider->collider) == &slot) {
            Rehome(*collider, exits);
        }
    }
    slot.structureDirty = true;
    RebuildDirtyBodies();
    for (auto& joint : joints_) {
        if (joint->constraint == nullptr) {
            BuildJoint(*joint);
        }
    }
    Flush(exits);
}

void WorldState::RemoveBody(Rigidbody& rigidbody, bool deliverExits) {
    BodySlot* slot = rigidbody.slot_;
    if (slot == nullptr) {
        return;
    }
    // From here on `FindBody`, `BuildJoint` and `RebuildDirtyBodies` pass this body over, although
    // its slot still exists.
    slot->leaving = true;
    // Kept so that the body carries on with the same motion if it joins again.
    rigidbody.velocity_ = FromBt(slot->body->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBt(slot->body->getAngularVelocity());
    std::vector<PairEvent> exits;
    // A copy, because `Rehome` and `Detach` erase from the very lists being walked.
    std::vector<ColliderSlot*> riders = slot->solids;
    riders.insert(riders.end(), slot->triggers.begin(), slot->triggers.end());
    for (ColliderSlot* rider : riders) {
        if (Present(*rider->collider)) {
            Rehome(*rider, exits); // static now, or riding a body further up
        } else {
            Detach(*rider, exits); // leaving too (hidden or destroyed with the body)
        }
    }
    RemoveBodyFromWorld(*slot);
    rigidbody.slot_ = nullptr;
    rigidbody.world_ = nullptr;
    // The body's compound goes with its slot. Only then may `RebuildDirtyBodies` free the retired
    // shapes, which that compound could still point at.
    std::erase_if(bodies_, [slot](const auto& owned) { return owned.get() == slot; });
    RebuildDirtyBodies();
    if (deliverExits) {
        Flush(exits);
    }
}

void WorldState::AddBodyToWorld(BodySlot& slot) {
    btRigidBody& body = *slot.body;
    const bool kinematic = slot.rigidbody->isKinematic();
    int flags = body.getCollisionFlags();
    flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                      : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setCollisionFlags(flags);
    world_->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Must follow addRigidBody, which puts a body of zero mass to sleep. A kinematic one has to
    // stay awake for Bullet to derive its velocity.
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
}

void WorldState::RemoveBodyFromWorld(BodySlot& slot) {
    // A constraint must not outlive its body's stay in the world. Callers that keep the body build
    // the missing joints again afterwards.
    TearDownJointsOf(slot.body.get());
    WakeTouching(*slot.body);
    world_->removeRigidBody(slot.body.get());
}

// Brings mass, inertia and frozen axes in line with the component. It has to run again whenever
// the compound's children change, since the inertia depends on them.
void WorldState::UpdateMass(BodySlot& slot) {
    const Rigidbody& rigidbody = *slot.rigidbody;
    btRigidBody& body = *slot.body;
    btVector3 inertia(1.0f, 1.0f, 1.0f);
    if (rigidbody.isKinematic()) {
        // Zero mass is Bullet's sign for a body that no force or contact can move.
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // Without children there is no shape to compute from, so the inertia stays at (1, 1, 1)
        // and a bare body can still be turned.
        if (slot.compound->getNumChildShapes() > 0) {
            slot.compound->calculateLocalInertia(rigidbody.mass(), inertia);
        }
        body.setMassProps(rigidbody.mass(), inertia);
    }
    body.setLinearFactor(ToBt(LinearFactor(rigidbody)));
    body.setAngularFactor(ToBt(AngularFactor(rigidbody)));
    // The world-space inverse inertia is stored separately and torques read it, so it is renewed
    // along with the mass.
    body.updateInertiaTensor();
}

// Refills the compound from `solids` in two passes: the first finds each collider's pose and the
// centre of mass, the second places the children relative to that centre.
void WorldState::RebuildBody(BodySlot& slot) {
    const Rigidbody& rigidbody = *slot.rigidbody;
    const Transform& top = rigidbody.transform();
    // Keep the object where it is while the centre of mass moves under it.
    const Vector3 objectPosition = BodyPosition(slot);
    const Quaternion objectRotation = BodyRotation(slot);

    btCompoundShape& compound = *slot.compound;
    // Removed from the back, so that no remaining child has to change its place.
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (ColliderSlot* solid : slot.solids) {
        BuildShape(*solid);
        ShapeDesc desc;
        solid->collider->Describe(desc);
        RelativePose(*solid->collider, top, desc.center, solid->position, solid->rotation);
        solid->seenChanges = solid->collider->transform().changeCount();
        totalVolume += solid->volume;
        // Weighted by volume: a volume of 1 at x = 0 and one of 3 at x = 4 put the centre at 12 /
        // 4 = 3.
        weighted += solid->position * solid->volume;
    }
    const Vector3 previousCentre = slot.centerOfMass;
    if (rigidbody.centerOfMassSet_) {
        slot.centerOfMass = rigidbody.centerOfMass_;
    } else {
        // With no solids there is no volume to divide by, and the centre is the object's origin.
        slot.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3::Zero;
    }
    if (!(slot.centerOfMass == previousCentre)) {
        // A joint's frames are taken from the bodies' centres of mass: built again, they keep
        // their anchors where they were on the object.
        TearDownJointsOf(slot.body.get());
    }
    int index = 0;
    for (ColliderSlot* solid : slot.solids) {
        compound.addChildShape(ToBt(solid->position - slot.centerOfMass, solid->rotation),
                               solid->shape.get());
        // `SyncBody` needs this index to move a single child later.
        solid->childIndex = index++;
    }
    // After the children are in place, since their shapes and positions give the inertia.
    UpdateMass(slot);
    // If the centre moves from (0, 0, 0) to (0, 1, 0), Bullet's origin rises by 1 and the object
    // stays where it was.
    const btTransform frame =
        ToBt(objectPosition + objectRotation * slot.centerOfMass, objectRotation);
    slot.body->setWorldTransform(frame);
    slot.body->setInterpolationWorldTransform(frame);
    if (slot.body->isInWorld()) {
        world_->updateSingleAabb(slot.body.get());
        // Cached narrow-phase state refers to the old children.
        world_->getPairCache()->cleanProxyFromPairs(slot.body->getBroadphaseHandle(),
                                                    dispatcher_.get());
        slot.body->activate(true);
    }
    slot.structureDirty = false;
}

// Has to run after any change to `solids` or to shapes, before Bullet next looks at the compounds.
// It also finishes what a rebuild leaves open: old shapes are freed and joints that were taken
// down are built again.
void WorldState::RebuildDirtyBodies() {
    for (auto& body : bodies_) {
        if (body->structureDirty && !body->leaving) {
            RebuildBody(*body);
        }
    }
    // No compound points at the replaced shapes any more. Shapes go before meshes, since a
    // triangle shape refers to its mesh.
    retiredShapes_.clear();
    retiredMeshes_.clear();
    for (auto& joint : joints_) {
        if (joint->constraint == nullptr) {
            BuildJoint(*joint);
        }
    }
}

// Takes the body out and puts it back, so that the broad phase pairs it under the current rules.
// The mass is set in between because Bullet sorts bodies into static and moving ones as they
// enter.
void WorldState::ReaddBody(BodySlot& slot) {
    RemoveBodyFromWorld(slot);
    UpdateMass(slot);
    AddBodyToWorld(slot);
    for (auto& joint : joints_) {
        if (joint->constraint == nullptr) {
            BuildJoint(*joint);
        }
    }
}

void WorldState::BodyKinematicChanged(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (slot == nullptr) {
        return;
    }
    // A change of kind starts from rest: velocities, the pose Bullet derives velocity from, and
    // pending move targets are all reset, so none of them acts under the new rules.
    slot->body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    slot->body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    slot->body->setInterpolationWorldTransform(slot->body->getWorldTransform());
    slot->movePosition.reset();
    slot->moveRotation.reset();
    // The broad phase paired it under the old rules.
    ReaddBody(*slot);
}

void WorldState::FilterChanged() {
    // Pairs the broad phase made under the old rules stay until their objects re-enter it.
    for (auto& body : bodies_) {
        ReaddBody(*body);
    }
    // Solids came back with their bodies above; what remains are static colliders and triggers,
    // which have their own objects.
    for (auto& slot : colliders_) {
        if (slot->object != nullptr) {
            RemoveOwnObject(*slot);
            AddOwnObject(*slot);
        }
    }
}

void WorldState::BodyMassChanged(Rigidbody& rigidbody) {
    if (BodySlot* slot = rigidbody.slot_) {
        UpdateMass(*slot);
        slot->body->activate(true);
    }
}

void WorldState::BodyConstraintsChanged(Rigidbody& rigidbody) {
    if (BodySlot* slot = rigidbody.slot_) {
        UpdateMass(*slot);
        btRigidBody& body = *slot->body;
        // Motion along an axis that has just been frozen is removed: (1, 2, 3) with Y frozen
        // becomes (1, 0, 3).
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
}

void WorldState::BodyShapeChanged(Rigidbody& rigidbody) {
    if (BodySlot* slot = rigidbody.slot_) {
        slot->structureDirty = true;
        RebuildDirtyBodies();
    }
}

void WorldState::BodyFilterChanged(Rigidbody& rigidbody) {
    BodySlot* slot = rigidbody.slot_;
    if (slot == nullptr) {
        return;
    }
    // Pairs the broad phase made under the old rules stay until their objects re-enter it.
    ReaddBody(*slot);
    // Triggers of the body are separate objects in the broad phase, so adding the body again does
    // not cover them.
    for (ColliderSlot* trigger : slot->triggers) {
        RemoveOwnObject(*trigger);
        AddOwnObject(*trigger);
    }
}

// Brings one body up to date before a step: first a pose set on the transform, then `MovePosition`
// and `MoveRotation` targets, which therefore win over it, and last its colliders.
void WorldState::SyncBody(BodySlot& slot) {
    Rigidbody& rigidbody = *slot.rigidbody;
    const Transform& transform = rigidbody.transform();
    if (transform.changeCount() != slot.seenChanges) {
        slot.seenChanges = transform.changeCount();
        const Vector3 position = transform.position();
        const Quaternion rotation = transform.rotation();
        // The count also rises for changes that leave the pose alone, and those must not teleport
        // the body.
        if (position != slot.syncedPosition || rotation != slot.syncedRotation) {
            TeleportBody(slot, position, rotation); // moved by code since the last step
            slot.syncedPosition = position;
            slot.syncedRotation = rotation;
        }
    }
    if (slot.movePosition || slot.moveRotation) {
        // If only one of the two was asked for, the other keeps its present value.
        const Vector3 target = slot.movePosition.value_or(BodyPosition(slot));
        const Quaternion turn = slot.moveRotation.value_or(BodyRotation(slot)).Normalized();
        // A kinematic body's targets stay set through the step: `SyncAfterStep` takes them as the
        // sign that the transform must be written, and clears them there.
        if (rigidbody.isKinematic()) {
            // Only the target pose: Bullet derives the velocity from the move.
            slot.body->setWorldTransform(ToBt(target + turn * slot.centerOfMass, turn));
        } else {
            TeleportBody(slot, target, turn);
            slot.movePosition.reset();
            slot.moveRotation.reset();
        }
    }

    for (const ColliderSlot* solid : slot.solids) {
        const Transform& own = solid->collider->transform();
        // A new scale changes the shape and needs a rebuild; a collider that only moved takes the
        // cheaper way below.
        if (solid->shapeDirty ||
            (own.changeCount() != solid->seenChanges && own.lossyScale() != solid->shapeScale)) {
            slot.structureDirty = true;
        }
    }
    if (slot.structureDirty) {
        RebuildBody(slot);
    } else {
        // Child colliders moved by code (a door that opens) move within the compound.
        bool moved = false;
        for (ColliderSlot* solid : slot.solids) {
            const std::uint64_t changes = solid->collider->transform().changeCount();
            if (changes == solid->seenChanges) {
                continue;
            }
            solid->seenChanges = changes;
            ShapeDesc desc;
            solid->collider->Describe(desc);
            Vector3 local;
            Quaternion turn;
            RelativePose(*solid->collider, transform, desc.center, local, turn);
            if (local != solid->position || turn != solid->rotation) {
                solid->position = local;
                solid->rotation = turn;
                // The `false` puts off the compound's bounds, which are recalculated once after
                // the loop. The centre of mass and inertia stay as they were.
                slot.compound->updateChildTransform(solid->childIndex,
                                                    ToBt(local - slot.centerOfMass, turn), false);
                moved = true;
            }
        }
        if (moved) {
            slot.compound->recalculateLocalAabb();
            world_->updateSingleAabb(slot.body.get());
            slot.body->activate(true);
        }
    }
    for (ColliderSlot* trigger : slot.triggers) {
        SyncOwnObject(*trigger);
    }
}

// Turns the forces summed since the last step, gravity and drag into new velocities, which Bullet
// then carries through its solver. It runs once per body and step.
void WorldState::IntegrateVelocities(BodySlot& slot, float seconds) {
    const Rigidbody& rigidbody = *slot.rigidbody;
    btRigidBody& body = *slot.body;
    const bool pushed = slot.force != Vector3::Zero || slot.acceleration != Vector3::Zero ||
                        slot.torque != Vector3::Zero || slot.angularAcceleration != Vector3::Zero;
    // A sleeping body that nothing pushes is left alone, since gravity would otherwise give it
    // speed at every step while it rests.
    if (rigidbody.isKinematic() || (!body.isActive() && !pushed)) {
        slot.force = slot.acceleration = slot.torque = slot.angularAcceleration = Vector3::Zero;
        slot.stepVelocity = FromBt(body.getLinearVelocity());
        return;
    }
    if (pushed) {
        body.activate(true);
    }
    const Vector3 linearFactor = LinearFactor(rigidbody);
    const Vector3 angularFactor = AngularFactor(rigidbody);
    // A force of 10 on 2 kg plus an acceleration of 1 gives 6; over a step of 0.02 s that adds
    // 0.12 to the velocity.
    Vector3 acceleration = slot.force / rigidbody.mass() + slot.acceleration;
    if (rigidbody.useGravity()) {
        acceleration += gravity;
    }
    Vector3 velocity = FromBt(body.getLinearVelocity()) + acceleration * seconds;
    // Drag 2 with a step of 0.02 keeps 0.96 of the velocity. When drag times step exceeds 1 the
    // factor stops at 0, so the body halts and does not turn back.
    velocity *= std::clamp(1.0f - rigidbody.drag() * seconds, 0.0f, 1.0f);
    velocity = Vector3::Scale(velocity, linearFactor);

    // Torque goes through the inverse inertia, while an angular acceleration is added as it is.
    const Vector3 angularAcceleration =
        FromBt(body.getInvInertiaTensorWorld() * ToBt(slot.torque)) + slot.angularAcceleration;
    Vector3 spin = FromBt(body.getAngularVelocity()) + angularAcceleration * seconds;
    spin *= std::clamp(1.0f - rigidbody.angularDrag() * seconds, 0.0f, 1.0f);
    spin = Vector3::Scale(spin, angularFactor);
    const float maxSpin = rigidbody.maxAngularVelocity();
    // Limited before the step, and again in `SyncAfterStep` because contacts and joints can add
    // spin in between.
    if (spin.SqrMagnitude() > maxSpin * maxSpin) {
        spin = spin.Normalized() * maxSpin;
    }
    body.setLinearVelocity(ToBt(velocity));
    body.setAngularVelocity(ToBt(spin));
    // Each push lasts for one step only.
    slot.force = slot.acceleration = slot.torque = slot.angularAcceleration = Vector3::Zero;
    // Taken before the solver runs, so contact callbacks can report the speed at impact.
    slot.stepVelocity = velocity;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void WorldState::SyncPoses(std::vector<PairEvent>& exits) {
    // Static colliders settle once they are in place: after that only a change of a watched
    // transform or of a layer (which the engine counts) can give one of them something to do.
    const std::uint64_t watched = engine_.watchedChanges();
    const bool staticsToo = !staticsSettled_ || watched != seenWatchedChanges_;
    seenWatchedChanges_ = watched;
    if (staticsToo) {
        // Set before the loops, not after, because `Attach` and `Detach` inside them set it back
        // to false.
        staticsSettled_ = true; // until a collider joins or leaves, or one below needs more
    }
    // Colliders whose body changed (re-parented, a body added or removed above them), whose
    // object changed layer, or that wait to join.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& slot = *colliders_[i];
        // Only static colliders are watched, so those of bodies and those waiting to join are
        // still visited when this skips the rest.
        if (!staticsToo && slot.watching) {
            continue;
        }
        if (!slot.inWorld) {
            if (Present(*slot.collider)) {
                Attach(slot);
            }
            continue;
        }
        // Bodies that join or leave re-home their colliders at once; what is left is a
        // collider that moved to another parent, which its hierarchy change count shows.
        const std::uint64_t hierarchy = slot.collider->transform().hierarchyChangeCount();
        // The count is a quick first test; `FindBody` has to climb the parents and is asked only
        // when something was re-parented.
        if (hierarchy != slot.seenHierarchy) {
            if (FindBody(*slot.collider) != slot.body) {
                // `Attach` notes the new hierarchy count and layer, so the checks below are not
                // needed.
                Rehome(slot, exits);
                continue;
            }
            slot.seenHierarchy = hierarchy;
        }
        const int layer = slot.collider->gameObject().layer();
        if (layer != slot.layer) {
            slot.layer = layer;
            // Pairs were filtered with the old layer; let the broad phase pair it afresh.
            if (slot.object != nullptr) {
                RemoveOwnObject(slot);
                AddOwnObject(slot);
            } else if (slot.body != nullptr) {
                // A solid has no object of its own, so its whole body enters the broad phase
                // again.
                ReaddBody(*slot.body);
            }
        }
    }
    RebuildDirtyBodies();
    for (auto& body : bodies_) {
        SyncBody(*body);
    }
    // The second test catches colliders that joined or changed home in the loop above.
    if (staticsToo || !staticsSettled_) {
        bool settled = true;
        for (auto& slot : colliders_) {
            if (!slot->inWorld) {
                settled = false; // may join at any step
            } else if (slot->object != nullptr && slot->body == nullptr) {
                SyncOwnObject(*slot);
                // A collider counts as settled only when its shape and pose both match its
                // transform; a single one that does not keeps the full check going next time.
                settled = settled && !slot->shapeDirty &&
                          slot->seenChanges == slot->collider->transform().changeCount();
            }
        }
        staticsSettled_ = staticsSettled_ && settled;
    }
    // `SyncBody` may have rebuilt bodies, which leaves joints to build and retired shapes to free.
    RebuildDirtyBodies();
}

// The same sync without a step, for use when poses set by code must reach Bullet now. Exits are
// passed to `Flush` at the end, after all records are up to date.
void WorldState::SyncTransforms() {
    std::vector<PairEvent> exits;
    SyncPoses(exits);
    Flush(exits);
}

void WorldState::SyncBeforeStep(float seconds) {
    // Makes `Flush` hold back any exits that arise until the flag is cleared.
    preparingStep_ = true;
    std::vector<PairEvent> exits;
    SyncPoses(exits);
    for (auto& body : bodies_) {
        // Comes after the poses, because a rebuild may change the inertia that turns torque into
        // spin.
        IntegrateVelocities(*body, seconds);
    }
    pendingExits_.insert(pendingExits_.end(), std::make_move_iterator(exits.begin()),
                         std::make_move_iterator(exits.end()));
    preparingStep_ = false;
}

// With zero sub-steps allowed, Bullet advances by exactly `seconds`. The length is kept for
// `PublishDrawnPoses`, which needs it to extrapolate.
void WorldState::Step(float seconds) {
    // No sub-steps: one engine step is one Bullet step.
    world_->stepSimulation(seconds, 0, seconds);
    lastStepSeconds_ = seconds;
}

void WorldState::SyncAfterStep() {
    // Parents first, so that a body below another one is placed after the one above it.
    std::vector<std::pair<int, BodySlot*>> order;
    order.reserve(bodies_.size());
    for (auto& body : bodies_) {
        order.emplace_back(Depth(body->rigidbody->transform()), body.get());
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, slot] : order) {
        Rigidbody& rigidbody = *slot->rigidbody;
        Transform& transform = rigidbody.transform();
        btRigidBody& body = *slot->body;
        // The pose before this step becomes the starting point for interpolation, so it is saved
        // before the synced pose is replaced.
        slot->stepStartPosition = slot->syncedPosition;
        slot->stepStartRotation = slot->syncedRotation;
        if (rigidbody.isKinematic()) {
            // Without a move target a kinematic body's transform is already right, as it was the
            // source of the pose, and it is not written again.
            if (slot->movePosition || slot->moveRotation) {
                transform.SetPositionAndRotation(BodyPosition(*slot), BodyRotation(*slot));
                slot->movePosition.reset();
                slot->moveRotation.reset();
            }
            slot->stepVelocity = FromBt(body.getLinearVelocity());
        } else if (body.isActive()) {
            transform.SetPositionAndRotation(BodyPosition(*slot), BodyRotation(*slot));
            // Contacts and joints may have pushed the spin past the limit during the solve.
            const float maxSpin = rigidbody.maxAngularVelocity();
            const btVector3 spin = body.getAngularVelocity();
            if (spin.length2() > maxSpin * maxSpin) {
                body.setAngularVelocity(spin.normalized() * maxSpin);
            }
        }
        // Read back from the transform, which may round what was written. `SyncBody` would
        // otherwise take the difference for a move by code.
        slot->syncedPosition = transform.position();
        slot->syncedRotation = transform.rotation();
        // The step moved the body and its solids with it, none of them within the body.
        slot->seenChanges = transform.changeCount();
        for (ColliderSlot* solid : slot->solids) {
            solid->seenChanges = solid->collider->transform().changeCount();
        }
    }
}

// Sets where bodies are drawn between steps without changing their real pose. `stepFraction` is
// how far the frame is into the next step, from 0 to 1.
void WorldState::PublishDrawnPoses(float stepFraction) {
    for (auto& owned : bodies_) {
        BodySlot& slot = *owned;
        const Rigidbody& rigidbody = *slot.rigidbody;
        const RigidbodyInterpolation mode = rigidbody.interpolation();
        if (mode == RigidbodyInterpolation::None || slot.leaving) {
            continue;
        }
        Transform& transform = slot.rigidbody->transform();
        if (transform.position() != slot.syncedPosition ||
            transform.rotation() != slot.syncedRotation) {
            continue; // moved by code since the step: drawn where it is
        }
        if (mode == RigidbodyInterpolation::Interpolate) {
            // Going from x = 0 to x = 4 in the last step, a fraction of 0.25 draws the body at x =
            // 1.
            transform.SetDrawnPose(
                Vector3::Lerp(slot.stepStartPosition, slot.syncedPosition, stepFraction),
                Quaternion::Slerp(slot.stepStartRotation, slot.syncedRotation, stepFraction));
            continue;
        }
        // Time since the last step: a fraction of 0.5 with a step of 0.02 is 0.01 s, which at 10
        // m/s draws the body 0.1 m ahead.
        const float ahead = stepFraction * lastStepSeconds_;
        const Vector3 spin = FromBt(slot.body->getAngularVelocity());
        // The spin's length is the angular speed and its direction the axis. Near zero there is no
        // usable axis, so the rotation is then left as it is.
        const float degrees = spin.Magnitude() * ahead * Mathf::Rad2Deg;
        transform.SetDrawnPose(
            slot.syncedPosition + FromBt(slot.body->getLinearVelocity()) * ahead,
            degrees > 1e-6f
                ? (Quaternion::AngleAxis(degrees, spin) * slot.syncedRotation).Normalized()
                : slot.syncedRotation);
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void WorldState::AddJoint(ConfigurableJoint& joint) {
    if (joint.slot_ != nullptr) {
        return;
    }
    auto owned = std::make_unique<JointSlot>();
    owned->joint = &joint;
    joint.slot_ = owned.get();
    joint.world_ = this;
    JointSlot& slot = *owned;
    // Moving the owner does not move the `JointSlot`, so `slot` and the joint's pointer stay good.
    joints_.push_back(std::move(owned));
    BuildJoint(slot);
}

void WorldState::RemoveJoint(ConfigurableJoint& joint) {
    JointSlot* slot = joint.slot_;
    if (slot == nullptr) {
        return;
    }
    TearDownJoint(*slot);
    joint.slot_ = nullptr;
    joint.world_ = nullptr;
    std::erase_if(joints_, [slot](const auto& owned) { return owned.get() == slot; });
}

void WorldState::JointChanged(ConfigurableJoint& joint, bool resetRest) {
    JointSlot* slot = joint.slot_;
    if (slot == nullptr) {
        return;
    }
    // Forgetting the rest pose makes `BuildJoint` measure it again from where the bodies are now.
    // Otherwise the stored one is used, so that repeated rebuilds do not let the joint drift.
    if (resetRest) {
        slot->restKnown = false;
    }
    TearDownJoint(*slot);
    BuildJoint(*slot);
}

void WorldState::TearDownJoint(JointSlot& slot) {
    if (slot.constraint != nullptr) {
        // The Bullet world holds a plain pointer to the constraint, so it has to let go before the
        // constraint is destroyed.
        world_->removeConstraint(slot.constraint.get());
        slot.constraint.reset();
    }
    slot.bodyA = nullptr;
    slot.bodyB = nullptr;
}

void WorldState::TearDownJointsOf(const btRigidBody* body) {
    for (auto& joint : joints_) {
        if (joint->constraint != nullptr && (joint->bodyA == body || joint->bodyB == body)) {
            TearDownJoint(*joint);
        }
    }
}

// Builds the constraint when both sides are ready and returns without one when they are not. A
// null `constraint` marks the joint as waiting, and the loops over `joints_` try it again.
void WorldState::BuildJoint(JointSlot& slot) {
    ConfigurableJoint& joint = *slot.joint;
    const Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
    if (own == nullptr || own->slot_ == nullptr || own->slot_->leaving) {
        return; // waits for its body
    }
    const Rigidbody* other = joint.connectedBody_.Get();
    // `connected` remembers that there was a second body. It separates a joint whose partner is
    // gone from one that was tied to the world from the start.
    if (other == own || (slot.restKnown && slot.connected && other == nullptr)) {
        return; // joined to itself, or its connected body was destroyed
    }
    if (other != nullptr && (other->slot_ == nullptr || other->slot_->leaving)) {
        return; // waits for the connected body
    }
    BodySlot& a = *own->slot_;
    const Vector3 positionA = BodyPosition(a);
    const Quaternion rotationA = BodyRotation(a);
    // The anchor is in the object's scaled frame: (1, 0, 0) at scale (2, 1, 1) lies 2 m from the
    // object.
    const Vector3 anchorWorld =
        positionA + rotationA * Vector3::Scale(own->transform().lossyScale(), joint.anchor_);

    const BodySlot* b = other != nullptr ? other->slot_ : nullptr;
    // Without a second body the world takes its place, at the origin with no rotation and a scale
    // of 1.
    const Vector3 positionB = b != nullptr ? BodyPosition(*b) : Vector3::Zero;
    const Quaternion rotationB = b != nullptr ? BodyRotation(*b) : Quaternion::Identity;
    const Vector3 scaleB = b != nullptr ? other->transform().lossyScale() : Vector3::One;
    // Measured on the first build and then kept, so a joint rebuilt while it is bent does not take
    // the bent pose for its rest.
    if (!slot.restKnown) {
        slot.restRotation = (rotationB.Inverse() * rotationA).Normalized();
        if (joint.autoConfigure_) {
            const Vector3 local = rotationB.Inverse() * (anchorWorld - positionB);
            // An axis scaled to zero gives 0 here and not infinity.
            const auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
            joint.connectedAnchor_ = {divide(local.x, scaleB.x), divide(local.y, scaleB.y),
                                      divide(local.z, scaleB.z)};
        }
        slot.restKnown = true;
        slot.connected = other != nullptr;
    }
    // Bullet measures frames from the centre of mass: an anchor 1 m above the object whose centre
    // of mass is at 0.4 m gets 0.6.
    const btTransform frameA(
        btQuaternion::getIdentity(),
        ToBt(rotationA.Inverse() * (anchorWorld - positionA) - a.centerOfMass));
    const Vector3 anchorB = Vector3::Scale(scaleB, joint.connectedAnchor_);
    const Vector3 originB = b != nullptr ? anchorB - b->centerOfMass : joint.connectedAnchor_;
    // Holding the rest rotation on this side makes the two frames line up in the rest pose, so all
    // angles are measured from there.
    const btTransform frameB(ToBt(slot.restRotation), ToBt(originB));

    // Bullet's shared fixed body stands for the world.
    btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
    slot.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, bodyB, frameA, frameB, RO_XYZ);
    btGeneric6DofSpring2Constraint& constraint = *slot.constraint;
    const float linear = std::fabs(joint.linearLimit_);
    // Axes 0 to 2 are movement along x, y and z, and 3 to 5 are rotation about them.
    for (int axis = 0; axis < 6; ++axis) {
        float low = 0.0f;
        float high = 0.0f;
        switch (joint.motion_[static_cast<std::size_t>(axis)]) {
        // Both limits stay 0, which holds the axis at its rest value.
        case JointMotion::Locked:
            break;
        case JointMotion::Free:
            low = 1.0f; // a lower limit above the upper one frees the axis
            high = -1.0f;
            break;
        case JointMotion::Limited:
            if (axis < 3) {
                low = -linear;
                high = linear;
            } else if (axis == 3) {
                // Sorted, because swapped limits would put the lower above the upper, which frees
                // the axis. Limits of 30 and -10 degrees become -10 to 30.
                low = Radians(std::min(joint.lowAngularXLimit_, joint.highAngularXLimit_));
                high = Radians(std::max(joint.lowAngularXLimit_, joint.highAngularXLimit_));
            } else {
                const float limit =
                    std::fabs(axis == 4 ? joint.angularYLimit_ : joint.angularZLimit_);
                // With the RO_XYZ order the middle angle cannot be told apart cleanly at 90
                // degrees, so it is kept below that: a limit of 120 becomes 89.
                high = Radians(axis == 4 ? std::min(limit, 89.0f) : limit);
                low = -high;
            }
            break;
        }
        constraint.setLimit(axis, low, high);
    }
    // Bullet's second argument turns collisions between the joined bodies off, hence the negation.
    world_->addConstraint(&constraint, !joint.enableCollision_);
    // Noted so that `TearDownJointsOf` can find the joint by either body. A joint to the world
    // leaves `bodyB` null.
    slot.bodyA = a.body.get();
    slot.bodyB = b != nullptr ? b->body.get() : nullptr;
    // Sleeping bodies would not feel the new constraint until something else woke them.
    a.body->activate(true);
    if (b != nullptr) {
        b->body->activate(true);
    }
}

} // namespace engine::detail
