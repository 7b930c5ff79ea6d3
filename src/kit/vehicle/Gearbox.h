#pragma once

#include <vector>

namespace kit::vehicle {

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

/// The automatic gearbox and final drive: its ratios, and which gear it holds. Gears: -1
/// reverse, 1..n forward (never 0: the automatic has no neutral).
class Gearbox {
public:
    Gearbox() : Gearbox(GearboxSetup{}) {}
    /// A gearbox without forward ratios gets one of 1.
    explicit Gearbox(const GearboxSetup& setup);

    const GearboxSetup& setup() const { return setup_; }
    int topGear() const { return static_cast<int>(setup_.ratios.size()); }
    /// Overall ratio (gearbox times final drive) of a gear; negative for reverse, 0 for an
    /// unknown gear.
    float OverallRatio(int gear) const;
    /// Engine speed the wheels' spin `wheelSpin` (rad/s) drives in `gear` (rpm, never negative).
    float EngineRpm(float wheelSpin, int gear) const;

    /// Picks the gear for a step of `dt` seconds (see `Drivetrain::UpdateGear`); `redlineRpm`
    /// is the engine's.
    void UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle, bool reverse,
                    float speed, float redlineRpm);
    /// While the driven wheels spin this much past their rolling speed the gear holds.
    static constexpr float kSpinningSlip = 0.3f;

    int gear() const { return gear_; }
    /// Seconds the clutch stays open for the shift under way (0 when none is).
    float shiftTimeLeft() const { return shiftTimer_; }
    /// Back to first gear, no shift under way.
    void Reset();

private:
    void Shift(int gear);

    GearboxSetup setup_;
    int gear_ = 1;
    float shiftTimer_ = 0.0f;
    float sinceShift_ = 10.0f;
    float downshiftTimer_ = 0.0f;
};

} // namespace kit::vehicle
