#pragma once

#include <string_view>

namespace engine {

class Input;

/// A game controller's driving inputs. Whoever reads the controller (the window) reports them
/// as named axes of `Input`, so a playtest script sets them as it sets any axis; `ReadGamepad`
/// gives them as the game should read them, with the dead zone taken out.
struct Gamepad {
    /// The axes' names in `Input`.
    static constexpr std::string_view kSteerAxis = "pad-steer";         ///< -1 (left) .. 1 (right)
    static constexpr std::string_view kThrottleAxis = "pad-throttle";   ///< 0 .. 1
    static constexpr std::string_view kBrakeAxis = "pad-brake";         ///< 0 .. 1
    static constexpr std::string_view kHandbrakeAxis = "pad-handbrake"; ///< a button: 1 held, 0 not
    /// The right stick, which looks around: -1 (left, down) .. 1 (right, up).
    static constexpr std::string_view kLookXAxis = "pad-look-x";
    static constexpr std::string_view kLookYAxis = "pad-look-y";
    static constexpr std::string_view kCameraAxis = "pad-camera"; ///< a button: 1 held, 0 not
    /// The left stick along, which the on-screen joystick reads as its vertical axis: -1 (down)
    /// .. 1 (up); across, it is the steering above.
    static constexpr std::string_view kLeftStickY = "pad-left-y";
    /// Travel that reads as none: a stick at rest never quite centres, a trigger never quite
    /// returns.
    static constexpr float kDeadZone = 0.15f;

    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    bool handbrake = false;
    float lookX = 0.0f;
    float lookY = 0.0f;
    /// The button that steps to the next camera.
    bool camera = false;
};

/// `raw` with travel within `deadZone` of rest read as 0 and the rest of the travel stretched so
/// that the edge of the dead zone reads 0 and full travel still reads 1: no jump as the stick
/// leaves the dead zone. Limited to -1 .. 1; a value that is not finite reads 0.
float WithoutDeadZone(float raw, float deadZone);

/// The game controller's inputs as they stand: steering and the look stick -1 .. 1, pedals
/// 0 .. 1, each past the dead zone; the buttons held from half their travel.
Gamepad ReadGamepad(const Input& input);

} // namespace engine
