/*
 * Chooses gears automatically and converts wheel spin to engine speed through the chosen ratio.
 * Each step first advances the timers, then settles reverse and standstill, and only then weighs
 * an upshift before a downshift, with one shift at most per step.
 */
#include "kit/vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265358979f);
// Near standstill the gearbox may go straight to first (or reverse).
constexpr float kStandstillSpeed = 1.0f;
} // namespace

Gearbox::Gearbox(const GearboxSetup& setup) : setup_(setup) {
    if (setup_.ratios.empty()) {
        setup_.ratios.push_back(1.0f);
    }
}

// Ten seconds since the last shift lets the first one come without waiting out a default minimum
// interval.
void Gearbox::Reset() {
    gear_ = 1;
    shiftTimer_ = 0.0f;
    sinceShift_ = 10.0f;
    downshiftTimer_ = 0.0f;
}

float Gearbox::OverallRatio(int gear) const {
    if (gear == -1) {
        return -setup_.reverseRatio * setup_.finalDrive;
    }
    if (gear >= 1 && gear <= topGear()) {
        return setup_.ratios[static_cast<std::size_t>(gear - 1)] * setup_.finalDrive;
    }
    return 0.0f;
}

float Gearbox::EngineRpm(float wheelSpin, int gear) const {
    // Wheels turning against the gear (rolling back in first) give the engine no speed: the
    // clutch slips there.
    return std::max(0.0f, wheelSpin * OverallRatio(gear) * kRadPerSecToRpm);
}

void Gearbox::Shift(int gear) {
    gear_ = gear;
    shiftTimer_ = setup_.shiftTime;
    sinceShift_ = 0.0f;
    downshiftTimer_ = 0.0f;
}

void Gearbox::UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle, bool reverse,
                         float speed, float redlineRpm) {
    // The timers run before the early returns, so an open clutch closes again whichever branch is
    // taken.
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    sinceShift_ += dt;
    const bool standstill = std::fabs(speed) < kStandstillSpeed;
    // A change of direction asked for while moving waits here, and the current gear holds until
    // the car is nearly still.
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
    if (sinceShift_ < setup_.minShiftInterval) {
        return;
    }
    // At a rolling spin of 50 rad/s the wheels count as spinning above 65, and their speed then
    // can't trigger an upshift.
    const bool spinning = wheelSpin > std::fabs(rollingSpin) * (1.0f + kSpinningSlip);
    if (gear_ < topGear() && !spinning &&
        EngineRpm(wheelSpin, gear_) >= setup_.upshiftFraction * redlineRpm) {
        Shift(gear_ + 1);
        return;
    }
    // Half throttle with the default fractions gives 0.525, so at a 7000 rpm redline the lower
    // gear must run below 3675 rpm.
    const float fraction =
        setup_.coastDownshiftFraction + (setup_.downshiftFraction - setup_.coastDownshiftFraction) *
                                            std::clamp(throttle, 0.0f, 1.0f);
    if (gear_ > 1 && EngineRpm(wheelSpin, gear_ - 1) < fraction * redlineRpm) {
        downshiftTimer_ += dt;
        if (downshiftTimer_ >= setup_.downshiftDelay) {
            Shift(gear_ - 1);
        }
    } else {
        // A break in the condition restarts the delay, so brief dips don't add up to a downshift.
        downshiftTimer_ = 0.0f;
    }
}

} // namespace kit::vehicle
