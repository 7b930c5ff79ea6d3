#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/vehicle/VehicleInput.h"

#include <array>

namespace engine {
class GameObject;
}

namespace kit::vehicle {

class VehicleController;

/// The on-screen steering schemes, by their saved id ("ControllType").
enum class ControlScheme { SteeringWheel = 0, Buttons = 1, Tilt = 2 };

/// The driving controls: the on-screen scheme chosen in the settings plus the keyboard (arrows
/// or WASD, space for the handbrake) and a game controller, which drive the car in every
/// scheme. Each frame it merges them into a `VehicleInput` for its car; where the controller
/// and the rest ask for different amounts, the stronger one wins.
///
/// The widgets call the Set... operations (a pedal pressed, the wheel turned, the device
/// tilted); the component itself reads only the keyboard and the controller.
class OnScreenControls final : public engine::Component {
public:
    /// The saved control scheme id, put here by the game before the component starts (the kit
    /// reads no saved keys). 0, 1 and 2 select a scheme when it starts; any other value keeps
    /// the current one.
    int controlType = 0;
    /// The car to drive; when null, the active player car at each frame.
    engine::Ref<VehicleController> vehicle;
    /// The two throttle controls the pause menu chooses between ("GasDefault": a pedal that is
    /// pressed or not; "GasAnalog": a pedal that is pressed part way). The pause menu shows one
    /// and hides the other; either one drives.
    engine::Ref<engine::GameObject> gasDefault;
    engine::Ref<engine::GameObject> gasAnalog;
    /// The widgets of each scheme (steering wheel, left/right buttons, tilt hint), by scheme
    /// id: the selected one is shown and the others hidden when a scheme is selected.
    std::array<engine::Ref<engine::GameObject>, 3> schemeControls;
    /// Device tilt in degrees that gives full lock.
    float tiltForFullLock = 30.0f;
    /// The steering wheel, tilt and stick ask for |x|^steerExponent of the lock, so that most
    /// of their travel lies below the tyres' grip at speed (1 maps them as they are).
    float steerExponent = 2.0f;
    /// The left/right buttons and keys move the steering this fast toward full lock (per
    /// second), and back to the centre at `buttonReturnRate`, instead of jumping.
    float buttonSteerRate = 2.5f;
    float buttonReturnRate = 5.0f;
    /// Whether the keyboard drives as well.
    bool keyboard = true;
    /// Whether a game controller drives as well.
    bool gamepad = true;
    /// While false nothing drives the car (the player's hands are on something else, such as
    /// the camera drone): it gets no throttle, brake or steering and rolls free.
    bool driving = true;

    ControlScheme scheme() const { return scheme_; }
    /// Selects the scheme for a saved id, at once (also while driving); ids other than 0, 1 and 2
    /// keep the current scheme and return false.
    bool ApplyControlType(int id);

    // ---- The widgets' inputs ----
    /// The on-screen steering wheel, -1 (full left) .. 1 (full right).
    void SetSteeringWheel(float value);
    void SetLeftButton(bool held) { left_ = held; }
    void SetRightButton(bool held) { right_ = held; }
    /// Device roll in degrees, positive to the right.
    void SetTilt(float degrees);
    /// The plain throttle pedal (GasDefault).
    void SetGasButton(bool held) { gasHeld_ = held; }
    /// The analogue throttle pedal (GasAnalog), 0..1.
    void SetGasPedal(float value);
    void SetBrakeButton(bool held) { brakeHeld_ = held; }
    void SetHandbrakeButton(bool held) { handbrakeHeld_ = held; }

    /// What the controls asked for this frame.
    const VehicleInput& output() const { return output_; }

    void Start() override;
    void Update() override;

private:
    ControlScheme scheme_ = ControlScheme::SteeringWheel;
    float wheel_ = 0.0f;
    float tilt_ = 0.0f;
    float gasPedal_ = 0.0f;
    float buttonSteer_ = 0.0f;
    bool left_ = false;
    bool right_ = false;
    bool gasHeld_ = false;
    bool brakeHeld_ = false;
    bool handbrakeHeld_ = false;
    VehicleInput output_;
};

} // namespace kit::vehicle
