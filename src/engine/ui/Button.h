#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A push button: a pointer down and up on it while it can take input raise `onClick` once.
class Button final : public Selectable {
public:
    Button() = default;

    Event<> onClick;

    /// Raises `onClick` when the button is active, enabled and interactable.
    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace engine
