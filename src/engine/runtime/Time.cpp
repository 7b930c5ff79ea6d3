/*
 * Accepts a new physics step or time scale if finite and in range; zero is allowed for the scale
 * alone.
 */
#include "engine/runtime/Time.h"

#include <cmath>

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) {
        fixedDeltaTime_ = seconds;
    }
}

void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) {
        timeScale_ = scale;
    }
}

} // namespace engine
