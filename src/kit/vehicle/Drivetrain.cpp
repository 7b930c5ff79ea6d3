#include "kit/vehicle/Drivetrain.h"

#include <algorithm>

namespace kit::vehicle {

Drivetrain::Drivetrain() : Drivetrain(EngineSetup{}, GearboxSetup{}) {}

Drivetrain::Drivetrain(const EngineSetup& engine, const GearboxSetup& gearbox)
    : engine_(engine), gearbox_(gearbox) {
    Reset();
}

void Drivetrain::Reset() {
    gearbox_.Reset();
    engine_.Release();
    rpm_ = engine_.setup().idleRpm;
    clutchClosed_ = false;
}

float Drivetrain::EngineTorque(float rpm) const {
    return engine_.FullTorque(rpm);
}

float Drivetrain::OverallRatio(int gear) const {
    return gearbox_.OverallRatio(gear);
}

float Drivetrain::WheelRpm(float wheelSpin, int gear) const {
    return gearbox_.EngineRpm(wheelSpin, gear);
}

void Drivetrain::UpdateGear(float dt, float wheelSpin, float rollingSpin, float throttle,
                            bool reverse, float speed) {
    gearbox_.UpdateGear(dt, wheelSpin, rollingSpin, throttle, reverse, speed,
                        engine_.setup().redlineRpm);
}

Drivetrain::Output Drivetrain::Drive(float dt, float wheelSpin, float throttle) {
    const EngineSetup& e = engine_.setup();
    const GearboxSetup& g = gearbox_.setup();
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    const int gear = gearbox_.gear();
    const float ratio = OverallRatio(gear);
    const float wheelRpm = WheelRpm(wheelSpin, gear);
    Output out;
    if (const float shiftLeft = gearbox_.shiftTimeLeft(); shiftLeft > 0.0f) {
        // Clutch open: the engine falls (or is blipped) toward the speed of the new gear.
        const float target = std::max(e.idleRpm, wheelRpm);
        rpm_ += (target - rpm_) * std::min(1.0f, dt / std::max(shiftLeft, dt));
        return out;
    }
    // Pulling away the clutch slips, passing the engine's torque at the engine's own speed,
    // until the wheels catch up with the engine; it then stays closed until the car has
    // almost stopped. With the throttle closed a slipping clutch is open (no creep, no stall).
    const float launchRpm = e.idleRpm + throttle * (e.launchRpm - e.idleRpm);
    if (clutchClosed_ ? wheelRpm < g.clutchEngageRpm
                      : wheelRpm < std::max(g.clutchEngageRpm, launchRpm)) {
        clutchClosed_ = false;
        rpm_ += (std::max(wheelRpm, launchRpm) - rpm_) * std::min(1.0f, dt * 10.0f);
        out.wheelTorque = throttle * EngineTorque(rpm_) * ratio * g.efficiency;
        engine_.Release();
        return out;
    }
    clutchClosed_ = true;
    rpm_ = wheelRpm;
    const float drive = engine_.Fuelled(rpm_, throttle) * g.efficiency;
    out.wheelTorque = (drive - engine_.Drag(rpm_, throttle)) * ratio;
    out.reflectedInertia = e.inertia * ratio * ratio;
    return out;
}

} // namespace kit::vehicle
