#include "engine/ui/Scrollbar.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace engine {

float Scrollbar::Settle(float value) const {
    const float clamped = Mathf::Clamp01(value);
    if (numberOfSteps_ <= 1) {
        return clamped;
    }
    const auto intervals = static_cast<float>(numberOfSteps_ - 1);
    return Mathf::RoundHalfEven(clamped * intervals) / intervals;
}

void Scrollbar::Set(float value, bool notify) {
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

void Scrollbar::SetValue(float value) {
    dragValue_.reset();
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    dragValue_.reset();
    Set(value, false);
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
    Set(value_, true);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const float travel = UiRect::TrackLength(gameObject(), direction_) * (1.0f - size_);
    if (travel <= 0.0f) {
        return; // a handle as long as the track cannot move
    }
    const float moved =
        dragValue_.value_or(value_) + AlongDirection(direction_, event.delta) / travel;
    if (std::isnan(moved)) {
        return;
    }
    dragValue_ = Mathf::Clamp01(moved);
    Set(*dragValue_, true);
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    dragValue_.reset();
}

void Scrollbar::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    dragValue_.reset();
}

} // namespace engine
