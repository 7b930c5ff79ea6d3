#pragma once

#include "engine/math/Vector3.h"

namespace kit::traffic {

/// Parameters of the Intelligent Driver Model (car following). Units: metres, seconds.
struct IdmParams {
    /// Desired time gap to the car ahead.
    float timeHeadway = 1.5f;
    /// Bumper-to-bumper gap kept at a standstill.
    float minGap = 2.0f;
    /// Largest acceleration, m/s².
    float maxAcceleration = 1.5f;
    /// Comfortable braking, m/s² (positive).
    float comfortableBraking = 2.0f;
    /// The hardest the car can brake, m/s² (positive): the tyres' limit on dry asphalt, about
    /// 0.97 g. The model's output is limited to it.
    float maxBraking = 9.5f;
};

/// Acceleration in m/s² from the Intelligent Driver Model:
/// a = a_max · [1 − (v/v0)⁴ − (s*/gap)²], s* = s0 + v·T + v·Δv / (2·√(a_max·b)),
/// for speed `v`, desired speed `v0`, bumper-to-bumper `gap` to the car ahead (infinity on a
/// free road) and closing speed `dv` = v − v_ahead; limited to [−maxBraking, maxAcceleration].
float IdmAcceleration(const IdmParams& params, float v, float v0, float gap, float dv);

/// The gap the model settles at behind a car moving at `v` (s0 + v·T).
float EquilibriumGap(const IdmParams& params, float v);

/// Pure-pursuit look-ahead distance in metres at speed `v` (m/s): 5 m + 0.5 s · v.
float LookAheadDistance(float v);

/// Pure-pursuit steering angle in radians (positive turns right) for a car at `position`
/// heading along `forward` with wheelbase `wheelbase`, aiming at `target`:
/// atan(2·L·sin α / d) for heading error α and distance d, measured in the horizontal plane.
/// 0 when the target is (nearly) at the car.
float PurePursuitSteer(const engine::Vector3& position, const engine::Vector3& forward,
                       const engine::Vector3& target, float wheelbase);

} // namespace kit::traffic
