#include "kit/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265358979f);
// The limiter lets the fuel back in this far below the redline, like a real cut.
constexpr float kLimiterHysteresisRpm = 150.0f;
// Near standstill the gearbox may go straight to first (or reverse).
constexpr float kStandstillSpeed = 1.0f;
} // namespace

Drivetrain::Drivetrain() : Drivetrain(EngineSetup{}, GearboxSetup{}) {}

Drivetrain::Drivetrain(const EngineSetup& engine, const GearboxSetup& gearbox)
    : engine_(engine), gearbox_(gearbox) {
    if (gearbox_.ratios.empty()) {
        gearbox_.ratios.push_back(1.0f);
    }
    std::sort(engine_.torqueCurve.begin(), engine_.torqueCurve.end());
    engine_.redlineRpm = std::max(engine_.redlineRpm, engine_.idleRpm + 500.0f);
    Reset();
}

void Drivetrain::Reset() {
    gear_ = 1;
    rpm_ = engine_.idleRpm;
    shiftTimer_ = 0.0f;
    sinceShift_ = 10.0f;
    downshiftTimer_ = 0.0f;
    limiting_ = false;
    clutchClosed_ = false;
}

float Drivetrain::EngineTorque(float rpm) const {
    const auto& curve = engine_.torqueCurve;
    if (curve.empty()) {
        return 0.0f;
    }
    if (rpm <= curve.front().first) {
        return curve.front().second;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].first) {
            const auto& [r0, t0] = curve[i - 1];
            const auto& [r1, t1] = curve[i];
            const float t = r1 > r0 ? (rpm - r0) / (r1 - r0) : 1.0f;
            return t0 + (t1 - t0) * t;
        }
    }
    return curve.back().second;
}

float Drivetrain::OverallRatio(int gear) const {
    if (gear == -1) {
        return -gearbox_.reverseRatio * gearbox_.finalDrive;
    }
    if (gear >= 1 && gear <= topGear()) {
        return gearbox_.ratios[static_cast<std::size_t>(gear - 1)] * gearbox_.finalDrive;
    }
    return 0.0f;
}

float Drivetrain::WheelRpm(float wheelSpin, int gear) const {
    // Wheels turning against the gear (rolling back in first) give the engine no speed: the
    // clutch slips there.
    return std::max(0.0f, wheelSpin * OverallRatio(gear) * kRadPerSecToRpm);
}

void Drivetrain::Shift(int gear) {
    gear_ = gear;
    shiftTimer_ = gearbox_.shiftTime;
    sinceShift_ = 0.0f;
    downshiftTimer_ = 0.0f;
}

void Drivetrain::UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle,
                            bool reverse, float speed) {
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    sinceShift_ += dt;
    const bool standstill = std::fabs(speed) < kStandstillSpeed;
    if (reverse != (gear_ == -1)) {
        if (standstill) {
            Shift(reverse ? -1 : 1);
        }
        return;
    }
    if (gear_ == -1) {
        return;
    }
    if (standstill && gear_ > 1) {
        Shift(1);
        return;
    }
    if (sinceShift_ < gearbox_.minShiftInterval) {
        return;
    }
    const float redline = engine_.redlineRpm;
    const bool spinning = wheelSpin > std::fabs(rollingSpin) * (1.0f + kSpinningSlip);
    if (gear_ < topGear() && !spinning &&
        WheelRpm(wheelSpin, gear_) >= gearbox_.upshiftFraction * redline) {
        Shift(gear_ + 1);
        return;
    }
    const float fraction = gearbox_.coastDownshiftFraction +
                           (gearbox_.downshiftFraction - gearbox_.coastDownshiftFraction) *
                               std::clamp(throttle, 0.0f, 1.0f);
    if (gear_ > 1 && WheelRpm(wheelSpin, gear_ - 1) < fraction * redline) {
        downshiftTimer_ += dt;
        if (downshiftTimer_ >= gearbox_.downshiftDelay) {
            Shift(gear_ - 1);
        }
    } else {
        downshiftTimer_ = 0.0f;
    }
}

Drivetrain::Output Drivetrain::Drive(float dt, float wheelSpin, float throttle) {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    const float ratio = OverallRatio(gear_);
    const float wheelRpm = WheelRpm(wheelSpin, gear_);
    Output out;
    if (shiftTimer_ > 0.0f) {
        // Clutch open: the engine falls (or is blipped) toward the speed of the new gear.
        const float target = std::max(engine_.idleRpm, wheelRpm);
        rpm_ += (target - rpm_) * std::min(1.0f, dt / std::max(shiftTimer_, dt));
        return out;
    }
    // Pulling away the clutch slips, passing the engine's torque at the engine's own speed,
    // until the wheels catch up with the engine; it then stays closed until the car has
    // almost stopped. With the throttle closed a slipping clutch is open (no creep, no stall).
    const float launchRpm = engine_.idleRpm + throttle * (engine_.launchRpm - engine_.idleRpm);
    if (clutchClosed_ ? wheelRpm < gearbox_.clutchEngageRpm
                      : wheelRpm < std::max(gearbox_.clutchEngageRpm, launchRpm)) {
        clutchClosed_ = false;
        rpm_ += (std::max(wheelRpm, launchRpm) - rpm_) * std::min(1.0f, dt * 10.0f);
        out.wheelTorque = throttle * EngineTorque(rpm_) * ratio * gearbox_.efficiency;
        limiting_ = false;
        return out;
    }
    clutchClosed_ = true;
    rpm_ = wheelRpm;
    if (rpm_ >= engine_.redlineRpm) {
        limiting_ = true;
    } else if (rpm_ < engine_.redlineRpm - kLimiterHysteresisRpm) {
        limiting_ = false;
    }
    const float drive = limiting_ ? 0.0f : throttle * EngineTorque(rpm_) * gearbox_.efficiency;
    const float drag = (1.0f - throttle) * (engine_.friction + engine_.frictionPerRpm * rpm_);
    out.wheelTorque = (drive - drag) * ratio;
    out.reflectedInertia = engine_.inertia * ratio * ratio;
    return out;
}

} // namespace kit::vehicle
