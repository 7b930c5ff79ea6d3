#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"

#include <optional>

namespace engine {

/// Base of the widgets whose handle the player drags along a track to set a number (sliders,
/// scrollbars).
///
/// The held value is always settled: clamped to the widget's `Limits`, then snapped by `Snap`.
/// Every way of setting it, by input or by code, refuses NaN (the value stays, nothing is raised)
/// and raises `onValueChanged` with the new value, already held, only when the settled result
/// differs from the value held.
class TrackSelectable : public Selectable {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    /// Sets the value (settled the same way) without raising `onValueChanged`.
    void SetValueWithoutNotify(float value);

    /// The way the value grows along the track.
    UiDirection direction() const { return direction_; }
    void SetDirection(UiDirection direction) { direction_ = direction; }

    /// Dragging moves the value along the track: a movement of `DragTravel` pixels in `direction`
    /// spans the whole range.
    void OnDrag(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    /// The limits the value is clamped to (taken as given, not reordered).
    struct Range {
        float min;
        float max;
    };

    TrackSelectable() = default;

    virtual Range Limits() const = 0;
    /// The allowed position nearest to `clamped`, a value already inside the limits; by default
    /// any position is allowed.
    virtual float Snap(float clamped) const { return clamped; }
    /// Pixels of pointer movement that span the whole range; 0 or less when the handle cannot
    /// move (a drag then changes nothing). By default the track's length (`UiRect::TrackLength`).
    virtual float DragTravel() const;

    /// Settles the held value again after the limits or the snapping changed, raising
    /// `onValueChanged` when it moves.
    void Resettle() { Set(value_, true); }

private:
    float Settle(float value) const;
    void Set(float value, bool notify);

    float value_ = 0.0f;
    UiDirection direction_ = UiDirection::LeftToRight;
    // The unsnapped handle position of the drag in progress, so that small movements add up
    // instead of snapping away one by one.
    std::optional<float> dragValue_;
};

} // namespace engine
