#pragma once

#include "engine/ui/Selectable.h"

#include <string>

namespace kit::input {

/// An on-screen button that acts while it is held: pressed from the pointer's down on it to the
/// pointer's release (or until it is hidden). While held it reports `value` on the axis `axis`
/// through `InputAxes` (nothing when `axis` is empty), 0 otherwise.
class HoldButton : public engine::Selectable {
public:
    std::string axis;
    float value = 1.0f;

    /// Held right now.
    bool isPressed() const { return IsPressed(); }

    void OnDisable() override;
    void Update() override;
};

} // namespace kit::input
