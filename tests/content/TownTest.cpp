// The free-ride town: its lanes never meet, its ground has no holes, its wall holds the car in,
// its car parks stand where the parking levels expect them, and its traffic drives for minutes
// in lane without a car touching another.

#include "content/LobbyPlayFixture.h"
#include "content/driving/Conifers.h"
#include "content/driving/TownDetail.h"
#include "content/driving/TownPlan.h"
#include "content/driving/TownRoads.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/effects/CarLamps.h"
#include "kit/levels/TurnIndicator.h"
#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content::test {
namespace {

namespace town = content::driving::town;
using engine::Vector3;

bool OnRaisedBlock(float x, float z) {
    for (int i = 0; i < town::kBlocks; ++i) {
        for (int j = 0; j < town::kBlocks; ++j) {
            const bool lot = std::any_of(
                town::kParkingLots.begin(), town::kParkingLots.end(),
                [i, j](const town::ParkingLot& p) { return p.blockI == i && p.blockJ == j; });
            if (!lot && town::BlockArea(i, j).Contains(x, z)) {
                return true;
            }
        }
    }
    return false;
}

// Nothing at a junction gives way, so lanes of different loops must never come nearer than
// side by side in one street; and every lane keeps a car's half width off the blocks' kerbs.
TEST(TownRoadsTest, EveryLaneIsALoopThatMeetsNoOtherAndKeepsOffTheBlocks) {
    const kit::traffic::RoadNetwork network = town::TownRoadNetwork();
    ASSERT_EQ(network.laneCount(), town::kBlocks * town::kBlocks + 1 + 4);

    constexpr float kCell = 8.0f;
    struct Sample {
        int lane;
        Vector3 point;
    };
    std::map<std::pair<int, int>, std::vector<Sample>> grid;
    const auto cellOf = [](float v) { return static_cast<int>(std::floor(v / kCell)); };
    float total = 0.0f;
    for (int id = 0; id < network.laneCount(); ++id) {
        const kit::traffic::LaneSpline& spline = network.lane(id).spline;
        EXPECT_TRUE(spline.closed()) << id;
        total += spline.Length();
        for (float s = 0.0f; s < spline.Length(); s += 1.0f) {
            const Vector3 p = spline.Position(s);
            grid[{cellOf(p.x), cellOf(p.z)}].push_back({id, p});
            const float reach = 1.0f; // a car's half width, and a little
            EXPECT_FALSE(OnRaisedBlock(p.x - reach, p.z) || OnRaisedBlock(p.x + reach, p.z) ||
                         OnRaisedBlock(p.x, p.z - reach) || OnRaisedBlock(p.x, p.z + reach))
                << "lane " << id << " at " << p.x << ", " << p.z;
            ASSERT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), town::kWallHalfSize - 30.0f);
        }
    }
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& [cell, samples] : grid) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                const auto other = grid.find({cell.first + dx, cell.second + dz});
                if (other == grid.end()) {
                    continue;
                }
                for (const Sample& a : samples) {
                    for (const Sample& b : other->second) {
                        if (a.lane != b.lane) {
                            nearest = std::min(nearest, Vector3::Distance(a.point, b.point));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(nearest, 3.4f);
    std::cout << "[ figures  ] " << network.laneCount() << " lanes, " << total / 1000.0f
              << " km in all; lanes of two loops come no nearer than " << nearest << " m\n";
}

// The woods stand on grass well off every lane the traffic drives and off the ring's asphalt;
// the ring's lane dividers are dashes with gaps between them all along its straights.
TEST(TownRoadsTest, TheWoodsKeepOffTheRoadsAndTheRingsDividersAreDashed) {
    const std::vector<driving::Tree> woods = driving::TownWoods();
    ASSERT_GT(woods.size(), 300u);
    const kit::traffic::RoadNetwork network = town::TownRoadNetwork();
    std::vector<Vector3> lanes;
    for (int id = 0; id < network.laneCount(); ++id) {
        const kit::traffic::LaneSpline& spline = network.lane(id).spline;
        for (float s = 0.0f; s < spline.Length(); s += 2.0f) {
            lanes.push_back(spline.Position(s));
        }
    }
    float nearest = std::numeric_limits<float>::max();
    for (const driving::Tree& tree : woods) {
        EXPECT_FALSE(OnRaisedBlock(tree.base.x, tree.base.z));
        EXPECT_LT(std::max(std::fabs(tree.base.x), std::fabs(tree.base.z)), town::kWallHalfSize);
        for (const Vector3& p : lanes) {
            nearest = std::min(nearest, std::hypot(p.x - tree.base.x, p.z - tree.base.z));
        }
    }
    // The outer lanes of the ring run 5.25 m out; its asphalt ends 7.5 m out.
    EXPECT_GT(nearest, 7.5f - 5.25f + 6.0f);

    const engine::MeshGeometry dividers = driving::RingDividers();
    ASSERT_EQ(dividers.positions.size() % 4, 0u);
    const std::size_t dashes = dividers.positions.size() / 4;
    const float straight = 2.0f * (town::kRingHalfSize - town::kRingCornerRadius);
    float painted = 0.0f;
    for (std::size_t q = 0; q < dashes; ++q) {
        const Vector3 diagonal = dividers.positions[4 * q + 2] - dividers.positions[4 * q];
        painted += std::max(std::fabs(diagonal.x), std::fabs(diagonal.z));
    }
    // Two dividers on each of the four straights, a third of each painted.
    EXPECT_GT(dashes, 8u * 40u);
    EXPECT_NEAR(painted / (8.0f * straight), 1.0f / 3.0f, 0.03f);
}

/// The free ride with the starter car, settled for a second.
class TownPlay : public LobbyPlay {
protected:
    void LoadTown() {
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
        Play("load 1\nwait 1\n");
    }

    /// Where a ray straight down from `from` meets the town's ground, if it does.
    std::optional<Vector3> GroundBelow(const Vector3& from) {
        for (const engine::RaycastHit& hit :
             engine().physics().RaycastAll(from, Vector3::Down, 10.0f)) {
            if (hit.collider->gameObject().name() == "Ground") {
                return hit.point;
            }
        }
        return std::nullopt;
    }
};

// Everywhere inside the wall a ray down meets the ground: the street at y = 0, a pavement a
// kerb higher. Each car park is where the plan says, its free bays open at street level and its
// taken bays holding a parked car; the free ride's marker stands in the first one.
TEST_F(TownPlay, TheGroundHasNoHolesAndTheCarParksAreWhereThePlanSays) {
    LoadTown();
    int rays = 0, holes = 0, wrongHeight = 0;
    const float edge = town::kWallHalfSize - 0.5f;
    for (float x = -edge; x <= edge; x += 6.1f) {
        for (float z = -edge; z <= edge; z += 6.1f) {
            ++rays;
            const std::optional<Vector3> ground = GroundBelow({x, 0.5f, z});
            if (!ground) {
                ++holes;
                continue;
            }
            const float expected = OnRaisedBlock(x, z) ? town::kKerbHeight : 0.0f;
            wrongHeight += std::fabs(ground->y - expected) > 0.005f ? 1 : 0;
        }
    }
    EXPECT_GT(rays, 20000);
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(wrongHeight, 0);

    for (std::size_t n = 0; n < town::kParkingLots.size(); ++n) {
        const town::ParkingLot& lot = town::kParkingLots[n];
        const std::string path = "FreeRide/Town/Lots/Lot" + std::to_string(n + 1);
        engine::GameObject* root = engine().FindByPath(path);
        ASSERT_NE(root, nullptr) << path;
        EXPECT_LT(Vector3::Distance(root->transform().position(), lot.Centre()), 0.01f);
        for (int row = 0; row < town::ParkingLot::kRows; ++row) {
            for (int bay = 0; bay < town::ParkingLot::kBaysPerRow; ++bay) {
                const bool taken = std::any_of(
                    town::kTakenBays.begin(), town::kTakenBays.end(),
                    [&](const town::TakenBay& t) { return t.row == row && t.bay == bay; });
                const Vector3 above = lot.Bay(row, bay) + Vector3::Up * 3.0f;
                const std::vector<engine::RaycastHit> hits =
                    engine().physics().RaycastAll(above, Vector3::Down, 10.0f);
                ASSERT_FALSE(hits.empty()) << path << " bay " << row << "/" << bay;
                const engine::RaycastHit& first = hits.front();
                if (taken) {
                    EXPECT_TRUE(first.collider->gameObject().name().starts_with("Parked"))
                        << path << " bay " << row << "/" << bay;
                } else {
                    EXPECT_EQ(first.collider->gameObject().name(), "Ground")
                        << path << " bay " << row << "/" << bay;
                    EXPECT_NEAR(first.point.y, 0.0f, 0.005f);
                }
            }
        }
    }
    engine::GameObject* target = engine().FindByPath("FreeRide/Levels/Level0/Target");
    ASSERT_NE(target, nullptr);
    const Vector3 marker = target->transform().position();
    EXPECT_LT(Vector3::Distance({marker.x, 0.0f, marker.z}, town::kParkingLots[0].Centre()), 0.5f);
}

// The drawn ground (grass, the ring, its verge, the streets, pavements and car parks) covers
// the town inside the wall with no gap, and its layers lie one over another only where two
// pieces meet: a multisampling software rasteriser shades every layer, the hidden ones too.
TEST_F(TownPlay, TheDrawnGroundCoversTheTownWithoutStackedLayers) {
    LoadTown();
    struct Piece {
        float minX, minZ, maxX, maxZ;
        float radius; // a disc's, round the centre; 0 for a rectangle
    };
    std::vector<Piece> pieces;
    const engine::MeshGeometry* grass = nullptr;
    for (const engine::MeshRenderer* renderer :
         engine().FindObjectsOfType<engine::MeshRenderer>()) {
        const engine::Transform& at = renderer->transform();
        const Vector3 p = at.position();
        const Vector3 size = at.lossyScale();
        if (renderer->mesh() == "Town/Grass") {
            grass = &engine().meshes().Find("Town/Grass")->geometry;
        } else if (renderer->mesh() == "box" && std::fabs(size.y - 0.3f) < 1e-3f && p.y < 0.05f) {
            pieces.push_back(
                {p.x - size.x / 2, p.z - size.z / 2, p.x + size.x / 2, p.z + size.z / 2, 0.0f});
        } else if (renderer->mesh() == "cylinder" && std::fabs(size.x - 0.3f) < 1e-3f &&
                   p.y < 0.05f) {
            pieces.push_back({p.x, p.z, p.x, p.z, size.y / 2});
        }
    }
    ASSERT_NE(grass, nullptr);
    const auto onGrass = [grass](float x, float z) {
        const auto& v = grass->positions;
        for (std::size_t i = 0; i + 2 < grass->indices.size(); i += 3) {
            const Vector3& a = v[grass->indices[i]];
            const Vector3& b = v[grass->indices[i + 1]];
            const Vector3& c = v[grass->indices[i + 2]];
            const auto side = [x, z](const Vector3& p, const Vector3& q) {
                return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
            };
            const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) {
                return true;
            }
        }
        return false;
    };
    int points = 0, bare = 0, layers = 0;
    const float edge = town::kWallHalfSize - 0.5f;
    for (float x = -edge; x <= edge; x += 9.7f) {
        for (float z = -edge; z <= edge; z += 9.7f) {
            int over = onGrass(x, z) ? 1 : 0;
            for (const Piece& piece : pieces) {
                const bool in =
                    piece.radius > 0.0f
                        ? std::hypot(x - piece.minX, z - piece.minZ) <= piece.radius
                        : x >= piece.minX && x <= piece.maxX && z >= piece.minZ && z <= piece.maxZ;
                over += in ? 1 : 0;
            }
            ++points;
            bare += over == 0 ? 1 : 0;
            layers += over;
        }
    }
    EXPECT_GT(points, 8000);
    EXPECT_EQ(bare, 0);
    EXPECT_LT(static_cast<float>(layers) / static_cast<float>(points), 1.5f);
}

// The woods' trunks stop a car driven at them: a car can reach every tree in the town.
TEST_F(TownPlay, ATreeStopsACarDrivenAtIt) {
    LoadTown();
    const driving::Tree tree = driving::TownWoods().front();
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Facing north at the tree from 12 m south of it, on open grass.
    body->SetPosition(tree.base + Vector3{0.0f, 0.3f, -12.0f});
    body->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    body->SetVelocity(Vector3::Zero);
    body->SetAngularVelocity(Vector3::Zero);
    std::string throttle;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        throttle += "key up\n";
    }
    Play(throttle);
    EXPECT_LT(car->transform().position().z, tree.base.z) << "the car went through the tree";
    EXPECT_GT(car->transform().position().z, tree.base.z - 12.0f) << "the car never set off";
}

// A car driven flat out at the wall from just inside it, on a side and into a corner, stays
// inside and on its wheels' side of the ground.
TEST_F(TownPlay, TheWallHoldsInACarDrivenStraightAtIt) {
    struct Case {
        const char* name;
        Vector3 start;
        float yaw;
    };
    const float near = town::kWallHalfSize - 25.0f;
    for (const Case& c :
         {Case{"east", {near, 0.0f, 100.0f}, 90.0f}, Case{"north", {-200.0f, 0.0f, near}, 0.0f},
          Case{"south-west corner", {-near, 0.0f, -near}, 225.0f}}) {
        LoadTown();
        engine::GameObject* car = engine().FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        auto* body = car->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->SetPosition(c.start + Vector3::Up * 0.3f);
        body->SetRotation(engine::Quaternion::Euler(0.0f, c.yaw, 0.0f));
        body->SetVelocity(Vector3::Zero);
        body->SetAngularVelocity(Vector3::Zero);
        std::string throttle;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            throttle += "key up\n";
        }
        Play(throttle);
        const Vector3 end = car->transform().position();
        const float out = std::max(std::fabs(end.x), std::fabs(end.z));
        EXPECT_GT(out, town::kWallHalfSize - 5.0f) << c.name << ": it never reached the wall";
        EXPECT_LT(out, town::kWallHalfSize) << c.name;
        EXPECT_GT(end.y, -0.5f) << c.name;
    }
}

// Two footprints of a car's size overlap (separating axes on the ground plane).
bool FootprintsOverlap(const engine::Transform& a, const engine::Transform& b, float length,
                       float width) {
    const auto flat = [](const Vector3& v) { return Vector3(v.x, 0.0f, v.z).Normalized(); };
    const Vector3 fa = flat(a.forward()), fb = flat(b.forward());
    const Vector3 ra = Vector3::Cross(Vector3::Up, fa), rb = Vector3::Cross(Vector3::Up, fb);
    const Vector3 d(b.position().x - a.position().x, 0.0f, b.position().z - a.position().z);
    for (const Vector3& axis : {fa, ra, fb, rb}) {
        const auto reach = [&](const Vector3& f, const Vector3& r) {
            return 0.5f * length * std::fabs(Vector3::Dot(f, axis)) +
                   0.5f * width * std::fabs(Vector3::Dot(r, axis));
        };
        if (std::fabs(Vector3::Dot(d, axis)) > reach(fa, ra) + reach(fb, rb)) {
            return false;
        }
    }
    return true;
}

// The default thirty cars for two simulated minutes around the player's car, standing in its
// lane at the start: no two cars ever touch, none leaves its lane or the ground, and they
// really drive (the corners, the player's car ahead of the queue behind it).
TEST_F(TownPlay, ThirtyCarsDriveTwoMinutesInLaneWithoutTouching) {
    LoadTown();
    auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    ASSERT_EQ(traffic->vehicleCount(), 30);
    const float length = traffic->settings.carLength, width = traffic->settings.carWidth;
    int samples = 0, overlaps = 0, offLane = 0, offGround = 0, fewestOnRoad = 30, mostRigid = 0;
    float worstOffset = 0.0f, speedSum = 0.0f;
    int speedCount = 0;
    for (int step = 0; step < 240; ++step) {
        Play("wait 0.5\n");
        ++samples;
        const kit::traffic::TrafficModel& model = traffic->model();
        std::vector<int> onRoad;
        for (int i = 0; i < traffic->poolSize(); ++i) {
            if (!traffic->onRoad(i)) {
                continue;
            }
            onRoad.push_back(i);
            const kit::traffic::ModelCar& car = model.cars()[static_cast<std::size_t>(i)];
            const Vector3 at = traffic->carObject(i)->transform().position();
            const Vector3 lane = model.network().lane(car.lane).spline.Position(car.s);
            const float offset = Vector3::Distance({at.x, 0.0f, at.z}, {lane.x, 0.0f, lane.z});
            worstOffset = std::max(worstOffset, offset);
            // In the lane as the traffic counts it: the centre within half the lane's width.
            offLane += offset > 0.5f * model.network().lane(car.lane).width ? 1 : 0;
            offGround += std::fabs(at.y) > 0.2f ? 1 : 0;
            speedSum += car.v;
            ++speedCount;
        }
        fewestOnRoad = std::min(fewestOnRoad, static_cast<int>(onRoad.size()));
        mostRigid = std::max(mostRigid, traffic->rigidCarCount());
        for (std::size_t a = 0; a < onRoad.size(); ++a) {
            for (std::size_t b = a + 1; b < onRoad.size(); ++b) {
                overlaps +=
                    FootprintsOverlap(traffic->carObject(onRoad[a])->transform(),
                                      traffic->carObject(onRoad[b])->transform(), length, width)
                        ? 1
                        : 0;
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(offLane, 0);
    EXPECT_EQ(offGround, 0);
    EXPECT_GE(fewestOnRoad, 25);
    EXPECT_GT(mostRigid, 0);
    const float meanSpeed = speedSum / static_cast<float>(std::max(1, speedCount));
    EXPECT_GT(meanSpeed, 3.0f);
    std::cout << "[ figures  ] 30 cars, 120 s, " << samples << " looks: overlaps " << overlaps
              << ", farthest from its lane " << worstOffset << " m, " << fewestOnRoad
              << " to 30 on the road, up to " << mostRigid << " rigid, mean speed "
              << meanSpeed * 3.6f << " km/h, " << traffic->spawnCount() << " spawns, "
              << traffic->recycleCount() << " recycles, " << traffic->model().guardInterventions()
              << " guard interventions\n";
}

// Traffic cars blink toward the turns of their way: each car's lit indicator shows on its body's
// cover of that side (drawn only while lit), and a car running straight shows none.
TEST_F(TownPlay, TrafficCarsIndicateTheirTurnsOnTheirOwnLamps) {
    LoadTown();
    auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    int litSamples = 0;
    for (int frame = 0; frame < 600; ++frame) {
        Play("frames 1\n");
        for (int i = 0; i < traffic->poolSize(); ++i) {
            engine::GameObject* car = traffic->carObject(i);
            const auto* indicator =
                car != nullptr ? car->GetComponent<kit::levels::TurnIndicator>() : nullptr;
            if (indicator == nullptr || !car->activeInHierarchy()) {
                continue;
            }
            const auto* lamps = car->GetComponent<game::CarLamps>();
            ASSERT_NE(lamps, nullptr);
            EXPECT_EQ(lamps->leftIndicators->color().a, indicator->leftLit() ? 1.0f : 0.0f);
            EXPECT_EQ(lamps->rightIndicators->color().a, indicator->rightLit() ? 1.0f : 0.0f);
            litSamples += indicator->lit();
        }
    }
    EXPECT_GT(litSamples, 0) << "some car met a corner in ten seconds";
}

} // namespace
} // namespace content::test
