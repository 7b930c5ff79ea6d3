#pragma once

// The physics world's internals: the Bullet world and the records that tie components to
// Bullet objects. Only the physics module's own sources include this header.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class CollisionMesh;
class Component;
class ConfigurableJoint;
class Engine;
class GameObject;
class Rigidbody;

namespace detail {

struct BodySlot;
struct ColliderSlot;
class WorldState;

/// What a collider's `Describe` reports: its kind and local dimensions.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    std::shared_ptr<const CollisionMesh> mesh; // the same triangles, with their shared tree
    bool convex = false;
};

/// The user pointer of every Bullet collision object: a body's compound (collider null; the
/// child index picks the collider) or one collider's own object (body: the one it rides with).
struct ObjectTag {
    BodySlot* body = nullptr;
    ColliderSlot* collider = nullptr;
};

/// A registered collider: its Bullet shape, and where it is in the world.
struct ColliderSlot {
    WorldState* world = nullptr;
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    bool watching = false; // a static collider: its transform reports its changes

    BodySlot* body = nullptr; // the body it rides with; null when static
    int childIndex = -1;      // in the body's compound (solid colliders of a body)
    ObjectTag tag;            // for its own collision object

    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // static and trigger colliders
    float volume = 0.0f;
    bool shapeDirty = true;
    bool builtAsHull = false;
    Vector3 shapeScale; // the scale the shape was built for

    // Pose last pushed into Bullet: relative to the body for a body's solid collider,
    // otherwise the world pose of the shape's centre.
    Vector3 position;
    Quaternion rotation;
    // The transform's change count when that pose was taken: while it holds, nothing moved the
    // collider (a body's own move, written back by the step, counts as seen for its solids).
    std::uint64_t seenChanges = 0;
    // The transform's hierarchy change count when the body it rides with was last found.
    std::uint64_t seenHierarchy = 0;
};

/// A rigid body in the world.
struct BodySlot {
    WorldState* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    ObjectTag tag;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool leaving = false;
    bool structureDirty = true;

    std::vector<ColliderSlot*> solids; // index = child index in the compound
    std::vector<ColliderSlot*> triggers;

    Vector3 centerOfMass; // local, unscaled: where the Bullet body's origin sits on the object
    // The transform's world pose as last synchronised with the body, and its change count then.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    std::uint64_t seenChanges = 0;
    // Its pose as the last step found it, for drawing between the two.
    Vector3 stepStartPosition;
    Quaternion stepStartRotation;

    // Accumulated for the next step, in world axes.
    Vector3 force;
    Vector3 acceleration;
    Vector3 torque;
    Vector3 angularAcceleration;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 stepVelocity; // the velocity it entered the last step with
};

/// A joint in the world (built or waiting for its bodies).
struct JointSlot {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr; // null: attached to the world
    bool dirty = true;
    bool restKnown = false;
    bool connected = false;  // the rest pose was taken against a connected body
    Quaternion restRotation; // joint frame relative to the connected body (or world)
};

/// Two colliders by id, the smaller first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

/// A pair that touched (or overlapped) in the last step.
struct Touch {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    bool trigger = false;
};

/// One callback to deliver for a pair.
struct PairEvent {
    PairKey key;
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    Vector3 velocityA;
    Vector3 velocityB;
    std::vector<ContactPoint> contacts; // as side a sees them
    bool checkTouching = false;         // skip if the pair ended during the dispatch
};

/// The Bullet world and everything the physics module tracks.
class WorldState {
public:
    explicit WorldState(Engine& engine);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    Engine& engine() const { return engine_; }
    btDiscreteDynamicsWorld& bullet() const { return *world_; }

    // ---- Registration (called by the components' hooks) ----
    void AddCollider(Collider& collider);
    /// `deliverExits` is false only from destructors, where no callback may run.
    void RemoveCollider(Collider& collider, bool deliverExits = true);
    void ForgetCollider(Collider& collider); // destroy: also drops its ignore pairs
    void ColliderShapeChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool deliverExits = true);
    void BodyKinematicChanged(Rigidbody& body);
    void BodyMassChanged(Rigidbody& body);
    void BodyConstraintsChanged(Rigidbody& body);
    void BodyShapeChanged(Rigidbody& body);  // centre of mass set or reset
    void BodyFilterChanged(Rigidbody& body); // the layers it excludes
    /// The layer matrix or the ignored pairs changed: every object is paired afresh.
    void FilterChanged();
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void JointChanged(ConfigurableJoint& joint, bool resetRest);

    // ---- Bodies ----
    void TeleportBody(BodySlot& slot, const Vector3& position, const Quaternion& rotation);
    Vector3 BodyPosition(const BodySlot& slot) const;
    Quaternion BodyRotation(const BodySlot& slot) const;
    static Vector3 LinearFactor(const Rigidbody& body);
    static Vector3 AngularFactor(const Rigidbody& body);

    // ---- Stepping ----
    void SyncBeforeStep(float seconds);
    void Step(float seconds);
    void SyncAfterStep();
    void PublishDrawnPoses(float stepFraction);
    void SyncTransforms();
    /// Takes over what code changed on transforms, colliders and bodies since the last step.
    void SyncPoses(std::vector<PairEvent>& exits);

    // ---- Filtering ----
    bool MayInteract(const ColliderSlot& a, const ColliderSlot& b) const;
    bool PairAllowed(const ObjectTag& a, const ObjectTag& b) const;
    std::array<std::uint32_t, 32> layerMasks; // bit b of entry a: layers a and b meet
    std::set<PairKey> ignoredPairs;
    bool queriesHitTriggers = true;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // ---- Contacts (Contacts.cpp) ----
    void GatherAndDispatch();
    void Deliver(const PairEvent& event);
    /// Trigger callbacks to the receiver's object and, when it is another one, its body's.
    void DeliverTrigger(GameObject& receiver, Rigidbody* receiverBody, Collider& other,
                        ContactPhase phase);
    /// Contact callbacks to the receiver's object and, when it is another one, its body's.
    void DeliverCollision(GameObject& receiver, Rigidbody* receiverBody, const Collision& collision,
                          ContactPhase phase);
    /// Ends every pair of the collider; the exits go to `out`.
    void EndPairs(const ColliderSlot& slot, std::vector<PairEvent>& out);
    /// Delivers now, or with the step's callbacks while a step is being prepared.
    void Flush(std::vector<PairEvent>& exits);

    // ---- Lookups ----
    static ColliderSlot* ColliderAt(const btCollisionObject* object, int index);
    BodySlot* FindBody(const Collider& collider) const;
    const std::vector<std::unique_ptr<ColliderSlot>>& colliders() const { return colliders_; }

private:
    float lastStepSeconds_ = 0.0f; // for extrapolated poses
    // Placement of colliders in the world.
    void Attach(ColliderSlot& slot);
    void Detach(ColliderSlot& slot, std::vector<PairEvent>& exits);
    void Rehome(ColliderSlot& slot, std::vector<PairEvent>& exits);
    static void Watch(ColliderSlot& slot, bool watch);
    bool BuildShape(ColliderSlot& slot);
    void AddOwnObject(ColliderSlot& slot);
    void RemoveOwnObject(ColliderSlot& slot);
    void WakeTouching(const btCollisionObject& object);
    void RebuildBody(BodySlot& slot);
    void RebuildDirtyBodies();
    void UpdateMass(BodySlot& slot);
    void AddBodyToWorld(BodySlot& slot);
    void ReaddBody(BodySlot& slot);
    void RemoveBodyFromWorld(BodySlot& slot);
    void SyncBody(BodySlot& slot);
    void SyncOwnObject(ColliderSlot& slot);
    void IntegrateVelocities(BodySlot& slot, float seconds);

    // Joints.
    void BuildJoint(JointSlot& slot);
    void TearDownJoint(JointSlot& slot);
    void TearDownJointsOf(const btRigidBody* body);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_; // in the order they registered
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<JointSlot>> joints_;
    std::map<PairKey, Touch> touching_;
    std::vector<PairEvent> pendingExits_; // caused while a step was being prepared
    // Shapes replaced while a compound may still point at them; freed after the rebuild.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btStridingMeshInterface>> retiredMeshes_;
    bool preparingStep_ = false;
    // Static colliders are looked at only when the engine's watched changes moved on since the
    // last pass over them, or when that pass left one of them unsettled.
    std::uint64_t seenWatchedChanges_ = 0;
    bool staticsSettled_ = false;
};

/// Whether the object and all its parents are shown (also while a hide is spreading).
bool Visible(const GameObject& object);

} // namespace detail
} // namespace engine
