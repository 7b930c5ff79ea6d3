#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"

#include <optional>

namespace engine {

/// A scrollbar: a handle of relative `size` whose position `value` runs from 0 to 1.
///
/// Setting the value, by input or by code, clamps it to [0, 1], snaps it to the nearest step
/// (half-to-even) when `numberOfSteps` is above 1, and raises `onValueChanged` only when the
/// result differs from the value held; NaN is refused.
class Scrollbar final : public Selectable {
public:
    Scrollbar() = default;

    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// The handle's share of the track, 0..1, clamped; NaN is refused.
    float size() const { return size_; }
    void SetSize(float size);

    /// Positions the handle can take; 0 or 1 means any. Negative counts are taken as 0.
    /// Changing it settles the held value again (raising `onValueChanged` if it moves).
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    UiDirection direction() const { return direction_; }
    void SetDirection(UiDirection direction) { direction_ = direction; }

    /// Dragging moves the handle: it travels the track's length minus its own size.
    void OnDrag(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    float Settle(float value) const;
    void Set(float value, bool notify);

    float value_ = 0.0f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    UiDirection direction_ = UiDirection::LeftToRight;
    std::optional<float> dragValue_; // unsnapped handle position of the drag in progress
};

} // namespace engine
