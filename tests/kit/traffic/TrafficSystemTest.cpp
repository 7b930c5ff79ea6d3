#include "kit/traffic/TrafficSystem.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::traffic {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kLength = 4.5f;
constexpr float kWidth = 1.8f;

// Counts contacts with the player's car, as the game's collision reporter on a traffic car does.
class ContactProbe final : public engine::Component {
public:
    int playerContacts = 0;
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject != nullptr && collision.gameObject->CompareTag("Player")) {
            ++playerContacts;
        }
    }
};

// A 4 km road north with gentle bends; two lanes each way, 2.5 and 6 m either side of the
// centre line, where the player drives (so it is in no lane).
std::vector<Vector3> Road() {
    std::vector<Vector3> points;
    for (float z = 0.0f; z <= 4000.0f; z += 20.0f) {
        points.emplace_back(30.0f * std::sin(z / 300.0f), 0.0f, z);
    }
    return points;
}

RoadNetwork FourLaneRoad() {
    RoadNetwork network;
    const float limit = 60.0f / 3.6f;
    network.AddRoad(Road(), false,
                    {{2.5f, LaneDirection::Forward, limit},
                     {6.0f, LaneDirection::Forward, limit},
                     {-2.5f, LaneDirection::Backward, limit},
                     {-6.0f, LaneDirection::Backward, limit}});
    return network;
}

// The same road with one lane each way, 1.75 m either side of the centre line (a mountain road).
RoadNetwork TwoWayRoad() {
    RoadNetwork network;
    const float limit = 60.0f / 3.6f;
    network.AddRoad(
        Road(), false,
        {{1.75f, LaneDirection::Forward, limit}, {-1.75f, LaneDirection::Backward, limit}});
    return network;
}

struct Scene {
    engine::Engine engine{{.echoLog = false}};
    GameObject* player = nullptr;
    engine::Camera* camera = nullptr;
    TrafficSystem* traffic = nullptr;

    Scene(RoadNetwork network, int count, bool withCamera) {
        player = engine.CreateObject("PlayerCar");
        player->SetTag("Player");
        if (withCamera) {
            GameObject* eye = engine.CreateObject("Camera", &player->transform());
            eye->SetTag("MainCamera");
            eye->transform().SetLocalPosition({0.0f, 2.0f, -6.0f});
            camera = eye->AddComponent<engine::Camera>();
            camera->SetFarClipPlane(250.0f);
        }
        GameObject* root = engine.CreateObject("Traffic");
        engine::Engine::BuildScope scope(engine);
        traffic = root->AddComponent<TrafficSystem>();
        traffic->SetNetwork(std::move(network));
        traffic->SetVehicleCount(count);
        traffic->SetCarFactory(
            [](engine::Engine& e, int variant) {
                GameObject* car = e.CreateObject("Car" + std::to_string(variant));
                auto* box = car->AddComponent<engine::BoxCollider>();
                box->SetSize({kWidth, 1.3f, kLength});
                box->SetCenter({0.0f, 0.85f, 0.0f});
                car->AddComponent<ContactProbe>();
                return car;
            },
            3);
    }

    // Flat ground under the test roads, for cars that fall: a surface cars drive on, which
    // driving traffic leaves alone and knocked traffic lands on.
    void LayGround() {
        GameObject* ground = engine.CreateObject("Ground");
        ground->SetLayer(kit::layer::kRoad);
        auto* floor = ground->AddComponent<engine::BoxCollider>();
        floor->SetSize({400.0f, 1.0f, 4000.0f});
        floor->SetCenter({0.0f, -0.5f, 1500.0f});
    }

    // A box the traffic really touches, on a body that the test moves.
    engine::Rigidbody* GivePlayerABody() const {
        auto* box = player->AddComponent<engine::BoxCollider>();
        box->SetSize({kWidth, 1.3f, kLength});
        box->SetCenter({0.0f, 0.85f, 0.0f});
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(1300.0f);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        return body;
    }

    std::vector<int> OnRoad() const {
        std::vector<int> result;
        for (int i = 0; i < traffic->poolSize(); ++i) {
            if (traffic->onRoad(i)) {
                result.push_back(i);
            }
        }
        return result;
    }
    Vector3 CarPosition(int i) const { return traffic->carObject(i)->transform().position(); }
    Vector3 CarForward(int i) const { return traffic->carObject(i)->transform().forward(); }
};

// Two footprints overlap when the other's centre is within a car's length along this one's
// axis and a car's width across it (the cars here drive nearly parallel).
bool Overlap(const Vector3& a, const Vector3& forward, const Vector3& b) {
    const Vector3 f = Vector3(forward.x, 0.0f, forward.z).Normalized();
    const Vector3 r = Vector3::Cross(Vector3::Up, f);
    const Vector3 d(b.x - a.x, 0.0f, b.z - a.z);
    return std::fabs(Vector3::Dot(d, f)) < kLength && std::fabs(Vector3::Dot(d, r)) < kWidth;
}

// The player drives the centre line at 30 m/s (faster than the traffic) for a minute with a
// chase camera: cars appear only out of its view and never in another car, follow the player
// as rigid bodies near it and by the model far from it, and are recycled around it.
TEST(TrafficSystemTest, CarsAreRecycledAroundAMovingPlayerAndAppearOnlyOutOfView) {
    Scene scene(FourLaneRoad(), 30, true);
    TrafficSystem& traffic = *scene.traffic;
    const LaneSpline centre(Road(), false);
    const float speed = 30.0f;
    float along = 300.0f;
    const auto placePlayer = [&] {
        scene.player->transform().SetPositionAndRotation(
            centre.Position(along), engine::Quaternion::LookRotation(centre.Tangent(along)));
    };
    placePlayer();

    std::vector<bool> wasOnRoad;
    std::vector<Vector3> lastPosition;
    std::vector<bool> wasRigid;
    std::vector<float> lastSpeed;
    int spawnsSeen = 0, spawnsInView = 0, spawnsTooNear = 0, overlaps = 0, jumps = 0;
    int respawns = 0, respawnsAhead = 0;
    int lodWrong = 0, switches = 0;
    float worstSwitchJump = 0.0f, worstSwitchSpeedChange = 0.0f, worstLaneOffset = 0.0f;
    const float halfFov = 0.5f * scene.camera->fieldOfView() * engine::Mathf::Deg2Rad;
    const int frames = 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        along += speed / 60.0f;
        placePlayer();
        scene.engine.RunFrame();
        const Vector3 eye = scene.camera->transform().position();
        const Vector3 look = scene.camera->transform().forward();
        const Vector3 me = scene.player->transform().position();
        const std::vector<int> cars = scene.OnRoad();
        wasOnRoad.resize(static_cast<std::size_t>(traffic.poolSize()), false);
        lastPosition.resize(wasOnRoad.size());
        wasRigid.resize(wasOnRoad.size(), false);
        lastSpeed.resize(wasOnRoad.size(), 0.0f);
        for (const int i : cars) {
            const auto k = static_cast<std::size_t>(i);
            const Vector3 p = scene.CarPosition(i);
            const ModelCar& model = traffic.model().cars()[k];
            const bool fresh = !wasOnRoad[k] || Vector3::Distance(p, lastPosition[k]) > 50.0f;
            if (fresh) {
                ++spawnsSeen;
                // Inside the cone that the frustum surely contains: seen.
                const Vector3 to = p + Vector3::Up * 0.7f - eye;
                const float angle = std::acos(
                    engine::Mathf::Clamp(Vector3::Dot(to.Normalized(), look), -1.0f, 1.0f));
                if (angle < halfFov && to.Magnitude() < scene.camera->farClipPlane()) {
                    ++spawnsInView;
                }
                if (Vector3::Distance(p, me) < traffic.settings.minSpawnDistance - 0.01f) {
                    ++spawnsTooNear;
                }
                if (frame > 60) { // past the first fill: a recycled car
                    ++respawns;
                    respawnsAhead += Vector3::Dot(p - me, centre.Tangent(along)) > 0.0f ? 1 : 0;
                }
            } else {
                if (Vector3::Distance(p, lastPosition[k]) > 2.0f) {
                    ++jumps;
                }
                if (wasRigid[k] != traffic.rigid(i)) {
                    ++switches;
                    // At most two physics steps of driving (0.74 m at the limit), no jump.
                    worstSwitchJump =
                        std::max(worstSwitchJump, Vector3::Distance(p, lastPosition[k]));
                    worstSwitchSpeedChange =
                        std::max(worstSwitchSpeedChange, std::fabs(model.v - lastSpeed[k]));
                }
            }
            for (const int j : cars) {
                if (j != i && Overlap(p, scene.CarForward(i), scene.CarPosition(j))) {
                    ++overlaps;
                }
            }
            const float distance = Vector3::Distance(p, me);
            if ((distance < traffic.settings.rigidDistance - 2.0f && !traffic.rigid(i)) ||
                (distance >
                     traffic.settings.rigidDistance + traffic.settings.rigidHysteresis + 2.0f &&
                 traffic.rigid(i))) {
                ++lodWrong;
            }
            if (traffic.rigid(i)) {
                const LaneSpline& lane = traffic.network().lane(model.lane).spline;
                worstLaneOffset =
                    std::max(worstLaneOffset, Vector3::Distance(lane.Position(model.s), p));
            }
            lastPosition[k] = p;
            wasRigid[k] = traffic.rigid(i);
            lastSpeed[k] = model.v;
        }
        std::fill(wasOnRoad.begin(), wasOnRoad.end(), false);
        for (const int i : cars) {
            wasOnRoad[static_cast<std::size_t>(i)] = true;
        }
    }

    float farthest = 0.0f;
    for (const int i : scene.OnRoad()) {
        farthest = std::max(farthest, Vector3::Distance(scene.CarPosition(i),
                                                        scene.player->transform().position()));
    }
    const int onRoad = static_cast<int>(scene.OnRoad().size());
    EXPECT_EQ(traffic.poolSize(), 30);
    EXPECT_GE(onRoad, 25);
    EXPECT_GT(traffic.recycleCount(), 20);
    EXPECT_EQ(spawnsInView, 0);
    EXPECT_GT(respawnsAhead, respawns * 3 / 4);
    EXPECT_EQ(spawnsTooNear, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(lodWrong, 0);
    EXPECT_GT(switches, 10);
    EXPECT_LT(worstSwitchJump, 0.8f);
    EXPECT_LT(worstSwitchSpeedChange, 0.5f);
    EXPECT_LT(worstLaneOffset, 0.5f);
    EXPECT_LT(farthest, traffic.settings.recycleDistance + 2.0f);
    EXPECT_GT(traffic.rigidCarCount(), 0);
    std::cout << "[ figures  ] moving player, 60 s: " << traffic.spawnCount() << " spawns ("
              << spawnsSeen << " seen by the test, " << spawnsInView << " in view), "
              << traffic.recycleCount() << " recycles (" << respawnsAhead << " of " << respawns
              << " placed again ahead), " << onRoad << "/30 on the road at the end, "
              << "farthest " << farthest << " m, " << switches
              << " rigid/model switches (largest step in a switching frame " << worstSwitchJump
              << " m, speed change " << worstSwitchSpeedChange << " m/s), rigid cars within "
              << worstLaneOffset << " m of their lane, overlaps " << overlaps << "\n";
}

// A vehicle count of 0 and a switched-off system leave the road empty; switched on again, the
// cars come back.
TEST(TrafficSystemTest, CountZeroAndSwitchedOffLeaveTheRoadEmpty) {
    {
        Scene scene(FourLaneRoad(), 0, false);
        scene.player->transform().SetPosition({0, 0, 1000});
        scene.engine.RunFor(2.0f);
        EXPECT_EQ(scene.traffic->poolSize(), 0);
        EXPECT_EQ(scene.traffic->activeCarCount(), 0);
        EXPECT_EQ(scene.engine.FindObjectsOfType<ContactProbe>(true).size(), 0u);
    }
    {
        Scene scene(FourLaneRoad(), 20, false);
        scene.player->transform().SetPosition({0, 0, 1000});
        scene.engine.RunFor(1.0f);
        EXPECT_EQ(scene.traffic->activeCarCount(), 20);
        scene.traffic->SetEnabled(false);
        scene.engine.RunFor(1.0f);
        EXPECT_EQ(scene.traffic->activeCarCount(), 0);
        EXPECT_EQ(scene.engine.FindObjectsOfType<ContactProbe>().size(), 0u); // every car hidden
        scene.traffic->SetVehicleCount(10); // taken while off, used once on
        scene.traffic->SetEnabled(true);
        scene.engine.RunFor(1.0f);
        EXPECT_EQ(scene.traffic->poolSize(), 10);
        EXPECT_EQ(scene.traffic->activeCarCount(), 10);
        scene.traffic->SetVehicleCount(0);
        scene.engine.RunFor(0.1f);
        EXPECT_EQ(scene.engine.FindObjectsOfType<ContactProbe>(true).size(), 0u);
    }
}

// The player's car parked in a lane of a one-way ring: a traffic car comes up behind it, brakes
// and stops no closer than s0, without touching it. Then the player backs into it: the contact
// is real (the car's own components hear of it) and the traffic car gives way.
TEST(TrafficSystemTest, CarsBrakeForThePlayerAndReallyTouchIt) {
    RoadNetwork network;
    std::vector<Vector3> ring;
    const float radius = 130.0f;
    for (int i = 0; i < 48; ++i) {
        const float angle = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / 48.0f;
        ring.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    const int lane = network.AddLane(LaneSpline(ring, true), 50.0f / 3.6f);
    const LaneSpline spline = network.lane(lane).spline;
    Scene scene(std::move(network), 1, false);
    engine::Rigidbody* playerBody = scene.GivePlayerABody();
    const float parkedAt = 10.0f;
    scene.player->transform().SetPositionAndRotation(
        spline.Position(parkedAt), engine::Quaternion::LookRotation(spline.Tangent(parkedAt)));

    TrafficSystem& traffic = *scene.traffic;
    const auto gapToPlayer = [&] {
        const float behind = spline.Wrap(parkedAt - traffic.model().cars()[0].s);
        return behind - kLength;
    };
    float smallest = 1e9f;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        playerBody->SetVelocity(Vector3::Zero);
        scene.engine.RunFrame();
        if (traffic.onRoad(0) && traffic.rigid(0)) {
            smallest = std::min(smallest, gapToPlayer());
        }
        if (traffic.onRoad(0) && traffic.rigid(0) && traffic.model().cars()[0].v < 0.01f &&
            gapToPlayer() < 5.0f) {
            break;
        }
    }
    ASSERT_TRUE(traffic.rigid(0));
    auto* probe = traffic.carObject(0)->GetComponent<ContactProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_LT(traffic.model().cars()[0].v, 0.01f);
    EXPECT_GE(smallest, traffic.settings.idm.minGap - 0.05f);
    EXPECT_EQ(probe->playerContacts, 0);
    std::cout << "[ figures  ] rigid car behind the parked player: stopped " << gapToPlayer()
              << " m behind it, closest " << smallest << " m\n";

    const Vector3 before = scene.CarPosition(0);
    const Vector3 back = -spline.Tangent(parkedAt);
    for (int frame = 0; frame < 60; ++frame) {
        playerBody->SetVelocity(back * 3.0f);
        scene.engine.RunFrame();
    }
    EXPECT_GE(probe->playerContacts, 1);
    EXPECT_GT(Vector3::Dot(scene.CarPosition(0) - before, back), 0.3f);
    EXPECT_FALSE(traffic.knocked(0)); // a push, not a knock
    EXPECT_FALSE(traffic.carObject(0)->CompareTag("Player"));
}

// A player who cuts in and stops 20 m ahead of a traffic car at 65 km/h: the car brakes up to
// its tyres' limit and stops short of it (at the old 8 m/s² cap it needed 20.4 m).
TEST(TrafficSystemTest, EmergencyBrakingForACutInStopsShortOfThePlayer) {
    RoadNetwork network;
    const int lane = network.AddLane(LaneSpline({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3000.0f}}, false),
                                     65.0f / 3.6f);
    Scene scene(std::move(network), 1, false);
    engine::Rigidbody* playerBody = scene.GivePlayerABody();
    TrafficSystem& traffic = *scene.traffic;
    traffic.settings.speedVariation = 0.0f;
    scene.engine.RunFrame(); // the pool fills in the first frame
    ASSERT_EQ(traffic.poolSize(), 1);
    const ModelCar& car = traffic.model().cars()[0];
    // Side by side with it in the next lane's place, until it is a body at its lane's speed.
    for (int frame = 0; frame < 60 * 40 && !(traffic.rigid(0) && car.v > 64.0f / 3.6f); ++frame) {
        if (traffic.onRoad(0)) {
            scene.player->transform().SetPosition(
                traffic.network().lane(lane).spline.Position(car.s) + Vector3{4.0f, 0.0f, 0.0f});
        }
        playerBody->SetVelocity(Vector3::Zero);
        scene.engine.RunFrame();
    }
    ASSERT_TRUE(traffic.rigid(0));
    ASSERT_GT(car.v, 64.0f / 3.6f);
    const float cutInAt = car.s + 20.0f + kLength;
    scene.player->transform().SetPosition({0.0f, 0.0f, cutInAt});
    float smallest = 1e9f;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        playerBody->SetVelocity(Vector3::Zero);
        scene.engine.RunFrame();
        smallest = std::min(smallest, cutInAt - scene.CarPosition(0).z - kLength);
    }
    EXPECT_LT(car.v, 0.01f);
    EXPECT_GT(smallest, 0.0f);
    EXPECT_EQ(traffic.carObject(0)->GetComponent<ContactProbe>()->playerContacts, 0);
}

// The player parked in a lane for ten minutes: the cars held up behind it pass it where the
// other lane is clear, or give up and are recycled out of its view, so the traffic keeps at
// least 70 % of the mean speed it has when the player parks off the road, and no two cars
// (nor a car and the player) ever overlap.
TEST(TrafficSystemTest, APlayerParkedInALaneHoldsTheTrafficUpOnlyForAWhile) {
    struct Case {
        const char* name;
        RoadNetwork (*network)();
        int cars;
        float parkedOffset; // in the first forward lane
    };
    const Case cases[] = {{"two lanes each way, 8 cars", FourLaneRoad, 8, 2.5f},
                          {"two-way road, 60 cars", TwoWayRoad, 60, 1.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Run {
            double meanSpeed = 0.0;
            int overlaps = 0;
            long long passes = 0;
        };
        const auto run = [&](float offset) {
            Scene scene(c.network(), c.cars, true);
            const LaneSpline centre(Road(), false);
            const float along = 1500.0f;
            const Vector3 across =
                Vector3::Cross(Vector3::Up, centre.Tangent(along)).Normalized() * offset;
            scene.player->transform().SetPositionAndRotation(
                centre.Position(along) + across,
                engine::Quaternion::LookRotation(centre.Tangent(along)));
            Run result;
            double sum = 0.0;
            long long samples = 0;
            // One physics step a frame: the frames' own work is not what is measured here.
            for (int frame = 0; frame < 50 * 600; ++frame) {
                scene.engine.RunFrame(0.02f);
                // Every 0.1 s: an overlap lasts longer than that.
                if (frame % 5 != 0) {
                    continue;
                }
                const std::vector<int> cars = scene.OnRoad();
                const Vector3 me = scene.player->transform().position();
                for (const int i : cars) {
                    const Vector3 p = scene.CarPosition(i);
                    const Vector3 forward = scene.CarForward(i);
                    result.overlaps += Overlap(p, forward, me) ? 1 : 0;
                    for (const int j : cars) {
                        result.overlaps += j > i && Overlap(p, forward, scene.CarPosition(j));
                    }
                    if (frame % 25 == 0) {
                        sum += static_cast<double>(
                            scene.traffic->model().cars()[static_cast<std::size_t>(i)].v);
                        ++samples;
                    }
                }
            }
            result.meanSpeed = samples > 0 ? sum / static_cast<double>(samples) : 0.0;
            result.passes = scene.traffic->model().passesDone();
            return result;
        };
        const Run free = run(40.0f);
        const Run parked = run(c.parkedOffset);
        std::cout << "[ figures  ] " << c.name << ": mean traffic speed " << free.meanSpeed
                  << " m/s, with the player parked in a lane " << parked.meanSpeed << " m/s ("
                  << parked.passes << " cars passed it), overlaps " << free.overlaps << " and "
                  << parked.overlaps << "\n";
        EXPECT_GT(free.meanSpeed, 0.0);
        EXPECT_GE(parked.meanSpeed, 0.7 * free.meanSpeed);
        EXPECT_EQ(free.overlaps, 0);
        EXPECT_EQ(parked.overlaps, 0);
    }
}

// The player parked in the first lane: the cars that come up behind it pass it by the other
// lane (the oncoming one on a two-way road, the next one the same way on a road with two)
// when it is clear, and come back into their lane past it, never touching the player or
// another car. Nobody gives up here, so every car behind the player has to pass.
TEST(TrafficSystemTest, CarsPassAParkedPlayerByTheOtherLaneAndComeBack) {
    struct Case {
        const char* name;
        RoadNetwork (*network)();
        float parkedOffset;
    };
    const Case cases[] = {{"two-way road", TwoWayRoad, 1.75f},
                          {"two lanes each way", FourLaneRoad, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.network(), 12, false);
        engine::Rigidbody* playerBody = scene.GivePlayerABody();
        const LaneSpline centre(Road(), false);
        const float along = 1500.0f;
        const Vector3 across =
            Vector3::Cross(Vector3::Up, centre.Tangent(along)).Normalized() * c.parkedOffset;
        scene.player->transform().SetPositionAndRotation(
            centre.Position(along) + across,
            engine::Quaternion::LookRotation(centre.Tangent(along)));
        TrafficSystem& traffic = *scene.traffic;
        traffic.settings.giveUpSeconds = 1e9f;
        int overlaps = 0;
        for (int frame = 0; frame < 50 * 240; ++frame) {
            playerBody->SetVelocity(Vector3::Zero);
            scene.engine.RunFrame(0.02f);
            const std::vector<int> cars = scene.OnRoad();
            const Vector3 me = scene.player->transform().position();
            for (const int i : cars) {
                const Vector3 p = scene.CarPosition(i);
                overlaps += Overlap(p, scene.CarForward(i), me) ? 1 : 0;
                for (const int j : cars) {
                    overlaps += j != i && Overlap(p, scene.CarForward(i), scene.CarPosition(j));
                }
            }
        }
        int contacts = 0;
        for (int i = 0; i < traffic.poolSize(); ++i) {
            contacts += traffic.carObject(i)->GetComponent<ContactProbe>()->playerContacts;
        }
        std::cout << "[ figures  ] " << c.name
                  << ", player parked in a lane for 4 minutes: " << traffic.model().passesBegun()
                  << " passes begun, " << traffic.model().passesDone() << " back in lane, "
                  << overlaps << " overlaps, " << contacts << " contacts\n";
        EXPECT_GE(traffic.model().passesDone(), 3);
        EXPECT_GE(traffic.model().passesDone(), traffic.model().passesBegun() - 2);
        EXPECT_EQ(overlaps, 0);
        EXPECT_EQ(contacts, 0);
    }
}

// The player drives into the side of a traffic car at 54 km/h: the car stops being driven and
// tumbles as a free body, under gravity, turning, and slides to rest on the ground, never
// under it nor flung away; then, unseen, it is recycled and the pool drives on.
TEST(TrafficSystemTest, AKnockedCarTumblesToRestAsAFreeBodyAndIsRecycled) {
    RoadNetwork network;
    const int lane = network.AddLane(LaneSpline({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3000.0f}}, false),
                                     50.0f / 3.6f);
    const LaneSpline spline = network.lane(lane).spline;
    Scene scene(std::move(network), 1, false);
    scene.LayGround();
    engine::Rigidbody* playerBody = scene.GivePlayerABody();
    TrafficSystem& traffic = *scene.traffic;
    const float waitAt = 900.0f;
    scene.player->transform().SetPositionAndRotation({12.0f, 0.0f, waitAt},
                                                     engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    scene.engine.RunFrame(0.02f); // the pool fills in the first frame
    ASSERT_EQ(traffic.poolSize(), 1);
    const ModelCar& car = traffic.model().cars()[0];
    bool launched = false;
    for (int frame = 0; frame < 50 * 120 && !traffic.knocked(0); ++frame) {
        // Timed so that the player meets the car's flank ahead of its middle as it comes by.
        if (traffic.rigid(0) && car.s < waitAt && waitAt - car.s < 0.6f * car.v + 2.0f) {
            launched = true;
        }
        playerBody->SetVelocity(launched ? Vector3{-15.0f, 0.0f, 0.0f} : Vector3::Zero);
        scene.engine.RunFrame(0.02f);
    }
    ASSERT_TRUE(traffic.knocked(0));
    const auto* body = traffic.carObject(0)->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    const engine::Quaternion hit = body->rotation();
    // The player drives on, out of the way.
    scene.player->transform().SetPosition({40.0f, 0.0f, waitAt});
    float lowest = 1e9f, fastest = 0.0f, turned = 0.0f;
    int restFrame = -1;
    for (int frame = 0; frame < 50 * 20 && traffic.recycleCount() == 0; ++frame) {
        playerBody->SetVelocity(Vector3::Zero);
        scene.engine.RunFrame(0.02f);
        const Vector3 p = body->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (traffic.recycleCount() > 0) {
            break;
        }
        lowest = std::min(lowest, p.y);
        fastest = std::max(fastest, body->velocity().Magnitude());
        turned = std::max(turned, engine::Quaternion::Angle(hit, body->rotation()));
        if (restFrame < 0 && body->velocity().Magnitude() < 0.05f) {
            restFrame = frame;
        }
    }
    std::cout << "[ figures  ] knocked at 54 km/h: fastest " << fastest << " m/s, turned " << turned
              << " deg, lowest " << lowest << " m, at rest after "
              << static_cast<float>(restFrame) * 0.02f << " s\n";
    EXPECT_GT(turned, 10.0f);
    EXPECT_GT(lowest, -0.3f);
    EXPECT_LT(fastest, 15.0f);
    EXPECT_GE(restFrame, 0);
    EXPECT_EQ(traffic.recycleCount(), 1); // once at rest, unseen
    EXPECT_EQ(traffic.knockCount(), 1);
    for (int frame = 0; frame < 50 * 5; ++frame) {
        scene.engine.RunFrame(0.02f);
    }
    EXPECT_TRUE(traffic.onRoad(0));
    EXPECT_FALSE(traffic.knocked(0));
    EXPECT_TRUE(body->constraints() == engine::RigidbodyConstraints::FreezeRotation);
}

// A shunt from behind knocks a car along its lane: it slides to rest upright in its lane,
// facing its way, and drives on from there.
TEST(TrafficSystemTest, ACarKnockedAlongItsLaneSettlesAndDrivesOn) {
    RoadNetwork network;
    network.AddLane(LaneSpline({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3000.0f}}, false), 50.0f / 3.6f);
    Scene scene(std::move(network), 1, false);
    scene.LayGround();
    engine::Rigidbody* playerBody = scene.GivePlayerABody();
    TrafficSystem& traffic = *scene.traffic;
    traffic.settings.speedVariation = 0.0f;
    scene.player->transform().SetPosition({40.0f, 0.0f, 900.0f});
    scene.engine.RunFrame(0.02f);
    ASSERT_EQ(traffic.poolSize(), 1);
    const ModelCar& car = traffic.model().cars()[0];
    for (int frame = 0; frame < 50 * 10 && !(traffic.rigid(0) && car.v > 13.0f); ++frame) {
        scene.engine.RunFrame(0.02f);
    }
    ASSERT_TRUE(traffic.rigid(0));
    scene.player->transform().SetPosition(scene.CarPosition(0) - Vector3{0.0f, 0.0f, 6.0f});
    for (int frame = 0; frame < 25 && !traffic.knocked(0); ++frame) {
        playerBody->SetVelocity({0.0f, 0.0f, car.v + 8.0f});
        scene.engine.RunFrame(0.02f);
    }
    ASSERT_TRUE(traffic.knocked(0));
    scene.player->transform().SetPosition({40.0f, 0.0f, 900.0f});
    for (int frame = 0; frame < 50 * 10 && traffic.knocked(0); ++frame) {
        playerBody->SetVelocity(Vector3::Zero);
        scene.engine.RunFrame(0.02f);
    }
    for (int frame = 0; frame < 50 * 3; ++frame) {
        scene.engine.RunFrame(0.02f);
    }
    EXPECT_FALSE(traffic.knocked(0));
    EXPECT_EQ(traffic.recycleCount(), 0);
    EXPECT_GT(car.v, 2.0f);
    EXPECT_LT(std::fabs(scene.CarPosition(0).x), 0.5f);
}

// Bad input: a negative count is refused, a huge one clamped to the pool; a template that
// fails or throws gives an error line and the default car; a template tagged "Player" is
// untagged.
TEST(TrafficSystemTest, BadCountsAndFailingTemplates) {
    Scene scene(FourLaneRoad(), 5, false);
    TrafficSystem& traffic = *scene.traffic;
    engine::Log& log = scene.engine.log();
    traffic.SetVehicleCount(-3);
    EXPECT_EQ(traffic.vehicleCount(), 5);
    EXPECT_TRUE(log.Contains("vehicle count -3", engine::LogLevel::Error));
    traffic.SetVehicleCount(100000);
    EXPECT_EQ(traffic.vehicleCount(), traffic.settings.maxVehicleCount);
    EXPECT_TRUE(log.Contains("vehicle count 100000", engine::LogLevel::Error));

    traffic.SetVehicleCount(3);
    traffic.SetCarFactory(
        [](engine::Engine& e, int variant) -> GameObject* {
            if (variant == 0) {
                return nullptr;
            }
            if (variant == 1) {
                throw std::runtime_error("no such model");
            }
            GameObject* car = e.CreateObject("Tagged");
            car->SetTag("Player");
            return car;
        },
        3);
    scene.player->transform().SetPosition({0, 0, 1000});
    scene.engine.RunFor(1.0f);
    EXPECT_EQ(traffic.poolSize(), 3);
    EXPECT_EQ(traffic.activeCarCount(), 3);
    EXPECT_TRUE(log.Contains("did not load; using the default car", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("no such model", engine::LogLevel::Error));
    for (int i = 0; i < traffic.poolSize(); ++i) {
        GameObject* car = traffic.carObject(i);
        EXPECT_FALSE(car->CompareTag("Player"));
        EXPECT_NE(car->GetComponentInChildren<engine::Collider>(true), nullptr);
    }
    EXPECT_EQ(scene.engine.FindWithTag("Player"), scene.player);
}

} // namespace
} // namespace kit::traffic
