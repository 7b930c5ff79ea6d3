// The vehicle controls of the free ride played through the playtest driver: the drone deployed
// from the menu and flown with the joystick's axes among the town's buildings, turned to look at
// the car, left hovering while the car drives, and recalled; every door of a four-door car
// opened and closed; the gauges following a car that accelerates from rest.

#include "LobbyPlayFixture.h"

#include "content/cars/BodyShape.h"
#include "content/cars/CarCatalogue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/drone/DroneController.h"
#include "game/hud/CarUiManager.h"
#include "game/hud/SpeedometrLerp.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace content::test {
namespace {

class VehicleUiPlay : public LobbyPlay {
protected:
    void Drive(int car) {
        const std::string owned = "Car" + std::to_string(car);
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {owned, 3}, {"CarID", car}});
        Play("load 1\nframes 5\n");
    }

    kit::vehicle::VehicleController* Car() {
        return kit::vehicle::VehicleController::Active(engine());
    }

    ::DroneController* Drone() {
        engine::GameObject* drone = engine().FindByPath("FreeRide/Drone");
        return drone != nullptr ? drone->GetComponent<::DroneController>() : nullptr;
    }

    // Static colliders the drone's sphere (a little smaller than it, for contact) is inside.
    int InsideTheWorld(const engine::Vector3& at) {
        int inside = 0;
        for (const engine::Collider* collider :
             engine().physics().OverlapSphere(at, 0.3f, engine::PhysicsWorld::kDefaultRaycastLayers,
                                              engine::QueryTriggerInteraction::Ignore)) {
            inside += collider->attachedRigidbody() == nullptr ? 1 : 0;
        }
        return inside;
    }

    static constexpr const char* kDroneButton = "Canvas/VehicleUi/Menu/Drone";
};

TEST_F(VehicleUiPlay, TheDroneFliesAmongTheBuildingsLooksAtTheCarAndComesBack) {
    Drive(0);
    kit::vehicle::VehicleController* car = Car();
    ::DroneController* drone = Drone();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(drone, nullptr);
    const engine::Camera* view = engine::Camera::Main(engine());
    ASSERT_NE(view, nullptr);

    Play(std::string("press Canvas/VehicleUi/MenuButton\nframes 20\npress ") + kDroneButton +
         "\nframes 2\n");
    EXPECT_TRUE(drone->gameObject().activeSelf());
    EXPECT_LT(engine::Vector3::Distance(drone->transform().position(),
                                        car->transform().position() + engine::Vector3::Up * 2.0f),
              0.05f);
    EXPECT_FALSE(engine().FindByPath("Canvas/Pedals")->activeSelf());
    EXPECT_TRUE(engine().FindByPath("Canvas/VehicleUi/TouchPad")->activeSelf());

    // Turned to face the nearest building, ten seconds at full speed ahead and a little to the
    // side: the drone meets the wall and slides along it, never into it.
    const engine::Vector3 start = drone->transform().position();
    const engine::BoxCollider* building = nullptr;
    for (const engine::BoxCollider* box : engine().FindObjectsOfType<engine::BoxCollider>()) {
        if (box->gameObject().name().starts_with("Building") &&
            (building == nullptr ||
             engine::Vector3::Distance(box->bounds().center(), start) <
                 engine::Vector3::Distance(building->bounds().center(), start))) {
            building = box;
        }
    }
    ASSERT_NE(building, nullptr);
    const engine::Vector3 to = building->bounds().center() - start;
    drone->rotX = std::atan2(to.x, to.z) * 57.29578f - drone->transform().eulerAngles().y;
    Play("slide Canvas/VehicleUi/DronePanel/Settings/Speed 20\naxis Vertical 1\n"
         "axis Horizontal 0.2\n");
    float nearest = 1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        Play("frames 1\n");
        const engine::Vector3 at = drone->transform().position();
        ASSERT_EQ(InsideTheWorld(at), 0)
            << "frame " << frame << " at " << at.x << ", " << at.y << ", " << at.z;
        const engine::Bounds box = building->bounds();
        const engine::Vector3 outside{std::max({box.min.x - at.x, 0.0f, at.x - box.max.x}),
                                      std::max({box.min.y - at.y, 0.0f, at.y - box.max.y}),
                                      std::max({box.min.z - at.z, 0.0f, at.z - box.max.z})};
        nearest = std::min(nearest, outside.Magnitude());
    }
    // It reached the wall: as close as its sphere lets it.
    EXPECT_LT(nearest, 0.5f);
    Play("axis Vertical 0\naxis Horizontal 0\naxis WW 0\nwait 1\n");

    // Looking at the car: the picture's centre is the car.
    Play("slide Canvas/VehicleUi/DronePanel/Settings/Fov 30\n"
         "press Canvas/VehicleUi/DronePanel/Toggles/LookCar\nframes 2\n");
    EXPECT_FLOAT_EQ(view->fieldOfView(), 30.0f);
    const engine::Vector3 toCar = (car->transform().position() - view->transform().position());
    EXPECT_GT(engine::Vector3::Dot(view->transform().forward(), toCar.Normalized()), 0.98f);

    // Driving while the drone hovers: the car moves off, the drone stays where it was.
    const engine::Vector3 hover = drone->transform().position();
    const engine::Vector3 parked = car->transform().position();
    Play("press Canvas/VehicleUi/DronePanel/Toggles/CarInput\n"
         "axis pad-throttle 1\nwait 3\naxis pad-throttle 0\n");
    EXPECT_TRUE(engine().FindByPath("Canvas/Pedals")->activeSelf());
    EXPECT_FALSE(engine().FindByPath("Canvas/VehicleUi/DronePanel/Joystick")->activeSelf());
    EXPECT_GT(engine::Vector3::Distance(car->transform().position(), parked), 5.0f);
    EXPECT_LT(engine::Vector3::Distance(drone->transform().position(), hover), 0.5f);

    // Recalled: the driving controls and the chase camera's own view return.
    Play(std::string("press ") + kDroneButton + "\nframes 2\n");
    EXPECT_FALSE(drone->gameObject().activeSelf());
    EXPECT_TRUE(engine().FindByPath("Canvas/Pedals")->activeSelf());
    EXPECT_FALSE(engine().FindByPath("Canvas/VehicleUi/DronePanel")->activeSelf());
    EXPECT_GT(
        engine::Vector3::Distance(view->transform().position(), drone->transform().position()),
        2.0f);
    EXPECT_GT(view->fieldOfView(), 50.0f);
}

// On the mountain pass the drone flown sideways at full speed meets the guard rail (an upright
// wall of triangles) and stops there.
TEST_F(VehicleUiPlay, OnThePassTheDroneStopsAtTheGuardRail) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play(std::string("load 3\nframes 5\npress Canvas/VehicleUi/MenuButton\nframes 20\npress ") +
         kDroneButton + "\nframes 2\n");
    engine::GameObject* object = engine().FindByPath("PassSummer/Drone");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeSelf());
    const engine::Vector3 start = object->transform().position();
    // Off the car's roof, down to the road with the climb held all the way down, then on to
    // the left, towards the verge.
    Play("slide Canvas/VehicleUi/DronePanel/Settings/Speed 20\n"
         "axis Horizontal -1\nwait 0.15\naxis Horizontal 0\n"
         "pointer down Canvas/VehicleUi/DronePanel/Height\n"
         "drag Canvas/VehicleUi/DronePanel/Height 0 -400\nwait 0.5\n"
         "pointer up Canvas/VehicleUi/DronePanel/Height\naxis Horizontal -1\n");
    EXPECT_LT(object->transform().position().y, start.y - 1.0f);
    EXPECT_EQ(InsideTheWorld(object->transform().position()), 0);
    for (int frame = 0; frame < 300; ++frame) {
        Play("frames 1\n");
        const engine::Vector3 at = object->transform().position();
        ASSERT_EQ(InsideTheWorld(at), 0)
            << "frame " << frame << " at " << at.x << ", " << at.y << ", " << at.z;
    }
    // Five seconds at 16 m/s across would be 80 m; the rail, 5 m to the left, holds it.
    const engine::Vector3 moved = object->transform().position() - start;
    EXPECT_LT(std::hypot(moved.x, moved.z), 30.0f);
}

TEST_F(VehicleUiPlay, EveryDoorOfAFourDoorCarOpensAndClosesWithASwing) {
    int fourDoors = -1;
    for (std::size_t i = 0; i < cars::Cars().size(); ++i) {
        if (cars::ShapeOf(cars::Cars()[i]).sideDoors() == 4) {
            fourDoors = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GE(fourDoors, 0) << "no four-door car in the catalogue";
    Drive(fourDoors);
    kit::vehicle::VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->hasDoors);
    Play("press Canvas/VehicleUi/MenuButton\nframes 20\npress Canvas/VehicleUi/Menu/Doors\n");
    for (int door = 1; door <= 5; ++door) {
        SCOPED_TRACE("door " + std::to_string(door));
        const engine::GameObject* object = car->doors[static_cast<std::size_t>(door - 1)].Get();
        ASSERT_NE(object, nullptr);
        const engine::Transform* panel = object->transform().Find("Panel");
        ASSERT_NE(panel, nullptr);
        const auto& poses = game::CarUiManager::kDoorPoses[static_cast<std::size_t>(door - 1)];
        const std::string press = "press Canvas/VehicleUi/DoorPanel/Door" + std::to_string(door);
        for (const float* pose : {poses.open, poses.closed}) {
            const engine::Quaternion wanted = engine::Quaternion::Euler(pose[0], pose[1], pose[2]);
            const engine::Quaternion before = object->transform().localRotation();
            Play(press + "\nframes 1\n");
            // The door object takes its pose at once; the part drawn swings there.
            EXPECT_TRUE(engine::Quaternion::ApproxEqual(object->transform().localRotation(), wanted,
                                                        0.01f));
            Play("wait 0.3\n");
            const engine::Quaternion drawn =
                object->transform().localRotation() * panel->localRotation();
            EXPECT_GT(engine::Quaternion::Angle(drawn, before), 5.0f);
            EXPECT_GT(engine::Quaternion::Angle(drawn, wanted), 5.0f);
            Play("wait 0.7\n");
            EXPECT_TRUE(engine::Quaternion::ApproxEqual(
                object->transform().localRotation() * panel->localRotation(), wanted, 0.01f));
        }
    }
}

TEST_F(VehicleUiPlay, TheGaugesFollowACarAcceleratingFromRest) {
    Drive(0);
    kit::vehicle::VehicleController* car = Car();
    engine::GameObject* bar = engine().FindByPath("Canvas/Gauges/Tahometer/RevBar");
    const engine::GameObject* kmh = engine().FindByPath("Canvas/Gauges/Speedometer/Needle");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(kmh, nullptr);
    const engine::Image* lamps = bar->GetComponent<engine::Image>();
    const engine::Text* speed =
        engine().FindByPath("Canvas/Gauges/Speedometer/Kmh")->GetComponent<engine::Text>();
    EXPECT_LT(lamps->fillAmount(), 0.05f);

    Play("axis pad-throttle 1\n");
    int gear = car->gear();
    float lastBar = 0.0f;
    int changes = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Play("frames 1\n");
        const float now = bar->transform().localPosition().y;
        EXPECT_NEAR(lamps->fillAmount(), now / 0.2f, 1e-4f);
        if (car->gear() > gear) {
            // Some frames into the shift the engine has dropped to the next gear's revs.
            Play("frames 12\n");
            EXPECT_LT(bar->transform().localPosition().y, lastBar - 0.01f)
                << "gear " << gear << " to " << car->gear();
            gear = car->gear();
            ++changes;
        }
        lastBar = bar->transform().localPosition().y;
    }
    EXPECT_GE(changes, 2);
    EXPECT_EQ(speed->text(), std::to_string(static_cast<int>(car->speedKmh())));
}

TEST_F(VehicleUiPlay, TheFreeRideOpensTheDroneModuleInPlaceOfTheCarsControls) {
    Drive(0);
    engine::GameObject* kit = engine().FindByPath("FreeRide/DroneKit");
    ASSERT_NE(kit, nullptr);
    const engine::Camera* view = engine::Camera::Main(engine());
    Play("press Canvas/Quadcopter\nframes 2\n");
    EXPECT_TRUE(kit->activeSelf());
    EXPECT_LT(engine::Vector3::Distance(kit->transform().position(),
                                        Car()->transform().position() + engine::Vector3::Up * 3.0f),
              0.05f);
    EXPECT_FALSE(engine().FindByPath("Canvas/Pedals")->activeSelf());
    EXPECT_FALSE(engine().FindByPath("Canvas/VehicleUi")->activeSelf());

    // Held forward, it flies along its heading; the field of view slider reaches the view.
    const engine::Vector3 from = kit->transform().position();
    const engine::Vector3 heading = kit->transform().forward();
    Play("pointer down Canvas/DroneKit/Forward\nwait 1\npointer up Canvas/DroneKit/Forward\n"
         "slide Canvas/DroneKit/Fov 40\nframes 2\n");
    EXPECT_GT(engine::Vector3::Dot(kit->transform().position() - from, heading), 3.0f);
    EXPECT_FLOAT_EQ(view->fieldOfView(), 40.0f);

    Play("press Canvas/DroneKit/Close\nframes 2\n");
    EXPECT_FALSE(kit->activeSelf());
    EXPECT_FALSE(engine().FindByPath("Canvas/DroneKit")->activeSelf());
    EXPECT_TRUE(engine().FindByPath("Canvas/Pedals")->activeSelf());
    EXPECT_GT(view->fieldOfView(), 50.0f);
}

} // namespace
} // namespace content::test
