/*
 * Turns setter calls and pointer drags into one settled value. Both end in Set, which clamps,
 * snaps, stores and then notifies. A drag also keeps its own unsnapped position, which pointer
 * down, pointer up and the setters clear so that the next drag starts from the held value.
 */
#include "engine/ui/TrackSelectable.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace engine {

float TrackSelectable::Settle(float value) const {
    const Range limits = Limits();
    return Snap(Mathf::Clamp(value, limits.min, limits.max));
}

void TrackSelectable::Set(float value, bool notify) {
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

void TrackSelectable::SetValue(float value) {
    dragValue_.reset();
    Set(value, true);
}

void TrackSelectable::SetValueWithoutNotify(float value) {
    dragValue_.reset();
    Set(value, false);
}

float TrackSelectable::DragTravel() const {
    return UiRect::TrackLength(gameObject(), direction_);
}

void TrackSelectable::OnDrag(const PointerEvent& event) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const float travel = DragTravel();
    // Also keeps the division below away from zero.
    if (travel <= 0.0f) {
        return;
    }
    const Range limits = Limits();
    const float along = AlongDirection(direction_, event.delta);
    const float moved = dragValue_.value_or(value_) + along / travel * (limits.max - limits.min);
    if (std::isnan(moved)) {
        return;
    }
    // With a travel of 200 and whole numbers from 0 to 10, moves of 5 pixels add 0.25 each: the
    // held value stays 0 until the third reaches 0.75 and snaps to 1.
    dragValue_ = Mathf::Clamp(moved, limits.min, limits.max);
    Set(*dragValue_, true);
}

void TrackSelectable::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    dragValue_.reset();
}

void TrackSelectable::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    dragValue_.reset();
}

} // namespace engine
