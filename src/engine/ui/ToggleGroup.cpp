/*
 * Holds the member list and applies the group's rule by calling Set on the toggles, which in turn
 * asks AnyOtherOn before one may go off. The loops that switch toggles run over the fresh list
 * Toggles() builds, so a handler that makes toggles join or leave does not disturb them.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> result;
    for (const Ref<Toggle>& toggle : toggles_) {
        // A member that left for another group keeps no claim on this one.
        if (toggle && toggle->group_.Get() == this) {
            result.push_back(toggle.Get());
        }
    }
    return result;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> result = Toggles();
    std::erase_if(result, [](const Toggle* toggle) { return !toggle->isOn(); });
    return result;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Set would refuse to switch off the last toggle that is on, so the rule is lifted for the
    // loop and the earlier setting put back afterwards.
    allowSwitchOff_ = true;
    for (Toggle* toggle : Toggles()) {
        toggle->Set(false, notify);
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::Start() {
    if (allowSwitchOff_ || AnyTogglesOn()) {
        return;
    }
    const std::vector<Toggle*> members = Toggles();
    if (!members.empty()) {
        members.front()->SetIsOn(true);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    // Toggles() only skips entries of destroyed toggles; they are removed here and in Unregister.
    std::erase_if(toggles_, [](const Ref<Toggle>& member) { return !member; });
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
    std::erase_if(toggles_,
                  [&](const Ref<Toggle>& member) { return !member || member.Get() == &toggle; });
}

void ToggleGroup::TurnOffOthers(const Toggle& keep, bool notify) {
    for (Toggle* toggle : Toggles()) {
        if (toggle != &keep) {
            toggle->Set(false, notify);
        }
    }
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    const std::vector<Toggle*> on = ActiveToggles();
    return std::any_of(on.begin(), on.end(), [&](const Toggle* other) { return other != &toggle; });
}

} // namespace engine
