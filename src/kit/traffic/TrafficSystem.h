#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/TagsAndLayers.h"
#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/TrafficModel.h"
#include "kit/traffic/TrafficSettings.h"
#include "kit/traffic/ViewVolume.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class BoxCollider;
class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace kit::traffic {

/// AI traffic around the player: a pool of cars that drive the lanes of a road network, keep
/// their lane and a safe gap, brake for the car ahead and for the player, appear only out of
/// the player's view and are recycled around the player.
///
/// Cars within `TrafficSettings::rigidDistance` of the player are dynamic rigid bodies steered
/// by pure pursuit and driven by the car-following model (so the player really hits them and
/// can push them); further cars move along their lanes by the model alone, without physics.
/// Car objects are children of this component's object, created by the car factory.
///
/// A rigid car struck hard (its velocity changed by more than `TrafficSettings::knockSpeed` in
/// one step) is knocked: a free body under gravity that rolls, spins and slides to rest, while
/// the model holds it as a stopped car in its lane, which the others pass. Settled upright on
/// its lane, it drives on; otherwise it is recycled once out of the player's view.
///
/// Switching the component off hides every car and takes it off the road; switching it on
/// again places them anew. A vehicle count of 0 leaves the road empty.
class TrafficSystem final : public engine::Component {
public:
    /// Makes one traffic car for template `variant` (0 .. variantCount-1) and returns its root
    /// object, or null when the template fails. The car's origin is on the ground at its centre,
    /// facing +z; the system re-parents it, and adds a rigid body and a box collider when it
    /// has none.
    using CarFactory = std::function<engine::GameObject*(engine::Engine& engine, int variant)>;

    static constexpr std::string_view kPlayerTag = kit::tag::kPlayer;

    TrafficSystem();
    ~TrafficSystem() override;

    /// Size of the pool, clamped to [0, settings.maxVehicleCount] (a larger count with an error
    /// line; a negative one is refused with an error line). Takes effect in the next frame.
    void SetVehicleCount(int count);
    int vehicleCount() const { return count_; }

    /// The car templates; without one (or when it fails) cars are plain boxes.
    void SetCarFactory(CarFactory factory, int variantCount = 1);

    /// The lanes to drive on; cars on the road are taken off and placed anew.
    void SetNetwork(RoadNetwork network);
    const RoadNetwork& network() const { return *network_; }

    /// Restarts the random source (the same seed gives the same traffic).
    void SetSeed(std::uint64_t seed);
    /// The seed every traffic system of `engine` created from now on starts with (the run's
    /// seed), unless given its own.
    static void SetDefaultSeed(engine::Engine& engine, std::uint64_t seed);

    /// The player's car; when missing, the object tagged "Player" is looked up each time.
    engine::Ref<engine::Transform> player;
    TrafficSettings settings;

    // ---- State, for the game's tools and tests ----
    /// The pool (one object per car, on the road or waiting).
    int poolSize() const { return static_cast<int>(slots_.size()); }
    /// The car object of pool entry `index`, or null when out of range.
    engine::GameObject* carObject(int index) const;
    /// Whether pool entry `index` is on the road.
    bool onRoad(int index) const;
    /// Whether pool entry `index` is a rigid body right now.
    bool rigid(int index) const;
    /// Whether pool entry `index` was knocked and has not driven on since.
    bool knocked(int index) const;
    long long knockCount() const { return knocks_; }
    /// The point of pool entry `index`'s way `distance` metres ahead of its centre, along its
    /// lane and the one it takes next; none while it is off the road.
    std::optional<engine::Vector3> WayAhead(int index, float distance) const;
    int activeCarCount() const;
    int rigidCarCount() const;
    long long spawnCount() const { return spawns_; }
    long long recycleCount() const { return recycles_; }
    const TrafficModel& model() const { return *model_; }
    /// For tools and tests that move or hold cars: keep the number of cars as it is.
    TrafficModel& model() { return *model_; }
    /// The view used for spawning and recycling, as of the last frame.
    const ViewVolume& view() const { return view_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Slot {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Rigidbody> body;
        std::vector<engine::Ref<engine::Collider>> colliders;
        bool rigid = false;
        float yaw = 0.0f;          // degrees, while rigid
        LaneSpline::Cursor cursor; // where its lane was last looked up
        float heldSeconds = 0.0f;  // at a crawl behind something that does not move
        // The box the system gave it (none when its template brought colliders).
        engine::Ref<engine::BoxCollider> box;
        engine::Vector3 drivenVelocity; // as set before the last physics step
        bool driven = false;            // whether it was set there
        bool knocked = false;
        float restSeconds = 0.0f; // knocked and at rest
    };
    // A lane within spawning reach, and where the player is along it.
    struct LaneView {
        int lane = -1;
        float s = 0.0f;
    };

    engine::Transform* ResolvePlayer();
    bool Anchor(engine::Vector3& position);
    void ResizePool();
    engine::GameObject* CreateCar(int variant);
    void Adopt(Slot& slot, engine::GameObject& car);
    void TakeOff(int index);
    void SetRigid(int index, bool rigid);
    void Drive(Slot& slot);
    void Knock(int index);
    void TrackKnocked(int index, float dt);
    void Recycle(const engine::Vector3& anchor);
    void Spawn(const engine::Vector3& anchor);
    bool TrySpawn(int index, const engine::Vector3& anchor, bool aheadOnly);
    bool Overlaps(const engine::Vector3& position, const engine::Vector3& direction,
                  int ignore) const;
    void UpdateObstacles();
    void TrackRigid(int index);
    void DriveRigid(int index, float dt);
    void PlaceKinematic(int index);
    void UpdateHeld(int index, float dt);
    engine::Vector3 PointAhead(const ModelCar& car, float distance) const;
    void ResetRoad();

    std::unique_ptr<RoadNetwork> network_;
    std::unique_ptr<TrafficModel> model_;
    std::vector<Slot> slots_;
    engine::Random random_;
    bool seeded_ = false; // by `SetSeed`, over the engine's default
    CarFactory factory_;
    int variants_ = 1;
    int count_ = 0;
    ViewVolume view_;
    std::int64_t playerSearchFrame_ = -1;
    std::vector<LaneView> laneViews_;
    engine::Vector3 playerVelocity_;
    engine::Vector3 lastPlayerPosition_;
    bool havePlayerPosition_ = false;
    bool reportedNonFinite_ = false;
    long long spawns_ = 0;
    long long recycles_ = 0;
    long long knocks_ = 0;
};

} // namespace kit::traffic
