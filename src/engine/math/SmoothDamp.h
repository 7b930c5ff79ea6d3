#pragma once

#include "engine/math/Vector3.h"

/// Critically damped spring toward a moving target, for cameras and other followers.
///
/// Each call advances by `deltaTime` seconds and returns the new value. `velocity` is the
/// spring's rate (units per second), kept by the caller between calls and updated in place.
/// `smoothTime` (seconds, floored at 0.0001) is roughly the time to reach the target.
/// `maxSpeed` (units per second) caps how far behind the target the value may lag; the forms
/// without it leave the rate unlimited. The result never passes the target: a step that would
/// overshoot lands on the target with velocity 0.
///
/// The parameter order of the forms with `maxSpeed` is (..., smoothTime, maxSpeed, deltaTime).
namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

/// SmoothDamp for angles in degrees: heads for `target` the shorter way round. The result is
/// not wrapped (from 350 toward 10 it rises toward 370).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
    return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
}

/// SmoothDamp for points; `maxSpeed` caps the length of the lag, and "passing the target" means
/// ending up beyond it along the line of approach.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime);
inline Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                          float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

} // namespace engine::Mathf
