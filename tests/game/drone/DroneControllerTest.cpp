/*
 * Flies a drone through the engine's input axes and checks the velocity, view and position that
 * come out. The fixture builds a new drone for every test; a test sets public fields, runs frames,
 * then reads the body, the look pivot or the virtual camera. Speed limiting is also checked on its
 * own through the static LimitPerAxis, which needs no engine. The speed checks rest on the body's
 * drag: 10 over a step of 0.02 s takes off a fifth, hence the factor 0.8.
 */
#include "game/drone/DroneController.h"

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "kit/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The game's drone as the driving scenes build it: a body with its sphere, the look pivot with
// its aim point, and the rig camera beside the pivot; the main camera is the drone's own view.
class DroneControllerTest : public ::testing::Test {
protected:
    DroneControllerTest() {
        droneObject = engine.CreateObject("Drone");
        droneObject->SetLayer(2);
        body = droneObject->AddComponent<engine::Rigidbody>();
        droneObject->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
        // The aim point hangs from the pivot, so turning the pivot swings the aim and the camera
        // looking at it follows. The camera itself is a child of the drone, not of the pivot.
        engine::GameObject* look = engine.CreateObject("Look", &droneObject->transform());
        engine::GameObject* aim = engine.CreateObject("Aim", &look->transform());
        aim->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
        engine::GameObject* view = engine.CreateObject("View", &droneObject->transform());
        camera = view->AddComponent<kit::camera::VirtualCamera>();
        camera->lookAt = &aim->transform();
        drone = droneObject->AddComponent<DroneController>();
        drone->body = body;
        drone->rotTarget = &look->transform();
        drone->lookTarget = &aim->transform();
        drone->virtualCamera = camera;
        drone->mainCamera = view->AddComponent<engine::Camera>();
        // A box reaching 100 m from the origin on each side; the edge-of-the-world test counts on
        // that 100.
        drone->worldBounds = {{-100.0f, -100.0f, -100.0f}, {100.0f, 100.0f, 100.0f}};
    }

    // The axes stay set after the call, so later frames keep flying the same way until another
    // Hold changes them.
    void Hold(float h, float v, float seconds) {
        engine.input().SetAxis("Horizontal", h);
        engine.input().SetAxis("Vertical", v);
        engine.RunFor(seconds);
    }

    // Initialised before the constructor body runs, which needs it to create objects. The pointers
    // below do not own what they point to.
    engine::Engine engine{{.echoLog = false}};
    engine::GameObject* droneObject = nullptr;
    engine::Rigidbody* body = nullptr;
    kit::camera::VirtualCamera* camera = nullptr;
    DroneController* drone = nullptr;
};

// Clamping per axis lets a diagonal exceed the limit: (7, -9, 3) held to 5 becomes (5, -5, 3),
// about 7.7 long.
TEST(DroneLimitTest, EachWorldAxisIsHeldToTheTopSpeedOnItsOwn) {
    const struct {
        engine::Vector3 velocity;
        float limit;
        engine::Vector3 held;
    } cases[] = {
        {{7.0f, -9.0f, 3.0f}, 5.0f, {5.0f, -5.0f, 3.0f}},
        {{-5.0f, 5.0f, -5.0f}, 5.0f, {-5.0f, 5.0f, -5.0f}}, // at the limit: kept
        {{1.0f, 2.0f, -8.0f}, -1.5f, {1.0f, 1.5f, -1.5f}},  // the limit's size counts
        {{NAN, 2.0f, 1.0f}, 1.5f, {0.0f, 1.5f, 1.0f}},      // no number: at rest
        {{3.0f, 3.0f, 3.0f}, NAN, {0.0f, 0.0f, 0.0f}},      // no limit: nothing moves
    };
    for (const auto& c : cases) {
        const engine::Vector3 held = DroneController::LimitPerAxis(c.velocity, c.limit);
        EXPECT_EQ(held, c.held) << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z;
    }
}

// The fixture sets none of these four values itself, so it is the state after the first frame that
// counts.
TEST_F(DroneControllerTest, ItsBodyFloatsLightAndNeverTurns) {
    engine.RunFrame();
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(body->mass(), 0.1f);
    EXPECT_FLOAT_EQ(body->drag(), 10.0f);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
}

TEST_F(DroneControllerTest, TheJoystickDrivesItUpToTheTopSpeedOnEachAxis) {
    const struct {
        float speed;
        float h;
        float v;
        float acceleration;
    } cases[] = {
        {5.0f, 0.0f, 1.0f, 10.0f},
        {5.0f, 1.0f, 1.0f, 10.0f}, // diagonal: each axis reaches the top speed
        {1.5f, -1.0f, 0.0f, 10.0f},
        {5.0f, 0.0f, 1.0f, 1.0f}, // a weak push takes longer, but gets there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " axes " << c.h << ", " << c.v);
        // The cases share one drone, so the speed and direction left by the previous case must go
        // first.
        body->SetVelocity(engine::Vector3::Zero);
        drone->direction = engine::Vector3::Zero;
        drone->speed = c.speed;
        drone->acceleration = c.acceleration;
        engine::Vector3 fastest;
        // Three seconds in single frames, so the limit is checked after every frame and not just
        // at the end.
        for (int frame = 0; frame < 180; ++frame) {
            Hold(c.h, c.v, 1.0f / 60.0f);
            const engine::Vector3 velocity = body->velocity();
            EXPECT_LE(std::abs(velocity.x), c.speed + 1e-4f);
            EXPECT_LE(std::abs(velocity.z), c.speed + 1e-4f);
            // Keeps the largest speed seen on each axis. Height is left out because these axes fly
            // level.
            fastest = {std::max(fastest.x, std::abs(velocity.x)), 0.0f,
                       std::max(fastest.z, std::abs(velocity.z))};
        }
        // The body's drag takes a step's share off the velocity the limit left.
        EXPECT_NEAR(fastest.x, std::abs(c.h) * c.speed * 0.8f, 0.01f);
        // A top speed of 5 shows as 4 and 1.5 as 1.2. An axis without input must stay at 0, so
        // sideways drift fails here too.
        EXPECT_NEAR(fastest.z, std::abs(c.v) * c.speed * 0.8f, 0.01f);
    }
    // With no input only the body's drag slows it: a fifth off each step.
    Hold(0.0f, 0.0f, 0.1f);
    // 4 m/s is below the last case's top speed of 5, so the limit does not interfere with the
    // decay.
    body->SetVelocity({0.0f, 0.0f, 4.0f});
    engine.RunFor(0.05f);
    // After n steps the speed is 4 x 0.8^n, so this solves for n: two steps leave 2.56, and
    // log(0.64) / log(0.8) = 2.
    const float steps = std::log(body->velocity().z / 4.0f) / std::log(0.8f);
    // How many steps fall into 0.05 s depends on where the step clock stands, so the test asks for
    // at least one and a whole number.
    EXPECT_GE(steps, 0.99f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
}

TEST_F(DroneControllerTest, LookAxesTurnTheViewAtTheSensitivityWithoutAPitchLimit) {
    const struct {
        float sensitivity;
        float ww;
        float ss;
        float seconds;
        float yaw;
        float pitch;
    } cases[] = {
        {5.0f, 1.0f, 0.0f, 1.0f, 5.0f, 0.0f},
        {6.0f, -2.0f, 0.0f, 0.5f, -6.0f, 0.0f},
        {5.0f, 0.0f, 1.0f, 2.0f, 0.0f, -10.0f},   // the look axis up lifts the view
        {10.0f, 0.0f, -3.0f, 7.0f, 0.0f, 210.0f}, // past straight down: upside down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity);
        // The angles add up from frame to frame, so each case starts again from zero.
        drone->rotX = 0.0f;
        drone->rotY = 0.0f;
        drone->sensitivity = c.sensitivity;
        engine.input().SetAxis("WW", c.ww);
        engine.input().SetAxis("SS", c.ss);
        // Rounded, not cut off, so a product a hair under a whole number does not lose a frame.
        const int frames = static_cast<int>(std::lround(c.seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
        }
        engine.input().SetAxis("WW", 0.0f);
        engine.input().SetAxis("SS", 0.0f);
        // rotX holds the yaw and rotY the pitch. Both are sensitivity x axis x seconds, the pitch
        // with its sign turned: 10 x -3 x 7 = -210 gives 210, neither clamped nor wrapped.
        EXPECT_NEAR(drone->rotX, c.yaw, 1e-3f);
        EXPECT_NEAR(drone->rotY, c.pitch, 1e-3f);
        EXPECT_TRUE(engine::Quaternion::ApproxEqual(drone->rotTarget->localRotation(),
                                                    engine::Quaternion::Euler(c.pitch, c.yaw, 0.0f),
                                                    0.01f));
    }
    // At a pitch of 210 degrees the up vector's y is cos 210, about -0.87.
    EXPECT_LT(drone->rotTarget->up().y, 0.0f) << "the last case left the view upside down";
}

TEST_F(DroneControllerTest, LeavingATargetTheViewGoesOnFromWhereTheCameraPointed) {
    engine::GameObject* car = engine.CreateObject("Car");
    // Off to the side, below and ahead, so the view needs both yaw and pitch to reach it.
    car->transform().SetPosition({6.0f, -3.0f, 4.0f});
    drone->TargetLook(&car->transform());
    engine.RunFrame();
    const engine::Quaternion aimed = camera->transform().rotation();
    drone->ClearTarget();
    engine.RunFrame();
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(camera->transform().rotation(), aimed, 0.05f));
    // The pivot has to take over the camera's rotation; otherwise the view would jump back to
    // where the pivot pointed before the target was set.
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(drone->rotTarget->rotation(), aimed, 0.05f));
    EXPECT_EQ(camera->lookAt.Get(), drone->lookTarget.Get());
}

TEST_F(DroneControllerTest, FlownAtAWallOrOutOfTheWorldItStopsAtTheEdge) {
    // A thin wall 3 m ahead, flown at at 40 m/s: 0.8 m a step, more than the wall is thick.
    engine::GameObject* wall = engine.CreateObject("Wall");
    wall->transform().SetPosition({0.0f, 0.0f, 3.0f});
    wall->transform().SetLocalScale({20.0f, 20.0f, 0.1f});
    wall->AddComponent<engine::BoxCollider>();
    drone->speed = 40.0f;
    drone->acceleration = 100.0f;
    Hold(0.0f, 1.0f, 2.0f);
    // The wall's near face is at 2.95 and the sphere's radius is 0.35, so touching puts the centre
    // at 2.6. Allowing up to 2.65 leaves 0.05 of slack.
    EXPECT_LT(droneObject->transform().position().z, 3.0f - 0.05f - 0.3f);
    EXPECT_GT(droneObject->transform().position().z, 2.0f) << "it reached the wall";

    // Out of the world's box it stops at its side.
    wall->SetActive(false);
    // Ten metres short of the side; at about 32 m/s after drag, two seconds are ample to get
    // there.
    droneObject->transform().SetPosition({0.0f, 0.0f, 90.0f});
    Hold(0.0f, 1.0f, 2.0f);
    EXPECT_NEAR(droneObject->transform().position().z, 100.0f - drone->clearance, 0.05f);
}

TEST_F(DroneControllerTest, TheFreeSpotAboveAWallIsOverItsTop) {
    engine::GameObject* block = engine.CreateObject("Block");
    block->transform().SetPosition({0.0f, 5.0f, 0.0f});
    block->transform().SetLocalScale({4.0f, 4.0f, 4.0f});
    block->AddComponent<engine::BoxCollider>();
    engine.RunFrame();
    // The block spans y from 3 to 7, so a point at -2 is already free and comes back unchanged.
    EXPECT_EQ(drone->FreeSpotAbove({0.0f, -2.0f, 0.0f}), (engine::Vector3{0.0f, -2.0f, 0.0f}));
    const engine::Vector3 spot = drone->FreeSpotAbove({0.0f, 5.0f, 0.0f});
    EXPECT_GE(spot.y, 7.0f + drone->clearance);
    // The spot may lie up to 0.25 m higher than the clearance needs; the exact lowest height is
    // not demanded.
    EXPECT_LE(spot.y, 7.0f + drone->clearance + 0.25f);
}

} // namespace
