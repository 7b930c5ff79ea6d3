#pragma once

#include <optional>

namespace kit::vehicle {

/// The saved wheel fitment of one axle, as the tuning garage stores it.
///
/// The kit reads no saved keys: the game fills one of these per axle from its state and hands
/// it to `VehicleController::SetFitment`. Lengths are local positions in the car's units (the
/// mount's parent frame), the same values the garage sliders store.
///  - camber: the game passes the road camber, that is minus the saved value, and 0 while
///    the tuning garage is open ("Tuning" = 1), where the garage tilts the models itself.
///  - Which axle a wheel takes: a wheel marked for the handbrake takes the rear fitment, else
///    a steered wheel the front one, else the axle its position says.
struct WheelFitment {
    /// Height of the wheel mounts (their local y); empty keeps the mounts' own.
    std::optional<float> rideHeight;
    /// Lateral distance of the mounts from the centre line (their local |x|, each wheel keeping
    /// its side); empty keeps the mounts' own.
    std::optional<float> offset;
    /// Wheel size factor: scales the rolling radius (1 = as built).
    float size = 1.0f;
    /// Camber in degrees; negative tilts the top of the wheel toward the car. It tilts the
    /// wheel model only: the tyre model ignores camber thrust, which is small and would make
    /// a tuned car pull to one side.
    float camber = 0.0f;
};

} // namespace kit::vehicle
