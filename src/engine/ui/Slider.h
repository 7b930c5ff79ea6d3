#pragma once

#include "engine/ui/TrackSelectable.h"

namespace engine {

/// A slider over [minValue, maxValue].
///
/// Every way of setting the value, by input or by code, clamps it to the limits, then rounds it
/// half-to-even when the slider takes whole numbers (2.5 gives 2, 3.5 gives 4), and raises
/// `onValueChanged` with the new value only when the result differs from the value held. NaN is
/// refused (the value stays, nothing is raised). Changing a limit or the whole-number setting
/// settles the held value again the same way. The limits are not reordered: set the minimum
/// before the maximum and both before the value when building a slider.
///
/// Dragging moves the value along the track: a movement of the track's length (see
/// `UiRect::TrackLength`) in `direction` spans the whole range.
class Slider final : public TrackSelectable {
public:
    Slider() = default;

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

protected:
    Range Limits() const override { return {minValue_, maxValue_}; }
    float Snap(float clamped) const override;

private:
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
};

} // namespace engine
