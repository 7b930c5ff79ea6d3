#pragma once

#include "engine/object/Component.h"

#include <vector>

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on (see `Toggle`). Toggles join with `Toggle::SetGroup`.
///
/// When the group starts and does not allow switching off, it switches its first toggle on if
/// none is, so that exactly one is on from then on. A disabled group enforces nothing.
class ToggleGroup final : public Component {
public:
    ToggleGroup() = default;

    /// Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    /// The live member toggles, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    /// The members that are on (at most one while the group is enabled).
    std::vector<Toggle*> ActiveToggles() const;
    /// Switches every member off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    void Start() override;

private:
    friend class Toggle;

    void Register(Toggle& toggle);
    void Unregister(const Toggle& toggle);
    /// Switches every member but `keep` off.
    void TurnOffOthers(const Toggle& keep, bool notify);
    bool AnyOtherOn(const Toggle& toggle) const;

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

} // namespace engine
