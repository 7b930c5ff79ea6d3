/*
 * Turns an elapsed time into a share of the path, then places and turns the object there. All
 * checks come before the first change, so a throw leaves time and pose alone.
 */
#include "engine/render/SplineAnimate.h"

#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void SplineAnimate::SetElapsedTime(float seconds) {
    if (!path || path->empty()) {
        throw std::runtime_error("SplineAnimate: no path to walk");
    }
    if (!std::isfinite(seconds) || !std::isfinite(duration) || duration <= 0.0f) {
        throw std::invalid_argument("SplineAnimate: elapsed time " + std::to_string(seconds) +
                                    " over a duration of " + std::to_string(duration));
    }
    // Compared with the previous time: with duration 10, going from 9 to 12 completes, 12 to 13
    // does not.
    const bool reached = loop == Loop::Once && elapsedTime_ < duration && seconds >= duration;
    elapsedTime_ = seconds;
    const float walks = seconds / duration;
    // For Repeat, 25 s over 10 s gives 2.5 walks and share 0.5.
    const float share = loop == Loop::Repeat ? walks - std::floor(walks) : walks;
    const Vector3 along = path->Tangent(share);
    transform().SetLocalPosition(path->Evaluate(share));
    const Vector3 level{along.x, 0.0f, along.z};
    if (level.Magnitude() > 1e-4f) {
        transform().SetLocalRotation(Quaternion::LookRotation(level, Vector3::Up));
    }
    if (reached) {
        onCompleted.Invoke();
    }
}

} // namespace engine
