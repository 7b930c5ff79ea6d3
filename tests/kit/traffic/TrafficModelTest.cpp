/*
 * Runs a TrafficModel on small hand-built road networks and judges it by the positions, speeds and
 * accelerations of its cars. Each test fills a RoadNetwork, builds the model over it, pushes cars
 * into model.cars(), then calls Step in a loop and reads the same cars back. The tests find a car
 * again by its index, so the order in which cars are pushed matters. Random is built from a
 * constant in each test, and the printed figures are for the reader; only the EXPECT and ASSERT
 * lines decide the result.
 */
#include "kit/traffic/TrafficModel.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace kit::traffic {
namespace {

using engine::Vector3;

// Seconds per Step call. Loop counts are derived from it, so 120 s becomes 6000 steps.
constexpr float kStep = 0.02f;
// 80 km/h in metres per second, about 22.2.
constexpr float kLimit = 80.0f / 3.6f;

// An oval: two 600 m straights joined by half circles of 200 m, points every 10 m.
std::vector<Vector3> Oval() {
    std::vector<Vector3> points;
    const float radius = 200.0f;
    for (float z = 0.0f; z < 600.0f; z += 10.0f) {
        points.emplace_back(radius, 0.0f, z);
    }
    // The arc is about 628 m, so 63 parts keep the points close to 10 m apart. The loop stops one
    // part short of the far end because the next straight begins with that point, (-200, 0, 600);
    // including it here would put the same point in twice.
    for (int i = 0; i < 63; ++i) {
        const float angle = engine::Mathf::Pi * static_cast<float>(i) / 63.0f;
        points.emplace_back(radius * std::cos(angle), 0.0f, 600.0f + radius * std::sin(angle));
    }
    for (float z = 600.0f; z > 0.0f; z -= 10.0f) {
        points.emplace_back(-radius, 0.0f, z);
    }
    // Stops one part short as well: the closed spline joins the last point to the first one, (200,
    // 0, 0).
    for (int i = 0; i < 63; ++i) {
        const float angle = engine::Mathf::Pi * static_cast<float>(i) / 63.0f;
        points.emplace_back(-radius * std::cos(angle), 0.0f, -radius * std::sin(angle));
    }
    return points;
}

// The smallest bumper-to-bumper gap between two cars of the same lane, worked out from the
// positions alone.
float SmallestGap(const RoadNetwork& network, const std::vector<ModelCar>& cars) {
    // Stays infinite when no lane holds a pair to compare. An overlap gives a negative result,
    // which the caller's check against zero catches.
    float smallest = std::numeric_limits<float>::infinity();
    for (int lane = 0; lane < network.laneCount(); ++lane) {
        std::vector<const ModelCar*> here;
        for (const ModelCar& car : cars) {
            if (car.lane == lane) {
                here.push_back(&car);
            }
        }
        // Once sorted by s, each car's leader is simply the next entry, so neighbours are enough
        // to find the smallest gap.
        std::sort(here.begin(), here.end(),
                  [](const ModelCar* a, const ModelCar* b) { return a->s < b->s; });
        const LaneSpline& spline = network.lane(lane).spline;
        for (std::size_t i = 0; i < here.size(); ++i) {
            const bool last = i + 1 == here.size();
            if (last && !spline.closed()) {
                break;
            }
            // A lone car on a ring would otherwise be measured against itself.
            if (last && here.size() < 2) {
                break;
            }
            const ModelCar& a = *here[i];
            const ModelCar& b = *here[last ? 0 : i + 1];
            // On a ring the last car follows the first one across the seam, so one lap is added.
            // With a length of 1500, a car at 1480 and the first at 5, the distance is 5 + 1500 -
            // 1480 = 25 m between their middles.
            const float ahead = last ? b.s + spline.Length() - a.s : b.s - a.s;
            smallest = std::min(smallest, ahead - 0.5f * (a.length + b.length));
        }
    }
    return smallest;
}

struct RingCase {
    std::string name;
    bool oval; // four lanes on the oval, or one lane on a short ring
    int cars;
    bool freeRoad; // the mean speed must stay above 70% of the limit
};

// Sixty cars for ten simulated minutes: never an overlap, never a hold-back by the guard, and on
// a free road the traffic flows near the limit.
TEST(TrafficModelTest, SixtyCarsForTenMinutesNeverOverlap) {
    const std::vector<RingCase> cases = {
        {"free oval, four lanes", true, 60, true},
        {"dense ring, one lane of 1.5 km", false, 60, false},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoadNetwork network;
        if (c.oval) {
            network.AddRoad(Oval(), true,
                            {{1.75f, LaneDirection::Forward, kLimit},
                             {5.25f, LaneDirection::Forward, kLimit},
                             {-1.75f, LaneDirection::Backward, kLimit},
                             {-5.25f, LaneDirection::Backward, kLimit}});
        } else {
            std::vector<Vector3> ring;
            // Radius of a circle 1500 m round, about 239 m. Sixty cars then have roughly 25 m of
            // lane each, so this case makes no demand on the mean speed.
            const float radius = 1500.0f / (2.0f * engine::Mathf::Pi);
            for (int i = 0; i < 60; ++i) {
                const float angle = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / 60.0f;
                ring.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
            }
            network.AddLane(LaneSpline(ring, true), kLimit);
        }
        TrafficModel model(network);
        engine::Random random(7);
        const int lanes = network.laneCount();
        for (int i = 0; i < c.cars; ++i) {
            ModelCar car;
            car.lane = i % lanes;
            // Read per lane, because lanes at different offsets from the centre line differ in
            // length round the bends.
            const float length = network.lane(car.lane).spline.Length();
            const int perLane = c.cars / lanes;
            // Cars are dealt out to the lanes in turn and i / lanes, an integer division, is the
            // place within the lane. The spacing is about 25 m on the ring, and the random shift
            // of up to 3 m leaves at least some 22 m between middles, also across the seam. The
            // car count must be a multiple of the lane count: a remainder would put a car at s =
            // length, on top of the first.
            car.s = length * static_cast<float>(i / lanes) / static_cast<float>(perLane) +
                    random.Range(0.0f, 3.0f);
            car.v = random.Range(0.0f, kLimit);
            car.speedFactor = random.Range(0.85f, 1.0f);
            model.cars().push_back(car);
        }
        const int steps = static_cast<int>(600.0f / kStep);
        // Measured before the first step too, so a start with overlapping cars fails the test.
        float smallest = SmallestGap(network, model.cars());
        // Summed in double: 60 cars over 30000 steps give 1.8 million samples, and a float total
        // that large would round away much of each speed added.
        double speedSum = 0.0;
        long long speedSamples = 0;
        float hardestBraking = 0.0f;
        for (int step = 0; step < steps; ++step) {
            model.Step(kStep, random);
            smallest = std::min(smallest, SmallestGap(network, model.cars()));
            for (const ModelCar& car : model.cars()) {
                speedSum += static_cast<double>(car.v);
                if (step * kStep > 60.0f) { // past the start from random speeds
                    hardestBraking = std::min(hardestBraking, car.acceleration);
                }
            }
            speedSamples += static_cast<long long>(model.cars().size());
        }
        const double meanShare =
            speedSum / static_cast<double>(speedSamples) / static_cast<double>(kLimit);
        EXPECT_GT(smallest, 0.0f);
        // Zero holds show that the gaps come from the cars' own driving and not from the guard
        // stepping in.
        EXPECT_EQ(model.guardInterventions(), 0);
        if (c.freeRoad) {
            EXPECT_GT(meanShare, 0.7);
        }
        std::cout << "[ figures  ] " << c.name << ": smallest gap " << smallest << " m, mean speed "
                  << meanShare * 100.0 << "% of the limit, hardest braking " << -hardestBraking
                  << " m/s2 (after the first minute), guard holds " << model.guardInterventions()
                  << "\n";
    }
}

struct StopCase {
    std::string name;
    bool obstacle; // the player's car at rest in the lane, or a broken-down model car
};

// A car at rest in the lane, 400 m ahead of a car at 80 km/h: the follower brakes smoothly and
// stops no closer than s0.
TEST(TrafficModelTest, CarBehindAStoppedCarStopsAtNoLessThanTheJamDistance) {
    for (const StopCase& c :
         {StopCase{"stopped model car", false}, StopCase{"player's car", true}}) {
        SCOPED_TRACE(c.name);
        RoadNetwork network;
        network.AddLane(LaneSpline({{0, 0, 0}, {0, 0, 2000}}, false), kLimit);
        TrafficModel model(network);
        engine::Random random(1);
        ModelCar follower;
        follower.lane = 0;
        follower.s = 100.0f;
        follower.v = kLimit;
        model.cars().push_back(follower);
        const float stopAt = 500.0f;
        if (c.obstacle) {
            model.SetObstacles({{0, stopAt, 0.0f, 4.5f}});
        } else {
            ModelCar broken;
            broken.lane = 0;
            broken.s = stopAt;
            broken.stopped = true;
            model.cars().push_back(broken);
        }
        float smallestGap = std::numeric_limits<float>::infinity();
        float hardestBraking = 0.0f;
        for (int step = 0; step < static_cast<int>(120.0f / kStep); ++step) {
            model.Step(kStep, random);
            const ModelCar& car = model.cars()[0];
            // Both positions are middles, so half of each car's length comes off, 4.5 m in total.
            // The first gap is close to 395.5 m.
            smallestGap = std::min(smallestGap, stopAt - car.s - 4.5f);
            hardestBraking = std::min(hardestBraking, car.acceleration);
        }
        const ModelCar& car = model.cars()[0];
        EXPECT_LT(car.v, 0.01f);
        EXPECT_GE(smallestGap, model.params().minGap);
        // The upper bound matters as much as the lower one: a follower that halted far too early
        // would satisfy the check above.
        EXPECT_LT(smallestGap, model.params().minGap + 0.5f);
        // Strictly below the cap, so the stop must not need the hardest braking the model allows.
        EXPECT_LT(-hardestBraking, model.params().maxBraking);
        EXPECT_EQ(model.guardInterventions(), 0);
        std::cout << "[ figures  ] " << c.name << ": stopped " << smallestGap
                  << " m behind it (s0 = " << model.params().minGap << " m), hardest braking "
                  << -hardestBraking << " m/s2\n";
    }
}

// At a junction a car goes on along the next lane without losing distance and follows the car
// waiting there; at a dead end it stops before the end.
TEST(TrafficModelTest, CarsCrossJunctionsAndStopAtDeadEnds) {
    RoadNetwork network;
    const int first = network.AddLane(LaneSpline({{0, 0, 0}, {0, 0, 200}}, false), kLimit);
    const int left = network.AddLane(LaneSpline({{0, 0, 200}, {-50, 0, 400}}, false), kLimit);
    const int right = network.AddLane(LaneSpline({{0, 0, 200}, {50, 0, 400}}, false), kLimit);
    network.Link(first, left);
    network.Link(first, right);
    TrafficModel model(network);
    engine::Random random(3);
    ModelCar car;
    car.lane = first;
    car.s = 150.0f;
    car.v = 10.0f;
    model.cars().push_back(car);
    float travelled = 0.0f;
    float lastS = car.s;
    int lastLane = car.lane;
    for (int step = 0; step < static_cast<int>(6.0f / kStep); ++step) {
        model.Step(kStep, random);
        const ModelCar& now = model.cars()[0];
        // On the step that changes lane, s starts again from the new lane's beginning, so the 200
        // m length of the first lane is added back. From 199.9 to 0.1 on the next lane counts as
        // 0.2 m.
        travelled += now.lane == lastLane ? now.s - lastS : now.s + 200.0f - lastS;
        lastS = now.s;
        lastLane = now.lane;
    }
    const ModelCar& crossed = model.cars()[0];
    // Either branch is accepted, as the car was given no nextLane. This is an ASSERT because the
    // rest of the test uses that lane as the branch.
    ASSERT_TRUE(crossed.lane == left || crossed.lane == right);
    EXPECT_NEAR(crossed.s, 150.0f + travelled - 200.0f, 1e-3f);
    // Six seconds at the starting 10 m/s would cover 60 m, so the car must have gained speed on
    // the whole.
    EXPECT_GT(travelled, 60.0f);

    // The branch lanes end nowhere: every car queues before the end, the first s0 short of it.
    const int branch = crossed.lane;
    const float branchLength = network.lane(branch).spline.Length();
    ModelCar second;
    second.lane = first;
    second.s = 190.0f;
    second.v = 15.0f;
    // Sends the second car into the branch the first one took; on the other branch it would have
    // nobody to queue behind.
    second.nextLane = branch;
    model.cars().push_back(second);
    for (int step = 0; step < static_cast<int>(120.0f / kStep); ++step) {
        model.Step(kStep, random);
    }
    // Fetched afresh, since the push_back above may have moved the cars in memory and left the
    // earlier reference, crossed, dangling.
    const ModelCar& lead = model.cars()[0];
    const ModelCar& queued = model.cars()[1];
    EXPECT_LT(lead.v, 0.01f);
    // Measured from the front bumper, half a length ahead of s, to the end of the lane.
    EXPECT_GE(branchLength - (lead.s + 0.5f * lead.length), model.params().minGap);
    EXPECT_EQ(queued.lane, branch);
    EXPECT_GE(lead.s - queued.s - 0.5f * (lead.length + queued.length), model.params().minGap);
    EXPECT_EQ(model.guardInterventions(), 0);
}

} // namespace
} // namespace kit::traffic
