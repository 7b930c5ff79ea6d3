#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <array>
#include <string>
#include <vector>

class DroneController;

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Slider;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
}

namespace game {

class SliderNew;

/// The driving HUD's vehicle controls: drone mode (deploying the game's drone beside the car,
/// swapping the driving controls for the drone's, recalling it), the drone's settings sliders and
/// toggles, a fade of the drone panels for a clean view, and the five doors of the player's car.
///
/// Every public operation is bound to a widget of the scene; nothing is saved. The references
/// must all be set: a handler that meets a missing one ends with an error line. The doors act on
/// the active player car as the component started (or as first used, when none drove then).
class CarUiManager final : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelDrone;
    engine::Ref<engine::GameObject> droneJoystick;
    engine::Ref<engine::Slider> rotSlider;
    engine::Ref<engine::Slider> fovSlider;
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::Slider> sensSlider;
    engine::Ref<SliderNew> fovSliderNew;
    engine::Ref<SliderNew> heightSliderNew;
    engine::Ref<engine::Image> lookCarImage;
    engine::Ref<engine::Image> carInputImage;
    engine::Ref<engine::Image> droneSpeedImage;
    engine::Ref<engine::GameObject> TchPad;
    engine::Ref<engine::GameObject> MainControllButtonsl;
    std::vector<engine::Ref<engine::CanvasGroup>> offPanelsDrone;
    std::vector<engine::Ref<engine::CanvasGroup>> Knopki;
    std::string activeDroneImage;
    std::string inactiveDroneImage;
    engine::Ref<DroneController> MyDrone;
    engine::Ref<engine::Slider> ChangeSliderSpeed;
    bool _statusTarget = false;
    bool _statusCarInput = false;
    bool _statusSpeedDrone = false;
    bool _hided = false;
    engine::Ref<kit::vehicle::VehicleController> MyVehicle;
    int flag1 = 0;
    int flag2 = 0;
    int flag3 = 0;
    int flag4 = 0;
    int flag5 = 0;

    /// The button that opens the door panel, hidden for a car without opening doors; and the
    /// buttons of doors 1 to 5, each hidden when the car has no such door. Optional.
    engine::Ref<engine::GameObject> doorButton;
    std::array<engine::Ref<engine::GameObject>, 5> doorButtons;

    /// The rig camera's noise gains while the shake is on.
    static constexpr float kShakeGain = 0.75f;
    /// Metres above the car's origin where the drone is deployed (higher when that is taken).
    static constexpr float kDeployHeight = 2.0f;

    /// Door poses as local Euler angles (x, y, z), degrees, of doors 1 to 5.
    struct DoorPoses {
        float open[3];
        float closed[3];
    };
    static constexpr std::array<DoorPoses, 5> kDoorPoses{{
        {{-90.0f, 0.0f, -110.0f}, {-90.0f, 0.0f, -180.0f}},
        {{-90.0f, 0.0f, -260.0f}, {-90.0f, 0.0f, -180.0f}},
        {{-90.0f, 0.0f, -110.0f}, {-90.0f, 0.0f, -180.0f}},
        {{-90.0f, 0.0f, -260.0f}, {-90.0f, 0.0f, -180.0f}},
        {{-90.0f, 0.0f, -180.0f}, {0.0f, 180.0f, 0.0f}},
    }};

    void Start() override;

    void Drone();
    void StatusDrone(bool status);
    void ChangeRotation(float angle);
    void ChangeFov(SliderNew* slider);
    void ChangeSpeed(float speed);
    void ChangeSpeedSamDrone(engine::Slider* slider);
    void ChangeSens(float sens);
    void ChangeHeight(SliderNew* slider);
    void LookTarget();
    void OnCarInput();
    void ChangeSpeedDrone();
    void ResetSliderValue();
    void HideCanvas();
    void ShowCanvas();
    void OpenDoor1();
    void OpenDoor2();
    void OpenDoor3();
    void OpenDoor4();
    void OpenDoor5();
    /// Toggles door `index` (1 to 5); any other index stops with an error line.
    void OpenDoor(int index);

private:
    kit::vehicle::VehicleController* Vehicle();
    /// Whether the car's own controls (widgets, keys, controller) drive it: not while the
    /// drone is flown, unless the drive-car toggle is on.
    void HandsOnCar(bool driving);
    int& Flag(int index);
    void ShowDoorButtons();
};

} // namespace game
