/*
 * Checks raycasts, linecasts, sphere casts and overlap queries against a row of unit boxes along
 * +z. SetUp builds the row anew for each test, and no test here runs a frame, so the queries work
 * on colliders as they were placed or explicitly synced. Expected distances follow from the box
 * centres: each box reaches 0.5 to either side, so a ray from the origin meets the box at 5 after
 * 4.5. The parameterized part varies mask, trigger rule and length, while the plain tests cover
 * hit details, ordering and moved colliders.
 */
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::PhysicsTest;

// Along +z from the origin: a trigger at 2, a box on layer 0 at 5, a box on layer 8 at 10,
// a box on the ignore-raycast layer at 15, and a car (a body whose child collider is on layer 9)
// at 20.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("Sensor", {0.0f, 0.0f, 2.0f})->GetComponent<Collider>()->SetIsTrigger(true);
        Box("Near", {0.0f, 0.0f, 5.0f});
        Box("Far", {0.0f, 0.0f, 10.0f})->SetLayer(8);
        Box("Hidden", {0.0f, 0.0f, 15.0f})->SetLayer(PhysicsWorld::kIgnoreRaycastLayer);
        car = Make("Car", {0.0f, 0.0f, 20.0f});
        carBody = Body(car);
        carBody->SetIsKinematic(true);
        // The position is in world space, so the door sits exactly on the car. The car itself has
        // no collider, which means a hit there must come from this child, and its layer 9 is what
        // a mask is matched against.
        Box("Door", {0.0f, 0.0f, 20.0f}, Vector3::One, &car->transform())->SetLayer(9);
    }

    GameObject* car = nullptr;
    Rigidbody* carBody = nullptr;
};

struct RayCase {
    std::string name;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    std::string hit; // empty: nothing hit
    float distance;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, NearestColliderThatTheMaskAndTriggerRuleAllow) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances must still come out in world units: the
    // near box is expected at 4.5, not at 2.25 as it would be if the direction were used unscaled.
    const bool struck = physics().Raycast(Vector3::Zero, {0.0f, 0.0f, 2.0f}, hit, c.maxDistance,
                                          c.mask, c.triggers);
    ASSERT_EQ(struck, !c.hit.empty());
    if (struck) {
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The ray travels along +z and enters through the front face, whose normal points back
        // toward the origin.
        EXPECT_TRUE(Vector3::ApproxEqual(hit.normal, Vector3::Back, 1e-3f));
    }
}

// Bit n of a mask selects layer n.
constexpr std::uint32_t kLayer8 = 1u << 8;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kGlobal = QueryTriggerInteraction::UseGlobal;

// TooShort stops at 9.0, just before the far box's face at 9.5. IgnoreRaycastLayerSkipped clears
// bits 0 and 8, which removes Sensor, Near and Far; Hidden is already left out of the default
// mask, so the ray runs on to the door at 20 - 0.5 = 19.5. Naming the ignore-raycast layer in the
// mask makes Hidden reachable again.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"TriggerByDefault", PhysicsWorld::kDefaultRaycastLayers, kGlobal, 100, "Sensor",
                1.5f},
        RayCase{"TriggersIgnored", PhysicsWorld::kDefaultRaycastLayers, kIgnore, 100, "Near", 4.5f},
        RayCase{"OnlyLayer8", kLayer8, kGlobal, 100, "Far", 9.5f},
        RayCase{"TooShort", kLayer8, kGlobal, 9.0f, "", 0.0f},
        RayCase{"IgnoreRaycastLayerSkipped", PhysicsWorld::kDefaultRaycastLayers & ~(1u | kLayer8),
                kGlobal, 100, "Door", 19.5f},
        RayCase{"IgnoreRaycastLayerAsked", 1u << PhysicsWorld::kIgnoreRaycastLayer, kGlobal, 100,
                "Hidden", 14.5f}),
    [](const auto& test) { return test.param.name; });

TEST_F(QueryTest, HitOnABodysChildReportsTheBody) {
    RaycastHit hit;
    // Starts 5 above the car's centre and meets the door's top at y = 0.5, hence 4.5. The collider
    // reported is the child's, while rigidbody and transform are those of the body that owns it.
    ASSERT_TRUE(physics().Raycast({0.0f, 5.0f, 20.0f}, Vector3::Down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Door");
    EXPECT_EQ(hit.rigidbody, carBody);
    EXPECT_EQ(hit.transform, &car->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Vector3::ApproxEqual(hit.normal, Vector3::Up, 1e-3f));
}

TEST_F(QueryTest, RaycastAllListsEachColliderNearestFirst) {
    std::vector<std::string> names;
    // With default arguments the trigger is included and Hidden is skipped.
    for (const RaycastHit& hit : physics().RaycastAll(Vector3::Zero, Vector3::Forward)) {
        names.push_back(hit.collider->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Near", "Far", "Door"}));
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The near box begins at z = 4.5, so a line ending at 4.4 misses it and one ending at 4.6 hits
    // it, 1.5 from its start at 3.
    EXPECT_FALSE(physics().Linecast({0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 4.4f}));
    ASSERT_TRUE(physics().Linecast({0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 4.6f}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Backwards, from beyond the far box toward the near one.
    ASSERT_TRUE(physics().Linecast({0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 6.0f}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
    // Coming from z = 12 the line meets the back face at 10.5, so the normal points along +z.
    EXPECT_TRUE(Vector3::ApproxEqual(hit.normal, Vector3::Forward, 1e-3f));
    // A line of zero length has no direction and must report no hit.
    EXPECT_FALSE(physics().Linecast(Vector3::Zero, Vector3::Zero));
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
    RaycastHit hit;
    // Offset sideways by 1.2: a ray misses the unit boxes, a sphere of radius 0.8 does not.
    EXPECT_FALSE(physics().Raycast({1.2f, 0.0f, 0.0f}, Vector3::Forward, 100.0f));
    // The sphere's edge reaches in to x = 1.2 - 0.8 = 0.4, inside the box's side at 0.5. Triggers
    // are ignored because the sensor would otherwise be struck first. Contact is on the box's
    // edge: the sphere centre stops sqrt(0.8² - 0.7²), about 0.39, before z = 4.5, so the distance
    // is near 4.11.
    ASSERT_TRUE(physics().SphereCast({1.2f, 0.0f, 0.0f}, 0.8f, Vector3::Forward, hit, 100.0f,
                                     PhysicsWorld::kDefaultRaycastLayers, kIgnore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    EXPECT_GT(hit.distance, 3.5f);
    EXPECT_LT(hit.distance, 4.5f);

    std::vector<std::string> names;
    // The sphere spans z = 2.4 to 4.6 and so just reaches the sensor's back face at 2.5 and the
    // near box's front face at 4.5.
    for (Collider* collider : physics().OverlapSphere({0.0f, 0.0f, 3.5f}, 1.1f)) {
        names.push_back(collider->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Near"}));
    EXPECT_TRUE(physics().OverlapSphere({0.0f, 0.0f, 3.5f}, 1.1f, kLayer8).empty());
}

TEST_F(QueryTest, QueriesFollowCollidersThatCodeMoves) {
    GameObject* near = engine.FindByPath("Near");
    near->transform().SetPosition({0.0f, 0.0f, 7.0f});
    // Hands the new transform to the physics world without running a frame. The front face is then
    // at 7 - 0.5 = 6.5, both for rays and in the collider's bounds.
    physics().SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Vector3::Zero, Vector3::Forward, hit, 100.0f,
                                  PhysicsWorld::kDefaultRaycastLayers, kIgnore));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(near->GetComponent<Collider>()->bounds().min.z, 6.5f, 1e-3f);
    // Deactivating must take effect for the very next query; there is no sync call in between.
    near->SetActive(false);
    ASSERT_TRUE(physics().Raycast(Vector3::Zero, Vector3::Forward, hit, 100.0f,
                                  PhysicsWorld::kDefaultRaycastLayers, kIgnore));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

} // namespace
} // namespace engine
