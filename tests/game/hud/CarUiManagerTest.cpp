/*
 * Runs the driving HUD's manager against a car, a drone, sliders and images built by hand. The
 * fixture's constructor wires the manager, connects four sliders back to its methods and runs one
 * frame, so a test starts with the drone hidden and the car's controls shown. Tests call the
 * manager's methods as buttons would and read the effect from the objects, the drone and the
 * manager's status fields. Because of those slider connections, moving a slider can change the
 * drone as well. The last test covers the menu animation on an engine of its own.
 */
#include "game/hud/CarUiManager.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/drone/DroneController.h"
#include "game/hud/SliderMenuAnimation.h"
#include "game/hud/SliderNew.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace game {
namespace {

// A driving HUD with every reference of the manager set: a player car with five doors at an
// angle, the drone (hidden), the panels, sliders, hold sliders, toggle images and opacity groups.
class CarUiManagerTest : public ::testing::Test {
protected:
    CarUiManagerTest() {
        // The car is turned and tilted, so a pose taken from it differs from the default one, and
        // a door angle set in world space instead of relative to the car would show.
        car = engine.CreateObject("Car");
        car->transform().SetPositionAndRotation({10.0f, 0.5f, 5.0f},
                                                engine::Quaternion::Euler(5.0f, 30.0f, 2.0f));
        // A kinematic body is not moved by physics, so the car stays at this pose while frames
        // run.
        car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        vehicle = car->AddComponent<kit::vehicle::VehicleController>();
        // Array index i holds the door called i + 1, and OpenDoor counts from 1 in the same way.
        for (int i = 0; i < 5; ++i) {
            vehicle->doors[static_cast<std::size_t>(i)] =
                engine.CreateObject("Door" + std::to_string(i + 1), &car->transform());
        }
        vehicle->hasDoors = true;

        droneObject = engine.CreateObject("Drone");
        droneObject->SetActive(false);
        drone = droneObject->AddComponent<::DroneController>();
        drone->body = droneObject->AddComponent<engine::Rigidbody>();
        droneObject->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
        engine::GameObject* look = engine.CreateObject("Look", &droneObject->transform());
        engine::GameObject* aim = engine.CreateObject("Aim", &look->transform());
        // The drone's own aim point lies 10 units ahead of its look object. The camera starts by
        // looking at it and has to return to it when the look-at-car toggle is switched off.
        aim->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
        drone->rotTarget = &look->transform();
        drone->lookTarget = &aim->transform();
        drone->virtualCamera = engine.CreateObject("DroneCamera", &droneObject->transform())
                                   ->AddComponent<kit::camera::VirtualCamera>();
        drone->virtualCamera->lookAt = &aim->transform();

        engine::GameObject* hud = engine.CreateObject("Hud");
        ui = hud->AddComponent<CarUiManager>();
        ui->MyDrone = drone;
        ui->panelDrone = Shown("DronePanel", false);
        ui->droneJoystick = Shown("Joystick", true);
        ui->TchPad = Shown("TouchPad", false);
        ui->MainControllButtonsl = Shown("Pedals", true);
        // Except for the speed slider, these start away from the value a reset gives them: 10
        // against 0, 80 against 60, 9 against 6 and 3 against 1. Speed already stands at its reset
        // value of 5, which covers a slider that does not move and so tells nobody.
        ui->rotSlider = NewSlider("Roll", -45.0f, 45.0f, 10.0f);
        ui->fovSlider = NewSlider("Fov", 20.0f, 100.0f, 80.0f);
        ui->speedSlider = NewSlider("Speed", 1.0f, 20.0f, 5.0f);
        ui->sensSlider = NewSlider("Sens", 1.0f, 20.0f, 9.0f);
        ui->ChangeSliderSpeed = NewSlider("FineSpeed", 0.2f, 5.0f, 3.0f);
        // Looping over the addresses of the two fields lets one body create both hold sliders.
        // They start hidden because deploying the drone is what shows them.
        for (SliderNew** hold : {&fovHold, &heightHold}) {
            *hold = engine.CreateObject("Hold")->AddComponent<SliderNew>();
            (*hold)->gameObject().SetActive(false);
        }
        fovHold->maxValue = 100.0f;
        // Counts how often the listeners are told, since value is a plain field that can change
        // without a word.
        fovHold->onValueChanged.AddListener([this] { ++fovTold; });
        ui->fovSliderNew = fovHold;
        ui->heightSliderNew = heightHold;
        ui->lookCarImage = engine.CreateObject("LookState")->AddComponent<engine::Image>();
        ui->carInputImage = engine.CreateObject("CarState")->AddComponent<engine::Image>();
        ui->droneSpeedImage = engine.CreateObject("ShakeState")->AddComponent<engine::Image>();
        // Plain names serve as pictures, so a test can compare an image's sprite with "On" or
        // "Off".
        ui->activeDroneImage = "On";
        ui->inactiveDroneImage = "Off";
        // Two groups in each list, so a fade that reaches only the first one is noticed.
        for (int i = 0; i < 2; ++i) {
            ui->offPanelsDrone.emplace_back(
                engine.CreateObject("Panel")->AddComponent<engine::CanvasGroup>());
            ui->Knopki.emplace_back(
                engine.CreateObject("Button")->AddComponent<engine::CanvasGroup>());
        }
        // Wired as the scene wires them.
        ui->speedSlider->onValueChanged.AddListener([this](float v) { ui->ChangeSpeed(v); });
        // Unlike its neighbours, this listener drops the value and hands over the slider, from
        // which the method has to read.
        ui->ChangeSliderSpeed->onValueChanged.AddListener(
            [this](float) { ui->ChangeSpeedSamDrone(ui->ChangeSliderSpeed.Get()); });
        ui->rotSlider->onValueChanged.AddListener([this](float v) { ui->ChangeRotation(v); });
        ui->sensSlider->onValueChanged.AddListener([this](float v) { ui->ChangeSens(v); });
        engine.RunFrame();
    }

    // Creates a root object with the given active flag; it does not query one.
    engine::GameObject* Shown(const char* name, bool shown) {
        engine::GameObject* object = engine.CreateObject(name);
        object->SetActive(shown);
        return object;
    }

    engine::Slider* NewSlider(const char* name, float min, float max, float value) {
        auto* slider = engine.CreateObject(name)->AddComponent<engine::Slider>();
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetValueWithoutNotify(value);
        return slider;
    }

    // True only if each group has exactly this opacity, and also true for an empty list. The exact
    // comparison works because the tests use just 0 and 1, which a float holds exactly.
    bool Alpha(const std::vector<engine::Ref<engine::CanvasGroup>>& groups, float alpha) {
        for (const auto& group : groups) {
            if (group->alpha() != alpha) {
                return false;
            }
        }
        return true;
    }

    engine::Engine engine{{.echoLog = false}};
    engine::GameObject* car = nullptr;
    kit::vehicle::VehicleController* vehicle = nullptr;
    engine::GameObject* droneObject = nullptr;
    ::DroneController* drone = nullptr;
    CarUiManager* ui = nullptr;
    SliderNew* fovHold = nullptr;
    SliderNew* heightHold = nullptr;
    int fovTold = 0;
};

TEST_F(CarUiManagerTest, DroneModeDeploysTheDroneOverTheCarAndSwapsTheControls) {
    ui->OnCarInput(); // left on from before: deploying turns it off
    ui->HideCanvas();
    // The same call deploys and recalls: this one brings the drone out, the second one below takes
    // it back.
    ui->Drone();
    EXPECT_TRUE(droneObject->activeSelf());
    // Two units along the world's up axis, not the tilted car's own: the car is at (10, 0.5, 5),
    // so the drone is expected at (10, 2.5, 5).
    EXPECT_LT(engine::Vector3::Distance(droneObject->transform().position(),
                                        car->transform().position() + engine::Vector3::Up * 2.0f),
              1e-4f);
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(droneObject->transform().rotation(),
                                                car->transform().rotation()));
    EXPECT_FALSE(ui->MainControllButtonsl->activeSelf());
    for (const auto& shown : {ui->panelDrone, ui->TchPad, ui->droneJoystick}) {
        EXPECT_TRUE(shown->activeSelf()) << shown->name();
    }
    EXPECT_TRUE(heightHold->gameObject().activeSelf());
    EXPECT_TRUE(fovHold->gameObject().activeSelf());
    EXPECT_FALSE(ui->_statusCarInput);
    EXPECT_EQ(ui->carInputImage->sprite(), "Off");
    // The buttons fade because of the deployment, while the panels checked next were already faded
    // by HideCanvas.
    EXPECT_TRUE(Alpha(ui->Knopki, 0.0f));
    EXPECT_TRUE(Alpha(ui->offPanelsDrone, 0.0f)) << "deploying does not bring faded panels back";

    // Recalling also ends the hidden state, so the panels come back without a second HideCanvas.
    ui->Drone();
    EXPECT_FALSE(droneObject->activeSelf());
    EXPECT_TRUE(ui->MainControllButtonsl->activeSelf());
    EXPECT_FALSE(ui->panelDrone->activeSelf());
    EXPECT_FALSE(ui->TchPad->activeSelf());
    EXPECT_TRUE(Alpha(ui->Knopki, 1.0f));
    EXPECT_TRUE(Alpha(ui->offPanelsDrone, 1.0f));
    EXPECT_FALSE(ui->_hided);
}

// While the drone is flown the car's own controls drive nothing (the keys and the controller's
// left stick would steer it too), unless the drive-car toggle hands the car back.
TEST_F(CarUiManagerTest, TheCarIsDrivenOnlyWhenTheDroneLeavesItToThePlayer) {
    // Added after the fixture's frame, so the manager cannot have picked it up when it started.
    auto* controls = car->AddComponent<kit::vehicle::OnScreenControls>();
    ui->Drone();
    EXPECT_FALSE(controls->driving);
    ui->OnCarInput();
    EXPECT_TRUE(controls->driving);
    ui->OnCarInput();
    EXPECT_FALSE(controls->driving);
    // The drive-car toggle is off at this point, yet recalling the drone has to give the car back
    // to the player.
    ui->Drone();
    EXPECT_TRUE(controls->driving);
}

TEST_F(CarUiManagerTest, TogglesFlipTheirStateAndPictureAndSurviveARecall) {
    ui->Drone();
    // Pointers to members let one loop press each toggle and check its own flag and picture.
    const struct {
        void (CarUiManager::*press)();
        bool CarUiManager::*status;
        engine::Ref<engine::Image> CarUiManager::*image;
    } toggles[] = {
        {&CarUiManager::LookTarget, &CarUiManager::_statusTarget, &CarUiManager::lookCarImage},
        {&CarUiManager::OnCarInput, &CarUiManager::_statusCarInput, &CarUiManager::carInputImage},
        {&CarUiManager::ChangeSpeedDrone, &CarUiManager::_statusSpeedDrone,
         &CarUiManager::droneSpeedImage},
    };
    CarUiManager& manager = *ui;
    for (const auto& toggle : toggles) {
        // On, then off again, so the toggles are back in their initial state when the checks below
        // switch them on.
        for (int press = 0; press < 2; ++press) {
            const bool on = press == 0;
            (manager.*toggle.press)();
            EXPECT_EQ(manager.*toggle.status, on);
            EXPECT_EQ((manager.*toggle.image)->sprite(), on ? "On" : "Off");
        }
    }

    // What each toggle does when on.
    ui->LookTarget();
    // The camera now aims at the car's transform instead of the drone's aim point.
    EXPECT_EQ(drone->virtualCamera->lookAt.Get(), &car->transform());
    ui->ChangeSpeedDrone();
    EXPECT_FLOAT_EQ(drone->virtualCamera->noise.amplitudeGain, CarUiManager::kShakeGain);
    EXPECT_FLOAT_EQ(drone->virtualCamera->noise.frequencyGain, CarUiManager::kShakeGain);
    ui->OnCarInput();
    // Driving the car brings the pedals back and hides the joystick and the hold slider, although
    // the drone is still out.
    EXPECT_TRUE(ui->MainControllButtonsl->activeSelf());
    EXPECT_FALSE(ui->droneJoystick->activeSelf());
    EXPECT_FALSE(fovHold->gameObject().activeSelf());

    // Recalled and deployed again: looking at the car and the shake hold, driving the car not.
    ui->Drone();
    // The first call recalled the drone, and this one deploys it again.
    ui->Drone();
    EXPECT_TRUE(ui->_statusTarget);
    EXPECT_TRUE(ui->_statusSpeedDrone);
    EXPECT_EQ(drone->virtualCamera->lookAt.Get(), &car->transform());
    // Deploying resets this toggle, so the pedals do not stay mixed with the drone's controls.
    EXPECT_FALSE(ui->_statusCarInput);
    EXPECT_TRUE(ui->droneJoystick->activeSelf());

    // Off again: the view goes on from where the camera pointed, at the drone's own aim point.
    drone->virtualCamera->transform().SetLocalRotation(
        engine::Quaternion::Euler(20.0f, 70.0f, 0.0f));
    ui->LookTarget();
    EXPECT_EQ(drone->virtualCamera->lookAt.Get(), drone->lookTarget.Get());
    // The camera's yaw of 70 goes to rotX and its pitch of 20 to rotY, so the view does not jump
    // when manual aiming resumes.
    EXPECT_NEAR(drone->rotX, 70.0f, 1e-3f);
    EXPECT_NEAR(drone->rotY, 20.0f, 1e-3f);
    ui->ChangeSpeedDrone();
    EXPECT_FLOAT_EQ(drone->virtualCamera->noise.amplitudeGain, 0.0f);
}

TEST_F(CarUiManagerTest, TheHideToggleFadesThePanelsAndPressedTwiceRestoresThem) {
    // The drone stays hidden in this test, so the panels fade through this toggle alone.
    ui->HideCanvas();
    EXPECT_TRUE(Alpha(ui->offPanelsDrone, 0.0f));
    EXPECT_TRUE(ui->_hided);
    ui->HideCanvas();
    EXPECT_TRUE(Alpha(ui->offPanelsDrone, 1.0f));
    EXPECT_FALSE(ui->_hided);
}

TEST_F(CarUiManagerTest, EachDoorSnapsBetweenItsOpenAndClosedPose) {
    // Doors 1 and 3 open to -110 and doors 2 and 4 to -260, from a shared closed angle of -180.
    // Door 5 differs: it opens to the pose in which the others are closed and closes to (0, 180,
    // 0).
    const struct {
        int door;
        int presses;
        engine::Vector3 pose;
        int flag;
    } cases[] = {
        {1, 1, {-90.0f, 0.0f, -110.0f}, 1}, {1, 2, {-90.0f, 0.0f, -180.0f}, 0},
        {2, 1, {-90.0f, 0.0f, -260.0f}, 1}, {3, 1, {-90.0f, 0.0f, -110.0f}, 1},
        {4, 1, {-90.0f, 0.0f, -260.0f}, 1}, {4, 2, {-90.0f, 0.0f, -180.0f}, 0},
        {5, 1, {-90.0f, 0.0f, -180.0f}, 1}, {5, 2, {0.0f, 180.0f, 0.0f}, 0},
    };
    // Indexed by door number minus one, in the same order as the vehicle's doors.
    int CarUiManager::*const flags[] = {&CarUiManager::flag1, &CarUiManager::flag2,
                                        &CarUiManager::flag3, &CarUiManager::flag4,
                                        &CarUiManager::flag5};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "door " << c.door << ", pressed " << c.presses);
        // Some doors appear twice, and a single press leaves the flag at 1, so each case starts
        // from closed. The pose needs no reset because a press sets a fixed rotation rather than
        // adding to the current one.
        ui->*flags[c.door - 1] = 0;
        for (int i = 0; i < c.presses; ++i) {
            ui->OpenDoor(c.door);
        }
        EXPECT_EQ(ui->*flags[c.door - 1], c.flag);
        // Rotations are compared as quaternions, since different Euler angles can describe the
        // same one, and locally, since the car itself is tilted.
        EXPECT_TRUE(engine::Quaternion::ApproxEqual(
            vehicle->doors[static_cast<std::size_t>(c.door - 1)]->transform().localRotation(),
            engine::Quaternion::Euler(c.pose)));
    }
}

TEST_F(CarUiManagerTest, ADoorThatIsNotThereStopsOnlyItsOwnPress) {
    // Numbers outside 1 to 5 throw, while a valid number whose door is gone is only logged, as the
    // next part shows.
    for (const int door : {0, 6, -1}) {
        EXPECT_THROW(ui->OpenDoor(door), std::out_of_range) << door;
    }
    // Index 2 is door 3. The frame completes the destruction, so the manager meets a reference to
    // an object that no longer exists.
    engine.Destroy(vehicle->doors[2].Get());
    engine.RunFrame();
    ui->OpenDoor3();
    // The flag has to stay 0, or it would record an open door that is not there.
    EXPECT_EQ(ui->flag3, 0);
    EXPECT_TRUE(engine.log().Contains("has no door 3"));
    ui->OpenDoor4();
    EXPECT_EQ(ui->flag4, 1);
}

TEST_F(CarUiManagerTest, ResetPutsTheSlidersBackAndTheDroneMatchesThem) {
    // Set apart from the slider's 5, so the check below shows that the reset reaches the drone
    // even when the slider does not move.
    drone->speed = 3.0f;
    ui->ResetSliderValue();
    EXPECT_FLOAT_EQ(ui->rotSlider->value(), 0.0f);
    EXPECT_FLOAT_EQ(ui->ChangeSliderSpeed->value(), 1.0f);
    EXPECT_FLOAT_EQ(ui->fovSlider->value(), 60.0f);
    EXPECT_FLOAT_EQ(ui->speedSlider->value(), 5.0f);
    EXPECT_FLOAT_EQ(ui->sensSlider->value(), 6.0f);
    EXPECT_FLOAT_EQ(fovHold->value, 60.0f);
    // The hold slider went to 60 and its listeners heard of it exactly once.
    EXPECT_EQ(fovTold, 1);
    // The speed slider already stood at 5 and said nothing; the other one moved to 1. The drone
    // flies at what the speed slider shows.
    EXPECT_FLOAT_EQ(drone->speed, 5.0f);
    // The slider moves from 9 to 6, and its listener passes the new value on to the drone.
    EXPECT_FLOAT_EQ(drone->sensitivity, 6.0f);
    EXPECT_FLOAT_EQ(drone->virtualCamera->lens.dutch, 0.0f);
}

TEST_F(CarUiManagerTest, ValuesThatAreNoNumberChangeNothing) {
    drone->speed = 4.0f;
    // Comparisons with NaN are false, so a plain range check written with less-than and
    // greater-than lets it through; it has to be caught as not finite.
    ui->ChangeSpeed(std::numeric_limits<float>::quiet_NaN());
    ui->ChangeSens(std::numeric_limits<float>::infinity());
    fovHold->value = std::numeric_limits<float>::quiet_NaN();
    ui->ChangeFov(fovHold);
    EXPECT_FLOAT_EQ(drone->speed, 4.0f);
    // This test sets neither the sensitivity of 5 nor the field of view of 60; they are what the
    // drone and its camera hold after the fixture's frame.
    EXPECT_FLOAT_EQ(drone->sensitivity, 5.0f);
    EXPECT_FLOAT_EQ(drone->virtualCamera->lens.fieldOfView, 60.0f);
}

TEST_F(CarUiManagerTest, ADroneDeployedWhereThereIsNoRoomRisesToTheNearestFreeSpot) {
    // A slab over the car, from 1 m to 4 m up.
    engine::GameObject* slab = engine.CreateObject("Slab");
    // The centre is 2.5 above the car and the slab 3 high, so it covers 1 to 4 above the car,
    // including the usual spot at 2.
    slab->transform().SetPosition(car->transform().position() + engine::Vector3{0.0f, 2.5f, 0.0f});
    slab->transform().SetLocalScale({10.0f, 3.0f, 10.0f});
    slab->AddComponent<engine::BoxCollider>();
    engine.RunFrame();
    ui->Drone();
    const engine::Vector3 at = droneObject->transform().position();
    // The drone may move only upwards to find room, so x stays that of the car.
    EXPECT_NEAR(at.x, car->transform().position().x, 1e-4f);
    EXPECT_GE(at.y, car->transform().position().y + 4.0f + drone->clearance);
    // Together with the check above, this brackets the height: clear of the slab's top, but at
    // most 0.3 higher than needed. The margin leaves room for a search that rises in steps.
    EXPECT_LT(at.y, car->transform().position().y + 4.0f + drone->clearance + 0.3f);
}

TEST_F(CarUiManagerTest, ACarWithoutOpeningDoorsHidesTheDoorButtons) {
    engine::GameObject* button = engine.CreateObject("DoorButton");
    std::array<engine::GameObject*, 5> buttons{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = engine.CreateObject("Door");
        ui->doorButtons[i] = buttons[i];
    }
    ui->doorButton = button;
    // A two-door car: doors 3 and 4 are not there.
    vehicle->doors[2] = nullptr;
    vehicle->doors[3] = nullptr;
    // Called by hand, because the fixture's frame had passed before the buttons were assigned and
    // the doors removed.
    ui->Start();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(buttons[2]->activeSelf());
    EXPECT_FALSE(buttons[3]->activeSelf());
    // Door 5 is still there, so a gap at 3 and 4 does not hide the buttons after it.
    EXPECT_TRUE(buttons[4]->activeSelf());
    // Doors 1, 2 and 5 are still set, so the flag alone is enough to hide the shared button.
    vehicle->hasDoors = false;
    ui->Start();
    EXPECT_FALSE(button->activeSelf());
}

TEST(SliderMenuAnimationTest, ClosingTheMenuClosesTheDoorPanelButOpeningItLeavesIt) {
    engine::Engine engine{{.echoLog = false}};
    auto* menus = engine.CreateObject("Hud")->AddComponent<SliderMenuAnimation>();
    engine::GameObject* menu = engine.CreateObject("Menu");
    auto* animator = menu->AddComponent<engine::Animator>();
    engine::GameObject* doors = engine.CreateObject("Doors");
    menus->PanelMenu = menu;
    menus->OpenDoorPanel = doors;

    // The first call opens the menu and leaves the door panel as it was, which is shown.
    menus->ShowHideMenu();
    EXPECT_TRUE(animator->GetBool("show"));
    EXPECT_TRUE(doors->activeSelf());
    menus->ShowHideOpenDoorPanel();
    EXPECT_FALSE(doors->activeSelf());
    // The panel is shown again before the menu closes, so its being hidden afterwards is the work
    // of the closing call.
    menus->ShowHideOpenDoorPanel();
    EXPECT_TRUE(doors->activeSelf());
    menus->ShowHideMenu();
    EXPECT_FALSE(animator->GetBool("show"));
    EXPECT_FALSE(doors->activeSelf());
    // A menu without its state machine is left alone.
    engine.Destroy(animator);
    // The animator is gone only after a frame has run.
    engine.RunFrame();
    // Closing the menu had hidden the panel. Shown again, it reveals whether a call without an
    // animator still touches it.
    doors->SetActive(true);
    menus->ShowHideMenu();
    EXPECT_TRUE(doors->activeSelf());
}

} // namespace
} // namespace game
