/*
 * Changes a toggle's state under its group's rules; clicks and setters alike go through Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = group_.Get();
    const bool enforce = group != nullptr && group->enabled();
    if (!on && isOn_ && enforce && !group->allowSwitchOff() && !group->AnyOtherOn(*this)) {
        return; // the last toggle on stays on
    }
    if (on == isOn_) {
        return;
    }
    // Stored before the others are switched off, so that each of them finds another member on and
    // is not refused.
    isOn_ = on;
    if (on && enforce) {
        group->TurnOffOthers(*this, notify);
    }
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) {
        return;
    }
    if (ToggleGroup* old = group_.Get()) {
        old->Unregister(*this);
    }
    // Assigned before TurnOffOthers runs, since the group counts only toggles that point back to
    // it.
    group_ = group;
    if (group != nullptr) {
        group->Register(*this);
        if (isOn_ && group->enabled()) {
            group->TurnOffOthers(*this, true);
        }
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        Set(!isOn_, true);
    }
}

} // namespace engine
