/*
 * Drives the HUD's drone mode, the drone's settings and the car's doors. Whether drone mode is on
 * is read from the drone object's own active state, while the other toggles keep a bool here that
 * is flipped and then applied. Doors and the car's own controls go through the car held in
 * MyVehicle; deploying the drone and aiming its camera ask for the active car afresh. Numbers from
 * sliders pass a finite check before they reach the drone.
 */
#include "game/hud/CarUiManager.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/drone/DroneController.h"
#include "game/hud/SliderNew.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

namespace {

void SetAlpha(const std::vector<engine::Ref<engine::CanvasGroup>>& groups, float alpha) {
    for (const engine::Ref<engine::CanvasGroup>& group : groups) {
        group->SetAlpha(alpha);
    }
}

// A value for the drone that is no number changes nothing; a slider never sends one, code might.
bool Refused(engine::Log& log, float value, const char* what) {
    // Infinities are refused here as well as NaN.
    if (std::isfinite(value)) {
        return false;
    }
    log.Error(std::string("CarUiManager: ") + what + " that is no number is refused");
    return true;
}

} // namespace

// With no active car yet, MyVehicle stays null and Vehicle() searches again on a later use.
void CarUiManager::Start() {
    MyVehicle = kit::vehicle::VehicleController::Active(engine());
    ShowDoorButtons();
}

kit::vehicle::VehicleController* CarUiManager::Vehicle() {
    // No car drove yet when the manager started: the first one that does is the one.
    if (!MyVehicle) {
        MyVehicle = kit::vehicle::VehicleController::Active(engine());
        // Without a car the earlier call left the door buttons as they were, so they are matched
        // to the car once one is found.
        ShowDoorButtons();
    }
    return MyVehicle.Get();
}

void CarUiManager::ShowDoorButtons() {
    const kit::vehicle::VehicleController* car = MyVehicle.Get();
    if (car == nullptr) {
        return;
    }
    if (engine::GameObject* button = doorButton.Get()) {
        button->SetActive(car->hasDoors);
    }
    // Index i is door i + 1 in both arrays. A button that is not set is skipped.
    for (std::size_t i = 0; i < doorButtons.size(); ++i) {
        if (engine::GameObject* button = doorButtons[i].Get()) {
            button->SetActive(static_cast<bool>(car->doors[i]));
        }
    }
}

// ---- Drone mode ----

void CarUiManager::Drone() {
    // Read before StatusDrone changes it: true means the drone was out and this press recalls it.
    const bool on = MyDrone->gameObject().activeSelf();
    // Runs before any widget is switched, so when deployment throws for want of a car the driving
    // layout stays as it was.
    StatusDrone(!on);
    if (on) {
        // Undoes an earlier HideCanvas, so the next deployment starts with the panels visible and
        // _hided in step with them.
        ShowCanvas();
        MainControllButtonsl->SetActive(true);
        panelDrone->SetActive(false);
        TchPad->SetActive(false);
        SetAlpha(Knopki, 1.0f);
        HandsOnCar(true);
    } else {
        MainControllButtonsl->SetActive(false);
        panelDrone->SetActive(true);
        TchPad->SetActive(true);
        droneJoystick->SetActive(true);
        heightSliderNew->gameObject().SetActive(true);
        fovSliderNew->gameObject().SetActive(true);
        carInputImage->SetSprite(inactiveDroneImage);
        // Flag and image are reset together with the widgets above, so the first OnCarInput press
        // after a deployment always hands control to the car.
        _statusCarInput = false;
        SetAlpha(Knopki, 0.0f);
        HandsOnCar(false);
    }
}

// Does nothing when there is no car or the car has no on-screen controls.
void CarUiManager::HandsOnCar(bool driving) {
    if (kit::vehicle::VehicleController* car = Vehicle()) {
        if (auto* controls = car->gameObject().GetComponent<kit::vehicle::OnScreenControls>()) {
            controls->driving = driving;
        }
    }
}

// Recalling only deactivates the drone. Deploying places it, stops it and activates it last, so it
// is never active at its old spot; called with true for a drone already out, it moves that drone
// back above the car.
void CarUiManager::StatusDrone(bool status) {
    engine::GameObject& drone = MyDrone->gameObject();
    if (!status) {
        drone.SetActive(false);
        return;
    }
    kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine());
    if (car == nullptr) {
        // Thrown before the drone is moved or activated.
        throw std::runtime_error("CarUiManager: no player car to deploy the drone at");
    }
    const engine::Transform& at = car->transform();
    // Two metres above the car, or the nearest free spot above that: a drone deployed under a
    // bridge, in a wall or on a rail would start inside them.
    const engine::Vector3 spot =
        MyDrone->FreeSpotAbove(at.position() + engine::Vector3::Up * kDeployHeight);
    drone.transform().SetPositionAndRotation(spot, at.rotation());
    if (engine::Rigidbody* body = MyDrone->body.Get()) {
        // Speed left from an earlier flight would otherwise carry the drone away from its new
        // spot.
        body->SetVelocity(engine::Vector3::Zero);
    }
    drone.SetActive(true);
}

void CarUiManager::ShowCanvas() {
    SetAlpha(offPanelsDrone, 1.0f);
    _hided = false;
}

// Works as a toggle: a second call brings the panels back. Only alpha changes, the panels' objects
// are not deactivated.
void CarUiManager::HideCanvas() {
    if (_hided) {
        ShowCanvas();
        return;
    }
    SetAlpha(offPanelsDrone, 0.0f);
    _hided = true;
}

// ---- Drone settings ----

void CarUiManager::ChangeRotation(float angle) {
    if (!Refused(log(), angle, "a lens roll")) {
        MyDrone->virtualCamera->lens.dutch = angle;
    }
}

void CarUiManager::ChangeFov(SliderNew* slider) {
    const float fov = slider->value;
    if (!Refused(log(), fov, "a field of view")) {
        MyDrone->virtualCamera->lens.fieldOfView = fov;
    }
}

void CarUiManager::ChangeSpeed(float speed) {
    if (!Refused(log(), speed, "a drone speed")) {
        MyDrone->speed = speed;
    }
}

void CarUiManager::ChangeSpeedSamDrone(engine::Slider* slider) {
    ChangeSpeed(slider->value());
}

void CarUiManager::ChangeSens(float sens) {
    if (!Refused(log(), sens, "a look sensitivity")) {
        MyDrone->sensitivity = sens;
    }
}

void CarUiManager::ChangeHeight(SliderNew* slider) {
    const float push = slider->value;
    if (Refused(log(), push, "a climb")) {
        return;
    }
    // The push adds to the drone's velocity instead of setting it, so repeated calls build up. It
    // acts along the drone's own up axis, which means a tilted drone is also pushed sideways.
    MyDrone->body->AddForce(MyDrone->transform().up() * push, engine::ForceMode::VelocityChange);
}

void CarUiManager::LookTarget() {
    _statusTarget = !_statusTarget;
    if (_statusTarget) {
        lookCarImage->SetSprite(activeDroneImage);
        kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine());
        // The target is the car active at this press; a later change of car is picked up only by
        // toggling off and on again.
        MyDrone->virtualCamera->lookAt = car != nullptr ? &car->transform() : nullptr;
    } else {
        MyDrone->ClearTarget();
        lookCarImage->SetSprite(inactiveDroneImage);
    }
}

// Swaps who is steered while the drone stays deployed: the drone's joystick and two sliders are
// shown exactly when the driving controls are hidden. The drone panel and touch pad are left
// alone.
void CarUiManager::OnCarInput() {
    _statusCarInput = !_statusCarInput;
    const bool drone = !_statusCarInput;
    droneJoystick->SetActive(drone);
    heightSliderNew->gameObject().SetActive(drone);
    fovSliderNew->gameObject().SetActive(drone);
    MainControllButtonsl->SetActive(!drone);
    HandsOnCar(_statusCarInput);
    carInputImage->SetSprite(_statusCarInput ? activeDroneImage : inactiveDroneImage);
}

void CarUiManager::ChangeSpeedDrone() {
    _statusSpeedDrone = !_statusSpeedDrone;
    kit::camera::Noise& noise = MyDrone->virtualCamera->noise;
    const float gain = _statusSpeedDrone ? kShakeGain : 0.0f;
    noise.amplitudeGain = gain;
    noise.frequencyGain = gain;
    droneSpeedImage->SetSprite(_statusSpeedDrone ? activeDroneImage : inactiveDroneImage);
}

void CarUiManager::ResetSliderValue() {
    rotSlider->SetValue(0.0f);
    ChangeSliderSpeed->SetValue(1.0f);
    fovSlider->SetValue(60.0f);
    speedSlider->SetValue(5.0f);
    sensSlider->SetValue(6.0f);
    // A slider already at its default raises nothing; the drone then still holds what the
    // other speed slider gave it. What the sliders show is what the drone gets.
    ChangeRotation(rotSlider->value());
    // speedSlider has the last word: the drone ends with the value it shows, not with the 1 given
    // to ChangeSliderSpeed above.
    ChangeSpeed(speedSlider->value());
    ChangeSens(sensSlider->value());
    fovSliderNew->value = 60.0f;
    fovSliderNew->UpdateValue();
}

// ---- Doors ----

int& CarUiManager::Flag(int index) {
    // Returned by reference so that OpenDoor can flip the flag in place: 0 is closed, 1 is open.
    switch (index) {
    case 1:
        return flag1;
    case 2:
        return flag2;
    case 3:
        return flag3;
    case 4:
        return flag4;
    case 5:
        return flag5;
    default:
        break;
    }
    throw std::out_of_range("CarUiManager: there is no door " + std::to_string(index) +
                            " (doors 1 to 5)");
}

void CarUiManager::OpenDoor(int index) {
    // Looked up first because it throws for an index outside 1 to 5; below, index - 1 is used as
    // an array subscript, and index 0 would wrap to a huge number.
    int& flag = Flag(index);
    kit::vehicle::VehicleController* car = Vehicle();
    if (car == nullptr) {
        log().Error("CarUiManager: no player car to open door " + std::to_string(index) + " of");
        return;
    }
    engine::GameObject* door = car->doors[static_cast<std::size_t>(index - 1)].Get();
    if (door == nullptr) {
        log().Error("CarUiManager: " + car->gameObject().name() + " has no door " +
                    std::to_string(index));
        return;
    }
    const DoorPoses& poses = kDoorPoses[static_cast<std::size_t>(index - 1)];
    // Door 1 with flag 0 takes the open pose, z -110, which is 70 degrees from its closed -180;
    // the next press finds flag 1 and turns it back.
    const float* pose = flag == 0 ? poses.open : poses.closed;
    door->transform().SetLocalRotation(engine::Quaternion::Euler(pose[0], pose[1], pose[2]));
    // Flipped only after the door has turned, so a press that found no car or no door leaves the
    // flag unchanged.
    flag = flag == 0 ? 1 : 0;
}

void CarUiManager::OpenDoor1() {
    OpenDoor(1);
}
void CarUiManager::OpenDoor2() {
    OpenDoor(2);
}
void CarUiManager::OpenDoor3() {
    OpenDoor(3);
}
void CarUiManager::OpenDoor4() {
    OpenDoor(4);
}
void CarUiManager::OpenDoor5() {
    OpenDoor(5);
}

} // namespace game
