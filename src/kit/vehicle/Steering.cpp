#include "kit/vehicle/Steering.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

namespace {
// In a slide the lock opens to this multiple of the body's slip angle.
constexpr float kDriftLockShare = 1.5f;
} // namespace

float Steering::Lock(float speed, float slipDegrees) const {
    const float lockSpeed = std::max(setup_.lockSpeed, 1.0f);
    const float narrowed = setup_.maxAngle * engine::Mathf::Lerp(1.0f, setup_.highSpeedLockFactor,
                                                                 std::fabs(speed) / lockSpeed);
    // A slide needs the front wheels turned into it by at least its own angle.
    return std::max(narrowed, std::min(setup_.maxAngle, kDriftLockShare * std::fabs(slipDegrees)));
}

float Steering::Rate(float speed, float slipDegrees) const {
    return Lock(speed, slipDegrees) / std::max(setup_.lockTime, 1e-3f);
}

float Steering::Give(float sideForce, float axleWeight) const {
    return axleWeight > 0.0f ? setup_.compliance * sideForce / axleWeight : 0.0f;
}

float Steering::WheelAngle(float centre, float leverToRear, float sideOffset) const {
    if (!(std::fabs(centre) > 1e-4f) || !(leverToRear > 1e-3f)) {
        return centre;
    }
    const float turnRadius = leverToRear / std::tan(centre);
    const float offset = turnRadius - sideOffset;
    if (!(std::fabs(offset) > 0.1f)) {
        return centre;
    }
    const float ackermann = std::atan(leverToRear / offset);
    return centre + (ackermann - centre) * engine::Mathf::Clamp(setup_.ackermann, 0.0f, 1.0f);
}

} // namespace kit::vehicle
