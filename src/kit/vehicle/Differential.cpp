/*
 * Draws two wheel spins together with equal and opposite impulses, which keeps their total angular
 * momentum.
 */
#include "kit/vehicle/Differential.h"

#include <algorithm>

namespace kit::vehicle {

Differential::Differential(float lock, float maxTorque)
    : lock_(std::clamp(lock, 0.0f, 1.0f)), maxTorque_(maxTorque) {}

void Differential::Couple(float& a, float& b, float inertiaA, float inertiaB, float dt) const {
    // The spin difference times this is the impulse that makes both spins equal.
    const float reduced = inertiaA * inertiaB / (inertiaA + inertiaB);
    const float limit = maxTorque_ * dt;
    const float impulse = std::clamp(lock_ * (a - b) * reduced, -limit, limit);
    a -= impulse / inertiaA;
    b += impulse / inertiaB;
}

} // namespace kit::vehicle
