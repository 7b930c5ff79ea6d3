#include "kit/traffic/Autopilot.h"

#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kit::traffic {
namespace {

using engine::Vector3;
using vehicle::testing::At;
using vehicle::testing::Car;
using vehicle::testing::Range;

constexpr float kLimit = 20.0f; // m/s

// A ring of 80 m radius around (0, 0, 300), driven clockwise seen from above.
LaneSpline Ring() {
    std::vector<Vector3> points;
    for (int i = 0; i < 48; ++i) {
        const float angle = static_cast<float>(i) / 48.0f * 2.0f * engine::Mathf::Pi;
        points.emplace_back(-80.0f * std::cos(angle), 0.0f, 300.0f + 80.0f * std::sin(angle));
    }
    return LaneSpline(std::move(points), true);
}

// North from the origin through bends of about 80 m radius, to a dead end at z = `length`.
LaneSpline Winding(float length) {
    std::vector<Vector3> points;
    for (float z = 0.0f; z <= length; z += 10.0f) {
        const float fade = std::min(1.0f, z / 100.0f);
        points.emplace_back(30.0f * fade * std::sin(z / 50.0f), 0.0f, z);
    }
    return LaneSpline(std::move(points), false);
}

LaneSpline Straight(float length) {
    return LaneSpline({Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, length)}, false);
}

// A car on the ground of the vehicle range, at the start of lane 0 of `network`, with an
// autopilot among the network's traffic (`cars` of them, off the road at first).
struct Drive {
    Range range;
    Car car;
    TrafficSystem* traffic = nullptr;
    Autopilot* autopilot = nullptr;

    /// `turn`: degrees the car stands turned from the lane's way.
    explicit Drive(RoadNetwork network, float startS = 10.0f, int cars = 0, float turn = 0.0f) {
        range.AddGround();
        const LaneSpline& lane = network.lane(0).spline;
        const Vector3 start = lane.Position(startS);
        const Vector3 tangent = lane.Tangent(startS);
        car = range.AddCar(
            At(start, std::atan2(tangent.x, tangent.z) * engine::Mathf::Rad2Deg + turn));
        car.object->SetTag("Player");
        engine::Engine::BuildScope scope(range.engine());
        traffic = range.engine().CreateObject("Traffic")->AddComponent<TrafficSystem>();
        traffic->settings.rigidDistance = -1.0f; // model cars only: placed where the test says
        traffic->SetNetwork(std::move(network));
        traffic->SetVehicleCount(cars);
        autopilot = car.object->AddComponent<Autopilot>();
    }

    const RoadNetwork& network() const { return traffic->network(); }
    // Metres along the autopilot's lane at the car, as the lane measures it.
    float Along() const { return network().lane(autopilot->lane()).spline.Project(car.position()); }
};

RoadNetwork OneLane(LaneSpline spline) {
    RoadNetwork network;
    network.AddLane(std::move(spline), kLimit);
    return network;
}

// On a ring and on a winding road the car keeps within a metre of the lane and to the lane's
// comfortable speed, which the bends bring below the limit.
TEST(AutopilotTest, FollowsTheLaneAtItsSpeed) {
    struct Case {
        const char* name;
        LaneSpline spline;
    };
    for (const Case& c : {Case{"ring", Ring()}, Case{"winding road", Winding(2500.0f)}}) {
        SCOPED_TRACE(c.name);
        Drive drive(OneLane(c.spline));
        float worstOffset = 0.0f;
        float worstOver = 0.0f;
        double speedError = 0.0;
        int samples = 0;
        float slowest = kLimit;
        const float frame = drive.range.frame();
        for (float t = 0.0f; t < 75.0f; t += frame) {
            drive.range.engine().RunFrame();
            if (t < 15.0f) {
                continue; // up to speed
            }
            ASSERT_EQ(drive.autopilot->lane(), 0);
            worstOffset = std::max(worstOffset, drive.autopilot->laneOffset());
            const float desired = drive.network().DesiredSpeed(0, drive.autopilot->s());
            const float signedError = drive.car.controller->forwardSpeed() - desired;
            const float error = std::fabs(signedError);
            worstOver = std::max(worstOver, signedError);
            speedError += static_cast<double>(error);
            ++samples;
            slowest = std::min(slowest, desired);
        }
        EXPECT_LT(worstOffset, 1.0f);
        // Out of a bend the car gathers speed at the car-following model's pace, as the traffic
        // does, so it may lag the profile there; it never runs much faster than it.
        EXPECT_LT(worstOver, 1.0f);
        EXPECT_LT(speedError / samples, 0.75);
        EXPECT_LT(slowest, kLimit - 2.0f) << "the bends should bring the speed down";
    }
}

// Behind a car stopped in its lane, and before a dead end, the car comes to rest with at least
// the standstill gap and stays there (it neither creeps into the car nor backs away).
TEST(AutopilotTest, StopsBehindAStoppedCarAndAtADeadEnd) {
    struct Case {
        const char* name;
        int cars;
    };
    for (const Case& c : {Case{"stopped car", 1}, Case{"dead end", 0}}) {
        SCOPED_TRACE(c.name);
        const float roadLength = c.cars > 0 ? 1000.0f : 400.0f;
        Drive drive(OneLane(Straight(roadLength)), 10.0f, c.cars);
        const float stoppedAt = 300.0f;
        const auto hold = [&] {
            if (drive.traffic->model().cars().empty()) {
                return; // the pool fills in the first frame
            }
            ModelCar& other = drive.traffic->model().cars()[0];
            other.lane = 0;
            other.s = stoppedAt;
            other.v = 0.0f;
            other.stopped = true;
        };
        float rest = 0.0f;
        for (float t = 0.0f; t < 60.0f; t += drive.range.frame()) {
            hold();
            drive.range.engine().RunFrame();
            rest = drive.car.speed() < 0.05f ? rest + drive.range.frame() : 0.0f;
        }
        const float carAhead = c.cars > 0 ? stoppedAt : roadLength;
        const float gap = carAhead - drive.Along() - 0.5f * (4.5f + (c.cars > 0 ? 4.5f : 0.0f));
        EXPECT_GT(rest, 10.0f) << "at rest for the last seconds";
        EXPECT_GE(gap, drive.autopilot->settings.idm.minGap - 0.05f);
        EXPECT_LT(gap, drive.autopilot->settings.idm.minGap + 2.0f);
        EXPECT_EQ(drive.car.controller->gear(), 1) << "it must not select reverse";
    }
}

// A traffic car that came in across its nose where lanes meet, nearer than the standstill gap,
// and stays there (waiting, perhaps, for this car to move): after a while the car backs off.
TEST(AutopilotTest, BacksOffACarStoppedTooCloseAheadAfterAWhile) {
    Drive drive(OneLane(Straight(1000.0f)), 10.0f, 1);
    int lowestGear = 1;
    float firstReverse = -1.0f;
    for (float t = 0.0f; t < 12.0f; t += drive.range.frame()) {
        if (!drive.traffic->model().cars().empty()) {
            ModelCar& other = drive.traffic->model().cars()[0];
            other.lane = 0;
            other.s = 10.0f + 4.5f + 1.0f; // a metre from the bumper
            other.v = 0.0f;
            other.stopped = true;
        }
        drive.range.engine().RunFrame();
        lowestGear = std::min(lowestGear, drive.car.controller->gear());
        if (firstReverse < 0.0f && lowestGear < 1) {
            firstReverse = t;
        }
    }
    EXPECT_LT(lowestGear, 1) << "it never backed off";
    EXPECT_GE(firstReverse, drive.autopilot->settings.waitSeconds - 0.5f);
}

// While it drives, the on-screen controls (a held brake and left button) have no say; switched
// off, it hands the car back to them.
TEST(AutopilotTest, OverridesTheControlsAndHandsThemBack) {
    Drive drive(OneLane(Straight(2000.0f)));
    vehicle::OnScreenControls* controls = nullptr;
    {
        engine::Engine::BuildScope scope(drive.range.engine());
        controls = drive.car.object->AddComponent<vehicle::OnScreenControls>();
        controls->controlType = static_cast<int>(vehicle::ControlScheme::Buttons);
        controls->vehicle = drive.car.controller;
    }
    controls->SetBrakeButton(true);
    controls->SetLeftButton(true);
    drive.range.Run(drive.car, 15.0f);
    EXPECT_GT(drive.car.speed(), 10.0f);
    EXPECT_LT(drive.autopilot->laneOffset(), 0.5f);

    drive.autopilot->SetEnabled(false);
    EXPECT_EQ(drive.car.controller->input().throttle, 0.0f);
    // The held brake stops the car (and, held on, would back it away).
    const float stopped = drive.range.RunUntil(
        drive.car, 5.0f, [&](float, vehicle::VehicleInput&) { return drive.car.speed() < 0.5f; });
    EXPECT_LT(stopped, 5.0f);
    EXPECT_EQ(drive.autopilot->lane(), -1);
}

// A car left across the road with its nose against a wall (after a spin, say) backs off, turns
// the lane's way and drives on along it.
TEST(AutopilotTest, BacksOffAWallAndTurnsOntoTheLane) {
    for (const float turn : {100.0f, -100.0f}) {
        SCOPED_TRACE(turn);
        Drive drive(OneLane(Straight(2000.0f)), 50.0f, 0, turn);
        const Vector3 nose = drive.car.position() + drive.car.object->transform().forward() * 2.6f;
        drive.range.AddBox("Wall", nose + Vector3(0.0f, 1.5f, 0.0f), {40.0f, 2.0f, 0.5f},
                           drive.car.object->transform().rotation());
        drive.range.Run(drive.car, 30.0f);
        ASSERT_EQ(drive.autopilot->lane(), 0);
        EXPECT_LT(drive.autopilot->laneOffset(), 1.5f);
        EXPECT_GT(drive.car.controller->forwardSpeed(), 5.0f);
        EXPECT_GT(drive.car.object->transform().forward().z, 0.9f) << "heading along the lane";
    }
}

} // namespace
} // namespace kit::traffic
