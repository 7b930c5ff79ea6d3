/*
 * Turns the raw controller axes held by Input into a Gamepad: sticks and pedals pass through
 * WithoutDeadZone, while buttons are compared with one half.
 */
#include "engine/input/Gamepad.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WithoutDeadZone(float raw, float deadZone) {
    if (!std::isfinite(raw)) {
        return 0.0f;
    }
    // The upper limit keeps the divisor below from reaching 0.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const float travel = std::min(std::abs(raw), 1.0f);
    if (travel <= zone) {
        return 0.0f;
    }
    // With a zone of 0.15, -0.575 gives 0.425 / 0.85 with the sign put back: -0.5.
    return std::copysign((travel - zone) / (1.0f - zone), raw);
}

Gamepad ReadGamepad(const Input& input) {
    const auto axis = [&input](std::string_view name) {
        return WithoutDeadZone(input.GetAxis(name), Gamepad::kDeadZone);
    };
    Gamepad pad;
    pad.steer = axis(Gamepad::kSteerAxis);
    // Pedals have no negative side, so a value below 0 reads as released.
    pad.throttle = std::max(axis(Gamepad::kThrottleAxis), 0.0f);
    pad.brake = std::max(axis(Gamepad::kBrakeAxis), 0.0f);
    pad.handbrake = input.GetAxis(Gamepad::kHandbrakeAxis) >= 0.5f;
    pad.lookX = axis(Gamepad::kLookXAxis);
    pad.lookY = axis(Gamepad::kLookYAxis);
    pad.camera = input.GetAxis(Gamepad::kCameraAxis) >= 0.5f;
    return pad;
}

} // namespace engine
