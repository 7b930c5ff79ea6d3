#pragma once

#include "kit/vehicle/VehicleSetup.h"

namespace kit::vehicle {

/// The brakes: the pedal's torque split between the axles by the bias, the handbrake on the
/// rear wheels, and the drag of the tyres rolling.
class Brakes {
public:
    Brakes() = default;
    explicit Brakes(const BrakeSetup& setup) : setup_(setup) {}

    const BrakeSetup& setup() const { return setup_; }

    /// One wheel's share of the full-pedal torque, N·m: its axle's share (by the front bias) over
    /// the axle's `axleWheels`; a car without two axles shares it evenly over `carWheels`.
    float WheelShare(bool rear, bool twoAxles, int axleWheels, int carWheels) const;
    /// Braking torque on a wheel, N·m: `pedalTorque` (its share times the pedal) or the
    /// handbrake's, whichever is more, plus the rolling resistance `rollingTorque`.
    float Torque(float pedalTorque, bool handbrake, float rollingTorque) const;

private:
    BrakeSetup setup_;
};

} // namespace kit::vehicle
