/*
 * Stateless driving maths on plain values: how hard to accelerate behind a car, the gap to settle
 * at, and how to steer towards a point. Speeds below zero count as zero, and steering ignores
 * height.
 */
#include "kit/traffic/Driver.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace kit::traffic {

using engine::Vector3;

float IdmAcceleration(const IdmParams& params, float v, float v0, float gap, float dv) {
    const float speed = std::max(0.0f, v);
    const float desired = std::max(0.1f, v0);
    const float ratio = speed / desired;
    float acceleration = 1.0f - ratio * ratio * ratio * ratio;
    if (std::isfinite(gap)) {
        const float brakingTerm =
            2.0f * std::sqrt(params.maxAcceleration * params.comfortableBraking);
        // With the default parameters at 10 m/s and no closing speed this is 2 + 15 = 17 m. The
        // inner max keeps it from falling below minGap when the car ahead pulls away.
        const float wanted =
            params.minGap + std::max(0.0f, speed * params.timeHeadway + speed * dv / brakingTerm);
        // A gap at or below zero (the cars touch) asks for the hardest braking there is.
        const float actual = std::max(gap, 1e-3f);
        acceleration -= (wanted / actual) * (wanted / actual);
    }
    acceleration *= params.maxAcceleration;
    // Clamping would let a NaN through, so a result that is not finite becomes full braking.
    if (!std::isfinite(acceleration)) {
        return -params.maxBraking;
    }
    return std::clamp(acceleration, -params.maxBraking, params.maxAcceleration);
}

float EquilibriumGap(const IdmParams& params, float v) {
    return params.minGap + std::max(0.0f, v) * params.timeHeadway;
}

float LookAheadDistance(float v) {
    return 5.0f + 0.5f * std::max(0.0f, v);
}

float PurePursuitSteer(const Vector3& position, const Vector3& forward, const Vector3& target,
                       float wheelbase) {
    const Vector3 heading = Vector3(forward.x, 0.0f, forward.z).Normalized();
    const Vector3 offset(target.x - position.x, 0.0f, target.z - position.z);
    const float distance = offset.Magnitude();
    if (distance < 1e-3f || heading == Vector3::Zero) {
        return 0.0f;
    }
    const Vector3 right = Vector3::Cross(Vector3::Up, heading);
    const float alpha = std::atan2(Vector3::Dot(offset, right), Vector3::Dot(offset, heading));
    // With a 2.5 m wheelbase and a target 10 m straight to the right, this is atan(0.5), about 27
    // degrees.
    return std::atan(2.0f * wheelbase * std::sin(alpha) / distance);
}

} // namespace kit::traffic
