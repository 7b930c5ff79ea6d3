#pragma once

#include "engine/math/Vector3.h"
#include "kit/vehicle/VehicleSetup.h"

namespace kit::vehicle {

/// The driver aids of the assisted preset: ideal-slip ABS, traction control, the yaw damper and
/// the levelling in the air. (The counter-steer aid and the steering limit act on the steering;
/// see `VehicleController::UpdateSteering`.)
class DriverAids {
public:
    DriverAids() = default;
    explicit DriverAids(const AssistSetup& setup) : setup_(setup) {}

    const AssistSetup& setup() const { return setup_; }

    /// ABS: the slowest spin (rad/s) the brake may take a wheel of `radius` rolling at `speed`
    /// m/s along its heading to, the tyre's peak slip ratio `peakSlip`.
    static float AbsSpin(float speed, float peakSlip, float radius);
    /// Traction control: a driven wheel's torque scale after a sub-step of `dt` seconds in which
    /// its slip stood `excess` past the tyre's ideal one (as a share of it; negative below it).
    /// It falls fast while the wheel spins and comes back at 2 per second.
    static float TractionScale(float scale, float excess, float dt);
    /// The yaw damper: the yaw rate (rad/s, about the body's up) to add over a step of `dt`
    /// seconds when the body's slip angle `slip` (radians) grows at `growth` rad/s. Only a slide
    /// that grows is damped, harder the deeper it is; one that holds or closes is left alone.
    float YawCorrection(float slip, float growth, float dt) const;
    /// Levelling in the air: the change of the body's spin `spin` over `dt` seconds that brings
    /// its `up` toward `worldUp` and damps its roll and pitch.
    engine::Vector3 LevellingSpin(const engine::Vector3& up, const engine::Vector3& worldUp,
                                  const engine::Vector3& spin, float dt) const;

    /// The yaw damper leaves a slide alone below this forward speed (m/s), and damps harder past
    /// this slip angle (degrees).
    static constexpr float kYawDampingMinSpeed = 5.0f;
    static constexpr float kYawDampingFreeSlip = 10.0f;

private:
    AssistSetup setup_;
};

} // namespace kit::vehicle
