#pragma once

#include "engine/ui/TrackSelectable.h"

namespace engine {

/// A scrollbar: a handle of relative `size` whose position `value` runs from 0 to 1.
///
/// Setting the value, by input or by code, clamps it to [0, 1], snaps it to the nearest step
/// (half-to-even) when `numberOfSteps` is above 1, and raises `onValueChanged` only when the
/// result differs from the value held; NaN is refused.
///
/// Dragging moves the handle: it travels the track's length minus its own size.
class Scrollbar final : public TrackSelectable {
public:
    Scrollbar() = default;

    /// The handle's share of the track, 0..1, clamped; NaN is refused.
    float size() const { return size_; }
    void SetSize(float size);

    /// Positions the handle can take; 0 or 1 means any. Negative counts are taken as 0.
    /// Changing it settles the held value again (raising `onValueChanged` if it moves).
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

protected:
    Range Limits() const override { return {0.0f, 1.0f}; }
    float Snap(float clamped) const override;
    /// A handle as long as the track has no room to move.
    float DragTravel() const override;

private:
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

} // namespace engine
