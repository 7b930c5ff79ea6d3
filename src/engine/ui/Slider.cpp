#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace engine {

float Slider::Settle(float value) const {
    const float clamped = Mathf::Clamp(value, minValue_, maxValue_);
    return wholeNumbers_ ? Mathf::RoundHalfEven(clamped) : clamped;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        return;
    }
    const float settled = Settle(value);
    if (settled == value_) {
        return;
    }
    value_ = settled;
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetValue(float value) {
    dragValue_.reset();
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    dragValue_.reset();
    Set(value, false);
}

void Slider::SetMinValue(float min) {
    if (std::isnan(min) || min == minValue_) {
        return;
    }
    minValue_ = min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    if (std::isnan(max) || max == maxValue_) {
        return;
    }
    maxValue_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == wholeNumbers_) {
        return;
    }
    wholeNumbers_ = wholeNumbers;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const float along = AlongDirection(direction_, event.delta);
    const float track = UiRect::TrackLength(gameObject(), direction_);
    const float start = dragValue_.value_or(value_);
    const float moved = start + along / track * (maxValue_ - minValue_);
    if (std::isnan(moved)) {
        return;
    }
    dragValue_ = Mathf::Clamp(moved, minValue_, maxValue_);
    Set(*dragValue_, true);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    dragValue_.reset();
}

void Slider::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    dragValue_.reset();
}

} // namespace engine
