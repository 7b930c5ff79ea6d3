// The mountain pass of the ranked runs: the road's layout, the scene built on
// it (a surface without holes, guard rails that collide, the start and the
// finish at the road's ends), the traffic driving it both ways, and what each
// driving scene tells its cars.

#include "LobbyPlayFixture.h"

#include "content/SceneTable.h"
#include "content/driving/Conifers.h"
#include "content/driving/PassGeometry.h"
#include "content/driving/PassRoad.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/SceneManager.h"
#include "game/garage/T_Rings.h"
#include "game/ranked/CollisionPereval.h"
#include "game/ranked/WinterTiresNPC.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace content::test {
namespace {

using driving::PassRoad;
using driving::RoadProfile;
using driving::RoadSample;
using engine::Vector3;

const PassRoad& Road() {
    static const PassRoad road = driving::LayRoad(driving::PassSegments(), Vector3::Zero, 0.0f);
    return road;
}

bool Under(const engine::Transform* node, const std::string& name) {
    for (; node != nullptr; node = node->parent()) {
        if (node->gameObject().name() == name) {
            return true;
        }
    }
    return false;
}

TEST(PassLayout, ALongClimbThroughHairpinsThatNeverCrossesItself) {
    const PassRoad& road = Road();
    EXPECT_GE(road.length(), 3000.0f);

    float lowest = 0.0f;
    float highest = 0.0f;
    float steepest = 0.0f;
    for (std::size_t i = 1; i < road.samples.size(); ++i) {
        const RoadSample& a = road.samples[i - 1];
        const RoadSample& b = road.samples[i];
        lowest = std::min(lowest, b.position.y);
        highest = std::max(highest, b.position.y);
        const Vector3 step = b.position - a.position;
        steepest = std::max(steepest, std::abs(step.y) / Vector3{step.x, 0.0f, step.z}.Magnitude());
        // Samples are evenly spaced along the road, so the lanes follow it closely.
        EXPECT_LE(step.Magnitude(), 2.01f) << "at " << a.s;
    }
    EXPECT_GE(highest - lowest, 100.0f);
    EXPECT_LE(steepest, 0.081f);
    EXPECT_NEAR(road.samples.front().position.y, 0.0f, 1e-4f);
    // Flat ends: the car waits at the start without rolling.
    EXPECT_LT(std::abs(road.samples[5].forward.y), 1e-4f);
    EXPECT_LT(std::abs(road.samples.back().forward.y), 1e-3f);

    // A hairpin: the heading turns by 170 degrees or more within 80 m of road.
    int hairpins = 0;
    for (std::size_t i = 0; i < road.samples.size();) {
        std::size_t j = i;
        while (j + 1 < road.samples.size() && road.samples[j + 1].s - road.samples[i].s <= 80.0f) {
            ++j;
        }
        if (std::abs(road.samples[j].heading - road.samples[i].heading) >= 170.0f) {
            ++hairpins;
            i = j + 1;
        } else {
            ++i;
        }
    }
    EXPECT_GE(hairpins, 4);

    // Stretches of road apart along it are apart on the ground too, or far above
    // each other.
    for (std::size_t i = 0; i < road.samples.size(); i += 2) {
        for (std::size_t j = i + 1; j < road.samples.size(); j += 2) {
            const RoadSample& a = road.samples[i];
            const RoadSample& b = road.samples[j];
            if (b.s - a.s < 60.0f) {
                continue;
            }
            const Vector3 d = b.position - a.position;
            const float level = Vector3{d.x, 0.0f, d.z}.Magnitude();
            EXPECT_TRUE(level > 2.0f * RoadProfile::kRailOffset + 4.0f || std::abs(d.y) > 8.0f)
                << "at " << a.s << " and " << b.s;
        }
    }
}

// The woods keep below the tree line, stand on the drawn ground, and keep every crown clear of
// the road, its rails and its turning bays, so that no car can reach a tree (they have no
// colliders).
TEST(PassLayout, TreesGrowOnTheGroundBelowTheTreeLineOutOfTheRoadsReach) {
    const PassRoad& road = Road();
    const driving::TerrainField field = driving::MakeTerrain(road);
    const std::vector<driving::Tree> trees = driving::PassTrees(road, field);
    ASSERT_GT(trees.size(), 500u);
    std::size_t dense = 0;
    const std::array<driving::TurningBay, 2> bays{driving::TurningBay::At(road, true),
                                                  driving::TurningBay::At(road, false)};
    for (const driving::Tree& tree : trees) {
        dense += tree.dense ? 1 : 0;
        const Vector3& foot = tree.base;
        EXPECT_LT(foot.y, driving::kTreeLine);
        EXPECT_NEAR(foot.y, field.HeightAt(foot.x, foot.z), 1e-3f);
        // The widest tier reaches a quarter of the tree's height out.
        const float crown = 0.3f * tree.height;
        float nearest = std::numeric_limits<float>::max();
        for (const RoadSample& sample : road.samples) {
            const Vector3 d = sample.position - foot;
            nearest = std::min(nearest, Vector3{d.x, 0.0f, d.z}.Magnitude());
        }
        EXPECT_GT(nearest - crown, RoadProfile::kRailOffset + 0.5f)
            << "a tree at " << foot.x << ", " << foot.z;
        for (const driving::TurningBay& bay : bays) {
            const Vector3 d = bay.origin + bay.out * driving::TurningBay::kCentre - foot;
            const float apart = Vector3(d.x, 0.0f, d.z).Magnitude();
            EXPECT_GT(apart - crown, driving::TurningBay::kRadius);
        }
    }
    std::cout << "[ figures  ] " << trees.size() << " trees, " << dense << " of them dense\n";
    // The denser wood of the higher quality levels is a share of the trees, not all or none.
    EXPECT_GT(dense, trees.size() / 4);
    EXPECT_LT(dense, trees.size() * 3 / 4);
}

/// The pass scenes loaded straight after the game boots.
class PassScene : public LobbyPlay {
protected:
    void Load(int scene) {
        Launch({{"SL", 1}, {"LoadingFlag1", 1}});
        Play("frames 1\n");
        engine().scenes().LoadScene(scene);
        engine().RunFrame();
        engine().RunFrame();
        ASSERT_EQ(engine().scenes().activeSceneIndex(), scene);
    }

    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = engine().FindByPath(path);
        if (found == nullptr) {
            throw std::runtime_error("no " + path);
        }
        return *found;
    }

    kit::traffic::TrafficSystem& Traffic() {
        auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>(true);
        if (traffic == nullptr) {
            throw std::runtime_error("no traffic");
        }
        return *traffic;
    }
};

TEST_F(PassScene, TheRoadCarriesTheCarAllTheWayAndItsRailsKeepItOn) {
    Load(kRankedSummerScene);
    const PassRoad& road = Road();
    engine::PhysicsWorld& physics = engine().physics();
    int holes = 0;
    int gaps = 0;
    for (std::size_t i = 0; i < road.samples.size(); i += 3) {
        const RoadSample& sample = road.samples[i];
        // Out to the foot of either rail, so that a wheel against it stands on the road.
        const float foot = RoadProfile::kRailOffset - 0.05f;
        for (const float offset : {0.0f, -2.0f, 3.4f, -RoadProfile::kHalfWidth + 0.2f,
                                   RoadProfile::kHalfWidth - 0.2f, -foot, foot}) {
            const Vector3 above = sample.position + sample.right * offset + Vector3::Up * 3.0f;
            engine::RaycastHit hit;
            const bool found = physics.Raycast(above, Vector3::Down, hit, 10.0f);
            if (!found || std::abs(hit.point.y - sample.position.y) > 0.02f ||
                !Under(hit.transform, "Road")) {
                ADD_FAILURE() << "no road under " << offset << " m at " << sample.s;
                if (++holes > 5) {
                    return;
                }
            }
        }
        // Out to either side at bonnet height, a rail stops the way off the road.
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 from = sample.position + Vector3::Up * 0.6f;
            engine::RaycastHit hit;
            const bool found = physics.Raycast(from, sample.right * side, hit, 10.0f);
            if (!found || hit.distance > RoadProfile::kRailOffset + 0.05f ||
                !Under(hit.transform, "Rails")) {
                ADD_FAILURE() << "no rail on side " << side << " at " << sample.s;
                if (++gaps > 5) {
                    return;
                }
            }
        }
    }
    // Past either end the bay's rail closes the road.
    for (const RoadSample* end : {&road.samples.front(), &road.samples.back()}) {
        const Vector3 out = end == &road.samples.front() ? -end->forward : end->forward;
        EXPECT_TRUE(physics.Raycast(end->position + Vector3::Up * 0.6f, out, 40.0f));
    }

    // The car starts at the road's start in the uphill lane, the finish stands across its end.
    const RoadSample& start = road.At(10.0f);
    const Vector3 lane = start.position + start.right * (0.5f * RoadProfile::kLaneWidth);
    const engine::Transform& spawn = Find("PassSummer/CarSpawn").transform();
    EXPECT_LT(Vector3::Distance(spawn.position(), lane), 0.1f);
    const engine::Transform& finish = Find("PassSummer/Finish").transform();
    EXPECT_LT(Vector3::Distance(finish.position(), road.samples.back().position), 15.0f);
    EXPECT_NEAR(finish.eulerAngles().y, engine::Mathf::Repeat(road.samples.back().heading, 360.0f),
                0.5f);

    // The car settles on its wheels at the start and stays there.
    engine().RunFor(2.0f);
    const engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().position().y, start.position.y, 0.5f);
    EXPECT_LT(Vector3::Distance(car->transform().position(), lane), 1.0f);
}

TEST_F(PassScene, TrafficDrivesBothWaysAMinuteWithoutACarFallingThroughTheWorld) {
    Load(kRankedSummerScene);
    kit::traffic::TrafficSystem& traffic = Traffic();
    const kit::traffic::RoadNetwork& network = traffic.network();
    ASSERT_EQ(network.laneCount(),
              4); // both ways, and a loop round each end's bay
    for (int lane = 0; lane < network.laneCount(); ++lane) {
        EXPECT_FALSE(network.lane(lane).next.empty()) << "lane " << lane << " is a dead end";
    }
    // The two lanes of the road run opposite ways.
    const float forward =
        Vector3::Dot(network.lane(0).spline.Tangent(100.0f),
                     network.lane(1).spline.Tangent(network.lane(1).spline.Length() - 100.0f));
    EXPECT_LT(forward, -0.9f);
    EXPECT_GE(network.lane(0).spline.Length(), 3000.0f);

    traffic.SetVehicleCount(20);
    traffic.SetEnabled(true);
    const PassRoad& road = Road();
    float lowestAboveRoad = 100.0f;
    bool sawBothWays[2] = {false, false};
    for (int second = 0; second < 60; ++second) {
        engine().RunFor(1.0f);
        for (int i = 0; i < traffic.poolSize(); ++i) {
            if (!traffic.onRoad(i)) {
                continue;
            }
            const Vector3 at = traffic.carObject(i)->transform().position();
            const int lane = traffic.model().cars()[static_cast<std::size_t>(i)].lane;
            if (lane == 0 || lane == 1) {
                sawBothWays[lane] = true;
            }
            const float s = network.lane(0).spline.Project(at);
            lowestAboveRoad = std::min(lowestAboveRoad, at.y - road.At(s).position.y);
        }
    }
    EXPECT_GE(traffic.activeCarCount(), 15);
    EXPECT_TRUE(sawBothWays[0] && sawBothWays[1]);
    EXPECT_GT(lowestAboveRoad, -1.0f);
}

TEST_F(PassScene, WinterLaysTheSameRoadUnderSnow) {
    Load(kRankedSummerScene);
    const std::size_t summerVertices =
        engine().meshes().Find("Pass/Road00")->geometry.positions.size();
    Load(kRankedWinterScene);
    ASSERT_NE(engine().meshes().Find("Pass/Road00"), nullptr);
    EXPECT_EQ(engine().meshes().Find("Pass/Road00")->geometry.positions.size(), summerVertices);
    const auto& verge = Find("PassWinter/Pass/Road/Chunk00")
                            .GetComponent<engine::MeshRenderer>()
                            ->sharedMaterials()
                            .at(2);
    EXPECT_GT(verge->color().r, 0.85f); // snow
}

// The ground's colours are in its vertices, a season's own: summer's gentle ground is mostly
// meadow green, winter's mostly snow, whose material glints; the rock shows its layers in both.
// Both seasons are wooded, part of each wood drawn from the higher quality levels only.
TEST_F(PassScene, TheMountainIsColouredByItsSeasonAndWooded) {
    for (const auto& [scene, name] : {std::pair{kRankedSummerScene, "PassSummer"},
                                      std::pair{kRankedWinterScene, "PassWinter"}}) {
        SCOPED_TRACE(name);
        const bool winter = scene == kRankedWinterScene;
        Load(scene);
        const engine::MeshGeometry& tile = engine().meshes().Find("Pass/Terrain/Tile05")->geometry;
        ASSERT_EQ(tile.colors.size(), tile.positions.size());
        std::size_t gentle = 0, green = 0, white = 0;
        for (std::size_t i = 0; i < tile.colors.size(); ++i) {
            if (tile.normals[i].y < 0.95f) {
                continue;
            }
            const engine::Color& c = tile.colors[i];
            ++gentle;
            green += c.g > c.r && c.g > c.b ? 1 : 0;
            white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
        }
        ASSERT_GT(gentle, 100u);
        EXPECT_GT((winter ? white : green) * 10, gentle * 8);
        const auto& ground = Find(std::string(name) + "/Pass/Terrain/Tile05")
                                 .GetComponent<engine::MeshRenderer>()
                                 ->sharedMaterials();
        ASSERT_EQ(ground.size(), 2u);
        EXPECT_EQ(ground[0]->surface().sparkle > 0.0f, winter);
        EXPECT_GT(ground[1]->surface().strata, 0.0f);

        const engine::Transform& woods = Find(std::string(name) + "/Pass/Trees").transform();
        int plain = 0, denser = 0;
        for (const engine::Transform* wood : woods.children()) {
            const auto* renderer = wood->gameObject().GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(engine().meshes().Find(renderer->mesh()), nullptr);
            (renderer->detailLevel() == 0 ? plain : denser) += 1;
        }
        EXPECT_GT(plain, 3);
        EXPECT_GT(denser, 3);
    }
}

TEST_F(PassScene, EveryLaterLoadBuildsTheSamePassFromTheFirstLoadsShapes) {
    const PassRoad& road = Road();
    // What a car meets and what is drawn: where rays down at the road and out at a rail hit,
    // and a tile of the terrain.
    const auto survey = [&](const std::string& scene) {
        std::vector<Vector3> seen;
        for (std::size_t i = 0; i < road.samples.size(); i += 40) {
            const RoadSample& sample = road.samples[i];
            engine::RaycastHit hit;
            for (const auto& [from, along] :
                 {std::pair{sample.position + Vector3::Up * 3.0f, Vector3::Down},
                  std::pair{sample.position + Vector3::Up * 0.6f, sample.right}}) {
                EXPECT_TRUE(engine().physics().Raycast(from, along, hit, 10.0f)) << sample.s;
                seen.insert(seen.end(), {hit.point, hit.normal});
            }
        }
        const engine::MeshRegistry::Entry* tile = engine().meshes().Find("Pass/Terrain/Tile05");
        EXPECT_NE(tile, nullptr);
        if (tile != nullptr) {
            seen.insert(seen.end(), tile->geometry.positions.begin(),
                        tile->geometry.positions.end());
        }
        const auto* collider =
            Find(scene + "/Pass/Road/Chunk00").GetComponent<engine::MeshCollider>();
        return std::pair{seen, collider != nullptr ? collider->mesh() : nullptr};
    };
    Load(kRankedSummerScene);
    const auto first = survey("PassSummer");
    ASSERT_NE(first.second, nullptr);
    for (const auto& [scene, name] : {std::pair{kRankedWinterScene, "PassWinter"},
                                      std::pair{kRankedSummerScene, "PassSummer"}}) {
        engine().scenes().LoadScene(scene);
        engine().RunFrame();
        ASSERT_EQ(engine().scenes().activeSceneIndex(), scene);
        const auto later = survey(name);
        EXPECT_EQ(later.first, first.first) << name;
        // The very mesh of the first load, with the collision tree built for it then.
        EXPECT_EQ(later.second, first.second) << name;
    }
}

TEST_F(PassScene, TheSummerRunCountsCrashesTheWinterRunWearsWinterTyresTheFreeRideNeither) {
    struct Case {
        int scene;
        bool crashesCount;
        bool winterTyres;
    };
    for (const Case& c : {Case{kFreeRideScene, false, false}, Case{kRankedSummerScene, true, false},
                          Case{kRankedWinterScene, false, true}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        kit::traffic::TrafficSystem& traffic = Traffic();
        traffic.SetVehicleCount(4);
        traffic.SetEnabled(true);
        engine().RunFor(1.0f);
        const auto reporters = engine().FindObjectsOfType<game::CollisionPereval>(true);
        const auto tyres = engine().FindObjectsOfType<game::WinterTiresNPC>(true);
        ASSERT_FALSE(reporters.empty());
        ASSERT_FALSE(tyres.empty());
        for (const game::CollisionPereval* reporter : reporters) {
            EXPECT_EQ(reporter->crashesCount, c.crashesCount);
        }
        for (const game::WinterTiresNPC* tyre : tyres) {
            EXPECT_EQ(tyre->wearsWinterTyres, c.winterTyres);
        }
        const engine::GameObject* car = engine().FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->GetComponent<game::T_Rings>(), nullptr);
        EXPECT_EQ(car->GetComponent<game::T_Rings>()->wearsWinterTyres, c.winterTyres);
    }
}

} // namespace
} // namespace content::test
