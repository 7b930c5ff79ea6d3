/*
 * Adds a step grid and a handle-shortened drag travel to the inherited value handling.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

float Scrollbar::Snap(float clamped) const {
    if (numberOfSteps_ <= 1) {
        return clamped;
    }
    // N positions leave N - 1 gaps: with 5 steps, 0.3 * 4 = 1.2 rounds to 1, which gives 0.25.
    const auto intervals = static_cast<float>(numberOfSteps_ - 1);
    return Mathf::RoundHalfEven(clamped * intervals) / intervals;
}

float Scrollbar::DragTravel() const {
    return TrackSelectable::DragTravel() * (1.0f - size_);
}

void Scrollbar::SetSize(float size) {
    if (!std::isnan(size)) {
        size_ = Mathf::Clamp01(size);
    }
}

void Scrollbar::SetNumberOfSteps(int steps) {
    const int count = steps < 0 ? 0 : steps;
    if (count == numberOfSteps_) {
        return;
    }
    numberOfSteps_ = count;
    Resettle();
}

} // namespace engine
