#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"

#include <optional>

namespace engine {

/// A slider over [minValue, maxValue].
///
/// Every way of setting the value, by input or by code, clamps it to the limits, then rounds it
/// half-to-even when the slider takes whole numbers (2.5 gives 2, 3.5 gives 4), and raises
/// `onValueChanged` with the new value only when the result differs from the value held. NaN is
/// refused (the value stays, nothing is raised). Changing a limit or the whole-number setting
/// settles the held value again the same way. The limits are not reordered: set the minimum
/// before the maximum and both before the value when building a slider.
class Slider final : public Selectable {
public:
    Slider() = default;

    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    /// Sets the value (clamped and rounded the same way) without raising `onValueChanged`.
    void SetValueWithoutNotify(float value);

    float minValue() const { return minValue_; }
    /// NaN is refused.
    void SetMinValue(float min);
    float maxValue() const { return maxValue_; }
    /// NaN is refused.
    void SetMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool wholeNumbers);

    /// Where the value lies between the limits, 0..1; 0 when the limits are equal.
    float normalizedValue() const;
    /// Sets the value at fraction `t` (clamped to 0..1) of the way from minimum to maximum.
    void SetNormalizedValue(float t);

    UiDirection direction() const { return direction_; }
    void SetDirection(UiDirection direction) { direction_ = direction; }

    /// Dragging moves the value along the track: a movement of the track's length (see
    /// `UiRect::TrackLength`) in `direction` spans the whole range.
    void OnDrag(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    float Settle(float value) const;
    void Set(float value, bool notify);

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    UiDirection direction_ = UiDirection::LeftToRight;
    // The unrounded handle position of the drag in progress, so that small movements of a
    // whole-number slider add up instead of rounding away one by one.
    std::optional<float> dragValue_;
};

} // namespace engine
