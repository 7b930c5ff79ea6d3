#pragma once

#include <utility>
#include <vector>

namespace kit::vehicle {

/// The engine: torque curve, idle, redline and its own drag.
struct EngineSetup {
    /// Full-throttle torque in newton-metres at engine speeds in rpm, ascending by rpm; linear
    /// between the points and flat beyond the ends. About 180 kW at 6,000 rpm.
    std::vector<std::pair<float, float>> torqueCurve{
        {1000.0f, 180.0f}, {2000.0f, 240.0f}, {3000.0f, 280.0f}, {4000.0f, 300.0f},
        {5000.0f, 300.0f}, {6000.0f, 287.0f}, {7000.0f, 240.0f}, {7500.0f, 200.0f}};
    float idleRpm = 900.0f;
    /// Upshifts happen here, and the rev limiter cuts the fuel above it.
    float redlineRpm = 7000.0f;
    /// Engine speed while the clutch slips at full throttle from standstill.
    float launchRpm = 3500.0f;
    /// Flywheel and crank, kg·m²; seen by the driven wheels through the gearing.
    float inertia = 0.2f;
    /// Engine braking with the throttle closed: friction + frictionPerRpm · rpm (N·m).
    float friction = 20.0f;
    float frictionPerRpm = 0.008f;
};

/// Gearbox, final drive and the automatic shifting.
struct GearboxSetup {
    std::vector<float> ratios{3.1f, 2.1f, 1.55f, 1.2f, 0.95f, 0.76f};
    float reverseRatio = 3.3f;
    float finalDrive = 4.9f;
    /// Share of the engine's torque that reaches the wheels.
    float efficiency = 0.9f;
    /// The clutch stays open this long per shift (seconds).
    float shiftTime = 0.15f;
    /// Upshift when the engine reaches this share of the redline.
    float upshiftFraction = 0.98f;
    /// Downshift when the next lower gear would run below this share of the redline at full
    /// throttle; with the throttle closed the share falls to `coastDownshiftFraction`, so the
    /// engine does not scream while coasting. Upshifts only happen at the redline, which leaves
    /// a wide gap between the two points: no gear hunting.
    float downshiftFraction = 0.7f;
    float coastDownshiftFraction = 0.35f;
    /// Shortest time between two shifts, and how long a downshift condition must last.
    float minShiftInterval = 0.5f;
    float downshiftDelay = 0.2f;
    /// Pulling away, the clutch slips until the wheels turn the engine at its launch speed;
    /// once closed it opens again below this engine speed (seen from the wheels).
    float clutchEngageRpm = 1300.0f;
};

/// Engine and gearbox as the driven wheels feel them: a torque and an inertia.
///
/// `UpdateGear` runs once per physics step and picks the gear; `Drive` runs every sub-step with
/// the driven wheels' mean spin and returns what the engine puts on them. Gears: -1 reverse,
/// 1..n forward (never 0: the automatic has no neutral).
class Drivetrain {
public:
    Drivetrain();
    Drivetrain(const EngineSetup& engine, const GearboxSetup& gearbox);

    const EngineSetup& engineSetup() const { return engine_; }
    const GearboxSetup& gearboxSetup() const { return gearbox_; }

    /// Full-throttle engine torque at `rpm` (N·m).
    float EngineTorque(float rpm) const;
    /// Overall ratio (gearbox times final drive) of a gear; negative for reverse, 0 for an
    /// unknown gear.
    float OverallRatio(int gear) const;
    int topGear() const { return static_cast<int>(gearbox_.ratios.size()); }

    /// Picks the gear for this step. `wheelSpin` is the driven wheels' mean spin (rad/s,
    /// positive forward) and `rollingSpin` the spin they would have rolling at the car's speed:
    /// while they spin more than `kSpinningSlip` past it (a wheelspin, a drift) the gear holds
    /// and the rev limiter caps the engine. `reverse` asks for the reverse gear (taken only near
    /// standstill, as is the way back to first), `speed` is the car's forward speed in m/s.
    void UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle, bool reverse,
                    float speed);
    static constexpr float kSpinningSlip = 0.3f;

    struct Output {
        /// Torque on the driven wheels together (N·m, positive forward).
        float wheelTorque = 0.0f;
        /// Engine inertia as the driven wheels together see it (kg·m²); 0 while the clutch
        /// is open or slipping.
        float reflectedInertia = 0.0f;
    };
    /// Torque for one sub-step of `dt` seconds at throttle 0..1.
    Output Drive(float dt, float wheelSpin, float throttle);

    int gear() const { return gear_; }
    /// Engine speed in rpm.
    float rpm() const { return rpm_; }
    /// The clutch is open for a shift.
    bool shifting() const { return shiftTimer_ > 0.0f; }
    /// The rev limiter is cutting the fuel.
    bool limiting() const { return limiting_; }
    /// Engine speed the wheels would drive in `gear` (rpm, never negative).
    float WheelRpm(float wheelSpin, int gear) const;

    /// Back to first gear at idle, clutch closed.
    void Reset();

private:
    void Shift(int gear);

    EngineSetup engine_;
    GearboxSetup gearbox_;
    int gear_ = 1;
    float rpm_ = 0.0f;
    float shiftTimer_ = 0.0f;
    float sinceShift_ = 10.0f;
    float downshiftTimer_ = 0.0f;
    bool limiting_ = false;
    bool clutchClosed_ = false;
};

} // namespace kit::vehicle
