#include "kit/vehicle/Suspension.h"

#include <algorithm>

namespace kit::vehicle {

float Suspension::Force(const Wheel& wheel) const {
    const SuspensionSetup& s = setup_;
    const float x = wheel.compression;
    float force = s.stiffness * std::max(0.0f, x - wheel.springSlack);
    force += (wheel.rate > 0.0f ? s.bumpDamping : s.reboundDamping) * wheel.rate;
    // The end stop over the last `bumpStopLength` of the travel: its force grows with the square
    // of how far in the wheel is, and it damps only while the wheel goes further in.
    const float stopLength = std::max(s.bumpStopLength, 1e-3f);
    const float stopStart = travel() - stopLength;
    if (x > stopStart) {
        const float depth = std::min(x - stopStart, 2.0f * travel());
        const float share = depth / stopLength;
        force += s.bumpStopStiffness * depth * share;
        if (wheel.rate > 0.0f) {
            force += s.bumpStopDamping * std::min(share, 1.0f) * wheel.rate;
        }
    }
    if (wheel.partnerCompression) {
        force += (wheel.rear ? s.rearAntiRoll : s.frontAntiRoll) * (x - *wheel.partnerCompression);
    }
    return std::clamp(force, 0.0f, wheel.maxForce);
}

} // namespace kit::vehicle
