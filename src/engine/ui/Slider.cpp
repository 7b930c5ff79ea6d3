/*
 * Feeds limits and whole-number rounding into the inherited settling, and maps the value to and
 * from a fraction.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

float Slider::Snap(float clamped) const {
    return wholeNumbers_ ? Mathf::RoundHalfEven(clamped) : clamped;
}

void Slider::SetMinValue(float min) {
    if (std::isnan(min) || min == minValue_) {
        return;
    }
    // Stored before settling, because Resettle reads the limit back through Limits().
    minValue_ = min;
    Resettle();
}

void Slider::SetMaxValue(float max) {
    if (std::isnan(max) || max == maxValue_) {
        return;
    }
    maxValue_ = max;
    Resettle();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == wholeNumbers_) {
        return;
    }
    wholeNumbers_ = wholeNumbers;
    Resettle();
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float t) {
    // With limits 0 to 10 and whole numbers, 0.26 becomes 2.6 and is held as 3.
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

} // namespace engine
