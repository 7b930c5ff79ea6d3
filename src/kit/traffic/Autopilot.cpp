#include "kit/traffic/Autopilot.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace kit::traffic {

using engine::Vector3;
using vehicle::VehicleController;

namespace {

// How long to wait before looking for a lane (or a traffic system) again.
constexpr float kRelockSeconds = 0.5f;
// Below this speed the brake pedal would select reverse; the car stops on the handbrake and
// the controller's hold instead.
constexpr float kPedalStopSpeed = 0.5f;
// A wanted speed below this is a stop.
constexpr float kStopSpeed = 0.3f;
// The wanted speed is where the car-following acceleration takes the car in this time.
constexpr float kSpeedHorizon = 1.0f;
// Throttle at least this open, at less than this many m/s: the car is held up.
constexpr float kStuckThrottle = 0.3f;
constexpr float kStuckSpeed = 0.3f;
// The integral of the throttle works only this near the wanted speed, up to this much pedal.
constexpr float kIntegralBand = 1.5f;
constexpr float kIntegralLimit = 0.6f;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Where the car is steered from (the middle of its rear axle) and its wheelbase, from the
// wheels' centres; the car's position and a typical wheelbase while they are not known yet.
void SteeringGeometry(const VehicleController& car, const Vector3& position, const Vector3& forward,
                      Vector3& rearAxle, float& wheelbase) {
    rearAxle = position;
    wheelbase = 2.6f;
    const int count = car.wheelCount();
    if (count != static_cast<int>(car.wheels.size())) {
        return;
    }
    Vector3 front, rear;
    int fronts = 0, rears = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3 centre = car.wheel(i).center;
        if (Vector3::Distance(centre, position) > 10.0f) {
            return; // not placed yet
        }
        if (car.wheels[static_cast<std::size_t>(i)].steer) {
            front += centre;
            ++fronts;
        } else {
            rear += centre;
            ++rears;
        }
    }
    if (fronts == 0 || rears == 0) {
        return;
    }
    front = front / static_cast<float>(fronts);
    rear = rear / static_cast<float>(rears);
    const float length = Vector3::Dot(front - rear, forward);
    if (length > 0.5f) {
        rearAxle = rear;
        wheelbase = length;
    }
}

} // namespace

TrafficSystem* Autopilot::FindTraffic(const engine::Engine& engine) {
    for (TrafficSystem* system : engine.FindObjectsOfType<TrafficSystem>()) {
        if (system->isActiveAndEnabled() && system->network().laneCount() > 0) {
            return system;
        }
    }
    return nullptr;
}

void Autopilot::OnEnable() {
    lane_ = -1;
    integral_ = 0.0f;
    relockTimer_ = 0.0f;
    gapAhead_ = std::numeric_limits<float>::infinity();
}

void Autopilot::OnDisable() {
    lane_ = -1;
    stuckTimer_ = 0.0f;
    waitTimer_ = 0.0f;
    reverseTimer_ = 0.0f;
    if (VehicleController* car = vehicle.Get()) {
        car->SetInput({});
    }
}

bool Autopilot::Lock(const RoadNetwork& network, const Vector3& position, const Vector3& forward) {
    // The nearest lane point, as RoadNetwork::Nearest finds it, among the lanes that run the
    // car's way; failing that (the car spun round), the lane in reach that runs closest to its
    // way.
    const float minCos = std::cos(settings.maxHeadingError * engine::Mathf::Deg2Rad);
    float best = settings.lockDistance;
    float bestAligned = -2.0f;
    int aligned = -1;
    float alignedS = 0.0f;
    float alignedDistance = 0.0f;
    lane_ = -1;
    for (int id = 0; id < network.laneCount(); ++id) {
        const LaneSpline& spline = network.lane(id).spline;
        if (!NearBox(position, spline.boundsMin(), spline.boundsMax(), settings.lockDistance)) {
            continue;
        }
        const float s = spline.Project(position);
        const float distance = Flat(spline.Position(s) - position).Magnitude();
        const float heading = Vector3::Dot(Flat(spline.Tangent(s)).Normalized(), forward);
        if (distance > settings.lockDistance) {
            continue;
        }
        if (distance <= best && heading >= minCos) {
            best = distance;
            lane_ = id;
            s_ = s;
            laneOffset_ = distance;
        }
        if (heading > bestAligned) {
            bestAligned = heading;
            aligned = id;
            alignedS = s;
            alignedDistance = distance;
        }
    }
    if (lane_ < 0 && aligned >= 0) {
        lane_ = aligned;
        s_ = alignedS;
        laneOffset_ = alignedDistance;
    }
    return lane_ >= 0;
}

int Autopilot::NextLane(const RoadNetwork& network) const {
    const Lane& here = network.lane(lane_);
    // The first way on, so that the same run always takes the same road.
    return here.spline.closed() || here.next.empty() ? -1 : here.next.front();
}

bool Autopilot::Track(const RoadNetwork& network, const Vector3& position, float speed, float dt) {
    if (!network.ValidLane(lane_)) {
        return false;
    }
    const float travel = std::max(0.0f, speed) * dt;
    const LaneSpline* spline = &network.lane(lane_).spline;
    s_ = spline->ProjectNear(position, s_ + travel, 5.0f + travel);
    const int next = NextLane(network);
    if (!spline->closed() && s_ >= spline->Length() - 0.05f && next >= 0) {
        lane_ = next;
        spline = &network.lane(lane_).spline;
        s_ = spline->ProjectNear(position, 0.0f, 5.0f + travel);
    }
    laneOffset_ = Flat(spline->Position(s_) - position).Magnitude();
    return laneOffset_ <= settings.lockDistance;
}

Vector3 Autopilot::PointAhead(const RoadNetwork& network, float distance) const {
    const LaneSpline& spline = network.lane(lane_).spline;
    const float s = s_ + distance;
    const int next = NextLane(network);
    if (spline.closed() || s <= spline.Length() || next < 0) {
        return spline.Position(s);
    }
    return network.lane(next).spline.Position(s - spline.Length());
}

Autopilot::Ahead Autopilot::FindAhead(const TrafficSystem& system) const {
    // The nearest traffic car ahead in this lane, else in the lane it goes on to (one lane of
    // look-ahead, as the traffic's drivers have); a dead end is a stopped car just past its end.
    const RoadNetwork& network = system.network();
    const LaneSpline& spline = network.lane(lane_).spline;
    const float length = spline.Length();
    const int next = NextLane(network);
    float nearest = std::numeric_limits<float>::infinity();
    Ahead ahead;
    const auto consider = [&](const ModelCar& car, float distance) {
        if (distance > 0.0f && distance < nearest) {
            nearest = distance;
            ahead = {distance - 0.5f * (settings.carLength + car.length), car.v, true};
        }
    };
    const std::vector<ModelCar>& cars = system.model().cars();
    for (const ModelCar& car : cars) {
        if (car.lane == lane_) {
            float distance = car.s - s_;
            if (spline.closed() && distance <= 0.0f) {
                distance += length;
            }
            consider(car, distance);
        }
    }
    if (std::isfinite(nearest) || spline.closed()) {
        return ahead;
    }
    if (next < 0) {
        return {length - s_ - 0.5f * settings.carLength, 0.0f};
    }
    for (const ModelCar& car : cars) {
        if (car.lane == next) {
            consider(car, length - s_ + std::max(0.0f, car.s));
        }
    }
    return ahead;
}

void Autopilot::Pedals(VehicleController& car, float speed, float wanted, float dt, float& throttle,
                       float& brake, bool& handbrake) {
    throttle = 0.0f;
    brake = 0.0f;
    handbrake = false;
    if (wanted < kStopSpeed && speed < kPedalStopSpeed) {
        // Held brakes at a standstill would select reverse; the handbrake and the car's own
        // hold keep it still.
        integral_ = 0.0f;
        handbrake = true;
        return;
    }
    const float error = wanted - speed;
    if (std::fabs(error) < kIntegralBand) {
        integral_ =
            std::clamp(integral_ + settings.throttleIntegral * error * dt, 0.0f, kIntegralLimit);
    } else if (error < 0.0f) {
        integral_ = 0.0f;
    }
    const float drive = settings.throttleGain * error + integral_;
    if (drive > 0.0f) {
        throttle = std::min(1.0f, drive);
    } else if (error < 0.0f && speed > kPedalStopSpeed) {
        brake = std::min(1.0f, -settings.brakeGain * error);
    }
    // In reverse the throttle brakes, and held at a standstill selects first again.
    if (car.gear() < 0) {
        throttle = 1.0f;
        brake = 0.0f;
    }
}

void Autopilot::FixedUpdate() {
    if (!vehicle) {
        vehicle = gameObject().GetComponent<VehicleController>();
    }
    VehicleController* car = vehicle.Get();
    if (car == nullptr) {
        return;
    }
    const float dt = engine().time().deltaTime();
    if (!(dt > 0.0f)) {
        return;
    }
    // Lanes (and a traffic system) are looked for now and then while there is none.
    relockTimer_ = std::max(0.0f, relockTimer_ - dt);
    const bool look = relockTimer_ <= 0.0f;
    const engine::Transform& pose = car->transform();
    const engine::Rigidbody* body = car->rigidbody();
    const Vector3 position = body != nullptr ? body->position() : pose.position();
    const Vector3 forward =
        Flat(body != nullptr ? body->rotation() * Vector3::Forward : pose.forward()).Normalized();
    const float speed = std::isfinite(car->forwardSpeed()) ? car->forwardSpeed() : 0.0f;
    // A pose the physics lost (not finite) has no lane; lane look-ups need finite points.
    const bool posed = Finite(position) && forward != Vector3::Zero;

    if (!traffic && look) {
        traffic = FindTraffic(engine());
    }
    TrafficSystem* system = traffic.Get();
    const RoadNetwork* network = system != nullptr && posed ? &system->network() : nullptr;
    if (network != nullptr && lane_ >= 0 && !Track(*network, position, speed, dt)) {
        lane_ = -1;
    }
    if (network != nullptr && lane_ < 0 && look) {
        Lock(*network, position, forward);
    }
    if (lane_ < 0 && look) {
        relockTimer_ = kRelockSeconds;
    }

    vehicle::VehicleInput input;
    if (network == nullptr || lane_ < 0) {
        // Nowhere to go: stop and wait for a lane.
        laneOffset_ = 0.0f;
        gapAhead_ = std::numeric_limits<float>::infinity();
        wantedSpeed_ = 0.0f;
        Pedals(*car, speed, 0.0f, dt, input.throttle, input.brake, input.handbrake);
        car->SetInput(input);
        return;
    }

    Vector3 rearAxle;
    float wheelbase = 0.0f;
    SteeringGeometry(*car, position, forward, rearAxle, wheelbase);
    const Vector3 target = PointAhead(*network, LookAheadDistance(std::max(0.0f, speed)));
    const float wheelAngle = PurePursuitSteer(rearAxle, forward, target, wheelbase);
    const float lock = car->SteeringLock(speed);
    input.steer = lock > 0.0f ? wheelAngle * engine::Mathf::Rad2Deg / lock : 0.0f;

    const Ahead ahead = FindAhead(*system);
    gapAhead_ = ahead.gap;
    const float v = std::max(0.0f, speed);
    const float desired = network->DesiredSpeed(lane_, s_);
    const float acceleration =
        IdmAcceleration(settings.idm, v, desired, ahead.gap, v - ahead.speed);
    wantedSpeed_ = std::clamp(v + acceleration * kSpeedHorizon, 0.0f, desired);
    Pedals(*car, speed, wantedSpeed_, dt, input.throttle, input.brake, input.handbrake);
    BackOffWhenStuck(speed, dt, ahead, input);
    car->SetInput(input);
}

void Autopilot::BackOffWhenStuck(float speed, float dt, const Ahead& ahead,
                                 vehicle::VehicleInput& input) {
    if (reverseTimer_ > 0.0f) {
        // Held brakes select reverse at a standstill and then drive backwards; steering the
        // other way turns the nose toward where the car wants to go.
        reverseTimer_ = std::max(0.0f, reverseTimer_ - dt);
        input = {0.0f, 1.0f, -input.steer, false};
        return;
    }
    const bool still = std::fabs(speed) < kStuckSpeed;
    const bool held = still && input.throttle > kStuckThrottle;
    // Nearer than it would ever stop behind a car, the car ahead came in across its way where
    // lanes meet, and may be waiting for this one: someone has to give way.
    const bool waiting =
        still && ahead.car && ahead.speed < kStuckSpeed && ahead.gap < settings.idm.minGap;
    stuckTimer_ = held ? stuckTimer_ + dt : 0.0f;
    waitTimer_ = waiting ? waitTimer_ + dt : 0.0f;
    if (stuckTimer_ >= settings.stuckSeconds || waitTimer_ >= settings.waitSeconds) {
        stuckTimer_ = 0.0f;
        waitTimer_ = 0.0f;
        reverseTimer_ = settings.reverseSeconds;
    }
}

} // namespace kit::traffic
