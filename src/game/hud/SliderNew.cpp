#include "game/hud/SliderNew.h"

#include "engine/ui/Slider.h"

#include <cmath>

namespace game {

void SliderNew::StartDrag() {
    _startSlider = true;
}

void SliderNew::StopSlider() {
    if (engine::Slider* handle = slider.Get()) {
        handle->SetValue(0.0f);
    }
    _startSlider = false;
    if (endRevert) {
        value = startValue;
    }
}

void SliderNew::UpdateValue() {
    onValueChanged.Invoke();
}

void SliderNew::Step() {
    const float s = slider->value();
    const bool up = invert ? !(s > 0.0f) : s > 0.0f;
    const float target = up ? maxValue : minValue;
    const float k = std::fmin(std::fabs(s * kRate), 1.0f);
    // A value that is no number (set so by code) starts again from where a release puts it,
    // rather than staying lost for good.
    const float from = std::isfinite(value) ? value : startValue;
    float v = from + (target - from) * k;
    if (v < minValue) {
        v = minValue;
    } else if (v > maxValue) {
        v = maxValue;
    }
    value = v;
    UpdateValue();
}

void SliderNew::Update() {
    if (_startSlider && !isFixedUpdate) {
        Step();
    }
}

void SliderNew::FixedUpdate() {
    if (_startSlider && isFixedUpdate) {
        Step();
    }
}

} // namespace game
