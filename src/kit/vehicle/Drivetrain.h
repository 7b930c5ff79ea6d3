#pragma once

#include "kit/vehicle/Engine.h"
#include "kit/vehicle/Gearbox.h"

namespace kit::vehicle {

/// Engine and gearbox as the driven wheels feel them: a torque and an inertia. It joins an
/// `Engine` and a `Gearbox` through the clutch, which slips while pulling away and opens for
/// each shift.
///
/// `UpdateGear` runs once per physics step and picks the gear; `Drive` runs every sub-step with
/// the driven wheels' mean spin and returns what the engine puts on them. Gears: -1 reverse,
/// 1..n forward (never 0: the automatic has no neutral).
class Drivetrain {
public:
    Drivetrain();
    Drivetrain(const EngineSetup& engine, const GearboxSetup& gearbox);

    const EngineSetup& engineSetup() const { return engine_.setup(); }
    const GearboxSetup& gearboxSetup() const { return gearbox_.setup(); }

    /// Full-throttle engine torque at `rpm` (N·m).
    float EngineTorque(float rpm) const;
    /// Overall ratio (gearbox times final drive) of a gear; negative for reverse, 0 for an
    /// unknown gear.
    float OverallRatio(int gear) const;
    int topGear() const { return gearbox_.topGear(); }

    /// Picks the gear for this step. `wheelSpin` is the driven wheels' mean spin (rad/s,
    /// positive forward) and `rollingSpin` the spin they would have rolling at the car's speed:
    /// while they spin more than `kSpinningSlip` past it (a wheelspin, a drift) the gear holds
    /// and the rev limiter caps the engine. `reverse` asks for the reverse gear (taken only near
    /// standstill, as is the way back to first), `speed` is the car's forward speed in m/s.
    void UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle, bool reverse,
                    float speed);
    static constexpr float kSpinningSlip = Gearbox::kSpinningSlip;

    struct Output {
        /// Torque on the driven wheels together (N·m, positive forward).
        float wheelTorque = 0.0f;
        /// Engine inertia as the driven wheels together see it (kg·m²); 0 while the clutch
        /// is open or slipping.
        float reflectedInertia = 0.0f;
    };
    /// Torque for one sub-step of `dt` seconds at throttle 0..1.
    Output Drive(float dt, float wheelSpin, float throttle);

    int gear() const { return gearbox_.gear(); }
    /// Engine speed in rpm.
    float rpm() const { return rpm_; }
    /// The clutch is open for a shift.
    bool shifting() const { return gearbox_.shiftTimeLeft() > 0.0f; }
    /// The rev limiter is cutting the fuel.
    bool limiting() const { return engine_.limiting(); }
    /// Engine speed the wheels would drive in `gear` (rpm, never negative).
    float WheelRpm(float wheelSpin, int gear) const;

    /// Back to first gear at idle, clutch closed.
    void Reset();

private:
    Engine engine_;
    Gearbox gearbox_;
    float rpm_ = 0.0f;
    bool clutchClosed_ = false;
};

} // namespace kit::vehicle
