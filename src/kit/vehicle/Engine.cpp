/*
 * Models the engine's torque from a curve sorted once at construction, less what the rev limiter
 * cuts. Only the limiter's state lasts between calls, so fuelled torque depends on the calls
 * before it.
 */
#include "kit/vehicle/Engine.h"

#include <algorithm>

namespace kit::vehicle {

namespace {
// The limiter lets the fuel back in this far below the redline, like a real cut.
constexpr float kLimiterHysteresisRpm = 150.0f;
} // namespace

Engine::Engine(const EngineSetup& setup) : setup_(setup) {
    std::sort(setup_.torqueCurve.begin(), setup_.torqueCurve.end());
    setup_.redlineRpm = std::max(setup_.redlineRpm, setup_.idleRpm + 500.0f);
}

float Engine::FullTorque(float rpm) const {
    const auto& curve = setup_.torqueCurve;
    if (curve.empty()) {
        return 0.0f;
    }
    if (rpm <= curve.front().first) {
        return curve.front().second;
    }
    // The first point at or above `rpm` ends the segment, which is why the curve must be sorted.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].first) {
            const auto& [r0, t0] = curve[i - 1];
            const auto& [r1, t1] = curve[i];
            const float t = r1 > r0 ? (rpm - r0) / (r1 - r0) : 1.0f;
            return t0 + (t1 - t0) * t;
        }
    }
    return curve.back().second;
}

float Engine::Fuelled(float rpm, float throttle) {
    // With a 7000 rpm redline the fuel goes at 7000 and returns below 6850; in between the last
    // state holds, so the cut doesn't flicker.
    if (rpm >= setup_.redlineRpm) {
        limiting_ = true;
    } else if (rpm < setup_.redlineRpm - kLimiterHysteresisRpm) {
        limiting_ = false;
    }
    return limiting_ ? 0.0f : throttle * FullTorque(rpm);
}

float Engine::Drag(float rpm, float throttle) const {
    return (1.0f - throttle) * (setup_.friction + setup_.frictionPerRpm * rpm);
}

} // namespace kit::vehicle
