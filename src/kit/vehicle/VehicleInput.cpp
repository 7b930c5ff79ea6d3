/*
 * Limits a driver's pedals and steering to their ranges, leaving the handbrake as given.
 */
#include "kit/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

VehicleInput Sanitized(const VehicleInput& input) {
    const auto clean = [](float value, float lo, float hi) {
        // Infinity also becomes 0, not the nearer limit: throttle 1.5 gives 1, infinite throttle
        // 0.
        return std::isfinite(value) ? std::clamp(value, lo, hi) : 0.0f;
    };
    return {clean(input.throttle, 0.0f, 1.0f), clean(input.brake, 0.0f, 1.0f),
            clean(input.steer, -1.0f, 1.0f), input.handbrake};
}

} // namespace kit::vehicle
