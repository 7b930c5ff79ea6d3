#pragma once

#include "engine/math/Vector2.h"

#include <string>

namespace engine {
class GameObject;
}

/// The pointer input paths into UI widgets, used by the playtest driver and the window layer.
/// Call them at the engine's input point (queue them with `Engine::QueueInput`).
///
/// Each delivers the pointer hooks (`OnPointerDown`, `OnPointerUp`, `OnPointerClick`, `OnDrag`)
/// to every enabled component of the object, in the order they were added; the widgets react
/// in their hooks (a button raises its click, a toggle flips, a slider moves). A component that
/// a hook disables or hides is skipped from then on. The event's position is the centre of the
/// object's screen area.
///
/// Each returns false, delivering nothing, when the object cannot receive input, and then puts
/// the reason in `whyNot` if one is given.
namespace engine::UiInput {

/// Whether pointer input reaches `object`: it is active in the hierarchy, every widget
/// (button, toggle, slider, scrollbar) on it is enabled and interactable, and no enabled
/// opacity group on it or above it is non-interactable or lets the pointer through. An opacity
/// group's alpha does not matter.
bool CanReceiveInput(const GameObject& object, std::string* whyNot = nullptr);

/// Presses the pointer on `object`.
bool PointerDown(GameObject& object, std::string* whyNot = nullptr);
/// Releases the pointer on `object`; when it was pressed on the object's widget, that is a
/// click. A refused release still drops the press, so a later release does not click.
bool PointerUp(GameObject& object, std::string* whyNot = nullptr);
/// A press and a release on `object`, and so one click (also on an object without a widget).
bool Click(GameObject& object, std::string* whyNot = nullptr);
/// Drags the pointer over `object` by `delta` reference pixels.
bool Drag(GameObject& object, const Vector2& delta, std::string* whyNot = nullptr);
/// Moves the slider or scrollbar on `object` to `value` as the player would (the widget clamps
/// and rounds it and raises its value change if it moves). False when the object has neither.
bool SlideTo(GameObject& object, float value, std::string* whyNot = nullptr);

} // namespace engine::UiInput
