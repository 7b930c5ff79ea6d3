#pragma once

#include "kit/vehicle/VehicleSetup.h"

namespace kit::vehicle {

/// The steering: the lock narrowing with speed and opening in a slide, the rack's rate, its give
/// under the front tyres' side force and the Ackermann angle of each steered wheel.
class Steering {
public:
    Steering() = default;
    explicit Steering(const SteeringSetup& setup) : setup_(setup) {}

    const SteeringSetup& setup() const { return setup_; }

    /// Lock at `speed` m/s, degrees: the full lock narrowed with speed, opened again in a slide
    /// of `slipDegrees` (1.5 times it, up to the full lock) so that the front wheels can follow.
    float Lock(float speed, float slipDegrees) const;
    /// How fast the rack turns the wheels, degrees per second: from centre to the lock of the
    /// moment in `lockTime`.
    float Rate(float speed, float slipDegrees) const;
    /// The give, degrees: how far the front tyres' side force `sideForce` (N, positive to the
    /// right) turns the wheels back from the rack, for a front axle of weight `axleWeight` (N).
    float Give(float sideForce, float axleWeight) const;
    /// The angle of a steered wheel (radians) for the angle `centre` (radians) at the centre of
    /// its axle, `leverToRear` metres ahead of the rear axle and `sideOffset` metres to the
    /// right of the car's middle: every wheel points at one turn centre on the rear axle's line,
    /// as far as `ackermann` asks.
    float WheelAngle(float centre, float leverToRear, float sideOffset) const;

private:
    SteeringSetup setup_;
};

} // namespace kit::vehicle
