/*
 * Checks how bodies move: falling and coming to rest, reacting to forces, being driven as
 * kinematic bodies and hanging on joints. Tests on PhysicsTest run for many frames and compare
 * settled poses with a tolerance. Tests on PhysicsStepTest get one 0.02 s step per frame, so the
 * velocity after a single frame can be worked out by hand. Many of those run a frame before acting
 * on the body, so that the measured step starts from a body the world has already simulated.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::PhysicsStepTest;
using test::PhysicsTest;

// ---- Falling and resting ----

struct RestCase {
    std::string name;
    // Runs before the Rigidbody is added, so the body finds its collider already in place. It may
    // also put the collider on a child.
    std::function<void(GameObject&)> shape; // adds the falling object's collider
    float restingHeight;                    // y of the object's origin when it rests
};

class RestingTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingTest, FallingBodyLandsOnTheGroundAndRests) {
    Ground();
    GameObject* falling = Make("Falling", {0.0f, 3.0f, 0.0f});
    GetParam().shape(*falling);
    Rigidbody* body = Body(falling);
    // 150 frames are 2.5 s. The drop from y = 3 takes under 0.8 s, which leaves the rest for
    // settling.
    Frames(150);
    EXPECT_NEAR(falling->transform().position().y, GetParam().restingHeight, 0.03f);
    // The body and the transform must agree on the pose once the simulation has written it back.
    EXPECT_NEAR(body->position().y, GetParam().restingHeight, 0.03f);
    EXPECT_LT(body->velocity().Magnitude(), 0.05f);
    EXPECT_NEAR(falling->transform().position().x, 0.0f, 0.01f);
}

// The resting height is the distance from the shape's lowest point up to the object's origin. A
// unit box gives 0.5; with its centre raised by 0.5 its bottom is at the origin, giving 0. The
// scaled box gives 3 * 0.5 = 1.5, and the child box 1 below the origin gives 1 + 0.5 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingTest,
    ::testing::Values(
        RestCase{"Box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, 0.5f},
        RestCase{"BoxOffCentre",
                 [](GameObject& o) {
                     o.AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
                 },
                 0.0f},
        RestCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, 0.5f},
        RestCase{"StandingCapsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 1.0f},
        RestCase{"ScaledBox",
                 [](GameObject& o) {
                     o.transform().SetLocalScale({2.0f, 3.0f, 2.0f});
                     o.AddComponent<BoxCollider>();
                 },
                 1.5f},
        RestCase{"ChildBoxBelowTheBody",
                 [](GameObject& o) {
                     // The child has no Rigidbody of its own, so its box acts as part of the
                     // parent's body and holds the parent up.
                     GameObject* child = o.engine().CreateObject("Wheel", &o.transform());
                     child->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
                     child->AddComponent<BoxCollider>();
                 },
                 1.5f}),
    [](const auto& test) { return test.param.name; });

TEST_F(PhysicsTest, BoxRestsOnAStaticTriangleMesh) {
    GameObject* floor = Make("Floor", Vector3::Zero);
    // Two triangles form a 10 x 10 square at y = 0. The index order matters: for both, (second -
    // first) x (third - first) points to +y, the side the box lands on.
    floor->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                 {0, 2, 1, 0, 3, 2});
    GameObject* box = Box("Box", {0.0f, 2.0f, 0.0f});
    Body(box);
    Frames(120);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BodyUnderAMovedParentWritesItsWorldPose) {
    Ground();
    GameObject* parent = Make("Parent", {5.0f, 0.0f, 0.0f});
    parent->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The box stands above the parent's origin, and the parent is only turned about y and lies at
    // height 0. Local and world height are therefore equal, while a world pose written as a local
    // one would show up in x.
    GameObject* box = Box("Box", {5.0f, 2.0f, 0.0f}, Vector3::One, &parent->transform());
    Body(box);
    Frames(120);
    EXPECT_NEAR(box->transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform().localPosition().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* box = Box("Box", Vector3::Zero);
    Rigidbody* body = Body(box);
    body->SetUseGravity(false);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    // Lets the body take part in a step first, so the next change is a move of an existing body
    // and not its starting pose.
    Frames(1);
    box->transform().SetPosition({0.0f, 10.0f, 0.0f});
    Frames(1);
    // The jump of 10 must not be turned into speed: the body arrives there and keeps only the 1
    // along x it had.
    EXPECT_NEAR(body->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyAsleepOnSomethingThatGoesAwayFalls) {
    GameObject* ground = Ground();
    GameObject* box = Box("Box", {0.0f, 0.5f, 0.0f});
    Rigidbody* body = Body(box);
    // The box starts exactly at its resting height, so these 4 s are there for it to fall asleep.
    Frames(240);
    EXPECT_TRUE(body->IsSleeping());
    // A sleeping body is not moved by gravity, so losing its support has to wake it. Once awake it
    // drops about 1.2 in the 0.5 s that follow, well past y = 0.
    ground->SetActive(false);
    Frames(30);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST(PhysicsDeterminism, SameSceneGivesTheSamePosesBitForBit) {
    // Each call builds an engine and scene of its own, so the two runs share no simulation state.
    const auto run = [] {
        Engine engine(Engine::Settings{.echoLog = false});
        GameObject* ground = engine.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            GameObject* box = engine.CreateObject("Box");
            // Alternating x offsets and a different turn for each box make the stack collide
            // unevenly, so a difference in contact order or solving has a chance to show in the
            // final positions.
            box->transform().SetPosition(
                {0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * static_cast<float>(i), 0.0f});
            box->transform().SetLocalEulerAngles({0.0f, 17.0f * static_cast<float>(i), 5.0f});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
            boxes.push_back(box);
        }
        engine.RunFor(3.0f);
        std::vector<Vector3> poses;
        for (GameObject* box : boxes) {
            poses.push_back(box->transform().position());
        }
        return poses;
    };
    EXPECT_EQ(run(), run());
}

// ---- Forces ----

struct ForceCase {
    std::string name;
    ForceMode mode;
    float expectedSpeed; // after one 0.02 s step of a 10 along x on a 2 kg body
};

class ForceModeTest : public PhysicsStepTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepChangesTheVelocityAsTheModeSays) {
    GameObject* box = Box("Box", Vector3::Zero);
    Rigidbody* body = Body(box, 2.0f);
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    Frames(1);
    body->AddForce({10.0f, 0.0f, 0.0f}, GetParam().mode);
    // The new velocity is already used for this step's movement, which is why the position check
    // is speed * 0.02: an impulse giving 5 moves the box 0.1.
    Frames(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(box->transform().position().x, GetParam().expectedSpeed * 0.02f, 1e-4f);
    // A force lasts one step only.
    Frames(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// With 10 applied to 2 kg for 0.02 s: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out the
// mass and gives 0.2, Impulse leaves out the time and gives 5, and VelocityChange leaves out both
// and gives 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     10.0f}),
                         [](const auto& test) { return test.param.name; });

TEST_F(PhysicsStepTest, GravityDragAndFrozenAxesShapeTheVelocity) {
    GameObject* box = Box("Box", Vector3::Zero);
    Rigidbody* body = Body(box);
    Frames(1);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-5f);

    body->SetUseGravity(false);
    body->SetDrag(10.0f);
    body->SetVelocity({4.0f, 0.0f, 0.0f});
    Frames(1);
    // Drag removes the fraction drag * step of the speed: 10 * 0.02 = 0.2, so 4 becomes 3.2.
    EXPECT_NEAR(body->velocity().x, 4.0f * (1.0f - 10.0f * 0.02f), 1e-5f);

    // Cleared so that the 5 along y added below survives the step unchanged.
    body->SetDrag(0.0f);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezeRotation);
    // Read before any frame runs: freezing an axis must drop the speed already present on it at
    // once.
    EXPECT_EQ(body->velocity().x, 0.0f);
    body->AddForce({5.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    body->AddTorque({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    Frames(1);
    // The push along x and the torque were both requested after freezing and must have no effect,
    // while the y part of the same push goes through.
    EXPECT_EQ(body->velocity().x, 0.0f);
    EXPECT_NEAR(body->velocity().y, 5.0f, 1e-5f);
    EXPECT_EQ(body->angularVelocity(), Vector3::Zero);
}

TEST_F(PhysicsStepTest, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    GameObject* box = Box("Box", Vector3::Zero);
    Rigidbody* body = Body(box);
    body->SetUseGravity(false);
    Frames(1);
    body->AddForceAtPosition({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // No frame lies between the impulse and this check, so an impulse has to show in the velocity
    // immediately. With a mass of 1 it adds exactly 1.
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-5f);
    // r x J = (1,0,0) x (0,0,1) = (0,-1,0): it spins about -y.
    EXPECT_LT(body->angularVelocity().y, -0.1f);
    // A point's velocity is v + w x r. With w along -y and r along +x the turning part points to
    // +z, so this point moves faster than the centre.
    const Vector3 rim = body->GetPointVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_GT(rim.z, body->velocity().z);
}

// ---- Kinematic bodies ----

TEST_F(PhysicsStepTest, KinematicMovePositionTravelsInOneStepAndPushesADynamicBody) {
    Ground();
    GameObject* pusher = Box("Pusher", {-3.0f, 0.5f, 0.0f});
    Rigidbody* kinematic = Body(pusher);
    kinematic->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0.0f, 0.5f, 0.0f});
    Body(crate);
    Frames(10);
    EXPECT_NEAR(pusher->transform().position().x, -3.0f, 1e-5f); // gravity leaves it alone

    kinematic->MovePosition({-2.9f, 0.5f, 0.0f});
    EXPECT_NEAR(pusher->transform().position().x, -3.0f, 1e-5f); // not before the step
    Frames(1);
    EXPECT_NEAR(pusher->transform().position().x, -2.9f, 1e-5f);
    // The velocity of a kinematic body comes from the distance it covered in the step: 0.1 in 0.02
    // s is 5.
    EXPECT_NEAR(kinematic->velocity().x, 0.1f / 0.02f, 1e-3f);

    for (int i = 1; i <= 60; ++i) { // on to x = 0.1: its front face ends at 0.6
        kinematic->MovePosition({-2.9f + 0.05f * static_cast<float>(i), 0.5f, 0.0f});
        Frames(1);
    }
    // The crate is 1 wide, so a pusher whose face ends at 0.6 must have moved the crate's centre
    // to about 1.1.
    EXPECT_GT(crate->transform().position().x, 1.0f);
}

TEST_F(PhysicsStepTest, MakingABodyKinematicStopsItWhereItIs) {
    GameObject* box = Box("Box", {0.0f, 5.0f, 0.0f});
    Rigidbody* body = Body(box);
    Frames(10);
    const float height = box->transform().position().y;
    body->SetIsKinematic(true);
    Frames(10);
    // Ten steps of falling had built up speed. None of it may carry the body on once it is
    // kinematic.
    EXPECT_FLOAT_EQ(box->transform().position().y, height);
    body->SetIsKinematic(false);
    Frames(10);
    // Made dynamic again, it falls about 0.2 from rest in ten steps, so the 0.1 margin is clearly
    // passed.
    EXPECT_LT(box->transform().position().y, height - 0.1f);
}

// ---- Joints ----

TEST_F(PhysicsTest, BodyHangingFromAJointToTheWorldStaysAttached) {
    GameObject* weight = Box("Weight", {0.0f, 5.0f, 0.0f});
    Body(weight, 3.0f);
    auto* joint = weight->AddComponent<ConfigurableJoint>();
    // Given in the weight's local space: the middle of its top face, which is at world y = 5 + 0.5
    // = 5.5.
    joint->SetAnchor({0.0f, 0.5f, 0.0f});
    joint->SetXMotion(JointMotion::Locked);
    joint->SetYMotion(JointMotion::Locked);
    joint->SetZMotion(JointMotion::Locked);
    // No connected body was set, so the joint ties the weight to the world. It counts as
    // connected, and its connected anchor is the world position of the anchor.
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_TRUE(Vector3::ApproxEqual(joint->connectedAnchor(), {0.0f, 5.5f, 0.0f}));
    Frames(120);
    // Two seconds of free fall would be almost 20, so staying near 5 shows that the joint carries
    // the weight.
    EXPECT_NEAR(weight->transform().position().y, 5.0f, 0.05f);
}

// A joint on `mount` that holds it to `body` on all six axes, as a camera mount is held.
ConfigurableJoint* LockedTo(GameObject& mount, Rigidbody* body) {
    auto* joint = mount.AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(body);
    // Walks over pointers to the six motion setters and calls each one on the joint.
    for (auto set :
         {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
          &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
          &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion}) {
        (joint->*set)(JointMotion::Locked);
    }
    return joint;
}

TEST_F(PhysicsTest, JointFollowsItsConnectedBodyAndSurvivesAKinematicSwitch) {
    GameObject* car = Box("Car", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 4.0f});
    Rigidbody* carBody = Body(car, 1000.0f);
    carBody->SetIsKinematic(true);
    // The mount's underside is at 5.9 and the car's top at 5.5, so they do not touch and the joint
    // alone keeps the mount up.
    GameObject* mount = Box("Mount", {0.0f, 6.0f, 1.0f}, {0.2f, 0.2f, 0.2f});
    Rigidbody* mountBody = Body(mount, 1.0f);
    ConfigurableJoint* joint = LockedTo(*mount, carBody);
    Frames(30);
    EXPECT_NEAR(mount->transform().position().y, 6.0f, 0.05f);

    for (int i = 1; i <= 60; ++i) {
        carBody->MovePosition({0.05f * static_cast<float>(i), 5.0f, 0.0f});
        Frames(1);
    }
    // Compared with where the car really is, not with the 3.0 last asked for, because a frame here
    // need not contain a physics step.
    EXPECT_NEAR(mount->transform().position().x, car->transform().position().x, 0.1f);
    EXPECT_NEAR(mount->transform().position().y, 6.0f, 0.1f);

    // Switched there and back with no frame in between. Gravity still acts on the mount, so if the
    // joint were lost it would drop by more than 1 in the next 30 frames.
    mountBody->SetIsKinematic(true);
    mountBody->SetIsKinematic(false);
    Frames(30);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(mount->transform().position().y, 6.0f, 0.1f);
}

// A car's centre of mass is set after a joint to it may exist (the cockpit mount is tied on when
// the car becomes drivable, the car's figures come later): the mount stays where it was tied.
TEST_F(PhysicsTest, JointKeepsItsPlaceWhenTheConnectedBodysCentreOfMassMoves) {
    GameObject* car = Box("Car", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 4.0f});
    Rigidbody* carBody = Body(car, 1000.0f);
    carBody->SetIsKinematic(true);
    GameObject* mount = Box("Mount", {0.0f, 6.0f, 1.0f}, {0.2f, 0.2f, 0.2f});
    Rigidbody* mountBody = Body(mount, 1.0f);
    // Without gravity there is no sag, so the joint is what could shift the mount, and the
    // tolerance can be as tight as 0.02.
    mountBody->SetUseGravity(false);
    LockedTo(*mount, carBody);
    Frames(5);
    // Comes after frames in which the joint was already active. If the joint kept its anchor
    // relative to the centre of mass without adjusting it, the mount would shift by 0.4 down and
    // 0.3 along z.
    carBody->SetCenterOfMass({0.0f, -0.4f, 0.3f});
    Frames(60);
    EXPECT_TRUE(Vector3::ApproxEqual(mount->transform().position(), {0.0f, 6.0f, 1.0f}, 0.02f))
        << mount->transform().position().y << " " << mount->transform().position().z;
}

} // namespace
} // namespace engine
