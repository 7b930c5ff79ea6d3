// The chosen car driven in the free ride scene through the playtest driver: held throttle moves
// it forward on its wheels, and the chase camera keeps it in view; a game controller drives in
// the scheme picked in the pause menu; the saved camber tilts its wheels on the road, and the
// scene's road grip reaches it.

#include "LobbyPlayFixture.h"

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarCockpit.h"
#include "content/driving/DrivingParts.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/cameras/SmoothFollow.h"
#include "game/garage/T_Rings.h"
#include "game/hud/DrivableCar.h"
#include "kit/TagsAndLayers.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace content::test {
namespace {

class DrivePlay : public LobbyPlay {
protected:
    void LaunchWithStarterCar() {
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    }

    /// The "up" key held for `seconds`: a tap is down for one frame, so one tap per frame.
    static std::string HoldUp(float seconds) {
        std::string script;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            script += "key up\n";
        }
        return script;
    }

    /// The controller of the player's car in the scene (null, with a failure, when none).
    kit::vehicle::VehicleController* PlayerController() {
        engine::GameObject* car = engine().FindWithTag("Player");
        auto* controller =
            car != nullptr ? car->GetComponent<kit::vehicle::VehicleController>() : nullptr;
        EXPECT_NE(controller, nullptr) << "no drivable car tagged Player";
        return controller;
    }
};

TEST_F(DrivePlay, HeldThrottleDrivesTheCarForwardOnTheGround) {
    LaunchWithStarterCar();
    Play("load 1\nwait 1\n");
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(controller->wheelCount(), 4);
    // Simulated as the car's chassis box, not as the body drawn over it.
    const auto* collider = car->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const cars::BodyShape::Box chassis = cars::ChassisOf(cars::Cars().front());
    EXPECT_EQ(collider->center(), chassis.centre);
    EXPECT_EQ(collider->size(), chassis.size);
    // Settled on its wheels where it appeared: no bounce, no sinking through the ground.
    EXPECT_TRUE(controller->grounded());
    const engine::Vector3 start = car->transform().position();
    EXPECT_NEAR(start.y, 0.0f, 0.05f);
    const engine::Vector3 heading = car->transform().forward();

    Play(HoldUp(3.0f));

    const engine::Vector3 end = car->transform().position();
    EXPECT_GT(engine::Vector3::Dot(end - start, heading), 5.0f);
    EXPECT_NEAR(end.y, start.y, 0.1f);
    EXPECT_TRUE(controller->grounded());
    EXPECT_GT(controller->speedKmh(), 10.0f);

    // The chase camera has the car and sits behind and above it.
    auto* chase = engine().FindObjectOfType<game::SmoothFollow>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->target.Get(), &car->transform());
    const engine::Vector3 toCamera = chase->transform().position() - end;
    EXPECT_LT(engine::Vector3::Dot(toCamera, heading), 0.0f);
    EXPECT_GT(toCamera.y, 1.0f);
}

// The chase camera is pulled in front of a wall between it and the car, not in front of a
// traffic car passing between them.
TEST_F(DrivePlay, TheChaseCameraLooksPastTrafficButNotThroughWalls) {
    LaunchWithStarterCar();
    Play("load 1\nwait 2\n");
    engine::GameObject* car = engine().FindWithTag("Player");
    auto* chase = engine().FindObjectOfType<game::SmoothFollow>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(chase, nullptr);
    const auto distance = [&] {
        return engine::Vector3::Distance(chase->transform().position(),
                                         car->transform().position());
    };
    const float free = distance();
    ASSERT_GT(free, 6.0f);
    // Halfway between the car and its camera, standing on the road.
    engine::Vector3 between =
        engine::Vector3::Lerp(car->transform().position(), chase->transform().position(), 0.5f);
    between.y = car->transform().position().y + 1.0f;
    struct Case {
        const char* what;
        int layer;
        bool pulledIn;
    };
    for (const Case& c :
         {Case{"a traffic car", driving::kTrafficLayer, false}, Case{"a wall", 0, true}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* obstacle = engine().CreateObject("Obstacle");
        obstacle->SetLayer(c.layer);
        obstacle->transform().SetPosition(between);
        obstacle->AddComponent<engine::BoxCollider>()->SetSize({6.0f, 3.0f, 1.0f});
        Play("frames 2\n");
        if (c.pulledIn) {
            EXPECT_LT(distance(), 0.75f * free);
        } else {
            EXPECT_NEAR(distance(), free, 0.5f);
        }
        engine().Destroy(obstacle);
        Play("frames 2\n");
    }
}

// Seen from a camera tagged as the cockpit's at the driver's eye, the car's interior shows and
// follows the drive: the speedometer and rev counter leave their rest, and the wheel turns
// clockwise as the car steers right. Back on the chase camera it is hidden again.
TEST_F(DrivePlay, TheCockpitFollowsTheCarFromTheCockpitCameraOnly) {
    LaunchWithStarterCar();
    Play("load 1\nwait 1\n");
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    engine::Transform* interior = car->transform().Find("Cockpit/Interior");
    ASSERT_NE(interior, nullptr);
    EXPECT_FALSE(interior->gameObject().activeSelf()) << "drawn under the chase camera";

    engine::GameObject* eye = engine().CreateObject("FPS", &car->transform());
    eye->SetTag(std::string(kit::tag::kFpsCamera));
    eye->transform().SetLocalPosition(*cars::DriverEye(0));
    eye->AddComponent<engine::Camera>();
    engine::GameObject* chaseObject = engine().FindWithTag(engine::Camera::kMainCameraTag);
    ASSERT_NE(chaseObject, nullptr);
    auto* chase = chaseObject->GetComponent<engine::Camera>();
    ASSERT_NE(chase, nullptr);
    chase->SetEnabled(false);
    std::string steerRight;
    for (int i = 0; i < 20; ++i) {
        steerRight += "key right\n";
    }
    Play(HoldUp(1.5f) + steerRight);
    ASSERT_TRUE(interior->gameObject().activeSelf());
    // Clockwise from straight up, as the driver sees it.
    const auto clockwise = [&](const char* path) {
        const engine::Transform* node = interior->Find(path);
        EXPECT_NE(node, nullptr) << path;
        const engine::Vector3 up =
            node != nullptr ? node->localRotation() * engine::Vector3::Up : engine::Vector3::Up;
        return std::atan2(up.x, up.y) * engine::Mathf::Rad2Deg;
    };
    EXPECT_GT(clockwise("Gauges/SpeedNeedle"), -130.0f) << "the speed needle stayed at rest";
    EXPECT_GT(clockwise("Gauges/RevNeedle"), -130.0f) << "the rev needle stayed at rest";
    EXPECT_GT(clockwise("SteeringColumn/SteeringWheel"), 20.0f) << "the wheel did not turn right";

    chase->SetEnabled(true);
    Play("frames 1\n");
    EXPECT_FALSE(interior->gameObject().activeSelf());
}

TEST_F(DrivePlay, HoldingTheOnScreenThrottleDrivesTheCarAndReleasingItLetsGo) {
    LaunchWithStarterCar();
    Play("load 1\nwait 4\n"); // past the pause menu's fade, as a player would be
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    const engine::Vector3 start = car->transform().position();
    const engine::Vector3 heading = car->transform().forward();

    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    Play("pointer down Canvas/Pedals/GasDefault\nwait 3\npointer up Canvas/Pedals/GasDefault\n");
    const engine::Vector3 moved = car->transform().position();
    EXPECT_GT(engine::Vector3::Dot(moved - start, heading), 5.0f);
    const float released = controller->speedKmh();
    EXPECT_GT(released, 10.0f);

    // Off the throttle the car coasts and slows down.
    Play("wait 3\n");
    EXPECT_LT(controller->speedKmh(), released - 2.0f);
}

TEST_F(DrivePlay, AGameControllerDrivesInTheSchemePickedInThePauseMenu) {
    LaunchWithStarterCar();
    Play(R"tour(
load 1
wait 4
press Canvas/PauseButton
press Canvas/PauseMenu/Controls/Option2
press Canvas/PauseMenu/Resume
expect pref ControllType = 2
)tour");
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controls = car->GetComponent<kit::vehicle::OnScreenControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->scheme(), kit::vehicle::ControlScheme::Tilt) << "switched at once";
    const engine::Vector3 start = car->transform().position();
    const engine::Vector3 heading = car->transform().forward();
    const engine::Vector3 right = car->transform().right();

    // Past the dead zone 0.7 of the stick is 0.65 of its travel: about two fifths of the lock.
    Play("axis pad-throttle 1\naxis pad-steer 0.7\nwait 2\n");
    const engine::Vector3 moved = car->transform().position() - start;
    EXPECT_GT(engine::Vector3::Dot(moved, heading), 5.0f);
    EXPECT_GT(engine::Vector3::Dot(moved, right), 1.0f) << "steered to the right";
}

// The saved camber on the road: the steered (front) wheels take minus "CollapseFront" + car, the
// handbrake (rear) wheels minus "CollapseREAR" + car, and none while the tuning garage is open.
struct RoadCamber {
    const char* name;
    std::vector<std::pair<std::string, float>> keys;
    bool tuningOpen;
    float front;
    float rear;
    /// An error line expected in the log, or null.
    const char* error;
};

class RoadCamberPlay : public DrivePlay, public ::testing::WithParamInterface<RoadCamber> {
protected:
    /// Each wheel model's camber in degrees, negative with the top toward the car: the tilt of
    /// its axle (its right axis, pointed outward) from the car's level, which spin and steering
    /// leave as it is.
    static std::vector<float> ModelCamber(const engine::GameObject& car) {
        std::vector<float> camber;
        const engine::Transform& body = car.transform();
        for (const auto& model : car.GetComponent<game::T_Rings>()->razval) {
            const engine::Transform& t = model->transform();
            const float side = body.InverseTransformPoint(t.position()).x > 0.0f ? 1.0f : -1.0f;
            engine::Vector3 axle = body.InverseTransformDirection(t.right());
            axle = axle * (axle.x * side > 0.0f ? 1.0f : -1.0f);
            camber.push_back(-std::asin(std::clamp(axle.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg);
        }
        return camber;
    }
};

TEST_P(RoadCamberPlay, TiltsTheWheelsWhileTheyStillSteerAndRoll) {
    const RoadCamber& c = GetParam();
    LaunchWithStarterCar();
    engine::PrefStore& prefs = engine().prefs();
    for (const auto& [key, value] : c.keys) {
        prefs.SetFloat(key, value);
    }
    // The lobby marks the tuning garage closed as it starts: the mark is set after it.
    Play(std::string("wait 0.1\n") + (c.tuningOpen ? "set-pref Tuning int 1\n" : "") +
         "load 1\nwait 1\n");
    kit::vehicle::VehicleController* controller = PlayerController();
    ASSERT_NE(controller, nullptr);
    engine::GameObject* car = &controller->gameObject();
    ASSERT_EQ(controller->wheelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(controller->wheel(i).camber, i < 2 ? c.front : c.rear) << "wheel " << i;
    }
    if (c.error != nullptr) {
        EXPECT_TRUE(engine().log().Contains(c.error, engine::LogLevel::Error)) << c.error;
    }
    // razval 0 and 1 are the front models, 2 and 3 the rear ones.
    const game::T_Rings& profile = *car->GetComponent<game::T_Rings>();
    const auto expectTilted = [&](const char* when) {
        const std::vector<float> camber = ModelCamber(*car);
        for (std::size_t w = 0; w < camber.size(); ++w) {
            EXPECT_NEAR(camber[w], w < 2 ? c.front : c.rear, 0.1f) << "model " << w << " " << when;
            // The model keeps the profile's untilted local rotation: the wheel mount shows it.
            const float z = profile.razval[w]->transform().localEulerAngles().z;
            EXPECT_NEAR(std::fabs(z - std::round(z / 360.0f) * 360.0f), 0.0f, 1e-3f)
                << "model " << w;
        }
    };
    expectTilted("at rest");

    // Rolling: the rear model turns about its axle. Steering: the front model's axle shows the
    // wheel's steering angle.
    const engine::Transform& body = car->transform();
    const engine::Vector3 rest =
        body.InverseTransformDirection(profile.razval[2]->transform().forward());
    Play(HoldUp(1.0f) + "key right\nkey right\nkey right\nkey right\nkey right\nkey right\n");
    expectTilted("while driving");
    const engine::Vector3 rolled =
        body.InverseTransformDirection(profile.razval[2]->transform().forward());
    EXPECT_LT(engine::Vector3::Dot(rest, rolled), 0.999f) << "the rear model rolls";
    const engine::Vector3 axle =
        body.InverseTransformDirection(profile.razval[0]->transform().right());
    const float steer = std::atan(-axle.z / axle.x) * engine::Mathf::Rad2Deg;
    EXPECT_GT(controller->wheel(0).steerAngle, 5.0f);
    EXPECT_NEAR(steer, controller->wheel(0).steerAngle, 0.5f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, RoadCamberPlay,
    ::testing::Values(RoadCamber{"NeverTuned", {}, false, 0.0f, 0.0f, nullptr},
                      RoadCamber{"Saved",
                                 {{"CollapseFront0", 5.0f}, {"CollapseREAR0", 3.0f}},
                                 false,
                                 -5.0f,
                                 -3.0f,
                                 nullptr},
                      RoadCamber{"TuningGarageOpen",
                                 {{"CollapseFront0", 5.0f}, {"CollapseREAR0", 3.0f}},
                                 true,
                                 0.0f,
                                 0.0f,
                                 nullptr},
                      RoadCamber{"NotANumber",
                                 {{"CollapseFront0", kNaN}, {"CollapseREAR0", -2.0f}},
                                 false,
                                 0.0f,
                                 2.0f,
                                 "CollapseFront0 holds no finite number"}),
    [](const ::testing::TestParamInfo<RoadCamber>& param) {
        return std::string(param.param.name);
    });

// The road grip of the scene reaches the car its spawn point equips, and a later one hands its
// own to the car already there.
TEST_F(DrivePlay, TheScenesRoadGripReachesTheCar) {
    LaunchWithStarterCar();
    Play("load 4\nwait 1\n");
    kit::vehicle::VehicleController* controller = PlayerController();
    ASSERT_NE(controller, nullptr);
    auto* spawn = engine().FindObjectOfType<game::DrivableCarSpawn>();
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(spawn->equipped());
    EXPECT_FLOAT_EQ(controller->roadGrip(), spawn->roadGrip);

    engine::GameObject* snow = engine().CreateObject("SnowSpawn");
    snow->AddComponent<game::DrivableCarSpawn>()->roadGrip = 0.6f;
    Play("wait 0.1\n");
    EXPECT_FLOAT_EQ(controller->roadGrip(), 0.6f);
    EXPECT_EQ(controller->gameObject().GetComponents<kit::vehicle::VehicleController>().size(), 1u);
}

} // namespace
} // namespace content::test
