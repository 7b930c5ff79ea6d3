/*
 * Moves a number, an angle or a point toward a target one time step per call, with the spring's
 * rate carried between calls in the caller's velocity. The scalar and vector forms run the same
 * steps: limit the lag, advance the spring by a decay factor, then snap if the step went past the
 * real target. The angle form picks an equivalent target and hands over to the scalar one.
 */
#include "engine/math/SmoothDamp.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

namespace {

// Pade-style approximation of exp(-x) used by the spring; part of its observable behaviour.
float Decay(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = Decay(omega * deltaTime);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // The spring aims at a point at most maxChange away: with maxSpeed 10 and smoothTime 0.5,
    // going from 0 to 20 it aims at 5. The overshoot test below still needs the real target.
    target = current - change;

    // Uses the incoming velocity, so it must run before velocity is overwritten.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float output = target + (change + temp) * k;

    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // Overshoot: land on the target and stop. The rate is (output - target) / dt after the
        // snap, i.e. zero; written directly so a zero frame time cannot make it 0 / 0.
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = Decay(omega * deltaTime);

    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    const float sqrChange = change.SqrMagnitude();
    // With an infinite maxSpeed this is false for any finite distance, so the infinite factor
    // never reaches the vector.
    if (sqrChange > maxChange * maxChange) {
        change = change / std::sqrt(sqrChange) * maxChange;
    }
    const Vector3 movedTarget = current - change;

    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector3 output = movedTarget + (change + temp) * k;

    // Positive once output lies beyond the plane through target that faces the approach; sideways
    // drift alone does not snap.
    if (Vector3::Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3::Zero;
    }
    return output;
}

} // namespace engine::Mathf
