#pragma once

#include "engine/object/Component.h"

namespace engine {

struct PointerEvent;

/// Base of the widgets the player operates (buttons, toggles, sliders, scrollbars): the
/// interactable flag and the press state.
///
/// A widget takes input only while it is enabled, its object is active in the hierarchy, it is
/// interactable and no opacity group above it refuses input (see `UiInput`).
class Selectable : public Component {
public:
    /// The widget's own flag; see `IsInteractable` for the flag combined with opacity groups.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable, and no enabled opacity group on the object or above it forbids interaction.
    bool IsInteractable() const;

    /// Between a pointer down on the widget and the next pointer up.
    bool IsPressed() const { return pressed_; }
    /// Drops a press without a click (the input path does this when the release cannot reach
    /// the widget).
    void CancelPress() { pressed_ = false; }

    /// Overrides must call these.
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine
