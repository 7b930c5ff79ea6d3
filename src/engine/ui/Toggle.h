#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

/// An on/off switch; a click flips it. Setting the state, by input or by code, raises
/// `onValueChanged` only when it changes.
///
/// In an enabled toggle group, switching one toggle on switches the group's other toggles off
/// first (each raising its own event), and unless the group allows switching off, the last
/// toggle that is on cannot be switched off (the request changes nothing and raises nothing).
class Toggle final : public Selectable {
public:
    Toggle() = default;

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    /// Sets the state, group rules included, without raising events (the group's other toggles
    /// are switched off silently too).
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    /// The group this toggle belongs to; null for none (or when the group was destroyed).
    ToggleGroup* group() const { return group_.Get(); }
    /// Joins `group` (null to leave); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    /// Flips the toggle when it is active, enabled and interactable.
    void OnPointerClick(const PointerEvent& event) override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
