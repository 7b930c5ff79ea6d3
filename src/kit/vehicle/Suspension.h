#pragma once

#include "kit/vehicle/VehicleSetup.h"

#include <optional>

namespace kit::vehicle {

/// One wheel's spring, damper, end stop and its axle's anti-roll bar: the force with which the
/// wheel pushes the body up along its travel. It pushes, never pulls.
class Suspension {
public:
    Suspension() = default;
    explicit Suspension(const SuspensionSetup& setup) : setup_(setup) {}

    const SuspensionSetup& setup() const { return setup_; }
    /// Travel from full droop to full bump, metres.
    float travel() const { return setup_.droopTravel + setup_.bumpTravel; }

    /// The state of one wheel that the force depends on.
    struct Wheel {
        /// Compression from full droop, metres (> 0 touching), and how fast it grows, m/s.
        float compression = 0.0f;
        float rate = 0.0f;
        /// Compression at which the spring starts to push (it holds the static load at rest).
        float springSlack = 0.0f;
        /// The other wheel of its axle's compression, when it has one.
        std::optional<float> partnerCompression;
        bool rear = false;
        /// Force limit, newtons.
        float maxForce = 0.0f;
    };
    /// The force in newtons, within [0, `maxForce`]; NaN only when the inputs hold one.
    float Force(const Wheel& wheel) const;

private:
    SuspensionSetup setup_;
};

} // namespace kit::vehicle
