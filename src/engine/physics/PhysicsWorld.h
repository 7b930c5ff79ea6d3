#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Engine;
class GameObject;

namespace detail {
class WorldState;
} // namespace detail

/// Phase of a contact or trigger overlap.
enum class ContactPhase { Enter, Stay, Exit };
using TriggerPhase = ContactPhase;

/// The physics world of one engine: rigid bodies, colliders, joints, queries and the contact
/// and trigger callbacks.
///
/// The engine calls `Simulate` once per fixed step, after the components' physics-step
/// handlers. A step takes over poses that code set on transforms, advances the simulation by
/// exactly one step, writes dynamic bodies' poses back, then delivers trigger callbacks and
/// then contact callbacks (enter, stay, exit each) to the components of both sides: the
/// collider's object, and its rigid body's object when that is another one. Disabled
/// components receive them; components of hidden objects do not.
///
/// When a touching collider leaves the world (disabled, hidden, destroyed, or moved to
/// another body) its exits are delivered at that moment, while both sides still exist; exits
/// caused inside a step come with that step's callbacks.
///
/// Queries see collider poses as of the last step (or `SyncTransforms`), colliders that joined
/// or left since, and objects' current layers. A layer mask has bit n set for layer n.
class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but "ignore raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the simulation by one fixed step and delivers contact and trigger callbacks.
    void Simulate(float seconds);
    /// Sets the drawn pose (see `Transform::SetDrawnPose`) of every body that smooths its
    /// motion, for a frame `stepFraction` (0..1) of a step past the last step: an interpolating
    /// body is drawn that far between its poses before and after the last step, an
    /// extrapolating one that far ahead along its velocity. A body moved by code since the last
    /// step is drawn where it is.
    void PublishDrawnPoses(float stepFraction);

    /// Metres per second squared (default (0, -9.81, 0)).
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);

    // ---- Collision filtering ----
    /// Stops (or restores) contacts and trigger overlaps between two layers (0-31; others are
    /// refused with an error line).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Stops (or restores) contacts and overlaps between two particular colliders, for as
    /// long as both exist.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // ---- Queries ----
    /// Whether queries report triggers when they say `UseGlobal` (default true).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// The nearest collider along the ray within `maxDistance`; `direction` need not be unit
    /// length (a zero one hits nothing). A ray starting inside a collider does not hit it.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// The nearest collider on the segment from `start` to `end`.
    bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    bool Linecast(const Vector3& start, const Vector3& end,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Sweeps a sphere of `radius` along the ray; the first collider it would touch. Colliders
    /// the sphere already overlaps at `origin` are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    /// Colliders touching or inside the sphere, in the order they joined the world.
    std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    /// Pushes poses set on transforms since the last step into the world now, so that
    /// queries see them (a step does this by itself).
    void SyncTransforms();

    // ---- Synthetic callbacks (playtest driver) ----
    /// Delivers contact callbacks between two objects as if their colliders touched: each
    /// side's components (and its rigid body's object) get a Collision about the other, with
    /// one contact midway between the objects, normal from the other toward the receiver, and
    /// relative velocity from their rigid bodies. The world's own contact state is untouched.
    void InjectContact(GameObject& a, GameObject& b, ContactPhase phase);
    /// Delivers trigger callbacks: the trigger's side gets the other's collider and the other
    /// side the trigger's. Each object must have a collider on itself or its children;
    /// otherwise nothing is delivered, an error line is written and false returned.
    bool InjectTrigger(GameObject& trigger, GameObject& other, TriggerPhase phase);

private:
    friend class Collider;
    friend class ConfigurableJoint;
    friend class Rigidbody;

    detail::WorldState& state() const { return *state_; }

    std::unique_ptr<detail::WorldState> state_;
};

} // namespace engine
