/*
 * Keeps a pool of traffic cars around the player, each moved by the lane model alone or, close to
 * the player, as a rigid body steered along its lane. Each frame the pool is brought to its wanted
 * size, then cars out of use are taken off the road and waiting ones are placed again, both out of
 * sight. Each physics step first reads the rigid bodies back into the model, then steps the model,
 * then writes the result out as poses or velocities. A pool index means the same car in `slots_`
 * and in the model's car vector, so both must grow and shrink together. One random generator
 * serves car variants, spawns and junction choices, so a changed order of draws changes the whole
 * run.
 */
#include "kit/traffic/TrafficSystem.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace kit::traffic {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The seed of one engine's traffic systems.
struct DefaultTrafficSeed {
    // Used until another seed is set; the constructor starts from it too, since no engine is known
    // at that point.
    std::uint64_t seed = 0x5EED7AFF1Cu;
};

// Returns a reference into the engine's services: `SetDefaultSeed` writes through it, and `Awake`
// reads it.
std::uint64_t& DefaultSeed(engine::Engine& engine) {
    return engine.services().Get<DefaultTrafficSeed>().seed;
}
// Height of a car's middle above its origin, for the view test.
constexpr float kCarMiddle = 0.7f;
// The default car's body: it starts this high, so it clears the road.
constexpr float kDefaultClearance = 0.2f;
// On top of the clearance this gives a box from 0.2 m to 1.5 m above the origin, with its middle
// at 0.85 m.
constexpr float kDefaultBodyHeight = 1.3f;
// A knocked car's box reaches down to the ground, so that it rests where its wheels would, and
// its weight sits lower than the box's middle.
constexpr float kKnockedCentreOfMass = 0.55f;
// A knocked car at rest this long has settled.
constexpr float kSettleSeconds = 1.5f;
// Both limits must hold at once: a car that spins on the spot is not at rest, nor is one that
// slides without turning.
constexpr float kRestSpeed = 0.3f;   // m/s
constexpr float kRestTurning = 0.3f; // rad/s
// A knocked car this far below its lane has left the world.
constexpr float kFallenDepth = 20.0f;
// How fast a rigid car pulls back to the height of its lane.
constexpr float kHeightResponse = 10.0f;
// About 34 degrees. With a wheelbase of 2.6 m the tightest turn has a radius of 2.6 / tan(0.6),
// about 3.8 m.
constexpr float kMaxSteer = 0.6f; // radians
// A player slower than this has no "ahead".
constexpr float kMovingSpeed = 2.0f;
// Free space around a footprint at a spawn.
constexpr float kFootprintMargin = 0.5f;

// One NaN or infinite component is enough to fail the whole vector.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Degrees around the vertical, 0 along +Z and 90 along +X; the height of the direction plays no
// part.
float YawOf(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

// The inverse of `YawOf`: 90 degrees gives (1, 0, 0). The result is level and of unit length.
Vector3 Heading(float yawDegrees) {
    const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

// Separating-axis test of two car footprints on the ground plane.
bool FootprintsOverlap(const Vector3& pa, const Vector3& da, float halfLengthA, float halfWidthA,
                       const Vector3& pb, const Vector3& db, float halfLengthB, float halfWidthB) {
    // A direction that points straight up or down has nothing left once flattened; the fallback
    // keeps the axes from becoming zero vectors, on which every test would find an overlap.
    const auto flat = [](const Vector3& d) {
        const Vector3 f = Vector3(d.x, 0.0f, d.z).Normalized();
        return f == Vector3::Zero ? Vector3::Forward : f;
    };
    const Vector3 fa = flat(da), fb = flat(db);
    const Vector3 ra = Vector3::Cross(Vector3::Up, fa), rb = Vector3::Cross(Vector3::Up, fb);
    const Vector3 offset(pb.x - pa.x, 0.0f, pb.z - pa.z);
    // Two rectangles are apart exactly when they are apart along one of their four side
    // directions. For parallel cars with half widths 1.4 and 0.9, a sideways offset of 2.4 exceeds
    // 2.3 and separates them; at exactly 2.3 they still count as overlapping.
    for (const Vector3& axis : {fa, ra, fb, rb}) {
        const float reachA = halfLengthA * std::fabs(Vector3::Dot(fa, axis)) +
                             halfWidthA * std::fabs(Vector3::Dot(ra, axis));
        const float reachB = halfLengthB * std::fabs(Vector3::Dot(fb, axis)) +
                             halfWidthB * std::fabs(Vector3::Dot(rb, axis));
        if (std::fabs(Vector3::Dot(offset, axis)) > reachA + reachB) {
            return false;
        }
    }
    return true;
}

} // namespace

// The model refers to the network, so the network has to be built first.
TrafficSystem::TrafficSystem()
    : network_(std::make_unique<RoadNetwork>()),
      model_(std::make_unique<TrafficModel>(*network_, settings.idm)),
      random_(DefaultTrafficSeed{}.seed) {}

TrafficSystem::~TrafficSystem() = default;

// Only stores the wish; the next `Update` creates or destroys the cars. A negative count changes
// nothing, while 150 with a limit of 100 becomes 100.
void TrafficSystem::SetVehicleCount(int count) {
    if (count < 0) {
        log().Error("TrafficSystem: vehicle count " + std::to_string(count) +
                    " refused; it stays " + std::to_string(count_));
        return;
    }
    const int limit = std::max(0, settings.maxVehicleCount);
    if (count > limit) {
        log().Error("TrafficSystem: vehicle count " + std::to_string(count) +
                    " is more than the pool holds; using " + std::to_string(limit));
        count = limit;
    }
    count_ = count;
}

// Affects only cars created from now on; those already in the pool stay as they are. At least one
// variant is kept, so that the draw in `ResizePool` has a range to pick from. An empty factory
// means default cars.
void TrafficSystem::SetCarFactory(CarFactory factory, int variantCount) {
    factory_ = std::move(factory);
    variants_ = std::max(1, variantCount);
}

// Cars leave the road first, because their lane numbers mean nothing on the new network. The model
// entries move over whole, so pool indices still match the slots.
void TrafficSystem::SetNetwork(RoadNetwork network) {
    ResetRoad();
    auto fresh = std::make_unique<RoadNetwork>(std::move(network));
    // Built on the heap object that `network_` will own; moving the pointer later does not move
    // the network, so the model's reference to it holds.
    auto model = std::make_unique<TrafficModel>(*fresh, settings.idm);
    model->cars() = std::move(model_->cars());
    // The old model goes before the old network, since it must not outlive the network it refers
    // to.
    model_ = std::move(model);
    network_ = std::move(fresh);
    // These hold lane numbers of the old network.
    laneViews_.clear();
}

void TrafficSystem::Awake() {
    // The engine is known only from here on; a seed set while the scene was built stays.
    if (!seeded_) {
        random_ = engine::Random(DefaultSeed(engine()));
    }
}

// Restarts the sequence of draws, even in the middle of a run, and marks the system so that
// `Awake` does not replace the generator.
void TrafficSystem::SetSeed(std::uint64_t seed) {
    random_ = engine::Random(seed);
    seeded_ = true;
}

// Reaches only the systems of this engine that wake later and have no seed of their own; a running
// generator is not touched.
void TrafficSystem::SetDefaultSeed(engine::Engine& engine, std::uint64_t seed) {
    DefaultSeed(engine) = seed;
}

// Null for an index outside the pool, and also when the slot's object no longer exists.
GameObject* TrafficSystem::carObject(int index) const {
    if (index < 0 || index >= poolSize()) {
        return nullptr;
    }
    return slots_[static_cast<std::size_t>(index)].object.Get();
}

bool TrafficSystem::onRoad(int index) const {
    return index >= 0 && index < poolSize() &&
           model_->cars()[static_cast<std::size_t>(index)].lane >= 0;
}

// Empty for a car that is waiting in the pool: `PointAhead` looks up the car's lane and so needs a
// valid one.
std::optional<Vector3> TrafficSystem::WayAhead(int index, float distance) const {
    if (!onRoad(index) || network_ == nullptr) {
        return std::nullopt;
    }
    return PointAhead(model_->cars()[static_cast<std::size_t>(index)], distance);
}

bool TrafficSystem::rigid(int index) const {
    return onRoad(index) && slots_[static_cast<std::size_t>(index)].rigid;
}

// Goes through `rigid`, which goes through `onRoad`, so the index is checked before the slot is
// read and a waiting car is not reported as knocked.
bool TrafficSystem::knocked(int index) const {
    return rigid(index) && slots_[static_cast<std::size_t>(index)].knocked;
}

int TrafficSystem::activeCarCount() const {
    int count = 0;
    for (int i = 0; i < poolSize(); ++i) {
        count += onRoad(i) ? 1 : 0;
    }
    return count;
}

int TrafficSystem::rigidCarCount() const {
    int count = 0;
    for (int i = 0; i < poolSize(); ++i) {
        count += rigid(i) ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// The player

engine::Transform* TrafficSystem::ResolvePlayer() {
    // Looked up at most once a frame while missing: the player's car may come later.
    const std::int64_t frame = engine().time().frameCount();
    // Several physics steps can fall into one frame; the stored frame number lets only the first
    // of them search by tag.
    if (!player && frame != playerSearchFrame_) {
        playerSearchFrame_ = frame;
        if (GameObject* found = engine().FindWithTag(kPlayerTag)) {
            player = &found->transform();
        }
    }
    return player.Get();
}

// When it returns false, `position` is left as it was. The physics step then treats each car as
// infinitely far away, and `Update` places nothing.
bool TrafficSystem::Anchor(Vector3& position) {
    if (engine::Transform* target = ResolvePlayer()) {
        position = target->position();
        return true;
    }
    // No player (a scene without a car): traffic gathers around the view instead.
    if (engine::Camera* camera = engine::Camera::Main(engine())) {
        position = camera->transform().position();
        return true;
    }
    return false;
}

// Builds the list anew each step, so a player that is gone or has left the road also vanishes from
// the model: an empty list replaces the old one.
void TrafficSystem::UpdateObstacles() {
    std::vector<Obstacle> obstacles;
    engine::Transform* target = player.Get();
    if (target != nullptr) {
        const Vector3 position = target->position();
        if (const auto* body = target->gameObject().GetComponentInParent<engine::Rigidbody>();
            body != nullptr && body->isActiveAndEnabled()) {
            // The body's own velocity wins. Without an enabled body, the estimate that `Update`
            // made from two frames' positions stays in use.
            playerVelocity_ = body->velocity();
        }
        for (int id = 0; id < network_->laneCount(); ++id) {
            const Lane& lane = network_->lane(id);
            // For a lane 3.5 m wide and a player 1.8 m wide this is 1.75 + 0.45 = 2.2 m. A player
            // on the line between two such lanes is 1.75 m from both centres and so becomes an
            // obstacle in both.
            const float reach = 0.5f * lane.width + 0.25f * settings.playerWidth;
            // A cheap test against the lane's bounds, so that the projection runs only for lanes
            // the player could be on.
            if (!NearBox(position, lane.spline.boundsMin(), lane.spline.boundsMax(), reach)) {
                continue;
            }
            const float s = lane.spline.Project(position);
            if (Vector3::Distance(lane.spline.Position(s), position) <= reach) {
                const float along = Vector3::Dot(playerVelocity_, lane.spline.Tangent(s));
                obstacles.push_back({id, s, along, settings.playerLength});
            }
        }
    }
    model_->SetObstacles(std::move(obstacles));
}

// ---------------------------------------------------------------------------------------------
// The pool

GameObject* TrafficSystem::CreateCar(int variant) {
    // Stays null whenever the template gives nothing usable, which leads to the default car below;
    // the caller dereferences the result without a check.
    GameObject* car = nullptr;
    if (factory_) {
        // A template that throws a standard exception is treated like one that returned nothing,
        // so the pool still gets its car.
        try {
            car = factory_(engine(), variant);
        } catch (const std::exception& error) {
            log().Error(std::string("TrafficSystem: car template ") + std::to_string(variant) +
                        " failed: " + error.what());
            car = nullptr;
        }
        if (car == nullptr || !car->Alive()) {
            log().Error("TrafficSystem: car template " + std::to_string(variant) +
                        " did not load; using the default car");
            car = nullptr;
        }
    }
    if (car == nullptr) {
        car = engine().CreateObject("TrafficCar");
        car->SetActive(false);
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->SetSize({settings.carWidth, kDefaultBodyHeight, settings.carLength});
        box->SetCenter({0.0f, kDefaultClearance + 0.5f * kDefaultBodyHeight, 0.0f});
    }
    return car;
}

// Brings a new car into the waiting state: inactive, parented to this system, with body and
// colliders disabled. `TrySpawn` activates it later and `SetRigid` enables its physics.
void TrafficSystem::Adopt(Slot& slot, GameObject& car) {
    car.SetActive(false);
    car.transform().SetParent(&transform(), true);
    if (car.CompareTag(kPlayerTag)) {
        // The player is found by this tag; a traffic car must never be taken for it.
        log().Warning("TrafficSystem: a traffic car was tagged \"Player\"; untagged");
        car.SetTag(std::string(GameObject::kUntagged));
    }
    // A template's own body keeps its mass; `carMass` applies only to a body added here.
    auto* body = car.GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        body = car.AddComponent<engine::Rigidbody>();
        body->SetMass(settings.carMass);
    }
    // Stepped at the physics rate, a car beside the player would judder at the frame rate.
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetEnabled(false);
    slot.object = &car;
    slot.body = body;
    slot.colliders.clear();
    slot.box = nullptr;
    for (engine::Collider* collider : car.GetComponentsInChildren<engine::Collider>(true)) {
        slot.colliders.emplace_back(collider);
    }
    // Only a box added here is remembered in `slot.box`, and only that one is resized by `Drive`
    // and `Knock`. A car that came with colliders keeps their shape.
    if (slot.colliders.empty()) {
        auto* box = car.AddComponent<engine::BoxCollider>();
        slot.box = box;
        slot.colliders.emplace_back(box);
    }
    for (auto& collider : slot.colliders) {
        collider->SetEnabled(false);
    }
    slot.rigid = false;
    // Comes last because it works on `slot.body` and `slot.box`; it also gives a box added above
    // its size.
    Drive(slot);
}

// Puts slot and body into the driving state, undoing what `Knock` changed there. The model's
// `stopped` flag is not touched: `TrackKnocked` clears it when a car drives on, `TrySpawn` when it
// is placed again.
void TrafficSystem::Drive(Slot& slot) {
    slot.knocked = false;
    // No velocity has been ordered yet in this state, so the next `TrackRigid` must not take an
    // old one for comparison and see a knock.
    slot.driven = false;
    slot.restSeconds = 0.0f;
    if (engine::BoxCollider* box = slot.box.Get()) {
        box->SetSize({settings.carWidth, kDefaultBodyHeight, settings.carLength});
        box->SetCenter({0.0f, kDefaultClearance + 0.5f * kDefaultBodyHeight, 0.0f});
    }
    if (engine::Rigidbody* body = slot.body.Get()) {
        // The controller steers and lifts the car itself: it rolls on no wheels and nothing
        // turns it but the controller.
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        body->ResetCenterOfMass();
        body->SetExcludeLayers(settings.drivenExcludeLayers);
    }
}

// Turns a driving rigid car into a free body. `slot.rigid` stays true, so the physics keeps moving
// it and the model keeps leaving its position alone.
void TrafficSystem::Knock(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    slot.knocked = true;
    slot.restSeconds = 0.0f;
    slot.heldSeconds = 0.0f;
    ++knocks_;
    // For the others it is a car stopped in its lane, to pass or to wait behind.
    car.stopped = true;
    car.v = 0.0f;
    // A pass under way ends here without a return; from now on the model treats the car as being
    // in its own lane.
    car.passing = car.returning = false;
    car.across = 0.0f;
    if (engine::BoxCollider* box = slot.box.Get()) {
        // The box now reaches from the ground to 1.5 m, so its middle is at 0.75 m and the centre
        // of mass at 0.55 m lies 0.2 m below that.
        const float height = kDefaultClearance + kDefaultBodyHeight;
        box->SetSize({settings.carWidth, height, settings.carLength});
        box->SetCenter({0.0f, 0.5f * height, 0.0f});
    }
    if (engine::Rigidbody* body = slot.body.Get()) {
        body->SetUseGravity(true);
        body->SetConstraints(engine::RigidbodyConstraints::None);
        body->SetCenterOfMass({0.0f, kKnockedCentreOfMass, 0.0f});
        body->SetDrag(0.05f);
        body->SetAngularDrag(0.5f);
        // An empty mask excludes no layer: with gravity on, the car needs the road surface to land
        // on.
        body->SetExcludeLayers(0);
    }
}

// Keeps the model's car beside the sliding body, so that others stop or pass at the right place,
// and watches for it to come to rest. `TrackRigid` has already made sure that the body exists and
// its pose is finite.
void TrafficSystem::TrackKnocked(int index, float dt) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    engine::Rigidbody* body = slot.body.Get();
    const Vector3 position = body->position();
    const Vector3 velocity = body->velocity();
    const LaneSpline& spline = network_->lane(car.lane).spline;
    // The search around the old place widens with speed: at 20 m/s and a step of 0.02 s it is 10.4
    // m.
    model_->MoveTo(index, spline.ProjectNear(position, car.s, 10.0f + velocity.Magnitude() * dt),
                   random_);
    // Zero even while the wreck still slides, so cars behind it treat it as standing.
    car.v = 0.0f;
    if (car.lane < 0) {
        return;
    }
    Vector3 onLane, tangent;
    // The lane is looked up again because `MoveTo` may have put the car onto its next lane;
    // `spline` above would then be the wrong one.
    network_->lane(car.lane).spline.Pose(car.s, onLane, tangent, slot.cursor);
    if (position.y < onLane.y - kFallenDepth) {
        TakeOff(index); // off the edge of the world
        ++recycles_;
        return;
    }
    const bool still =
        velocity.Magnitude() < kRestSpeed && body->angularVelocity().Magnitude() < kRestTurning;
    // The rest must be unbroken: one step of movement starts the count again. At steps of 0.02 s,
    // 1.5 s takes about 75 still steps in a row.
    slot.restSeconds = still ? slot.restSeconds + dt : 0.0f;
    if (slot.restSeconds < kSettleSeconds) {
        return;
    }
    // Settled on its wheels on its lane, facing its way: it drives on.
    const Quaternion rotation = body->rotation();
    // Where its own up axis points tells whether it stands on its wheels, lies on its side or is
    // on its roof.
    const Vector3 up = rotation * Vector3::Up;
    const Vector3 forward = rotation * Vector3::Forward;
    const Vector3 flat(forward.x, 0.0f, forward.z);
    const Vector3 off(position.x - onLane.x, 0.0f, position.z - onLane.z);
    // A value of 0.9 allows about 26 degrees, both for the tilt and for the angle to the lane. A
    // car that fails here keeps counting rest time, which is how `Recycle` recognises a wreck.
    if (up.y > 0.9f && off.Magnitude() < 1.0f && Vector3::Dot(flat.Normalized(), tangent) > 0.9f) {
        Drive(slot);
        car.stopped = false;
        // Takes the body's own heading rather than the lane's, so the car does not snap round;
        // only its pitch and roll are dropped.
        slot.yaw = YawOf(flat);
        body->SetRotation(Quaternion::LookRotation(Heading(slot.yaw)));
        body->SetAngularVelocity(Vector3::Zero);
        body->SetVelocity(Vector3::Zero);
    }
}

// Shrinks from the end, so the indices of the remaining cars do not change.
void TrafficSystem::ResizePool() {
    const auto wanted = static_cast<std::size_t>(std::max(0, count_));
    while (slots_.size() > wanted) {
        // Runs while slot and model entry both still exist, since it writes to both.
        TakeOff(poolSize() - 1);
        if (GameObject* object = slots_.back().object.Get()) {
            engine().Destroy(object);
        }
        slots_.pop_back();
        model_->cars().pop_back();
    }
    while (slots_.size() < wanted) {
        // Drawn for a default car too, so each new car takes one draw from the shared generator
        // whether or not there is a factory.
        const int variant = random_.Range(0, variants_);
        GameObject* car = CreateCar(variant);
        Slot slot;
        Adopt(slot, *car);
        slots_.push_back(std::move(slot));
        ModelCar model;
        // The lane keeps its default of -1: the new car waits until `Spawn` finds it a place.
        model.length = settings.carLength;
        model_->cars().push_back(model);
    }
}

// Returns a car to the pool; object, slot and model entry live on for the next spawn. A car
// already waiting can be passed in again and stays waiting. The `stopped` flag may remain set
// here, as `TrySpawn` clears it.
void TrafficSystem::TakeOff(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    if (slot.rigid) {
        SetRigid(index, false);
    }
    if (slot.knocked) {
        Drive(slot); // ready to drive when it is placed again
    }
    if (GameObject* object = slot.object.Get()) {
        object->SetActive(false);
    }
    car.lane = -1;
    car.v = 0.0f;
    car.external = false;
    car.passing = car.returning = false;
    car.across = 0.0f;
    slot.heldSeconds = 0.0f;
}

// The pool keeps its size; if the system is still running, the next updates place the cars again.
void TrafficSystem::ResetRoad() {
    for (int i = 0; i < poolSize(); ++i) {
        TakeOff(i);
    }
}

// Without its steps the cars would stand frozen on the road, so they are taken off it.
void TrafficSystem::OnDisable() {
    ResetRoad();
}

// ---------------------------------------------------------------------------------------------
// Level of detail

void TrafficSystem::SetRigid(int index, bool rigid) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    // Without this, a repeated call would put a driving body back to its lane pose and the model's
    // speed.
    if (slot.rigid == rigid) {
        return;
    }
    slot.rigid = rigid;
    // From now on the model only works out the acceleration; `DriveRigid` turns that into a
    // velocity, and `TrackRigid` brings position and speed back.
    car.external = rigid;
    engine::Rigidbody* body = slot.body.Get();
    if (rigid) {
        // From the lane pose the model gave it, at the model's speed.
        PlaceKinematic(index);
        const Vector3 tangent = network_->lane(car.lane).spline.Tangent(car.s);
        slot.yaw = YawOf(tangent);
        // The first check for a knock has to wait until `DriveRigid` has ordered a velocity.
        slot.driven = false;
        slot.drivenVelocity = Heading(slot.yaw) * car.v;
        if (body != nullptr) {
            body->SetEnabled(true);
            body->SetVelocity(slot.drivenVelocity);
            body->SetAngularVelocity(Vector3::Zero);
        }
        for (auto& collider : slot.colliders) {
            if (collider) {
                collider->SetEnabled(true);
            }
        }
    } else {
        // The car's lane position and speed stay as `TrackRigid` last read them, so the model
        // carries on from there; `PlaceKinematic` puts it back exactly on its lane in the same
        // physics step.
        for (auto& collider : slot.colliders) {
            if (collider) {
                collider->SetEnabled(false);
            }
        }
        if (body != nullptr) {
            body->SetEnabled(false);
        }
    }
}

// Writes the model's position to the object, for cars that have no active body. Does nothing for a
// waiting car or a missing object.
void TrafficSystem::PlaceKinematic(int index) {
    const ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    GameObject* object = slots_[static_cast<std::size_t>(index)].object.Get();
    if (object == nullptr || car.lane < 0) {
        return;
    }
    Vector3 position, tangent;
    network_->lane(car.lane).spline.Pose(car.s, position, tangent,
                                         slots_[static_cast<std::size_t>(index)].cursor);
    if (car.passing) {
        // Beside its lane by how far across it is, turned toward where it is heading.
        const float offset = network_->lane(car.lane).passOffset;
        // Up crossed with the direction of travel points to the right, so a negative offset means
        // a pass on the left: -3.5 m at 0.5 across puts the car 1.75 m left of its lane.
        const Vector3 right = Vector3::Cross(Vector3::Up, tangent).Normalized();
        position += right * (car.across * offset);
        // At either end of the move the car runs parallel to its lane, so only the part between is
        // turned.
        if (car.across > 0.0f && car.across < 1.0f) {
            // Sideways metres per metre forward: 3.5 m over a span of 35 m is 0.1, a turn of about
            // 6 degrees. The way back turns the other way. The lower limit of 1 m prevents a
            // division by zero.
            const float slope = offset / std::max(1.0f, car.passSpan);
            tangent = (tangent + right * (car.returning ? -slope : slope)).Normalized();
        }
    }
    object->transform().SetPositionAndRotation(position, Quaternion::LookRotation(tangent));
}

// The place a car should be at `distance` metres further on, which `DriveRigid` steers for. The
// car must be on a lane.
Vector3 TrafficSystem::PointAhead(const ModelCar& car, float distance) const {
    const Lane& lane = network_->lane(car.lane);
    const float s = car.s + distance;
    if (car.passing) {
        // Where it will be across the road by then.
        const float share = distance / std::max(1.0f, car.passSpan);
        const float across =
            engine::Mathf::Clamp01(car.returning ? car.across - share : car.across + share);
        const Vector3 right = Vector3::Cross(Vector3::Up, lane.spline.Tangent(s)).Normalized();
        return lane.spline.Position(s) + right * (across * lane.passOffset);
    }
    // The next lane matters only past the end of an open lane that has one; a loop or a dead end
    // is left to its own spline.
    if (lane.spline.closed() || s <= lane.spline.Length() || !network_->ValidLane(car.nextLane)) {
        return lane.spline.Position(s);
    }
    // On a lane 100 m long, a point at 104 m lies 4 m into the next one. Only one lane is looked
    // ahead.
    return network_->lane(car.nextLane).spline.Position(s - lane.spline.Length());
}

// Reads where the physics left a rigid car and brings the model into line before its step. The car
// may be off the road afterwards, so the caller must check its lane again.
void TrafficSystem::TrackRigid(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    engine::Rigidbody* body = slot.body.Get();
    if (body == nullptr) {
        return;
    }
    const Vector3 position = body->position();
    const Vector3 velocity = body->velocity();
    // Tested before anything is computed from them: a NaN would otherwise spread into the lane
    // position, and from there to the cars that follow this one.
    if (!Finite(position) || !Finite(velocity)) {
        // The simulation blew up around this car: take it off the road and place it anew.
        if (!reportedNonFinite_) {
            log().Error("TrafficSystem: a traffic car's pose or velocity was not finite; "
                        "it was taken off the road");
            reportedNonFinite_ = true;
        }
        // Cleared so that the bad velocity does not stay in the body for its next use; the pose is
        // written anew at the next spawn.
        body->SetVelocity(Vector3::Zero);
        TakeOff(index);
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    // Driving cars have neither gravity nor drag, so what differs from the velocity ordered in the
    // last step comes from contacts. Ordered 15 m/s and found at 11 m/s, the change of 4 exceeds
    // 3.5 and the car is knocked.
    if (!slot.knocked && slot.driven &&
        (velocity - slot.drivenVelocity).Magnitude() > settings.knockSpeed) {
        Knock(index);
    }
    if (slot.knocked) {
        TrackKnocked(index, dt);
        return;
    }
    const LaneSpline& spline = network_->lane(car.lane).spline;
    // Searches around where the car should be by now: at 20 m/s and 0.02 s, 0.4 m further on and
    // within 5.4 m. A full projection could jump to another stretch of a lane that comes back
    // close to itself.
    float s = spline.ProjectNear(position, car.s + car.v * dt, 5.0f + car.v * dt);
    // A projection onto this lane cannot go beyond its end, so reaching the last 5 cm is taken as
    // having arrived there.
    if (!spline.closed() && s >= spline.Length() - 0.05f && network_->ValidLane(car.nextLane)) {
        // Past the end of its lane: it is on the next one now.
        const LaneSpline& next = network_->lane(car.nextLane).spline;
        const float onNext = next.ProjectNear(position, 0.0f, 5.0f + car.v * dt);
        // Given as a distance along the old lane, since `MoveTo` is what changes lanes: 0.3 m into
        // the next lane after one of 100 m is passed as 100.3.
        s = spline.Length() + onNext;
    }
    model_->MoveTo(index, s, random_);
    // Only the part along the car's heading counts. Sideways slip is left out, and rolling
    // backwards reads as zero because the model's speeds are not negative.
    car.v = std::max(0.0f, Vector3::Dot(velocity, Heading(slot.yaw)));
}

// Turns the acceleration of the step just made into a velocity and a facing for the body. It must
// run after the model's step, and only for cars that are not knocked.
void TrafficSystem::DriveRigid(int index, float dt) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    const ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    engine::Rigidbody* body = slot.body.Get();
    if (body == nullptr || car.lane < 0) {
        return;
    }
    const Vector3 position = body->position();
    // The model leaves the speed of an external car alone, so its acceleration is applied here: 15
    // m/s at -3 m/s² for 0.02 s gives 14.94. Braking ends at rest, not in reverse.
    const float speed = std::max(0.0f, car.v + car.acceleration * dt);
    const Vector3 target = PointAhead(car, LookAheadDistance(car.v));
    const float steer = engine::Mathf::Clamp(
        PurePursuitSteer(position, Heading(slot.yaw), target, settings.wheelbase), -kMaxSteer,
        kMaxSteer);
    // The turning rate of a car with steered front wheels: 10 m/s at 0.1 rad with a wheelbase of
    // 2.6 m gives about 0.39 rad/s, or 22 degrees per second. A standing car does not turn.
    const float yawRate = speed * std::tan(steer) / std::max(0.5f, settings.wheelbase);
    // Shifting by 180 and back keeps the yaw from -180 up to 180: 182 degrees becomes 2 after the
    // wrap and then -178.
    slot.yaw =
        engine::Mathf::Repeat(slot.yaw + yawRate * dt * engine::Mathf::Rad2Deg + 180.0f, 360.0f) -
        180.0f;
    const Vector3 heading = Heading(slot.yaw);

    // Velocity toward the wanted one, no faster than the tyres allow; height follows the lane.
    const Vector3 velocity = body->velocity();
    const Vector3 flat(velocity.x, 0.0f, velocity.z);
    Vector3 change = heading * speed - flat;
    // At a grip of 9.5 and a step of 0.02 s this is 0.19 m/s. The limit is on the whole change, so
    // braking and cornering share the same grip, and a car asking for both gets less of each.
    const float most = std::max(0.0f, settings.grip) * dt;
    if (change.Magnitude() > most) {
        change = change.Normalized() * most;
    }
    const LaneSpline& spline = network_->lane(car.lane).spline;
    Vector3 onLane, tangent;
    spline.Pose(car.s, onLane, tangent, slot.cursor);
    // A car 0.1 m too low rises at 1 m/s, and slower as it gets nearer; the limit keeps a large
    // error from throwing it up or down.
    const float lift =
        engine::Mathf::Clamp((onLane.y - position.y) * kHeightResponse, -10.0f, 10.0f);
    const Vector3 next = flat + change;
    // Must be exactly what the body is given, because the next `TrackRigid` measures a knock
    // against it.
    slot.drivenVelocity = {next.x, lift, next.z};
    slot.driven = true;
    body->SetVelocity(slot.drivenVelocity);
    // The height part of a unit tangent is the sine of the slope, so the root below is its cosine:
    // 0.1 up leaves 0.995 level. The clamp leaves some level part even on a vertical tangent, so
    // the heading is not lost.
    const float climb = engine::Mathf::Clamp(tangent.y, -0.99f, 0.99f);
    const Vector3 facing = heading * std::sqrt(1.0f - climb * climb) + Vector3::Up * climb;
    // Turned as the step begins: its object takes the pose once, from the step.
    body->MoveRotation(Quaternion::LookRotation(facing));
    body->SetAngularVelocity(Vector3::Zero);
}

// Adds up how long a car has been waiting without a break; one step of moving on sets it back to
// zero. `Recycle` compares the sum with `giveUpSeconds`.
void TrafficSystem::UpdateHeld(int index, float dt) {
    constexpr float kCrawl = 1.0f;     // m/s
    constexpr float kQueueGap = 15.0f; // m: near enough to be waiting on it
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    const ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    // The leader is looked up only for a car at a crawl: the look-up sorts the lanes.
    bool held = !car.stopped && car.v < kCrawl;
    if (held) {
        const Leader leader = model_->LeaderOf(index);
        // Each car in a queue counts, since the one ahead of it also stands. With a free road the
        // gap is infinite and the test fails.
        held = leader.gap < kQueueGap && leader.speed < kCrawl;
    }
    slot.heldSeconds = held ? slot.heldSeconds + dt : 0.0f;
}

// The order matters: obstacles and rigid bodies are brought up to date first, so the model steps
// from true positions, and only then are poses and velocities written from its result.
void TrafficSystem::FixedUpdate() {
    if (network_->laneCount() == 0 || slots_.empty()) {
        return;
    }
    Vector3 anchor;
    const bool anchored = Anchor(anchor);
    UpdateObstacles();
    const float near = settings.rigidDistance;
    // With 80 and 20, a car becomes a body below 80 m and goes back beyond 100 m; at 90 m it stays
    // what it is, so it does not switch to and fro at the border.
    const float far = settings.rigidDistance + std::max(0.0f, settings.rigidHysteresis);
    for (int i = 0; i < poolSize(); ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        const ModelCar& car = model_->cars()[static_cast<std::size_t>(i)];
        if (car.lane < 0 || !slot.object) {
            continue;
        }
        if (slot.rigid) {
            TrackRigid(i);
            // `car` refers to the model's entry, so this sees at once what `TrackRigid` did to it.
            if (car.lane < 0) {
                continue; // taken off
            }
        }
        // Without an anchor the distance is infinite, which sends driving bodies back to the
        // model.
        const float distance = anchored
                                   ? Vector3::Distance(slot.object->transform().position(), anchor)
                                   : engine::Mathf::Infinity;
        if (!slot.rigid && distance < near) {
            SetRigid(i, true);
        } else if (slot.rigid && distance > far && slot.knocked) {
            // A knocked car cannot go back to the model, which would set it upright on its lane in
            // plain sight; it stays a body until it is out of view.
            if (!view_.Sees(slot.object->transform().position() + Vector3::Up * kCarMiddle,
                            0.5f * settings.carLength + kFootprintMargin)) {
                TakeOff(i); // a wreck left behind, out of sight
                ++recycles_;
            }
        } else if (slot.rigid && distance > far) {
            SetRigid(i, false);
        }
    }
    // No driver brakes harder than the tyres grip.
    IdmParams params = settings.idm;
    // Works on a copy made each step, so changed settings take effect at once and the settings
    // themselves keep the braking that was asked for.
    params.maxBraking = std::min(params.maxBraking, std::max(0.0f, settings.grip));
    model_->SetParams(params);
    const float dt = engine().time().fixedDeltaTime();
    model_->Step(dt, random_);
    for (int i = 0; i < poolSize(); ++i) {
        if (!onRoad(i)) {
            continue;
        }
        UpdateHeld(i, dt);
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        // A knocked car matches neither branch: its motion belongs to the physics alone.
        if (slot.rigid && !slot.knocked) {
            DriveRigid(i, dt);
        } else if (!slot.rigid) {
            PlaceKinematic(i);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Population

void TrafficSystem::Update() {
    // Comes first, so that cars created now can be placed in this same frame.
    ResizePool();
    if (engine::Transform* target = ResolvePlayer()) {
        const Vector3 position = target->position();
        const float dt = engine().time().deltaTime();
        const auto* body = target->gameObject().GetComponentInParent<engine::Rigidbody>();
        if (body == nullptr || !body->isActiveAndEnabled()) {
            // Needs a position from an earlier frame and time that has passed; in a paused frame
            // the last estimate stays.
            if (havePlayerPosition_ && dt > 0.0f) {
                playerVelocity_ = (position - lastPlayerPosition_) / dt;
            }
        }
        lastPlayerPosition_ = position;
        havePlayerPosition_ = true;
    } else {
        // Forgets the old position, so that a player found later does not get a huge speed from
        // the jump between the two places.
        havePlayerPosition_ = false;
        playerVelocity_ = Vector3::Zero;
    }
    view_ = ViewVolume();
    if (engine::Camera* camera = engine::Camera::Main(engine())) {
        view_ = ViewVolume::Of(*camera, settings.viewAspect, settings.viewDistance);
    }
    Vector3 anchor;
    // Nothing moves while the game is paused, so nothing needs placing either.
    if (network_->laneCount() == 0 || slots_.empty() || engine().time().deltaTime() <= 0.0f ||
        !Anchor(anchor)) {
        return;
    }
    // Before spawning, so a car taken off here can be placed again in the same frame.
    Recycle(anchor);
    Spawn(anchor);
}

void TrafficSystem::Recycle(const Vector3& anchor) {
    // A sphere around the car's middle: 2.25 + 0.5 = 2.75 m for a car of 4.5 m. The margin keeps a
    // bumper at the edge of the view from vanishing.
    const float radius = 0.5f * settings.carLength + kFootprintMargin;
    for (int i = 0; i < poolSize(); ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        const ModelCar& car = model_->cars()[static_cast<std::size_t>(i)];
        if (car.lane < 0 || !slot.object) {
            continue;
        }
        const Vector3 position = slot.object->transform().position();
        const Lane& lane = network_->lane(car.lane);
        const bool tooFar = Vector3::Distance(position, anchor) > settings.recycleDistance;
        // Waiting at a dead end for good.
        const bool stuck =
            !lane.spline.closed() && lane.next.empty() && car.v < 0.5f &&
            car.s > lane.spline.Length() - 0.5f * car.length - settings.idm.minGap - 1.0f;
        // Measured to the middle of the car's own lane, so during a pass the sideways offset
        // counts too; `maxLaneOffset` has to be larger than the offset of a pass lane.
        const bool pushedOff =
            slot.rigid && !slot.knocked &&
            Vector3::Distance(lane.spline.Position(car.s), position) > settings.maxLaneOffset;
        // Behind a car that will not move (broken down, the player parked in the lane) a
        // driver waits a while, then gives up.
        const bool gaveUp = slot.heldSeconds > settings.giveUpSeconds;
        // Knocked and come to rest where it cannot drive on.
        const bool wrecked = slot.knocked && slot.restSeconds >= kSettleSeconds;
        // No reason is enough while the car can be seen. The reasons are tested again each frame,
        // so a car that gets going again before the player looks away stays.
        if ((tooFar || stuck || pushedOff || gaveUp || wrecked) &&
            !view_.Sees(position + Vector3::Up * kCarMiddle, radius)) {
            TakeOff(i);
            ++recycles_;
        }
    }
}

// Shares a fixed number of tries per frame among the waiting cars, so a crowded road costs no more
// than an empty one; those left over wait for the next frame.
void TrafficSystem::Spawn(const Vector3& anchor) {
    std::vector<int> waiting;
    for (int i = 0; i < poolSize(); ++i) {
        if (!onRoad(i) && slots_[static_cast<std::size_t>(i)].object) {
            waiting.push_back(i);
        }
    }
    if (waiting.empty()) {
        return;
    }
    // Where the player is on each lane within reach.
    laneViews_.clear();
    for (int id = 0; id < network_->laneCount(); ++id) {
        const LaneSpline& spline = network_->lane(id).spline;
        if (!NearBox(anchor, spline.boundsMin(), spline.boundsMax(), settings.maxSpawnDistance)) {
            continue;
        }
        // The point of the lane nearest to the player; `TrySpawn` searches up to
        // `maxSpawnDistance` either side of it.
        const float s = spline.Project(anchor);
        if (Vector3::Distance(spline.Position(s), anchor) <= settings.maxSpawnDistance) {
            laneViews_.push_back({id, s});
        }
    }
    if (laneViews_.empty()) {
        return;
    }
    const bool moving = playerVelocity_.Magnitude() > kMovingSpeed;
    const int budget = std::max(1, settings.spawnAttemptsPerFrame);
    std::size_t next = 0;
    for (int attempt = 0; attempt < budget && next < waiting.size(); ++attempt) {
        // While the player drives, the first half of the tries look only ahead of it.
        const bool aheadOnly = moving && attempt < budget / 2;
        // A failed try keeps the same car and draws a new place for it.
        if (TrySpawn(waiting[next], anchor, aheadOnly)) {
            ++next;
        }
    }
}

// Catches what the gaps along one lane do not show, such as cars on crossing or neighbouring
// lanes. The margin is on the new car alone, so footprints must be more than 0.5 m apart.
bool TrafficSystem::Overlaps(const Vector3& position, const Vector3& direction, int ignore) const {
    const float halfLength = 0.5f * settings.carLength + kFootprintMargin;
    const float halfWidth = 0.5f * settings.carWidth + kFootprintMargin;
    for (int i = 0; i < poolSize(); ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        if (i == ignore || !onRoad(i) || !slot.object) {
            continue;
        }
        const engine::Transform& other = slot.object->transform();
        if (FootprintsOverlap(position, direction, halfLength, halfWidth, other.position(),
                              other.forward(), 0.5f * settings.carLength,
                              0.5f * settings.carWidth)) {
            return true;
        }
    }
    if (const engine::Transform* target = player.Get()) {
        if (FootprintsOverlap(position, direction, halfLength, halfWidth, target->position(),
                              target->forward(), 0.5f * settings.playerLength,
                              0.5f * settings.playerWidth)) {
            return true;
        }
    }
    return false;
}

// One random try. The car's state is written only after the last test has passed, so a false
// result leaves it waiting unchanged; the random draws are used up all the same.
bool TrafficSystem::TrySpawn(int index, const Vector3& anchor, bool aheadOnly) {
    // Each lane in reach is equally likely, whatever its length.
    const LaneView& seen = laneViews_[static_cast<std::size_t>(
        random_.Range(0, static_cast<std::int32_t>(laneViews_.size())))];
    const int laneId = seen.lane;
    const Lane& lane = network_->lane(laneId);
    const LaneSpline& spline = lane.spline;
    const float length = settings.carLength;
    float low = seen.s - settings.maxSpawnDistance;
    float high = seen.s + settings.maxSpawnDistance;
    if (!spline.closed()) {
        // Keeps the whole car on an open lane. For a car of 4.5 m on a lane of 300 m, that leaves
        // 2.25 to 297.75.
        low = std::max(low, 0.5f * length);
        high = std::min(high, spline.Length() - 0.5f * length);
    }
    // An open lane shorter than the car ends up with its limits swapped: 4 m gives 2.25 and 1.75.
    if (!(high > low)) {
        return false;
    }
    // On a loop the drawn position may be negative or past the full length; it is brought back
    // onto the loop.
    const float s = spline.Wrap(random_.Range(low, high));
    const Vector3 position = spline.Position(s);
    const float distance = Vector3::Distance(position, anchor);
    // The range drawn from was measured along the lane; on a bend the straight-line distance is
    // shorter, and that is what counts.
    if (distance < settings.minSpawnDistance || distance > settings.maxSpawnDistance) {
        return false;
    }
    if (aheadOnly && Vector3::Dot(position - anchor, playerVelocity_) <= 0.0f) {
        return false;
    }
    if (view_.Sees(position + Vector3::Up * kCarMiddle, 0.5f * length + kFootprintMargin)) {
        return false;
    }
    const TrafficModel::Gaps gaps = model_->GapsAt(laneId, s, length, index);
    // Never head-on into a car that passes in this lane.
    const float headOn = gaps.aheadSpeed < 0.0f
                             ? (network_->DesiredSpeed(laneId, s) - gaps.aheadSpeed) * 5.0f
                             : 0.0f;
    // Against an oncoming car, five seconds of closing speed are added: 14 m/s each way makes 140
    // m, plus a `spawnGap` of 20. The driver behind must also have the gap it would keep at its
    // own speed, so it need not brake for the new car.
    if (gaps.ahead < settings.spawnGap + headOn || gaps.behind < settings.spawnGap ||
        gaps.behind < EquilibriumGap(settings.idm, gaps.behindSpeed)) {
        return false;
    }
    // Nor into the queue behind something that does not move: it would only wait there.
    if (gaps.aheadSpeed < kMovingSpeed && gaps.ahead < 0.5f * settings.maxSpawnDistance) {
        return false;
    }
    const Vector3 direction = spline.Tangent(s);
    if (Overlaps(position, direction, index)) {
        return false;
    }

    // The entry still holds values from the car's last trip, so the state that trip may have
    // changed is set anew.
    ModelCar& car = model_->cars()[static_cast<std::size_t>(index)];
    car.lane = laneId;
    car.s = s;
    car.length = length;
    // With a variation of 0.15, the share lies between 0.85 and 1.
    car.speedFactor = 1.0f - engine::Mathf::Clamp01(settings.speedVariation) * random_.Value();
    car.nextLane = model_->DrawNextLane(laneId, random_);
    car.external = false;
    car.stopped = false;
    car.passing = car.returning = false;
    car.across = 0.0f;
    car.acceleration = 0.0f;
    // As fast as the driver likes, but no faster than the gap ahead allows.
    const float desired = network_->DesiredSpeed(laneId, s) * car.speedFactor;
    // The speed at which the gap, less the minimum one, lasts for the driver's headway: 32 m ahead
    // with a minimum of 2 m and a headway of 1.5 s allows 20 m/s.
    const float allowed = std::isfinite(gaps.ahead)
                              ? std::max(0.0f, (gaps.ahead - settings.idm.minGap) /
                                                   std::max(0.1f, settings.idm.timeHeadway))
                              : desired;
    car.v = std::min(desired, allowed);

    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.rigid = false;
    // Before the object is activated, so it does not show up for a moment where it was last taken
    // off.
    PlaceKinematic(index);
    slot.object->SetActive(true);
    // Happens only when `rigidDistance` is larger than `minSpawnDistance`; at the default 80 m for
    // both, nearer places were already refused. The car must have its lane and speed by now, as
    // the body starts from them.
    if (distance < settings.rigidDistance) {
        SetRigid(index, true);
    }
    ++spawns_;
    return true;
}

} // namespace kit::traffic
