#pragma once

namespace kit::vehicle {

/// What the driver asks of the car, set every frame by whoever drives it (the on-screen
/// controls, the keyboard, an autopilot, a test). Out-of-range and non-finite values are
/// clamped (NaN reads as 0) when the car takes them.
struct VehicleInput {
    /// Accelerator, 0..1. In reverse it brakes.
    float throttle = 0.0f;
    /// Brake pedal, 0..1. Held at standstill without the handbrake it selects reverse, and then
    /// drives backwards.
    float brake = 0.0f;
    /// Steering, -1 (full left) .. 1 (full right).
    float steer = 0.0f;
    /// Locks the rear wheels.
    bool handbrake = false;
};

/// `input` with every value finite and within its range.
VehicleInput Sanitized(const VehicleInput& input);

} // namespace kit::vehicle
