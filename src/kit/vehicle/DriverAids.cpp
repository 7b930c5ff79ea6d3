/*
 * Computes the driver aids' corrections and returns them without applying any. No call leaves
 * state behind, so the traction scale has to be passed back in each time.
 */
#include "kit/vehicle/DriverAids.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

using engine::Vector3;

float DriverAids::AbsSpin(float speed, float peakSlip, float radius) {
    return speed * (1.0f - peakSlip) / radius;
}

float DriverAids::TractionScale(float scale, float excess, float dt) {
    return excess > 0.0f ? std::max(0.05f, scale - std::min(excess, 3.0f) * 10.0f * dt)
                         : std::min(1.0f, scale + 2.0f * dt);
}

float DriverAids::YawCorrection(float slip, float growth, float dt) const {
    // Depth is 1 up to 10 degrees of slip, 2 at 20 and 3 at 30.
    const float depth =
        1.0f + std::max(0.0f, std::fabs(slip) * engine::Mathf::Rad2Deg - kYawDampingFreeSlip) /
                   kYawDampingFreeSlip;
    // The exponential keeps the share removed below 1 however long the step.
    return growth * (1.0f - std::exp(-setup_.yawDamping * depth * dt));
}

Vector3 DriverAids::LevellingSpin(const Vector3& up, const Vector3& worldUp, const Vector3& spin,
                                  float dt) const {
    // Its length is the sine of the tilt, so the pull fades as the body levels.
    const Vector3 error = Vector3::Cross(up, worldUp);
    const Vector3 tilt = spin - up * Vector3::Dot(spin, up);
    return (error * setup_.levelStrength - tilt * setup_.levelDamping) * dt;
}

} // namespace kit::vehicle
